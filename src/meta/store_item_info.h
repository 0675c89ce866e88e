#pragma once
// One kitchen item of an upgrade store, and the detail popup that shows it.
//
// The upgrade table of an item is designer data on the item; the only thing stored is the level
// reached (`currentUpgradeLevel` of the item's StoreItem in the save) and the country's coins.
// Every refresh copies the values of the current level into the progress model, where the
// station readers of the kitchens find them.
#include <cstdint>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "game/upgrade_readers.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class StoreItemInfoDisplay;

class StoreItemInfo : public Component {
  KS_COMPONENT(StoreItemInfo)
 public:
  enum class Type { Quantity = 0, QuantityAndTimer = 1, Coins = 2 };

  struct Upgrade {
    struct SubItem {
      std::string type;         ///< a label for the designers
      int32_t initAmount = 0;   ///< the value at this level
      int32_t finalAmount = 0;  ///< the value after the next upgrade; -1 at the top level
      int32_t burnTime = 0;     ///< burning time at this level (the timer sub item)
      void Fields(FieldVisitor& v);
    };
    int32_t cost = 0;  ///< coins needed to go from this level to the next
    SpriteRef sprite;  ///< the item's picture at this level
    std::vector<SubItem> subItem;
    void Fields(FieldVisitor& v);
  };

  /// Raised after every successful upgrade.
  static inline Event<> OnUpdateUI;

  Ref<StoreItemInfoDisplay> storeItemInfoDisplay;
  int32_t id = 0;  ///< 1-based index of the item in its store
  std::string name;
  Type type = Type::Quantity;
  /// The thing of the kitchen the item's levels change: a stove or side machine of the kitchen
  /// scene, or a food (its product template). The content check holds it to that thing.
  std::string improves;
  /// What an upgrade does, in one line ("More donuts at once, fried faster").
  std::string effect;
  Ref<GameObject> itemButton;
  Ref<GameObject> sourceImage;
  Ref<GameObject> priceGO;
  Ref<GameObject> priceText;
  Ref<GameObject> starsGO;
  Ref<GameObject> lockGO;
  /// Optional: the card's level line ("Level 2 of 3", "Top level", "Unlocks at level 7").
  Ref<GameObject> levelText;
  std::vector<Upgrade> upgrade;  ///< one entry per level, index = level

  // ---- progress, on the current country and store ----
  int32_t CurrentTotalCoins() const;
  void SetCurrentTotalCoins(int32_t value);
  int32_t CurrentUpgradeLevel() const;
  void SetCurrentUpgradeLevel(int32_t value);
  void SetCurrentTimerValue(int32_t value);
  void SetCurrentBurnTimerValue(int32_t value);
  void SetCurrentCoinValue(int32_t value);
  void SetCurrentQuantityValue(int32_t value);
  int32_t UnlockInLevel() const;
  int32_t CurrentLevelNo() const;

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  /// Tap sound, then the detail popup for this item.
  void OnClick();
  /// Writes the derived values of the current level into the progress model (memory only).
  void UpdateDataStore();
  /// Refreshes the list entry (lock, picture, price or stars), then UpdateDataStore.
  void UpdateItemInfo();
  /// Coins owned are at least the cost of the current level.
  bool IsPurchasable() const;
  /// Cost of the current level minus the coins owned.
  int32_t RequiredAmount() const;
  /// Buys the next level (coins first, then the level, both stored); false without enough coins
  /// or at the top level.
  bool OnUpgrade();

  /// The entry of `upgrade` for level L, or nullptr when L is outside the table.
  const Upgrade* UpgradeAt(int32_t level) const;
  /// The item is at the last level of its table: nothing more to buy.
  bool IsTopLevel() const;
  /// The level line a player reads: "Level L+1 of N", "Top level" or "Unlocks at level U".
  std::string LevelLine() const;
};

KS_ENUM_NAMES(StoreItemInfo::Type, {{"Quantity", StoreItemInfo::Type::Quantity},
                                    {"QuantityAndTimer", StoreItemInfo::Type::QuantityAndTimer},
                                    {"Coins", StoreItemInfo::Type::Coins}})

/// The detail popup of a store item: the values before and after the next upgrade and the
/// upgrade button.
class StoreItemInfoDisplay : public Component {
  KS_COMPONENT(StoreItemInfoDisplay)
 public:
  /// (achievement id, amount) after a purchase; the amount is the price of the next upgrade.
  static inline Event<int32_t, int32_t> onStoreItemUpgrade;

  Ref<GameObject> name;
  Ref<GameObject> quantityGO, coinsGO, timerGO;
  Ref<GameObject> qtyBefore, qtyAfter, coinBefore, coinAfter, timeBefore, timeAfter, requiredText;
  Ref<GameObject> upgradeGO, requiredPanelGO;
  Ref<GameObject> arrowQty, arrowTimer, arrowCoin, afterQtyGO, afterTimerGO, afterCoinGO;
  Ref<GameObject> QtyGLG, TimerGLG, CoinGLG;
  Ref<GameObject> unlockInfoText;
  Ref<GameObject> unlockPanelGO;
  Ref<StoreItemInfo> storeItemInfo;
  // Optional: the item's effect and level lines, the price on the upgrade button and the
  // "Upgraded!" badge shown for a moment after a purchase.
  Ref<GameObject> effectText, levelText, upgradePriceText, upgradedGO;
  /// How long the "Upgraded!" badge stays.
  static constexpr float kUpgradedSeconds = 1.6f;

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  void DisplayInfo(StoreItemInfo* info);
  void UpgradeOnClick();
  void Reset();
  void UpdateUI();
  void SetGridLayout(GameObject* grid);
  void ResetGridLayout(GameObject* grid);
  void DisplayUnlockInfo(StoreItemInfo* info);

 private:
  /// The "Upgraded!" badge: shown with a punch, hidden after kUpgradedSeconds.
  void ShowUpgraded();
  Routine HideUpgradedLater();
  RoutineId upgradedRoutine_{};
};

}  // namespace ks
