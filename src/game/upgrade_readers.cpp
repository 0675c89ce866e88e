/*
 * Sets up kitchen stations from the progress model. Reads go one way: the current country, then
 * the store at MyConstants::StoreId, then the item by id, and a gap anywhere along that path turns
 * into a null pointer that the small helpers below change into a default number. The components
 * hold no copy of the progress, so a value is as fresh as the call that asks for it, while the
 * visuals are set when Start runs and do not follow later changes by themselves.
 */
#include "game/upgrade_readers.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/kitchen_view.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"

namespace ks {

Data::WorldProgress::Country* CurrentCountryData() {
  if (!DataManager::Instance) return nullptr;
  return DataManager::Instance->data.CurrentCountry();
}

Data::WorldProgress::Country::Stores::StoreItem* CurrentStoreItemData(int32_t id) {
  Data::WorldProgress::Country* country = CurrentCountryData();
  if (!country) return nullptr;
  Data::WorldProgress::Country::Stores* store = country->Store(MyConstants::StoreId);
  return store ? store->Item(id) : nullptr;
}

namespace {
using StoreItemData = Data::WorldProgress::Country::Stores::StoreItem;
// Takes the getter as a member pointer so the null check lives in one place. A missing item reads
// as 0, which a caller can't tell from a real 0.
int32_t Read(int32_t id, int32_t (StoreItemData::*getter)() const) {
  const StoreItemData* item = CurrentStoreItemData(id);
  return item ? (item->*getter)() : 0;
}
int32_t LevelReached() {
  const auto* country = CurrentCountryData();
  return country ? country->CurrentLevelNo() : 0;
}
}  // namespace

int32_t UpgradeTimer::CurrentTimerValue() const {
  return Read(id, &StoreItemData::CurrentTimerValue);
}
int32_t UpgradeTimer::CurrentBurnTimerValue() const {
  return Read(id, &StoreItemData::CurrentBurnTimerValue);
}

int32_t UpgradeCoins::CurrentCoinsValue() const {
  return Read(id, &StoreItemData::CurrentCoinValue);
}

// ---- UpgradeQuantity ----

void UpgradeQuantity::DeclareFields(FieldVisitor& v) {
  v("id", id);
  v("holders", holders);
  v("lockGO", lockGO);
  v("MachineUpgrades", MachineUpgrades);
  v("CurretnMachine", CurretnMachine);
}

// Answers -1 for a missing item instead of using Read, because 0 is a real level that shows one
// holder; Start relies on the difference.
int32_t UpgradeQuantity::currentLevel() const {
  const StoreItemData* item = CurrentStoreItemData(id);
  return item ? item->CurrentUpgradeLevel() : -1;
}
int32_t UpgradeQuantity::unlockInLevel() const {
  return Read(id, &StoreItemData::UnlockInLevel);
}
int32_t UpgradeQuantity::currentLevelNo() const {
  return LevelReached();
}

// The machine's look is set before the unlock test, so a station that is still locked has its
// machine but no opened holders. At level 2 with four holders, slots 0, 1 and 2 are shown, their
// locks hidden, and slot 3 is left as it was.
void UpgradeQuantity::Start() {
  const int32_t level = currentLevel();
  if (level < 0) return;
  const size_t l = static_cast<size_t>(level);
  if (MachineUpgrades.size() >= 2 && l < MachineUpgrades.size()) {
    CurretnMachine = MachineUpgrades[l];
    if (CurretnMachine) CurretnMachine->SetActive(true);
  }
  if (currentLevelNo() < unlockInLevel()) return;
  // A level beyond the slots the station has shows every slot it has.
  for (size_t i = 0; i <= l && i < holders.size(); ++i) {
    if (holders[i]) holders[i]->SetActive(true);
    if (i < lockGO.size() && lockGO[i]) lockGO[i]->SetActive(false);
  }
}

// ---- SetSprite ----

void SetSprite::DeclareFields(FieldVisitor& v) {
  v("id", id);
  v("isImage", isImage);
  v("spriteUpgrades", spriteUpgrades);
  v("MachineUpgrades", MachineUpgrades);
  v("CurretnMachine", CurretnMachine);
}

int32_t SetSprite::currentLevel() const {
  return Read(id, &StoreItemData::CurrentUpgradeLevel);
}

// Unlike UpgradeQuantity, a missing item counts as level 0 here, so the first picture is used. A
// level past the end of a list leaves the picture or machine as the scene has it.
void SetSprite::UpdateSprites() {
  const int32_t level = currentLevel();
  const size_t l = level < 0 ? 0 : static_cast<size_t>(level);
  if (isImage)
    image = &gameObject();
  else
    spr = &gameObject();
  if (l < spriteUpgrades.size()) view::SetSprite(&gameObject(), spriteUpgrades[l]);
  if (MachineUpgrades.size() >= 3 && l < MachineUpgrades.size()) {
    log::Debug("Machine Current LEvel{}", level);
    CurretnMachine = MachineUpgrades[l];
    if (CurretnMachine) CurretnMachine->SetActive(true);
  }
}

// ---- unlocks ----

int32_t UnlockFeature::unlockInLevel() const {
  return Read(id, &StoreItemData::UnlockInLevel);
}
int32_t UnlockFeature::currentLevelNo() const {
  return LevelReached();
}
// Only ever activates, so running it again from UnlockManager or Start changes nothing.
void UnlockFeature::Check() {
  if (currentLevelNo() >= unlockInLevel()) gameObject().SetActive(true);
}

void UnlockManager::Start() {
  for (const Ref<UnlockFeature>& f : unlockItems)
    if (f) f->Check();
}

int32_t Unlock::CurrentLevelNo() const {
  return LevelReached();
}
// Works the other way round from UnlockFeature: reaching the threshold hides the object. With
// unlockInLevel 5, level 4 keeps the lock and level 5 removes it; with no current country the
// level is 0.
void Unlock::Start() {
  if (CurrentLevelNo() >= unlockInLevel) gameObject().SetActive(false);
}

KS_REGISTER_COMPONENT(UpgradeTimer);
KS_REGISTER_COMPONENT(UpgradeCoins);
KS_REGISTER_COMPONENT(UpgradeQuantity);
KS_REGISTER_COMPONENT(SetSprite);
KS_REGISTER_COMPONENT(UnlockFeature);
KS_REGISTER_COMPONENT(UnlockManager);
KS_REGISTER_COMPONENT(Unlock);

}  // namespace ks
