#pragma once
// Draws what the presentation model of a world holds, back to front: the scene's painted
// backdrop, sprite renderers and particles by sorting layer and order through the main camera,
// then every canvas in order with its graphics in sibling order (images with their fills,
// tints and masks, then texts). The model decides what is where; this only draws it.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/art_store.h"
#include "platform/sdl/backdrop.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/text_cache.h"

namespace ks {
class World;
class PresentationContent;
}  // namespace ks

namespace ks::sdl {

/// What the last frame drew (for tests and the benchmark).
struct DrawStats {
  int sprites = 0;
  int particles = 0;
  int images = 0;
  int texts = 0;
};

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, std::string contentDir);

  /// Makes the art of the sprite table and reads the backdrops (once, at start).
  void Prepare(const PresentationContent& content);
  /// Draws the world into the current SDL viewport of `viewSize` pixels.
  void Draw(World& world, Vec2 viewSize);

  const DrawStats& stats() const { return stats_; }
  ArtStore& art() { return art_; }
  TextCache& text() { return text_; }
  Painter& painter() { return painter_; }
  const BackdropTable& backdrops() const { return backdrops_; }

 private:
  void DrawWorldSprites(World& world, Vec2 viewSize);
  void DrawCanvases(World& world, Vec2 viewSize);

  SDL_Renderer* renderer_;
  std::string contentDir_;
  Painter painter_;
  ArtStore art_;
  TextCache text_;
  BackdropTable backdrops_;
  DrawStats stats_;
};

}  // namespace ks::sdl
