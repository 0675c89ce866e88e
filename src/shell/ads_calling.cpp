/*
 * Passes each ad request to the one live manager, found anew on every call, and keeps a single
 * marker object whose start stops app-open ads from showing as soon as they load.
 */
#include "shell/ads_calling.h"

#include <utility>

#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shell/ads_in_app_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(GameBeginController);
KS_REGISTER_COMPONENT(InterstitialCaller);

void AdsCalling::ShowInterstitial() {
  if (AdsInAppManager* m = AdsInAppManager::instance.get()) m->ShowInterstitial();
}

void AdsCalling::ShowRewardedAd(std::function<void()> callback, std::function<void()> callbackFail,
                                std::string_view RewardedAdName) {
  AdsInAppManager* m = AdsInAppManager::instance.get();
  // Neither callback runs here, so a caller cannot count on an answer.
  if (!m) return;
  log::Info("Rewarded video: {}", RewardedAdName);
  m->ShowRewardedAd(std::move(callback), std::move(callbackFail));
}

void AdsCalling::ShowBanner() {
  if (AdsInAppManager* m = AdsInAppManager::instance.get()) m->ShowBannerAd();
}

void AdsCalling::HideSmartBanner() {
  if (AdsInAppManager* m = AdsInAppManager::instance.get()) m->HideBannerAd();
}

// There is one banner, so this equals HideSmartBanner; the medium rectangle stays as it is.
void AdsCalling::HideAllBanner() {
  if (AdsInAppManager* m = AdsInAppManager::instance.get()) m->HideBannerAd();
}

void GameBeginController::Awake() {
  // One marker per run: a scene opened again brings a copy that is not needed.
  if (GameBeginController* first = instance.get(); first && first != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance = Ref<GameBeginController>(this);
  world().KeepAlive(&gameObject());
}

void GameBeginController::Start() {
  // Read when an app-open ad finishes loading; one shown on return from the background does not
  // look at it.
  AdsInAppManager::userEnteredGameplay = true;
}

void InterstitialCaller::DeclareMethods(MethodTable& t) {
  t.Add("ShowInterstitial", [this] { ShowInterstitial(); });
}

}  // namespace ks
