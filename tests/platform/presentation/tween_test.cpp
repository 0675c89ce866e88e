/*
 * Starts tweens on objects in a test world, runs an exact number of frames and checks where the
 * objects stand. The expected positions rest on sixty frames to a second: 30 frames are half of a
 * one-second tween, and under the linear ease that is also half of the distance. Tweens advance
 * only while tw.Frames runs, so a test can change the clock, the hierarchy or the object between
 * the call and the first step. Callback counters captured by reference show which tweens started,
 * finished or were dropped.
 */
#include "platform/presentation/tween.h"

#include <gtest/gtest.h>

#include "test_world.h"

namespace ks {
namespace {

class TweenServiceTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  // Initialised from tw, so tw has to stay declared above it.
  GameObject* box = tw.world().CreateObject("Box");

  static TweenSettings Linear(float seconds) {
    TweenSettings s;
    s.duration = seconds;
    s.ease = EaseType::linear;
    return s;
  }
};

TEST_F(TweenServiceTest, MovesOverItsDurationOnGameTime) {
  tween::MoveTo(box, {6, 0, 0}, Linear(1));
  tw.Frames(30);
  EXPECT_NEAR(box->transform().position().x, 3, 1e-3);
  tw.Frames(30);
  EXPECT_NEAR(box->transform().position().x, 6, 1e-5);
  EXPECT_EQ(tween::Count(box), 0u);
}

TEST_F(TweenServiceTest, GameTimeTweensWaitWhileTheClockIsStoppedUnscaledOnesGoOn) {
  auto unscaled = Linear(1);
  unscaled.ignoreTimeScale = true;
  GameObject* menu = tw.world().CreateObject("Menu");
  tween::MoveTo(box, {6, 0, 0}, Linear(1));
  tween::MoveTo(menu, {6, 0, 0}, unscaled);
  tw.world().time().timeScale = 0;
  tw.Frames(30);
  EXPECT_EQ(box->transform().position().x, 0);
  EXPECT_NEAR(menu->transform().position().x, 3, 1e-3);
}

// The target is in the parent's space: local 2 under a parent at 10 gives world 12.
TEST_F(TweenServiceTest, DelayCallbacksAndLocalCoordinates) {
  GameObject* parent = tw.world().CreateObject("Parent");
  parent->transform().localPosition = {10, 0, 0};
  box->transform().SetParent(&parent->transform(), false);
  int starts = 0, updates = 0, completes = 0;
  auto s = Linear(0.5f);
  s.delay = 0.5f;
  s.isLocal = true;
  s.onStart = [&] { ++starts; };
  s.onUpdate = [&] { ++updates; };
  s.onComplete = [&] { ++completes; };
  tween::MoveTo(box, {2, 0, 0}, s);
  // 29 frames are just short of the half-second delay, so neither the start callback nor any
  // movement may have happened yet.
  tw.Frames(29);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(box->transform().localPosition.x, 0);
  tw.Frames(31);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  // About 30 frames of motion follow the delay; the bound of 29 leaves room for rounding on the
  // frame where it ends.
  EXPECT_GE(updates, 29);
  EXPECT_NEAR(box->transform().localPosition.x, 2, 1e-5);
  EXPECT_NEAR(box->transform().position().x, 12, 1e-5);
}

TEST_F(TweenServiceTest, ZeroDurationCompletesOnTheNextFrame) {
  int completes = 0;
  auto s = Linear(0);
  s.onComplete = [&] { ++completes; };
  tween::ScaleTo(box, {2, 2, 2}, s);
  // Even with no duration the call itself changes nothing; the end value arrives with the next
  // frame.
  EXPECT_EQ(box->transform().localScale, Vec3::One());
  tw.Frames(1);
  EXPECT_EQ(box->transform().localScale, Vec3(2, 2, 2));
  EXPECT_EQ(completes, 1);
  tw.Frames(3);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenServiceTest, LoopRestartsAndPingPongComesBack) {
  GameObject* pong = tw.world().CreateObject("Pong");
  int loops = 0;
  auto loop = Linear(0.5f);
  loop.loop = LoopType::loop;
  loop.onComplete = [&] { ++loops; };
  auto ping = Linear(0.5f);
  ping.loop = LoopType::pingPong;
  tween::MoveTo(box, {1, 0, 0}, loop);
  tween::MoveTo(pong, {1, 0, 0}, ping);
  // 45 frames are one and a half cycles of 30. The loop has jumped back to 0 and climbed to 0.5
  // again, while the ping-pong has reached 1 and come halfway back.
  tw.Frames(45);  // three quarters of the second cycle
  EXPECT_EQ(loops, 1);
  EXPECT_NEAR(box->transform().position().x, 0.5f, 1e-3);
  EXPECT_NEAR(pong->transform().position().x, 0.5f, 1e-3);
  tw.Frames(15);
  EXPECT_NEAR(pong->transform().position().x, 0, 1e-4);  // back where it began
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(tween::Count(box), 1u);  // loops never end by themselves
}

TEST_F(TweenServiceTest, StopLeavesTheObjectWhereItIsWithoutCallbacks) {
  bool completed = false;
  auto s = Linear(1);
  s.onComplete = [&] { completed = true; };
  tween::MoveTo(box, {6, 0, 0}, s);
  // Move and scale are different kinds, so both run side by side and one Stop has to end the pair.
  tween::ScaleTo(box, {3, 3, 3}, s);
  tw.Frames(30);
  tween::Stop(box);
  tw.Frames(60);
  EXPECT_NEAR(box->transform().position().x, 3, 1e-3);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tween::Count(box), 0u);
}

TEST_F(TweenServiceTest, TweensOfADestroyedObjectEndSilently) {
  bool called = false;
  auto s = Linear(1);
  s.onUpdate = [&] { called = true; };
  s.onComplete = [&] { called = true; };
  tween::MoveTo(box, {6, 0, 0}, s);
  tw.world().Destroy(box);
  // 70 frames outlast the one-second duration, so a tween that survived its object would have
  // fired by now.
  tw.Frames(70);
  EXPECT_FALSE(called);
  // Asks the service for its total, because box may not be used once it is destroyed.
  EXPECT_EQ(TweenService::Of(tw.world()).ActiveCount(), 0u);
}

TEST_F(TweenServiceTest, FromJumpsAtOnceAndReturns) {
  box->transform().localPosition = {1, 1, 0};
  tween::MoveFrom(box, {5, 1, 0}, Linear(1));
  EXPECT_EQ(box->transform().position(), Vec3(5, 1, 0));
  tw.Frames(60);
  EXPECT_NEAR(box->transform().position().x, 1, 1e-5);
}

TEST_F(TweenServiceTest, ASecondTweenOfTheSameKindReplacesTheFirst) {
  bool firstDone = false;
  auto first = Linear(1);
  first.onComplete = [&] { firstDone = true; };
  tween::MoveTo(box, {6, 0, 0}, first);
  tw.Frames(30);
  // Takes over at x = 3, where the first tween had got to. The 60 frames that follow also cover
  // the rest of the first one, so its onComplete would show if it were still alive.
  tween::MoveTo(box, {-3, 0, 0}, Linear(0.5f));
  tw.Frames(60);
  EXPECT_FALSE(firstDone);
  EXPECT_NEAR(box->transform().position().x, -3, 1e-5);
}

TEST_F(TweenServiceTest, SpeedSetsTheDurationAndAZeroSpeedJumps) {
  auto s = Linear(2);  // units per second
  s.durationIsSpeed = true;
  // 4 units at 2 units per second take 2 seconds, so 60 frames cover half the way.
  tween::MoveTo(box, {4, 0, 0}, s);
  tw.Frames(60);
  EXPECT_NEAR(box->transform().position().x, 2, 1e-3);
  GameObject* other = tw.world().CreateObject("Other");
  auto zero = Linear(0);
  zero.durationIsSpeed = true;
  tween::MoveTo(other, {4, 0, 0}, zero);
  tw.Frames(1);
  EXPECT_EQ(other->transform().position().x, 4);
}

TEST_F(TweenServiceTest, RotationTakesTheShortWayRound) {
  box->transform().localEulerAngles = {0, 0, 350};
  auto s = Linear(1);
  s.isLocal = true;
  // From 350 to 10 the short way is 20 degrees up, so halfway is 360, not wrapped to 0. The long
  // way round would pass 180.
  tween::RotateTo(box, {0, 0, 10}, s);
  tw.Frames(30);
  float z = box->transform().localEulerAngles.z;
  EXPECT_NEAR(z, 360, 1e-2);
}

TEST_F(TweenServiceTest, PunchAndShakeEndWhereTheyBegan) {
  GameObject* shaker = tw.world().CreateObject("Shaker");
  shaker->transform().localPosition = {2, 3, 0};
  box->transform().localScale = {1, 1, 1};
  auto s = Linear(0.5f);
  tween::PunchScale(box, {0.5f, 0.5f, 0}, s);
  tween::ShakePosition(shaker, {0.3f, 0.3f, 0}, s);
  tw.Frames(10);
  EXPECT_NE(box->transform().localScale, Vec3::One());
  EXPECT_NE(shaker->transform().position(), Vec3(2, 3, 0));
  // The shake's strength is also its limit: no more than 0.3 from the starting x of 2.
  EXPECT_LE(std::abs(shaker->transform().position().x - 2), 0.3f);
  tw.Frames(30);
  EXPECT_NEAR(box->transform().localScale.x, 1, 1e-5);
  EXPECT_EQ(shaker->transform().position(), Vec3(2, 3, 0));
}

TEST_F(TweenServiceTest, ValueTweenFeedsItsCallbackAndPausesWhileInactive) {
  float fill = -1;
  tween::ValueTo(box, 0, 1, Linear(1), [&](float v) { fill = v; });
  tw.Frames(30);
  EXPECT_NEAR(fill, 0.5f, 1e-3);
  // The 30 inactive frames do not count towards the duration, so the value reaches 1 after 90
  // frames in all, 60 of them active.
  box->SetActive(false);
  tw.Frames(30);
  EXPECT_NEAR(fill, 0.5f, 1e-3);
  box->SetActive(true);
  tw.Frames(30);
  EXPECT_NEAR(fill, 1, 1e-5);
}

}  // namespace
}  // namespace ks
