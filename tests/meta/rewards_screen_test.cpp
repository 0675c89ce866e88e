// The map's long-term rewards as they ship in content/scenes/SelectionScreen.json, played
// headless with the manual UTC clock: the cupcake bakery and its popups, the star badges and
// their popups, and the achievements panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/save_store.h"
#include "data/strings_manager.h"
#include "game/ui_handler.h"
#include "map_screen_fixture.h"
#include "meta/achievement_info.h"
#include "meta/bakery_popups.h"
#include "meta/cupcake_info.h"
#include "meta/cupcake_timer.h"
#include "meta/level_info.h"
#include "meta/star_info.h"
#include "meta/star_popups.h"
#include "meta/store_item_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/base/files.h"
#include "platform/core/singleton.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "shift/level_manager.h"
#include "test_world.h"

namespace ks::test {
namespace {

constexpr const char* kBakery = "Canvas/Bakery";
constexpr const char* kCollect = "Canvas/Bakery/Building/CollectButton";
constexpr const char* kCountdown = "Canvas/Bakery/Building/Timer";
constexpr const char* kUpgradePop = "Canvas/CupCakeUpgradeLayer/CupCakeUpgradePopup";
constexpr const char* kLimitPop = "Canvas/CupCakeLimitLayer/CupCakeLimitPopup";
constexpr const char* kLockPop = "Canvas/CupCakeLockLayer/CupCakeLockPopup";
// A prefix, not a whole path: the achievement's id is appended, so id 4 gives the object named
// Row4.
constexpr const char* kRows = "Canvas/AchievementsLayer/AchievementsPopup/List/Content/Row";
// In seconds, 4 * 3600, the unit that BatchStamp and AdvanceUtc take.
constexpr int64_t kFourHours = 14400;

// Drives the shipped map screen from a chosen save state. A case writes its values into the live
// data, calls Open() so that the scene's components start from them, then taps and reads back both
// the data and the visible texts. Values set after Open() are seen only once something refreshes
// the screen, so the order matters.
class RewardsScreenTest : public MapScreenTest {
 protected:
  void SetUp() override {
    MapScreenTest::SetUp();
    // A returning player on level 3.
    Returning();
    country().SetCurrentLevelNo(3);
  }

  // Dereferences the lookup without a check, so the id has to exist in the data.
  Data::Achievement& achievement(int id) { return *dm_->data.AchievementById(id); }

  // ---- the bakery ----
  CupCakeInfo* Bakery() { return Find(kBakery)->GetComponent<CupCakeInfo>(); }
  CupCakeTimer* Timer() { return Find(kBakery)->GetComponent<CupCakeTimer>(); }
  // The UTC clock is manual: AdvanceUtc moves it, while Seconds runs frames and leaves it where it
  // is. That is why stamps can be compared with Now() for exact equality even after frames have
  // run.
  DateTime Now() { return DateTimeFromMillis(tw_.utc().NowMillis()); }
  /// The save as a batch started (or, with the timer off, last finished) `secondsAgo` ago.
  void BatchStamp(int64_t secondsAgo, bool baking) {
    // A negative secondsAgo puts the stamp ahead of the clock, as after the device clock was set
    // back.
    stats().SetLastCupCakeTimeSaved(Now() - std::chrono::seconds(secondsAgo));
    stats().SetIsCupCakeTimerOn(baking);
  }
  std::string Countdown() { return TextOf(std::string(kCountdown) + "/Text"); }
  int Cupcakes() { return stats().BoostCount(BoostKind::CupCake); }
  // Gives exactly the number of cards needed, the lowest count that opens the bakery. The first
  // call may open the map through Bakery0(), so call this before writing the batch's stamp and
  // flag; otherwise that first map would start from them.
  void OpenBakery() { country().SetCommentCardCount(Bakery0().cardsNeeded); }
  struct Shipped {
    int cardsNeeded = 0;
    std::vector<CupCakeDetails> cupCakeDetails;
  };
  /// The shipped bakery's values, read from the scene once.
  const Shipped& Bakery0() {
    // The values are kept as copies in the fixture, so they stay usable when a later Open() loads
    // the scene again. GoogleTest builds a new fixture for each test, so the scene is read once
    // per test, not once per run.
    if (!bakery0_) {
      Open();
      bakery0_ = true;
      shipped_.cardsNeeded = Bakery()->cardsNeeded;
      shipped_.cupCakeDetails = Bakery()->cupCakeDetails;
    }
    return shipped_;
  }

  // ---- achievements ----
  AchievementInfo* Row(int id) {
    // A missing row gives null instead of a crash, which lets the check of the whole panel report
    // the id that is absent.
    GameObject* g = Find(kRows + std::to_string(id));
    return g ? g->GetComponent<AchievementInfo>() : nullptr;
  }
  /// Opens the achievements panel, with row `id` given these levels before it starts.
  void OpenPanel(int id = 0, std::vector<AchievementInfo::Upgrade> levels = {}) {
    // The levels have to be in place before the tap, because opening the panel is what works out
    // the row. With id 0 the shipped levels stay. The replacement lasts for this loaded scene, so
    // it is passed again after each Open().
    if (id) Row(id)->upgrade = levels;
    TapOn("Canvas/AchievementsButton");
  }

 private:
  bool bakery0_ = false;
  Shipped shipped_;
};

// ---- the bakery ----

TEST_F(RewardsScreenTest, ALockedBakeryStartsNothingWhateverTheSave) {
  const int needed = Bakery0().cardsNeeded;
  ASSERT_GT(needed, 0);
  country().SetCommentCardCount(needed - 1);
  // Five days is far past the four hours, so if the timer ran behind the lock this batch would
  // finish at once, and the flag and stamp checked below would change.
  BatchStamp(5 * 86400, /*baking=*/true);
  const DateTime stamp = stats().LastCupCakeTimeSaved();
  Open();
  tw_.Seconds(2);
  EXPECT_TRUE(Shown("Canvas/Bakery/UnderConstruction"));
  EXPECT_FALSE(Shown("Canvas/Bakery/Building"));
  EXPECT_FALSE(Shown("Canvas/Bakery/Glow")) << "a locked bakery finished a batch";
  EXPECT_TRUE(stats().IsCupCakeTimerOn());
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), stamp);
  TapOn("Canvas/Bakery/UnderConstruction");
  EXPECT_TRUE(UIHandler::IsShown(Find(kLockPop)));
  EXPECT_EQ(TextOf(std::string(kLockPop) + "/Message"),
            "You have " + std::to_string(needed - 1) + "/" + std::to_string(needed) + " cards");
}

// A ready batch is a reward earned: it stays ready, in the save, over leaving the map and over
// a restart, until it is collected; no new batch is baked over it.
TEST_F(RewardsScreenTest, AReadyBatchStaysReadyUntilCollectedAcrossVisitsAndRestarts) {
  OpenBakery();
  // One minute past the four hours: the batch finishes as the map opens, which turns the running
  // timer into a ready batch.
  BatchStamp(kFourHours + 60, /*baking=*/true);
  stats().SetBoostCount(BoostKind::CupCake, 2);
  Open();
  tw_.Frames(2);
  ASSERT_TRUE(Shown(kCollect));
  EXPECT_TRUE(stats().CupCakeBatchReady());
  // Away for a day, and the save read again as a new start reads it.
  tw_.AdvanceUtc(86400);
  // The save file is read into a copy, so the check of what reached the disk does not disturb the
  // live data that the second visit goes on with.
  Data reread = dm_->data;
  const SaveReadResult read = ReadSaveText(
      reread, files::ReadAll(SaveStore::PathForDocumentsFile(SaveStore::saveFileName)).value_or(""),
      "GameData.dat");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_TRUE(reread.myUserStats.CupCakeBatchReady());
  EXPECT_FALSE(reread.myUserStats.IsCupCakeTimerOn());
  // A day has passed since the batch became ready, enough for six more batches of four hours. The
  // ready one must still be there, alone, with the timer off.
  Open();
  tw_.Frames(2);
  EXPECT_TRUE(Shown(kCollect)) << "the ready batch was lost";
  EXPECT_TRUE(Shown("Canvas/Bakery/Glow"));
  EXPECT_FALSE(stats().IsCupCakeTimerOn()) << "a new batch was started over the ready one";
  TapOn(kCollect);
  EXPECT_EQ(Cupcakes(), 2 + Bakery()->BatchSize());
  EXPECT_FALSE(stats().CupCakeBatchReady());
  EXPECT_TRUE(stats().IsCupCakeTimerOn());
  // Collecting is what starts the next batch, so its stamp is the moment of the tap, not the
  // finish a day earlier.
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), Now());
}

TEST_F(RewardsScreenTest, ABatchStartedOneSecondShortOfFourHoursAgoShowsOneSecondAndThenFinishes) {
  OpenBakery();
  // 14399 of the 14400 seconds are gone, so one second is left to bake.
  BatchStamp(kFourHours - 1, /*baking=*/true);
  Open();
  EXPECT_TRUE(Shown("Canvas/Bakery/Building"));
  EXPECT_EQ(Countdown(), "0h 00m 01s");
  // About 0.05 s remains and the text still says 01s: the countdown rounds up, so it does not show
  // zero while the batch is baking.
  tw_.Seconds(0.95);
  EXPECT_TRUE(stats().IsCupCakeTimerOn());
  EXPECT_EQ(Countdown(), "0h 00m 01s");
  EXPECT_FALSE(Shown(kCollect));
  // Now 1.05 s of frames have run, past the one second left. The timer finishes while the map is
  // open, without a new Open() and without the UTC clock moving.
  tw_.Seconds(0.1);
  EXPECT_FALSE(stats().IsCupCakeTimerOn());
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), Now());
  EXPECT_TRUE(Shown("Canvas/Bakery/Glow"));
  EXPECT_TRUE(Shown(kCollect));
  EXPECT_FALSE(Shown(kCountdown));
}

TEST_F(RewardsScreenTest, ABatchFromFiveDaysAgoFinishesOnTheFirstFrameAndTheNextTakesFourHours) {
  OpenBakery();
  // 432000 s away would hold thirty batches, but the bakery bakes one and waits, so the collection
  // below adds a single batch.
  BatchStamp(5 * 86400, /*baking=*/true);
  const int before = Cupcakes();
  Open();
  EXPECT_FALSE(stats().IsCupCakeTimerOn());
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), Now()) << "the stamp is the finish moment";
  ASSERT_TRUE(Shown(kCollect));
  // The pause sets the finish and the collection 30 s apart. Without it, a next batch wrongly
  // counted from the finish would still match the stamp checked below.
  tw_.AdvanceUtc(30);  // the player looks at it a while
  TapOn(kCollect);
  EXPECT_EQ(Cupcakes(), before + Bakery0().cupCakeDetails[0].qtyBefore);
  EXPECT_EQ(TextOf("Canvas/TopBar/Cupcakes/Qty"), std::to_string(Cupcakes()));
  EXPECT_FALSE(Shown(kCollect));
  EXPECT_FALSE(Shown("Canvas/Bakery/Glow"));
  EXPECT_TRUE(Shown(kCountdown));
  EXPECT_TRUE(stats().IsCupCakeTimerOn());
  const DateTime collected = stats().LastCupCakeTimeSaved();
  EXPECT_EQ(collected, Now());
  EXPECT_EQ(Countdown(), "4h 00m 00s");
  // The next batch runs exactly 14400 s from the collection: one second short, it still bakes.
  tw_.AdvanceUtc(kFourHours - 1);
  Open();
  EXPECT_EQ(Countdown(), "0h 00m 01s");
  // Slightly more than the one second left, so that frame rounding cannot leave the batch just
  // short of its end.
  tw_.Seconds(1.05);
  EXPECT_FALSE(stats().IsCupCakeTimerOn());
  EXPECT_TRUE(Shown(kCollect));
}

// The bakery starts an idle timer before the timer measures the time away: a batch that
// finished days ago and was never collected is gone, and the new one runs the full four hours
// from the visit, as the saved stamp says, so a restart shows the same countdown.
TEST_F(RewardsScreenTest, AnIdleBakeryStartsAFullBatchWhenTheMapOpens) {
  OpenBakery();
  // Sets the stamp and the timer flag but marks no batch as ready, which is the difference from
  // the save in the ready-batch case above.
  BatchStamp(3 * 86400, /*baking=*/false);
  const int before = Cupcakes();
  Open();
  tw_.Seconds(1);
  EXPECT_TRUE(stats().IsCupCakeTimerOn());
  // The second of frames above did not move the UTC clock, so the stamp still equals the moment
  // the map opened, while the countdown has gone from 14400 to 14399 s, shown as 3h 59m 59s.
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), Now());
  EXPECT_FALSE(Shown(kCollect)) << "the old stamp was counted for the new batch";
  EXPECT_EQ(Countdown(), "3h 59m 59s");
  EXPECT_EQ(Cupcakes(), before);
  // The new visit measures from the saved stamp, so 14400 - 3600 s are left. The second of frames
  // from the first visit is not part of the save and does not count.
  tw_.AdvanceUtc(3600);
  Open();
  EXPECT_EQ(Countdown(), "3h 00m 00s");
}

// The same whichever of the two starts first: here the timer comes before the bakery.
TEST_F(RewardsScreenTest, TheBakeryStartsItsBatchBeforeTheTimerMeasuresWhateverTheirOrder) {
  OpenBakery();
  BatchStamp(3 * 86400, /*baking=*/false);
  GameObject* bakery = world().CreateObject("OtherBakery");
  // The object stays inactive while both components are added and the bakery gets its values, so
  // they start together on activation with the details filled in. The timer is added first to give
  // it the earlier turn.
  bakery->SetActive(false);
  auto* timer = bakery->AddComponent<CupCakeTimer>();
  auto* info = bakery->AddComponent<CupCakeInfo>();
  info->cardsNeeded = Bakery0().cardsNeeded;
  info->cupCakeDetails = Bakery0().cupCakeDetails;
  bakery->SetActive(true);
  tw_.Frames(2);
  EXPECT_TRUE(stats().IsCupCakeTimerOn());
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), Now());
  // Measured from the three-day-old stamp, nothing would be left. The margin of one second covers
  // the two frames that have run.
  EXPECT_GT(timer->timeRemaining, MyConstants::CupCakeTimeDuration - 1);
}

// The device clock moved back two hours while a batch baked: the batch counts from now, so
// four hours later it is done rather than two hours short.
TEST_F(RewardsScreenTest, ABatchStampAheadOfTheClockCountsFromNow) {
  OpenBakery();
  BatchStamp(-2 * 3600, /*baking=*/true);
  Open();
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), Now());
  EXPECT_EQ(Countdown(), "4h 00m 00s");
  // Four hours and a second after the corrected stamp. Counted from the old stamp, two hours
  // ahead, just 2h 00m 01s would have passed and the batch would still bake.
  tw_.AdvanceUtc(kFourHours + 1);
  Open();
  EXPECT_FALSE(stats().IsCupCakeTimerOn());
  EXPECT_TRUE(Shown(kCollect));
}

TEST_F(RewardsScreenTest, RefreshingTheBakeryNeverRestartsARunningBatch) {
  OpenBakery();
  BatchStamp(600, /*baking=*/true);
  const DateTime stamp = stats().LastCupCakeTimeSaved();
  Open();
  tw_.Seconds(1);
  const float left = Timer()->timeRemaining;
  // The clock moves on without a new visit, so a call below that stamped the batch again, or
  // measured the time again, would change the stamp or the time left.
  tw_.AdvanceUtc(100);
  for (int i = 0; i < 3; ++i) {
    Bakery()->UpdateUI();
    Timer()->StartTimer();
    Timer()->ResetTimer();
  }
  EXPECT_EQ(stats().LastCupCakeTimeSaved(), stamp);
  EXPECT_FLOAT_EQ(Timer()->timeRemaining, left);
  // 14400 - 600 leaves 13800 s, and one second of frames makes it 13799, which is 3h 49m 59s. The
  // 100 s on the UTC clock are not in it, since no call measured again.
  EXPECT_EQ(Countdown(), "3h 49m 59s");
}

TEST_F(RewardsScreenTest, ACollectedBatchIsTheLevelsSizeWithoutACap) {
  const std::vector<CupCakeDetails> d = Bakery0().cupCakeDetails;
  // Guards the indexes up to 4 used in the cases below.
  ASSERT_GE(d.size(), 5u);
  struct Case {
    int level, owned, adds;
  };
  // Below the top, a level bakes the qtyBefore of its own entry. Level 5 has no entry of its own,
  // so it bakes the qtyAfter of the last one. The case with 24 owned starts one short of the 25
  // that the upgrade popup names, so the batch goes past that number and must still be added in
  // full.
  for (Case c :
       {Case{0, 3, d[0].qtyBefore}, Case{2, 3, d[2].qtyBefore}, Case{4, 10, d[4].qtyBefore},
        Case{5, 3, d[4].qtyAfter}, Case{5, 24, d[4].qtyAfter}}) {
    OpenBakery();
    stats().SetCupCakeBoostCurrentLevel(c.level);
    stats().SetBoostCount(BoostKind::CupCake, c.owned);
    BatchStamp(kFourHours + 5, /*baking=*/true);
    Open();
    // PlayCount is a running total over the loop, so the checks compare it with the value before
    // the tap.
    const size_t heard = HeadlessAudioOf(world())->PlayCount("TakeReward");
    TapOn(kCollect);
    EXPECT_EQ(Cupcakes(), c.owned + c.adds) << "level " << c.level;
    EXPECT_EQ(HeadlessAudioOf(world())->PlayCount("TakeReward"), heard + 1);
    // A second collection of the same batch gives nothing.
    Find("Canvas")->GetComponent<BakeryPopups>()->CupCakeCollectClick(Bakery());
    EXPECT_EQ(Cupcakes(), c.owned + c.adds) << "level " << c.level;
    EXPECT_EQ(HeadlessAudioOf(world())->PlayCount("TakeReward"), heard + 1);
  }
}

TEST_F(RewardsScreenTest, TheUpgradePopupSellsALevelForGemsUpToTheTop) {
  const std::vector<CupCakeDetails> d = Bakery0().cupCakeDetails;
  OpenBakery();
  stats().SetCupCakeBoostCurrentLevel(3);
  // Enough for the first purchase and one gem short for the second: after paying d[3].costInGems,
  // d[4].costInGems - 1 gems are left.
  stats().SetGems(d[3].costInGems + d[4].costInGems - 1);
  stats().SetBoostCount(BoostKind::CupCake, 7);
  Open();
  TapOn("Canvas/Bakery/Building/UpgradeSign");
  const std::string pop = kUpgradePop;
  ASSERT_TRUE(UIHandler::IsShown(Find(pop)));
  EXPECT_EQ(TextOf(pop + "/Owned"), "You own 7/25 cupcakes");
  EXPECT_EQ(TextOf(pop + "/Batch/Before"), std::to_string(d[3].qtyBefore));
  EXPECT_EQ(TextOf(pop + "/Batch/After"), std::to_string(d[3].qtyAfter));
  EXPECT_EQ(TextOf(pop + "/BuyButton/Cost"), std::to_string(d[3].costInGems));
  // Level 3 to 4: the gems are spent only after the question, which names them and the batch.
  const std::string ask = "Canvas/CupCakeConfirmLayer/CupCakeConfirmPopup";
  TapOn(pop + "/BuyButton");
  // Asking the question must change nothing, neither the level nor the gems.
  EXPECT_EQ(stats().CupCakeBoostCurrentLevel(), 3);
  EXPECT_EQ(stats().Gems(), d[3].costInGems + d[4].costInGems - 1);
  ASSERT_TRUE(UIHandler::IsShown(Find(ask)));
  EXPECT_EQ(TextOf(ask + "/Message"), "Spend " + std::to_string(d[3].costInGems) +
                                          " gems to bake " + std::to_string(d[3].qtyAfter) +
                                          " cupcakes a batch instead of " +
                                          std::to_string(d[3].qtyBefore) + "?");
  TapOn(ask + "/NoButton");
  tw_.Seconds(0.5);  // its scale-out ends
  EXPECT_FALSE(UIHandler::IsShown(Find(ask)));
  EXPECT_EQ(stats().Gems(), d[3].costInGems + d[4].costInGems - 1) << "no is no";
  TapOn(pop + "/BuyButton");
  TapOn(ask + "/YesButton");
  tw_.Seconds(0.5);
  EXPECT_FALSE(UIHandler::IsShown(Find(ask)));
  EXPECT_EQ(stats().CupCakeBoostCurrentLevel(), 4);
  EXPECT_EQ(stats().Gems(), d[4].costInGems - 1);
  EXPECT_EQ(TextOf("Canvas/TopBar/Gems/Qty"), std::to_string(d[4].costInGems - 1));
  // The open popup has moved on to the next level's price without being closed and opened again.
  EXPECT_EQ(TextOf(pop + "/BuyButton/Cost"), std::to_string(d[4].costInGems));
  // One gem short: no question, the out-of-gems popup, nothing spent.
  TapOn(pop + "/BuyButton");
  EXPECT_EQ(stats().CupCakeBoostCurrentLevel(), 4);
  EXPECT_EQ(stats().Gems(), d[4].costInGems - 1);
  EXPECT_FALSE(UIHandler::IsShown(Find(ask)));
  EXPECT_TRUE(Shown("Canvas/OutOfGemsLayer/OutOfGemsPopup"));
  // Hidden directly, so that it does not stand in front of the next tap on the buy button.
  Find("Canvas/OutOfGemsLayer/OutOfGemsPopup")->SetActive(false);
  // Level 4 to 5: the fully-upgraded panel, no price, and the sign goes.
  stats().SetGems(d[4].costInGems);
  TapOn(pop + "/BuyButton");
  TapOn(ask + "/YesButton");
  tw_.Seconds(0.5);
  EXPECT_EQ(stats().CupCakeBoostCurrentLevel(), 5);
  // The purse held exactly the price, so a purchase that leaves zero gems is allowed.
  EXPECT_EQ(stats().Gems(), 0);
  EXPECT_TRUE(Shown(pop + "/FullyUpgraded"));
  EXPECT_FALSE(Shown(pop + "/Batch"));
  EXPECT_FALSE(Shown(pop + "/BuyButton"));
  EXPECT_EQ(TextOf(pop + "/FullyUpgraded/Qty"), std::to_string(d[4].qtyAfter));
  EXPECT_FALSE(Shown("Canvas/Bakery/Building/UpgradeSign"));
  // Buying at the top does nothing.
  stats().SetGems(1000);
  // The buy button is hidden at the top level, so the handler is called directly. It has to hold
  // the limit itself and not lean on the button being gone.
  Find("Canvas")->GetComponent<BakeryPopups>()->CupCakePopUpgradeClick(Bakery());
  EXPECT_EQ(stats().Gems(), 1000);
  EXPECT_EQ(stats().CupCakeBoostCurrentLevel(), 5);
}

TEST_F(RewardsScreenTest, AtTheTopLevelTheSignIsHiddenAndWithAFullShelfOnlyTheLimitShows) {
  OpenBakery();
  stats().SetCupCakeBoostCurrentLevel(5);
  stats().SetBoostCount(BoostKind::CupCake, MyConstants::MaxCupCakeCount);
  Open();
  EXPECT_FALSE(Shown("Canvas/Bakery/Building/UpgradeSign"));
  // The tap goes to the building because the sign is hidden at this level. With a full shelf and
  // nothing left to upgrade, the limit popup takes the place of the upgrade popup.
  TapOn("Canvas/Bakery/Building");
  EXPECT_TRUE(UIHandler::IsShown(Find(kLimitPop)));
  EXPECT_FALSE(UIHandler::IsShown(Find(kUpgradePop)));
}

// ---- star badges ----

constexpr const char* kBadge = "Canvas/MapView/MapContent/District1/Header/StarBadge1";

// The badge's star follows the lowest tier in its run, and the popup counts the levels that
// already meet the next star.
TEST_F(RewardsScreenTest, TheFirstBadgeFollowsTheTiersOfItsRun) {
  struct Case {
    const char* label;
    std::vector<int> tiers;  // levels 1 to 10
    const char* picture;
    const char* title;
    const char* completed;
    bool button;
  };
  // In the bronze case the lowest tier is 1 and five levels have tier 2 or more, hence 5/10
  // towards silver. A single level at 0 holds the badge at none, with 9/10 towards bronze. In the
  // silver case one level has tier 3, hence 1/10 towards golden.
  const std::vector<Case> cases = {
      {"bronze",
       {3, 3, 2, 2, 2, 1, 1, 1, 1, 1},
       "StarBronze",
       "Next: silver star",
       "Completed 5/10",
       true},
      {"one level at none",
       {3, 3, 3, 3, 3, 3, 3, 3, 3, 0},
       "StarNone",
       "Next: bronze star",
       "Completed 9/10",
       true},
      {"silver",
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 3},
       "StarSilver",
       "Next: golden star",
       "Completed 1/10",
       true},
      {"golden",
       {3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
       "StarGold",
       "Next: golden star",
       "Completed 10/10",
       false},
  };
  for (const Case& c : cases) {
    country().SetCurrentLevelNo(10);
    country().SetCommentCardCount(10);
    for (int level = 1; level <= 10; ++level)
      country().LevelById(level)->SetCurrentTierLevel(c.tiers[static_cast<size_t>(level - 1)]);
    Open();
    StarInfo* badge = Find(kBadge)->GetComponent<StarInfo>();
    ASSERT_EQ(badge->levelNoStart, 1);
    ASSERT_EQ(badge->levelNoEnd, 10);
    EXPECT_TRUE(Shown(std::string(kBadge) + "/Star")) << c.label;
    EXPECT_FALSE(Shown(std::string(kBadge) + "/Gift")) << c.label;
    EXPECT_EQ(badge->starImg->sprite.name, c.picture) << c.label;
    EXPECT_EQ(badge->starButton->interactable, c.button) << c.label;
    // A golden badge's button is off, so there is no popup to open. The title and completed text
    // of that case are not compared.
    if (!c.button) continue;
    TapOn(std::string(kBadge) + "/Star");
    const std::string pop = "Canvas/StarLayer/StarPopup";
    ASSERT_TRUE(UIHandler::IsShown(Find(pop))) << c.label;
    EXPECT_EQ(TextOf(pop + "/Title"), c.title) << c.label;
    EXPECT_EQ(TextOf(pop + "/Info").rfind("Win ", 0), 0u) << TextOf(pop + "/Info");
    // Dropping the six characters of "Next: " leaves the star's name, which the info text must
    // also contain.
    EXPECT_NE(TextOf(pop + "/Info").find(std::string(c.title).substr(6)), std::string::npos)
        << TextOf(pop + "/Info");
    EXPECT_EQ(TextOf(pop + "/Levels"), c.completed) << c.label;
    const StarPopups* popups = Find("Canvas")->GetComponent<StarPopups>();
    // starType is the next star, counted from 1 (2 for silver), so the picture lists are read one
    // lower.
    const size_t s = static_cast<size_t>(badge->starType - 1);
    EXPECT_EQ(Find(pop + "/Star")->GetComponent<Image>()->sprite.name, popups->starSpr[s].name);
    EXPECT_EQ(Find(pop + "/Pin")->GetComponent<Image>()->sprite.name, popups->pinSpr[s].name);
  }
}

TEST_F(RewardsScreenTest, ABadgeShortOfItsLevelShowsTheLockAndShortOfCardsTheGift) {
  // One level short: the lock, naming the level needed.
  Open();
  const StarInfo* shipped = Find(kBadge)->GetComponent<StarInfo>();
  // The numbers are copied out because the scene is loaded again below, after which the badge
  // found here must not be used.
  const int levelNeeded = shipped->levelNeeded, cardsNeeded = shipped->cardsNeeded;
  ASSERT_GT(cardsNeeded, 0);
  country().SetCurrentLevelNo(levelNeeded - 1);
  // More cards than needed, so the level is the one thing still missing and the lock cannot be due
  // to the cards.
  country().SetCommentCardCount(cardsNeeded + 5);
  Open();
  EXPECT_TRUE(Shown(std::string(kBadge) + "/Lock"));
  EXPECT_FALSE(Shown(std::string(kBadge) + "/Star"));
  TapOn(std::string(kBadge) + "/Lock");
  EXPECT_EQ(TextOf("Canvas/StarLockLayer/StarLockPopup/Message"),
            "Complete level " + std::to_string(levelNeeded) + " to unlock");
  // The level reached, one card short: the gift.
  country().SetCurrentLevelNo(levelNeeded);
  country().SetCommentCardCount(cardsNeeded - 1);
  Open();
  EXPECT_TRUE(Shown(std::string(kBadge) + "/Gift"));
  EXPECT_FALSE(Shown(std::string(kBadge) + "/Star"));
  TapOn(std::string(kBadge) + "/Gift");
  EXPECT_EQ(
      TextOf("Canvas/StarCardsLayer/StarCardsPopup/Message"),
      "You have " + std::to_string(cardsNeeded - 1) + "/" + std::to_string(cardsNeeded) + " cards");
}

// A badge worked out again (a refresh of the map) still names the next star, not one past
// the golden star.
TEST_F(RewardsScreenTest, ABadgeRefreshedAgainNamesTheSameNextStar) {
  // The first five levels have tier 2 and the others tier 1: a bronze badge, halfway to silver.
  country().SetCurrentLevelNo(10);
  country().SetCommentCardCount(10);
  for (int level = 1; level <= 10; ++level)
    country().LevelById(level)->SetCurrentTierLevel(level <= 5 ? 2 : 1);
  Open();
  StarInfo* badge = Find(kBadge)->GetComponent<StarInfo>();
  // Each refresh has to work out starType from the tiers again. If it added to the value already
  // there, the type would climb past 2 and the popup would name the wrong star.
  badge->UpdateUI();
  badge->UpdateUI();
  EXPECT_EQ(badge->starType, 2);
  TapOn(std::string(kBadge) + "/Star");
  EXPECT_EQ(TextOf("Canvas/StarLayer/StarPopup/Title"), "Next: silver star");
  EXPECT_EQ(TextOf("Canvas/StarLayer/StarPopup/Levels"), "Completed 5/10");
}

TEST_F(RewardsScreenTest, EveryRestaurantHasABadgeAndTheBadgesCoverTheMapWithoutGaps) {
  Open();
  auto badges = world().FindObjectsOfType<StarInfo>(/*includeInactive=*/true);
  ASSERT_FALSE(badges.empty());
  // The search does not promise map order, and the walk below needs the runs in order of their
  // first level.
  std::sort(badges.begin(), badges.end(),
            [](const StarInfo* a, const StarInfo* b) { return a->levelNoStart < b->levelNoStart; });
  int next = 1;
  for (const StarInfo* b : badges) {
    // Each run starts right after the one before it. A gap would leave levels that count for no
    // badge, and an overlap would count a level twice.
    EXPECT_EQ(b->levelNoStart, next) << b->gameObject().Path();
    EXPECT_GE(b->levelNoEnd, b->levelNoStart);
    EXPECT_LE(b->levelNeeded, b->levelNoEnd) << "a badge that opens after its run";
    next = b->levelNoEnd + 1;
  }
  // After the last badge, next is one past its final level, so this holds only if the runs reach
  // exactly the last pin.
  EXPECT_EQ(next, static_cast<int>(screen_->levelsPins.size()) + 1);
  for (int district = 1; district <= 4; ++district)
    EXPECT_TRUE(Find("Canvas/MapView/MapContent/District" + std::to_string(district) + "/Header")
                    ->GetComponentInChildren<StarInfo>(/*includeInactive=*/true))
        << "district " << district;
}

// ---- achievements ----

using Up = AchievementInfo::Upgrade;
using RT = AchievementInfo::RewardType;
// Each entry is the target, the reward and its type. The targets 10, 50 and 100 keep the sums in
// the cases below easy to follow.
const std::vector<Up> kTens = {{10, 20, RT::Gems}, {50, 30, RT::Gems}, {100, 40, RT::Gems}};

TEST_F(RewardsScreenTest, ACountPastTheFirstTargetGainsOneLevelAndKeepsTheSurplus) {
  Open();
  ASSERT_NE(LevelManager::Instance, nullptr);
  // Adds to the count as a served shift would. Levels are gained when the panel works out its
  // rows, so the count stays 23 until it opens.
  LevelManager::Instance->CheckAchievement(MyConstants::ServerSupreme, 23);
  EXPECT_EQ(achievement(4).CurrentCount(), 23) << "the hook levels nothing up";
  EXPECT_EQ(achievement(4).CurrentAchievementLevel(), 0);
  OpenPanel(4, kTens);
  AchievementInfo* row = Row(4);
  EXPECT_EQ(achievement(4).CurrentAchievementLevel(), 1);
  // Reaching a level takes its target off the count: 23 - 10 = 13, and the row then shows those 13
  // against the next target, 50.
  EXPECT_EQ(achievement(4).CurrentCount(), 13);
  EXPECT_TRUE(achievement(4).GotReward());
  EXPECT_TRUE(Shown(std::string(kRows) + "4/TakeReward"));
  EXPECT_EQ(row->targetTxt->text, "13/50");
  EXPECT_FLOAT_EQ(row->barFillamountImg->fillAmount(), 13.0f / 50.0f);
  EXPECT_EQ(row->descriptionText->text, row->description + " 50 " + row->descriptionHelper);
  EXPECT_TRUE(Shown(std::string(kRows) + "4/Star1"));
  EXPECT_FALSE(Shown(std::string(kRows) + "4/Star2"));
  EXPECT_TRUE(Shown(std::string(kRows) + "4/Trophy"));
  EXPECT_EQ(row->trophyGO->GetComponent<Image>()->sprite.name, row->trophies[0].name);
}

TEST_F(RewardsScreenTest, ACountOf160NeedsThreeVisitsToReachTheTop) {
  achievement(4).SetCurrentCount(160);
  struct Visit {
    int level, count;
    const char* target;
  };
  // A visit gains one level at most: 160 - 10 = 150, then 150 - 50 = 100, then 100 - 100 = 0. No
  // reward is taken in between, so an unclaimed reward does not hold the next level back. At the
  // top the text and bar show the last target as full, although the count is 0.
  for (Visit v : {Visit{1, 150, "150/50"}, Visit{2, 100, "100/100"}, Visit{3, 0, "100/100"}}) {
    Open();
    OpenPanel(4, kTens);
    EXPECT_EQ(achievement(4).CurrentAchievementLevel(), v.level);
    EXPECT_EQ(achievement(4).CurrentCount(), v.count);
    EXPECT_EQ(achievement(4).FullyUpgraded(), v.level == 3);
    EXPECT_EQ(Row(4)->targetTxt->text, v.target) << "level " << v.level;
    for (int s = 1; s <= 3; ++s)
      EXPECT_EQ(Shown(std::string(kRows) + "4/Star" + std::to_string(s)), s <= v.level);
  }
  EXPECT_FLOAT_EQ(Row(4)->barFillamountImg->fillAmount(), 1.0f);
  EXPECT_EQ(Row(4)->trophyGO->GetComponent<Image>()->sprite.name, Row(4)->trophies[2].name);
  // A fourth visit changes nothing.
  Open();
  OpenPanel(4, kTens);
  EXPECT_EQ(achievement(4).CurrentAchievementLevel(), 3);
  EXPECT_EQ(achievement(4).CurrentCount(), 0);
}

TEST_F(RewardsScreenTest, ARewardIsPaidOnceAndTheCountersShowItAtOnce) {
  struct Case {
    RT type;
    int reward;
  };
  for (Case c : {Case{RT::Coins, 500}, Case{RT::Gems, 7}}) {
    // Both passes share one save, so the count, level and reward mark are set back for the second.
    // A count of 10 meets the target exactly, which is enough for the level.
    achievement(6).SetCurrentCount(10);
    achievement(6).SetCurrentAchievementLevel(0);
    achievement(6).SetGotReward(false);
    Open();
    OpenPanel(6, {{10, c.reward, c.type}, {50, 1, RT::Gems}, {100, 1, RT::Gems}});
    // Read after the panel opens, so the differences below come from the claim alone.
    const int coins = country().Coins(), gems = stats().Gems();
    const size_t heard = HeadlessAudioOf(world())->PlayCount("TakeReward");
    TapOn(std::string(kRows) + "6/TakeReward");
    EXPECT_EQ(HeadlessAudioOf(world())->PlayCount("TakeReward"), heard + 1);
    const bool isCoins = c.type == RT::Coins;
    EXPECT_EQ(country().Coins(), coins + (isCoins ? c.reward : 0));
    EXPECT_EQ(stats().Gems(), gems + (isCoins ? 0 : c.reward));
    EXPECT_EQ(TextOf("Canvas/TopBar/Coins/Qty"), std::to_string(country().Coins()));
    EXPECT_EQ(TextOf("Canvas/TopBar/Gems/Qty"), std::to_string(stats().Gems()));
    EXPECT_FALSE(achievement(6).GotReward());
    EXPECT_FALSE(Shown(std::string(kRows) + "6/TakeReward"));
    // Taken: a second claim pays nothing, and sounds no reward.
    Row(6)->ClaimReward();
    // The reward mark was cleared by the first claim. The button is hidden by now, so the row is
    // called directly to show that the claim itself checks the mark.
    EXPECT_EQ(HeadlessAudioOf(world())->PlayCount("TakeReward"), heard + 1);
    EXPECT_EQ(country().Coins(), coins + (isCoins ? c.reward : 0));
    EXPECT_EQ(stats().Gems(), gems + (isCoins ? 0 : c.reward));
  }
}

TEST_F(RewardsScreenTest, ASingleStepAchievementGoesStraightToTheTopWithTheLastReward) {
  // A single-step achievement is measured against the first target and then jumps to level 3: 12 -
  // 10 leaves 2. The reward is that of the last entry, here 300 coins, and not the first entry's
  // gem.
  achievement(13).SetIsSingleUpgrade(true);
  achievement(13).SetCurrentCount(12);
  Open();
  OpenPanel(13, {{10, 1, RT::Gems}, {50, 2, RT::Gems}, {100, 300, RT::Coins}});
  EXPECT_EQ(achievement(13).CurrentAchievementLevel(), 3);
  EXPECT_TRUE(achievement(13).FullyUpgraded());
  EXPECT_EQ(achievement(13).CurrentCount(), 2);
  for (int s = 1; s <= 3; ++s)
    EXPECT_TRUE(Shown(std::string(kRows) + "13/Star" + std::to_string(s)));
  EXPECT_EQ(Row(13)->trophyGO->GetComponent<Image>()->sprite.name, Row(13)->trophies[2].name);
  const int coins = country().Coins();
  TapOn(std::string(kRows) + "13/TakeReward");
  EXPECT_EQ(country().Coins(), coins + 300);
}

// Upgrades are bought in the store, with the achievements panel closed: each counts its coins.
TEST_F(RewardsScreenTest, KitchenUpgradesCountForToughTechieWhereverTheyAreBought) {
  country().SetCurrentLevelNo(4);
  country().SetCoins(50000);
  Open();
  tw_.Tap(&screen_->PinInfo(1)->gameObject());
  tw_.Seconds(0.7);
  TapOn("Canvas/TargetLayer/TargetPopup/TargetPanel/UpgradeButton");
  const std::string item = "Canvas/StoreLayer/Store1/Items/Item1";
  // The achievement counts the coins spent, not the number of upgrades, so the first upgrade's
  // cost is the amount expected below.
  const int cost = Find(item)->GetComponent<StoreItemInfo>()->upgrade[0].cost;
  TapOn(item);
  TapOn("Canvas/StoreItemLayer/StoreItemInfoPopup/UpgradeButton");
  EXPECT_EQ(achievement(8).CurrentCount(), cost) << "the closed panel's row counted nothing";
  // The row shows it when the panel is next drawn.
  Row(8)->UpdateInfo();
  EXPECT_EQ(Row(8)->targetTxt->text,
            std::to_string(cost) + "/" + std::to_string(Row(8)->upgrade[0].target));
}

// "Win gold trophies" counts the gold star badges: each badge once, however often the panel is
// drawn.
TEST_F(RewardsScreenTest, BestOfBestCountsEachGoldStarBadgeOnce) {
  Open();
  auto badges = world().FindObjectsOfType<StarInfo>(/*includeInactive=*/true);
  // A second badge is needed because the player is placed on the level after the first badge's
  // run.
  ASSERT_GE(badges.size(), 2u);
  std::sort(badges.begin(), badges.end(),
            [](const StarInfo* a, const StarInfo* b) { return a->levelNoStart < b->levelNoStart; });
  const StarInfo* first = badges[0];
  const int start = first->levelNoStart, end = first->levelNoEnd;
  // Past the whole run, so the first badge is held back by the tiers of its levels and not by the
  // player's level.
  country().SetCurrentLevelNo(end + 1);
  OpenPanel();
  EXPECT_EQ(achievement(MyConstants::BestOfBest).CurrentCount(), 0);
  // Every level of the first badge's run won to its last tier: that badge is gold.
  for (int level = start; level <= end; ++level)
    country().LevelById(level)->SetCurrentTierLevel(MyConstants::maxTierCount);
  // The map is opened again so that the badges are worked out from the new tiers before the panel
  // counts the gold ones.
  Open();
  OpenPanel();
  EXPECT_EQ(achievement(MyConstants::BestOfBest).CurrentCount(), 1);
  EXPECT_EQ(Row(MyConstants::BestOfBest)->targetTxt->text,
            "1/" + std::to_string(Row(MyConstants::BestOfBest)->upgrade[0].target));
  // Another visit and an extra UpdateInfo() give the same badge two more chances to be counted.
  // The count must stay 1, so it cannot simply grow each time the panel is drawn.
  Open();
  OpenPanel();
  Row(MyConstants::BestOfBest)->UpdateInfo();
  EXPECT_EQ(achievement(MyConstants::BestOfBest).CurrentCount(), 1) << "a badge counted twice";
}

TEST_F(RewardsScreenTest, ThePanelHoldsEveryAchievementWithThreeRisingLevels) {
  Open();
  // BestOfBest serves as the highest id here, and the ids must run from 1 without gaps. An
  // achievement added after it is not covered until this bound moves.
  for (int id = 1; id <= MyConstants::BestOfBest; ++id) {
    AchievementInfo* row = Row(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->id, id);
    ASSERT_EQ(row->upgrade.size(), 3u) << id;
    EXPECT_FALSE(row->descriptionHelper.empty()) << id;
    // The title on screen is compared with the tagline in the data, so a row placed under the
    // wrong id is noticed.
    EXPECT_EQ(TextOf(std::string(kRows) + std::to_string(id) + "/Title"), achievement(id).tagline);
  }
}

}  // namespace
}  // namespace ks::test
