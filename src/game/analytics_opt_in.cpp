/*
 * Keeps a settings toggle and its stored choice in step. ChoiceToggle does the wiring for both
 * kinds: OnEnable puts Stored() into the Toggle beside it, and the listener from Awake hands each
 * change to Store(). A subclass supplies just those two.
 */
#include "game/analytics_opt_in.h"

#include "data/my_utils.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(AnalyticsOptInToggle);
KS_REGISTER_COMPONENT(AdsOffToggle);

bool AnalyticsOptIn::Get() {
  return MyUtils::GetBool(kKey, false);
}

void AnalyticsOptIn::Set(bool allowed) {
  MyUtils::SetBool(kKey, allowed);
  log::Info("Analytics events {}", allowed ? "may be sent from now on" : "stay on this machine");
}

void ChoiceToggle::Awake() {
  Toggle* toggle = gameObject().GetComponent<Toggle>();
  if (!toggle) {
    log::Error("{}: a choice toggle needs a Toggle beside it", gameObject().name);
    return;
  }
  Ref<ChoiceToggle> self(this);
  toggle->onValueChanged.AddListener([self](bool on) {
    if (ChoiceToggle* t = self.get()) t->Store(on);
  });
}

void ChoiceToggle::OnEnable() {
  // No notification here, or showing the screen would store the choice again through the listener.
  if (Toggle* toggle = gameObject().GetComponent<Toggle>()) toggle->SetIsOnWithoutNotify(Stored());
}

bool AdsOffToggle::Stored() {
  return GameServices::Of(world()).ads->AdsOff();
}

void AdsOffToggle::Store(bool on) {
  GameServices::Of(world()).ads->SetAdsOff(on);
}

}  // namespace ks
