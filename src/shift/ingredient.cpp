/*
 * Handles a tap on a stove item and declares the designer fields of the item kinds. A released
 * press passes the pause and UI test, then the item's status decides: a cooked one is offered to
 * the stove's serving tray, a burned one is discarded. Both ways of leaving the stove go through
 * one method that frees the holder before destroying the object.
 */
#include "shift/ingredient.h"

#include "game/kitchen_view.h"
#include "game/services.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shift/holder_info.h"
#include "shift/shift_link.h"
#include "shift/tray.h"

namespace ks {

void Ingredient::DeclareFields(FieldVisitor& v) {
  v("factoryId", factoryId);
  v("preReq", preReq);
  v("ing_name", ing_name);
  v("sortingOrderAdder", sortingOrderAdder);
  v("isCoreIngredient", isCoreIngredient);
  v("productToIns", productToIns);
  v("upperBun", upperBun);
  v("drink", drink);
  v("holderInfo", holderInfo);
  v("preReqFactoryId", preReqFactoryId);
  v("cumulativeID", cumulativeID);
}

void CookingIngredient::DeclareFields(FieldVisitor& v) {
  Ingredient::DeclareFields(v);
  v("status", status);
}

void CookingIngredient::Start() {
  // The tray is looked up once, so the item must already hang under its stove when it starts.
  stove = gameObject().GetComponentInParent<CookingTray>();
}

void CookingIngredient::OnPointerUp() {
  if (GameServices::Of(world()).pointer->IsPointerOverUI() || shift::IsGameFinishOrPause()) return;
  IngredientOnClick();
}

void CookingIngredient::IngredientOnClick() {
  if (status == "cooked") {
    ServingTray* plates = stove ? stove->servingTray.get() : nullptr;
    // The item leaves the stove only when the tray reports that it took it; otherwise it stays on
    // its holder and can be tapped again.
    if (plates && plates->GenerateIngredient(this, isCoreIngredient)) ResetValues();
    GameServices::Of(world()).tutorials->AdvanceTutorial("MakeFood");
  } else if (status == "burned") {
    // With any other status, such as the empty one before cooking is done, a tap does nothing.
    GameServices::Of(world()).tutorials->AdvanceTutorial("BurntFoodTutorial");
    ResetValues();
  }
}

void CookingIngredient::ResetValues() {
  if (HolderInfo* holder = stoveHoldersInfo.get()) {
    holder->isOccupied = false;
    holder->occupiedBy = std::string(HolderInfo::kEmpty);
  }
  // Destruction waits for the end of the frame, so the caller may still use this object after the
  // call returns.
  world().Destroy(&gameObject());
}

void SideIngredient::DeclareFields(FieldVisitor& v) {
  Ingredient::DeclareFields(v);
  v("sideOrderHolder", sideOrderHolder);
}

void SortingOrderSetter::Start() {
  Transform* parent = transform().parent();
  if (!parent) return;
  // The parent's order is read once, at start: with a parent at 10 and an adder of 2 the sprite is
  // drawn at 12, and later changes to the parent are not followed.
  view::SetSortingOrder(&gameObject(), view::SortingOrder(&parent->gameObject()) + sortingAdder);
}

KS_REGISTER_COMPONENT(Ingredient);
KS_REGISTER_COMPONENT(CookingIngredient);
KS_REGISTER_COMPONENT(SideIngredient);
KS_REGISTER_COMPONENT(UpperBunIngredient);
KS_REGISTER_COMPONENT(OrderedProduct);
KS_REGISTER_COMPONENT(TransformController);
KS_REGISTER_COMPONENT(SortingOrderSetter);

}  // namespace ks
