#pragma once
// The player's choice to let analytics events leave the machine: a stored flag, off until the
// player turns it on; and the settings screen's toggles for stored choices (AnalyticsOptInToggle,
// AdsOffToggle): each, beside a Toggle, shows its choice and stores each change.
#include <string_view>

#include "platform/core/object.h"

namespace ks {

struct AnalyticsOptIn {
  /// Stored flag (1: allowed); missing or anything else: events stay on the machine.
  static constexpr std::string_view kKey = "AnalyticsOptIn";
  static bool Get();
  static void Set(bool allowed);
};

/// On the object of a Toggle in a settings screen: the toggle shows a stored choice each time it
/// is shown and stores each change. A kind of choice says how it is read and stored.
class ChoiceToggle : public Component {
 public:
  void Awake() override;
  void OnEnable() override;

 protected:
  virtual bool Stored() = 0;
  virtual void Store(bool on) = 0;
};

/// The analytics opt-in.
class AnalyticsOptInToggle : public ChoiceToggle {
  KS_COMPONENT(AnalyticsOptInToggle)
 protected:
  bool Stored() override { return AnalyticsOptIn::Get(); }
  void Store(bool on) override { AnalyticsOptIn::Set(on); }
};

/// "Fewer ads": the ad service's ads-off choice (only the videos the player asks for remain).
class AdsOffToggle : public ChoiceToggle {
  KS_COMPONENT(AdsOffToggle)
 protected:
  bool Stored() override;
  void Store(bool on) override;
};

}  // namespace ks
