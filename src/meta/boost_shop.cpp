#include "meta/boost_shop.h"

#include "data/my_constants.h"
#include "data/save_store.h"
#include "meta/boost.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"

namespace ks {

KS_REGISTER_COMPONENT(BoostShop);

void BoostShop::DeclareFields(FieldVisitor& v) {
  v("BoostPanelGO", BoostPanelGO);
  v("boostPanelImg", boostPanelImg);
  v("boostBtnImg", boostBtnImg);
  v("boostSectionButton", boostSectionButton);
  v("otherSections", otherSections);
  v("shopBoostUnlockInfoText", shopBoostUnlockInfoText);
  v("ShopUnlockBoostPop", ShopUnlockBoostPop);
  v("ShopBoostPurchaseConfirmationPop", ShopBoostPurchaseConfirmationPop);
  v("OutOfGemsPopup", OutOfGemsPopup);
  v("_ShopBoostInfo", shopBoostInfo);
  v("BoostLockPopup", BoostLockPopup);
  v("boostLockInfoText", boostLockInfoText);
  v("updateCounters", updateCounters);
}

void BoostShop::DeclareMethods(MethodTable& t) {
  auto card = [](const Ref<Object>& o) -> ShopBoostInfo* {
    if (auto* go = dynamic_cast<GameObject*>(o.get())) return go->GetComponent<ShopBoostInfo>();
    return dynamic_cast<ShopBoostInfo*>(o.get());
  };
  t.Add("OnBoostPopClicked", [this] { OnBoostPopClicked(); });
  t.Add("BoostLockedClicked", [this, card](Ref<Object> o) { BoostLockedClicked(card(o)); });
  t.Add("ShopBoostClicked", [this, card](Ref<Object> o) { ShopBoostClicked(card(o)); });
  t.Add("BoostPurchaseConfirmationCLick", [this] { BoostPurchaseConfirmationCLick(); });
  t.Add("MoveInBoostLockInfo", [this](int level) { MoveInBoostLockInfo(level); });
  t.Add("MoveIn", [this](Ref<Object> o) { MoveIn(dynamic_cast<GameObject*>(o.get())); });
  t.Add("MoveOut", [this](Ref<Object> o) { MoveOut(dynamic_cast<GameObject*>(o.get())); });
}

void BoostShop::OnEnable() {
  UIHandler::OnEnable();
  Listen(Boost::OnBoostLockClick, &BoostShop::MoveInBoostLockInfo);
}

void BoostShop::OnBoostPopClicked() {
  PlayTapSound();
  if (BoostPanelGO) BoostPanelGO->SetActive(true);
  if (boostPanelImg) boostPanelImg->SetEnabled(true);
  if (boostBtnImg) boostBtnImg->SetEnabled(false);
  if (boostSectionButton) boostSectionButton->interactable = false;
  for (const Ref<GameObject>& s : otherSections)
    if (s && s != BoostPanelGO) s->SetActive(false);
}

void BoostShop::BoostLockedClicked(ShopBoostInfo* info) {
  PlayTapSound();
  if (!info) return;
  if (shopBoostUnlockInfoText)
    shopBoostUnlockInfoText->text =
        MyConstants::Format("To Reach Level {0}", info->BoostUnlockInLevel);
  MoveIn(ShopUnlockBoostPop.get());
}

void BoostShop::ShopBoostClicked(ShopBoostInfo* info) {
  PlayTapSound();
  // A locked card never sells, even when its buy control is reached.
  if (info && boosts::HighestUnlockedLevel() < info->BoostUnlockInLevel) {
    BoostLockedClicked(info);
    return;
  }
  shopBoostInfo = info;
  MoveIn(ShopBoostPurchaseConfirmationPop.get());
}

void BoostShop::BoostPurchaseConfirmationCLick() {
  ShopBoostInfo* info = shopBoostInfo.get();
  Data::MyUserStats* stats = boosts::Stats();
  if (!info || !stats) {
    log::Warn("BoostShop: no card chosen to buy");
    return;
  }
  // One purchase per confirmation: the button is inert from its first press until the
  // confirmation has gone and is shown again.
  GameObject* confirmation = ShopBoostPurchaseConfirmationPop.get();
  if (!TakePress(confirmation)) return;
  if (stats->Gems() < info->cost) {
    Release(confirmation);
    MoveIn(OutOfGemsPopup.get());
    return;
  }
  {
    SaveStore::Batch purchase;  // the gems and the boosts reach the file together
    stats->SetGems(stats->Gems() - info->cost);
    stats->SetBoostCount(info->boostName,
                         SaturatingAdd(stats->BoostCount(info->boostName), info->quantity));
  }
  updateCounters.Invoke();
  UIHandlerSelectionBoostEvents::OnLevelTargetBoostUpdateUI.Raise();
  MoveOut(ShopBoostPurchaseConfirmationPop.get());
}

void BoostShop::MoveInBoostLockInfo(int unlockLevel) {
  if (boostLockInfoText)
    boostLockInfoText->text = MyConstants::Format("To Unlock, Reach Level {0}", unlockLevel);
  MoveIn(BoostLockPopup.get());
}

}  // namespace ks
