#pragma once
// The player's progress in memory: user statistics, the world (country, kitchen stores and their
// upgradable items, star badges, levels) and the achievements.
//
// The lists come from the shipped data asset (game_data_asset.h) and keep their shape for the
// whole run; an entry's id is its 1-based position. Progress fields are read and changed through
// their properties: a persisting setter stores the value and at once rewrites that one attribute
// of the save file through the current SaveStore (data_manager.h); a memory-only setter stores
// the value and nothing else. The plain fields are public so the asset loader and the save file
// reader can fill them; game code changes progress through the setters only.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "data/boost_kind.h"

namespace ks {

/// A UTC clock value to whole seconds, as the save file keeps it.
using DateTime = std::chrono::sys_seconds;

/// The UTC moment of a Unix time in milliseconds, cut to whole seconds.
DateTime DateTimeFromMillis(int64_t unixMillis);

/// a + b, held at the limits of int32 instead of wrapping round: coins, gems and counters that
/// grow for ever stop at 2147483647.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

struct Data {
  struct Version {
    float configVersion = 0;   ///< version of the stored configuration
    bool rewardGiven = false;  ///< the remote update reward has been given

    float ConfigVersion() const { return configVersion; }
    void SetConfigVersion(float value);
    bool RewardGiven() const { return rewardGiven; }
    void SetRewardGiven(bool value);
  };

  struct MyUserStats {
    DateTime lastEnergyTimeSaved{};   ///< last energy unit gained or spent
    DateTime lastCupCakeTimeSaved{};  ///< start of the baking batch, or end of the last one
    bool isCupCakeTimerOn = false;    ///< a cupcake batch is baking
    bool cupCakeBatchReady = false;   ///< a finished batch waits to be collected
    int32_t giftBoxDay = 0;           ///< day (since 1970, UTC) of the last daily gift taken
    double energyTimerCountDown = 0;  ///< memory only
    int32_t energy = 0;
    int32_t gems = 0;
    /// Owned count of each kind, indexed by BoostKind (boost_kind.h).
    std::array<int32_t, kBoostKindCount> boostCounts{};
    int32_t _cupCakeBoostCurrentLevel = 0;  ///< 0 to MaxCupCakeUpgradeLevel

    DateTime LastEnergyTimeSaved() const { return lastEnergyTimeSaved; }
    void SetLastEnergyTimeSaved(DateTime value);
    DateTime LastCupCakeTimeSaved() const { return lastCupCakeTimeSaved; }
    void SetLastCupCakeTimeSaved(DateTime value);
    bool IsCupCakeTimerOn() const { return isCupCakeTimerOn; }
    void SetIsCupCakeTimerOn(bool value);
    /// Kept as the "batchReady" attribute of "IsCupCakeTimerOn" (written only when true).
    bool CupCakeBatchReady() const { return cupCakeBatchReady; }
    void SetCupCakeBatchReady(bool value);
    /// Kept as the "giftBoxDay" attribute of "Gems" (written only when set), so the day of the
    /// gift and its gems are one write.
    int32_t GiftBoxDay() const { return giftBoxDay; }
    void SetGiftBoxDay(int32_t value);
    double EnergyTimerCountDown() const { return energyTimerCountDown; }
    void SetEnergyTimerCountDown(double value) { energyTimerCountDown = value; }  // memory only
    int32_t Energy() const { return energy; }
    void SetEnergy(int32_t value);
    int32_t Gems() const { return gems; }
    void SetGems(int32_t value);
    /// The owned count of a kind; 0 for a value outside the enum.
    int32_t BoostCount(BoostKind kind) const;
    /// Persists into the kind's element of the save file (kBoostKinds); the cupcake count also
    /// logs "Setting Cup Cake Boost Count". Does nothing for a value outside the enum.
    void SetBoostCount(BoostKind kind, int32_t value);
    /// Kept in the save file as the "currentLevel" of "CupCakeBoostCount".
    int32_t CupCakeBoostCurrentLevel() const { return _cupCakeBoostCurrentLevel; }
    void SetCupCakeBoostCurrentLevel(int32_t value);
  };

  struct WorldProgress {
    struct Country {
      struct Stores {
        struct StoreItem {
          std::string name;
          int32_t id = 0;                     ///< 1-based within its store
          bool locked = false;                ///< stored and restored only
          int32_t unlockInLevel = 0;          ///< level at which the item becomes available
          int32_t currentUpgradeLevel = 0;    ///< 0 is the starting level
          int32_t currentTimerValue = 0;      ///< derived from the upgrade level by the store
          int32_t currentBurnTimerValue = 0;  ///< derived from the upgrade level by the store
          int32_t currentCoinValue = 0;       ///< derived from the upgrade level by the store
          int32_t currentQuantityValue = 0;   ///< derived from the upgrade level by the store

          /// Persists into the store of the current kitchen (MyConstants::StoreId), whatever
          /// list the item belongs to: change only items of the current kitchen.
          int32_t CurrentUpgradeLevel() const { return currentUpgradeLevel; }
          void SetCurrentUpgradeLevel(int32_t value);
          // Memory only.
          bool Locked() const { return locked; }
          void SetLocked(bool value) { locked = value; }
          int32_t UnlockInLevel() const { return unlockInLevel; }
          void SetUnlockInLevel(int32_t value) { unlockInLevel = value; }
          int32_t CurrentTimerValue() const { return currentTimerValue; }
          void SetCurrentTimerValue(int32_t value) { currentTimerValue = value; }
          int32_t CurrentBurnTimerValue() const { return currentBurnTimerValue; }
          void SetCurrentBurnTimerValue(int32_t value) { currentBurnTimerValue = value; }
          int32_t CurrentCoinValue() const { return currentCoinValue; }
          void SetCurrentCoinValue(int32_t value) { currentCoinValue = value; }
          int32_t CurrentQuantityValue() const { return currentQuantityValue; }
          void SetCurrentQuantityValue(int32_t value) { currentQuantityValue = value; }
        };

        std::string name;
        int32_t id = 0;  ///< equals the Kitchen value
        std::vector<StoreItem> storeItem;

        /// The item with this 1-based id, or nullptr.
        StoreItem* Item(int32_t itemId);
      };

      struct Stars {
        std::string name;
        int32_t id = 0;
        int32_t currentStarLevel = 0;

        int32_t CurrentStarLevel() const { return currentStarLevel; }
        void SetCurrentStarLevel(int32_t value) { currentStarLevel = value; }  // memory only
      };

      struct Level {
        int32_t id = 0;                ///< level number
        int32_t currentTierLevel = 0;  ///< tiers completed, 0 to maxTierCount
        bool gotCommentCard = false;
        bool isExtraShift = false;

        int32_t CurrentTierLevel() const { return currentTierLevel; }
        void SetCurrentTierLevel(int32_t value);
        bool GotCommentCard() const { return gotCommentCard; }
        void SetGotCommentCard(bool value);
        bool IsExtraShift() const { return isExtraShift; }
        void SetIsExtraShift(bool value);
      };

      std::string name;
      int32_t id = 0;
      int32_t coins = 0;
      int32_t currentLevelNo = 0;  ///< highest level reached
      int32_t commentCardCount = 0;
      std::vector<Stores> stores;  ///< entry StoreId - 1 belongs to kitchen StoreId
      std::vector<Stars> stars;
      std::vector<Level> levels;

      int32_t Coins() const { return coins; }
      void SetCoins(int32_t value);
      int32_t CurrentLevelNo() const { return currentLevelNo; }
      void SetCurrentLevelNo(int32_t value);
      int32_t CommentCardCount() const { return commentCardCount; }
      void SetCommentCardCount(int32_t value);

      /// The store of kitchen `storeId` (1 to 4), or nullptr.
      Stores* Store(int32_t storeId);
      /// The level with this 1-based id, or nullptr.
      Level* LevelById(int32_t levelId);
    };

    std::vector<Country> countries;  ///< exactly one; readers take entry CountryId - 1
  };

  struct Achievement {
    std::string name;     ///< internal name
    int32_t id = 0;       ///< the ids of MyConstants (MakeNoMistake = 1, ...)
    std::string tagline;  ///< display text
    int32_t currentCount = 0;
    int32_t currentAchievementLevel = 0;  ///< tiers completed, 0 to 3
    bool fullyUpgraded = false;
    bool gotReward = false;  ///< a completed tier's reward is waiting
    bool isSingleUpgrade = false;

    int32_t CurrentCount() const { return currentCount; }
    void SetCurrentCount(int32_t value);
    int32_t CurrentAchievementLevel() const { return currentAchievementLevel; }
    void SetCurrentAchievementLevel(int32_t value);
    bool FullyUpgraded() const { return fullyUpgraded; }
    void SetFullyUpgraded(bool value);
    bool GotReward() const { return gotReward; }
    void SetGotReward(bool value);
    bool IsSingleUpgrade() const { return isSingleUpgrade; }
    void SetIsSingleUpgrade(bool value);
  };

  std::string gameTitle;  ///< not read by the program
  Version version;
  MyUserStats myUserStats;
  WorldProgress worlds;
  std::vector<Achievement> achievement;  ///< in id order

  /// The current country (entry MyConstants::CountryId - 1), or nullptr.
  WorldProgress::Country* CurrentCountry();
  const WorldProgress::Country* CurrentCountry() const;
  /// The achievement with this id (MyConstants::MakeNoMistake, ...), or nullptr.
  Achievement* AchievementById(int32_t achievementId);
};

}  // namespace ks
