// The walker the content checks read their files with: every place it reaches names the file,
// the object, the component and the field, so each bad document gives the one error line.
#include "platform/core/content_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "test_world.h"

namespace ks::test {
namespace {

using content_walk::Component;
using content_walk::Document;
using content_walk::Node;

// A kitchen scene: a stove whose fields a check reads, a tray it names by path and by id.
constexpr const char* kScene = R"(// comments are allowed, as in every content file
{"objects": [{"name": "Canvas", "id": 1, "children": [
  {"name": "Stove", "id": 2, "components": [
    {"type": "Transform"},
    {"type": "Stove", "fields": {"id": 4, "burn": 2.0, "label": "Fryer", "lit": true,
                                 "holders": [3, null, 3], "tray": "Canvas/Tray#CookingTray",
                                 "spare": "Canvas/Oven", "levels": [{"cost": 10}, {"cost": "a"}],
                                 "steps": [{"tag": "Fry"}, {"tag": 7}]}}]},
  {"name": "Tray", "id": 3, "components": [{"type": "CookingTray", "fields": {}}]}]}]})";

struct BadRead {
  // Put after the prefix in a failure report, so a wrong row can be told from the others in the
  // one shared loop.
  const char* label;
  // Reads the stove's fields; false with the line in `error`.
  std::function<bool(const Component& stove, std::string& error)> read;
  // Holds only the part after the component's name: the test puts the file, object and component
  // prefix kStove and ": " in front before it compares.
  const char* line;  ///< the whole error line
};

// Each test gets its own temporary folder with one scene in it, opened through the same
// Document::Open call that takes the folder and a path relative to it.
class ContentWalkTest : public ::testing::Test {
 protected:
  // The file must be on disk before Open, which can come back empty. A failed ASSERT here keeps
  // the test body from running, so Stove() and the tests may dereference doc_ unchecked.
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("scenes"));
    ASSERT_TRUE(files::WriteAllAtomic(dir_.File("scenes/Kitchen.json"), kScene));
    doc_ = Document::Open(dir_.path(), "scenes/Kitchen.json");
    ASSERT_TRUE(doc_);
  }
  // Depends on the shape of kScene: the Canvas is the first root and the stove its first child.
  // The component is looked up by type, so the Transform listed before it does not matter, but
  // renaming or removing the Stove component would dereference an empty result.
  Component Stove() const {
    const auto roots = doc_->Roots();
    return *roots.at(0).Children().at(0).FindComponent("Stove");
  }
  TempDir dir_;
  std::optional<Document> doc_;
};

TEST_F(ContentWalkTest, EachBadReadIsOneLineNamingFileObjectAndField) {
  // The path starts with "content/" and not with the temporary folder's name, so the expected text
  // is the same on every run. The object is named by its path from the root, 'Canvas/Stove'.
  constexpr const char* kStove =
      "content/scenes/Kitchen.json: object 'Canvas/Stove': component Stove";
  const std::vector<BadRead> cases = {
      {"missing field",
       [](const Component& c, std::string& e) {
         int64_t n = 0;
         return c.fields["timer"].Read(n, e);
       },
       "field 'timer': missing"},
      {"text where a number belongs",
       [](const Component& c, std::string& e) {
         int64_t n = 0;
         return c.fields["label"].Read(n, e);
       },
       "field 'label': expected a whole number"},
      {"a number where text belongs",
       [](const Component& c, std::string& e) {
         std::string s;
         return c.fields["id"].Read(s, e);
       },
       "field 'id': expected text"},
      {"a list where true or false belongs",
       [](const Component& c, std::string& e) {
         bool b = false;
         return c.fields["holders"].Read(b, e);
       },
       "field 'holders': expected true or false"},
      {"out of range",
       [](const Component& c, std::string& e) {
         int64_t n = 0;
         // The 4 is a whole number and passes the type check; only the limits 1 and 3 turn it
         // down. The message carries the value and both limits.
         return c.fields["id"].Read(n, e, {1, 3});
       },
       "field 'id': 4 is out of range (1 to 3)"},
      {"wrong type inside a nested list",
       [](const Component& c, std::string& e) {
         int64_t n = 0;
         // Each index and key taken adds to the place in the message: "levels", then [1], then
         // ".cost". Entry 0 holds 10 and would read well, so the error shows that the right entry
         // was reached.
         return c.fields["levels"][1]["cost"].Read(n, e);
       },
       "field 'levels[1].cost': expected a whole number"},
      {"a nested record past the end of its list",
       [](const Component& c, std::string& e) { return c.fields["levels"][2].ReadObject(e); },
       "field 'levels[2]': missing"},
      {"a nested record that is no object",
       [](const Component& c, std::string& e) { return c.fields["holders"][0].ReadObject(e); },
       "field 'holders[0]': expected an object"},
      {"a named entry's field",
       [](const Component& c, std::string& e) {
         std::string tag;
         // Entry gives the list item a name of its own, so the message says "step 1: field 'tag'"
         // where plain indexing would give a path such as 'steps[1].tag'. The index counts from 0:
         // entry 1 is the one whose tag is the number 7.
         return c.fields["steps"].Entry("step", 1)["tag"].Read(tag, e);
       },
       "step 1: field 'tag': expected text"},
      {"a reference to an object the file does not hold",
       [](const Component& c, std::string& e) {
         std::optional<content_walk::Object> o;
         // This form of Find writes the error line itself, quoting the reference as the file has
         // it. The two-way form used in the next test takes only the value and returns an empty
         // result.
         return c.object.document().Find(c.fields["spare"], o, e);
       },
       "field 'spare': names no object of the file (\"Canvas/Oven\")"},
      {"a rule of the check's own",
       [](const Component& c, std::string& e) {
         // With [3, null, 3] there are 2 named entries out of 3, so the comparison is false and
         // Fail runs. Fail returns false and puts the field's place before the text, which lets a
         // check state its rule and its error in one expression. FirstUnnamed gives 1, the index
         // of the null.
         return c.fields["holders"].NamedEntries() == c.fields["holders"].size() ||
                c.fields["holders"].Fail(e, "entry " +
                                                std::to_string(c.fields["holders"].FirstUnnamed()) +
                                                " names no holder");
       },
       "field 'holders': entry 1 names no holder"},
  };
  for (const BadRead& c : cases) {
    // A fresh string for each row, so text left by one read cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(c.read(Stove(), error)) << c.label;
    // The whole string is compared, so a change of wording in the walker has to be made in the
    // rows too.
    EXPECT_EQ(error, std::string(kStove) + ": " + c.line) << c.label;
  }
}

TEST_F(ContentWalkTest, ReadsAsTheGameDoesAndFindsReferencedObjects) {
  const Component stove = Stove();
  const Node& f = stove.fields;
  std::string error;
  int64_t burn = 0;
  EXPECT_TRUE(f["burn"].Read(burn, error)) << error;
  EXPECT_EQ(burn, 2) << "2.0 is a whole number, as the field reader reads it";
  // Int, Text and Flag take no error string. A value of the wrong type gives the default here,
  // just as the missing field on the next line gives 7.
  EXPECT_EQ(f["label"].Int(-1), -1) << "text is no number: the default";
  EXPECT_EQ(f["nothing"].Int(7), 7);
  EXPECT_EQ(f["label"].Text(), "Fryer");
  EXPECT_TRUE(f["lit"].Flag());
  EXPECT_FALSE(f["label"].Flag());
  EXPECT_EQ(f["holders"].size(), 3u);
  // Counts entries, not distinct objects: the two 3s count twice and the null not at all.
  EXPECT_EQ(f["holders"].NamedEntries(), 2u);
  EXPECT_EQ(f["label"].size(), 0u) << "text is no list";

  // The value is "Canvas/Tray#CookingTray". The part after '#' names a component and is not part
  // of the object's path, which comes back as "Canvas/Tray".
  auto tray = doc_->Find(f["tray"].value());
  ASSERT_TRUE(tray) << "a path with a component part";
  EXPECT_EQ(tray->path(), "Canvas/Tray");
  EXPECT_TRUE(tray->Has("CookingTray"));
  auto byId = doc_->Find(nlohmann::json(3));
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->path(), "Canvas/Tray") << "an id finds the object and its path";
  // No object has the id 9, and the result is empty rather than an error.
  EXPECT_FALSE(doc_->Find(nlohmann::json(9)));
}

// Three files lie in two folders: a good scene, an unreadable scene and a template with a bad
// value. The scenes are walked before the templates, and the unreadable one neither ends the walk
// nor leaves an error.
TEST(ContentWalk, ChecksEveryComponentInFileOrderUntilOneFails) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("scenes"));
  std::filesystem::create_directories(dir.File("templates"));
  ASSERT_TRUE(files::WriteAllAtomic(
      dir.File("scenes/A.json"),
      R"({"objects": [{"name": "Root", "children": [{"name": "Lamp", "components": [
          {"type": "Light", "fields": {"range": 3}}]}]}]})"));
  // Not JSON: the scene loader's to report, so the walk passes over it.
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/B.json"), "{\"objects\": ["));
  // A template is a single object with no "objects" list around it, so its path is just 'Lamp'.
  // The second Light has no range and would fail as well, but the first one fails before it is
  // reached.
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("templates/Lamp.json"),
                                    R"({"name": "Lamp", "components": [
          {"type": "Light", "fields": {"range": -1}}, {"type": "Light"}]})"));
  std::vector<std::string> seen;
  std::string error;
  EXPECT_FALSE(content_walk::CheckComponents(
      dir.path(),
      [&](const Component& c, std::string& e) {
        // Noted before the read, so the failing component is in the list too.
        seen.push_back(c.fields.Where());
        int64_t range = 0;
        // The false returned here ends the walk, and the line the read wrote comes out as the
        // walk's own error. The range 3 in A.json lies within 0 to 10 and lets the walk go on; the
        // -1 does not.
        return c.fields["range"].Read(range, e, {0, 10});
      },
      error));
  EXPECT_EQ(error,
            "content/templates/Lamp.json: object 'Lamp': component Light: field 'range': -1 is out "
            "of range (0 to 10)");
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "content/scenes/A.json: object 'Root/Lamp': component Light",
                      "content/templates/Lamp.json: object 'Lamp': component Light"}))
      << "the walk stops at the first failure";
}

}  // namespace
}  // namespace ks::test
