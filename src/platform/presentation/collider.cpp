/*
 * Tests points against box and circle colliders and ranks those hit. HitTestScreen turns a screen
 * point into a ray through the main camera, and GetRayIntersection takes the ray's x and y to
 * OverlapPointAll, which asks each collider in turn and sorts the hits. Nothing is kept between
 * calls.
 */
#include "platform/presentation/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/sprite.h"

namespace ks {

KS_REGISTER_COMPONENT(BoxCollider2D);
KS_REGISTER_COMPONENT(CircleCollider2D);

void Collider2D::DeclareFields(FieldVisitor& v) {
  v("offset", offset);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // Moving the point into local space lets a turned or scaled box be tested as an upright one. At
  // scale 2, a point 0.8 from the centre becomes 0.4, inside a box of size 1.
  Vec3 local = transform().InverseTransformPoint({world.x, world.y, transform().position().z});
  Vec2 s = transform().lossyScale().xy();
  // A scale of zero cannot be inverted, so a flattened box is never hit.
  if (s.x == 0 || s.y == 0) return false;
  Vec2 half{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
  return std::fabs(local.x - offset.x) <= half.x && std::fabs(local.y - offset.y) <= half.y;
}

void BoxCollider2D::DeclareFields(FieldVisitor& v) {
  Collider2D::DeclareFields(v);
  v("size", size);
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  const Transform& t = transform();
  Vec3 centre = t.TransformPoint({offset.x, offset.y, 0});
  Vec3 s = t.lossyScale();
  // The larger scale keeps the shape a circle under uneven scaling: radius 0.5 at scale (2, 1)
  // reaches 1 unit every way.
  float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
  float dx = world.x - centre.x, dy = world.y - centre.y;
  return dx * dx + dy * dy <= r * r;
}

void CircleCollider2D::DeclareFields(FieldVisitor& v) {
  Collider2D::DeclareFields(v);
  v("radius", radius);
}

namespace physics2d {

std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 point) {
  struct Hit {
    Collider2D* c;
    float z;
    int layer, order;
    size_t n;
  };
  std::vector<Hit> hits;
  size_t n = 0;
  for (Collider2D* c : world.FindObjectsOfType<Collider2D>()) {
    ++n;
    if (!c->OverlapPoint(point)) continue;
    // Without an enabled sprite renderer the collider ranks behind those with a sprite on layer 0
    // or above at the same z.
    int layer = -1, order = 0;
    if (auto* r = c->GetComponent<SpriteRenderer>(); r && r->isActiveAndEnabled()) {
      layer = r->SortingLayerIndex();
      order = r->sortingOrder;
    }
    hits.push_back({c, c->transform().position().z, layer, order, n});
  }
  // Depth outranks the sorting layer. The running number differs for each hit, so no two compare
  // equal and the order is fully determined.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.n > b.n;
  });
  std::vector<Collider2D*> out;
  for (auto& h : hits)
    out.push_back(h.c);
  return out;
}

Collider2D* OverlapPoint(World& world, Vec2 point) {
  auto all = OverlapPointAll(world, point);
  return all.empty() ? nullptr : all.front();
}

// The hits come nearest first, so the first one not behind the origin is the answer. From z -10, a
// collider at -12 is passed over for one at 0.
Collider2D* GetRayIntersection(World& world, const Ray& ray) {
  // Rays run straight into the screen, so the 2D point test answers it; colliders behind the
  // ray's origin are not seen.
  for (Collider2D* c : OverlapPointAll(world, ray.origin.xy()))
    if (c->transform().position().z >= ray.origin.z) return c;
  return nullptr;
}

Collider2D* HitTestScreen(World& world, Vec2 screen) {
  Camera* cam = Camera::Main(world);
  if (!cam) return nullptr;
  return GetRayIntersection(world, cam->ScreenPointToRay(screen));
}

}  // namespace physics2d

}  // namespace ks
