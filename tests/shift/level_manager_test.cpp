/*
 * Drives a live LevelManager through whole shifts and checks what each verdict does to popups,
 * coins, energy, tiers and achievements. A typical test picks a tier with Choose, feeds earnings
 * into lm_, then ends the shift by raising an end event or by calling LevelComplete directly.
 * Outcomes are read from the country and level records, from the lists hud_ records, and from
 * subscribers to LevelManager's static events. Shift earnings stay in lm_ until the verdict; a win
 * pays them into the country, and the last test follows that payment into the save file.
 */
#include "shift/level_manager.h"

#include <gtest/gtest.h>

#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "platform/base/files.h"
#include "shift_fixture.h"

namespace ks::test {
namespace {

using LevelManagerTest = ShiftTest;

// The lookup result is dereferenced unchecked, so id must belong to an existing achievement.
int Achievement(Data& d, int id) {
  return d.AchievementById(id)->CurrentCount();
}

TEST_F(LevelManagerTest, CoinsTierIsJudgedOnlyWhenTheCountdownEnds) {
  // A Timer tier with a target of 100 and a countdown of 90; the 120 coins added below pass the
  // target while the clock still runs.
  Choose(MakeTier(Tiers::Type::Timer, 100, 90));
  const int before = country().Coins();
  bool decided = false;
  auto token = LevelManager::OnLevelComplete.Subscribe([&](bool) { decided = true; });
  lm_->AddDoubleCoins(100);  // the target is reached...
  lm_->AddDoubleCoins(20);
  EXPECT_FALSE(decided);  // ...and nothing happens
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
  lm_->AddRespectiveComboCount(3);
  UIHandlerGPEvents::OnLevelComplete.Raise(false, false);  // the clock ran out
  EXPECT_TRUE(decided);
  EXPECT_TRUE(GameManager::isGameFinishOrPause);
  // 120 is the two plates, 100 + 20, and the extra 10 is the payout for the combo of three, added
  // when the shift is won.
  EXPECT_EQ(country().Coins(), before + 120 + 10);
  EXPECT_EQ(hud_->popups, std::vector<ShiftPopup>{ShiftPopup::LevelSuccess});
  EXPECT_EQ(hud_->boostChecks, 1);
}

TEST_F(LevelManagerTest, BurnAfterTheTargetEndsTheShiftWon) {
  Tiers t = MakeTier(Tiers::Type::Customer, 50, 6);
  t.dontBurn = true;
  Choose(t);
  lm_->AddCoinTemerorily(60);
  std::vector<bool> results;
  auto token = LevelManager::OnLevelComplete.Subscribe([&](bool won) { results.push_back(won); });
  // The burn ends the shift, but the verdict still compares earnings with the target: 60 against
  // 50 is a win, so the level moves on to tier 1.
  TimerForCookingEvents::OnLevelComplete.Raise(true, true);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(levelData(1).CurrentTierLevel(), 1);
}

TEST_F(LevelManagerTest, SecondChanceIsOfferedOncePerScene) {
  Tiers t = MakeTier(Tiers::Type::Customer, 50, 6);
  t.dontBurn = true;
  Choose(t);
  // The flag that the second chance was already offered lives on this component, which is why the
  // offer is limited per scene.
  auto* gm = world().CreateObject("GameManager")->AddComponent<GameManager>();
  // Three in stock, so the refusal at the second burn comes from the flag and not from an empty
  // stock.
  data().myUserStats.SetBoostCount(BoostKind::SecondChance, 3);
  std::vector<bool> results;
  auto token = LevelManager::OnLevelComplete.Subscribe([&](bool won) { results.push_back(won); });

  TimerForCookingEvents::OnLevelComplete.Raise(true, true);
  EXPECT_EQ(hud_->popups, std::vector<ShiftPopup>{ShiftPopup::SecondChance});
  EXPECT_TRUE(gm->availedSecondChanceBoostAlready);
  EXPECT_TRUE(results.empty());

  TimerForCookingEvents::OnLevelComplete.Raise(true, true);  // while the offer is open
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(hud_->popups.size(), 1u);

  // Running on clears the finished state, which lets the next burn be judged instead of being
  // ignored like the one raised while the offer was open.
  lm_->RunOn();  // the offer was taken
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
  TimerForCookingEvents::OnLevelComplete.Raise(true, true);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(hud_->popups.back(), ShiftPopup::LevelFail);
  EXPECT_EQ(hud_->boostChecks, 2);  // once per judgement
}

TEST_F(LevelManagerTest, ShortCustomerTierWithoutBoostFailsAndCostsTwoEnergy) {
  Choose(MakeTier(Tiers::Type::Customer, 50, 4));
  data().myUserStats.SetEnergy(5);
  // With no boost in stock the short tier cannot turn into an offer and goes straight to the
  // failure popup.
  data().myUserStats.SetBoostCount(BoostKind::Add3Customers, 0);
  // The failure popup of the results takes one more energy when the shift is lost.
  auto resultPopup = LevelManager::OnLevelComplete.Subscribe([&](bool won) {
    if (!won) lm_->ConsumeEnergy();
  });
  // Moves the clock away from the starting time, so a fresh energy stamp can be told from the old
  // one.
  tw_.AdvanceUtc(100);
  CustomerController::OnLevelComplete.Raise(true, false);
  EXPECT_EQ(hud_->popups, std::vector<ShiftPopup>{ShiftPopup::LevelFail});
  EXPECT_EQ(hud_->boostChecks, 1);
  // From 5, the verdict takes one unit and the subscriber above takes another, leaving 3.
  EXPECT_EQ(data().myUserStats.Energy(), 3);
  EXPECT_EQ(data().myUserStats.LastEnergyTimeSaved(), DateTimeFromMillis(tw_.utc().NowMillis()));
}

TEST_F(LevelManagerTest, ShortTierWithBoostInStockOffersIt) {
  struct Case {
    Tiers::Type type;
    ShiftPopup offer;
    OfferAnimator animator;
  };
  for (const Case& c :
       {Case{Tiers::Type::Customer, ShiftPopup::Add3Customers, OfferAnimator::Customer},
        Case{Tiers::Type::Timer, ShiftPopup::Add30Seconds, OfferAnimator::TimeClock}}) {
    // The recorded lists and the counter grow across rows, so they are emptied before each one.
    hud_->popups.clear();
    hud_->animators.clear();
    hud_->boostChecks = 0;
    Choose(MakeTier(c.type, 50, 30));
    // Both boosts are in stock in both rows, so only the tier type can decide which one is
    // offered.
    data().myUserStats.SetBoostCount(BoostKind::Add3Customers, 1);
    data().myUserStats.SetBoostCount(BoostKind::Add30Seconds, 1);
    const int energy = data().myUserStats.Energy();
    lm_->LevelComplete(c.type == Tiers::Type::Customer, false);
    EXPECT_EQ(hud_->popups, std::vector<ShiftPopup>{c.offer});
    EXPECT_EQ(hud_->boostChecks, 1);
    EXPECT_EQ(data().myUserStats.Energy(), energy);  // not lost yet
    // The checks at 0.4 s and 0.6 s bracket the start of the animation: nothing has started at the
    // first, and exactly one animator has by the second.
    tw_.Seconds(0.4);
    EXPECT_TRUE(hud_->animators.empty());
    tw_.Seconds(0.2);  // the offer's animation starts once the popup has moved in
    EXPECT_EQ(hud_->animators, std::vector<OfferAnimator>{c.animator});
  }
}

// Three more guests are offered only when they could still reach the target: each brings at
// most the tier's longest order list (here two orders), each order at most the best plate price
// seen (here 5 coins) and a tip of at most 10; or one like.
TEST_F(LevelManagerTest, ThreeMoreGuestsAreOfferedOnlyWhenTheyCouldReachTheTarget) {
  struct Case {
    const char* what;
    bool coins, dish, likes;
    // Both numbers are in the unit the row's flag selects: coins, dishes or likes.
    int target, earned;
    bool offered;
  };
  // Three guests: 3 x (2 x 5 + 10) = 60 coins, 6 dishes, 3 likes.
  for (const Case& c : {Case{"29 of 90 coins", true, false, false, 90, 29, false},
                        Case{"30 of 90 coins", true, false, false, 90, 30, true},
                        Case{"4 of 10 dishes", false, true, false, 10, 4, true},
                        Case{"3 of 10 dishes", false, true, false, 10, 3, false},
                        Case{"7 of 10 likes", false, false, true, 10, 7, true},
                        Case{"6 of 10 likes", false, false, true, 10, 6, false}}) {
    SCOPED_TRACE(c.what);
    hud_->popups.clear();
    Tiers t = MakeTier(Tiers::Type::Customer, c.target, 6);
    t.coins = c.coins;
    t.dish = c.dish;
    t.likes = c.likes;
    Choose(t);
    // One guest orders one dish and the other two. The estimate uses the longer list, so three
    // guests count as 6 dishes, not 3.
    SubLevels orders;
    orders.customerPatience = 30;
    orders.customerCount.resize(2);
    orders.customerCount[0].order.resize(1);
    orders.customerCount[1].order.resize(2);
    SetOrders(orders);
    data().myUserStats.SetBoostCount(BoostKind::Add3Customers, 1);
    // Only the first 5 coins go in as a plate. The remainder, 24 in the first row, goes in as tip
    // money so the best plate price stays 5 and the estimate stays at 60 coins.
    if (c.coins) {
      lm_->AddDoubleCoins(5);  // the best plate of the shift
      lm_->AddCoinTemerorily(c.earned - 5);
    } else {
      lm_->SetDishOrLikeCount(c.earned);
    }
    lm_->LevelComplete(true, false);
    // Reaching the target exactly is enough for an offer: 29 + 60 = 89 misses 90, while 30 + 60 =
    // 90 makes it. Likewise 4 + 6 dishes and 7 + 3 likes reach 10, but 3 + 6 and 6 + 3 stop at 9,
    // and the shift is lost despite the boost in stock.
    EXPECT_EQ(hud_->popups, std::vector<ShiftPopup>{c.offered ? ShiftPopup::Add3Customers
                                                              : ShiftPopup::LevelFail});
    GameManager::isGameFinishOrPause = false;
  }
}

TEST_F(LevelManagerTest, LostShiftWithNoEnergyLeavesEnergyAlone) {
  Choose(MakeTier(Tiers::Type::Timer, 50, 30));
  data().myUserStats.SetEnergy(0);
  const DateTime stamp = data().myUserStats.LastEnergyTimeSaved();
  // Without this step a stamp written by mistake could equal the old one and go unnoticed.
  tw_.AdvanceUtc(1000);
  lm_->LevelComplete(false, false);
  EXPECT_EQ(data().myUserStats.Energy(), 0);
  EXPECT_EQ(data().myUserStats.LastEnergyTimeSaved(), stamp);
}

TEST_F(LevelManagerTest, FirstTierWinUnlocksTheNextLevelLaterTiersDoNot) {
  Tiers t = MakeTier(Tiers::Type::Customer, 10, 4);
  // The unlock depends on playing the newest level, so its number is read from the country instead
  // of being assumed.
  const int newest = country().CurrentLevelNo();
  Choose(t, newest, 0);
  lm_->AddCoinTemerorily(10);
  lm_->LevelComplete(true, false);
  EXPECT_EQ(country().CurrentLevelNo(), newest + 1);
  EXPECT_EQ(levelData(newest).CurrentTierLevel(), 1);
  EXPECT_EQ(Achievement(data(), MyConstants::NewYorksFinestChef), 1);

  // The same level again, now at its second tier: its own progress goes from 1 to 2, but the
  // country's newest level must not move a second time.
  Choose(t, newest, 1);
  lm_->AddCoinTemerorily(10);
  lm_->LevelComplete(true, false);
  EXPECT_EQ(country().CurrentLevelNo(), newest + 1);
  EXPECT_EQ(levelData(newest).CurrentTierLevel(), 2);
}

TEST_F(LevelManagerTest, CommentCardTierAwardsTheCard) {
  // A target of 0 is met with no earnings, so the win needs no setup.
  Tiers t = MakeTier(Tiers::Type::Customer, 0, 4);
  t.commentCard = true;
  Choose(t);
  const int cards = country().CommentCardCount();
  lm_->LevelComplete(true, false);
  EXPECT_TRUE(levelData(1).GotCommentCard());
  EXPECT_EQ(country().CommentCardCount(), cards + 1);
}

TEST_F(LevelManagerTest, LikeCountsFromHalfPatience) {
  Tiers t = MakeTier(Tiers::Type::Customer, 5, 4);
  t.coins = false;
  t.likes = true;
  Choose(t);
  std::vector<int> shown;
  auto token = LevelManager::OnUpdateUI.Subscribe([&](int v) { shown.push_back(v); });
  GameObject* go = world().CreateObject("Customer");
  auto* customer = go->AddComponent<Customer>();
  customer->patienceBarFG = go->AddComponent<Image>();
  // The limit is inclusive: a bar at 0.5 earns the like and one at 0.49 does not, so two servings
  // give one like and one UI update.
  for (float fill : {0.5f, 0.49f}) {
    customer->patienceBarFG->SetFillAmount(fill);
    OrderServingEvents::OnOrderServed.Raise(customer);
  }
  EXPECT_EQ(lm_->DishOrLikeCount(), 1);
  EXPECT_EQ(shown, std::vector<int>{1});
  // Tips and combo coins never move the likes.
  lm_->AddCoinTemerorily(7);
  lm_->AddRespectiveComboCount(5);
  EXPECT_EQ(lm_->CheckEarnedAccToTargetType(), 1);
}

TEST_F(LevelManagerTest, DishesCountEveryPlateInADishTier) {
  Tiers t = MakeTier(Tiers::Type::Customer, 5, 4);
  t.coins = false;
  t.dish = true;
  Choose(t);
  // Plates served singly and from a group arrive through separate events, and each adds one dish.
  SingleOrderServeEvents::OnCheckDishServe.Raise();
  MultipleOrderServeEvents::OnCheckDishServe.Raise();
  EXPECT_EQ(lm_->DishOrLikeCount(), 2);
  // Coins are still earned in a dish tier, but the value compared with the target stays the dish
  // count.
  lm_->AddDoubleCoins(30);
  EXPECT_EQ(lm_->CheckEarnedAccToTargetType(), 2);
}

TEST_F(LevelManagerTest, PriceDoublerDoublesPlatesNotTips) {
  Choose(MakeTier(Tiers::Type::Customer, 5, 4));
  lm_->isPriceDoubler = true;
  std::vector<int> shown;
  auto token = LevelManager::OnUpdateUI.Subscribe([&](int v) { shown.push_back(v); });
  // The plate is doubled to 24 and the tip added as it is, giving 27. Subscribers receive the
  // running total, not the amount just added.
  OrderServingEvents::OnPriceDoubler.Raise(12);
  lm_->AddCoinTemerorily(3);  // a tip
  EXPECT_EQ(lm_->temporaryCoins, 27);
  EXPECT_EQ(shown, (std::vector<int>{24, 27}));
}

TEST_F(LevelManagerTest, ComboPayouts) {
  Choose(MakeTier(Tiers::Type::Customer, 5, 4));
  struct Case {
    int id, coins, achievement;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{2, 0, 0}, Case{3, 10, MyConstants::ThirdTimeCharm},
        Case{4, 10, MyConstants::FourOnTheFloor}, Case{5, 15, MyConstants::Fiver}, Case{6, 0, 0}}) {
    // ComboCoins keeps growing across the rows, ending at 10 + 10 + 15 = 35, so each row is
    // checked by its difference. An achievement of 0 means the row has none to look up.
    const int before = lm_->ComboCoins;
    const int count = c.achievement ? Achievement(data(), c.achievement) : 0;
    ComboController::OnComboAchievementEvent.Raise(c.id);
    EXPECT_EQ(lm_->ComboCoins - before, c.coins) << "combo of " << c.id;
    if (c.achievement) {
      EXPECT_EQ(Achievement(data(), c.achievement), count + 1);
    }
  }
}

TEST_F(LevelManagerTest, LostShiftPaysNoComboCoinsWonShiftDoes) {
  for (bool win : {false, true}) {
    Choose(MakeTier(Tiers::Type::Timer, 50, 30));
    const int before = country().Coins();
    lm_->AddRespectiveComboCount(5);
    lm_->AddCoinTemerorily(win ? 50 : 40);
    lm_->LevelComplete(false, false);
    // A combo of five is worth 15, so the win pays 50 + 15 = 65. Combo coins do not help to reach
    // the target: 40 + 15 would pass 50, yet that shift is lost and even its 40 coins are not
    // paid.
    EXPECT_EQ(country().Coins() - before, win ? 65 : 0) << (win ? "won" : "lost");
  }
}

TEST_F(LevelManagerTest, ResetClearsTheInShiftBoosts) {
  Choose(MakeTier(Tiers::Type::Customer, 0, 4));
  lm_->isAdd30SecondsBoostUsed = lm_->isAdd3CustomersBoostUsed = lm_->isDazzlerUsed = true;
  lm_->isWaiter = lm_->isEasyCombo = true;
  int resets = 0;
  auto token = LevelManager::OnResetEvent.Subscribe([&] { ++resets; });
  GameManager::OnReset.Raise();
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(lm_->isAdd30SecondsBoostUsed || lm_->isAdd3CustomersBoostUsed ||
               lm_->isDazzlerUsed || lm_->isWaiter || lm_->isEasyCombo);
  EXPECT_TRUE(lm_->type.empty());
  EXPECT_EQ(lm_->kitchen, Kitchen::None);

  // A win after the reset must find no used boosts left, otherwise these achievements would count
  // for a shift in which no boost was used.
  Choose(MakeTier(Tiers::Type::Customer, 0, 4));
  lm_->LevelComplete(true, false);
  for (int id :
       {MyConstants::BustAMove, MyConstants::MakeThroughTheDoor, MyConstants::RazzleDazzle})
    EXPECT_EQ(Achievement(data(), id), 0) << "achievement " << id;
}

TEST_F(LevelManagerTest, BoostAchievementsCountOnAWin) {
  Choose(MakeTier(Tiers::Type::Customer, 0, 4));
  lm_->isBurnProofer = lm_->isInstaCook = lm_->isPriceDoubler = true;
  lm_->isAdd30SecondsBoostUsed = lm_->isAdd3CustomersBoostUsed = lm_->isDazzlerUsed = true;
  lm_->LevelComplete(true, false);
  // Each of the six flags set above feeds its own achievement, and one win adds exactly one to
  // each.
  for (int id :
       {MyConstants::MakeNoMistake, MyConstants::FleshInThePan, MyConstants::MoneyMaker,
        MyConstants::BustAMove, MyConstants::MakeThroughTheDoor, MyConstants::RazzleDazzle})
    EXPECT_EQ(Achievement(data(), id), 1) << "achievement " << id;
}

TEST_F(LevelManagerTest, SetInfoCopiesTheTierAndRefusesAMissingOne) {
  Tiers t = MakeTier(Tiers::Type::Timer, 120, 90);
  t.dontTrash = true;
  t.commentCard = true;
  Choose(t, 7, 2);
  EXPECT_EQ(lm_->currentLevel, 7);
  EXPECT_EQ(lm_->currentTierNo, 2);
  EXPECT_EQ(lm_->type, "Timer");
  EXPECT_EQ(lm_->target, 120);
  EXPECT_EQ(lm_->countDown, 90);
  // The tier's single amount of 90 is copied to both the countdown and the customer count,
  // whatever the tier type.
  EXPECT_EQ(lm_->customerGoneCount, 90);
  EXPECT_TRUE(lm_->dontTrash && lm_->isCommentCardLevel && lm_->coins);

  EXPECT_FALSE(lm_->SetInfo(pin_, 3));  // a finished level has no tier to play
  // A refused call also clears the earlier selection, so level 7 does not linger as the current
  // one.
  EXPECT_EQ(lm_->currentLevel, 0);
  EXPECT_TRUE(lm_->type.empty());
}

TEST_F(LevelManagerTest, KeepsOneInstanceForTheRun) {
  auto* second = world().CreateObject("LevelManager2")->AddComponent<LevelManager>();
  tw_.Frames(1);
  EXPECT_EQ(LevelManager::Instance, lm_);
  // Two outcomes are accepted: the second component was never handed out, or it was gone after one
  // frame.
  EXPECT_TRUE(second == nullptr || world().FindObjectsOfType<LevelManager>(true).size() == 1);
}

TEST_F(LevelManagerTest, WonShiftIsReadBackFromTheSaveFileAfterARestart) {
  Tiers t = MakeTier(Tiers::Type::Customer, 10, 4);
  t.commentCard = true;
  Choose(t, 1, 0);
  const int coins = country().Coins();
  lm_->AddCoinTemerorily(40);
  lm_->AddRespectiveComboCount(3);
  lm_->LevelComplete(true, false);

  // The file's bytes are held in memory because the path is asked for again, and the file written
  // again, once the new world exists.
  const std::string path = SaveStore::PathForDocumentsFile(SaveStore::saveFileName);
  auto saved = files::ReadAll(path);
  ASSERT_TRUE(saved);

  // A new run in a new world reads the same file.
  TestWorld next;
  ASSERT_TRUE(
      files::WriteAllAtomic(SaveStore::PathForDocumentsFile(SaveStore::saveFileName), *saved));
  DataManager* old = dm_;
  // The old manager has to go before the new one is added, so that Instance can become the new
  // one. From here the saved values are read through d, not through the fixture's accessors.
  world().DestroyImmediate(&old->gameObject());
  auto* dm = next.world().CreateObject("DataManager")->AddComponent<DataManager>();
  ASSERT_EQ(DataManager::Instance, dm);
  Data& d = dm->data;
  // 40 coins plus 10 for the combo of three; the coin achievement below also reaches 50, so it
  // counts coins paid, combo included, and not shifts won.
  EXPECT_EQ(d.CurrentCountry()->Coins(), coins + 50);
  EXPECT_EQ(d.CurrentCountry()->CurrentLevelNo(), 2);
  EXPECT_EQ(d.CurrentCountry()->LevelById(1)->CurrentTierLevel(), 1);
  EXPECT_TRUE(d.CurrentCountry()->LevelById(1)->GotCommentCard());
  EXPECT_EQ(d.CurrentCountry()->CommentCardCount(), 1);
  EXPECT_EQ(d.AchievementById(MyConstants::ThirdTimeCharm)->CurrentCount(), 1);
  EXPECT_EQ(d.AchievementById(MyConstants::RestrauntRoyalty)->CurrentCount(), 50);
  EXPECT_EQ(d.AchievementById(MyConstants::NewYorksFinestChef)->CurrentCount(), 1);
}

}  // namespace
}  // namespace ks::test
