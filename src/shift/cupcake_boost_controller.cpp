/*
 * Spends one cupcake from the stock on the customer with the least patience left. The click
 * handler plays the tap sound first, then works through its refusals, and touches the stock only
 * once a customer is found. The new count then goes out through OnUpdateUI, and the customer's
 * patience and mood are reset.
 */
#include "shift/cupcake_boost_controller.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/dazzler_boost_controller.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(CupCakeBoostController);

void CupCakeBoostController::DeclareFields(FieldVisitor& v) {
  v("effect", effect);
}

void CupCakeBoostController::DeclareMethods(MethodTable& t) {
  t.Add("CupCakeBoostClick", [this] { CupCakeBoostClick(); });
}

void CupCakeBoostController::CupCakeBoostClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  if (CurrentCupCakeBoostCount() <= 0) return;
  // Customer::Update drains no patience while the dazzler is active, so no cupcake is spent then.
  if (GameServices::Of(world()).boosts->IsDazzlerActive()) return;
  // With nobody in the restaurant the cupcake would feed no one: it stays in the box.
  CustomerController* cc = CustomerController::instance.get();
  Customer* customer = cc ? cc->GetCustomerWithMinPatience() : nullptr;
  if (!customer) {
    log::Info("CupCake: no customer to give it to");
    return;
  }
  const int count = CurrentCupCakeBoostCount() - 1;
  SetCurrentCupCakeBoostCount(count);
  if (LevelManager* lm = LevelManager::Instance.get())
    lm->CheckAchievement(MyConstants::SweetVictory, 1);
  OnUpdateUI.Raise(count);
  log::Info("CupCake given to {}", customer->gameObject().name);
  customer->IncreasePatience();
  // Replaces an angry mood at once; a customer already leaving gets the walk animation instead.
  customer->CallDefaultIdle();
  if (effect) {
    // Over the customer's head, where the refilled patience bar is.
    effect->transform().SetPosition(customer->transform().position() + Vec3{0, 1.4f, -1});
    effect->Play();
  }
}

}  // namespace ks
