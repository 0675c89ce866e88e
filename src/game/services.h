#pragma once
// The game's services: every interface through which one part of the game reaches another that
// may be missing from the scene. All of them are listed in GameServices below, one slot each.
//
// A part asks its world:
//
//   GameServices::Of(world()).sound->PlayTapSound();
//
// A slot never yields null: while nobody provides the service it answers with the interface's
// own defaults, which do nothing (and return "no", "not shown"), so no caller tests for absence
// and a shift runs the same without sound, tutorials, ads or analytics.
//
// A component provides a service while it lives. The slot holds it by Ref, so a destroyed
// provider reads as absent at once and nothing needs withdrawing on destroy:
//
//   void DazzlerBoostController::Awake() { GameServices::Of(world()).boosts.Provide(this); }
//
// A provider that is not a scene object (a test's recorder, a platform service) is handed over
// owned: `GameServices::Of(world).ads.Provide(std::make_shared<RecordingAds>());`.
//
// Adding a service: declare its interface here with do-nothing defaults and add one slot line to
// GameServices; the part that implements it calls Provide.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class World;
enum class Kitchen;  // a restaurant; the names are also the kitchen scene names

/// Background music, the shift's sounds, the result jingles and the tap sound of every button.
class SoundService {
 public:
  virtual ~SoundService() = default;
  virtual void StopAllBackgroundMusic() {}
  /// The menu's and the map's track (kept running when it already plays).
  virtual void PlayMenuMusic() {}
  /// The restaurant's own background track.
  virtual void PlayKitchenMusic(Kitchen /*kitchen*/) {}
  /// A seated customer shows its order.
  virtual void PlayOrderSound() {}
  virtual void PlayTapSound() {}
  /// A popup moves in.
  virtual void PlayPopupSound() {}
  virtual void PlayLevelCompleteSound() {}
  virtual void PlayLevelFailedSound() {}
  /// A served customer pays.
  virtual void PlayCoinsSound() {}
  /// An item goes on to cook.
  virtual void PlayCookingSound() {}
  /// An item is cooked (or a drink is poured).
  virtual void PlayDoneSound() {}
  /// Something goes into the bin.
  virtual void PlayBinSound() {}
  /// A combo step lights up.
  virtual void PlayFlareSound() {}
  /// A reward is taken.
  virtual void PlayTakeRewardSound() {}
  /// A drink machine pours until StopPouring.
  virtual void StartPouring() {}
  virtual void StopPouring() {}
  /// The fireworks of a won shift, until StopFireworks; a second start does not restart them.
  virtual void StartFireworks() {}
  virtual void StopFireworks() {}
  /// The chime of the title as the game opens.
  virtual void PlaySplashSting() {}
  /// A full-screen ad card is up (true) or gone (false): the music plays on lower under it
  /// (the menu's track when none played), and comes back as it was when it goes.
  virtual void DuckForAd(bool /*ducked*/) {}
};

/// The tutorial manager.
class TutorialService {
 public:
  virtual ~TutorialService() = default;
  /// Starts tutorial sequence `index`.
  virtual void StartTutorial(int /*index*/) {}
  /// Advances the running tutorial one part when its current sequence carries `tag`.
  virtual void AdvanceTutorial(std::string_view /*tag*/) {}
  /// Sequence `index` was completed (its stored preference); false without a manager.
  virtual bool IsSequenceCompleted(int /*index*/) const { return false; }
  /// The map's first-time object: the welcome whose control opens level 1 and plays it.
  virtual void ShowFirstTimeObject() {}
  /// The map's first-time dimming and the highlight of the target popup's Play.
  virtual void ShowFirstTimePlayHighlight() {}
};

/// The ad manager: banners, interstitials and rewarded videos. Without one no ad is asked for
/// and no reward is paid.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  /// The medium rectangle shown while a scene loads.
  virtual void ShowMediumRectangle() {}
  virtual void HideMediumRectangle() {}
  virtual void ShowInterstitial() {}
  /// Asks for a rewarded video: `onReward` runs when it was watched, `onFailed` when none could
  /// be shown. Both come back on the main loop; exactly one of them runs. Without an ad service
  /// no video can be shown: `onFailed` runs at once.
  virtual void ShowRewardedVideo(std::function<void()> /*onReward*/,
                                 std::function<void()> onFailed) {
    if (onFailed) onFailed();
  }
  /// The connection came back: start the ad service again unless it is starting or started.
  virtual void RetryInitializationMax() {}
  /// The player's "ads off" choice: every ad but the rewarded videos stays away while it is on.
  virtual bool AdsOff() const { return false; }
  virtual void SetAdsOff(bool /*off*/) {}
  /// The remote settings' app-open strategy ("appOpenStrategy"; -1 while not fetched).
  virtual void SetAppOpenStrategy(int64_t /*strategy*/) {}
  /// A system dialog is in front (true) or gone (false): the window coming back to the front
  /// meanwhile earns no app-open ad.
  virtual void SetAdOrSpecialFlowActive(bool /*active*/) {}
};

/// The connectivity watch. Being offline is normal: nothing is in the player's way until they
/// ask for something that needs the network.
class ConnectivityService {
 public:
  virtual ~ConnectivityService() = default;
  /// The last probe found no connection (false while nothing is watched).
  virtual bool Offline() const { return false; }
  /// The player asked for something that needs the network (a store page, a web link): true
  /// when it may go ahead; false when the device is offline, and then the watch's panel says
  /// so and offers to try again.
  virtual bool NeedsNetwork() { return true; }
};

/// One paid ad impression, as the ad provider reports it to analytics.
struct AdRevenue {
  /// Which of the two ad services paid: the mediated one reports every impression
  /// ("ad_impression" unless the network is AdMob), the direct network its banner, rectangle and
  /// app-open ads only.
  enum class Source { Mediation, Direct };
  Source source = Source::Mediation;
  std::string network;  ///< the network that filled the ad ("House" for the game's own ads)
  std::string adUnit;   ///< the ad unit id
  std::string format;   ///< "Interstitial", "Banner", "MREC", "AppOpen"
  double revenue = 0;   ///< in currency units (not micros)
  std::string currency = "USD";
};

/// The analytics service. Callers use LogEvent and TrackAdRevenue, which never throw: whatever
/// the provider's Send throws is swallowed with a warning line, so the game never stops for
/// analytics.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  /// One event with one text parameter ("LevelProgression", "StartedTier", "Level7Tier2").
  void LogEvent(std::string_view event, std::string_view parameter, std::string_view value);
  /// One event without parameters ("SelectionScreen-OutOfGems").
  void LogEvent(std::string_view event) { LogEvent(event, {}, {}); }
  /// The ad provider was paid for an impression.
  void TrackAdRevenue(const AdRevenue& revenue);

 protected:
  /// What a provider implements; it may throw. An empty `parameter` means none.
  virtual void Send(std::string_view /*event*/, std::string_view /*parameter*/,
                    std::string_view /*value*/) {}
  /// What a provider implements for ad revenue; it may throw.
  virtual void SendAdRevenue(const AdRevenue& /*revenue*/) {}
};

/// The popups the judgement of a shift opens on the gameplay HUD.
enum class ShiftPopup {
  LevelSuccess,   ///< LevelSuccessPopupGO, sprite-popup move-in
  LevelFail,      ///< LevelFailPopupGO, sprite-popup move-in
  SecondChance,   ///< SecondChancePopupGO
  Add3Customers,  ///< Add3CustomersPopupGO
  Add30Seconds,   ///< Add30SecondsPopupGO
};

/// The offer popups' animators, enabled once the popup has moved in.
enum class OfferAnimator { Customer /* customerAnim */, TimeClock /* timeClockAnim */ };

/// The gameplay HUD (UIHandlerGP).
class HudService {
 public:
  virtual ~HudService() = default;
  virtual void ShowPopup(ShiftPopup /*popup*/) {}
  /// The boost-consumption check (raises OnCheckBoostConsumption).
  virtual void CheckBoost() {}
  virtual void EnableOfferAnimator(OfferAnimator /*which*/) {}
};

/// The in-shift boosts' state that customers and the other boost buttons read.
class BoostService {
 public:
  virtual ~BoostService() = default;
  /// The dazzler is running: no customer loses patience, no cupcake is spent.
  virtual bool IsDazzlerActive() const { return false; }
};

/// The interface's pointer test (the screen controller, UIHandler).
class PointerService {
 public:
  virtual ~PointerService() = default;
  /// True while the pointer is over an interface element: kitchen taps are then ignored.
  virtual bool IsPointerOverUI() const { return false; }
};

/// The screen controller of the map (the selection screen): the popups of that screen that its
/// parts ask for.
class ScreenService {
 public:
  virtual ~ScreenService() = default;
  /// Moves a popup of the screen in, with the popup animation.
  virtual void MoveIn(GameObject* /*popup*/) {}
};

/// Scene changes (the scene flow, with its loading screen). Without a provider a scene is
/// loaded straight away, without a loading screen.
class SceneService {
 public:
  virtual ~SceneService() = default;
  /// Changes `world` to scene `name`; false (and no change) when there is no such scene. (Not
  /// named ChangeScene: the scene flow's component of that name provides it.)
  virtual bool ChangeTo(World& world, const std::string& name);
};

/// One service of a world: its provider, or the interface's defaults while there is none.
template <class I>
class ServiceSlot {
 public:
  /// The provider, or a do-nothing stand-in; never null.
  I& get() const {
    if (component_) return *componentProvider_;
    if (owned_) return *owned_;
    static I none;
    return none;
  }
  I* operator->() const { return &get(); }
  /// Someone provides the service (for tests: callers never need to ask).
  bool provided() const { return component_ || owned_; }

  /// A component provides the service from now on, for as long as it lives.
  template <class C>
  requires std::derived_from<C, Component> && std::derived_from<C, I>
  void Provide(C* component) {
    owned_.reset();
    component_ = component;
    componentProvider_ = component;
  }
  /// An object that is not in the scene provides the service (nullptr: nobody does).
  void Provide(std::shared_ptr<I> provider) {
    component_.reset();
    componentProvider_ = nullptr;
    owned_ = std::move(provider);
  }
  /// Nobody provides the service any more when `provider` was the one providing it.
  void Withdraw(const I* provider) {
    if (provided() && &get() == provider) Provide(std::shared_ptr<I>());
  }

 private:
  Ref<Component> component_;
  I* componentProvider_ = nullptr;  // the same object as component_, read only while it lives
  std::shared_ptr<I> owned_;
};

/// Every game service of a world.
struct GameServices {
  ServiceSlot<SoundService> sound;          ///< music, the shift's sounds, every button's tap
  ServiceSlot<TutorialService> tutorials;   ///< starts tutorials and advances them on tags
  ServiceSlot<AdService> ads;               ///< banners, interstitials, rewarded videos
  ServiceSlot<AnalyticsService> analytics;  ///< analytics events (failures never stop the game)
  ServiceSlot<ConnectivityService> connectivity;  ///< whether the network is there, when asked
  ServiceSlot<HudService> hud;          ///< the gameplay HUD's result popups and boost check
  ServiceSlot<BoostService> boosts;     ///< the in-shift boosts' state (the dazzler)
  ServiceSlot<PointerService> pointer;  ///< whether the pointer is over the interface
  ServiceSlot<ScreenService> screen;    ///< the map screen's popups
  ServiceSlot<SceneService> scenes;     ///< changes of scene

  /// The game services of `world`, made on first use.
  static GameServices& Of(World& world);
};

}  // namespace ks
