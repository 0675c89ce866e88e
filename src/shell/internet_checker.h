#pragma once
// The connectivity watch, for the whole run: a HEAD request to the probe address every few
// seconds of real time. When the connection comes back the ad service is asked to start again
// (at most once per cooldown on its own path, and through OnInternetConnected).
//
// Offline is normal for a desktop game: while the probe fails a small quiet badge says so on the
// menu and the map (`badgeScenes`), and the "no internet" panel, with its retry and its "play
// offline", comes only when the player asks for something that needs the network
// (NeedsNetwork, the game's `connectivity` service). With `blockingPanel` set the panel is the
// written design's instead: shown over whatever scene shows while the probe fails, until the
// player chooses to play offline for the session. Either way, while the panel shows it covers
// the screen (ScreenOwner): a kitchen's clock stands still under it.
//
// The look is the template content/templates/InternetChecker.json (the panel's canvas carries
// this component); Create copies it and keeps it alive across scenes. An empty probe address
// turns the watch off.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ks {

class World;

class InternetChecker : public Component, public ConnectivityService {
  KS_COMPONENT(InternetChecker)
 public:
  static constexpr std::string_view kTemplate = "InternetChecker";

  /// The live watch, empty when there is none.
  static inline Ref<InternetChecker> Instance;
  static inline Event<> OnInternetConnected;
  static inline Event<> OnInternetDisconnected;

  Ref<GameObject> noInternetPanel;
  Ref<GameObject> rotationImg;  ///< the busy spinner on the panel
  Ref<GameObject> retryBtn;
  float checkInterval = 5;        ///< seconds of real time between two probes
  std::string testUrl;            ///< the probe address; empty: no watch
  float admobRetryCooldown = 10;  ///< least game time between two ad start-up retries
  bool debugLogs = true;
  float probeTimeout = 5;  ///< seconds a probe may take
  float spinnerDegreesPerSecond = 270;
  /// The written design's panel: over every scene while offline (off: only when asked).
  bool blockingPanel = false;
  /// The quiet "offline" badge, shown while offline in the scenes named by `badgeScenes`.
  Ref<GameObject> offlineBadge;
  std::vector<std::string> badgeScenes;

  // State.
  RoutineId checkRoutine;
  bool wasConnected = true;
  float lastAdmobRetryTime = -999;
  /// The player chose to play offline: the panel stays hidden for the rest of the run.
  bool dismissedForSession = false;

  /// A copy of the template, kept alive, probing `probeUrl` (the live one when there is one
  /// already); `blocking`, when given, replaces the template's `blockingPanel`. Null, with an
  /// error in the log, when the template cannot be copied.
  static InternetChecker* Create(World& world, const std::string& probeUrl,
                                 std::optional<bool> blocking = std::nullopt);

  void StartChecking();
  void StopChecking();
  /// The retry button: the spinner shows, and a probe runs a second later.
  void TryAgain();
  /// The offline button: the panel goes and does not come back in this run.
  void DismissForSession();
  /// The device has some network and the last probe got through.
  bool IsProbablyConnected();
  /// Whether the panel is up.
  bool PanelShown() const;

  // ---- the game's `connectivity` service ----
  bool Offline() const override { return probed_ && !wasConnected; }
  bool NeedsNetwork() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Routine ProbeLoop();
  Routine Probe();
  Routine Resume();
  void SetConnectionState(bool isConnected);
  void ShowPanel(bool shown);
  void RetryAds();
  bool duplicate_ = false;
  bool probed_ = false;  // a probe has answered since the start
  bool asked_ = false;   // the panel is up because the player asked for the network
  RoutineId resumeRoutine_;
};

}  // namespace ks
