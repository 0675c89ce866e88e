/*
 * Takes a group of decorations off and on as the reduced-motion setting changes. Awake registers
 * Follow as a frame system and also calls it at once; Follow then picks Rest or Wake. Rest notes
 * the tweens it cut short in stopped_, and Wake uses up that list to restart them.
 */
#include "game/life_switch.h"

#include <algorithm>

#include "game/play_itween.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/tween.h"

namespace ks {

void LifeSwitch::Awake() {
  // A frame system, not Update: the switch must hear the setting while its object is off.
  const Handle h = handle();
  systemName_ = "life." + std::to_string(h.index) + "." + std::to_string(h.generation);
  Ref<LifeSwitch> self(this);
  world().AddSystem(FramePhase::AfterUpdate, systemName_, [self](World&) {
    if (LifeSwitch* s = self.get(); s && !s->IsDestroying()) s->Follow();
  });
  Follow();
}

void LifeSwitch::OnDestroy() {
  if (!systemName_.empty()) world().RemoveSystem(systemName_);
}

// Wakes the object only if Rest put it to sleep, so one switched off by other code stays off.
void LifeSwitch::Follow() {
  if (accessibility::ReducedMotion()) {
    if (gameObject().activeSelf()) Rest();
  } else if (resting_) {
    Wake();
  }
}

void LifeSwitch::Rest() {
  TweenService* tweens = world().Service<TweenService>();
  for (PlayITween* p : gameObject().GetComponentsInChildren<PlayITween>(true)) {
    const bool waiting = p->IsInvoking("PlayTween");
    const bool moving = tweens && tweens->CountOf(p->gameObject()) > 0;
    if (!waiting && !moving) continue;
    p->CancelInvoke("PlayTween");
    if (tweens) tweens->Stop(p->gameObject());
    p->ResetToInitialValues();
    Ref<PlayITween> ref(p);
    // Rest can run twice without a Wake between, when other code reactivates the object, so an
    // entry may already be listed.
    if (std::find(stopped_.begin(), stopped_.end(), ref) == stopped_.end()) stopped_.push_back(ref);
  }
  resting_ = true;
  gameObject().SetActive(false);
}

void LifeSwitch::Wake() {
  resting_ = false;
  gameObject().SetActive(true);
  // Those that play whenever they are enabled have started again by themselves.
  auto stopped = std::move(stopped_);
  // A moved-from vector has unspecified contents, hence the explicit clear.
  stopped_.clear();
  for (const Ref<PlayITween>& ref : stopped) {
    PlayITween* p = ref.get();
    if (!p || p->IsDestroying()) continue;
    if (p->callType == PlayITween::CallType::Awake)
      p->PlayAfterCallDelay();
    else if (p->callType == PlayITween::CallType::Manual)
      p->PlayTween();
  }
}

KS_REGISTER_COMPONENT(LifeSwitch);

}  // namespace ks
