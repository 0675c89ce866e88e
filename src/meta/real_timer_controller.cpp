#include "meta/real_timer_controller.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(RealTimerController);

namespace {
std::chrono::sys_time<std::chrono::milliseconds> Now(const World& world) {
  return std::chrono::sys_time<std::chrono::milliseconds>(
      std::chrono::milliseconds(world.utc().NowMillis()));
}
}  // namespace

void RealTimerController::Start() {
  PausedTime = 0;
  bInit = true;
}

void RealTimerController::OnApplicationPause(bool paused) {
  if (paused) {
    pausedTime = Now(world());
  } else if (bInit) {
    // The wall clock, not a local one: a change of summer time while away must not count.
    PausedTime = std::chrono::duration<float>(Now(world()) - pausedTime).count();
  }
}

void RealTimerController::Update() {
  deltaTime = world().time().deltaTime;
  if (PausedTime > 0.01f) {
    deltaTime += PausedTime;
    PausedTime = 0;
  }
  if (timeAfterLastRun > 0.001) deltaTime += static_cast<float>(timeAfterLastRun);
}

}  // namespace ks
