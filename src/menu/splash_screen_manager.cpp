#include "menu/splash_screen_manager.h"

#include <string>

#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/key_input.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(SplashScreenManager);

void SplashScreenManager::Start() {
  Application::Of(world()).SetTargetFrameRate(kTargetFrameRate);
  // The title is not silent: a short chime greets the player.
  GameServices::Of(world()).sound->PlaySplashSting();
  sequence_ = StartRoutine(Sequence(false));
  firstFrame_ = static_cast<long long>(world().time().frameCount);
}

void SplashScreenManager::Update() {
  if (!skippable || leaving_) return;
  // The first frame is drawn before anything skips it: a key still held from the launch, or
  // the click that started the game, does not count.
  if (static_cast<long long>(world().time().frameCount) <= firstFrame_) return;
  if (!KeyInput::Of(world()).AnyPressed() && !world().IsPointerHeld()) return;
  log::Info("Splash: skipped");
  StopRoutine(sequence_);
  Change_scene();
}

void SplashScreenManager::DeclareFields(FieldVisitor& v) {
  v("skippable", skippable);
}

void SplashScreenManager::DeclareMethods(MethodTable& t) {
  t.Add("NetworkTestTryAgain", [this] { NetworkTestTryAgain(); });
  t.Add("NetworkTestExit", [this] { NetworkTestExit(); });
  t.Add("Change_scene", [this] { Change_scene(); });
}

Routine SplashScreenManager::Sequence(bool fromNetworkCheck) {
  if (!fromNetworkCheck) co_await WaitSeconds{kTitleSeconds};
  co_await WaitSeconds{kNetworkCheckSeconds};
  co_await WaitSeconds{startMMAfterSplash};
  Change_scene();
}

void SplashScreenManager::NetworkTestTryAgain() {
  // The old run is stopped first; left alive, it would reach Change_scene as well and load the
  // menu a second time.
  StopRoutine(sequence_);
  sequence_ = StartRoutine(Sequence(true));
}

void SplashScreenManager::NetworkTestExit() {
  log::Info("Splash: exit");
  Application::Of(world()).Quit();
}

void SplashScreenManager::Change_scene() {
  leaving_ = true;
  const std::string menu(kMenuScene);
  if (!world().LoadScene(menu)) log::Error("Splash: there is no scene '{}'", menu);
}

}  // namespace ks
