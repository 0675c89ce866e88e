#pragma once
// One achievement row of the map's achievements panel. The counter grows anywhere through the
// shift's hook (LevelManager::CheckAchievement); the row turns a counter that has reached its
// level's target into the next level, one level each time it starts (once per visit of the
// map) or hears its store event, keeping the surplus. A level reached leaves a reward to take,
// paid in coins or gems; only the reward of the level last reached can be taken.
#include <cstdint>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/presentation/ui.h"

namespace ks {

class AchievementInfo : public Component {
  KS_COMPONENT(AchievementInfo)
 public:
  using AchievementRewardClaim = Event<>::Handler;
  enum class RewardType { Gems = 0, Coins = 1 };
  struct Upgrade {
    int32_t target = 1;  ///< count that completes the level
    int32_t reward = 0;  ///< amount paid
    RewardType rewardType = RewardType::Gems;
    void Fields(FieldVisitor& v);
  };

  /// A reward was taken: the map redraws its counters.
  static inline Event<> OnAchievementRewardClaim;

  int32_t id = 0;  ///< achievement id, 1 to 18
  Ref<GameObject> trophyGO;
  std::vector<Ref<GameObject>> stars;  ///< one per level reached (at least 3)
  Ref<GameObject> takeRewardGO;
  /// Optional: the note shown for a moment in place of the take-reward button, saying what the
  /// tap paid ("+50 coins"), and its text.
  Ref<GameObject> rewardNoteGO;
  Ref<GameObject> rewardNoteText;
  static constexpr float kRewardNoteSeconds = 2.0f;
  std::vector<SpriteRef> trophies;  ///< trophy picture by level (index = level - 1)
  Ref<Image> barFillamountImg;
  Ref<Text> descriptionText;
  std::string description;        ///< the description as placed, captured at start
  std::string descriptionHelper;  ///< the words after the target number
  Ref<Text> targetTxt;
  std::vector<Upgrade> upgrade;  ///< one per level 0 to 2 (at least 3)

  // ---- progress, read from and written through the game data ----
  int32_t CurrentCount() const;
  void SetCurrentCount(int32_t value);
  int32_t CurrentLevel() const;
  void SetCurrentLevel(int32_t value);
  bool FullyUpgraded() const;
  void SetFullyUpgraded(bool value);
  bool GotReward() const;
  void SetGotReward(bool value);
  bool IsSingleUpgrade() const;

  /// Gains at most one level when the count reaches the level's target, then redraws.
  /// BestOfBest's feeder: adds the gold star badges of the map not counted yet.
  void CountGoldBadges();
  void UpdateInfo();
  /// The store's upgrade event: counts `amount` through the hook when `achId` is this row's.
  void UpdateUI(int32_t achId, int32_t amount);
  /// Pays the waiting reward (the level last reached) in coins or gems; nothing waits, nothing
  /// is paid.
  void ClaimReward();

  void Start() override;
  void OnEnable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Data::Achievement* Record() const;

 private:
  Routine HideRewardNoteLater();
};

KS_ENUM_NAMES(AchievementInfo::RewardType, {{"Gems", AchievementInfo::RewardType::Gems},
                                            {"Coins", AchievementInfo::RewardType::Coins}})

}  // namespace ks
