/*
 * Turns the names stored on a sprite renderer into table entries and geometry. The sprite and its
 * sorting layer are looked up in the world's PresentationContent on every call, so nothing
 * resolved is kept here. WorldBounds builds on GetSprite and falls back to an empty box at the
 * object's position when there is no entry.
 */
#include "platform/presentation/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/presentation_content.h"

namespace ks {

KS_REGISTER_COMPONENT(SpriteRenderer);

const Sprite* SpriteRenderer::GetSprite() const {
  if (sprite.empty()) return nullptr;
  return PresentationContent::Of(world()).FindSprite(sprite.name);
}

int SpriteRenderer::SortingLayerIndex() const {
  int i = PresentationContent::Of(world()).SortingLayerIndex(sortingLayerName.name);
  return i < 0 ? 0 : i;
}

bool SpriteRenderer::MirroredX() const {
  // The inequality works as an exclusive or: flipX and a negative x scale together cancel out.
  return flipX != (transform().lossyScale().x < 0);
}
bool SpriteRenderer::MirroredY() const {
  return flipY != (transform().lossyScale().y < 0);
}

Rect SpriteRenderer::WorldBounds() const {
  const Sprite* s = GetSprite();
  if (!s) {
    Vec3 p = transform().position();
    return {p.x, p.y, 0, 0};
  }
  Vec2 size = s->worldSize();
  // Pivot 0.5 with width 2 gives -1 to 1, so the pivot lands on the transform's origin.
  Vec2 lo{-s->pivot.x * size.x, -s->pivot.y * size.y};
  Vec2 hi{lo.x + size.x, lo.y + size.y};
  const Transform& t = transform();
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
    Vec3 w = t.TransformPoint({c.x, c.y, 0});
    minX = std::min(minX, w.x);
    minY = std::min(minY, w.y);
    maxX = std::max(maxX, w.x);
    maxY = std::max(maxY, w.y);
  }
  return Rect::FromMinMax({minX, minY}, {maxX, maxY});
}

void SpriteRenderer::DeclareFields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("sortingLayerName", sortingLayerName);
  v("sortingOrder", sortingOrder);
  v("flipX", flipX);
  v("flipY", flipY);
}

}  // namespace ks
