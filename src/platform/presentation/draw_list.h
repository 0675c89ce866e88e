#pragma once
// What a frame shows, built from the world so a drawing backend only walks a list:
// first `world` (sprite renderers and particles, back to front, through the main camera),
// then `ui` (every canvas in sorting order, each element in hierarchy order).
//
// Every picture is a triangle fan of vertices in screen pixels (bottom-left origin) with
// texture coordinates in 0..1 of its sprite (bottom-left origin): four corners for a plain
// sprite, the filled part for a filled image. Rotation, scale and mirroring are already in the
// vertices. An item without a sprite is a flat colour. Text items carry their box, size in
// pixels, alignment and lines.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/core/ref.h"
#include "platform/presentation/ui.h"

namespace ks {

class World;

struct DrawVertex {
  Vec2 position;  ///< screen pixels
  Vec2 uv;        ///< 0..1 of the sprite, v up
};

struct DrawItem {
  enum class Kind { Sprite, Particle, Image, Text } kind = Kind::Sprite;
  Ref<GameObject> object;
  std::string sprite;  ///< empty: a flat colour
  std::vector<DrawVertex> vertices;
  Color color = Color::White();
  std::optional<Rect> clip;     ///< screen rectangle to clip to (scroll views)
  bool preserveAspect = false;  ///< image items: the picture keeps its shape inside the quad
  // World items: their place in the drawing order.
  int sortingLayer = 0;
  int sortingOrder = 0;
  // Text items.
  Rect box;
  std::vector<std::string> lines;
  float fontSizePixels = 0;
  /// The player's text size (1 to 1.5): the drawer grows the text up to fontSizePixels times
  /// this, as far as its box has room, wrapping it, and never below fontSizePixels.
  float fontGrowth = 1;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::string font;
};

struct DrawList {
  Color clearColor = Color::Black();
  std::vector<DrawItem> world;
  std::vector<DrawItem> ui;
};

/// The frame as it stands (call after World::Step).
DrawList BuildDrawList(World& world);
/// The same into `list`, reusing its items' storage: a drawer that keeps one list across
/// frames allocates only when the frame grows.
void BuildDrawList(World& world, DrawList& list);

}  // namespace ks
