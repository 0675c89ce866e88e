#pragma once
// Hooks the presentation model into a world's frame: the tween service, canvas placement and
// grid layout, animators, particles, audio and the pointer hit test (interface first, then
// world colliders). Components make the parts they need on first use; calling Install once
// after making a world does it all up front and sets the hit test.
namespace ks {

class World;

namespace presentation {
/// Everything below, at once.
void Install(World& world);
/// The per-frame systems (made once per world; later calls do nothing).
void EnsureSystems(World& world);
}  // namespace presentation

}  // namespace ks
