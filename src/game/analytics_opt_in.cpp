#include "game/analytics_opt_in.h"

#include "data/my_utils.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(AnalyticsOptInToggle);

bool AnalyticsOptIn::Get() {
  return MyUtils::GetBool(kKey, false);
}

void AnalyticsOptIn::Set(bool allowed) {
  MyUtils::SetBool(kKey, allowed);
  log::Info("Analytics events {}", allowed ? "may be sent from now on" : "stay on this machine");
}

void AnalyticsOptInToggle::Awake() {
  Toggle* toggle = gameObject().GetComponent<Toggle>();
  if (!toggle) {
    log::Error("{}: AnalyticsOptInToggle needs a Toggle beside it", gameObject().name);
    return;
  }
  toggle->onValueChanged.AddListener([](bool on) { AnalyticsOptIn::Set(on); });
}

void AnalyticsOptInToggle::OnEnable() {
  if (Toggle* toggle = gameObject().GetComponent<Toggle>())
    toggle->SetIsOnWithoutNotify(AnalyticsOptIn::Get());
}

}  // namespace ks
