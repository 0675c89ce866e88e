/*
 * Plays tweens on one object in a test world and reads the result off its transform: when a tween
 * starts, where it restarts from, how it reverses and when it calls back. The cases that play one
 * build the component through Make, advance the clock with Seconds, and compare positions or
 * scales with values worked out from linear easing. Bell sits at the receiving end of the event
 * callbacks and counts how often it was reached.
 */
#include "game/play_itween.h"

#include <gtest/gtest.h>

#include "platform/presentation/presentation.h"
#include "test_world.h"

namespace ks {
namespace {

class Bell : public Component {
  KS_COMPONENT(Bell)
 public:
  int rings = 0;
  // The tween's callbacks find this method by its text name, so the string must match the "Ring"
  // given to eventCallbacks in the tests.
  void DeclareMethods(MethodTable& t) override {
    t.Add("Ring", [this] { ++rings; });
  }
};

class PlayITweenTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  World& w = tw.world();
  GameObject* sign = nullptr;

  void SetUp() override {
    presentation::Install(w);
    sign = w.CreateObject("Sign");
    sign->transform().localPosition = {1, 2, 0};
  }
  /// A PlayITween set up by `configure` before it wakes, as a scene file would.
  PlayITween* Make(const std::function<void(PlayITween&)>& configure) {
    // Waking waits for EndConstruction, so callType and the call delay are already set when the
    // component decides whether to play.
    w.BeginConstruction();
    auto* p = sign->AddComponent<PlayITween>();
    p->tweenType = PlayITween::TweenType::MoveTo;
    p->tweenValue = {5, 2, 0};
    p->easeType = EaseType::linear;
    configure(*p);
    w.EndConstruction();
    return p;
  }
};

TEST_F(PlayITweenTest, ManualDoesNothingUntilPlayed) {
  PlayITween* p = Make([](PlayITween& t) { t.callType = PlayITween::CallType::Manual; });
  tw.Seconds(2);
  EXPECT_EQ(sign->transform().localPosition, Vec3(1, 2, 0));
  p->PlayTween();
  tw.Seconds(1.1);
  EXPECT_NEAR(sign->transform().localPosition.x, 5, 1e-4);
}

TEST_F(PlayITweenTest, WakingRecordsTheTransformAndPlaysAfterTheCallDelay) {
  PlayITween* p = Make([](PlayITween& t) {
    t.useCallDelay = true;
    t.callDelayTime = 0.5f;
  });
  EXPECT_EQ(p->initialPositionLocal, Vec3(1, 2, 0));
  EXPECT_EQ(p->initialScaleWorld, Vec3::One());
  tw.Seconds(0.45);
  EXPECT_EQ(sign->transform().localPosition.x, 1);
  tw.Seconds(1.1);
  EXPECT_NEAR(sign->transform().localPosition.x, 5, 1e-4);
}

TEST_F(PlayITweenTest, ReEnablingPutsTheObjectBackWhereItWokeFirst) {
  PlayITween* p = Make([](PlayITween& t) {
    t.callType = PlayITween::CallType::OnEnable;
    t.playFromInitialValues = true;
  });
  tw.Seconds(1.1);
  EXPECT_NEAR(sign->transform().localPosition.x, 5, 1e-4);
  // By now x is 5. Switching off and on starts the tween again and must put x back to 1 at once,
  // before a frame has run.
  sign->SetActive(false);
  sign->SetActive(true);
  EXPECT_EQ(sign->transform().localPosition, p->initialPositionLocal);
  tw.Seconds(0.5);
  // Half of the one-second move from 1 to 5: 1 + 4 * 0.5 = 3.
  EXPECT_NEAR(sign->transform().localPosition.x, 3, 0.1);
}

TEST_F(PlayITweenTest, ReverseHeadsBackToTheRecordedValuesWithoutCallbacks) {
  Bell* bell = w.CreateObject("Bell")->AddComponent<Bell>();
  PlayITween* p = Make([&](PlayITween& t) {
    t.callbackTrigger = PlayITween::CallbackTrigger::oncomplete;
    t.eventCallbacks.Add({Ref<GameObject>(&bell->gameObject()), "", "Ring", {}});
  });
  tw.Seconds(1.1);
  EXPECT_EQ(bell->rings, 1);
  // The oncomplete callback is still registered here, so the unchanged ring count shows that a
  // reverse run skips it.
  p->PlayTweenReverse();
  EXPECT_EQ(p->reverseTweenValue, Vec3(1, 2, 0));
  tw.Seconds(1.1);
  EXPECT_NEAR(sign->transform().localPosition.x, 1, 1e-4);
  EXPECT_EQ(bell->rings, 1);
}

TEST_F(PlayITweenTest, ScaleFromSpeedAndShakeCases) {
  Bell* bell = w.CreateObject("Bell")->AddComponent<Bell>();
  PlayITween* p = Make([&](PlayITween& t) {
    t.callType = PlayITween::CallType::Manual;
    t.tweenType = PlayITween::TweenType::ScaleFrom;
    t.tweenValue = {0, 0, 0};
    t.durationType = PlayITween::DurationType::speed;
    t.duration = 1;  // a unit of scale per second
  });
  p->PlayTween();
  EXPECT_EQ(sign->transform().localScale, Vec3::Zero());
  tw.Seconds(1);
  // The scale travels from (0,0,0) to (1,1,1), a distance of 1.732, so after one second it has
  // covered 1 / 1.732 = 0.577.
  EXPECT_NEAR(sign->transform().localScale.x, 0.58f, 0.02f);  // sqrt(3) to go in all
  tw.Seconds(1);
  EXPECT_NEAR(sign->transform().localScale.x, 1, 1e-4);

  p->tweenType = PlayITween::TweenType::ShakePosition;
  p->tweenValue = {0.2f, 0.2f, 0};
  p->duration = 0.3f;
  p->callbackTrigger = PlayITween::CallbackTrigger::onstart;
  p->eventCallbacks.Add({Ref<GameObject>(&bell->gameObject()), "", "Ring", {}});
  p->PlayTween();
  tw.Seconds(0.5);
  EXPECT_EQ(bell->rings, 1);
  EXPECT_EQ(sign->transform().localPosition, Vec3(1, 2, 0));
}

TEST_F(PlayITweenTest, DesignerNamesAndNumbers) {
  EXPECT_EQ(EnumName(PlayITween::TweenType::PunchScale), "PunchScale");
  // Pins the number as well as the name: an enumerator inserted ahead of PunchScale fails here.
  EXPECT_EQ(static_cast<int>(PlayITween::TweenType::PunchScale), 11);
  EXPECT_EQ(EnumName(PlayITween::CallType::Manual), "Manual");
  EXPECT_EQ(EnumName(PlayITween::CallbackTrigger::oncomplete), "oncomplete");
  PlayITween defaults;
  EXPECT_TRUE(defaults.isLocal);
}

}  // namespace
}  // namespace ks
