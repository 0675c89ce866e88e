// Cooking and processing timers on the real stoves and machines.
#include "shift/timer_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kitchen_fixture.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"
#include "shift/ingredient.h"
#include "shift/side_order.h"
#include "shift/tray.h"

namespace ks::test {
namespace {

// Runs real timers on a loaded kitchen. PutDonut taps the bin and finds the raw item in the fryer,
// TimerOf reaches the timer below it, and the waits are built from the station's own cook and burn
// times, so tests hold when those values change.
class TimerTest : public KitchenTest {
 protected:
  void SetUp() override {
    KitchenTest::SetUp();
    // Made before a kitchen is opened, so that a test can set switches such as isInstaCook ahead
    // of the loading.
    lm_ = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
  }
  void OpenDonuts() {
    ASSERT_NO_FATAL_FAILURE(OpenKitchen("DonutGP", 1));
    fryer_ = Get<CookingTray>("Fryer");
    ASSERT_NE(fryer_, nullptr);
  }
  // Finds the new item by its empty status, which means neither cooked nor burned. With several
  // raw items in the fryer it returns the one in the first such holder, and null if there is none.
  CookingIngredient* PutDonut() {
    tw_.Tap(Find("FryerBin"));
    for (auto& h : fryer_->holders)
      if (auto* c = h->gameObject().GetComponentInChildren<CookingIngredient>())
        if (c->status.empty()) return c;
    return nullptr;
  }
  TimerForCooking* TimerOf(CookingIngredient* c) {
    return c->gameObject().GetComponentInChildren<TimerForCooking>();
  }
  double CookTime() { return item(1, 1).currentTimerValue; }
  double BurnTime() { return item(1, 1).currentBurnTimerValue; }
  LevelManager* lm_ = nullptr;
  CookingTray* fryer_ = nullptr;
};

TEST_F(TimerTest, CooksThenBurnsOnTheStationsTimes) {
  OpenDonuts();
  ASSERT_GT(CookTime(), 0);
  CookingIngredient* c = PutDonut();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(TimerOf(c)->isTimerStarted);
  tw_.Seconds(CookTime() - 0.2);
  EXPECT_EQ(c->status, "");
  // At 0.2 s before the end this needs a cook time above 1 s: with 2 s the ring stands at 1.8 / 2
  // = 0.9.
  EXPECT_GT(TimerOf(c)->progress(), 0.8f);
  tw_.Seconds(0.3);
  EXPECT_EQ(c->status, "cooked");
  // Shrink (0.4 s) and burn-look swap (0.1 s) come before the burn run.
  tw_.Seconds(0.5 + BurnTime() - 0.2);
  EXPECT_EQ(c->status, "cooked");
  // The burn ends about 0.5 s plus BurnTime after cooking. The check above stands some 0.1 s
  // before that moment and the one below 0.3 s after it.
  tw_.Seconds(0.4);
  EXPECT_EQ(c->status, "burned");
}

// A cooked item blinks red in the last part of its burn time, and the blink ends with the burn.
TEST_F(TimerTest, ACookedItemBlinksBeforeItBurns) {
  OpenDonuts();
  CookingIngredient* c = PutDonut();
  ASSERT_NE(c, nullptr);
  TimerForCooking* timer = TimerOf(c);
  ASSERT_GT(timer->burnWarnAt, 0) << "the kitchen's items warn before they burn";
  auto* look = c->GetComponent<SpriteRenderer>();
  // Steps frame by frame and keeps the lowest green seen, because a single look could fall between
  // two blinks. White has green 1, and a red tint lowers it.
  auto reddest = [&](double seconds) {
    float least = 1;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      tw_.Frames(1);
      least = std::min(least, look->color.g);
    }
    return least;
  };
  // The extra 0.5 s covers the shrink and the look swap, so the fractions below count from the
  // start of the burn run.
  tw_.Seconds(CookTime() + 0.5);
  ASSERT_EQ(c->status, "cooked");
  EXPECT_EQ(reddest(BurnTime() * timer->burnWarnAt * 0.9), 1.0f) << "no blink early on";
  // With burnWarnAt at 0.5, the first span ends at 0.45 of the burn time and this one at 0.85,
  // inside the warning but before the burn. The 0.3 after it leads past the end.
  EXPECT_LT(reddest(BurnTime() * (1 - timer->burnWarnAt) * 0.8), 0.7f) << "blinks near the end";
  tw_.Seconds(BurnTime() * 0.3);
  ASSERT_EQ(c->status, "burned");
  tw_.Frames(2);
  EXPECT_EQ(look->color, Color::White()) << "a burned item stops blinking";
}

// With the colour-blind palette, the warning is also a sign over the item (not colour alone),
// and the ring's colour tells cooking from burning in colours such a player tells apart.
TEST_F(TimerTest, TheColourBlindPaletteAddsASignBeforeTheBurnAndTintsTheRing) {
  accessibility::SetColourBlindPalette(true);
  OpenDonuts();
  CookingIngredient* c = PutDonut();
  ASSERT_NE(c, nullptr);
  TimerForCooking* timer = TimerOf(c);
  auto* ring = timer->timerFG ? timer->timerFG->GetComponent<Image>() : nullptr;
  ASSERT_NE(ring, nullptr);
  tw_.Frames(2);
  // RingTint takes false for the cooking colour and true for the burning one.
  EXPECT_EQ(ring->color, accessibility::RingTint(false));
  // Stops halfway to the warning: with burnWarnAt at 0.5 that is 0.25 of the burn time.
  tw_.Seconds(CookTime() + 0.5 + BurnTime() * timer->burnWarnAt * 0.5);
  ASSERT_EQ(c->status, "cooked");
  EXPECT_EQ(ring->color, accessibility::RingTint(true));
  EXPECT_FALSE(timer->BurnCueShown()) << "a sign long before the burn";
  // Covers 0.8 of what is left: from 0.25 on to 0.85 in the same example, where the sign must be
  // up.
  tw_.Seconds(BurnTime() * (1 - timer->burnWarnAt * 0.5) * 0.8);
  EXPECT_TRUE(timer->BurnCueShown()) << "no sign as the item is about to burn";
  tw_.Seconds(BurnTime() * 0.4);
  ASSERT_EQ(c->status, "burned");
  EXPECT_FALSE(timer->BurnCueShown()) << "the sign outlives the burn";
}

// Switched off while an item warns: the sign goes and the ring takes its own colour back at once.
TEST_F(TimerTest, ThePaletteSwitchedOffShowsAtOnce) {
  OpenDonuts();
  CookingIngredient* c = PutDonut();
  ASSERT_NE(c, nullptr);
  TimerForCooking* timer = TimerOf(c);
  auto* ring = timer->timerFG->GetComponent<Image>();
  tw_.Frames(2);
  // Noted while the palette is still off, as the colour the ring has to return to.
  const Color own = ring->color;
  accessibility::SetColourBlindPalette(true);
  // Lands 0.3 into the warning span: with burnWarnAt at 0.5, at 0.65 of the burn time.
  tw_.Seconds(CookTime() + 0.5 + BurnTime() * (timer->burnWarnAt + (1 - timer->burnWarnAt) * 0.3));
  ASSERT_TRUE(timer->BurnCueShown());
  accessibility::SetColourBlindPalette(false);
  tw_.Frames(2);
  EXPECT_FALSE(timer->BurnCueShown());
  EXPECT_EQ(ring->color, own);
}

TEST_F(TimerTest, InstaCookSkipsCookingButNotBurning) {
  lm_->isInstaCook = true;
  OpenDonuts();
  CookingIngredient* c = PutDonut();
  tw_.Frames(2);
  EXPECT_EQ(c->status, "cooked");
  // Cooking took no time, but the burn still needs its full run after the 0.5 s of shrink and
  // swap. The two checks lie about 0.3 s on either side of its end.
  tw_.Seconds(0.5 + BurnTime() - 0.3);
  EXPECT_EQ(c->status, "cooked");
  tw_.Seconds(0.6);
  EXPECT_EQ(c->status, "burned");
}

TEST_F(TimerTest, BurnProoferAndTheTutorialSwitchKeepItemsCooked) {
  // The first pass tests the burn proofer and the second the tutorial switch. Each pass clears the
  // other switch, so neither can hide a fault in its partner.
  for (int which = 0; which < 2; ++which) {
    lm_->isBurnProofer = which == 0;
    MyConstants::stopBurnTimer = which == 1;
    if (which == 1) {
      world().LoadScene("DonutGP");
      tw_.Frames(1);
    } else {
      OpenDonuts();
    }
    // The scene was loaded again in the second pass, so the tray of the first one must not be used
    // any more.
    fryer_ = Get<CookingTray>("Fryer");
    CookingIngredient* c = PutDonut();
    tw_.Seconds(CookTime() + BurnTime() + 3);
    EXPECT_EQ(c->status, "cooked") << which;
  }
}

TEST_F(TimerTest, DontBurnEndsTheShiftOnceForTheItem) {
  OpenDonuts();
  lm_->dontBurn = true;
  // The tier type decides the first value of the event: true for a customer tier.
  lm_->type = std::string(MyConstants::CustomerType);
  std::vector<std::pair<bool, bool>> ends;
  auto sub = TimerForCooking::OnLevelComplete.Subscribe(
      [&](bool customer, bool failed) { ends.emplace_back(customer, failed); });
  CookingIngredient* c = PutDonut();
  // The 3 s after the burn give a repeated event time to show up.
  tw_.Seconds(CookTime() + BurnTime() + 3);
  EXPECT_EQ(c->status, "burned");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(true, true));
}

TEST_F(TimerTest, PausedRingsStandStill) {
  OpenDonuts();
  CookingIngredient* c = PutDonut();
  tw_.Seconds(1);
  const float at = TimerOf(c)->progress();
  GameManager::isGameFinishOrPause = true;
  // Longer than a whole cook time, so a ring that ignored the pause would be finished.
  tw_.Seconds(CookTime() + 2);
  EXPECT_FLOAT_EQ(TimerOf(c)->progress(), at);
  EXPECT_EQ(c->status, "");
  GameManager::isGameFinishOrPause = false;
  // One second had run before the pause, so CookTime - 1 is left, with 0.2 s to spare.
  tw_.Seconds(CookTime() - 1 + 0.2);
  EXPECT_EQ(c->status, "cooked");
}

TEST_F(TimerTest, SpritesFollowTheStationLevelWhenEachPhaseEnds) {
  OpenDonuts();
  CookingIngredient* c = PutDonut();
  TimerForCooking* t = TimerOf(c);
  // The outer index is the station's level. Cooked at level 0 gives "Coin"; burned after the
  // upgrade to level 1 gives "Star", which shows that the level is read when a phase ends.
  t->cookedSprites = {{"Coin"}, {"Gem"}};
  t->burnedSprites = {{"Spark"}, {"Star"}};
  tw_.Seconds(CookTime() + 0.1);
  EXPECT_EQ(c->GetComponent<SpriteRenderer>()->sprite.name, "Coin");
  item(1, 1).currentUpgradeLevel = 1;  // upgraded between the phases
  tw_.Seconds(0.5 + BurnTime() + 0.2);
  EXPECT_EQ(c->GetComponent<SpriteRenderer>()->sprite.name, "Star");
}

TEST_F(TimerTest, ProcessingTimerAnswersOnlyItsOwnMachineAndOnceWhileRunning) {
  country().currentLevelNo = 60;                           // the juice press unlocks at level 52
  ASSERT_NO_FATAL_FAILURE(OpenKitchen("BreakfastGP", 3));  // a tap machine: no run by itself
  auto* timer = Get<TimerForProcessing>("JuiceMachine/Timer");
  ASSERT_NE(timer, nullptr);
  // An id that belongs to another machine must not start this timer.
  SideOrder::OnStartTimer.Raise(timer->t_id + 100);
  EXPECT_FALSE(timer->isTimerStarted);
  SideOrder::OnStartTimer.Raise(timer->t_id);
  EXPECT_TRUE(timer->isTimerStarted);
  tw_.Seconds(0.5);
  const float at = timer->progress();
  // A restart would drop the progress to nearly 0, below the value just noted, and the check after
  // the next frame would fail.
  SideOrder::OnStartTimer.Raise(timer->t_id);  // ignored: no restart
  tw_.Frames(1);
  EXPECT_GT(timer->progress(), at);
  tw_.Seconds(item(3, 9).currentTimerValue + 0.2);
  EXPECT_FALSE(timer->isTimerStarted);
  EXPECT_TRUE(Holder("JuiceMachine/Holder1")->isOccupied);
  // The ring pops away when the run ends; the machine itself keeps its size.
  tw_.Seconds(0.6);
  EXPECT_EQ(Find("JuiceMachine")->transform().localScale, Vec3::One());
  // The shrink has to act on the ring's own transform; on the machine's it would make the whole
  // machine vanish.
  EXPECT_EQ(timer->transform().localScale, Vec3::Zero());
}

}  // namespace
}  // namespace ks::test
