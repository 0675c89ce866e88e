// A screen's decorations under its "Life" object go off while the player asks for reduced motion
// and come back when they stop asking: from the start, at once when the setting is switched
// while the screen runs, and on the shipped map through its accessibility panel.
#include "game/life_switch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/play_itween.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/tween.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

class LifeSwitchTest : public ::testing::Test {
 protected:
  TestWorld tw;
  World& w = tw.world();
  GameObject* life = nullptr;
  GameObject* cloud = nullptr;
  PlayITween* drift = nullptr;

  void SetUp() override { presentation::Install(w); }

  /// Builds a screen's Life object with a cloud drifting from x 0 to x 10 in one second, over
  /// and over, as a scene file would (every field set before any hook runs). `configure` sets
  /// the cloud's tween up further.
  void Build(const std::function<void(PlayITween&)>& configure = {}) {
    w.BeginConstruction();
    life = w.CreateObject("Life");
    life->AddComponent<LifeSwitch>();
    cloud = w.CreateObject("Cloud", life);
    drift = cloud->AddComponent<PlayITween>();
    drift->tweenType = PlayITween::TweenType::MoveTo;
    drift->tweenValue = {10, 0, 0};
    drift->duration = 1;
    drift->easeType = EaseType::linear;
    drift->loopType = LoopType::loop;
    if (configure) configure(*drift);
    w.EndConstruction();
  }
  float CloudX() const { return cloud->transform().localPosition.x; }
  size_t CloudTweens() const { return TweenService::Of(w).CountOf(*cloud); }
};

TEST_F(LifeSwitchTest, StaysOffWhenReducedMotionIsSetAtTheStart) {
  accessibility::SetReducedMotion(true);
  Build();
  EXPECT_FALSE(life->activeSelf());
  tw.Seconds(0.5);
  EXPECT_EQ(CloudX(), 0);
  EXPECT_EQ(CloudTweens(), 0u);  // the cloud has not even woken: nothing runs while it is off
}

TEST_F(LifeSwitchTest, FollowsTheSettingBothWaysWhileTheScreenRuns) {
  Build();
  tw.Seconds(0.5);
  EXPECT_NEAR(CloudX(), 5, 0.2);

  accessibility::SetReducedMotion(true);
  tw.Frames(1);
  EXPECT_FALSE(life->activeSelf());
  EXPECT_EQ(CloudX(), 0);  // parked where it woke
  EXPECT_EQ(CloudTweens(), 0u);
  tw.Seconds(2);
  EXPECT_EQ(CloudX(), 0);

  accessibility::SetReducedMotion(false);
  tw.Frames(1);
  EXPECT_TRUE(life->activeSelf());
  EXPECT_EQ(CloudTweens(), 1u);
  // Drifting again from its start at the full pace, not where it stopped.
  tw.Seconds(0.25);
  EXPECT_NEAR(CloudX(), 2.5, 0.3);
  tw.Seconds(1);
  EXPECT_NEAR(CloudX(), 2.5, 0.3);  // and it loops on

  // Off and on again: still one drift, not two.
  accessibility::SetReducedMotion(true);
  tw.Frames(1);
  accessibility::SetReducedMotion(false);
  tw.Frames(1);
  EXPECT_EQ(CloudTweens(), 1u);
}

TEST_F(LifeSwitchTest, ComesBackWhenTheSettingIsClearedAfterAStartWithIt) {
  accessibility::SetReducedMotion(true);
  Build();
  tw.Seconds(1);
  accessibility::SetReducedMotion(false);
  tw.Frames(1);
  EXPECT_TRUE(life->activeSelf());
  tw.Seconds(0.5);
  EXPECT_NEAR(CloudX(), 5, 0.3);  // a full-length drift: it started with motion on
}

// Every way a decoration's tween is started comes back from the start once, and none runs or
// waits to start while the decorations are off.
TEST_F(LifeSwitchTest, EachKindOfStartComesBackFromTheStart) {
  struct Case {
    const char* name;
    std::function<void(PlayITween&)> configure;
    bool playByHand;
    float startDelay;  // before the tween starts after coming back
  };
  const std::vector<Case> cases = {
      {"on waking", {}, false, 0},
      {"on waking after a call delay",
       [](PlayITween& p) {
         p.useCallDelay = true;
         p.callDelayTime = 0.4f;
       },
       false, 0.4f},
      {"whenever enabled", [](PlayITween& p) { p.callType = PlayITween::CallType::OnEnable; },
       false, 0},
      {"whenever enabled, from the initial values",
       [](PlayITween& p) {
         p.callType = PlayITween::CallType::OnEnable;
         p.playFromInitialValues = true;
       },
       false, 0},
      {"by hand", [](PlayITween& p) { p.callType = PlayITween::CallType::Manual; }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (life) w.DestroyImmediate(life);
    accessibility::SetReducedMotion(false);
    Build(c.configure);
    if (c.playByHand) drift->PlayTween();
    // Off while it moves, or while it still waits to start.
    tw.Seconds(c.startDelay > 0 ? c.startDelay / 2 : 0.5);
    accessibility::SetReducedMotion(true);
    tw.Frames(1);
    tw.Seconds(1);
    EXPECT_EQ(CloudX(), 0);
    EXPECT_EQ(CloudTweens(), 0u);

    accessibility::SetReducedMotion(false);
    tw.Frames(1);
    tw.Seconds(c.startDelay + 0.25);
    EXPECT_NEAR(CloudX(), 2.5, 0.4);
    EXPECT_EQ(CloudTweens(), 1u);
  }
}

TEST_F(LifeSwitchTest, AfterTheSwitchIsGoneTheSettingNoLongerTouchesItsObject) {
  Build();
  tw.Frames(1);
  w.Destroy(life->GetComponent<LifeSwitch>());
  tw.Frames(1);
  accessibility::SetReducedMotion(true);
  tw.Frames(2);
  EXPECT_TRUE(life->activeSelf());
}

// The shipped map: its districts' decorations, switched from the map's own settings.
class MapLifeTest : public ::testing::Test {
 protected:
  static constexpr const char* kSettings = "Canvas/SettingsLayer/SettingsPopup";

  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    tw_.UseContent();
    std::string error;
    auto tables = PresentationContent::Load(TestWorld::ContentDir(), error);
    ASSERT_TRUE(tables) << error;
    tw_.world().SetService(tables);
    tw_.world().CreateObject("DataManager")->AddComponent<DataManager>();
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  }
  void Load() {
    ASSERT_TRUE(tw_.LoadScene("SelectionScreen")) << tw_.world().LastSceneError();
    tw_.Frames(2);
  }
  /// Every object named "Life" in the scene, shown or not.
  std::vector<GameObject*> Lives() {
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
      if (g.name == "Life") out.push_back(&g);
      for (Transform* t : g.transform().children())
        walk(t->gameObject());
    };
    for (GameObject* root : tw_.world().Roots())
      walk(*root);
    return out;
  }
  /// How many tweens are running on decorations, and the time the animators have spent in
  /// their states.
  size_t DecorationTweens() {
    size_t n = 0;
    for (GameObject* life : Lives())
      for (PlayITween* p : life->GetComponentsInChildren<PlayITween>(true))
        n += TweenService::Of(tw_.world()).CountOf(p->gameObject());
    return n;
  }
  /// How many pictures of the frame belong to decorations.
  size_t DrawnDecorations() {
    const DrawList frame = BuildDrawList(tw_.world());
    const auto lives = Lives();
    size_t n = 0;
    for (const auto* items : {&frame.world, &frame.ui})
      for (const DrawItem& item : *items)
        for (GameObject* life : lives)
          if (const GameObject* g = item.object.get();
              g && g->transform().IsChildOf(life->transform()))
            ++n;
    return n;
  }
  std::vector<float> AnimatorTimes() {
    std::vector<float> out;
    for (GameObject* life : Lives())
      for (Animator* a : life->GetComponentsInChildren<Animator>(true))
        out.push_back(a->StateTime());
    return out;
  }

  TestWorld tw_;
};

TEST_F(MapLifeTest, WithReducedMotionEveryDistrictsDecorationsAreOff) {
  accessibility::SetReducedMotion(true);
  Load();
  const auto lives = Lives();
  ASSERT_EQ(lives.size(), 4u);  // one per district
  for (GameObject* life : lives) {
    EXPECT_FALSE(life->activeInHierarchy()) << life->Path();
    EXPECT_NE(life->GetComponent<LifeSwitch>(), nullptr) << life->Path();
  }
  const auto times = AnimatorTimes();
  tw_.Seconds(2);
  EXPECT_EQ(DecorationTweens(), 0u);
  EXPECT_EQ(AnimatorTimes(), times);
  EXPECT_EQ(DrawnDecorations(), 0u);
}

TEST_F(MapLifeTest, TheAccessibilityPanelSwitchesThemAtOnce) {
  Load();
  for (GameObject* life : Lives())
    EXPECT_TRUE(life->activeSelf()) << life->Path();
  EXPECT_GT(DecorationTweens(), 0u);
  EXPECT_GT(DrawnDecorations(), 0u);

  ASSERT_TRUE(tw_.Tap("Canvas/SettingsButton"));
  tw_.Seconds(0.6);
  ASSERT_TRUE(tw_.Tap(std::string(kSettings) + "/SettingPanel/AccessibilityButton"));
  const std::string toggle = std::string(kSettings) + "/AccessibilityPanel/Motion/Toggle";
  ASSERT_TRUE(tw_.Tap(toggle));
  EXPECT_TRUE(accessibility::ReducedMotion());
  for (GameObject* life : Lives())
    EXPECT_FALSE(life->activeSelf()) << life->Path();
  EXPECT_EQ(DecorationTweens(), 0u);
  EXPECT_EQ(DrawnDecorations(), 0u);

  ASSERT_TRUE(tw_.Tap(toggle));
  EXPECT_FALSE(accessibility::ReducedMotion());
  for (GameObject* life : Lives())
    EXPECT_TRUE(life->activeSelf()) << life->Path();
  EXPECT_GT(DecorationTweens(), 0u);
  EXPECT_GT(DrawnDecorations(), 0u);
}

}  // namespace
}  // namespace ks::test
