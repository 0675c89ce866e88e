#include "meta/shop_boost_info.h"

#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "platform/component_registry.h"

namespace ks {

KS_REGISTER_COMPONENT(ShopBoostInfo);

namespace boosts {

int32_t OwnedCount(const Data::MyUserStats& s, ShopBoostInfo::BoostName name) {
  using N = ShopBoostInfo::BoostName;
  switch (name) {
    case N::PriceDoubler:
      return s.PriceDoublerBoostCount();
    case N::InstaCook:
      return s.InstaCookBoostCount();
    case N::BurnProofer:
      return s.BurnProoferBoostCount();
    case N::Waiter:
      return s.WaiterBoostCount();
    case N::EasyCombo:
      return s.EasyComboBoostCount();
    case N::Add3Customers:
      return s.Add3CustomersBoostCount();
    case N::Add30Seconds:
      return s.Add30SecondsBoostCount();
    case N::Dazzler:
      return s.DazzlerBoostCount();
    case N::SecondChance:
      return s.SecondChanceBoostCount();
  }
  return 0;
}

bool SetOwnedCount(Data::MyUserStats& s, ShopBoostInfo::BoostName name, int32_t value) {
  using N = ShopBoostInfo::BoostName;
  switch (name) {
    case N::PriceDoubler:
      s.SetPriceDoublerBoostCount(value);
      return true;
    case N::InstaCook:
      s.SetInstaCookBoostCount(value);
      return true;
    case N::BurnProofer:
      s.SetBurnProoferBoostCount(value);
      return true;
    case N::Waiter:
      s.SetWaiterBoostCount(value);
      return true;
    case N::EasyCombo:
      s.SetEasyComboBoostCount(value);
      return true;
    case N::Add3Customers:
      s.SetAdd3CustomersBoostCount(value);
      return true;
    case N::Add30Seconds:
      s.SetAdd30SecondsBoostCount(value);
      return true;
    case N::Dazzler:
      s.SetDazzlerBoostCount(value);
      return true;
    case N::SecondChance:
      s.SetSecondChanceBoostCount(value);
      return true;
  }
  return false;
}

Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->_Data._MyUserStats : nullptr;
}

int HighestUnlockedLevel() {
  auto* c = DataManager::Instance ? DataManager::Instance->_Data.CurrentCountry() : nullptr;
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
}

void ShopBoostInfo::Start() {
  UpdateBoostPanelLayOut();
  updateBoostQuantity();
}

void ShopBoostInfo::UpdateBoostPanelLayOut() {
  const bool locked = boosts::HighestUnlockedLevel() < BoostUnlockInLevel;
  if (LockGO) LockGO->SetActive(locked);
  if (BoostPanelGO) BoostPanelGO->SetActive(!locked);
  if (qtyText) qtyText->text = MyConstants::Format("Buy {0}", quantity);
  if (costText) costText->text = std::to_string(cost);
}

void ShopBoostInfo::updateBoostQuantity() {
  const Data::MyUserStats* s = boosts::Stats();
  if (currentQtyText)
    currentQtyText->text = std::to_string(s ? boosts::OwnedCount(*s, boostName) : 0);
}

}  // namespace ks
