#pragma once
// Station readers of the kitchens: small components that read the upgrade values of one store
// item (id within the current store, MyConstants::StoreId) from the progress model and set their
// station up. Nothing is cached: every read goes to the model.
#include <cstdint>
#include <vector>

#include "data/game_data.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

/// The StoreItem of item `id` in the current store (MyConstants::StoreId) of the current
/// country, or nullptr when the progress model has no such entry.
Data::WorldProgress::Country::Stores::StoreItem* CurrentStoreItemData(int32_t id);
/// The current country of the progress model, or nullptr.
Data::WorldProgress::Country* CurrentCountryData();

/// Cooking (or processing) and burning times of a station, in whole seconds.
class UpgradeTimer : public Component {
  KS_COMPONENT(UpgradeTimer)
 public:
  int32_t id = 0;
  int32_t CurrentTimerValue() const;
  int32_t CurrentBurnTimerValue() const;
  void DeclareFields(FieldVisitor& v) override { v("id", id); }
};

/// The coin value of each product of a station.
class UpgradeCoins : public Component {
  KS_COMPONENT(UpgradeCoins)
 public:
  int32_t id = 0;
  int32_t CurrentCoinsValue() const;
  void DeclareFields(FieldVisitor& v) override { v("id", id); }
};

/// Shows as many holders of a station as its level allows (level + 1), and the machine's look.
class UpgradeQuantity : public Component {
  KS_COMPONENT(UpgradeQuantity)
 public:
  int32_t id = 0;
  std::vector<Ref<GameObject>> holders;          ///< one per holder slot, in order
  std::vector<Ref<GameObject>> lockGO;           ///< lock over each slot; may be empty
  std::vector<Ref<GameObject>> MachineUpgrades;  ///< the machine's look per level
  Ref<GameObject> CurretnMachine;                ///< the active machine object

  int32_t currentLevel() const;
  int32_t unlockInLevel() const;
  int32_t currentLevelNo() const;

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
};

/// The picture (and machine object) of a station by its level.
class SetSprite : public Component {
  KS_COMPONENT(SetSprite)
 public:
  int32_t id = 0;
  Ref<GameObject> image;  ///< its own UI image, taken when it starts
  Ref<GameObject> spr;    ///< its own sprite renderer, taken when it starts
  bool isImage = false;
  std::vector<SpriteRef> spriteUpgrades;
  std::vector<Ref<GameObject>> MachineUpgrades;
  Ref<GameObject> CurretnMachine;

  int32_t currentLevel() const;

  void Start() override { UpdateSprites(); }
  void DeclareFields(FieldVisitor& v) override;
  void UpdateSprites();
};

/// Shows its own object once the level of the item's unlock is reached.
class UnlockFeature : public Component {
  KS_COMPONENT(UnlockFeature)
 public:
  int32_t id = 0;
  int32_t unlockInLevel() const;
  int32_t currentLevelNo() const;
  void Start() override { Check(); }
  void DeclareFields(FieldVisitor& v) override { v("id", id); }
  /// Shows the object when the level reached is at least the unlock level.
  void Check();
};

/// Runs the UnlockFeature check for features whose objects are inactive (and so never start).
class UnlockManager : public Component {
  KS_COMPONENT(UnlockManager)
 public:
  std::vector<Ref<UnlockFeature>> unlockItems;
  void Start() override;
  void DeclareFields(FieldVisitor& v) override { v("unlockItems", unlockItems); }
};

/// A lock overlay with its own threshold: hidden once the level is reached.
class Unlock : public Component {
  KS_COMPONENT(Unlock)
 public:
  int32_t unlockInLevel = 0;
  int32_t CurrentLevelNo() const;
  void Start() override;
  void DeclareFields(FieldVisitor& v) override { v("unlockInLevel", unlockInLevel); }
};

}  // namespace ks
