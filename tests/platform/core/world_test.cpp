// The engine's object model: lifecycle order, weak references, destroy timing, pointer hooks,
// invokes and keep-alive objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "test_world.h"

namespace {

using ks::Component;
using ks::GameObject;
using ks::Ref;
using ks::test::TestWorld;

/// Records every hook into a shared journal as "name:Hook".
class Recorder : public Component {
  KS_COMPONENT(Recorder)
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string label = "r")
      : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (updates == 1) Note("Update");
  }
  void LateUpdate() override {
    if (updates == 1 && !lateNoted_) {
      lateNoted_ = true;
      Note("LateUpdate");
    }
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnPointerDown() override { Note("Down"); }
  void OnPointerUp() override { Note("Up"); }
  void OnPointerUpAsButton() override { Note("Click"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void DeclareMethods(ks::MethodTable& t) override {
    t.Add("Ping", [this] { Note("Ping"); });
    t.Add("Add", [this](int v) { total += v; });
  }

  int updates = 0;
  int total = 0;

 private:
  void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
  std::vector<std::string>* journal_;
  std::string label_;
  bool lateNoted_ = false;
};

using Journal = std::vector<std::string>;

TEST(Component, LifecycleRunsInOrder) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  GameObject* go = tw.world().CreateObject("A");
  go->AddComponent<Recorder>(&j);
  EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable"}));  // at once on an active object
  tw.Frames(2);
  go->SetActive(false);
  tw.world().DestroyImmediate(go);
  EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                        "r:OnDisable", "r:OnDestroy"}));
}

TEST(Component, AwakeWaitsForFirstActivation) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  GameObject* parent = tw.world().CreateObject("P");
  parent->SetActive(false);
  GameObject* child = tw.world().CreateObject("C", parent);
  auto* rec = child->AddComponent<Recorder>(&j);
  tw.Frames(1);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable"}));
  tw.Frames(1);
  EXPECT_EQ(rec->updates, 1);
}

TEST(Component, DisabledComponentGetsNoUpdatesButKeepsAwake) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  auto* rec = tw.world().CreateObject("A")->AddComponent<Recorder>(&j);
  rec->SetEnabled(false);
  tw.Frames(3);
  EXPECT_EQ(rec->updates, 0);
  rec->SetEnabled(true);
  tw.Frames(1);
  EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "r:Start", "r:Update",
                        "r:LateUpdate"}));
}

TEST(Component, ConstructionDefersHooksUntilFieldsAreSet) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  tw.world().BeginConstruction();
  GameObject* a = tw.world().CreateObject("A");
  a->AddComponent<Recorder>(&j, "a");
  tw.world().CreateObject("B", a)->AddComponent<Recorder>(&j, "b");
  EXPECT_TRUE(j.empty());
  tw.world().EndConstruction();
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST(Ref, EmptiesWhenTargetIsDestroyed) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  GameObject* go = tw.world().CreateObject("A");
  Ref<GameObject> objRef(go);
  Ref<Recorder> compRef(go->AddComponent<Recorder>(&j));
  Ref<Component> baseRef = compRef;
  EXPECT_TRUE(objRef && compRef && baseRef);

  tw.world().Destroy(go);  // outside a frame: at once
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_TRUE(baseRef == nullptr);

  // A new object may reuse the slot; the old reference must stay empty.
  GameObject* other = tw.world().CreateObject("B");
  EXPECT_FALSE(objRef);
  EXPECT_NE(objRef.get(), other);
}

class Destroyer : public Component {
  KS_COMPONENT(Destroyer)
 public:
  Ref<GameObject> victim;
  bool sawVictimAfterDestroy = false;
  void Update() override {
    if (GameObject* v = victim.get()) {
      world().Destroy(v);
      // Destroy waits for the end of the frame: the reference still answers this frame.
      sawVictimAfterDestroy = static_cast<bool>(victim);
    }
  }
};

TEST(World, DestroyDuringFrameWaitsForFrameEnd) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  GameObject* victim = tw.world().CreateObject("Victim");
  tw.world().CreateObject("Child", victim)->AddComponent<Recorder>(&j, "child");
  auto* d = tw.world().CreateObject("D")->AddComponent<Destroyer>();
  d->victim = victim;
  tw.Frames(1);
  EXPECT_TRUE(d->sawVictimAfterDestroy);
  EXPECT_FALSE(d->victim);
  EXPECT_EQ(tw.world().FindByPath("Victim"), nullptr);
  EXPECT_EQ(j.back(), "child:OnDestroy");
}

class SelfDestroyingCopy : public Component {
  KS_COMPONENT(SelfDestroyingCopy)
 public:
  int afterDestroy = 0;
  void Awake() override {
    world().Destroy(&gameObject());
    afterDestroy = 1;  // the hook still runs on a live object
  }
};

TEST(World, DestroyAskedFromAHookOutsideAFrameWaitsForTheHook) {
  TestWorld tw;
  GameObject* go = tw.world().CreateObject("Copy");
  EXPECT_EQ(go->AddComponent<SelfDestroyingCopy>(), nullptr);  // gone once the hook returned
  EXPECT_EQ(tw.Find("Copy"), nullptr);
}

TEST(World, FindByPathAndSiblingOrder) {
  TestWorld tw;
  GameObject* canvas = tw.world().CreateObject("Canvas");
  GameObject* bar = tw.world().CreateObject("TopBar", canvas);
  GameObject* coins = tw.world().CreateObject("Coins", bar);
  GameObject* gems = tw.world().CreateObject("Gems", bar);
  EXPECT_EQ(tw.Find("Canvas/TopBar/Coins"), coins);
  EXPECT_EQ(tw.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(coins->Path(), "Canvas/TopBar/Coins");
  gems->transform().SetSiblingIndex(0);
  EXPECT_EQ(bar->transform().GetChild(0), &gems->transform());
  coins->transform().SetAsFirstSibling();
  EXPECT_EQ(coins->transform().GetSiblingIndex(), 0u);
}

TEST(Transform, WorldPositionFollowsParents) {
  TestWorld tw;
  GameObject* parent = tw.world().CreateObject("P");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localScale = {2, 2, 1};
  parent->transform().localEulerAngles = {0, 0, 90};
  GameObject* child = tw.world().CreateObject("C", parent);
  child->transform().localPosition = {1, 0, 0};
  ks::Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);

  child->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(child->transform().position().y, 0, 1e-4);

  // Reparenting keeps the world position unless asked otherwise.
  GameObject* other = tw.world().CreateObject("O");
  other->transform().localPosition = {-5, 3, 0};
  child->transform().SetParent(&other->transform());
  EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(child->transform().position().y, 0, 1e-4);
  // A parent cannot move under its own child.
  other->transform().SetParent(&child->transform());
  EXPECT_EQ(other->transform().parent(), nullptr);
}

TEST(Component, PointerHooksDistinguishTapFromDragOff) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  GameObject* a = tw.world().CreateObject("A");
  a->AddComponent<Recorder>(&j, "a");
  GameObject* b = tw.world().CreateObject("B");
  b->AddComponent<Recorder>(&j, "b");
  j.clear();
  tw.Tap(a);
  EXPECT_EQ(j, (Journal{"a:Down", "a:Up", "a:Click", "a:Start", "b:Start", "a:Update", "b:Update",
                        "a:LateUpdate", "b:LateUpdate"}));
  j.clear();
  tw.Press(a);
  tw.Release(b);  // released over another object: no click, and b hears nothing
  tw.Frames(1);
  EXPECT_EQ(j, (Journal{"a:Down", "a:Up"}));
}

TEST(World, ApplicationPauseReachesLiveComponents) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  tw.world().CreateObject("A")->AddComponent<Recorder>(&j, "a");
  auto* off = tw.world().CreateObject("B")->AddComponent<Recorder>(&j, "b");
  off->SetEnabled(false);
  j.clear();
  tw.world().DeliverApplicationPause(true);
  tw.world().DeliverApplicationPause(false);
  EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume"}));
}

TEST(Component, InvokeAndInvokeRepeatingRunOnGameTime) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  auto* rec = tw.world().CreateObject("A")->AddComponent<Recorder>(&j);
  auto pings = [&] { return std::count(j.begin(), j.end(), "r:Ping"); };
  rec->Invoke("Ping", 0.5f);
  rec->InvokeRepeating("Ping", 1.0f, 1.0f);
  EXPECT_TRUE(rec->IsInvoking("Ping"));
  tw.Seconds(0.45);
  EXPECT_EQ(pings(), 0);
  tw.Seconds(0.1);
  EXPECT_EQ(pings(), 1);
  tw.Seconds(3.0);  // repeats at 1, 2, 3
  EXPECT_EQ(pings(), 4);

  // Paused game time holds invokes back.
  tw.world().time().timeScale = 0;
  tw.Seconds(5);
  EXPECT_EQ(pings(), 4);
  tw.world().time().timeScale = 1;

  // Repeating invokes go on while the component is disabled, and stop on cancel.
  rec->SetEnabled(false);
  tw.Seconds(1.01);
  EXPECT_EQ(pings(), 5);
  rec->CancelInvoke("Ping");
  EXPECT_FALSE(rec->IsInvoking("Ping"));
  tw.Seconds(3);
  EXPECT_EQ(pings(), 5);
}

TEST(Component, InvokeDiesWithOwnerAndRejectsUnknownMethods) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  GameObject* go = tw.world().CreateObject("A");
  auto* rec = go->AddComponent<Recorder>(&j);
  rec->InvokeRepeating("Ping", 0.1f, 0.1f);
  rec->Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(tw.log().Contains(ks::log::Level::Error, "NoSuchMethod"));
  EXPECT_FALSE(rec->IsInvoking("NoSuchMethod"));
  tw.world().Destroy(go);
  tw.Seconds(1);  // must not call into the dead component
  SUCCEED();
}

TEST(Component, CallMethodChecksArgumentKinds) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  auto* rec = tw.world().CreateObject("A")->AddComponent<Recorder>(&j);
  EXPECT_TRUE(rec->CallMethod("Add", 4));
  EXPECT_FALSE(rec->CallMethod("Add", std::string("four")));
  EXPECT_FALSE(rec->CallMethod("Missing"));
  EXPECT_EQ(rec->total, 4);
}

class Marker : public Component {
  KS_COMPONENT(Marker)
 public:
  int id = 0;
};

TEST(World, KeptAliveObjectsSurviveSceneChangesAndFindObjectOfType) {
  // A scene source that builds one object per scene, named after the scene.
  struct Source : ks::SceneSource {
    bool Build(ks::World& w, const std::string& name, int, std::string&) override {
      w.CreateObject(name)->AddComponent<Marker>()->id = 2;
      return true;
    }
    bool Exists(const std::string& name) const override { return name != "Missing"; }
  };
  TestWorld tw;
  tw.world().SetSceneSource(std::make_shared<Source>());
  GameObject* keeper = tw.world().CreateObject("Keeper");
  keeper->AddComponent<Marker>()->id = 1;
  GameObject* child = tw.world().CreateObject("KeeperChild", keeper);
  tw.world().KeepAlive(keeper);
  tw.world().CreateObject("SceneOnly");

  ASSERT_TRUE(tw.world().LoadScene("Kitchen"));
  EXPECT_EQ(tw.world().ActiveSceneName(), "Kitchen");
  EXPECT_NE(tw.Find("Keeper"), nullptr);
  EXPECT_NE(tw.Find("Keeper/KeeperChild"), nullptr);
  EXPECT_EQ(child->scene(), ks::World::kKeptAliveScene);
  EXPECT_EQ(tw.Find("SceneOnly"), nullptr);
  EXPECT_NE(tw.Find("Kitchen"), nullptr);
  EXPECT_EQ(tw.world().FindObjectOfType<Marker>()->id, 1);  // creation order
  EXPECT_EQ(tw.world().FindObjectsOfType<Marker>().size(), 2u);

  EXPECT_FALSE(tw.world().LoadScene("Missing"));
  EXPECT_EQ(tw.world().ActiveSceneName(), "Kitchen");

  // An asynchronous load reports rising progress over several frames before it switches.
  ASSERT_TRUE(tw.world().LoadSceneAsync("Map"));
  std::vector<float> progress;
  while (tw.world().IsLoading()) {
    progress.push_back(tw.world().LoadProgress());
    tw.Frames(1);
  }
  EXPECT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(tw.world().LoadProgress(), 1.0f);
  EXPECT_EQ(tw.world().ActiveSceneName(), "Map");
  EXPECT_EQ(tw.Find("Kitchen"), nullptr);
}

TEST(World, EachServiceTypeHasItsOwnSlotInEveryWorld) {
  struct Tweens {
    int n = 1;
  };
  struct Mixer {
    int n = 2;
  };
  TestWorld a;
  a.world().SetService(std::make_shared<Mixer>());
  TestWorld b;  // a world that meets the types in the other order
  b.world().SetService(std::make_shared<Tweens>());
  b.world().SetService(std::make_shared<Mixer>(Mixer{5}));
  EXPECT_EQ(a.world().Service<Tweens>(), nullptr);
  EXPECT_EQ(a.world().Service<Mixer>()->n, 2);
  EXPECT_EQ(b.world().Service<Tweens>()->n, 1);
  EXPECT_EQ(b.world().Service<Mixer>()->n, 5);
  b.world().SetService<Mixer>(nullptr);
  EXPECT_EQ(b.world().Service<Mixer>(), nullptr);
  EXPECT_EQ(b.world().Service<Tweens>()->n, 1);
}

TEST(World, ServicesAndTimeCaps) {
  TestWorld tw;
  struct Audio {
    int volume = 3;
  };
  EXPECT_EQ(tw.world().Service<Audio>(), nullptr);
  tw.world().SetService(std::make_shared<Audio>());
  EXPECT_EQ(tw.world().Service<Audio>()->volume, 3);
  tw.world().Step(2.0f);  // a long hitch is capped
  EXPECT_FLOAT_EQ(tw.world().time().deltaTime, 1.0f / 3.0f);
  tw.world().time().timeScale = 0.5f;
  tw.world().Step(0.1f);
  EXPECT_FLOAT_EQ(tw.world().time().deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(tw.world().time().unscaledDeltaTime, 0.1f);
}

// A broken engine contract stops the program with the place and what was broken, in the builds
// that check contracts (debug and sanitizer builds); a release build compiles the checks out.
TEST(Contracts, ABrokenContractStopsWithFileLineAndMessage) {
#if defined(NDEBUG) && !defined(KS_CHECK_CONTRACTS)
  GTEST_SKIP() << "this build does not check contracts (NDEBUG without KS_CHECK_CONTRACTS)";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Ref<GameObject> empty;
        (void)empty->name;
      },
      "ref.h:[0-9]+: contract broken: an empty Ref is dereferenced");
  EXPECT_DEATH(
      {
        TestWorld tw;
        tw.world().EndConstruction();
      },
      "world.cpp:[0-9]+: contract broken: EndConstruction without BeginConstruction");
}

}  // namespace

namespace {

// A class with its hooks from a base that is no component of its own, and classes with one
// hook each: the frame must still call each hook it has, in creation order.
class Ticking : public Component {
 public:
  explicit Ticking(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void Update() override { journal_->push_back(label_ + ":Update"); }

 protected:
  std::vector<std::string>* journal_;
  std::string label_;
};
class InheritedTick : public Ticking {
  KS_COMPONENT(InheritedTick)
 public:
  using Ticking::Ticking;
};
class LateOnly : public Ticking {
  KS_COMPONENT(LateOnly)
 public:
  using Ticking::Ticking;
  void Update() override { Ticking::Update(); }
  void LateUpdate() override { journal_->push_back(label_ + ":LateUpdate"); }
};
class Quiet : public Component {
  KS_COMPONENT(Quiet)
};

}  // namespace

TEST(World, FrameHooksReachEveryClassThatHasThemInCreationOrder) {
  EXPECT_EQ(Quiet().FrameHooks(), 0u);
  std::vector<std::string> journal;
  TestWorld tw;
  GameObject* g = tw.world().CreateObject("G");
  g->AddComponent<InheritedTick>(&journal, "a");
  g->AddComponent<Quiet>();
  g->AddComponent<LateOnly>(&journal, "b");
  tw.world().CreateObject("H")->AddComponent<InheritedTick>(&journal, "c");
  tw.world().Step(1.0f / 60);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a:Update", "b:Update", "c:Update", "b:LateUpdate"}));
}

// World positions are kept between queries: every change of a local value anywhere up the
// chain, and every change of parent, must show in the next answer, exactly as if worked out
// from scratch.
TEST(Transform, KeptWorldValuesFollowEveryChangeUpTheChain) {
  TestWorld tw;
  GameObject* root = tw.world().CreateObject("R");
  GameObject* mid = tw.world().CreateObject("M", root);
  GameObject* leaf = tw.world().CreateObject("L", mid);
  leaf->transform().localPosition = {1, 0, 0};
  ks::Transform& t = leaf->transform();
  EXPECT_NEAR(t.position().x, 1, 1e-5);

  root->transform().localPosition = {10, 0, 0};
  EXPECT_NEAR(t.position().x, 11, 1e-5);
  mid->transform().localScale = {3, 3, 1};
  EXPECT_NEAR(t.position().x, 13, 1e-5);
  EXPECT_NEAR(t.lossyScale().x, 3, 1e-5);
  root->transform().localEulerAngles = {0, 0, 90};
  EXPECT_NEAR(t.position().x, 10, 1e-4);
  EXPECT_NEAR(t.position().y, 3, 1e-4);
  EXPECT_NEAR(t.eulerAngles().z, 90, 1e-3);
  leaf->transform().localPosition = {2, 0, 0};
  EXPECT_NEAR(t.position().y, 6, 1e-4);

  // A new parent (and the old one moving afterwards) shows at once.
  GameObject* other = tw.world().CreateObject("O");
  other->transform().localPosition = {-5, 0, 0};
  t.SetParent(&other->transform(), false);
  EXPECT_NEAR(t.position().x, -3, 1e-5);
  EXPECT_NEAR(t.position().y, 0, 1e-5);
  root->transform().localPosition = {100, 0, 0};
  EXPECT_NEAR(t.position().x, -3, 1e-5);
  other->transform().localPosition = {0, 0, 0};
  EXPECT_NEAR(t.TransformPoint({1, 0, 0}).x, 3, 1e-5);
  // A signed zero is a change too: the answer is the one worked out from the new value.
  other->transform().localEulerAngles = {0, 0, -0.0f};
  EXPECT_NEAR(t.position().x, 2, 1e-5);

  // Several points at once agree with one at a time.
  other->transform().localEulerAngles = {0, 0, 30};
  ks::Vec3 points[2] = {{1, 2, 0}, {-3, 0.5f, 0}};
  ks::Vec3 origin;
  t.TransformPoints(points, &origin);
  for (ks::Vec3 p : {ks::Vec3{1, 2, 0}, ks::Vec3{-3, 0.5f, 0}}) {
    ks::Vec3 one = t.TransformPoint(p);
    const ks::Vec3& many = p.x > 0 ? points[0] : points[1];
    EXPECT_EQ(many.x, one.x);
    EXPECT_EQ(many.y, one.y);
  }
  EXPECT_EQ(origin.x, t.position().x);
  EXPECT_EQ(origin.y, t.position().y);
}

TEST(GameObject, ActiveInHierarchyFollowsFlagsAndParentsUpTheChain) {
  Journal j;  // outlives the world, whose teardown still records hooks
  TestWorld tw;
  ks::World& w = tw.world();
  GameObject* a = w.CreateObject("A");
  GameObject* b = w.CreateObject("B", a);
  GameObject* c = w.CreateObject("C", b);
  GameObject* d = w.CreateObject("D", c);
  GameObject* r = w.CreateObject("R");
  auto* leafComponent = d->AddComponent<Recorder>(&j);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string expected;  // activeInHierarchy of A B C D R, '1' or '0'
  };
  const std::vector<Step> steps = {
      {"start", [] {}, "11111"},
      {"B off", [&] { b->SetActive(false); }, "10001"},
      {"D off under an inactive parent", [&] { d->SetActive(false); }, "10001"},
      {"B on: D stays off by its own flag", [&] { b->SetActive(true); }, "11101"},
      {"D on", [&] { d->SetActive(true); }, "11111"},
      {"root A off", [&] { a->SetActive(false); }, "00001"},
      {"C moved under active R", [&] { c->transform().SetParent(&r->transform()); }, "00111"},
      {"R off", [&] { r->SetActive(false); }, "00000"},
      {"C made a root", [&] { c->transform().SetParent(nullptr); }, "00110"},
      {"C back under inactive B", [&] { c->transform().SetParent(&b->transform(), false); },
       "00000"},
      {"A on", [&] { a->SetActive(true); }, "11110"},
  };
  for (const Step& step : steps) {
    step.act();
    std::string got;
    for (GameObject* g : {a, b, c, d, r})
      got += g->activeInHierarchy() ? '1' : '0';
    EXPECT_EQ(got, step.expected) << step.what;
    EXPECT_EQ(leafComponent->isActiveAndEnabled(), step.expected[3] == '1') << step.what;
  }
}
