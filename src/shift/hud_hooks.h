#pragma once
// Notifications the gameplay HUD sends on top of the shift's own (shift_hooks.h): the result
// sounds and the ad placements of the result popups. Same pattern: an interface with
// do-nothing defaults that the owning part provides on the world while it lives
// (ProvideShiftHook / WithdrawShiftHook); with nobody providing one, the HUD skips the call.
#include <functional>

namespace ks {

/// The result jingles of a judged shift.
class ShiftResultSounds {
 public:
  virtual ~ShiftResultSounds() = default;
  virtual void PlayLevelCompleteSound() {}
  virtual void PlayLevelFailedSound() {}
};

/// The ad manager's placements that the result popups use. Its presence alone means "an ad
/// manager exists"; without one, no ad is asked for and no reward is paid.
class ShiftRewardAds {
 public:
  virtual ~ShiftRewardAds() = default;
  virtual void ShowInterstitial() {}
  /// Asks for a rewarded video: `onReward` runs when it was watched, `onFailed` when none could
  /// be shown. Both come back on the main loop; at most one of them runs.
  virtual void ShowRewardedVideo(std::function<void()> /*onReward*/,
                                 std::function<void()> /*onFailed*/) {}
};

}  // namespace ks
