#pragma once
// The ad manager: when and how ads are asked for and shown. It drives the two ad networks of
// the world (platform/presentation/ad_network.h): the mediation network's interstitial, and
// the direct network's banner, second interstitial, app-open ad and medium rectangle. The
// game's video rewards (doubled shift coins, one energy) are interstitials whose close pays
// the reward. It lives for the whole run (kept alive; a second copy destroys itself) and
// provides the game's `ads` service.
//
// Every ad but the rewarded videos, which the player asks for, stays away while the player has
// turned ads off (the stored flag "AdsOff", the map settings' "Fewer ads"; on until the player
// turns it off when `fewerAdsByDefault` is set, as it is on the desktop). With the full schedule
// on, ads still wait their turn: no interstitial before the first restaurant's level
// `interstitialsFromLevel` is won, and an interstitial asked for while a popup is up (a shift's
// result) waits until the player has left it and the screen is free, on the map or the menu.
// A card on screen covers the screen (ScreenOwner) and ducks the music under it.
#include <functional>
#include <string>
#include <string_view>

#include "game/services.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ks {

class AdNetwork;
struct AdPayment;

class AdsInAppManager : public Component, public AdService {
  KS_COMPONENT(AdsInAppManager)
 public:
  /// The template the program copies the manager from (its designer settings are there).
  static constexpr std::string_view kTemplate = "AdsInAppManager";
  /// Stored count of application starts.
  static constexpr std::string_view kUserEnteredGameplayKey = "UserEnteredGameplay";
  /// Stored flag: the player turned ads off (rewarded videos stay).
  static constexpr std::string_view kAdsOffKey = "AdsOff";

  static inline Ref<AdsInAppManager> instance;
  /// The player has entered the game (GameBeginController): no launch app-open ad from now on.
  static inline bool userEnteredGameplay = false;
  static inline Event<> onInterstitialShowing;  // never raised; kept for designers' wiring
  static inline Event<> onInterstitialShown;

  // ---- settings ----
  std::string MaxSdkKey = "house-mediation";
  std::string InterstitialAdUnitId = "house-interstitial";
  std::string Interstitial3ID;
  std::string bannerAdUnit;
  std::string AppOpen3ID;
  std::string AdmobMRECID;
  bool isAdaptiveBanner = true;
  std::string BannerPos = "Bottom";
  bool isTestLog = true;
  float interstitialCooldown = 5;
  /// "Fewer ads" is on until the player turns it off (the desktop's default).
  bool fewerAdsByDefault = true;
  /// No interstitial before this level of the first restaurant is won (0: from the start).
  int interstitialsFromLevel = 3;
  /// An interstitial asked for while a popup is up (a result) waits until the screen is free
  /// (false: the written design's card 1.5 s after a win, over its result).
  bool cardsWaitForPopups = true;
  /// An interstitial waiting for the screen to be free (asked for over a result).
  bool interstitialPending = false;
  /// How long a loaded app-open ad stays usable, in hours.
  float TIMEOUT = 4;

  // ---- state ----
  bool isInterstitial3Loading = false;
  bool isShowingBanner = false;
  bool isBannerAutoRefreshActive = false;
  float bannerRetryDelay = 5;
  bool isInterstitialLoading = false;
  bool isAppOpenAd3Loading = false;
  bool isFirstAdShown = false;
  bool isShowingAppOpenAd3 = false;
  /// UTC seconds after which the held app-open ad is no longer shown.
  double expireTime3 = 0;
  bool bannerActiveStatus = false;
  bool isAdOrSpecialFlowActive = false;
  float lastAppOpenCheckTime = 0;
  float lastInterstitialTime = 0;
  bool interstitialShownOnce = false;  // lastInterstitialTime is "minus infinity" until then
  bool isMaxInitialized = false, isMaxInitializing = false;
  bool isInitialized = false, isInitializing = false;
  int admobInitializationAttempt = 0;
  int interstitialRetryAttempt = 0;
  bool isAdmobMRECLoading = false, isAdmobMRECLoaded = false;
  bool isMRECInitialRetryActive = true;
  float mrecRetryDelay = 5;
  bool isShowingMREC = false;
  int mrecShowCount = 0;
  /// The remote app-open strategy: -1 not fetched, 0 or -1 show on load from the second start,
  /// 1 always show on load, 2 ask 15 s late.
  int64_t appOpenStrategy = -1;

  // ---- placements (AdsCalling and the game's `ads` service) ----
  void ShowInterstitial() override;
  /// The reward runs when the ad closes; the failure when no ad could be shown.
  void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail);
  void ShowBannerAd();
  void HideBannerAd();
  void ShowMREC();
  void HideMREC();
  void RetryInitializationMax() override;
  void CheckAdmobInitializationStatus();
  void ClearisAdOrSpecialFlowActive() { isAdOrSpecialFlowActive = false; }

  bool CanShowAppOpen() const;
  bool IsAppOpen3Available() const;
  bool isAdmobInterstitialLoaded() const;
  bool AdsOff() const override;
  void SetAdsOff(bool off) override;

  // ---- scheduled by name ----
  void LoadInterstitial();
  void LoadAd();
  void CheckAndRequestInterstitial3();
  void CheckAndRequestAppOpen3();
  void LoadMREC();

  // ---- the game's `ads` service ----
  void ShowBanner() override { ShowBannerAd(); }
  void HideBanner() override { HideBannerAd(); }
  void ShowMediumRectangle() override { ShowMREC(); }
  void HideMediumRectangle() override { HideMREC(); }
  void ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onFailed) override {
    ShowRewardedAd(std::move(onReward), std::move(onFailed));
  }
  void SetAppOpenStrategy(int64_t strategy) override { appOpenStrategy = strategy; }
  void SetAdOrSpecialFlowActive(bool active) override { isAdOrSpecialFlowActive = active; }

  /// Whether a new player's first shifts are still running (no interstitial yet).
  bool InFirstShifts() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  AdNetwork& Mediation() const;
  AdNetwork& Direct() const;
  void PrintLog(std::string_view line) const;
  Routine StartNetworks();
  void InitializeAds();
  void InitializeGoogleMobileAds();
  void CreateBannerView();
  void ApplyBanner();
  void LoadAdmobInterstitial3();
  void OnInterstitial3Closed();
  void OnInterstitial3FailedToShow();
  void LoadAppOpen3();
  void OnAppOpen3Loaded();
  void ShowAppOpenAd();
  void OnAppOpen3Closed();
  void CreateMRECView();
  void DestroyMREC();
  void ApplyMREC();
  /// Hands a paid impression to the analytics service (the ad revenue report).
  void ReportRevenue(const AdPayment& payment, AdRevenue::Source source);
  /// Runs the pending reward (once) and forgets the failure.
  void PayReward();
  /// The pending rewarded request could not be shown: its failure runs (once).
  void FailReward();
  float Now() const;

  bool duplicate_ = false;
  bool AnyFullScreenShowing() const;
  /// A full-screen card comes (true) or goes: it covers the screen and ducks the music.
  void CardOnScreen(bool shown);
  void ShowInterstitialNow();
  bool cardOnScreen_ = false;
  float pendingSince_ = 0;
  std::string scene_;     // the scene seen last frame
  float sceneSince_ = 0;  // when it appeared (game time)
  std::function<void()> rewardCallback_;
  std::function<void()> rewardFailCallback_;
};

}  // namespace ks
