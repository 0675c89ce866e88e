// A judged shift and the result popup's reward change several values; each reaches the save
// file in one write, so a kill between two writes can never keep the coins without the tier.
#include <gtest/gtest.h>

#include "data/save_format.h"
#include "hud_fixture.h"
#include "save_writes.h"
#include "shift/reward_arrow_rotation.h"

namespace ks::test {
namespace {

using ShiftCommit = ShiftTest;

// Plays one tier to a win and checks the coins, the level step, the tier step and the achievement
// in the same file text, write 0. Checking them in one text is the point: separate writes could
// each look right.
TEST_F(ShiftCommit, WonShiftIsOneWriteWithCoinsTierAndLevel) {
  Choose(MakeTier(Tiers::Type::Customer, 10, 4), 1, 0);
  const int coins = country().Coins();
  lm_->AddCoinTemerorily(40);
  // Recording starts after the shift's coins are added, so the count covers only what
  // LevelComplete writes.
  SaveWrites writes;
  lm_->LevelComplete(true, false);
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_EQ(writes.Attr(0, "Countries", "Country", "coins", 1), std::to_string(coins + 40));
  EXPECT_EQ(writes.Attr(0, "Countries", "Country", "currentLevel", 1), "2");
  // Two records use the same attribute name: the country's currentLevel moves on to 2, while the
  // level's own becomes 1 for the tier just won.
  EXPECT_EQ(writes.Attr(0, "LevelsRoot", "Level", "currentLevel", 1), "1");
  EXPECT_EQ(writes.Attr(0, "AchievementsRoot", "Achievement", "currentCount",
                        MyConstants::RestrauntRoyalty),
            "40");
}

TEST_F(ShiftCommit, LostShiftIsOneWriteWithEnergyAndItsTime) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 90));
  data().myUserStats.SetEnergy(5);
  data().myUserStats.SetBoostCount(BoostKind::Add30Seconds, 0);
  // Moves the clock an hour on, so a time stamp left from the setup would not match the one
  // expected below.
  tw_.AdvanceUtc(3600);
  SaveWrites writes;
  lm_->LevelComplete(false, false);
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_EQ(writes.Stat(0, "Energy"), "4");
  EXPECT_EQ(writes.Stat(0, "LastEnergyTimeSaved"),
            save::FormatDateTime(DateTimeFromMillis(world().utc().NowMillis())));
}

// Below the cap the clock is running: a lost shift takes a unit and leaves the stamp where the
// running unit's time began, so the minutes already earned toward it are kept.
TEST_F(ShiftCommit, ALossBelowFullEnergyKeepsTheTimeEarnedTowardTheNextUnit) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 90));
  data().myUserStats.SetEnergy(3);
  const DateTime started = DateTimeFromMillis(world().utc().NowMillis());
  data().myUserStats.SetLastEnergyTimeSaved(started);
  data().myUserStats.SetBoostCount(BoostKind::Add30Seconds, 0);
  tw_.AdvanceUtc(260);  // 4 min 20 s earned toward the fourth unit
  SaveWrites writes;
  lm_->LevelComplete(false, false);
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_EQ(writes.Stat(0, "Energy"), "2");
  EXPECT_EQ(writes.Stat(0, "LastEnergyTimeSaved"), save::FormatDateTime(started));
}

class ResultCommit : public HudTest {};

TEST_F(ResultCommit, WinWithItsGemAndTheVideoRewardAreOneWriteEach) {
  Open(MakeTier(Tiers::Type::Customer, 50, 6));
  LevelManager* lm = LevelManager::Instance.get();
  lm->AddCoinTemerorily(60);
  const int coins = lm->CurrentTotalCoins();
  const int gems = stats().Gems();
  {
    SaveWrites writes;
    CustomerController::OnLevelComplete.Raise(true, false);
    ASSERT_EQ(writes.count(), 1u);
    EXPECT_EQ(writes.Attr(0, "Countries", "Country", "coins", 1), std::to_string(coins + 60));
    EXPECT_EQ(writes.Attr(0, "LevelsRoot", "Level", "currentLevel", 1), "1");
    EXPECT_EQ(writes.Stat(0, "Gems"), std::to_string(gems + 1));
  }
  hud_gp_->rewardArrowRotation->currentMultiplierValue = 3;
  // The first recorder is gone by now. Its destructor sets the write observer to null, so one that
  // outlived this line would silence the new recorder.
  SaveWrites writes;
  hud_gp_->GiveReward_Coins2x();
  ASSERT_EQ(writes.count(), 1u);
  // The multiplier applies to the whole reward, not on top of it: 60 coins and 1 gem are already
  // paid, so tripling adds 120 and 2 more, giving 180 and 3 over the starting values.
  EXPECT_EQ(writes.Attr(0, "Countries", "Country", "coins", 1), std::to_string(coins + 3 * 60));
  EXPECT_EQ(writes.Stat(0, "Gems"), std::to_string(gems + 3));
}

}  // namespace
}  // namespace ks::test
