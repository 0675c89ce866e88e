/*
 * Converts points between world, viewport and screen pixels, and picks the camera a world is seen
 * through. World and screen conversions both pass through viewport space and rest on HalfExtents,
 * which asks the world's Display on each call, so a resize takes effect at once. Cameras join a
 * process-wide list when built and leave it when destroyed; Main filters that list by world.
 */
#include "platform/presentation/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(Camera);

Display& Display::Of(World& world) {
  if (auto* d = world.Service<Display>()) return *d;
  auto d = std::make_shared<Display>();
  // Taken before the move, which leaves `d` empty.
  Display* raw = d.get();
  world.SetService(std::move(d));
  return *raw;
}

WindowMode& WindowMode::Of(World& world) {
  if (auto* m = world.Service<WindowMode>()) return *m;
  auto m = std::make_shared<WindowMode>();
  WindowMode* raw = m.get();
  world.SetService(std::move(m));
  return *raw;
}

namespace {

// Every camera alive in the process, in creation order (the order of the world's component
// list). Main thread only, as the worlds are.
std::vector<Camera*>& AllCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

Camera::Camera() {
  AllCameras().push_back(this);
}

Camera::~Camera() {
  auto& all = AllCameras();
  // Erasing keeps the others in creation order, which Main's fallback depends on. The find
  // succeeds because the constructor added this camera and copying is deleted.
  all.erase(std::find(all.begin(), all.end(), this));
}

Camera* Camera::Main(World& world) {
  // As FindObjectsOfType<Camera> would list them: live, active and enabled, in creation order.
  Camera* first = nullptr;
  for (Camera* c : AllCameras()) {
    if (&c->world() != &world || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    if (c->gameObject().tag == "MainCamera") return c;
    // Only a fallback: the walk goes on, since a tagged camera later in the list still wins.
    if (!first) first = c;
  }
  return first;
}

Vec2 Camera::ScreenSize() const {
  return Display::Of(world()).size();
}

Vec2 Camera::HalfExtents() const {
  Vec2 s = ScreenSize();
  // At 1920 by 1080 and size 5 the halves are about 8.89 and 5. A screen without height counts as
  // square.
  float aspect = s.y > 0 ? s.x / s.y : 1;
  return {orthographicSize * aspect, orthographicSize};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 c = transform().position();
  Vec2 h = HalfExtents();
  // A zero extent puts the point at the centre, 0.5, instead of dividing by zero. With size 5, a
  // point 2.5 above the camera gives 0.5 + 2.5 / 10 = 0.75.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {0.5f + div(world.x - c.x, 2 * h.x), 0.5f + div(world.y - c.y, 2 * h.y), world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Vec3 c = transform().position();
  Vec2 h = HalfExtents();
  return {c.x + (v.x - 0.5f) * 2 * h.x, c.y + (v.y - 0.5f) * 2 * h.y, c.z + v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 p) const {
  Vec2 s = ScreenSize();
  return {s.x > 0 ? p.x / s.x : 0, s.y > 0 ? p.y / s.y : 0, p.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  Vec2 s = ScreenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // A distance of 0 starts the ray in the camera's own plane.
  return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

Rect Camera::WorldView() const {
  Vec3 c = transform().position();
  Vec2 h = HalfExtents();
  return {c.x - h.x, c.y - h.y, 2 * h.x, 2 * h.y};
}

void Camera::DeclareFields(FieldVisitor& v) {
  v("orthographicSize", orthographicSize);
  v("backgroundColor", backgroundColor);
}

}  // namespace ks
