// The result popups of a judged shift: cards, the multiplier wheel and its video, the failure
// summary, and declined offers; and whole shifts to each result read back from the save file.
#include <gtest/gtest.h>

#include <algorithm>

#include "hud_fixture.h"
#include "shift/timer_controller.h"

namespace ks::test {
namespace {

// Paths of the two result popups in the HUD. The tests append child names to them, so renaming an
// object on the way breaks the lookups.
constexpr const char* kWin = "LevelSuccessLayer/LevelSuccessPopup";
constexpr const char* kFail = "LevelFailLayer/LevelFailPopup";

class ShiftResultTest : public HudTest {
 protected:
  /// A coins tier won with `coins` serving coins and `combo` combo coins.
  void Win(int coins, int combo, bool commentCard) {
    // The target is 50 coins, so callers must pass at least that many for the shift to be judged
    // as won.
    Tiers t = MakeTier(Tiers::Type::Customer, 50, 6);
    t.commentCard = commentCard;
    Open(t);
    LevelManager* lm = LevelManager::Instance.get();
    lm->AddCoinTemerorily(coins);
    lm->ComboCoins = combo;
    // Taken after the shift's coins were added but before the raise: temporary coins are not yet
    // part of the total. The raise judges the shift and pays at once, with no frame in between.
    coinsBefore_ = lm->CurrentTotalCoins();
    gemsBefore_ = stats().Gems();
    CustomerController::OnLevelComplete.Raise(true, false);
  }
  // Card(2, "Coins") reads the text at LevelSuccessLayer/LevelSuccessPopup/Card2/Coins. It can be
  // read while the card is still hidden.
  std::string Card(int n, const char* field) {
    return TextOf(std::string(kWin) + "/Card" + std::to_string(n) + "/" + field);
  }
  RewardArrowRotation* Arrow() {
    return Hud(std::string(kWin) + "/RewardSpin/Arrow")->GetComponent<RewardArrowRotation>();
  }
  int coinsBefore_ = 0;
  int gemsBefore_ = 0;
};

TEST_F(ShiftResultTest, CommentCardWinShowsCardTwoThenTheWheel) {
  Win(80, 20, true);
  EXPECT_EQ(Card(2, "Coins"), "80");
  EXPECT_EQ(Card(2, "Combo"), "+20  COMBO");
  EXPECT_EQ(Card(2, "Gems"), "1");
  EXPECT_EQ(stats().Gems(), gemsBefore_ + 1);
  // The 80 serving coins and the 20 combo coins are both paid, 100 in all.
  EXPECT_EQ(LevelManager::Instance->CurrentTotalCoins(), coinsBefore_ + 100);
  tw_.Frames(1);
  EXPECT_TRUE(hud_gp_->HappyChefAnimator->IsInState("HappyEntry"));
  // Together with the frame above this stays just short of 1 s, so the card is still hidden. The
  // next 0.2 s crosses that mark, and 2.1 s more brings the wheel, a little over 3 s after the
  // result.
  tw_.Seconds(0.88);
  EXPECT_FALSE(Hud(std::string(kWin) + "/Card2")->activeSelf()) << "1 s after the result";
  tw_.Seconds(0.2);
  EXPECT_TRUE(Hud(std::string(kWin) + "/Card2")->activeSelf());
  EXPECT_FALSE(Hud(std::string(kWin) + "/Card1")->activeSelf());
  EXPECT_TRUE(Shown(kWin));
  EXPECT_FALSE(Hud(std::string(kWin) + "/RewardSpin")->activeSelf());
  tw_.Seconds(2.1);
  EXPECT_TRUE(Hud(std::string(kWin) + "/RewardSpin")->activeSelf());
}

TEST_F(ShiftResultTest, PlainWinUsesCardOneAndAnInterstitialFollows) {
  WithAds();
  Win(60, 0, false);
  EXPECT_EQ(Card(1, "Coins"), "60");
  EXPECT_EQ(Card(1, "Combo"), "+0  COMBO");
  // Brackets the moment of the interstitial: none after 1.4 s, exactly one after 1.6 s.
  tw_.Seconds(1.4);
  EXPECT_EQ(ads_->interstitials, 0);
  tw_.Seconds(0.2);
  EXPECT_EQ(ads_->interstitials, 1);
  EXPECT_TRUE(Hud(std::string(kWin) + "/Card1")->activeSelf());
}

struct SectorCase {
  float angle;
  int sector;
};

TEST_F(ShiftResultTest, WheelSectorsFollowTheBoundaryTable) {
  Open(MakeTier(Tiers::Type::Customer, 50, 6));
  RewardArrowRotation* arrow = Arrow();
  ASSERT_EQ(arrow->boundaryAngles, (std::vector<float>{36, 12, 348, 324, 300}));
  // A sector starts at its own boundary and runs down to just above the next one: 36 and 12.01
  // give 0, while 12 already gives 1. Sector 1 passes through zero, from 12 down to just above
  // 348, so 0 and 359 both belong to it. Angles outside the first four sectors, such as 300 and
  // 50, fall into sector 4.
  for (SectorCase c :
       {SectorCase{36, 0}, SectorCase{12.01f, 0}, SectorCase{12, 1}, SectorCase{0, 1},
        SectorCase{359, 1}, SectorCase{348, 2}, SectorCase{324.5f, 2}, SectorCase{324, 3},
        SectorCase{300.5f, 3}, SectorCase{300, 4}, SectorCase{50, 4}})
    EXPECT_EQ(arrow->SectorOf(c.angle), c.sector) << c.angle;
  // The rotation is set as a negative angle, but the boundaries are written in the range 0 to 360,
  // so ArrowAngle() has to bring it into that range: -24 + 360 = 336.
  arrow->transform().localEulerAngles = {0, 0, -24};  // reads as 336
  EXPECT_NEAR(arrow->ArrowAngle(), 336, 1e-3);
}

TEST_F(ShiftResultTest, MultiplierThreeVideoPaysTripleCoinsAndGems) {
  WithAds();
  Win(80, 20, true);
  // Long enough for the wheel to have appeared, since it comes up a little over 3 s after the
  // result.
  tw_.Seconds(3.2);
  RewardArrowRotation* arrow = Arrow();
  tw_.Seconds(0.5);                                  // the arrow swings
  // 24 lies between the boundaries 36 and 12. The angle is set right before the tap, with no frame
  // between, so the swing cannot move the arrow out of the sector.
  arrow->transform().localEulerAngles = {0, 0, 24};  // sector 0, multiplier 3
  TapHud(std::string(kWin) + "/RewardSpin/StopButton");
  EXPECT_EQ(arrow->currentMultiplierValue, 3);
  EXPECT_TRUE(arrow->glow->activeSelf());
  tw_.Seconds(0.5);
  EXPECT_NEAR(arrow->ArrowAngle(), 24, 1e-3) << "stopped";
  TapHud(std::string(kWin) + "/RewardSpin/Coins2xButton");
  // The button goes dead at the tap itself, before the delayed video starts, so a second tap
  // cannot ask for another one.
  EXPECT_FALSE(hud_gp_->coins2xButton->interactable);
  tw_.Seconds(0.4);
  EXPECT_EQ(ads_->videos, 1);
  EXPECT_TRUE(hud_gp_->isRewardedWatched);
  // Only the serving coins are multiplied: 80 * 3 + 20 = 260 over the total before the win. As 100
  // were paid with the win, the video adds 160, and two gems on top of the one already given.
  EXPECT_EQ(LevelManager::Instance->CurrentTotalCoins(), coinsBefore_ + 80 * 3 + 20);
  EXPECT_EQ(stats().Gems(), gemsBefore_ + 3);
  EXPECT_FALSE(Hud(std::string(kWin) + "/Card2")->activeSelf()) << "hidden, back in 1 s";
  tw_.Seconds(1.1);
  EXPECT_EQ(Card(2, "Coins"), "240");
  EXPECT_EQ(Card(2, "Combo"), "+20  COMBO");
  EXPECT_EQ(Card(2, "Gems"), "3");
  EXPECT_TRUE(Hud(std::string(kWin) + "/Card2")->activeSelf());
  EXPECT_FALSE(hud_gp_->coins2xButton->gameObject().activeSelf()) << "paid once";
  EXPECT_NE(std::find(analytics_->events.begin(), analytics_->events.end(),
                      "PurchaseEvents/Coins2xRewVideo/AdShown"),
            analytics_->events.end());
}

TEST_F(ShiftResultTest, FailedVideoShowsTheNoticeAndChangesNothing) {
  WithAds();
  ads_->videoWatched = false;
  Win(80, 20, false);
  tw_.Seconds(3.2);
  // Stopping the arrow first gives the reward a valid multiplier, so if nothing is paid the failed
  // video is the reason.
  Arrow()->StopRotation();
  // Read after the win has been paid, so the comparison below covers only what the video does.
  const int coins = LevelManager::Instance->CurrentTotalCoins();
  const int gems = stats().Gems();
  hud_gp_->ShowRewardedVideoWithDelay(0.3f);
  tw_.Seconds(1);
  EXPECT_TRUE(Shown("NoVideoLayer/NoVideoPanel"));
  EXPECT_TRUE(hud_gp_->coins2xButton->interactable);
  EXPECT_FALSE(Arrow()->glow->activeSelf());
  EXPECT_EQ(LevelManager::Instance->CurrentTotalCoins(), coins);
  EXPECT_EQ(stats().Gems(), gems);
  EXPECT_FALSE(hud_gp_->isRewardedWatched);
}

// Without an ad manager the video fails at once: the notice says so, nothing is paid and the
// button is live again instead of staying inert for good.
TEST_F(ShiftResultTest, NoAdManagerMeansNoVideoAndNoReward) {
  // WithAds() is deliberately not called before this win.
  Win(80, 20, false);
  const int coins = LevelManager::Instance->CurrentTotalCoins();
  const int gems = stats().Gems();
  hud_gp_->ShowRewardedVideoWithDelay(0.1f);
  tw_.Seconds(0.5);
  EXPECT_EQ(LevelManager::Instance->CurrentTotalCoins(), coins);
  EXPECT_EQ(stats().Gems(), gems);
  EXPECT_FALSE(hud_gp_->isRewardedWatched);
  EXPECT_TRUE(Shown("NoVideoLayer/NoVideoPanel"));
  EXPECT_TRUE(hud_gp_->coins2xButton->interactable);
  // Counted rather than searched for, so a failure reported twice would be noticed too.
  EXPECT_EQ(std::count(analytics_->events.begin(), analytics_->events.end(),
                       "PurchaseEvents/Coins2xRewVideo/AdFailed"),
            1);
  EXPECT_EQ(std::count(analytics_->events.begin(), analytics_->events.end(),
                       "PurchaseEvents/Coins2xRewVideo/AdShown"),
            0);
}

// Paying before the arrow stopped would multiply by 0 and take the shift's coins and gem back.
TEST_F(ShiftResultTest, RewardBeforeTheArrowStoppedStaysSingle) {
  Win(80, 20, false);
  const int coins = LevelManager::Instance->CurrentTotalCoins();
  const int gems = stats().Gems();
  // Called straight after the win with the arrow never stopped. The totals above already hold the
  // win's 100 coins and its gem, and must stay exactly there.
  hud_gp_->GiveReward_Coins2x();
  EXPECT_EQ(LevelManager::Instance->CurrentTotalCoins(), coins);
  EXPECT_EQ(stats().Gems(), gems);
}

TEST_F(ShiftResultTest, LostDishTierShowsHowFarTheTargetWasReached) {
  Tiers t = MakeTier(Tiers::Type::Customer, 10, 6);
  // MakeTier() always makes a coins tier, so that flag is cleared before the dish flag is set; a
  // tier has one kind of target.
  t.coins = false;
  t.dish = true;
  Open(t);
  // With no such boost left there is nothing to offer, and the lost shift goes straight to the
  // failure popup.
  stats().SetBoostCount(BoostKind::Add3Customers, 0);
  LevelManager::Instance->SetDishOrLikeCount(7);
  CustomerController::OnLevelComplete.Raise(true, false);
  tw_.Seconds(0.6);
  EXPECT_TRUE(Shown(kFail));
  EXPECT_EQ(TextOf(std::string(kFail) + "/GoalsAchieved"), "7 / 10");
  // The bar is scaled by the share of the target reached: 7 of 10 gives 0.7.
  EXPECT_FLOAT_EQ(hud_gp_->barFillGOLevelFail->transform().localScale.x, 0.7f);
  EXPECT_FALSE(hud_gp_->goalsConditionIcon->gameObject().activeSelf()) << "no constraint";
  tw_.Frames(1);
  EXPECT_TRUE(hud_gp_->SadChefAnimator->IsInState("Sad"));
  EXPECT_TRUE(MyConstants::lastLevelWasFailed);
  EXPECT_NE(std::find(analytics_->events.begin(), analytics_->events.end(),
                      "LevelProgression/FailedTier/Level1Tier1"),
            analytics_->events.end());
}

TEST_F(ShiftResultTest, AnalyticsThatThrowsDoesNotStopTheFailure) {
  Open(MakeTier(Tiers::Type::Customer, 10, 6));
  analytics_->throws = true;
  // Called directly, without a judged shift. The exception from analytics has to be caught and
  // logged on the way, and the failure still recorded.
  hud_gp_->UpdateUIOnLevelComplete(false);
  EXPECT_TRUE(MyConstants::lastLevelWasFailed);
  EXPECT_TRUE(tw_.log().Contains("analytics down"));
}

// No coins are earned, so the two-second countdown ends below the target and the offer opens.
// Declining costs one energy, where a countdown loss without an offer costs two, and the boost
// itself stays in stock.
TEST_F(ShiftResultTest, DecliningAddTimeCostsExactlyOneEnergy) {
  Open(MakeTier(Tiers::Type::Timer, 50, 2));
  const int energy = stats().Energy();
  const int owned = stats().BoostCount(BoostKind::Add30Seconds);
  ASSERT_TRUE(RunUntil([&] { return Shown("Add30SecondsLayer/Add30SecondsPopup"); }, 6));
  TapHud("Add30SecondsLayer/Add30SecondsPopup/DeclineButton");
  tw_.Seconds(1.2);
  EXPECT_TRUE(Shown(kFail));
  EXPECT_FALSE(Hud("Add30SecondsLayer/Add30SecondsPopup")->activeInHierarchy());
  EXPECT_EQ(stats().Energy(), energy - 1);
  EXPECT_EQ(stats().BoostCount(BoostKind::Add30Seconds), owned);
  EXPECT_TRUE(GameManager::isGameFinishOrPause) << "the shift stays over";
  EXPECT_EQ(TextOf(std::string(kFail) + "/GoalsAchieved"), "0 / 50");
}

TEST_F(ShiftResultTest, ContinueResetsTheShift) {
  Win(60, 0, false);
  // Gives the success popup time to appear before its button is tapped.
  tw_.Seconds(1);
  TapHud(std::string(kWin) + "/ContinueButton");
  EXPECT_EQ(LevelManager::Instance->target, 0);
  EXPECT_EQ(LevelManager::Instance->temporaryCoins, 0);
}

// ---- whole shifts to each result, read back from the save file ----

TEST_F(ShiftResultTest, WonShiftIsSavedWithItsCoinsAndGem) {
  // Here the countdown ends the shift, not an event raised by the test. The 25 coins are above the
  // target of 20, so it is won.
  Open(MakeTier(Tiers::Type::Timer, 20, 4));
  const int coins = LevelManager::Instance->CurrentTotalCoins();
  const int gems = stats().Gems();
  const int energy = stats().Energy();
  LevelManager::Instance->AddCoinTemerorily(25);
  ASSERT_TRUE(RunUntil([&] { return Shown(kWin); }, 8));
  // Reads the values back from the save file, so a change that was made only in memory would not
  // pass.
  Data saved = SavedOnDisk();
  EXPECT_EQ(saved.CurrentCountry()->coins, coins + 25);
  EXPECT_EQ(saved.myUserStats.gems, gems + 1);
  EXPECT_EQ(saved.myUserStats.energy, energy);
  EXPECT_EQ(saved.CurrentCountry()->LevelById(1)->currentTierLevel, 1);
}

TEST_F(ShiftResultTest, WinNearTheTopHoldsCoinsGemsAndCountsAtTheLimit) {
  // The largest value of a signed 32-bit integer; one more would overflow.
  constexpr int32_t kTop = 2147483647;
  Open(MakeTier(Tiers::Type::Timer, 20, 4));
  LevelManager* lm = LevelManager::Instance.get();
  // Leaves room for 47 more coins. The 100 earned below would go 53 past the limit, so the sum
  // must be held at the top instead of wrapping to a negative number. The gems start at the limit,
  // where even the one for the win has no room.
  lm->SetCurrentTotalCoins(2147483600);
  stats().SetGems(kTop);
  data().AchievementById(MyConstants::RestrauntRoyalty)->SetCurrentCount(2147483600);
  lm->AddCoinTemerorily(100);
  ASSERT_TRUE(RunUntil([&] { return Shown(kWin); }, 8));
  Data saved = SavedOnDisk();
  EXPECT_EQ(saved.CurrentCountry()->coins, kTop);
  EXPECT_EQ(saved.myUserStats.gems, kTop);
  EXPECT_EQ(saved.AchievementById(MyConstants::RestrauntRoyalty)->currentCount, kTop);
}

TEST_F(ShiftResultTest, CountdownLossWithoutOffersCostsTwoEnergy) {
  Open(MakeTier(Tiers::Type::Timer, 20, 3));
  // Without the boost no offer can come between the end of the countdown and the loss.
  stats().SetBoostCount(BoostKind::Add30Seconds, 0);
  const int energy = stats().Energy();
  // With less than two energy the expected value below would be negative.
  ASSERT_GE(energy, 2);
  ASSERT_TRUE(RunUntil([&] { return Shown(kFail); }, 8));
  Data saved = SavedOnDisk();
  EXPECT_EQ(saved.myUserStats.energy, energy - 2);
  EXPECT_EQ(saved.myUserStats.BoostCount(BoostKind::Add30Seconds), 0);
  EXPECT_EQ(saved.CurrentCountry()->LevelById(1)->currentTierLevel, 0);
}

TEST_F(ShiftResultTest, DeclinedOfferIsSavedAsOneEnergyAndNoBoostSpent) {
  // One customer and no coins against a target of 50: when the customer is done the target is
  // missed, and more customers are offered.
  Open(MakeTier(Tiers::Type::Customer, 50, 1), 2, {1});
  const int energy = stats().Energy();
  const int owned = stats().BoostCount(BoostKind::Add3Customers);
  ASSERT_TRUE(RunUntil([&] { return Shown("Add3CustomersLayer/Add3CustomersPopup"); }, 20));
  TapHud("Add3CustomersLayer/Add3CustomersPopup/DeclineButton");
  tw_.Seconds(1.2);
  Data saved = SavedOnDisk();
  EXPECT_EQ(saved.myUserStats.energy, energy - 1);
  EXPECT_EQ(saved.myUserStats.BoostCount(BoostKind::Add3Customers), owned);
}

struct AngryCase {
  const char* label;
  // 30 reaches the target and 0 does not; the test derives its expected result from this number.
  int coins;  ///< earned against a target of 20
};

class AngryLastCustomer : public ShiftResultTest,
                          public ::testing::WithParamInterface<AngryCase> {};

// In a "don't lose a customer" tier an angry last customer ends the shift twice: 2 s after it
// starts to leave, and again when it has walked out. The shift is judged at the first.
TEST_P(AngryLastCustomer, EndsTheShiftOnce) {
  const AngryCase& c = GetParam();
  Tiers t = MakeTier(Tiers::Type::Customer, 20, 1);
  t.dontLooseCustomer = true;
  t.commentCard = true;
  Open(t, 2, {1});
  // Both boosts are removed so that no offer interrupts the ending, and energy is set to 5 so that
  // the cost of a loss shows as exactly 3.
  stats().SetBoostCount(BoostKind::SecondChance, 0);
  stats().SetBoostCount(BoostKind::Add3Customers, 0);
  stats().SetEnergy(5);
  LevelManager* lm = LevelManager::Instance.get();
  lm->AddCoinTemerorily(c.coins);
  const int coins = lm->CurrentTotalCoins();
  const int gems = stats().Gems();
  const int levels = country().CurrentLevelNo();
  const int cards = country().CommentCardCount();
  int results = 0;
  // Listens to the judgement in LevelManager and not to the end reported by the kitchen, which may
  // well come twice. Only the judgement has to be single.
  auto count = LevelManager::OnLevelComplete.Subscribe([&](bool) { ++results; });
  ASSERT_TRUE(RunUntil([&] { return results > 0; }, 30)) << "the angry customer ends it";
  ASSERT_TRUE(RunUntil([&] { return lm->customerGoneCount <= 0; }, 30)) << "and walks out";
  // Time for the second end to arrive and, if it were wrongly accepted, to be judged.
  tw_.Seconds(1);
  EXPECT_EQ(results, 1);
  Data saved = SavedOnDisk();
  // A win pays the 30 coins, one gem, one level, one tier and one comment card and leaves energy
  // at 5. A loss changes only the energy. A shift judged twice would show up as a doubled step in
  // these values.
  const bool won = c.coins >= 20;
  EXPECT_EQ(saved.CurrentCountry()->coins, coins + (won ? c.coins : 0));
  EXPECT_EQ(saved.myUserStats.gems, gems + (won ? 1 : 0));
  EXPECT_EQ(saved.CurrentCountry()->currentLevelNo, levels + (won ? 1 : 0));
  EXPECT_EQ(saved.CurrentCountry()->LevelById(1)->currentTierLevel, won ? 1 : 0);
  EXPECT_EQ(saved.CurrentCountry()->commentCardCount, cards + (won ? 1 : 0));
  EXPECT_EQ(saved.myUserStats.energy, won ? 5 : 3) << "a lost shift costs two energy";
}

// The label becomes the end of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(WonAndLost, AngryLastCustomer,
                         ::testing::Values(AngryCase{"Won", 30}, AngryCase{"Lost", 0}),
                         [](const auto& p) { return std::string(p.param.label); });

// The second chance taken after the last customer had walked out: the shift has no customer
// left to wait for, so it is judged at once.
TEST_F(ShiftResultTest, SecondChanceAfterTheLastCustomerLeftJudgesAtOnce) {
  Tiers t = MakeTier(Tiers::Type::Customer, 20, 1);
  t.dontLooseCustomer = true;
  Open(t, 2, {1});
  stats().SetBoostCount(BoostKind::SecondChance, 1);
  stats().SetBoostCount(BoostKind::Add3Customers, 0);
  LevelManager* lm = LevelManager::Instance.get();
  ASSERT_TRUE(RunUntil([&] { return Shown("SecondChanceLayer/SecondChancePopup"); }, 30));
  // The customer walks out while the popup is open, so after the offer is taken no later departure
  // can end the shift.
  ASSERT_TRUE(RunUntil([&] { return lm->customerGoneCount <= 0; }, 30));
  tw_.Seconds(1);
  EXPECT_FALSE(Shown(kFail)) << "the offer is still open";
  // No coins were earned, so the judgement that follows has to be a loss.
  TapHud("SecondChanceLayer/SecondChancePopup/UseButton");
  tw_.Seconds(1);
  EXPECT_TRUE(Shown(kFail));
  EXPECT_TRUE(GameManager::isGameFinishOrPause);
}

// Closing the result clears the shift; an end that arrives before the kitchen is gone has no
// shift left to judge.
TEST_F(ShiftResultTest, ClearedShiftIsNotJudgedByALateEnd) {
  Win(60, 0, false);
  tw_.Seconds(1);
  TapHud(std::string(kWin) + "/ContinueButton");
  // Read after the result was closed, so the win's own payment is already included and a second
  // one would stand out.
  const int coins = LevelManager::Instance->CurrentTotalCoins();
  const int gems = stats().Gems();
  const int tier = country().LevelById(1)->CurrentTierLevel();
  int results = 0;
  // Subscribed after the win has been judged, so the count starts at 0 for the late end alone.
  auto count = LevelManager::OnLevelComplete.Subscribe([&](bool) { ++results; });
  CustomerController::OnLevelComplete.Raise(true, false);
  EXPECT_EQ(results, 0);
  EXPECT_EQ(LevelManager::Instance->CurrentTotalCoins(), coins);
  EXPECT_EQ(stats().Gems(), gems);
  EXPECT_EQ(country().LevelById(1)->CurrentTierLevel(), tier);
}

struct RescueCase {
  // Also decides which boost is expected to be spent, by comparison in the test, so renaming a
  // label means changing those comparisons as well.
  const char* label;
  Tiers::Type type;
  bool dontBurn;
  const char* popup;
};

class ShiftRescue : public ShiftResultTest, public ::testing::WithParamInterface<RescueCase> {};

// Each offer taken, then the shift won: the boost spent and the win are both in the file.
TEST_P(ShiftRescue, RescuedShiftIsWonAndSaved) {
  const RescueCase& c = GetParam();
  // The countdown is in seconds for a timer tier and in customers otherwise, so the shift lasts
  // two seconds or one customer before the offer.
  Tiers t = MakeTier(c.type, 20, c.type == Tiers::Type::Timer ? 2 : 1);
  t.dontBurn = c.dontBurn;
  Open(t, 2, {1});
  const int coins = LevelManager::Instance->CurrentTotalCoins();
  const int energy = stats().Energy();
  const int a3 = stats().BoostCount(BoostKind::Add3Customers);
  const int a30 = stats().BoostCount(BoostKind::Add30Seconds);
  const int sc = stats().BoostCount(BoostKind::SecondChance);
  // The burn case is ended by raising the event by hand; the other two simply run until their
  // countdown is used up.
  if (c.dontBurn) TimerForCookingEvents::OnLevelComplete.Raise(true, true);
  const std::string popup = std::string(c.popup);
  ASSERT_TRUE(RunUntil([&] { return Shown(popup); }, 20)) << c.label;
  TapHud(popup + "/UseButton");
  // Added only after the offer was taken. Earned earlier, 30 coins would have met the target of 20
  // at the first end, and no rescue would have been needed.
  LevelManager::Instance->AddCoinTemerorily(30);  // served meanwhile
  ASSERT_TRUE(RunUntil([&] { return Shown(kWin); }, 60)) << c.label;
  Data saved = SavedOnDisk();
  EXPECT_EQ(saved.CurrentCountry()->coins, coins + 30);
  EXPECT_EQ(saved.myUserStats.energy, energy);
  // Just the boost that was used drops by one; the other two must keep their counts. Energy is
  // untouched as well, since the shift ends as a win.
  EXPECT_EQ(saved.myUserStats.BoostCount(BoostKind::Add3Customers),
            a3 - (std::string(c.label) == "AddCustomers" ? 1 : 0));
  EXPECT_EQ(saved.myUserStats.BoostCount(BoostKind::Add30Seconds),
            a30 - (std::string(c.label) == "AddTime" ? 1 : 0));
  EXPECT_EQ(saved.myUserStats.BoostCount(BoostKind::SecondChance),
            sc - (std::string(c.label) == "SecondChance" ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(EachOffer, ShiftRescue,
                         ::testing::Values(RescueCase{"AddCustomers", Tiers::Type::Customer, false,
                                                      "Add3CustomersLayer/Add3CustomersPopup"},
                                           RescueCase{"AddTime", Tiers::Type::Timer, false,
                                                      "Add30SecondsLayer/Add30SecondsPopup"},
                                           RescueCase{"SecondChance", Tiers::Type::Customer, true,
                                                      "SecondChanceLayer/SecondChancePopup"}),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace ks::test
