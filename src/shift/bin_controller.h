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

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
};

/// Feeds a stove.
class BinCookingItems : public BinController {
  KS_COMPONENT(BinCookingItems)
 public:
  void OnPointerDown() override;
};

/// Feeds plates directly.
class BinUncookedItems : public BinController {
  KS_COMPONENT(BinUncookedItems)
 public:
  std::string preReq;  ///< the plate name required
  void DeclareFields(FieldVisitor& v) override;
  void OnPointerDown() override;
};

}  // namespace ks
