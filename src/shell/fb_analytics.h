#pragma once
// The analytics service of the game: every event the game sends, the ad revenue reports and the
// remote settings that steer the ads. On the desktop the platform's analytics and attribution
// services are the local event file of AnalyticsSink (sent on only with the player's opt-in),
// the push-message permission is a logged no-op, and the remote settings come from the
// configured address (REMOTE_SETTINGS_URL).
//
// One instance, kept alive across scenes; it provides GameServices' analytics slot.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/services.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "shell/remote_settings.h"

namespace ks {

class AnalyticsSink;
class World;

class FbAnalytics : public Component, public AnalyticsService {
  KS_COMPONENT(FbAnalytics)
 public:
  static inline Ref<FbAnalytics> Instance;
  /// From the remote settings ("appOpenStrategy"): 2 delays the first app-open ad by 15 s, 1
  /// shows it on load, -1 and 0 on load from the second start.
  static inline int64_t AppOpenStrategy = -1;
  /// Factor on the revenue of "ad_impression" events.
  static inline double revenueMult = 1;

  enum class DependencyStatus { Available, UnavailableOther };
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  bool firebaseInitialized = false;
  bool IsLogEnabled = true;
  bool isFirebaseRemoteConfigInitialized = false;
  int64_t interstitialCooldown = 5;  ///< read from the remote settings, not used further

  std::string remoteSettingsUrl;  ///< empty: no fetch, the last good values stay
  std::string collectorUrl;       ///< empty: events stay on the machine
  float remoteTimeout = 10;

  /// The kept-alive instance (the live one when there is one already), with the addresses of
  /// the build, its defaults from `contentDir` and its files in the persistent data folder.
  static FbAnalytics* Create(World& world, const std::string& contentDir);

  void InitializeFirebase();
  /// Fetches the remote settings and takes them when the answer is good.
  Routine FetchDataAsync();
  void AnalyticsLogin();
  using AnalyticsService::LogEvent;
  /// An event with one whole-number parameter.
  void LogEvent(std::string_view event, std::string_view parameter, int64_t value);
  void DebugLog(std::string_view line) const;
  /// The push-message permission: there are no push messages on the desktop (logged).
  void RequestPermission();
  void OnMessageReceived();
  void OnTokenReceived();

  AnalyticsSink* sink() const { return sink_.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 protected:
  void Send(std::string_view event, std::string_view parameter, std::string_view value) override;
  void SendAdRevenue(const AdRevenue& revenue) override;

 private:
  void Record(std::string_view event, std::vector<std::pair<std::string, std::string>> params);
  void ReportAttribution(const AdRevenue& revenue, std::string_view network,
                         std::string_view mediation, std::string_view adType);

  std::string contentDir_;
  std::unique_ptr<AnalyticsSink> sink_;
  RemoteSettings settings_;
  bool duplicate_ = false;
};

}  // namespace ks
