/*
 * Exercises the way from JSON text to live objects in a World, the copying of templates and live
 * objects, and the checking of a content folder. Most cases write small files into a temporary
 * folder, let the world load or instantiate them, and then read what TestProbe components
 * recorded: their fields at Awake and the methods called on them. Failures are read as text from
 * LastSceneError, the log or the content check. The awake counter, the call journal, the asset
 * catalog and the content checkers are shared by the whole process, so cases reset or unregister
 * what they use.
 */
#include "platform/core/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demo_components.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "test_world.h"

namespace ks {
namespace {

// Ties AssetRef<TestAsset> to the catalog kind "test-asset": a field of that type accepts only
// names the catalog lists for this kind, and errors quote the kind, as in "unknown test-asset
// 'nope'".
struct TestAsset {
  static constexpr std::string_view kAssetKind = "test-asset";
};

// A component with a field of every scene-bound kind, that remembers what it saw at Awake and
// what was called on it.
class TestProbe : public Component {
  KS_COMPONENT(TestProbe)

 public:
  // Shared by the probes of every world in the process. SetUp zeroes it, so a case outside the
  // fixture must not rely on its value.
  static inline int awakes = 0;

  int32_t number = 7;
  std::string text;
  Ref<GameObject> other;
  Ref<TestProbe> peer;
  Ref<Spinner> spinner;
  Ref<Component> anyComponent;
  std::vector<Ref<GameObject>> list;
  TemplateRef prefab;
  AssetRef<TestAsset> asset;
  EventList onTap;

  // Starts at -1 rather than number's default of 7, so a probe whose Awake has not run differs
  // from one that woke before its fields were filled in.
  int32_t numberAtAwake = -1;
  bool peerAtAwake = false;
  std::vector<std::string> received;
  static inline std::vector<std::string> journal;  // every call on any probe, "Object: call"

  // The journal line must be built first, because the second push moves the text out of call.
  void Note(std::string call) {
    journal.push_back(gameObject().name + ": " + call);
    received.push_back(std::move(call));
  }

  void DeclareFields(FieldVisitor& v) override {
    v("number", number);
    v("text", text);
    v("other", other);
    v("peer", peer);
    v("spinner", spinner);
    v("anyComponent", anyComponent);
    v("list", list);
    v("prefab", prefab);
    v("asset", asset);
    v("onTap", onTap);
  }
  void DeclareMethods(MethodTable& t) override {
    t.Add("Hit", [this] { Note("Hit"); });
    t.Add("Take", [this](int n) { Note("Take " + std::to_string(n)); });
    t.Add("Scale", [this](float f) { Note("Scale " + std::to_string(f)); });
    t.Add("Flag", [this](bool b) { Note(b ? "Flag on" : "Flag off"); });
    t.Add("Say", [this](const std::string& s) { Note("Say " + s); });
    // An empty reference and an object that is not a GameObject both give a null cast and are
    // noted as "none".
    t.Add("Point", [this](Ref<Object> o) {
      auto* g = dynamic_cast<GameObject*>(o.get());
      Note("Point " + (g ? g->name : std::string("none")));
    });
    // The object is destroyed within the call, not at the end of the frame, so later entries of
    // the same event list already find their target gone.
    t.Add("DestroyOther", [this] { world().DestroyImmediate(other.get()); });
  }
  void Awake() override {
    ++awakes;
    numberAtAwake = number;
    // Stores whether the reference was set at that moment. Looking at peer after the load could
    // not show whether it had been resolved before Awake.
    peerAtAwake = static_cast<bool>(peer);
  }
};

// Not registered: copies of objects holding it must fail cleanly.
class Unregistered : public Component {
  KS_COMPONENT(Unregistered)
};

}  // namespace

// Registration lets the loader find the class by the "type" text in JSON and lets a live copy
// create a new instance. Without it both fail, as the cases with 'Txt' and Unregistered show.
KS_REGISTER_COMPONENT(TestProbe);

namespace {

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestProbe::awakes = 0;
    // The fixture keeps its own share of the source so that tests can ask it for the paths the
    // world will read.
    source_ = std::make_shared<ContentSceneSource>(dir_.path());
    world_.SetSceneSource(source_);
    // Only these two names exist for the kind, so "nope" in a scene or template is refused.
    AssetCatalog::RegisterNames("test-asset", {"chef", "donut"});
  }
  // The catalog outlives the fixture; a kind left behind would still be there for the next test.
  void TearDown() override { AssetCatalog::UnregisterKind("test-asset"); }

  // A failed ASSERT returns from this helper only. The calling test goes on, with the failure
  // recorded.
  void WriteScene(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::WriteAllAtomic(source_->ScenePath(name), text));
  }
  void WriteTemplate(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::WriteAllAtomic(source_->TemplatePath(name), text));
  }
  // Gives null both when no object has that path and when the object there has no TestProbe, so
  // callers that dereference the result rely on the scene having both.
  TestProbe* Probe(std::string_view path) {
    GameObject* g = world_.FindByPath(path);
    return g ? g->GetComponent<TestProbe>() : nullptr;
  }

  // Members are destroyed in reverse order: the world goes first, while the log capture and the
  // folder still exist.
  test::TempDir dir_;
  log::Capture log_;
  World world_;
  std::shared_ptr<ContentSceneSource> source_;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferencesBeforeAnyAwake) {
  WriteTemplate("Donut", R"({"name": "Donut"})");
  // References come in several forms: a number is an id, text is a path from a root object,
  // "3#Spinner" picks one component of object 3, and null is an empty reference. Canvas refers to
  // Coins, which stands further down in the file, so references can be resolved only after all the
  // objects have been made.
  WriteScene("Kitchen", R"({"objects": [
    {"id": 1, "name": "Canvas", "tag": "UI",
     "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
     "components": [{"type": "TestProbe", "fields": {
        "number": 42, "text": "hi", "other": "Canvas/TopBar/Coins", "peer": 3,
        "spinner": "Canvas/TopBar", "anyComponent": "3#Spinner", "list": [3, "Canvas", null],
        "prefab": "Donut", "asset": "chef"}}],
     "children": [
       {"id": 2, "name": "TopBar", "components": [{"type": "Spinner"}],
        "children": [{"id": 3, "name": "Coins", "components": [
          {"type": "Spinner", "enabled": false}, {"type": "TestProbe"}]}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "TestProbe"}]}
  ]})");
  ASSERT_TRUE(world_.LoadScene("Kitchen"));
  // LoadScene returns true for a bad file as well, so the error text has to be checked on its own.
  ASSERT_EQ(world_.LastSceneError(), "");
  EXPECT_EQ(world_.ActiveSceneName(), "Kitchen");

  GameObject* canvas = world_.FindByPath("Canvas");
  GameObject* topBar = world_.FindByPath("Canvas/TopBar");
  GameObject* coins = world_.FindByPath("Canvas/TopBar/Coins");
  ASSERT_TRUE(canvas && topBar && coins);
  EXPECT_EQ(canvas->tag, "UI");
  EXPECT_EQ(canvas->transform().localPosition, Vec3(1, 2, 3));
  EXPECT_EQ(canvas->transform().localEulerAngles, Vec3(0, 0, 90));
  EXPECT_EQ(canvas->transform().localScale, Vec3(2, 2, 1));
  // Only the component is disabled here; its object stays active, so the TestProbe beside it still
  // wakes.
  EXPECT_FALSE(coins->GetComponent<Spinner>()->enabled());

  TestProbe* p = Probe("Canvas");
  EXPECT_EQ(p->number, 42);
  EXPECT_EQ(p->text, "hi");
  EXPECT_EQ(p->other.get(), coins);
  EXPECT_EQ(p->peer.get(), coins->GetComponent<TestProbe>());
  // The file names just the object. The field's type decides which of its components is meant,
  // whereas anyComponent accepts any type and therefore needs the "#Spinner" part.
  EXPECT_EQ(p->spinner.get(), topBar->GetComponent<Spinner>());
  EXPECT_EQ(p->anyComponent.get(), coins->GetComponent<Spinner>());
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), coins);
  EXPECT_EQ(p->list[1].get(), canvas);
  // A null in the list keeps its place as an empty reference, which is why the size is 3 and not
  // 2.
  EXPECT_FALSE(p->list[2]);
  EXPECT_EQ(p->prefab.name, "Donut");
  EXPECT_EQ(p->asset.name, "chef");

  // Awake ran once every field was set; the inactive object's component waits.
  EXPECT_EQ(p->numberAtAwake, 42);
  EXPECT_TRUE(p->peerAtAwake);
  // Canvas and Coins woke. The probe on Hidden makes a third, but its object is inactive.
  EXPECT_EQ(TestProbe::awakes, 2);
  EXPECT_FALSE(world_.FindByPath("Hidden")->activeSelf());
}

TEST_F(SceneLoaderTest, ABadFileGivesOneLineAndBuildsNothing) {
  WriteTemplate("Donut", R"({"name": "Donut"})");
  struct Case {
    const char* what;
    const char* objects;  // the "objects" list of the scene
    const char* error;    // after "<file>: "
  };
  // A three-level tree whose deepest object takes the fields under test.
  auto tree = [](const std::string& coins) {
    // Canvas has id 1 and a TestProbe, TopBar has id 2 and no component at all. The cases lean on
    // this: "peer": 2 fails because TopBar has no probe, and "1#TestProbe" is found but has the
    // wrong type for spinner.
    return R"([{"id": 1, "name": "Canvas", "components": [{"type": "TestProbe"}], "children": [
               {"id": 2, "name": "TopBar", "children": [)" +
           coins + "]}]}]";
  };
  // Places the given fields on a probe on Coins, so a failure has to report the whole path from
  // the root and not just the object's name.
  auto coinsWith = [&](const std::string& fields) {
    return tree(R"({"id": 3, "name": "Coins", "components": [{"type": "TestProbe", "fields": )" +
                fields + "}]}");
  };
  // The common start of the messages for cases built with coinsWith: first the object's path, then
  // the component type, then the field.
  const std::string where = "object 'Canvas/TopBar/Coins': component TestProbe: ";
  // Things without a usable name are numbered from 1, list entries from 0. The first component of
  // A is 'component 1' and the unnamed first child is 'A/#1', but in "list": [1, 42] the bad
  // second entry is 'list[1]'.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"bad JSON", R"([{"name": "A",}])", "bad JSON: parse error at line 1, column"},
      {"unknown component type", tree(R"({"name": "Coins", "components": [{"type": "Txt"}]})"),
       "object 'Canvas/TopBar/Coins': unknown component type 'Txt'"},
      {"component without type", R"([{"name": "A", "components": [{"enabled": true}]}])",
       "object 'A': component 1: expected a type name"},
      {"unknown component key",
       R"([{"name": "A", "components": [{"type": "TestProbe", "feilds": {}}]}])",
       "object 'A': component TestProbe: unknown key 'feilds' (expected type, enabled, fields)"},
      {"unknown field", coinsWith(R"({"nubmer": 3})"), where + "unknown field 'nubmer'"},
      {"wrong value type", coinsWith(R"({"number": "three"})"),
       where + "field 'number': expected a whole number"},
      {"wrong type on the object", R"([{"name": "A", "active": "yes"}])",
       "object 'A': field 'active': expected true or false"},
      {"bad transform", R"([{"name": "A", "transform": {"position": [1]}}])",
       "object 'A': field 'transform.position': expected [x, y, z]"},
      {"unknown object key", R"([{"name": "A", "colour": 1}])",
       "object 'A': unknown field 'colour'"},
      {"object without name", R"([{"name": "A", "children": [{"id": 4}]}])",
       "object 'A/#1': field 'name': expected a name"},
      {"dangling id", coinsWith(R"({"other": 9})"),
       where + "field 'other': no object with id 9 in the file"},
      {"dangling path", coinsWith(R"({"other": "Canvas/Nope"})"),
       where + "field 'other': no object at path 'Canvas/Nope' in the file"},
      {"dangling reference in a list", coinsWith(R"({"list": [1, 42]})"),
       where + "field 'list[1]': no object with id 42 in the file"},
      {"object lacks the component", coinsWith(R"({"peer": 2})"),
       where + "field 'peer': 'Canvas/TopBar' has no TestProbe component"},
      {"component of the wrong type", coinsWith(R"({"spinner": "1#TestProbe"})"),
       where + "field 'spinner': TestProbe on 'Canvas' is not a Spinner"},
      {"component where an object is wanted", coinsWith(R"({"other": "1#TestProbe"})"),
       where + "field 'other': expected an object, not a component"},
      {"duplicate id", R"([{"id": 1, "name": "A"}, {"id": 1, "name": "B"}])",
       "object 'B': duplicate id 1 (also used by 'A')"},
      {"missing template", coinsWith(R"({"prefab": "Nope"})"),
       where + "field 'prefab': no template 'Nope' (" + dir_.path() + "/templates/Nope.json)"},
      {"unknown asset", coinsWith(R"({"asset": "nope"})"),
       where + "field 'asset': unknown test-asset 'nope'"},
      {"event list: no such method", coinsWith(R"({"onTap": [{"target": 1, "method": "Jump"}]})"),
       where + "field 'onTap[0]': no component of 'Canvas' has a method 'Jump'"},
      {"event list: no such component",
       coinsWith(R"({"onTap": [{"target": 2, "component": "TestProbe", "method": "Hit"}]})"),
       where + "field 'onTap[0]': 'Canvas/TopBar' has no component TestProbe"},
      {"event list: wrong argument",
       coinsWith(R"({"onTap": [{"target": 1, "method": "Take", "argument": "x"}]})"),
       where + "field 'onTap[0].argument': expected a whole number"},
      {"event list: missing argument", coinsWith(R"({"onTap": [{"target": 1, "method": "Say"}]})"),
       where + "field 'onTap[0]': method 'Say' needs an argument"},
      {"event list: argument to none",
       coinsWith(R"({"onTap": [{"target": 1, "method": "Hit", "argument": 1}]})"),
       where + "field 'onTap[0].argument': method 'Hit' takes no argument"},
      {"event list: dangling target", coinsWith(R"({"onTap": [{"target": 8, "method": "Hit"}]})"),
       where + "field 'onTap[0].target': no object with id 8 in the file"},
  };
  for (auto& [what, objects, error] : cases) {
    SCOPED_TRACE(what);
    WriteScene("Bad", R"({"objects": )" + objects + "}");
    std::string file = source_->ScenePath("Bad");
    // True even though the file is bad: the result does not tell whether the scene could be built.
    // LastSceneError does.
    EXPECT_TRUE(world_.LoadScene("Bad"));
    const std::string& got = world_.LastSceneError();
    // Compares only the front of the message: the file path, two characters for ": ", and the
    // expected text. The bad JSON case needs this, since its expected text stops at "column" and
    // the parser's own wording follows.
    EXPECT_EQ(got.substr(0, file.size() + 2 + error.size()), file + ": " + error);
    EXPECT_EQ(got.find('\n'), std::string::npos);
    EXPECT_TRUE(world_.Roots().empty());  // the old scene went, nothing of the bad one came
    // Still 0 after each case, so no probe woke before the error was found, even where the fault
    // lies in the deepest object and Canvas above it is well formed.
    EXPECT_EQ(TestProbe::awakes, 0);
    // The same line comes from the content check.
    EXPECT_EQ(test::ContentError(dir_.path()), got);
  }
}

// Listing a kind's names reads the content folder (the art tables stat some twenty files): a
// template read once is checked once, not again at every copy made while a shift runs.
TEST_F(SceneLoaderTest, ATemplateChecksItsAssetAndTemplateNamesAtItsFirstCopyOnly) {
  int listings = 0;
  // Takes the place of the fixed names from SetUp with a function that counts how often it is
  // asked. It refers to a local variable, so the kind must not be listed after the test body ends;
  // TearDown unregisters it.
  AssetCatalog::RegisterKind("test-asset", [&listings](const std::string&) {
    ++listings;
    return std::vector<std::string>{"chef"};
  });
  WriteTemplate("Donut", R"({"name": "Donut"})");
  // Names both an asset and another template, the two kinds of name that have to be looked up
  // outside the file itself.
  WriteTemplate("Chef", R"({"name": "Chef", "components": [{"type": "TestProbe",
    "fields": {"asset": "chef", "prefab": "Donut"}}]})");
  WriteTemplate("Bad", R"({"name": "Bad", "components": [{"type": "TestProbe",
    "fields": {"asset": "nope"}}]})");
  ASSERT_NE(Instantiate(world_, "Chef"), nullptr);
  // How many listings one check takes is left open. It must be more than zero, and the three
  // further copies must add none.
  const int first = listings;
  EXPECT_GT(first, 0);
  for (int i = 0; i < 3; ++i)
    ASSERT_NE(Instantiate(world_, "Chef"), nullptr);
  EXPECT_EQ(listings, first);
  // A template that failed its check is checked (and refused) every time.
  EXPECT_EQ(Instantiate(world_, "Bad"), nullptr);
  const int afterBad = listings;
  // Chef's successful check does not cover Bad, so a new template brings new listings.
  EXPECT_GT(afterBad, first);
  EXPECT_EQ(Instantiate(world_, "Bad"), nullptr);
  EXPECT_GT(listings, afterBad);
  // One error line for each of the two refused copies of Bad; the four copies of Chef logged none.
  EXPECT_EQ(log_.Count(log::Level::Error), 2u);
}

TEST_F(SceneLoaderTest, TemplateCopiesAreFreshWithReferencesIntoTheCopy) {
  // The root refers to its child both by id (2) and by path ("Plate/Food"). Paths inside a
  // template start at the template's own root, wherever the copy is placed later.
  WriteTemplate("Plate", R"({"id": 1, "name": "Plate", "transform": {"position": [0, 1, 0]},
    "components": [{"type": "TestProbe", "fields": {
      "number": 5, "other": 2, "peer": "Plate/Food", "list": ["Plate", "Plate/Food"],
      "onTap": [{"target": "Plate/Food", "method": "Take", "argument": 4}]}}],
    "children": [{"id": 2, "name": "Food", "components": [{"type": "TestProbe"}]}]})");
  GameObject* holder = world_.CreateObject("Holder");

  // Both forms of the call are used, one with a TemplateRef and one with a plain name, and the two
  // must give the same result.
  GameObject* a = Instantiate(world_, TemplateRef{"Plate"}, holder);
  GameObject* b = Instantiate(world_, "Plate", holder);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().parent(), &holder->transform());
  EXPECT_EQ(holder->transform().childCount(), 2u);
  EXPECT_EQ(a->transform().localPosition, Vec3(0, 1, 0));

  // Both copies stand under Holder with the same names and came from the same ids. Comparing
  // pointers shows that each one refers to its own Food and not to that of its sibling.
  for (GameObject* copy : {a, b}) {
    auto* p = copy->GetComponent<TestProbe>();
    GameObject* food = &copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(p->number, 5);
    EXPECT_EQ(p->numberAtAwake, 5);
    EXPECT_TRUE(p->peerAtAwake);
    EXPECT_EQ(p->other.get(), food);
    EXPECT_EQ(p->peer.get(), food->GetComponent<TestProbe>());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].get(), copy);
    EXPECT_EQ(p->list[1].get(), food);
    p->onTap.Invoke();
    // The received list belongs to this copy's Food and holds exactly one entry, so invoking the
    // other copy's event did not reach it.
    EXPECT_EQ(food->GetComponent<TestProbe>()->received, std::vector<std::string>{"Take 4"});
  }
  // Two copies with two probes each, on Plate and on Food.
  EXPECT_EQ(TestProbe::awakes, 4);

  // Returns the component on the copy's root instead of the object. No parent is passed, so the
  // copy becomes a root of the world.
  auto* typed = InstantiateAs<TestProbe>(world_, TemplateRef{"Plate"});
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->gameObject().transform().parent(), nullptr);
}

TEST_F(SceneLoaderTest, ATemplateReferenceBuildsACopyOfTheTemplateInTheScene) {
  // The template's own references (its ids and paths) point into each copy; the scene reaches
  // the copy's objects under the reference's name, and overrides are read as the scene's fields.
  WriteTemplate("Hud", R"(// a comment line, as generated files start
    {"id": 1, "name": "Hud", "components": [{"type": "TestProbe", "fields": {
       "number": 5, "other": 2, "peer": "Hud/Bar", "text": "from the template"}}],
     "children": [{"id": 2, "name": "Bar", "components": [{"type": "TestProbe",
       "fields": {"number": 6}}], "children": [{"name": "Fill"}]}]})");
  // Id 2 is used twice, by Sparkles here and by Bar inside the template, without a clash because
  // the template's ids are its own. The reference renames the root to Top, so scene paths start
  // with "Top/", but the keys in "overrides" keep the template's own names, such as
  // "Hud/Bar#TestProbe".
  WriteScene("Kitchen", R"({"objects": [
    {"id": 2, "name": "Sparkles", "components": [{"type": "TestProbe", "fields": {
       "other": "Top/Bar/Fill", "peer": "9#TestProbe"}}]},
    {"id": 9, "template": "Hud", "name": "Top", "overrides": {
       "Hud#TestProbe": {"list": [2, "Top/Bar"]},
       "Hud/Bar#TestProbe": {"number": 8}}},
    {"template": "Hud"}
  ]})");
  ASSERT_TRUE(world_.LoadScene("Kitchen"));
  ASSERT_EQ(world_.LastSceneError(), "");

  GameObject* sparkles = world_.FindByPath("Sparkles");
  GameObject* top = world_.FindByPath("Top");
  GameObject* topBar = world_.FindByPath("Top/Bar");
  ASSERT_TRUE(sparkles && top && topBar && world_.FindByPath("Top/Bar/Fill"));
  TestProbe* t = Probe("Top");
  EXPECT_EQ(t->number, 5);
  EXPECT_EQ(t->text, "from the template");
  EXPECT_EQ(t->other.get(), topBar);  // the template's id 2, not the scene's
  EXPECT_EQ(t->peer.get(), Probe("Top/Bar"));
  ASSERT_EQ(t->list.size(), 2u);  // overridden, in the scene's terms
  // The override was written in the scene, so its 2 means Sparkles, while the template's own
  // "other": 2 above means Bar.
  EXPECT_EQ(t->list[0].get(), sparkles);
  EXPECT_EQ(t->list[1].get(), topBar);
  EXPECT_EQ(Probe("Top/Bar")->number, 8);
  // Override values are in place before Awake: the probe woke with 8 and not with the template's
  // 6.
  EXPECT_EQ(Probe("Top/Bar")->numberAtAwake, 8);
  EXPECT_EQ(Probe("Sparkles")->other.get(), world_.FindByPath("Top/Bar/Fill"));
  // Id 9 is given on the reference and stands for the root of the copy, so "9#TestProbe" finds the
  // probe that came from the template.
  EXPECT_EQ(Probe("Sparkles")->peer.get(), t);

  // The second copy keeps the template's name and values, and its references are its own.
  TestProbe* h = Probe("Hud");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->other.get(), world_.FindByPath("Hud/Bar"));
  EXPECT_EQ(Probe("Hud/Bar")->number, 6);
  // The overrides for Top went into that copy alone; the template and its second copy still have
  // an empty list.
  EXPECT_TRUE(h->list.empty());
  // One probe on Sparkles and two in each of the two copies; Fill has no component.
  EXPECT_EQ(TestProbe::awakes, 5);
  EXPECT_EQ(test::ContentError(dir_.path()), "");
}

TEST_F(SceneLoaderTest, ABadTemplateReferenceGivesOneLineAndBuildsNothing) {
  WriteTemplate("Hud", R"({"name": "Hud", "components": [{"type": "TestProbe"}],
    "children": [{"name": "Bar", "children": [{"name": "Fill"}]}]})");
  // Would nest without end if it were built, so the loader has to notice that the template is
  // already being read.
  WriteTemplate("Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
  // The references below give no name of their own. Errors about the reference itself call it
  // '#1', but errors about its overrides use the name of the template's root, 'Hud'.
  const std::string at = "object 'Hud': field 'overrides': ";
  // In the last case the message has two parts: first the place in the scene that asked for the
  // template, then the template's file with the object in it that is at fault.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"template": "Nope"})",
       "object '#1': field 'template': no template 'Nope' (" + source_->TemplatePath("Nope") + ")"},
      {R"({"template": "Hud", "components": []})",
       "object '#1': unknown key 'components' in a template reference (expected template, id, "
       "name, overrides)"},
      {R"({"template": "Hud", "overrides": {"Hud": {}}})",
       at + "'Hud': expected \"path#Type\" of a component in the template"},
      {R"({"template": "Hud", "overrides": {"Hud/Nope#TestProbe": {}}})",
       at + "'Hud/Nope#TestProbe': template 'Hud' has no object 'Hud/Nope'"},
      {R"({"template": "Hud", "overrides": {"Hud/Bar#TestProbe": {}}})",
       at + "'Hud/Bar#TestProbe': 'Hud/Bar' has no component TestProbe"},
      {R"({"template": "Hud", "overrides": {"Hud#TestProbe": {"number": "x"}}})",
       at + "'Hud#TestProbe': field 'number': expected a whole number"},
      {R"({"template": "Hud", "overrides": {"Hud#TestProbe": {"other": "Nope"}}})",
       at + "'Hud#TestProbe': field 'other': no object at path 'Nope' in the file"},
      {R"({"template": "Loop"})",
       "object '#1': field 'template': " + source_->TemplatePath("Loop") +
           ": object 'Loop/#1': field 'template': template 'Loop' refers to itself"},
  };
  for (auto& [object, error] : cases) {
    SCOPED_TRACE(object);
    WriteScene("Bad", R"({"objects": [)" + object + "]}");
    const std::string file = source_->ScenePath("Bad");
    EXPECT_TRUE(world_.LoadScene("Bad"));
    const std::string& got = world_.LastSceneError();
    // The whole line is compared here, since none of these messages ends in text from the JSON
    // parser.
    EXPECT_EQ(got, file + ": " + error);
    EXPECT_TRUE(world_.Roots().empty());
    EXPECT_EQ(TestProbe::awakes, 0);
  }
}

TEST_F(SceneLoaderTest, MissingOrBadTemplatesGiveNullAndALogLine) {
  EXPECT_EQ(Instantiate(world_, "Nope"), nullptr);
  EXPECT_TRUE(log_.Contains(log::Level::Error, "no template 'Nope'"));
  // An empty reference, as an unset prefab field holds, gives null just like a name without a
  // file.
  EXPECT_EQ(Instantiate(world_, TemplateRef{}), nullptr);

  WriteTemplate("Broken", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
  // Counted before the attempt, so the check below shows that a refused template leaves no
  // half-built object in the world.
  size_t before = world_.ObjectCount();
  EXPECT_EQ(Instantiate(world_, "Broken"), nullptr);
  EXPECT_TRUE(log_.Contains(
      log::Level::Error,
      source_->TemplatePath("Broken") + ": object 'Broken': unknown component type 'Nope'"));
  EXPECT_EQ(world_.ObjectCount(), before);

  // This world was given no scene source, so the log must name that as the cause and not a missing
  // template.
  World bare;
  EXPECT_EQ(Instantiate(bare, "Plate"), nullptr);
  EXPECT_TRUE(log_.Contains("the world reads no content folder"));
}

TEST_F(SceneLoaderTest, CopyOfALiveObjectRemapsInsideAndKeepsOutsideReferences) {
  GameObject* outside = world_.CreateObject("Outside");
  auto* outsideProbe = outside->AddComponent<TestProbe>();
  GameObject* root = world_.CreateObject("Root");
  root->tag = "Plate";
  root->transform().localPosition = {1, 2, 3};
  GameObject* child = world_.CreateObject("Child", root);
  child->SetActive(false);
  GameObject* gone = world_.CreateObject("Gone", root);
  auto* rp = root->AddComponent<TestProbe>();
  auto* cp = child->AddComponent<TestProbe>();
  auto* spin = root->AddComponent<Spinner>();
  spin->degreesPerSecond = {0, 0, 45};
  spin->SetEnabled(false);
  rp->number = 11;
  rp->text = "copied";
  rp->other = child;
  // Points out of the tree being copied, while other, spinner and anyComponent point into it. The
  // copy has to treat the two sorts differently.
  rp->peer = outsideProbe;
  rp->spinner = spin;
  rp->anyComponent = cp;
  rp->list = {root, outside, nullptr};
  rp->prefab = {"Anything"};
  // The child is both the target and the argument, and both must be replaced by the copy's child.
  rp->onTap.Add({child, "TestProbe", "Point", Ref<Object>(child)});
  // With an empty component name, the component that has the method is looked up on the target, as
  // for file entries that leave out "component".
  rp->onTap.Add({outside, "", "Take", 3});
  rp->onTap.Add({nullptr, "", "Hit", {}});  // a dead target: left out of the copy
  // A reference from the child back up to the root: it can be remapped only if the copy knows the
  // new root when it fills in the child's fields.
  cp->other = root;
  world_.Destroy(gone);  // going away: not copied

  GameObject* parent = world_.CreateObject("Parent");
  // Probes that woke while the original was put together must not count, so the counter restarts
  // right before the copy.
  TestProbe::awakes = 0;
  GameObject* copy = Instantiate(world_, *root, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, root);
  EXPECT_EQ(copy->name, "Root");
  EXPECT_EQ(copy->tag, "Plate");
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_EQ(copy->transform().localPosition, Vec3(1, 2, 3));
  ASSERT_EQ(copy->transform().childCount(), 1u);
  GameObject* copyChild = &copy->transform().GetChild(0)->gameObject();
  EXPECT_FALSE(copyChild->activeSelf());

  auto* p = copy->GetComponent<TestProbe>();
  auto* copySpin = copy->GetComponent<Spinner>();
  EXPECT_EQ(p->number, 11);
  EXPECT_EQ(p->text, "copied");
  // What lay inside the original tree now points to its counterpart in the new one. References to
  // objects outside, peer and the second list entry, stay as they were.
  EXPECT_EQ(p->other.get(), copyChild);
  EXPECT_EQ(p->peer.get(), outsideProbe);
  EXPECT_EQ(p->spinner.get(), copySpin);
  EXPECT_EQ(p->anyComponent.get(), copyChild->GetComponent<TestProbe>());
  EXPECT_EQ(p->list[0].get(), copy);
  EXPECT_EQ(p->list[1].get(), outside);
  // An empty list entry is kept so that the others hold their positions, unlike the event entry
  // with a dead target, which is dropped.
  EXPECT_FALSE(p->list[2]);
  EXPECT_EQ(p->prefab.name, "Anything");
  EXPECT_FALSE(copySpin->enabled());
  EXPECT_EQ(copySpin->degreesPerSecond, Vec3(0, 0, 45));
  EXPECT_EQ(copyChild->GetComponent<TestProbe>()->other.get(), copy);
  EXPECT_EQ(TestProbe::awakes, 1);  // the inactive child waits

  // Three entries were added to the original; the one without a target did not come along.
  ASSERT_EQ(p->onTap.size(), 2u);
  p->onTap.Invoke();
  // Both children are named "Child", so the text of the call alone cannot tell them apart. The
  // target is therefore compared by pointer first.
  ASSERT_EQ(p->onTap.calls[0].target.get(), copyChild);
  EXPECT_EQ(copyChild->GetComponent<TestProbe>()->received,
            std::vector<std::string>{"Point Child"});
  // A single entry: copying must not call anything, and only the copy's event list was invoked.
  EXPECT_EQ(outsideProbe->received, std::vector<std::string>{"Take 3"});
  // The original is untouched.
  EXPECT_EQ(rp->other.get(), child);
}

TEST_F(SceneLoaderTest, CopyOfAnUnregisteredComponentFails) {
  GameObject* root = world_.CreateObject("Odd");
  // Adding the component from code needs no registration, because the type is known at compile
  // time. Copying works from the live object and has to look the type up.
  root->AddComponent<Unregistered>();
  size_t before = world_.ObjectCount();
  EXPECT_EQ(Instantiate(world_, *root), nullptr);
  EXPECT_EQ(world_.ObjectCount(), before);
  EXPECT_TRUE(log_.Contains(log::Level::Error,
                            "cannot copy 'Odd': component type Unregistered is not registered"));
}

TEST_F(SceneLoaderTest, AnAsynchronousLoadReadsAheadWhileTheOldSceneRuns) {
  WriteScene("Map", R"({"objects": [{"name": "Pin", "components": [{"type": "TestProbe"}]}]})");
  world_.CreateObject("Kitchen");
  ASSERT_TRUE(world_.LoadSceneAsync("Map"));
  std::vector<float> progress;
  // Each step adds 0.3 to the progress, giving 0.3, 0.6 and 0.9. The switch to the new scene comes
  // with the fourth step, after this loop.
  for (int frame = 0; frame < 3; ++frame) {
    world_.Step(0.1f);
    progress.push_back(world_.LoadProgress());
    EXPECT_NE(world_.FindByPath("Kitchen"), nullptr);  // the old scene plays on meanwhile
    EXPECT_EQ(TestProbe::awakes, 0);
  }
  ASSERT_EQ(progress.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(progress[i], 0.3f * static_cast<float>(i + 1), 1e-6f);
  // Compared exactly, where the loop above allows a small difference: the last value before the
  // switch has to be 0.9f itself, not a sum that comes close.
  EXPECT_EQ(progress.back(), 0.9f);
  // Read and checked ahead: the file may go, the build no longer needs it.
  std::filesystem::remove(source_->ScenePath("Map"));
  // The old scene goes and the new one wakes within this one step, so Kitchen is gone and Pin's
  // probe has woken directly afterwards.
  world_.Step(0.1f);
  EXPECT_FALSE(world_.IsLoading());
  EXPECT_EQ(world_.ActiveSceneName(), "Map");
  EXPECT_EQ(world_.FindByPath("Kitchen"), nullptr);
  EXPECT_NE(Probe("Pin"), nullptr);
  EXPECT_EQ(TestProbe::awakes, 1);
}

TEST_F(SceneLoaderTest, ABadSceneFoundWhileReadingAheadKeepsTheCurrentOne) {
  // The first text breaks off in the middle of the JSON. The second parses but names an unknown
  // type, so reading ahead must check the content as well as the syntax.
  for (const char* text : {R"({"objects": [{"name": "Pin")",
                           R"({"objects": [{"name": "Pin", "components": [{"type": "Nope"}]}]})"}) {
    WriteScene("Map", text);
    world_.BeginScene("Kitchen");
    world_.CreateObject("Stove");
    // The request is accepted because the file has not been judged yet; the error turns up in the
    // steps that follow.
    ASSERT_TRUE(world_.LoadSceneAsync("Map"));
    // Six steps are more than the four a good load takes in the test above, so the attempt has
    // surely ended by then.
    for (int frame = 0; frame < 6; ++frame)
      world_.Step(0.1f);
    EXPECT_FALSE(world_.IsLoading());
    EXPECT_EQ(world_.ActiveSceneName(), "Kitchen");
    EXPECT_NE(world_.FindByPath("Stove"), nullptr);
    EXPECT_NE(world_.LastSceneError().find("Map.json"), std::string::npos)
        << world_.LastSceneError();
    // Clears the way for the second round: a Stove left over from the first would satisfy the
    // lookup even if the new one had been lost.
    world_.DestroyImmediate(world_.FindByPath("Stove"));
  }
}

TEST(EventList, CallsInOrderWithArgumentsAndSkipsDestroyedTargets) {
  test::TempDir dir;
  log::Capture log;
  World world;
  std::string error;
  // Runs without the fixture and builds straight from text. The entries with target 2 mostly name
  // no component: Spinner comes first on Target, yet "Hit" has to find the TestProbe behind it.
  // "Scale" gets the whole number 2 for a float parameter, which is accepted.
  auto roots =
      scene_files::BuildText(world, R"({"objects": [
    {"id": 1, "name": "Button", "components": [{"type": "TestProbe", "fields": {
      "other": 2,
      "onTap": [
        {"target": 2, "method": "Hit"},
        {"target": 2, "method": "Take", "argument": 3},
        {"target": 2, "method": "Scale", "argument": 2},
        {"target": 2, "method": "Flag", "argument": true},
        {"target": 2, "method": "Say", "argument": "hello"},
        {"target": 2, "component": "TestProbe", "method": "Point", "argument": "Button"},
        {"target": 2, "method": "Point"},
        {"target": 1, "method": "DestroyOther"},
        {"target": 2, "method": "Hit"},
        {"target": 3, "method": "Reverse"}
      ]}}]},
    {"id": 2, "name": "Target", "components": [{"type": "Spinner"}, {"type": "TestProbe"}]},
    {"id": 3, "name": "Wheel", "components": [{"type": "Spinner"}]}
  ]})",
                             scene_files::Kind::Scene, "inline", dir.path(), nullptr, error);
  ASSERT_TRUE(roots) << error;
  auto* button = world.FindByPath("Button")->GetComponent<TestProbe>();
  // Held as a Ref because the object is destroyed during Invoke. The Ref then tests false, where a
  // plain pointer would dangle.
  Ref<GameObject> target(world.FindByPath("Target"));
  auto* wheel = world.FindByPath("Wheel")->GetComponent<Spinner>();
  ASSERT_EQ(button->onTap.size(), 10u);
  // The shared journal is used here instead of received, since Target's own list is destroyed
  // along with it. It must be emptied first, as it keeps the calls of earlier tests.
  TestProbe::journal.clear();

  button->onTap.Invoke();
  // std::to_string writes a float with six decimals, hence "2.000000". "Point none" comes from the
  // entry without an argument: an object argument may be left out, while "Say" without its text is
  // an error.
  EXPECT_EQ(TestProbe::journal,
            (std::vector<std::string>{"Target: Hit", "Target: Take 3", "Target: Scale 2.000000",
                                      "Target: Flag on", "Target: Say hello",
                                      "Target: Point Button", "Target: Point none"}));
  EXPECT_FALSE(target);  // destroyed by the eighth call; the ninth is skipped, the tenth runs
  EXPECT_EQ(wheel->degreesPerSecond, Vec3(0, 0, -90));
  // A skipped entry leaves a warning with the method's name, and the list goes on to the entry
  // after it.
  EXPECT_TRUE(log.Contains(log::Level::Warn, "event list: the target of 'Hit' is gone"));
}

TEST(ContentCheckers, RunAfterScenesAndTemplatesInNameOrder) {
  test::TempDir dir;
  ASSERT_TRUE(files::WriteAllAtomic(
      dir.File("scenes/Good.json"),
      R"({"objects": [{"name": "A", "components": [{"type": "Spinner"}]}]})"));
  // Lies in a subfolder of templates; the bad file placed beside it further down is found too, so
  // the check covers subfolders.
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("templates/Items/Good.json"), R"({"name": "Item"})"));
  EXPECT_EQ(test::ContentError(dir.path()), "");

  std::vector<std::string> ran;
  // Added before "test-a" but expected to run after it: the order follows the names, not the calls
  // to Add.
  ContentCheckers::Add("test-b", [&](const std::string&, std::string& error) {
    ran.push_back("b");
    error = "data/levels.json: level 3: field 'goal': expected a whole number";
    return false;
  });
  // Returning true lets the check move on to the next checker. The first argument is the content
  // folder itself.
  ContentCheckers::Add("test-a", [&](const std::string& d, std::string&) {
    ran.push_back("a");
    EXPECT_EQ(d, dir.path());
    return true;
  });
  // The text set by a failing checker is passed on unchanged, with no path or checker name put in
  // front.
  EXPECT_EQ(test::ContentError(dir.path()),
            "data/levels.json: level 3: field 'goal': expected a whole number");
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

  // A bad template comes first, with its own file named.
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("templates/Items/Bad.json"), R"({"name": 3})"));
  // Emptied so that the check below can show that no checker ran once a template had failed.
  ran.clear();
  EXPECT_EQ(test::ContentError(dir.path()),
            dir.File("templates/Items/Bad.json") + ": object '#1': field 'name': expected text");
  EXPECT_TRUE(ran.empty());
  ASSERT_TRUE(std::filesystem::remove(dir.File("templates/Items/Bad.json")));
  // Any other JSON file must at least parse, before the owners' checks run.
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("data/levels.json"), "{\"levels\": [1,]}"));
  std::string got = test::ContentError(dir.path());
  EXPECT_TRUE(got.starts_with(dir.File("data/levels.json") + ": bad JSON: parse error at line 1"))
      << got;
  EXPECT_TRUE(ran.empty());
  // The registry outlives this test and both lambdas refer to its local variables, so they must be
  // removed before it returns.
  ContentCheckers::Remove("test-a");
  ContentCheckers::Remove("test-b");
  // With the broken file still in place the check would stop at it and not reach the next checker.
  ASSERT_TRUE(std::filesystem::remove(dir.File("data/levels.json")));
  // A check that fails without a line of its own is still named.
  ContentCheckers::Add("test-quiet", [](const std::string&, std::string&) { return false; });
  EXPECT_EQ(test::ContentError(dir.path()), "content check 'test-quiet' failed");
  ContentCheckers::Remove("test-quiet");

  // A folder that is not there is an error, not an empty folder that passes.
  EXPECT_EQ(test::ContentError(dir.File("missing")),
            "content folder '" + dir.File("missing") + "' does not exist");
}

TEST(ContentSceneSource, SampleSceneRunsAndReports) {
  // The macro is a string literal that the compiler joins with the text after it, so the fixtures
  // are found relative to the source tree and not to the working directory.
  const std::string content =
      KS_SOURCE_CONTENT_DIR "/../tests/platform/core/fixtures/sample-content";
  log::Capture log;
  {
    // The world is destroyed at the end of this block while the log capture outside it lives on,
    // so lines logged during its destruction can be checked too.
    World world;
    world.SetSceneSource(std::make_shared<ContentSceneSource>(content));
    std::string error;
    // Checks the file before it is loaded, so a broken sample is reported with its own error text.
    EXPECT_TRUE(scene_files::CheckFile(content + "/scenes/Sample.json", scene_files::Kind::Scene,
                                       content, error))
        << error;
    ASSERT_TRUE(world.LoadScene("Sample"));
    ASSERT_EQ(world.LastSceneError(), "");
    // The number of frames is part of the expected results: the counter's 600 and the wheel's
    // angle both follow from it.
    FrameDriver(world).Frames(600);
    auto* counter = world.FindByPath("Clock")->GetComponent<Counter>();
    EXPECT_EQ(counter->frames, 600);
    EXPECT_EQ(counter->added, 1);
    // The clock updates before the wheel (file order), so the wheel turns 199 frames forward
    // at 1.5 degrees a frame and 401 back: 298.5 - 601.5 = -303, that is 57.
    EXPECT_NEAR(world.FindByPath("Wheel")->transform().localEulerAngles.z, 57.0f, 0.1f);
  }
  EXPECT_TRUE(log.Contains(log::Level::Info, "Sample clock: 600 frames; 'Wheel' at"));
}

}  // namespace
}  // namespace ks
