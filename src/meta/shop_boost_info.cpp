/*
 * Fills one boost card of the shop from the player's progress. At start the card first settles its
 * lock, pack size and price, then the owned quantity; the two refreshes are separate, so the
 * quantity can be redrawn alone. The `boosts` helpers read the shared DataManager.
 */
#include "meta/shop_boost_info.h"

#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "platform/core/component_registry.h"

namespace ks {

KS_REGISTER_COMPONENT(ShopBoostInfo);

namespace boosts {

// The pointer leads into the DataManager's own data, so fetch it afresh instead of keeping it.
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}

int HighestUnlockedLevel() {
  auto* c = DataManager::Instance.get() ? DataManager::Instance->data.CurrentCountry() : nullptr;
  return c ? c->CurrentLevelNo() : 0;
}

}  // namespace boosts

void ShopBoostInfo::DeclareFields(FieldVisitor& v) {
  v("BoostUnlockInLevel", BoostUnlockInLevel);
  v("cost", cost);
  v("quantity", quantity);
  v("LockGO", LockGO);
  v("BoostPanelGO", BoostPanelGO);
  v("qtyText", qtyText);
  v("costText", costText);
  v("currentQtyText", currentQtyText);
  v("boostName", boostName);
  v("title", title);
}

void ShopBoostInfo::Start() {
  UpdateBoostPanelLayOut();
  updateBoostQuantity();
}

void ShopBoostInfo::UpdateBoostPanelLayOut() {
  // Reaching the unlock level is enough: level 5 opens a boost set to 5. Without game data the
  // level is 0, so such a boost stays locked.
  const bool locked = boosts::HighestUnlockedLevel() < BoostUnlockInLevel;
  if (LockGO) LockGO->SetActive(locked);
  if (BoostPanelGO) BoostPanelGO->SetActive(!locked);
  if (qtyText) qtyText->text = MyConstants::Format("Buy {0}", quantity);
  if (costText) costText->text = std::to_string(cost);
}

void ShopBoostInfo::updateBoostQuantity() {
  if (currentQtyText) currentQtyText->text = std::to_string(boosts::Owned(boostName));
}

}  // namespace ks
