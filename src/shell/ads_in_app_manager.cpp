#include "shell/ads_in_app_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/my_utils.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/presentation/ad_network.h"

namespace ks {

KS_REGISTER_COMPONENT(AdsInAppManager);

namespace {
constexpr float kMaxBannerRetry = 30;
constexpr float kFirstRetryDelay = 5;
constexpr float kResumeCheckSeconds = 5;
}  // namespace

// ---- set-up ----

void AdsInAppManager::DeclareFields(FieldVisitor& v) {
  v("MaxSdkKey", MaxSdkKey);
  v("InterstitialAdUnitId", InterstitialAdUnitId);
  v("Interstitial3ID", Interstitial3ID);
  v("bannerAdUnit", bannerAdUnit);
  v("AppOpen3ID", AppOpen3ID);
  v("AdmobMRECID", AdmobMRECID);
  v("isAdaptiveBanner", isAdaptiveBanner);
  v("BannerPos", BannerPos);
  v("isTestLog", isTestLog);
  v("interstitialCooldown", interstitialCooldown, Range{0, 3600});
  v("TIMEOUT", TIMEOUT, Range{0, 48});
}

void AdsInAppManager::DeclareMethods(MethodTable& t) {
  t.Add("ShowInterstitial", [this] { ShowInterstitial(); });
  t.Add("ShowBannerAd", [this] { ShowBannerAd(); });
  t.Add("HideBannerAd", [this] { HideBannerAd(); });
  t.Add("ShowMREC", [this] { ShowMREC(); });
  t.Add("HideMREC", [this] { HideMREC(); });
  t.Add("LoadInterstitial", [this] { LoadInterstitial(); });
  t.Add("LoadAd", [this] { LoadAd(); });
  t.Add("CheckAndRequestInterstitial3", [this] { CheckAndRequestInterstitial3(); });
  t.Add("CheckAndRequestAppOpen3", [this] { CheckAndRequestAppOpen3(); });
  t.Add("LoadMREC", [this] { LoadMREC(); });
  t.Add("ClearisAdOrSpecialFlowActive", [this] { ClearisAdOrSpecialFlowActive(); });
  t.Add("RetryInitializationMax", [this] { RetryInitializationMax(); });
}

void AdsInAppManager::Awake() {
  if (AdsInAppManager* other = instance.get(); other && other != this) {
    duplicate_ = true;
    world().Destroy(&gameObject());
    return;
  }
  instance = Ref<AdsInAppManager>(this);
  world().KeepAlive(&gameObject());
  GameServices::Of(world()).ads.Provide(this);
}

void AdsInAppManager::OnDestroy() {
  if (instance.get() == this) instance = {};
}

void AdsInAppManager::Start() {
  if (duplicate_) return;
  MyUtils::SetInt(kUserEnteredGameplayKey, MyUtils::GetInt(kUserEnteredGameplayKey) + 1);
  Application::Of(world()).SetTargetFrameRate(60);
  StartRoutine(StartNetworks());
}

Routine AdsInAppManager::StartNetworks() {
  co_await WaitSeconds{0};
  InitializeAds();
  InitializeGoogleMobileAds();
}

AdNetwork& AdsInAppManager::Mediation() const {
  return *AdNetworks::Of(world()).mediation;
}

AdNetwork& AdsInAppManager::Direct() const {
  return *AdNetworks::Of(world()).direct;
}

void AdsInAppManager::PrintLog(std::string_view line) const {
  if (isTestLog) log::Debug("{}", line);
}

float AdsInAppManager::Now() const {
  return world().time().time;
}

bool AdsInAppManager::AdsOff() const {
  return MyUtils::GetBool(kAdsOffKey, false);
}

void AdsInAppManager::SetAdsOff(bool off) {
  MyUtils::SetBool(kAdsOffKey, off);
  log::Info("Ads {}", off ? "off: only the videos the player asks for" : "on");
  ApplyBanner();
  ApplyMREC();
}

bool AdsInAppManager::AnyFullScreenShowing() const {
  return Mediation().IsShowing(AdFormat::Interstitial) ||
         Direct().IsShowing(AdFormat::Interstitial) || Direct().IsShowing(AdFormat::AppOpen);
}

// ---- the mediation network ----

void AdsInAppManager::InitializeAds() {
  isMaxInitializing = true;
  PrintLog("MAX SDK key set");
  Ref<AdsInAppManager> self(this);
  Mediation().Initialize([self](bool started) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isMaxInitializing = false;
    if (!started) {
      // Offline at start: the connectivity watch asks again when the connection is back.
      log::Warn("MAX SDK could not start");
      return;
    }
    m->isMaxInitialized = true;
    m->PrintLog("MAX SDK Initialized");
    m->Invoke("LoadInterstitial", 3);
  });
}

void AdsInAppManager::RetryInitializationMax() {
  if (!isMaxInitialized && !isMaxInitializing) InitializeAds();
  // The direct network missed its start the same way; nothing else would ever start it.
  if (!isInitialized) CheckAdmobInitializationStatus();
}

void AdsInAppManager::LoadInterstitial() {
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
    const int delay = 1 << std::min(6, m->interstitialRetryAttempt);
    m->PrintLog("Load failed: " + std::to_string(code) + "\nRetrying in " + std::to_string(delay) +
                "s...");
    m->PrintLog("Interstitial failed to load with error code: " + std::to_string(code));
    m->Invoke("LoadInterstitial", static_cast<float>(delay));
  };
  l.showFailed = [self](int code, const std::string&) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    onInterstitialShown.Raise();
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
    m->isAdOrSpecialFlowActive = false;
    m->PrintLog("Interstitial dismissed");
    m->LoadInterstitial();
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

// ---- the direct network ----

void AdsInAppManager::InitializeGoogleMobileAds() {
  isInitialized = false;
  isInitializing = true;
  ++admobInitializationAttempt;
  PrintLog("Admob Initializing");
  Ref<AdsInAppManager> self(this);
  Direct().Initialize([self](bool started) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isInitializing = false;
    if (!started) {
      m->isInitialized = false;
      log::Warn("Admob could not start");
      return;
    }
    m->isInitialized = true;
    m->LoadAd();
    m->CheckAndRequestInterstitial3();
    if (m->appOpenStrategy == 2)
      m->Invoke("CheckAndRequestAppOpen3", 15);
    else
      m->CheckAndRequestAppOpen3();
    m->Invoke("LoadMREC", 5);
  });
}

void AdsInAppManager::CheckAdmobInitializationStatus() {
  if ((!isInitialized && !isInitializing) || admobInitializationAttempt > 3)
    InitializeGoogleMobileAds();
}

// ---- banner ----

void AdsInAppManager::CreateBannerView() {
  Direct().Destroy(AdFormat::Banner);
  PrintLog(std::string(isAdaptiveBanner ? "Adaptive" : "Standard") + " banner at " + BannerPos);
}

void AdsInAppManager::LoadAd() {
  if (!isInitialized) return;
  if (!Direct().HasView(AdFormat::Banner)) CreateBannerView();
  Ref<AdsInAppManager> self(this);
  AdListener l;
  l.loaded = [self] {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isBannerAutoRefreshActive = true;
    m->bannerRetryDelay = kFirstRetryDelay;
    m->ApplyBanner();
  };
  l.loadFailed = [self](int, const std::string&) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    log::Error("Ad Failed");
    // Once a banner has loaded, the network refreshes it by itself.
    if (m->isBannerAutoRefreshActive) return;
    m->Invoke("LoadAd", m->bannerRetryDelay);
    m->bannerRetryDelay = std::min(2 * m->bannerRetryDelay, kMaxBannerRetry);
  };
  l.paid = [self](const AdPayment& revenue) {
    if (AdsInAppManager* m = self.get()) m->ReportRevenue(revenue, AdRevenue::Source::Direct);
  };
  l.opened = [self] {
    if (AdsInAppManager* m = self.get()) m->isAdOrSpecialFlowActive = true;
  };
  l.closed = [self] {
    if (AdsInAppManager* m = self.get()) m->Invoke("ClearisAdOrSpecialFlowActive", 1);
  };
  Direct().Load(AdFormat::Banner, bannerAdUnit, std::move(l));
}

void AdsInAppManager::ApplyBanner() {
  Direct().SetViewVisible(AdFormat::Banner,
                          isShowingBanner && !AdsOff() && Direct().IsReady(AdFormat::Banner));
}

void AdsInAppManager::ShowBannerAd() {
  isShowingBanner = true;
  ApplyBanner();
}

void AdsInAppManager::HideBannerAd() {
  isShowingBanner = false;
  ApplyBanner();
}

// ---- the direct network's interstitial ----

bool AdsInAppManager::isAdmobInterstitialLoaded() const {
  return Direct().IsReady(AdFormat::Interstitial);
}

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

void AdsInAppManager::OnInterstitial3Closed() {
  CheckAndRequestInterstitial3();
  // The window coming back to the front right after is no resume for an app-open ad; a moment
  // later it is again.
  isAdOrSpecialFlowActive = true;
  Invoke("ClearisAdOrSpecialFlowActive", 1);
  PayReward();
}

void AdsInAppManager::OnInterstitial3FailedToShow() {
  CheckAndRequestInterstitial3();
  isAdOrSpecialFlowActive = true;
  Invoke("ClearisAdOrSpecialFlowActive", 1);
  FailReward();
}

// ---- interstitials and rewarded videos ----

void AdsInAppManager::ShowInterstitial() {
  if (AdsOff()) {
    PrintLog("Ads off: no interstitial");
    return;
  }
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
    rewardCallback_ = nullptr;
    rewardFailCallback_ = nullptr;
    lastInterstitialTime = Now();
    interstitialShownOnce = true;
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
    Direct().Show(AdFormat::Interstitial, false);
    LoadInterstitial();
    return;
  }
  LoadInterstitial();
  onInterstitialShown.Raise();
}

void AdsInAppManager::ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail) {
  if (AnyFullScreenShowing()) {
    PrintLog("An ad is on screen: no video over it");
    if (onFail) onFail();
    return;
  }
  if (Mediation().IsReady(AdFormat::Interstitial)) {
    rewardCallback_ = std::move(onReward);
    rewardFailCallback_ = std::move(onFail);
    isAdOrSpecialFlowActive = true;
    PrintLog("Showing");
    Mediation().Show(AdFormat::Interstitial, true);
    return;
  }
  if (isInitialized && isAdmobInterstitialLoaded()) {
    isAdOrSpecialFlowActive = true;
    rewardCallback_ = std::move(onReward);
    rewardFailCallback_ = std::move(onFail);
    PrintLog("Showing");
    PrintLog("Showing Native");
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
    bannerActiveStatus = isShowingBanner;
    isShowingBanner = false;
    ApplyBanner();
    isShowingAppOpenAd3 = true;
    Direct().Show(AdFormat::AppOpen, false);
    return;
  }
  Invoke("CheckAndRequestAppOpen3", 2);
}

void AdsInAppManager::OnAppOpen3Closed() {
  isShowingAppOpenAd3 = false;
  CheckAndRequestAppOpen3();
  if (bannerActiveStatus) {
    bannerActiveStatus = false;
    ShowBannerAd();
  }
}

void AdsInAppManager::OnApplicationPause(bool paused) {
  if (paused || duplicate_) return;
  if (Now() - lastAppOpenCheckTime < kResumeCheckSeconds) return;
  lastAppOpenCheckTime = Now();
  if (CanShowAppOpen() && !AdsOff())
    ShowAppOpenAd();
  else
    CheckAndRequestAppOpen3();
}

// ---- the medium rectangle ----

void AdsInAppManager::CreateMRECView() {
  Direct().Destroy(AdFormat::MediumRectangle);
}

void AdsInAppManager::LoadMREC() {
  if (!isInitialized) return;
  if (!Direct().HasView(AdFormat::MediumRectangle)) CreateMRECView();
  isAdmobMRECLoading = true;
  isAdmobMRECLoaded = false;
  Ref<AdsInAppManager> self(this);
  AdListener l;
  l.loaded = [self] {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isAdmobMRECLoading = false;
    m->isAdmobMRECLoaded = true;
    m->isMRECInitialRetryActive = false;
    m->ApplyMREC();
  };
  l.loadFailed = [self](int, const std::string& message) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    m->isAdmobMRECLoading = false;
    m->isAdmobMRECLoaded = false;
    log::Warn("MREC failed to load: {}", message);
    if (!m->isMRECInitialRetryActive) return;
    m->Invoke("LoadMREC", m->mrecRetryDelay);
    m->mrecRetryDelay = std::min(2 * m->mrecRetryDelay, kMaxBannerRetry);
  };
  l.paid = [self](const AdPayment& revenue) {
    if (AdsInAppManager* m = self.get()) m->ReportRevenue(revenue, AdRevenue::Source::Direct);
  };
  l.opened = [self] {
    if (AdsInAppManager* m = self.get()) m->isAdOrSpecialFlowActive = true;
  };
  l.closed = [self] {
    if (AdsInAppManager* m = self.get()) m->isAdOrSpecialFlowActive = false;
  };
  Direct().Load(AdFormat::MediumRectangle, AdmobMRECID, std::move(l));
}

void AdsInAppManager::ApplyMREC() {
  Direct().SetViewVisible(AdFormat::MediumRectangle,
                          isShowingMREC && isAdmobMRECLoaded && !AdsOff());
}

void AdsInAppManager::ShowMREC() {
  isShowingMREC = true;
  if (!Direct().HasView(AdFormat::MediumRectangle)) return;
  ApplyMREC();
  if (!AdsOff() && isAdmobMRECLoaded) ++mrecShowCount;
}

void AdsInAppManager::HideMREC() {
  isShowingMREC = false;
  if (!Direct().HasView(AdFormat::MediumRectangle)) return;
  PrintLog("Hide MREC");
  ApplyMREC();
  // A rectangle shown twice is replaced by a fresh one, once it is off the screen.
  if (mrecShowCount >= 2) DestroyMREC();
}

void AdsInAppManager::DestroyMREC() {
  mrecShowCount = 0;
  isMRECInitialRetryActive = true;
  mrecRetryDelay = kFirstRetryDelay;
  isAdmobMRECLoading = false;
  isAdmobMRECLoaded = false;
  isShowingMREC = false;
  Direct().Destroy(AdFormat::MediumRectangle);
  LoadMREC();
}

// ---- revenue ----

void AdsInAppManager::ReportRevenue(const AdPayment& payment, AdRevenue::Source source) {
  log::Info("Ad revenue: {} {} {} {} {}", payment.network, payment.adUnit, payment.format,
            payment.value, payment.currency);
  AdRevenue revenue;
  revenue.source = source;
  revenue.network = payment.network;
  revenue.adUnit = payment.adUnit;
  revenue.format = payment.format;
  revenue.revenue = payment.value;
  if (!payment.currency.empty()) revenue.currency = payment.currency;
  GameServices::Of(world()).analytics->TrackAdRevenue(revenue);
}

}  // namespace ks
