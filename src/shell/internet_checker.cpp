/*
 * Watches the connection by probing an address in a loop and tells the rest of the game through
 * the connectivity service, two events, a panel and a badge. OnEnable starts ProbeLoop; each Probe
 * ends in SetConnectionState, which compares the result with wasConnected, raises the events on a
 * change and retries the ads. TryAgain replaces the loop with Resume, which probes once and starts
 * the loop again. The panel is shown and hidden through ShowPanel, which keeps the screen cover in
 * step with it, while Update works out the badge anew in each frame.
 */
#include "shell/internet_checker.h"

#include <algorithm>

#include "game/screen_owner.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/http.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"

namespace ks {

KS_REGISTER_COMPONENT(InternetChecker);

InternetChecker* InternetChecker::Create(World& world, const std::string& probeUrl,
                                         std::optional<bool> blocking) {
  // A live watch is returned as it is: `probeUrl` and `blocking` are then ignored.
  if (InternetChecker* live = Instance.get()) return live;
  world.BeginConstruction();
  GameObject* copy = Instantiate(world, kTemplate);
  auto* checker = copy ? copy->GetComponent<InternetChecker>() : nullptr;
  if (checker) {  // before its Awake and OnEnable
    // OnEnable starts the loop only when the address is set, so it has to be filled in before
    // construction ends.
    checker->testUrl = probeUrl;
    if (blocking) checker->blockingPanel = *blocking;
  }
  world.EndConstruction();
  if (!checker) {
    log::Error("Cannot start the connectivity watch: template {} has no InternetChecker",
               kTemplate);
    if (copy) world.Destroy(copy);
    return nullptr;
  }
  return checker;
}

void InternetChecker::Awake() {
  if (InternetChecker* live = Instance.get(); live && live != this) {
    duplicate_ = true;
    world().Destroy(&gameObject());
    return;
  }
  Instance = Ref<InternetChecker>(this);
  if (!gameObject().transform().parent()) world().KeepAlive(&gameObject());
  // Panel and badge start hidden, however the template has them; the first probe or Update
  // decides.
  if (GameObject* panel = noInternetPanel.get()) panel->SetActive(false);
  if (GameObject* badge = offlineBadge.get()) badge->SetActive(false);
  GameServices::Of(world()).connectivity.Provide(this);
}

void InternetChecker::OnEnable() {
  // A duplicate must not probe or listen beside the live watch.
  if (duplicate_) return;
  StartChecking();
  // The ad service is asked through the event as well as on the cooldown path (the retry does
  // nothing while the ad service is starting or started).
  Listen(OnInternetConnected, &InternetChecker::RetryAds);
}

void InternetChecker::OnDisable() {
  StopChecking();
}

void InternetChecker::OnDestroy() {
  if (Instance.get() == this) Instance = {};
  // Destroyed with the panel up, the watch would otherwise leave the screen covered.
  if (World* w = &world()) ScreenOwner::Of(*w).Uncover(this);
}

void InternetChecker::StartChecking() {
  // OnEnable, Resume and the method table may all ask; only one loop runs at a time.
  if (checkRoutine && IsRoutineRunning(checkRoutine)) return;
  if (testUrl.empty()) {
    if (debugLogs) log::Info("Connectivity watch off: no probe address");
    return;
  }
  checkRoutine = StartRoutine(ProbeLoop());
}

void InternetChecker::StopChecking() {
  if (checkRoutine) StopRoutine(checkRoutine);
  checkRoutine = {};
}

void InternetChecker::TryAgain() {
  if (GameObject* spinner = rotationImg.get()) spinner->SetActive(true);
  if (GameObject* retry = retryBtn.get()) retry->SetActive(false);
  StopChecking();
  // A second press within the wait drops the first Resume, so the one-second delay starts over and
  // only one of them restarts the loop.
  if (resumeRoutine_) StopRoutine(resumeRoutine_);
  resumeRoutine_ = StartRoutine(Resume());
}

void InternetChecker::DismissForSession() {
  // Asked for by the player, the panel goes for this time only: the next ask shows it again.
  if (blockingPanel && !asked_) dismissedForSession = true;
  ShowPanel(false);
  log::Info("No internet: playing offline for this session");
}

bool InternetChecker::IsProbablyConnected() {
  // wasConnected starts true, so before the first probe ends the answer rests on the device's
  // network alone.
  return http::Of(world()).NetworkReachable() && wasConnected;
}

bool InternetChecker::PanelShown() const {
  const GameObject* panel = noInternetPanel.get();
  return panel && panel->activeSelf();
}

bool InternetChecker::NeedsNetwork() {
  // Before the first result Offline() is false, so the request is let through.
  if (!Offline()) return true;
  log::Info("No internet: the player asked for the network");
  asked_ = true;
  ShowPanel(true);
  return false;
}

void InternetChecker::ShowPanel(bool shown) {
  GameObject* panel = noInternetPanel.get();
  if (!panel) return;
  // Cleared even when the panel is already hidden, so an old request cannot change what a later
  // dismissal means.
  if (!shown) asked_ = false;
  // Cover and Uncover run only on a real change, one for each showing and hiding.
  if (panel->activeSelf() == shown) return;
  panel->SetActive(shown);
  if (shown) {
    ScreenOwner::Of(world()).Cover(this, "the connectivity panel");
    // Its retry has the keys' focus, as a popup's main action does.
    if (GameObject* retry = retryBtn.get())
      if (auto* button = retry->GetComponent<Selectable>())
        FocusNavigator::Of(world()).FocusSoon(button);
  } else {
    ScreenOwner::Of(world()).Uncover(this);
  }
}

Routine InternetChecker::ProbeLoop() {
  while (true) {
    co_await Probe();
    // The interval counts from the end of a probe: with 5 seconds for each, a probe that times out
    // puts about 10 seconds between two starts.
    co_await WaitRealSeconds{checkInterval};
  }
}

Routine InternetChecker::Probe() {
  HttpService& service = http::Of(world());
  // With no network on the device the answer is known at once and no request is sent.
  if (!service.NetworkReachable()) {
    SetConnectionState(false);
    co_return;
  }
  HttpRequest head(HttpMethod::Head, testUrl);
  head.timeoutSeconds = probeTimeout;
  head.maxRedirects = 0;  // a redirect is an answer: some server is reachable
  HttpCall call = HttpCall::Start(world(), std::move(head));
  co_await WaitUntil{[&call] { return call.done(); }};
  // Only a failed connection or an error status means offline; any other answer (another
  // success code, a redirect) means some server answered.
  const HttpResponse& r = call.response();
  if (r.result != HttpResult::Success && debugLogs)
    log::Debug("Connectivity probe {}: {}", testUrl, r.error);
  SetConnectionState(r.result == HttpResult::Success);
}

Routine InternetChecker::Resume() {
  co_await WaitRealSeconds{1.0f};
  co_await Probe();
  // Cleared before the loop starts, so that a later TryAgain does not stop a routine that is
  // already through.
  resumeRoutine_ = {};
  StartChecking();
}

void InternetChecker::SetConnectionState(bool isConnected) {
  probed_ = true;
  // A success hides the panel even when the player asked for it. A failure shows it only in
  // blocking mode; otherwise a panel already up stays up.
  if (isConnected)
    ShowPanel(false);
  else if (blockingPanel && !dismissedForSession)
    ShowPanel(true);
  if (isConnected && !wasConnected) {
    if (debugLogs) log::Debug("Internet restored");
    OnInternetConnected.Raise();
    const float now = world().time().time;
    // With a cooldown of 10, reconnections at 20 and 26 seconds retry here only at 20; the second
    // still reaches the ads through RetryAds. The start value of -999 lets the first one pass at
    // once.
    if (now - lastAdmobRetryTime >= admobRetryCooldown) {
      lastAdmobRetryTime = now;
      GameServices::Of(world()).ads->RetryInitializationMax();
    }
  } else if (wasConnected && !isConnected) {
    if (debugLogs) log::Debug("Internet lost");
    OnInternetDisconnected.Raise();
  }
  if (GameObject* spinner = rotationImg.get()) spinner->SetActive(false);
  if (GameObject* retry = retryBtn.get()) retry->SetActive(true);
  // Set last, because the comparisons above need the previous state. Handlers of both events
  // therefore still see the old value in Offline().
  wasConnected = isConnected;
}

void InternetChecker::RetryAds() {
  GameServices::Of(world()).ads->RetryInitializationMax();
}

void InternetChecker::Update() {
  if (GameObject* badge = offlineBadge.get()) {
    const std::string& scene = world().ActiveSceneName();
    const bool here = std::find(badgeScenes.begin(), badgeScenes.end(), scene) != badgeScenes.end();
    // The badge gives way to the panel, so the two do not show together.
    const bool shown = here && Offline() && !PanelShown();
    if (badge->activeSelf() != shown) badge->SetActive(shown);
  }
  // The spinner turns while a retry probe runs.
  GameObject* spinner = rotationImg.get();
  if (!spinner || !spinner->activeInHierarchy()) return;
  // Unscaled time keeps it turning while the game's clock stands still: 270 degrees a second is
  // 4.5 a frame at 60 frames.
  spinner->transform().localEulerAngles.z -=
      spinnerDegreesPerSecond * world().time().unscaledDeltaTime;
}

void InternetChecker::DeclareFields(FieldVisitor& v) {
  v("noInternetPanel", noInternetPanel);
  v("rotationImg", rotationImg);
  v("retryBtn", retryBtn);
  v("checkInterval", checkInterval, Range{0.1, 3600});
  v("testUrl", testUrl);
  v("admobRetryCooldown", admobRetryCooldown);
  v("debugLogs", debugLogs);
  v("probeTimeout", probeTimeout, Range{0.1, 60});
  v("spinnerDegreesPerSecond", spinnerDegreesPerSecond);
  v("blockingPanel", blockingPanel);
  v("offlineBadge", offlineBadge);
  v("badgeScenes", badgeScenes);
}

void InternetChecker::DeclareMethods(MethodTable& t) {
  t.Add("TryAgain", [this] { TryAgain(); });
  t.Add("DismissForSession", [this] { DismissForSession(); });
  t.Add("StartChecking", [this] { StartChecking(); });
  t.Add("StopChecking", [this] { StopChecking(); });
}

}  // namespace ks
