// The kitchen HUD: top bar, the countdown of timed and customer-count shifts, pause, home and
// close, and the offers' use buttons, on the test kitchen with the real HUD template.
#include <gtest/gtest.h>

#include <cmath>

#include "hud_fixture.h"
#include "platform/core/key_input.h"
#include "platform/core/singleton.h"
#include "shift/game_manager.h"
#include "shift/timer_controller.h"

namespace ks::test {
namespace {

// Passes its arguments straight to MakeTier. countDown is a number of customers for a Customer
// tier and seconds for a Timer tier: 6 shows as "6" beside the customers icon, 90 as "90" beside
// the clock.
Tiers CoinsTier(Tiers::Type type, int goal, int countDown) {
  return MakeTier(type, goal, countDown);
}

TEST_F(HudTest, TemplateLoadsAndProvidesTheShiftHud) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  // Compares addresses, so the registered service must be this very HUD object; the cast makes
  // both sides HudService pointers.
  EXPECT_EQ(&GameServices::Of(world()).hud.get(), static_cast<HudService*>(hud_gp_));
  EXPECT_EQ(TextOf("TopBar/TargetBar/TargetText"), "0/50");
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "6");
  EXPECT_EQ(SpriteOf("TopBar/CountDownIcon"), "IconCustomers");
  EXPECT_EQ(SpriteOf("TopBar/TargetIcon"), "Coin");
  EXPECT_FALSE(Hud("TopBar/Clock")->activeSelf());
  EXPECT_FALSE(Hud("TopBar/Condition")->activeSelf()) << "no constraint: no icon";
  // Badge counts are compared with the player's stats rather than a fixed number, so the starting
  // stock can change without breaking the test.
  EXPECT_EQ(TextOf("TopBar/CupcakeButton/Qty"),
            std::to_string(stats().BoostCount(BoostKind::CupCake)));
  EXPECT_EQ(TextOf("Add3CustomersLayer/Add3CustomersPopup/Owned/Count"),
            std::to_string(stats().BoostCount(BoostKind::Add3Customers)));
  for (const char* popup : {"PauseLayer/PausePopup", "LevelSuccessLayer/LevelSuccessPopup",
                            "LevelFailLayer/LevelFailPopup"})
    EXPECT_FALSE(Hud(popup)->activeInHierarchy()) << popup << " starts hidden";
}

// A 90 s shift shows 90 for the first real second, then counts; it is judged when the shown
// count reaches 0, that is with half a second or less left.
TEST_F(HudTest, TimerShiftCountsAfterOneRealSecondAndEndsAtHalfASecond) {
  Open(CoinsTier(Tiers::Type::Timer, 50, 90));
  EXPECT_TRUE(Hud("TopBar/Clock")->activeSelf());
  EXPECT_EQ(SpriteOf("TopBar/CountDownIcon"), "IconClock");
  tw_.Seconds(0.9);
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "90");
  float leftAtEnd = -1;
  int ends = 0;
  // The callback copies the remaining seconds at the moment the end is raised, because the checks
  // further down run some time after it.
  auto end = UIHandlerGPEvents::OnLevelComplete.Subscribe([&](bool isCustomer, bool failed) {
    EXPECT_FALSE(isCustomer);
    EXPECT_FALSE(failed);
    leftAtEnd = hud_gp_->seconds;
    ++ends;
  });
  // 31.1 s have passed by the end of this step; less the 1 s wait, about 30.1 s are counted and
  // 59.9 remain, inside the 0.5 tolerance.
  tw_.Seconds(30.2);  // 1 s of wait, then about 30 s of counting
  EXPECT_NEAR(hud_gp_->seconds, 60, 0.5);
  // nearbyint rounds halves to even in the default rounding mode, which is the rule the shown
  // count follows.
  EXPECT_EQ(TextOf("TopBar/CountDownText"),
            std::to_string(static_cast<int>(std::nearbyint(hud_gp_->seconds))));
  EXPECT_NEAR(hud_gp_->timerFGImage->fillAmount(), hud_gp_->seconds / 90.0f, 1e-4);
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 70));
  EXPECT_LE(leftAtEnd, 0.5f);
  // The end is noticed on the first step at or below 0.5, so the overshoot is about one step; two
  // are allowed.
  EXPECT_GT(leftAtEnd, 0.5f - 2 * TestWorld::kStep);
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "0");
  // The ring is emptied outright at the end, although up to half a second out of 90 was still
  // left.
  EXPECT_EQ(hud_gp_->timerFGImage->fillAmount(), 0);
  EXPECT_TRUE(GameManager::isGameFinishOrPause) << "the shift judged the end";
  tw_.Seconds(2);
  EXPECT_EQ(ends, 1) << "the routine ended";
}

TEST_F(HudTest, TimerStartsAfterOneRealSecondWhateverTheGameClock) {
  Open(CoinsTier(Tiers::Type::Timer, 50, 90));
  // At quarter speed a wait on game time would take 4 real seconds, so a start between 0.9 and 1.1
  // real seconds shows that the wait ignores timeScale.
  world().time().timeScale = 0.25f;
  tw_.Seconds(0.9);
  EXPECT_FALSE(tw_.log().Contains("Timer started"));
  tw_.Seconds(0.2);  // one real second, a quarter of a game second
  EXPECT_TRUE(tw_.log().Contains("Timer started"));
  EXPECT_EQ(hud_gp_->timerCount, 90);
  world().time().timeScale = 1;
}

TEST_F(HudTest, CountDownRoundsHalvesToEven) {
  Open(CoinsTier(Tiers::Type::Timer, 50, 60));
  MyConstants::gameplayTimerMultiplier = 0;  // the count stands; set seconds by hand
  // Gets past the one-second wait, so the count is already refreshing the text each frame when the
  // cases write to seconds.
  tw_.Seconds(1.2);
  struct Case {
    float seconds;
    const char* shown;
  };
  // 59.5 goes up to 60 and 58.5 down to 58, both even, while 58.51 is past the half and gives 59.
  // Rounding halves up would show 59 for 58.5 and 1 for 0.5. The 0.5 case has to stay last because
  // it ends the shift.
  for (Case c : {Case{59.5f, "60"}, Case{58.5f, "58"}, Case{58.51f, "59"}, Case{0.5f, "0"}}) {
    hud_gp_->seconds = c.seconds;
    tw_.Frames(1);
    EXPECT_EQ(TextOf("TopBar/CountDownText"), c.shown) << c.seconds;
    if (c.seconds <= 0.5f) break;
  }
}

TEST_F(HudTest, PauseFreezesTheCountAndEveryCloseRaisesTheBoostCheck) {
  Open(CoinsTier(Tiers::Type::Timer, 50, 60));
  int checks = 0;
  auto check = UIHandlerGP::OnCheckBoostConsumption.Subscribe([&] { ++checks; });
  // 45 first shows when seconds drops below 45.5: 1 s of wait and about 14.5 s of counting, well
  // within the 20 s limit.
  ASSERT_TRUE(RunUntil([&] { return LevelManager::Instance->countDown == 45; }, 20));
  TapHud("TopBar/PauseButton");
  EXPECT_TRUE(GameManager::isGameFinishOrPause);
  // Compared for exact equality after the pause, so not even one step of counting may slip
  // through.
  const float fill = hud_gp_->timerFGImage->fillAmount();
  tw_.Seconds(10);
  EXPECT_TRUE(Shown("PauseLayer/PausePopup"));
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "45");
  EXPECT_EQ(hud_gp_->timerFGImage->fillAmount(), fill);
  TapHud("PauseLayer/PausePopup/ResumeButton");
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
  EXPECT_EQ(checks, 1);
  // Resuming at just under 45.5 and counting 1.5 s leaves about 44, which is shown as 44. The same
  // time lets the popup finish moving out before it is checked.
  tw_.Seconds(1.5);
  EXPECT_FALSE(Hud("PauseLayer/PausePopup")->activeInHierarchy()) << "parked and hidden";
  EXPECT_EQ(LevelManager::Instance->countDown, 44) << "resumed from 45, not 35";
  TapHud("TopBar/PauseButton");
  tw_.Seconds(1);
  TapHud("PauseLayer/PausePopup/ResumeButton");
  EXPECT_EQ(checks, 2) << "every close charges again";
}

// Home costs a unit of energy and the boosts switched on for the shift: the pause popup says so
// before the player chooses it.
TEST_F(HudTest, ThePausePopupSaysWhatLeavingByHomeCosts) {
  struct Case {
    int energy;
    int boosts;
    const char* said;
  };
  // The hint is put together from two independent parts, energy and boosts. Energy is named only
  // when there is some to take, and always as 1, even with 3 in stock; with neither part to name,
  // the neutral line appears.
  for (Case c : {Case{3, 2, "Leaving now costs 1 energy\nand the 2 boost(s) you took"},
                 Case{3, 0, "Leaving now costs 1 energy"},
                 Case{0, 1, "Leaving now costs\nthe 1 boost(s) you took"},
                 Case{0, 0, "The kitchen waits for you"}}) {
    SCOPED_TRACE(c.said);
    Open(CoinsTier(Tiers::Type::Timer, 50, 60));
    stats().SetEnergy(c.energy);
    // Turns the number of boosts into flags: 2 sets both, 1 sets only the price doubler, and 0
    // clears both, so nothing carries over from the case before.
    LevelManager::Instance->isPriceDoubler = c.boosts >= 1;
    LevelManager::Instance->isInstaCook = c.boosts >= 2;
    tw_.Seconds(1);
    TapHud("TopBar/PauseButton");
    tw_.Seconds(1);
    ASSERT_TRUE(Shown("PauseLayer/PausePopup"));
    EXPECT_EQ(TextOf("PauseLayer/PausePopup/Hint"), c.said);
  }
}

TEST_F(HudTest, EscapePausesAndResumesButLeavesAJudgedShiftAlone) {
  Open(CoinsTier(Tiers::Type::Timer, 50, 60));
  // One whole key press: the key goes down, exactly one frame runs while it is held, and it comes
  // up again, so each call stands for a single press.
  auto escape = [&] {
    KeyInput& keys = KeyInput::Of(tw_.world());
    keys.BeginFrame();
    keys.Press(Key::Escape);
    tw_.Frames(1);
    keys.Release(Key::Escape);
    keys.BeginFrame();
  };
  tw_.Seconds(2);
  escape();
  EXPECT_TRUE(GameManager::isGameFinishOrPause);
  tw_.Seconds(1);
  EXPECT_TRUE(Shown("PauseLayer/PausePopup"));
  EXPECT_TRUE(GameManager::isGameFinishOrPause) << "one press, one pause";
  escape();
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
  // Leaves time for the popup to move out and be hidden, since the last check needs it inactive
  // beforehand.
  tw_.Seconds(1.5);

  GameManager::isGameFinishOrPause = true;  // as a judged shift leaves it
  // The pause flag is also true during an ordinary pause, so the flag alone must not decide what
  // Escape does. With the pause popup open the press above resumed the shift; with it hidden this
  // one must do nothing.
  escape();
  EXPECT_FALSE(Hud("PauseLayer/PausePopup")->activeInHierarchy()) << "no pause over a result";
}

TEST_F(HudTest, HomeTakesOneEnergyRaisesTheCheckAndLocksItsButton) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  const int energy = stats().Energy();
  int checks = 0;
  auto check = UIHandlerGP::OnCheckBoostConsumption.Subscribe([&] { ++checks; });
  // The HUD is checked where it stays: with no map to go back to, the kitchen remains.
  hud_gp_->homeScene = "NoMapHere";
  TapHud("TopBar/PauseButton");
  // Lets the popup move in before its Home button is tapped.
  tw_.Seconds(0.6);
  TapHud("PauseLayer/PausePopup/HomeButton");
  // The energy is spent and the boost check raised even though the scene change then finds nowhere
  // to go.
  EXPECT_EQ(stats().Energy(), energy - 1);
  EXPECT_EQ(checks, 1);
  // With the button off, a second tap cannot take another unit of energy.
  EXPECT_FALSE(hud_gp_->homeButton->interactable);
  EXPECT_TRUE(tw_.log().Contains("no scene to go back to"));
}

TEST_F(HudTest, CloseRaisesTheResetThatClearsTheShift) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  // Gives the bar a partial value, 20 of 50, so that a redraw after the close would be noticed.
  LevelManager::Instance->AddCoinTemerorily(20);
  hud_gp_->CloseClick();
  EXPECT_EQ(LevelManager::Instance->target, 0);
  EXPECT_TRUE(LevelManager::Instance->type.empty());
  // The top bar stays visible behind the result popup until the scene changes: it keeps the
  // shift's last progress rather than showing the cleared state.
  EXPECT_EQ(TextOf("TopBar/TargetBar/TargetText"), "20/50");
  // 20/50 = 0.4. Had the bar been redrawn after the target was cleared to 0, it would be full, as
  // a zero target shows a full bar.
  EXPECT_FLOAT_EQ(Hud("TopBar/TargetBar/Fill")->transform().localScale.x, 0.4f);
}

// 6 customers: 6, then 5 the moment the first is created, and never below 0.
TEST_F(HudTest, CustomerCountDownFollowsEveryCustomerCreated) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6), 30, {1});
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "6");
  ASSERT_TRUE(RunUntil([&] { return !cc_->CustomersInsideList.empty(); }, 5));
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "5");
  // Seven raises against the 5 customers left: the count goes 4, 3, 2, 1, 0, and the last two must
  // leave it at 0.
  for (int i = 0; i < 7; ++i)
    CustomerController::OnUpdateUI.Raise();
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "0");
  EXPECT_EQ(LevelManager::Instance->countDown, 0);
}

// One row of the constraint test: the three flags to set on the LevelManager and the sprite
// expected for them.
struct IconCase {
  const char* label;
  bool dontBurn, dontLooseCustomer, dontTrash;
  const char* icon;  ///< nullptr: no icon
};

// Only one icon fits, so the constraints have an order: burning and losing a customer each win
// over trash, which shows only when it stands alone.
TEST_F(HudTest, ConstraintIconShowsTheFirstConstraint) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  LevelManager* lm = LevelManager::Instance.get();
  for (IconCase c : {IconCase{"burn and trash", true, false, true, "IconNoBurn"},
                     IconCase{"lose and trash", false, true, true, "IconNoLoseCustomer"},
                     IconCase{"trash", false, false, true, "IconNoTrash"},
                     IconCase{"none", false, false, false, nullptr}}) {
    lm->dontBurn = c.dontBurn;
    lm->dontLooseCustomer = c.dontLooseCustomer;
    lm->dontTrash = c.dontTrash;
    // The flags are written straight to the LevelManager, so the HUD is told to redraw by hand.
    hud_gp_->UpdateUI();
    EXPECT_EQ(Hud("TopBar/Condition")->activeSelf(), c.icon != nullptr) << c.label;
    // The sprite is looked at only when an icon is due; a hidden icon may keep whatever sprite it
    // had last.
    if (c.icon) {
      EXPECT_EQ(SpriteOf("TopBar/Condition/ConditionIcon"), c.icon) << c.label;
    }
  }
}

TEST_F(HudTest, TargetKindIcon) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  LevelManager* lm = LevelManager::Instance.get();
  // Exactly one target kind is on at a time here: each step clears the previous flag before
  // setting the next.
  lm->coins = false;
  lm->dish = true;
  hud_gp_->SetTargetTypeSpriteIcon();
  EXPECT_EQ(SpriteOf("TopBar/TargetIcon"), "IconDish");
  lm->dish = false;
  lm->likes = true;
  hud_gp_->SetTargetTypeSpriteIcon();
  EXPECT_EQ(SpriteOf("TopBar/TargetIcon"), "IconLike");
}

TEST_F(HudTest, TargetProgressTextAndBar) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  GameObject* bar = Hud("TopBar/TargetBar/Fill");
  LevelManager::Instance->AddCoinTemerorily(25);
  EXPECT_EQ(TextOf("TopBar/TargetBar/TargetText"), "25/50");
  EXPECT_FLOAT_EQ(bar->transform().localScale.x, 0.5f);
  // 25 + 35 = 60, over the goal of 50. The text gives the true total, while the bar stops at full
  // scale instead of growing to 1.2.
  LevelManager::Instance->AddCoinTemerorily(35);
  EXPECT_EQ(TextOf("TopBar/TargetBar/TargetText"), "60/50");
  EXPECT_EQ(bar->transform().localScale, Vec3::One());
  LevelManager::Instance->target = 0;
  hud_gp_->UpdateTargetUI(0);
  EXPECT_EQ(bar->transform().localScale, Vec3::One()) << "a zero target shows a full bar";
}

// A paid tip sends coins from the customer to the top bar's goal icon; they go when they land.
TEST_F(HudTest, ATipSendsCoinsFromTheCustomerToTheGoalIcon) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  cc_->coinFlyTemplate = TemplateRef{"CoinFly"};
  GameObject* canvas = Singleton<GameManager>::Instance()->canvas.get();
  ASSERT_NE(canvas, nullptr);
  // Collects the canvas children whose names begin with "CoinFly"; rfind from position 0 is a
  // prefix test, so a suffix on the name does no harm.
  auto coins = [&] {
    std::vector<Ref<GameObject>> out;
    for (Transform* t : canvas->transform().children())
      if (t->gameObject().name.rfind("CoinFly", 0) == 0) out.emplace_back(&t->gameObject());
    return out;
  };
  // The number of flying coins and the sum paid are separate: 2 + 1 + 0 = 3 coins fly, while 5 is
  // what the shift's temporary coins gain.
  cc_->GenerateTip({2, 1, 0}, 5);
  const auto flying = coins();
  ASSERT_EQ(flying.size(), 3u);
  const Vec3 icon = Hud("TopBar/TargetIcon")->transform().position();
  const float start = Distance(flying[0]->transform().position(), icon);
  tw_.Seconds(0.4);
  // Landed coins are destroyed, so the coin must still exist before its transform is read.
  ASSERT_TRUE(flying[0]);
  EXPECT_LT(Distance(flying[0]->transform().position(), icon), start * 0.8f) << "on its way";
  tw_.Seconds(1.2);
  EXPECT_TRUE(coins().empty()) << "every coin is gone once it has landed";
  EXPECT_EQ(LevelManager::Instance->temporaryCoins, 5);
}

// The boosts that came along are small icons: holding one shows its name, letting go hides it.
TEST_F(HudTest, AHeldBoostShowsItsName) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  GameObject* boost = Hud("BoostsOn/Waiter");
  EXPECT_FALSE(Shown("BoostsOn/Waiter/Hint"));
  // Press and release are sent separately, each followed by a frame, because the hint depends on
  // the button being held rather than on a finished tap.
  tw_.Press(boost);
  tw_.Frames(1);
  EXPECT_TRUE(Shown("BoostsOn/Waiter/Hint"));
  EXPECT_EQ(TextOf("BoostsOn/Waiter/Hint/Label"), "Self-serving plates");
  tw_.Release(boost);
  tw_.Frames(1);
  EXPECT_FALSE(Shown("BoostsOn/Waiter/Hint"));
}

// ---- offers ----

TEST_F(HudTest, AddCustomersExtendsAShortCustomerTierAndJudgesAgain) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 2), 2, {1});
  const int owned = stats().BoostCount(BoostKind::Add3Customers);
  // Using the offer does nothing without stock, so the rest of the test needs at least one unit.
  ASSERT_GT(owned, 0);
  ASSERT_TRUE(RunUntil([&] { return Shown("Add3CustomersLayer/Add3CustomersPopup"); }, 40))
      << "both customers left unserved: the offer shows";
  EXPECT_EQ(LevelManager::Instance->countDown, 0);
  tw_.Seconds(1);
  EXPECT_TRUE(hud_gp_->customerAnim->enabled()) << "the offer animates once moved in";
  int created = 0;
  // Subscribed before the tap, because a customer may be created within the tap's own frame. The
  // sum checked below then holds either way: 3 + 0 or 2 + 1.
  auto count = CustomerController::OnUpdateUI.Subscribe([&] { ++created; });
  TapHud("Add3CustomersLayer/Add3CustomersPopup/UseButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::Add3Customers), owned - 1);
  EXPECT_EQ(TextOf("Add3CustomersLayer/Add3CustomersPopup/Owned/Count"), std::to_string(owned - 1));
  // The tap's own frame may already let the first of them in.
  EXPECT_EQ(LevelManager::Instance->countDown + created, 3);
  // Unlike countDown, this is 3 whether or not the first extra customer has already come in.
  EXPECT_EQ(LevelManager::Instance->customerGoneCount, 3);
  EXPECT_TRUE(LevelManager::Instance->isAdd3CustomersBoostUsed);
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
  // The button is locked for about a second after use, so a quick second tap cannot spend another
  // unit.
  EXPECT_FALSE(hud_gp_->UseAdd3CustomersButton->interactable);
  tw_.Seconds(1.1);
  EXPECT_TRUE(hud_gp_->UseAdd3CustomersButton->interactable);
  EXPECT_FALSE(Hud("Add3CustomersLayer/Add3CustomersPopup")->activeInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return Shown("Add3CustomersLayer/Add3CustomersPopup"); }, 60))
      << "judged again once the three extra customers left";
  EXPECT_EQ(created, 3);
}

TEST_F(HudTest, AddTimeRestartsTheClockFullAtThirtySeconds) {
  Open(CoinsTier(Tiers::Type::Timer, 50, 3));
  const int owned = stats().BoostCount(BoostKind::Add30Seconds);
  ASSERT_TRUE(RunUntil([&] { return Shown("Add30SecondsLayer/Add30SecondsPopup"); }, 10));
  TapHud("Add30SecondsLayer/Add30SecondsPopup/UseButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::Add30Seconds), owned - 1);
  EXPECT_TRUE(LevelManager::Instance->isAdd30SecondsBoostUsed);
  EXPECT_EQ(LevelManager::Instance->countDown, 30);
  // The clock goes through its one-second wait again, then counts about 0.05 s: 29.95 shows as 30,
  // and the ring is at 29.95/30, or 0.998.
  tw_.Seconds(1.05);
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "30");
  EXPECT_NEAR(hud_gp_->timerFGImage->fillAmount(), 1.0f, 0.01f);
  // About 24.95 s remain after this, shown as 25.
  tw_.Seconds(5);
  EXPECT_EQ(TextOf("TopBar/CountDownText"), "25");
}

TEST_F(HudTest, SecondChanceLetsTheShiftRunOnAndALaterBreakLoses) {
  Tiers t = CoinsTier(Tiers::Type::Customer, 50, 6);
  t.dontBurn = true;
  Open(t);
  const int owned = stats().BoostCount(BoostKind::SecondChance);
  // One unit is spent and at least one must remain, so the missing second offer later on comes
  // from the boost having been used and not from an empty stock.
  ASSERT_GT(owned, 1);
  // The event is raised directly instead of burning food on a stove; the tier's dontBurn rule is
  // what makes it end the shift.
  TimerForCookingEvents::OnLevelComplete.Raise(true, true);  // a burn
  tw_.Seconds(0.6);
  EXPECT_TRUE(Shown("SecondChanceLayer/SecondChancePopup"));
  TapHud("SecondChanceLayer/SecondChancePopup/UseButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::SecondChance), owned - 1);
  EXPECT_EQ(TextOf("SecondChanceLayer/SecondChancePopup/Owned/Count"), std::to_string(owned - 1));
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
  // The shift carries on with its old count: each customer already inside has taken one, so with
  // one inside it reads 5.
  EXPECT_EQ(LevelManager::Instance->countDown,
            6 - static_cast<int>(cc_->CustomersInsideList.size()));
  tw_.Seconds(2);
  TimerForCookingEvents::OnLevelComplete.Raise(true, true);  // another burn
  tw_.Seconds(0.6);
  EXPECT_TRUE(Shown("LevelFailLayer/LevelFailPopup"));
  EXPECT_FALSE(Hud("SecondChanceLayer/SecondChancePopup")->activeInHierarchy());
  EXPECT_EQ(stats().BoostCount(BoostKind::SecondChance), owned - 1) << "no second offer";
  EXPECT_EQ(SpriteOf("LevelFailLayer/LevelFailPopup/Condition/ConditionIcon"), "IconNoBurn");
}

TEST_F(HudTest, OfferUsesDoNothingWithoutStock) {
  Open(CoinsTier(Tiers::Type::Customer, 50, 6));
  stats().SetBoostCount(BoostKind::Add3Customers, 0);
  stats().SetBoostCount(BoostKind::Add30Seconds, 0);
  stats().SetBoostCount(BoostKind::SecondChance, 0);
  // A successful use clears this flag, so setting it first makes an unwanted resume visible.
  GameManager::isGameFinishOrPause = true;
  // The handlers are called directly because the offer popups are not open to be tapped. Each must
  // return without resuming the shift, changing the count of 6 or taking the stock below 0.
  hud_gp_->UseAdd3CustomerBoostClick();
  hud_gp_->UseAdd30SecondsBoostClick();
  hud_gp_->UseSecondChanceBoostClick();
  EXPECT_TRUE(GameManager::isGameFinishOrPause);
  EXPECT_EQ(LevelManager::Instance->countDown, 6);
  EXPECT_EQ(stats().BoostCount(BoostKind::Add3Customers), 0);
  EXPECT_EQ(stats().BoostCount(BoostKind::SecondChance), 0);
}

}  // namespace
}  // namespace ks::test
