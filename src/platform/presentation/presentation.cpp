#include "platform/presentation/presentation.h"

#include "platform/core/world.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/audio.h"
#include "platform/presentation/particles.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"

namespace ks::presentation {

namespace {
// Marks a world whose systems are in place.
struct SystemsInstalled {};
}  // namespace

void EnsureSystems(World& world) {
  if (world.Service<SystemsInstalled>()) return;
  world.SetService(std::make_shared<SystemsInstalled>());
  TweenService::Of(world);
  // The keys' focus moves after every Update has had its keys (a kitchen's Esc pauses first).
  world.AddSystem(FramePhase::AfterUpdate, "ui.focus",
                  [](World& w) { FocusNavigator::Of(w).Tick(); });
  world.AddSystem(FramePhase::AfterLateUpdate, "animators",
                  [](World& w) { animation::StepAll(w); });
  world.AddSystem(FramePhase::AfterLateUpdate, "particles",
                  [](World& w) { particles::StepAll(w); });
  // Sound goes on while the game is paused, so it runs on real time.
  world.AddSystem(FramePhase::AfterLateUpdate, "audio",
                  [](World& w) { Audio::Of(w).backend().Update(w.time().unscaledDeltaTime); });
  // Canvases and grids settle after every update, tween and animator, just before drawing.
  world.AddSystem(FramePhase::Render, "ui.layout", [](World& w) { layout::RefreshAll(w); });
  InstallPointerHitTest(world);
}

void Install(World& world) {
  EnsureSystems(world);
  InstallPointerHitTest(world);
}

}  // namespace ks::presentation
