#pragma once
// Sprite renderers: a named sprite drawn at an object's transform in world space.
//
// Drawing order, back to front: sorting layer (content/sorting-layers.json), then sorting order
// within the layer, then distance from the camera (farther first), then creation order.
// A negative scale (or flipX / flipY) mirrors the picture.
#include <string>

#include "platform/base/geometry.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

struct Sprite;

struct SortingLayerAsset {
  static constexpr std::string_view kAssetKind = "sortingLayer";
};
using SortingLayerRef = AssetRef<SortingLayerAsset>;

class SpriteRenderer : public Component {
  KS_COMPONENT(SpriteRenderer)
 public:
  SpriteRef sprite;
  Color color = Color::White();
  SortingLayerRef sortingLayerName{"Default"};
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  /// The sprite's table entry, or nullptr when unset or unknown.
  const Sprite* GetSprite() const;
  void SetSprite(std::string name) { sprite.name = std::move(name); }
  /// Position of the sorting layer back to front (unknown names sort as "Default").
  int SortingLayerIndex() const;
  /// The world-space box the sprite covers (axis-aligned; rotation widens it).
  Rect WorldBounds() const;
  /// Mirrored horizontally / vertically, by flag or by negative scale.
  bool MirroredX() const;
  bool MirroredY() const;

  void DeclareFields(FieldVisitor& v) override;
};

}  // namespace ks
