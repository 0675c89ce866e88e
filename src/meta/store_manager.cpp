/*
 * Keeps the upgrade stores up to date and opens restaurants on the map once enough cards are
 * collected. MyConstants::StoreId is the shared state: the items find their records through the
 * current store, so StoreManager sets it before touching each store's items and a tapped Store
 * sets it again afterwards. NewCategoryUnlock works apart from this, from the country's coins and
 * cards, and hears of purchases through StoreItemInfo::OnUpdateUI.
 */
#include "meta/store_manager.h"

#include <string>

#include "data/my_constants.h"
#include "game/kitchen_view.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"

namespace ks {

// ---- StoreManager ----

void StoreManager::Start() {
  UpdateInfo();
}

void StoreManager::UpdateInfo() {
  for (size_t s = 0; s < StoreItemm.size(); ++s) {
    // Must come before the items are touched, since they read and write the current store. List
    // entry 0 is store 1.
    MyConstants::StoreId = static_cast<int32_t>(s) + 1;
    for (const Ref<StoreItemInfo>& item : StoreItemm[s].StoreItems) {
      if (!item) continue;
      // Called separately because UpdateItemInfo returns early for a locked item and would leave
      // its values out of the model.
      item->UpdateDataStore();
      item->UpdateItemInfo();
    }
  }
}

// ---- Store ----

void Store::DeclareMethods(MethodTable& t) {
  t.Add("OnClick", [this] { OnClick(); });
  t.Add("SetGameplayID", [this](int gpId) { SetGameplayID(gpId); });
}

void Store::OnClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  if (StoreManager* manager = Singleton<StoreManager>::Instance()) manager->UpdateInfo();
  // Has to follow the refresh, which moves StoreId through all the stores: set earlier, a tap on
  // store 2 of 4 would end with store 4 current.
  MyConstants::StoreId = id;
  log::Debug("StoreId : {}", id);
}

// Any other id is ignored, so the same call can be sent to several tabs and only the matching one
// acts.
void Store::SetGameplayID(int32_t gpId) {
  if (gpId == id) MyConstants::StoreId = gpId;
}

// ---- NewCategoryUnlock ----

void NewCategoryUnlock::DeclareFields(FieldVisitor& v) {
  v("cardsNeedBubbleText", cardsNeedBubbleText);
  v("underConstructionGO", underConstructionGO);
  v("buildingGO", buildingGO);
  v("coinsQtyText", coinsQtyText);
  v("cardsNeed", cardsNeed);
  v("LevelsToUnlock", LevelsToUnlock);
  v("FindCardsPopup", FindCardsPopup);
  v("cardsNeedText", cardsNeedText);
  v("CardsNeedText_pro", CardsNeedText_pro);
  v("thumbnailImg", thumbnailImg);
  v("thumbnailSpr", thumbnailSpr);
}

void NewCategoryUnlock::DeclareMethods(MethodTable& t) {
  t.Add("UnderConstructionOnClick", [this] { UnderConstructionOnClick(); });
  t.Add("UpdateText", [this] { UpdateText(); });
}

int32_t NewCategoryUnlock::CurrentCoinsCount() const {
  const auto* country = CurrentCountryData();
  return country ? country->Coins() : 0;
}

int32_t NewCategoryUnlock::CurrentCommentCardCount() const {
  const auto* country = CurrentCountryData();
  return country ? country->CommentCardCount() : 0;
}

void NewCategoryUnlock::OnEnable() {
  // Each upgrade bought spends coins, so the coin text is rewritten then.
  Listen(StoreItemInfo::OnUpdateUI, &NewCategoryUnlock::UpdateText);
}

void NewCategoryUnlock::UpdateText() {
  view::SetText(coinsQtyText.get(), std::to_string(CurrentCoinsCount()));
}

void NewCategoryUnlock::UpdateUIStuff() {
  UpdateText();
  const int32_t cards = CurrentCommentCardCount();
  // Reaching the number exactly is enough: with 10 needed, 9 cards write "9/10" and stop here,
  // while 10 open the restaurant.
  if (cards < cardsNeed) {
    const std::string need = MyConstants::Format("{0}/{1}", cards, cardsNeed);
    if (cardsNeedBubbleText) view::SetText(cardsNeedBubbleText.get(), need);
    view::SetText(CardsNeedText_pro.get(), need);
    return;
  }
  if (buildingGO) buildingGO->SetActive(true);
  if (underConstructionGO) underConstructionGO->SetActive(false);
  for (size_t i = 0; i < LevelsToUnlock.size(); ++i) {
    GameObject* pin = LevelsToUnlock[i].get();
    if (!pin) continue;
    pin->SetActive(true);
    // All pins appear, but only the first one's first child is made tappable here.
    if (i == 0)
      if (Transform* first = pin->transform().GetChild(0))
        view::SetInteractable(&first->gameObject(), true);
  }
}

void NewCategoryUnlock::UnderConstructionOnClick() {
  view::SetText(cardsNeedText.get(), MyConstants::Format("You have {0}/{1} cards",
                                                         CurrentCommentCardCount(), cardsNeed));
  view::SetSprite(thumbnailImg.get(), thumbnailSpr);
  if (FindCardsPopup) GameServices::Of(world()).screen->MoveIn(FindCardsPopup.get());
}

KS_REGISTER_COMPONENT(StoreManager);
KS_REGISTER_COMPONENT(Store);
KS_REGISTER_COMPONENT(NewCategoryUnlock);

}  // namespace ks
