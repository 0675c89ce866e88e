/*
 * Keeps per world the keys pressed this frame and those held: Release clears only held_, so a
 * press and release within one frame still reads as pressed.
 */
#include "platform/core/key_input.h"

#include <memory>

#include "platform/core/world.h"

namespace ks {

KeyInput& KeyInput::Of(World& world) {
  if (auto* keys = world.Service<KeyInput>()) return *keys;
  world.SetService(std::make_shared<KeyInput>());
  return *world.Service<KeyInput>();
}

void KeyInput::Press(Key key) {
  if (key == Key::Unknown || key == Key::Count) return;
  pressed_.set(Index(key));
  held_.set(Index(key));
}

void KeyInput::Release(Key key) {
  if (key == Key::Unknown || key == Key::Count) return;
  held_.reset(Index(key));
}

}  // namespace ks
