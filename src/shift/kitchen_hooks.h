#pragma once
// Notifications the kitchen's stations and the upgrade store send to parts of the game that may
// not be in the scene: the tutorial, the tap sound and the interface's pointer test.
//
// Each is a plain hook that the owning part sets when it starts (and clears when it goes). No
// caller uses anything from a notification, so with a hook unset the station behaves the same.
#include <functional>
#include <string_view>

namespace ks::hooks {

/// Advances the running tutorial one part when its current sequence carries `tag`.
inline std::function<void(std::string_view tag)> advanceTutorial;
/// Plays the tap sound of the sound player.
inline std::function<void()> playTapSound;
/// True while the pointer is over an interface element (kitchen taps are then ignored).
inline std::function<bool()> isPointerOverUI;

inline void AdvanceTutorial(std::string_view tag) {
  if (advanceTutorial) advanceTutorial(tag);
}
inline void PlayTapSound() {
  if (playTapSound) playTapSound();
}
inline bool IsPointerOverUIObject() {
  return isPointerOverUI ? isPointerOverUI() : false;
}

}  // namespace ks::hooks
