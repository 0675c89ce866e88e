/*
 * Spends one dazzler per accepted press and runs its timed effect. The click handler lowers the
 * stored count, reports it, locks the button and sets isDazzlerActive; the routine it starts
 * undoes the lock and the flag when the time is up. Other code sees the effect through that flag.
 */
#include "shift/dazzler_boost_controller.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(DazzlerBoostController);

void DazzlerBoostController::DeclareFields(FieldVisitor& v) {
  v("isDazzlerActive", isDazzlerActive);
  v("dazzlerPS", dazzlerPS);
}

void DazzlerBoostController::DeclareMethods(MethodTable& t) {
  t.Add("DazzlerBoostClick", [this](Ref<Object> o) {
    // The argument may be the button itself or the game object carrying it. Anything else gives
    // null, which the click handler accepts.
    auto* go = dynamic_cast<GameObject*>(o.get());
    Button* b = go ? go->GetComponent<Button>() : dynamic_cast<Button*>(o.get());
    DazzlerBoostClick(b);
  });
}

void DazzlerBoostController::Awake() {
  // Makes this component the one that answers when others ask the boost service about the dazzler.
  GameServices::Of(world()).boosts.Provide(this);
}

void DazzlerBoostController::DazzlerBoostClick(Button* btn) {
  GameServices::Of(world()).sound->PlayTapSound();
  log::Debug("Dazzler Clicked");
  if (CurrentDazzlerBoostCount() <= 0) return;
  // A second press while it runs would spend a dazzler for nothing; the button is locked then,
  // and a press that reaches here anyway (no button given) is refused too.
  if (isDazzlerActive) return;
  log::Debug("Dazzler Consumed");
  const int count = CurrentDazzlerBoostCount() - 1;
  SetCurrentDazzlerBoostCount(count);
  if (LevelManager* lm = LevelManager::Instance.get()) lm->isDazzlerUsed = true;
  OnUpdateUI.Raise(count);
  if (btn) btn->interactable = false;
  isDazzlerActive = true;
  StartRoutine(DazzlerEffect(btn));
}

// Holds the button by Ref because it may be destroyed during the wait, hence the second test
// before unlocking.
Routine DazzlerBoostController::DazzlerEffect(Ref<Button> btn) {
  if (dazzlerPS) dazzlerPS->Play();
  co_await WaitSeconds{static_cast<float>(MyConstants::DazzlerEffectDuration)};
  if (dazzlerPS) dazzlerPS->Stop();
  isDazzlerActive = false;
  if (btn) btn->interactable = true;
}

}  // namespace ks
