#pragma once
// The player's choice to let analytics events leave the machine: a stored flag, off until the
// player turns it on. AnalyticsOptInToggle, beside a Toggle in a settings screen, shows it and
// stores each change.
#include <string_view>

#include "platform/core/object.h"

namespace ks {

struct AnalyticsOptIn {
  /// Stored flag (1: allowed); missing or anything else: events stay on the machine.
  static constexpr std::string_view kKey = "AnalyticsOptIn";
  static bool Get();
  static void Set(bool allowed);
};

/// On the object of a Toggle: the toggle shows the stored choice and changes it.
class AnalyticsOptInToggle : public Component {
  KS_COMPONENT(AnalyticsOptInToggle)
 public:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace ks
