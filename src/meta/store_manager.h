#pragma once
// The upgrade stores of the four restaurants on the selection screen: the manager that refreshes
// every item, the store tabs, and the restaurants still under construction.
#include <cstdint>
#include <vector>

#include "meta/store_item_info.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

/// Holds every store's item list, in store id order (entry 0 is store 1).
class StoreManager : public Component {
  KS_COMPONENT(StoreManager)
 public:
  /// The map opens the upgrade store from this level of the country on (before it, the first
  /// restaurant's store shows as under construction).
  static constexpr int kOpensAtLevel = 4;
  struct StoreItem {
    std::vector<Ref<StoreItemInfo>> StoreItems;
    void Fields(FieldVisitor& v) { v("StoreItems", StoreItems); }
  };

  std::vector<StoreItem> StoreItemm;

  void Start() override;
  void DeclareFields(FieldVisitor& v) override { v("StoreItemm", StoreItemm); }
  void DeclareMethods(MethodTable& t) override {
    t.Add("UpdateInfo", [this] { UpdateInfo(); });
  }

  /// Refreshes every item of every store. Leaves MyConstants::StoreId at the number of stores:
  /// a caller that works on one store sets it afterwards.
  void UpdateInfo();
};

/// A store tab: `id` is the restaurant's Kitchen number (1 to 4).
class Store : public Component {
  KS_COMPONENT(Store)
 public:
  int32_t id = 0;

  void DeclareFields(FieldVisitor& v) override { v("id", id); }
  void DeclareMethods(MethodTable& t) override;

  /// Tap sound, refresh of all stores, then this store becomes the current one.
  void OnClick();
  void SetGameplayID(int32_t gpId);
};

/// A restaurant on the map that opens once enough comment cards are collected.
class NewCategoryUnlock : public Component {
  KS_COMPONENT(NewCategoryUnlock)
 public:
  Ref<GameObject> cardsNeedBubbleText;  ///< optional
  Ref<GameObject> underConstructionGO;
  Ref<GameObject> buildingGO;
  Ref<GameObject> coinsQtyText;
  int32_t cardsNeed = 0;
  std::vector<Ref<GameObject>> LevelsToUnlock;  ///< the restaurant's level pins
  Ref<GameObject> FindCardsPopup;
  Ref<GameObject> cardsNeedText;
  Ref<GameObject> CardsNeedText_pro;
  Ref<GameObject> thumbnailImg;
  SpriteRef thumbnailSpr;

  int32_t CurrentCoinsCount() const;
  int32_t CurrentCommentCardCount() const;

  void OnEnable() override;
  void Start() override { UpdateUIStuff(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  void UpdateUIStuff();
  void UpdateText();
  void UnderConstructionOnClick();
};

}  // namespace ks
