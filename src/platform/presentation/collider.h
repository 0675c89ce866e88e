#pragma once
// 2D colliders for taps, and the hit test that finds the collider under a screen point.
#include <vector>

#include "platform/base/geometry.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class Camera;
class World;
struct Ray;

class Collider2D : public Component {
 public:
  Vec2 offset;
  /// True when the world point lies inside (edges included).
  virtual bool OverlapPoint(Vec2 world) const = 0;
  void DeclareFields(FieldVisitor& v) override;
};

/// A box of `size` around the object's position plus `offset`, turning and scaling with it.
class BoxCollider2D : public Collider2D {
  KS_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};
  bool OverlapPoint(Vec2 world) const override;
  void DeclareFields(FieldVisitor& v) override;
};

/// A circle of `radius` (times the larger of the object's x and y scale).
class CircleCollider2D : public Collider2D {
  KS_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;
  bool OverlapPoint(Vec2 world) const override;
  void DeclareFields(FieldVisitor& v) override;
};

namespace physics2d {
/// Every active collider containing the point, the one nearest the camera first (smaller z),
/// then the one drawn on top (its object's sprite renderer), then the newest.
std::vector<Collider2D*> OverlapPointAll(World& world, Vec2 point);
Collider2D* OverlapPoint(World& world, Vec2 point);
/// The first collider a ray from the camera meets.
Collider2D* GetRayIntersection(World& world, const Ray& ray);
/// The collider under a screen point, through the main camera (nullptr without a camera).
Collider2D* HitTestScreen(World& world, Vec2 screen);
}  // namespace physics2d

}  // namespace ks
