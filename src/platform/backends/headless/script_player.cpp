/*
 * Turns due script entries into key and pointer input for the world. BeforeFrame has to run once
 * ahead of each frame: it starts a new key frame, sends the releases left by the last taps, then
 * plays the entries due by frame count or unscaled time. Deliver picks the route from the entry's
 * kind of position and drops an entry, with a warning, when its object or camera is absent.
 */
#include "platform/backends/headless/script_player.h"

#include "platform/base/log.h"
#include "platform/core/key_input.h"
#include "platform/core/world.h"
#include "platform/presentation/camera.h"

namespace ks {

void ScriptPlayer::Deliver(const ScriptedInput& in, bool press) {
  const auto kind = press ? PointerEvent::Kind::Press : PointerEvent::Kind::Release;
  switch (in.where) {
    case ScriptedInput::Where::Key:
      if (press)
        KeyInput::Of(world_).Press(in.key);
      else
        KeyInput::Of(world_).Release(in.key);
      return;
    case ScriptedInput::Where::Target: {
      GameObject* target = world_.FindByPath(in.target);
      if (!target) {
        log::Warn("script: no object '{}' to tap", in.target);
        return;
      }
      world_.QueuePointer({kind, {}, Ref<GameObject>(target)});
      return;
    }
    case ScriptedInput::Where::Screen:
      world_.QueuePointer({kind, in.position, {}});
      return;
    case ScriptedInput::Where::Viewport:
    case ScriptedInput::Where::World: {
      Camera* camera = Camera::Main(world_);
      if (!camera) {
        log::Warn("script: a viewport or world position needs a camera");
        return;
      }
      // Script positions are flat, so the point is taken at z = 0.
      Vec3 p{in.position.x, in.position.y, 0};
      Vec3 s = in.where == ScriptedInput::Where::World ? camera->WorldToScreenPoint(p)
                                                       : camera->ViewportToScreenPoint(p);
      world_.QueuePointer({kind, {s.x, s.y}, {}});
      return;
    }
  }
}

void ScriptPlayer::BeforeFrame() {
  KeyInput::Of(world_).BeginFrame();  // last frame's key presses are spent
  for (const auto& in : pendingReleases_)
    Deliver(in, false);
  pendingReleases_.clear();
  for (const auto& in : script_.TakeDue(world_.time().frameCount, world_.time().unscaledTime)) {
    if (in.action == ScriptedInput::Action::Release) {
      Deliver(in, false);
      continue;
    }
    Deliver(in, true);
    // A tap pressed before frame 10 is released before frame 11, so the game sees one frame with
    // it down.
    if (in.action == ScriptedInput::Action::Tap) pendingReleases_.push_back(in);
  }
}

}  // namespace ks
