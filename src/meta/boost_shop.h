#pragma once
// The boost shop of the selection screen: its tab, the lock notes of locked cards and items, and
// buying a card for gems after a confirmation. These are handlers of the selection screen's
// controller; it keeps them on this component beside it, with the shop's popups.
#include <vector>

#include "game/ui_handler.h"
#include "meta/shop_boost_info.h"
#include "platform/core/fields.h"
#include "platform/presentation/ui.h"

namespace ks {

class BoostShop : public UIHandler {
  KS_COMPONENT(BoostShop)
 public:
  Ref<GameObject> BoostPanelGO;  ///< the shop's boost section
  Ref<Image> boostPanelImg;
  Ref<Image> boostBtnImg;
  Ref<Button> boostSectionButton;
  std::vector<Ref<GameObject>> otherSections;  ///< the shop's other sections, hidden by the tab
  Ref<Text> shopBoostUnlockInfoText;
  Ref<GameObject> ShopUnlockBoostPop;
  Ref<GameObject> ShopBoostPurchaseConfirmationPop;
  Ref<GameObject> OutOfGemsPopup;
  Ref<ShopBoostInfo> shopBoostInfo;  ///< the card being bought
  Ref<GameObject> BoostLockPopup;
  Ref<Text> boostLockInfoText;
  /// Optional: the confirmation's question ("Buy Price doubler × 3?") and its price line.
  Ref<Text> confirmTitleText, confirmPriceText;
  /// Redraws the screen's counters after a purchase (the screen controller's UpdateUI).
  EventList updateCounters;

  void OnBoostPopClicked();
  void BoostLockedClicked(ShopBoostInfo* info);
  void ShopBoostClicked(ShopBoostInfo* info);
  void BoostPurchaseConfirmationCLick();
  void MoveInBoostLockInfo(int unlockLevel);

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void OnEnable() override;
};

}  // namespace ks
