// The ad manager's set-up: its designer fields, the one live copy, starting both networks,
// the player's ads-off switch and the revenue report. Full-screen ads are in
// ads_in_app_manager_full_screen.cpp, the banner and the medium rectangle in
// ads_in_app_manager_banners.cpp.
#include "shell/ads_in_app_manager.h"

#include <string>

#include "data/my_utils.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/presentation/ad_network.h"

namespace ks {

// Brings up one ad manager per run and hands it to the game as its ads service. Awake settles
// which copy lives, Start counts the launch and begins a routine that asks both networks to start,
// and each network answers through a callback that sets its flags and queues the first loads.
// Those flags (started, still starting) are shared with the retry methods, which read them to
// decide whether to ask again. The ads-off flag is kept in storage rather than in a member, so
// AdsOff reads it afresh on each call.
KS_REGISTER_COMPONENT(AdsInAppManager);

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
  v("fewerAdsByDefault", fewerAdsByDefault);
  v("interstitialsFromLevel", interstitialsFromLevel, Range{0, 1000});
  v("cardsWaitForPopups", cardsWaitForPopups);
  v("TIMEOUT", TIMEOUT, Range{0, 48});
}

// The strings given to Invoke further down, such as "LoadInterstitial" and "LoadMREC", are names
// from this table, so renaming an entry means changing its callers too.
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
    // Start tests this flag, so a second copy neither counts another launch nor starts the
    // networks again.
    duplicate_ = true;
    world().Destroy(&gameObject());
    return;
  }
  instance = Ref<AdsInAppManager>(this);
  world().KeepAlive(&gameObject());
  GameServices::Of(world()).ads.Provide(this);
}

void AdsInAppManager::OnDestroy() {
  // A duplicate being destroyed must leave the reference to the live manager alone.
  if (instance.get() == this) instance = {};
}

void AdsInAppManager::Start() {
  if (duplicate_) return;
  MyUtils::SetInt(kUserEnteredGameplayKey, MyUtils::GetInt(kUserEnteredGameplayKey) + 1);
  Application::Of(world()).SetTargetFrameRate(60);
  StartRoutine(StartNetworks());
}

// Neither request waits for the other's result: both answers come by callback, so one network can
// fail while the other runs.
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
  // The designer default counts only until SetAdsOff has stored a choice; from then on the stored
  // value wins.
  return MyUtils::GetBool(kAdsOffKey, fewerAdsByDefault);
}

void AdsInAppManager::SetAdsOff(bool off) {
  // Stored before the banner and rectangle are reapplied, so AdsOff() already gives the new choice
  // by then.
  MyUtils::SetBool(kAdsOffKey, off);
  log::Info("Ads {}", off ? "off: only the videos the player asks for" : "on");
  ApplyBanner();
  ApplyMREC();
}

// Rewarded videos count here as well, being interstitials; the banner and medium rectangle do not.
bool AdsInAppManager::AnyFullScreenShowing() const {
  return Mediation().IsShowing(AdFormat::Interstitial) ||
         Direct().IsShowing(AdFormat::Interstitial) || Direct().IsShowing(AdFormat::AppOpen);
}

// ---- starting the mediation network ----

void AdsInAppManager::InitializeAds() {
  isMaxInitializing = true;
  PrintLog("MAX SDK key set");
  // The answer may arrive after the manager is gone, so the callback holds a Ref and checks it
  // instead of capturing a bare `this`.
  Ref<AdsInAppManager> self(this);
  Mediation().Initialize([self](bool started) {
    AdsInAppManager* m = self.get();
    if (!m) return;
    // Cleared on failure as well as success; left set, it would make RetryInitializationMax skip
    // this network for good.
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
  // No second request goes out while one is unanswered or after one has succeeded.
  if (!isMaxInitialized && !isMaxInitializing) InitializeAds();
  // The direct network missed its start the same way; nothing else would ever start it.
  if (!isInitialized) CheckAdmobInitializationStatus();
}

// ---- starting the direct network ----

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
    // The strategy is read once, when the network answers: 2 delays the request by 15 seconds,
    // while -1, 0 and 1 ask at once. A value set later does not alter this choice.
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
  // An empty currency keeps the default that AdRevenue was built with.
  if (!payment.currency.empty()) revenue.currency = payment.currency;
  GameServices::Of(world()).analytics->TrackAdRevenue(revenue);
}

}  // namespace ks
