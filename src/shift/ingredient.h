#pragma once
// The items of a kitchen: every item template carries an Ingredient (or one of its kinds), and
// the order icons above customers carry an OrderedProduct. Also the two small placement helpers
// of item templates.
#include <cstdint>
#include <string>

#include "platform/base/math.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class HolderInfo;
class CookingTray;

class Ingredient : public Component {
  KS_COMPONENT(Ingredient)
 public:
  int32_t factoryId = 0;  ///< the ingredient kind
  /// Raw items: the name a plate must show to accept the cooked product.
  std::string preReq;
  /// The item's name: a plate's `occupiedBy` once placed; the prefix of a raw item's name.
  std::string ing_name;
  int32_t sortingOrderAdder = 0;  ///< added to the holder's base draw order
  bool isCoreIngredient = false;  ///< raw items: the cooked product is a base item
  TemplateRef productToIns;       ///< raw items: the cooked product placed on the plate
  Ref<GameObject> upperBun;       ///< its upper bun, if any
  Ref<GameObject> drink;          ///< side items: its drink, if any
  Ref<HolderInfo> holderInfo;     ///< not used by the kitchen
  /// When the plate already holds this kind, the plate's code becomes the tray's default.
  int32_t preReqFactoryId = 0;
  int32_t cumulativeID = 0;  ///< the dish code a plate takes when this item is added

  void DeclareFields(FieldVisitor& v) override;
  virtual void IngredientOnClick() {}
};

/// A raw item on a stove; its cooking timer sets `status`.
class CookingIngredient : public Ingredient {
  KS_COMPONENT(CookingIngredient)
 public:
  Ref<CookingTray> stove;            ///< found among its parents when it starts
  Ref<HolderInfo> stoveHoldersInfo;  ///< the cooking holder it sits on
  std::string status;                ///< "cooked", then "burned"

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  /// A press on the item was released: plate it when cooked, throw it away when burned.
  void OnPointerUp() override;
  void IngredientOnClick() override;
  /// Frees its cooking holder and destroys the item at the end of the frame.
  void ResetValues();
};

/// A side machine's product.
class SideIngredient : public Ingredient {
  KS_COMPONENT(SideIngredient)
 public:
  Ref<HolderInfo> sideOrderHolder;  ///< the side holder it sits on
  void DeclareFields(FieldVisitor& v) override;
};

/// Marks an upper bun.
class UpperBunIngredient : public Ingredient {
  KS_COMPONENT(UpperBunIngredient)
};

/// An order icon shown above a customer.
class OrderedProduct : public Component {
  KS_COMPONENT(OrderedProduct)
 public:
  int32_t orderCode = 0;  ///< compared with a plate's dish code
  int32_t totalIngredients = 0;
  void DeclareFields(FieldVisitor& v) override {
    v("orderCode", orderCode);
    v("totalIngredients", totalIngredients);
  }
};

/// Where an item sits on its holder, and how far it lifts an upper bun stacked over it.
class TransformController : public Component {
  KS_COMPONENT(TransformController)
 public:
  Vec3 defPos;
  Vec3 rot;  ///< degrees
  Vec3 scale = Vec3::One();
  Vec3 posAdderV;
  void Start() override { transform().localPosition = defPos; }
  void DeclareFields(FieldVisitor& v) override {
    v("defPos", defPos);
    v("rot", rot);
    v("scale", scale);
    v("posAdderV", posAdderV);
  }
};

/// Draws its sprite `sortingAdder` above its parent's sprite.
class SortingOrderSetter : public Component {
  KS_COMPONENT(SortingOrderSetter)
 public:
  int32_t sortingAdder = 0;
  void Start() override;
  void DeclareFields(FieldVisitor& v) override { v("sortingAdder", sortingAdder); }
};

}  // namespace ks
