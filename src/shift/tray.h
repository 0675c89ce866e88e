#pragma once
// Trays: a stove with its cooking holders, and a tray of plates that turns items into dishes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "shift/shift_events.h"

namespace ks {

class HolderInfo;
class Ingredient;
class CookingIngredient;
class OrderServing;
class ServingTray;

/// OnWaiter (after every item placed on a plate, with the plate's serving component; the Waiter
/// boost serves it at once) comes from TrayEvents.
class Tray : public Component, public TrayEvents {
  KS_COMPONENT(Tray)
 public:
  std::vector<Ref<HolderInfo>> holders;  ///< searched first to last

  void DeclareFields(FieldVisitor& v) override;

  virtual void GenerateIngredient(const TemplateRef& /*productToInstantiate*/,
                                  bool /*isCoreIngredient*/) {}
  virtual void GenerateIngredient(const TemplateRef& /*productToInstantiate*/,
                                  const std::string& /*preReq*/, Ingredient* /*ing*/,
                                  bool /*isCoreIngredient*/, HolderInfo* /*info*/) {}

  /// A copy of `child` under `parent`, placed by its TransformController when it has one.
  GameObject* InstantiateObject(const TemplateRef& child, GameObject* parent);
  /// Raises OnWaiter for a plate's serving component (nothing without one).
  void CheckWaiterBoost(OrderServing* order);
};

/// A stove: supply bins put raw items on its holders, and their cooked products go to
/// `servingTray`.
class CookingTray : public Tray {
  KS_COMPONENT(CookingTray)
 public:
  /// A raw item was just put on a holder: its cooking timer starts from this.
  static inline Event<CookingIngredient*> OnStartTimer;

  Ref<ServingTray> servingTray;

  void DeclareFields(FieldVisitor& v) override;
  using Tray::GenerateIngredient;
  /// Puts a copy of the raw item on the first free holder; nothing when all are taken.
  void GenerateIngredient(const TemplateRef& productToInstantiate, bool isCoreIngredient) override;
  bool CallGenerateIngredient(CookingIngredient* ing, bool isCoreIngredient);
};

/// A tray of plates.
class ServingTray : public Tray {
  KS_COMPONENT(ServingTray)
 public:
  TemplateRef empty;     ///< the plate base
  int32_t defCumID = 0;  ///< the tray's default dish code

  void DeclareFields(FieldVisitor& v) override;
  using Tray::GenerateIngredient;
  /// Cooked item from a stove: onto the first plate whose name equals the item's prerequisite.
  /// True when a plate took it.
  bool GenerateIngredient(CookingIngredient* ing, bool isCoreIngredient);
  /// Item from a bin or a side machine (`info` = its side holder): onto the first plate whose
  /// name equals `preReq` and that does not hold the kind yet.
  void GenerateIngredient(const TemplateRef& productToInstantiate, const std::string& preReq,
                          Ingredient* ing, bool isCoreIngredient, HolderInfo* info) override;

  void SetCumulativeOrder(Ingredient* new_ing, size_t i);
  static bool MakeCumulativeOrder(const std::vector<int32_t>& list, const Ingredient& ing);
  static bool CheckForExistence(const std::vector<int32_t>& list, int32_t id);
  void SetUpperBun(GameObject* obj, GameObject* upperBun);

 private:
  GameObject* GenerateIngredient(bool isCoreIngredient, const TemplateRef& productToIns, size_t i);
  HolderInfo* Plate(size_t i) const;
};

}  // namespace ks
