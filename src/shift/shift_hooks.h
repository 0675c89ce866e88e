#pragma once
// Notifications a shift sends to parts of the game that may be missing from a scene: sound,
// tutorials, ads, analytics, the HUD's popups and the in-shift boosts. No caller uses anything
// it gets back beyond a plain flag, so with any of them absent a shift runs the same.
//
// Each is an interface with do-nothing defaults. The part that implements it registers itself
// on the world while it lives and withdraws when it goes:
//
//   void SoundController::Awake() { ProvideShiftHook<ShiftSound>(world(), this); }
//   void SoundController::OnDestroy() { WithdrawShiftHook<ShiftSound>(world(), this); }
//
// and the shift asks `ShiftHook<ShiftSound>(world())`, which is null when nobody provides it.
#include <memory>
#include <string_view>

#include "platform/world.h"
#include "shift/tiers.h"

namespace ks {

/// Background music and the shift's sounds.
class ShiftSound {
 public:
  virtual ~ShiftSound() = default;
  virtual void StopAllBackgroundMusic() {}
  /// The restaurant's own background track.
  virtual void PlayKitchenMusic(Kitchen /*kitchen*/) {}
  /// A seated customer shows its order.
  virtual void PlayOrderSound() {}
  virtual void PlayTapSound() {}
};

/// The tutorial manager.
class ShiftTutorials {
 public:
  virtual ~ShiftTutorials() = default;
  /// Starts tutorial sequence `index`.
  virtual void StartTutorial(int /*index*/) {}
};

/// The ad manager; its presence alone means "an ad manager exists".
class ShiftAds {
 public:
  virtual ~ShiftAds() = default;
  virtual void HideBanner() {}
  virtual void HideMediumRectangle() {}
};

/// The analytics service. It may throw; the shift swallows whatever it throws.
class ShiftAnalytics {
 public:
  virtual ~ShiftAnalytics() = default;
  /// One event with one text parameter ("LevelProgression", "StartedTier", "Level7Tier2").
  virtual void LogEvent(std::string_view /*event*/, std::string_view /*parameter*/,
                        std::string_view /*value*/) {}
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
class ShiftHud {
 public:
  virtual ~ShiftHud() = default;
  virtual void ShowPopup(ShiftPopup /*popup*/) {}
  /// The boost-consumption check (raises OnCheckBoostConsumption).
  virtual void CheckBoost() {}
  virtual void EnableOfferAnimator(OfferAnimator /*which*/) {}
};

/// The in-shift boosts' state that customers read.
class ShiftBoosts {
 public:
  virtual ~ShiftBoosts() = default;
  /// The dazzler is running: no customer loses patience.
  virtual bool IsDazzlerActive() const { return false; }
};

/// The registered implementation of hook `I`, or nullptr.
template <class I>
I* ShiftHook(const World& world) {
  return world.Service<I>();
}

/// Registers `impl` (not owned; withdraw it before it dies).
template <class I>
void ProvideShiftHook(World& world, I* impl) {
  world.SetService<I>(std::shared_ptr<I>(impl, [](I*) {}));
}

/// Withdraws `impl` when it is the registered one.
template <class I>
void WithdrawShiftHook(World& world, I* impl) {
  if (world.Service<I>() == impl) world.SetService<I>(nullptr);
}

}  // namespace ks
