/*
 * Sells boosts for gems and explains locked ones. A tap on a card passes through ShopBoostClicked,
 * which turns locked cards away and otherwise keeps the card in shopBoostInfo and asks for
 * confirmation. BoostPurchaseConfirmationCLick then buys whatever card is kept there, so the
 * choice must come first. After a sale the counters, the shop's cards and the inventory's Boost
 * items are told to redraw, in that order.
 */
#include "meta/boost_shop.h"

#include "data/my_constants.h"
#include "data/save_store.h"
#include "meta/boost.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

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
  v("confirmTitleText", confirmTitleText);
  v("confirmPriceText", confirmPriceText);
  v("updateCounters", updateCounters);
}

void BoostShop::DeclareMethods(MethodTable& t) {
  // Accepts either a card's object or its ShopBoostInfo; anything else becomes null.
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
  // Inventory items raise this with their unlock level, so their lock popup needs no shop card.
  Listen(Boost::OnBoostLockClick, &BoostShop::MoveInBoostLockInfo);
}

void BoostShop::OnBoostPopClicked() {
  PlayTapSound();
  if (BoostPanelGO) BoostPanelGO->SetActive(true);
  if (boostPanelImg) boostPanelImg->SetEnabled(true);
  if (boostBtnImg) boostBtnImg->SetEnabled(false);
  if (boostSectionButton) boostSectionButton->interactable = false;
  // The boost panel itself may be in the list; skipping it keeps the panel shown above from being
  // hidden again.
  for (const Ref<GameObject>& s : otherSections)
    if (s && s != BoostPanelGO) s->SetActive(false);
}

void BoostShop::BoostLockedClicked(ShopBoostInfo* info) {
  PlayTapSound();
  if (!info) return;
  if (shopBoostUnlockInfoText)
    shopBoostUnlockInfoText->text =
        MyConstants::Format("Unlocks at level {0}", info->BoostUnlockInLevel);
  MoveIn(ShopUnlockBoostPop.get());
}

// The highest unlocked level only has to reach the card's level: a card for level 10 is refused at
// 9 and offered at 10.
void BoostShop::ShopBoostClicked(ShopBoostInfo* info) {
  PlayTapSound();
  // A locked card never sells, even when its buy control is reached.
  if (info && boosts::HighestUnlockedLevel() < info->BoostUnlockInLevel) {
    BoostLockedClicked(info);
    return;
  }
  // The confirm button passes no card, so the choice is kept here. A null card clears it, and the
  // purchase then refuses.
  shopBoostInfo = info;
  // The title is argument 1 and the quantity argument 0, so a quantity of 3 with an empty title
  // reads "Buy boosts × 3?".
  if (info) {
    // The question names what is bought and what it costs.
    if (confirmTitleText)
      confirmTitleText->text =
          MyConstants::Format("Buy {1} × {0}?", info->quantity,
                              info->title.empty() ? std::string("boosts") : info->title);
    if (confirmPriceText) {
      const Data::MyUserStats* stats = boosts::Stats();
      confirmPriceText->text =
          MyConstants::Format("For {0} gems (you have {1})", info->cost, stats ? stats->Gems() : 0);
    }
  }
  MoveIn(ShopBoostPurchaseConfirmationPop.get());
}

void BoostShop::BoostPurchaseConfirmationCLick() {
  // Card and stats are checked before the press is taken, so a refusal here does not leave the
  // button inert.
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
    // The confirmation stays open when gems are short, so its press is given back; without this
    // the button would stay dead for a player who returns with enough gems.
    Release(confirmation);
    MoveIn(OutOfGemsPopup.get());
    return;
  }
  {
    SaveStore::Batch purchase;  // the gems and the boosts reach the file together
    stats->SetGems(stats->Gems() - info->cost);
    // Adds the card's quantity to the stock of its kind; the sum saturates rather than
    // overflowing.
    stats->SetBoostCount(info->boostName,
                         SaturatingAdd(stats->BoostCount(info->boostName), info->quantity));
  }
  updateCounters.Invoke();
  // Every card of the screen shows the new count at once, like the top bar.
  for (ShopBoostInfo* card : world().FindObjectsOfType<ShopBoostInfo>(true))
    card->updateBoostQuantity();
  // Raised after the stock has changed because each listening Boost reads its owned count again on
  // this event, and a first boost makes its toggle usable.
  UIHandlerSelectionBoostEvents::OnLevelTargetBoostUpdateUI.Raise();
  MoveOut(ShopBoostPurchaseConfirmationPop.get());
}

// Takes the bare level rather than a card, and uses its own popup and text, separate from those of
// BoostLockedClicked.
void BoostShop::MoveInBoostLockInfo(int unlockLevel) {
  if (boostLockInfoText)
    boostLockInfoText->text = MyConstants::Format("Unlocks at level {0}", unlockLevel);
  MoveIn(BoostLockPopup.get());
}

}  // namespace ks
