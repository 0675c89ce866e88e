// The ad manager's full-screen ads: both networks' interstitials, the rewarded videos shown
// through them, and the app-open ad.
#include "shell/ads_in_app_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "game/screen_owner.h"
#include "game/services.h"
#include "platform/core/world.h"
#include "platform/presentation/ad_network.h"
#include "shift/game_manager.h"

namespace ks {

namespace {
constexpr float kResumeCheckSeconds = 5;
// A waiting card shows no sooner than this after a scene has appeared.
constexpr float kSettleSeconds = 1.5f;
}  // namespace

// ---- the mediation network's interstitial ----

void AdsInAppManager::LoadInterstitial() {
  // Callers may ask as often as they like: a ready ad or a load under way ends the call. That also
  // makes a delayed retry harmless when another caller has already started a load.
  PrintLog("Loading...");
  if (!isMaxInitialized) return;  // asked again once the network has started
  if (Mediation().IsReady(AdFormat::Interstitial) || isInterstitialLoading) return;
  isInterstitialLoading = true;
  Ref<AdsInAppManager> self(this);
  AdListener l;
  l.loaded = [self] {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->PrintLog("Loaded");
    m->PrintLog("Interstitial loaded");
    m->isInterstitialLoading = false;
    m->interstitialRetryAttempt = 0;
  };
  l.loadFailed = [self](int code, const std::string&) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isInterstitialLoading = false;
    ++m->interstitialRetryAttempt;
    // The count is raised first, so the waits are 2 seconds after the first failure, 8 after the
    // third, and 64 from the sixth on. A successful load sets the count back to zero.
    const int delay = 1 << std::min(6, m->interstitialRetryAttempt);
    m->PrintLog("Load failed: " + std::to_string(code) + "\nRetrying in " + std::to_string(delay) +
                "s...");
    m->PrintLog("Interstitial failed to load with error code: " + std::to_string(code));
    m->Invoke("LoadInterstitial", static_cast<float>(delay));
  };
  l.showFailed = [self](int code, const std::string&) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    // Raised after a failed display just as after a closed one, so listeners cannot take the event
    // as proof that an ad was seen.
    onInterstitialShown.Raise();
    m->CardOnScreen(false);
    m->isAdOrSpecialFlowActive = false;
    m->isInterstitialLoading = false;
    m->PrintLog("Interstitial failed to display with error code: " + std::to_string(code));
    m->FailReward();
    m->LoadInterstitial();
  };
  l.closed = [self] {
    AdsInAppManager* m = self.get();
    if (!m) return;
    onInterstitialShown.Raise();
    m->CardOnScreen(false);
    m->isAdOrSpecialFlowActive = false;
    m->PrintLog("Interstitial dismissed");
    m->LoadInterstitial();
    // Runs last, when the card is uncovered and the flags are down, because the reward callback is
    // outside code that may start something new. After a plain interstitial there is no callback
    // to run.
    m->PayReward();
  };
  l.paid = [self](const AdPayment& revenue) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->PrintLog("Interstitial revenue paid");
    m->ReportRevenue(revenue, AdRevenue::Source::Mediation);
  };
  Mediation().Load(AdFormat::Interstitial, InterstitialAdUnitId, std::move(l));
}

// ---- the direct network's interstitial ----

bool AdsInAppManager::isAdmobInterstitialLoaded() const {
  return Direct().IsReady(AdFormat::Interstitial);
}

// The gate in front of LoadAdmobInterstitial3, which destroys the current ad before it loads.
// Calling that one directly could throw away a ready ad or one on screen.
void AdsInAppManager::CheckAndRequestInterstitial3() {
  if (!isInitialized) return;
  // A card on screen is not replaced under the player.
  if (isAdmobInterstitialLoaded() || isInterstitial3Loading ||
      Direct().IsShowing(AdFormat::Interstitial))
    return;
  LoadAdmobInterstitial3();
}

void AdsInAppManager::LoadAdmobInterstitial3() {
  Direct().Destroy(AdFormat::Interstitial);
  isInterstitial3Loading = true;
  Ref<AdsInAppManager> self(this);
  AdListener l;
  l.loaded = [self] {
    if (AdsInAppManager* m = self.get()) m->isInterstitial3Loading = false;
  };
  l.loadFailed = [self](int code, const std::string&) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isInterstitial3Loading = false;
    // No retry is booked here. The cleared loading flag lets the next CheckAndRequestInterstitial3
    // try again.
    m->PrintLog("Admob interstitial failed to load with error code: " + std::to_string(code));
  };
  l.closed = [self] {
    if (AdsInAppManager* m = self.get()) m->OnInterstitial3Closed();
  };
  l.showFailed = [self](int, const std::string&) {
    if (AdsInAppManager* m = self.get()) m->OnInterstitial3FailedToShow();
  };
  Direct().Load(AdFormat::Interstitial, Interstitial3ID, std::move(l));
}

// Uncovers the game and asks for the next ad before the reward is paid, so the callback runs with
// the card already gone.
void AdsInAppManager::OnInterstitial3Closed() {
  CardOnScreen(false);
  CheckAndRequestInterstitial3();
  // The window coming back to the front right after is no resume for an app-open ad; a moment
  // later it is again.
  isAdOrSpecialFlowActive = true;
  Invoke("ClearisAdOrSpecialFlowActive", 1);
  PayReward();
}

// Takes the same steps as a normal close, but ends in the fail callback, so the player who asked
// for a video gets an answer and no reward.
void AdsInAppManager::OnInterstitial3FailedToShow() {
  CardOnScreen(false);
  CheckAndRequestInterstitial3();
  isAdOrSpecialFlowActive = true;
  Invoke("ClearisAdOrSpecialFlowActive", 1);
  FailReward();
}

// ---- interstitials and rewarded videos ----

bool AdsInAppManager::InFirstShifts() const {
  // Zero or less switches this rule off. With 3, interstitials are held back until the level with
  // id 3 in the current country reaches tier level 1. A missing data manager, country or level
  // counts as still being in the first shifts.
  if (interstitialsFromLevel <= 0) return false;
  DataManager* dm = DataManager::Instance.get();
  Data::WorldProgress::Country* country = dm ? dm->data.CurrentCountry() : nullptr;
  Data::WorldProgress::Country::Level* level =
      country ? country->LevelById(interstitialsFromLevel) : nullptr;
  return !level || level->CurrentTierLevel() < 1;
}

void AdsInAppManager::ShowInterstitial() {
  if (AdsOff()) {
    PrintLog("Ads off: no interstitial");
    return;
  }
  if (InFirstShifts()) {
    PrintLog("A new player's first shifts: no interstitial");
    return;
  }
  // `interstitialShownOnce` lets the first interstitial of the run through, when there is no
  // earlier show to measure from.
  if (interstitialShownOnce && Now() - lastInterstitialTime < interstitialCooldown) {
    PrintLog("Interstitial on cooldown");
    return;
  }
  if (AnyFullScreenShowing()) {
    PrintLog("An ad is on screen: no interstitial over it");
    return;
  }
  if (cardsWaitForPopups && ScreenOwner::Of(world()).Busy()) {
    // Over a result (or any popup) the card waits until the player has left it.
    PrintLog("A popup is up: the interstitial waits its turn");
    // Only one card can wait: asking again while a popup is up sets the same flag and does not
    // queue a second card.
    interstitialPending = true;
    pendingSince_ = Now();
    return;
  }
  ShowInterstitialNow();
}

void AdsInAppManager::Update() {
  if (duplicate_) return;
  // Each scene change restarts the settling time, which is measured from the frame that first sees
  // the new name.
  if (world().ActiveSceneName() != scene_) {
    scene_ = world().ActiveSceneName();
    sceneSince_ = Now();
  }
  if (!interstitialPending) return;
  // A kitchen the player went on to is theirs: the waiting card is dropped.
  if (world().FindObjectOfType<GameManager>()) {
    PrintLog("A shift started: the waiting interstitial is dropped");
    interstitialPending = false;
    return;
  }
  const ScreenOwner& owner = ScreenOwner::Of(world());
  // These cases only postpone the card. The pending flag stays set, so the next frame tests them
  // again.
  if (owner.Busy() || world().IsLoading() || world().IsPointerHeld() || AdsOff()) return;
  // A scene first seen at 100.0 lets the card out no earlier than 101.5, even if nothing else
  // holds it back.
  if (Now() - sceneSince_ < kSettleSeconds) return;
  // Cleared before the attempt, so a card refused there for the cooldown or another ad is not
  // tried again every frame.
  interstitialPending = false;
  ShowInterstitialNow();
}

// Acts only on a change, so the several paths that end an ad can all report false and the cover
// and the sound ducking still go on and off in pairs.
void AdsInAppManager::CardOnScreen(bool shown) {
  if (shown == cardOnScreen_) return;
  cardOnScreen_ = shown;
  ScreenOwner& owner = ScreenOwner::Of(world());
  if (shown)
    owner.Cover(this, "an ad card");
  else
    owner.Uncover(this);
  GameServices::Of(world()).sound->DuckForAd(shown);
}

void AdsInAppManager::ShowInterstitialNow() {
  // Cooldown and other ads are tested again because Update comes here directly, long after
  // ShowInterstitial may have made its own checks.
  if (interstitialShownOnce && Now() - lastInterstitialTime < interstitialCooldown) {
    PrintLog("Interstitial on cooldown");
    return;
  }
  if (AnyFullScreenShowing()) {
    PrintLog("An ad is on screen: no interstitial over it");
    return;
  }
  if (Mediation().IsReady(AdFormat::Interstitial)) {
    isAdOrSpecialFlowActive = true;
    PrintLog("Showing MAX Interstitial");
    // Closing an ad pays whatever callback is stored, plain interstitial or video alike. Clearing
    // both here keeps a leftover callback from being paid by an ad nobody asked for.
    rewardCallback_ = nullptr;
    rewardFailCallback_ = nullptr;
    lastInterstitialTime = Now();
    interstitialShownOnce = true;
    CardOnScreen(true);
    Mediation().Show(AdFormat::Interstitial, false);
    return;
  }
  PrintLog("MAX not ready  Trying AdMob");
  if (isInitialized && isAdmobInterstitialLoaded()) {
    isAdOrSpecialFlowActive = true;
    PrintLog("Showing");
    PrintLog("Showing Native");
    rewardCallback_ = nullptr;
    rewardFailCallback_ = nullptr;
    lastInterstitialTime = Now();
    interstitialShownOnce = true;
    CardOnScreen(true);
    Direct().Show(AdFormat::Interstitial, false);
    // The direct network stood in because the mediation network had nothing ready, so that one is
    // asked to load for the next time.
    LoadInterstitial();
    return;
  }
  LoadInterstitial();
  // Nothing was shown, but the event is raised all the same, so a listener that goes on after the
  // interstitial is not left waiting.
  onInterstitialShown.Raise();
}

// Videos use the same loaded interstitials, with the last argument of Show set to true. Neither
// the ads-off state nor the cooldown is tested here, and a video does not restart the cooldown.
void AdsInAppManager::ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail) {
  if (AnyFullScreenShowing()) {
    PrintLog("An ad is on screen: no video over it");
    // Only the new caller's callback is run. The stored ones belong to the ad on screen and must
    // stay until it ends.
    if (onFail) onFail();
    return;
  }
  if (Mediation().IsReady(AdFormat::Interstitial)) {
    rewardCallback_ = std::move(onReward);
    rewardFailCallback_ = std::move(onFail);
    isAdOrSpecialFlowActive = true;
    PrintLog("Showing");
    CardOnScreen(true);
    Mediation().Show(AdFormat::Interstitial, true);
    return;
  }
  if (isInitialized && isAdmobInterstitialLoaded()) {
    isAdOrSpecialFlowActive = true;
    rewardCallback_ = std::move(onReward);
    rewardFailCallback_ = std::move(onFail);
    PrintLog("Showing");
    PrintLog("Showing Native");
    CardOnScreen(true);
    Direct().Show(AdFormat::Interstitial, true);
    LoadInterstitial();
    return;
  }
  LoadInterstitial();
  // The player pressed for a video: they hear that none is ready instead of nothing at all.
  PrintLog("No video ready");
  if (onFail) onFail();
}

void AdsInAppManager::PayReward() {
  // The callback is moved out and both members are cleared before it runs. It may ask for another
  // video, and clearing afterwards would wipe the callbacks that request had just stored.
  auto reward = std::move(rewardCallback_);
  rewardCallback_ = nullptr;
  rewardFailCallback_ = nullptr;
  if (reward) reward();
}

void AdsInAppManager::FailReward() {
  auto fail = std::move(rewardFailCallback_);
  rewardCallback_ = nullptr;
  rewardFailCallback_ = nullptr;
  if (fail) fail();
}

// ---- the app-open ad ----

bool AdsInAppManager::IsAppOpen3Available() const {
  return !isShowingAppOpenAd3 && Direct().IsReady(AdFormat::AppOpen) &&
         world().utc().NowSeconds() < expireTime3;
}

bool AdsInAppManager::CanShowAppOpen() const {
  return !isAdOrSpecialFlowActive && Direct().IsReady(AdFormat::AppOpen) &&
         world().utc().NowSeconds() < expireTime3;
}

void AdsInAppManager::CheckAndRequestAppOpen3() {
  if (!isInitialized || AdsOff()) return;
  if (IsAppOpen3Available() || isAppOpenAd3Loading || isShowingAppOpenAd3) return;
  LoadAppOpen3();
}

void AdsInAppManager::LoadAppOpen3() {
  Direct().Destroy(AdFormat::AppOpen);
  PrintLog("Loading AppOpen");
  isAppOpenAd3Loading = true;
  Ref<AdsInAppManager> self(this);
  AdListener l;
  l.loaded = [self] {
    AdsInAppManager* m = self.get();
    if (!m) return;
    // TIMEOUT counts in hours: a value of 4 makes the ad expire 14400 seconds after it loaded. The
    // readiness tests compare against the same UTC clock.
    m->expireTime3 = m->world().utc().NowSeconds() + static_cast<double>(m->TIMEOUT) * 3600.0;
    m->OnAppOpen3Loaded();
  };
  l.loadFailed = [self](int, const std::string&) {
    if (AdsInAppManager* m = self.get()) m->isAppOpenAd3Loading = false;
  };
  l.closed = [self] {
    if (AdsInAppManager* m = self.get()) m->OnAppOpen3Closed();
  };
  l.showFailed = [self](int, const std::string&) {
    if (AdsInAppManager* m = self.get()) m->OnAppOpen3Closed();
  };
  l.paid = [self](const AdPayment& revenue) {
    if (AdsInAppManager* m = self.get()) m->ReportRevenue(revenue, AdRevenue::Source::Direct);
  };
  Direct().Load(AdFormat::AppOpen, AppOpen3ID, std::move(l));
}

void AdsInAppManager::OnAppOpen3Loaded() {
  PrintLog("Loaded AppOpen");
  isAppOpenAd3Loading = false;
  const int64_t s = appOpenStrategy;
  const int n = MyUtils::GetInt(kUserEnteredGameplayKey);
  // Strategy 1 shows the ad whatever the count. Strategies -1 and 0 need a stored count of at
  // least 2, so with 0 a count of 1 shows nothing and 2 does. Any other value never shows it from
  // here.
  const bool byStrategy = s == 1 || (n >= 2 && (s == -1 || s == 0));
  if (byStrategy && !isFirstAdShown && !userEnteredGameplay) {
    isFirstAdShown = true;
    ShowAppOpenAd();
  }
}

void AdsInAppManager::ShowAppOpenAd() {
  PrintLog("Showing AppOpen 0");
  if (!isShowingAppOpenAd3 && !AdsOff() && !AnyFullScreenShowing() &&
      Direct().IsReady(AdFormat::AppOpen) && world().utc().NowSeconds() < expireTime3) {
    PrintLog("Showing AppOpen 1");
    // The banner wish is saved and dropped while the ad is up, and OnAppOpen3Closed restores it
    // from this copy.
    bannerActiveStatus = isShowingBanner;
    isShowingBanner = false;
    ApplyBanner();
    isShowingAppOpenAd3 = true;
    CardOnScreen(true);
    Direct().Show(AdFormat::AppOpen, false);
    return;
  }
  // Reached when the ad could not be shown. The check two seconds later loads a new one only if
  // the stock is missing or expired and no load is running.
  Invoke("CheckAndRequestAppOpen3", 2);
}

void AdsInAppManager::OnAppOpen3Closed() {
  CardOnScreen(false);
  // Must come before the request below, which returns at once while this flag is set. A failed
  // display ends here too, so the banner comes back either way.
  isShowingAppOpenAd3 = false;
  CheckAndRequestAppOpen3();
  if (bannerActiveStatus) {
    bannerActiveStatus = false;
    ShowBannerAd();
  }
}

void AdsInAppManager::OnApplicationPause(bool paused) {
  if (paused || duplicate_) return;
  // Resumes close together count as one: after a check at 12.0, a resume at 16.9 is ignored and
  // one at 17.0 is checked.
  if (Now() - lastAppOpenCheckTime < kResumeCheckSeconds) return;
  lastAppOpenCheckTime = Now();
  if (CanShowAppOpen() && !AdsOff())
    ShowAppOpenAd();
  else
    CheckAndRequestAppOpen3();
}

}  // namespace ks
