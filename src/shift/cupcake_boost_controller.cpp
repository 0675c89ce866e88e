#include "shift/cupcake_boost_controller.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/world.h"
#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/dazzler_boost_controller.h"
#include "shift/kitchen_hooks.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(CupCakeBoostController);

void CupCakeBoostController::DeclareMethods(MethodTable& t) {
  t.Add("CupCakeBoostClick", [this] { CupCakeBoostClick(); });
}

void CupCakeBoostController::CupCakeBoostClick() {
  if (auto* sound = ShiftHook<ShiftSound>(world()))
    sound->PlayTapSound();
  else
    hooks::PlayTapSound();
  if (CurrentCupCakeBoostCount() <= 0) return;
  DazzlerBoostController* dazzler = DazzlerBoostController::Instance();
  if (dazzler && dazzler->isDazzlerActive) return;
  // With nobody in the restaurant the cupcake would feed no one: it stays in the box.
  CustomerController* cc = CustomerController::instance;
  Customer* customer = cc ? cc->GetCustomerWithMinPatience() : nullptr;
  if (!customer) {
    log::Info("CupCake: no customer to give it to");
    return;
  }
  const int count = CurrentCupCakeBoostCount() - 1;
  SetCurrentCupCakeBoostCount(count);
  if (LevelManager* lm = LevelManager::Instance) lm->CheckAchievement(MyConstants::SweetVictory, 1);
  OnUpdateUI.Raise(count);
  log::Info("CupCake given to {}", customer->gameObject().name);
  customer->IncreasePatience();
  customer->CallDefaultIdle();
}

}  // namespace ks
