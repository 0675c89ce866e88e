// Routines: game time against real time, frames, conditions, nesting, by name, and their death
// with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "test_world.h"

namespace {

using ks::Routine;
using ks::test::TestWorld;

class Runner : public ks::Component {
  KS_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  bool flag = false;

  // "begin" is pushed before the first co_await and "game" after it, so the log shows how far the
  // routine got: started only, or resumed after the wait.
  Routine GameWait(float s) {
    log.push_back("begin");
    co_await ks::WaitSeconds{s};
    log.push_back("game");
  }
  Routine RealWait(float s) {
    co_await ks::WaitRealSeconds{s};
    log.push_back("real");
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      co_await ks::NextFrame{};
      log.push_back("frame" + std::to_string(i));
    }
  }
  Routine UntilFlag() {
    // The condition reads the member through this, so a test can set flag after the routine has
    // begun to wait.
    co_await ks::WaitUntil{[this] { return flag; }};
    log.push_back("flag");
  }
  Routine Inner() {
    co_await ks::WaitSeconds{0.5f};
    log.push_back("inner");
  }
  Routine Outer() {
    // Awaiting another routine holds this one until Inner has finished, which puts "inner" in the
    // log before "outer".
    co_await Inner();
    log.push_back("outer");
  }
  Routine Forever() {
    for (;;) {
      co_await ks::NextFrame{};
      log.push_back("tick");
    }
  }
  void DeclareMethods(ks::MethodTable& t) override {
    // The lambda calls GameWait anew for each start by name, since a coroutine that has run cannot
    // be run again.
    t.AddRoutine("PopUpScaleOut", [this] { return GameWait(0.25f); });
  }
};

struct Fixture {
  TestWorld tw;
  // Uses tw in its initializer, so it must stay declared after tw.
  Runner* r = tw.world().CreateObject("R")->AddComponent<Runner>();
};

TEST(Routine, RunsAtOnceUntilItsFirstWait) {
  Fixture f;
  f.r->StartRoutine(f.r->GameWait(1.0f));
  EXPECT_EQ(f.r->log, (std::vector<std::string>{"begin"}));
}

TEST(Routine, GameTimeStopsWithTimeScaleRealTimeDoesNot) {
  Fixture f;
  f.tw.world().time().timeScale = 0;
  f.r->StartRoutine(f.r->GameWait(1.0f));
  f.r->StartRoutine(f.r->RealWait(1.0f));
  f.tw.Seconds(1.1);
  EXPECT_EQ(f.r->log, (std::vector<std::string>{"begin", "real"}));
  f.tw.world().time().timeScale = 1;
  // The second 1.1 seconds are needed in full: the game wait gained nothing while timeScale was 0.
  f.tw.Seconds(1.1);
  EXPECT_EQ(f.r->log.back(), "game");
}

TEST(Routine, NextFrameConditionAndNesting) {
  Fixture f;
  f.r->StartRoutine(f.r->Frames());
  f.r->StartRoutine(f.r->UntilFlag());
  auto outer = f.r->StartRoutine(f.r->Outer());
  EXPECT_TRUE(f.r->IsRoutineRunning(outer));
  // These frames give frame0 to frame2 while flag is still false; the fourth, after flag is set,
  // lets UntilFlag finish.
  f.tw.Frames(3);
  f.r->flag = true;
  f.tw.Frames(1);
  f.tw.Seconds(0.5);
  EXPECT_EQ(f.r->log,
            (std::vector<std::string>{"frame0", "frame1", "frame2", "flag", "inner", "outer"}));
  EXPECT_FALSE(f.r->IsRoutineRunning(outer));
}

TEST(Routine, StartedByNameAndStopped) {
  Fixture f;
  auto id = f.r->StartRoutine("PopUpScaleOut");
  EXPECT_TRUE(id);
  // Stopped before the 0.25 second wait is over, so only the "begin" from the start itself
  // remains.
  f.r->StopRoutine("PopUpScaleOut");
  f.tw.Seconds(1);
  EXPECT_EQ(f.r->log, (std::vector<std::string>{"begin"}));
  EXPECT_FALSE(f.r->StartRoutine("NoSuchRoutine"));
  EXPECT_TRUE(f.tw.log().Contains(ks::log::Level::Error, "NoSuchRoutine"));
}

TEST(Routine, DiesWithOwnerOrDeactivation) {
  Fixture f;
  f.r->StartRoutine(f.r->Forever());
  f.tw.Frames(2);
  // Starting logs nothing, as Forever waits before its first tick; two frames then give two
  // entries.
  EXPECT_EQ(f.r->log.size(), 2u);
  f.r->gameObject().SetActive(false);
  f.r->gameObject().SetActive(true);  // deactivation ended it for good
  f.tw.Frames(2);
  EXPECT_EQ(f.r->log.size(), 2u);

  // Disabling the component alone does not stop routines.
  f.r->StartRoutine(f.r->Forever());
  // The log goes from 2 to 3 entries, so the new routine still ticks on a disabled component.
  f.r->SetEnabled(false);
  f.tw.Frames(1);
  EXPECT_EQ(f.r->log.size(), 3u);

  // Destroying the owner ends it without resuming (the sanitizer build would catch a resume).
  f.tw.world().Destroy(&f.r->gameObject());
  f.tw.Frames(3);
}

TEST(Routine, CannotStartOnInactiveObject) {
  Fixture f;
  f.r->gameObject().SetActive(false);
  EXPECT_FALSE(f.r->StartRoutine(f.r->Forever()));
}

class SelfStopper : public ks::Component {
  KS_COMPONENT(SelfStopper)
 public:
  int steps = 0;
  Routine Run() {
    ++steps;
    StopAllRoutines();  // stopping itself from inside must not free the running frame
    co_await ks::NextFrame{};
    ++steps;
  }
};

TEST(Routine, StoppingItselfFromInside) {
  TestWorld tw;
  auto* s = tw.world().CreateObject("S")->AddComponent<SelfStopper>();
  s->StartRoutine(s->Run());
  tw.Frames(3);
  // The first increment ran inside StartRoutine; the one after co_await must not run, though three
  // frames pass.
  EXPECT_EQ(s->steps, 1);
}

}  // namespace
