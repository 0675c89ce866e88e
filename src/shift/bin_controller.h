#pragma once
// Supply bins: tapping one puts a raw item on its stove or an uncooked item straight on a plate.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class Ingredient;
class Tray;

class BinController : public Component {
  KS_COMPONENT(BinController)
 public:
  TemplateRef productToInstantiate;
  bool isCoreIngredient = false;
  Ref<Tray> tray;
  Ref<Ingredient> ing;  ///< the template's Ingredient, looked up when the bin starts

  /// Puts one item where a tap would, without the tap's hook: bound to tutorial steps that
  /// set the kitchen up for the player (a patty left to burn, a plate to throw away).
  virtual void TutorialHelper_PlaceItem() {}

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

/// Feeds a stove.
class BinCookingItems : public BinController {
  KS_COMPONENT(BinCookingItems)
 public:
  void TutorialHelper_PlaceItem() override;
  void OnPointerDown() override;
};

/// Feeds plates directly.
class BinUncookedItems : public BinController {
  KS_COMPONENT(BinUncookedItems)
 public:
  std::string preReq;  ///< the plate name required
  void TutorialHelper_PlaceItem() override;
  void DeclareFields(FieldVisitor& v) override;
  void OnPointerDown() override;
};

}  // namespace ks
