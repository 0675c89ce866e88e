/*
 * Turns a tap on a bin into a new item on its tray. Both kinds of bin share the fields, the
 * template lookup at start and the tap's guards; they differ in the GenerateIngredient overload
 * they call, where the uncooked kind adds a required plate name and the template's Ingredient.
 */
#include "shift/bin_controller.h"

#include "game/kitchen_view.h"
#include "game/services.h"
#include "platform/core/component_registry.h"
#include "shift/ingredient.h"
#include "shift/shift_link.h"
#include "shift/tray.h"

namespace ks {

void BinController::DeclareFields(FieldVisitor& v) {
  v("productToInstantiate", productToInstantiate);
  v("isCoreIngredient", isCoreIngredient);
  v("_Tray", tray);
}

void BinController::DeclareMethods(MethodTable& t) {
  // The call is virtual, so this one entry runs the override of whichever bin it is bound on.
  t.Add("TutorialHelper_PlaceItem", [this] { TutorialHelper_PlaceItem(); });
}

void BinController::Start() {
  if (GameObject* prototype = view::Prototype(productToInstantiate, &gameObject()))
    ing = prototype->GetComponent<Ingredient>();
}

void BinCookingItems::TutorialHelper_PlaceItem() {
  if (tray) tray->GenerateIngredient(productToInstantiate, isCoreIngredient);
}

void BinCookingItems::OnPointerDown() {
  // Taps meant for the UI above the bin, or made while the shift is paused or over, place nothing.
  if (GameServices::Of(world()).pointer->IsPointerOverUI() || shift::IsGameFinishOrPause()) return;
  TutorialHelper_PlaceItem();
  GameServices::Of(world()).tutorials->AdvanceTutorial("MakeFood");
}

void BinUncookedItems::DeclareFields(FieldVisitor& v) {
  // Without the base call the shared fields would go undeclared for this bin.
  BinController::DeclareFields(v);
  v("preReq", preReq);
}

void BinUncookedItems::TutorialHelper_PlaceItem() {
  if (tray)
    tray->GenerateIngredient(productToInstantiate, preReq, ing.get(), isCoreIngredient, nullptr);
}

void BinUncookedItems::OnPointerDown() {
  if (GameServices::Of(world()).pointer->IsPointerOverUI() || shift::IsGameFinishOrPause()) return;
  TutorialHelper_PlaceItem();
  GameServices::Of(world()).tutorials->AdvanceTutorial("MakeFood");
}

KS_REGISTER_COMPONENT(BinController);
KS_REGISTER_COMPONENT(BinCookingItems);
KS_REGISTER_COMPONENT(BinUncookedItems);

}  // namespace ks
