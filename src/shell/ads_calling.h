#pragma once
// The small parts around the ad manager: AdsCalling, the calls the game's buttons and scenes
// make (each does nothing while there is no ad manager); GameBeginController, which marks that
// the player has entered the game; and InterstitialCaller, an empty stand-in the scenes may
// carry.
#include <functional>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

struct AdsCalling {
  static void ShowInterstitial();
  /// `callback` runs when the video's ad closes, `callbackFail` when none could be shown.
  static void ShowRewardedAd(std::function<void()> callback, std::function<void()> callbackFail,
                             std::string_view RewardedAdName);
  static void ShowBanner();
  static void HideSmartBanner();
  static void HideAllBanner();
};

/// Kept alive from its first scene on; when it starts, the launch app-open ad stays away for
/// the rest of the run.
class GameBeginController : public Component {
  KS_COMPONENT(GameBeginController)
 public:
  static inline Ref<GameBeginController> instance;
  void Awake() override;
  void Start() override;
};

class InterstitialCaller : public Component {
  KS_COMPONENT(InterstitialCaller)
 public:
  void ShowInterstitial() {}
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
