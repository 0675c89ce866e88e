#pragma once
// The notifications the map screen sends to parts that may be missing from it: the tap sound
// and music, the tutorials, the ad manager and the scene change. Each is one call here, so the
// screen's code says what it wants and this file alone knows who answers; with nobody there,
// nothing happens.
#include <functional>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/world.h"
#include "shift/hud_hooks.h"
#include "shift/kitchen_hooks.h"
#include "shift/shift_hooks.h"

namespace ks::selection {

inline void PlayTapSound(World& world) {
  if (auto* sound = ShiftHook<ShiftSound>(world))
    sound->PlayTapSound();
  else
    hooks::PlayTapSound();
}

/// Stops the background music (the menu music has no player yet).
inline void PlayMenuMusic(World& world) {
  if (auto* sound = ShiftHook<ShiftSound>(world)) sound->StopAllBackgroundMusic();
}

/// Advances the running tutorial one part when its current sequence carries `tag`.
inline void AdvanceTutorial(std::string_view tag) {
  hooks::AdvanceTutorial(tag);
}

/// Starts tutorial sequence `index`.
inline void StartTutorial(World& world, int index) {
  if (auto* t = ShiftHook<ShiftTutorials>(world)) t->StartTutorial(index);
}

/// Hides the banner and then the medium rectangle, when an ad manager exists.
inline void HideAds(World& world) {
  if (auto* ads = ShiftHook<ShiftAds>(world)) {
    ads->HideBanner();
    ads->HideMediumRectangle();
  }
}

/// Asks the ad manager for a rewarded video; false (and nothing asked) without one.
inline bool ShowRewardedVideo(World& world, std::function<void()> onReward,
                              std::function<void()> onFailed) {
  auto* ads = ShiftHook<ShiftRewardAds>(world);
  if (!ads) return false;
  ads->ShowRewardedVideo(std::move(onReward), std::move(onFailed));
  return true;
}

/// Leaves the map for scene `name`. Into a kitchen, every store's upgrade values are refreshed
/// first and the current restaurant becomes the kitchen's.
bool ChangeScene(World& world, const std::string& name);

}  // namespace ks::selection
