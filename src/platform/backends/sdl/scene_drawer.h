#pragma once
// Draws the frame's draw list (the presentation model decides what is where and in which
// order): the scene's painted backdrop, then sprite renderers and particles, then every canvas
// with its images (fills, tints, masks) and texts.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/art_store.h"
#include "platform/backends/sdl/backdrop.h"
#include "platform/backends/sdl/painter.h"
#include "platform/backends/sdl/text_cache.h"
#include "platform/presentation/draw_list.h"

namespace ks {
class World;
class PresentationContent;
struct DrawItem;
}  // namespace ks

namespace ks::sdl {

/// What the last frame drew (for tests and the benchmark).
struct DrawStats {
  int sprites = 0;
  int particles = 0;
  int images = 0;
  int texts = 0;
};

/// Where the last frame put a text's letters (top-left origin, drawable pixels of the view).
struct DrawnText {
  Ref<GameObject> object;
  Rect box;        ///< the text's box
  Rect letters;    ///< the picture of its letters
  int pixels = 0;  ///< the font size drawn, after the player's text size and the fit
};

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, std::string contentDir);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  /// Makes the art of the sprite table and reads the backdrops (once, at start).
  /// Vector art is rasterised for a view of `viewSize` pixels.
  void Prepare(const PresentationContent& content, Vec2 viewSize = {1280, 720});
  /// Draws the world into the current SDL viewport of `viewSize` pixels.
  void Draw(World& world, Vec2 viewSize);

  const DrawStats& stats() const { return stats_; }
  /// Every text of the last frame with where its letters went.
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
  /// The last frame's draw list.
  const DrawList& list() const { return list_; }
  ArtStore& art() { return art_; }
  TextCache& text() { return text_; }
  Painter& painter() { return painter_; }
  const BackdropTable& backdrops() const { return backdrops_; }

 private:
  void DrawPicture(const DrawItem& item, Vec2 viewSize);
  void DrawText(const DrawItem& item, Vec2 viewSize);

  SDL_Renderer* renderer_;
  std::string contentDir_;
  Painter painter_;
  ArtStore art_;
  TextCache text_;
  BackdropTable backdrops_;
  /// False when the backdrop cannot be kept as a picture (no render targets).
  bool PaintBackdropCached(const Backdrop& backdrop, const std::string& scene, Vec2 viewSize);
  /// The backdrop's vector art over the whole view (kept as a texture until the view changes).
  void PaintSvgBackdrop(const Backdrop& backdrop, int w, int h);
  std::string SvgPath(const Backdrop& backdrop) const;
  /// The world units the kitchens' camera shows from top to bottom.
  static constexpr float kViewUnitsTall = 10;

  DrawStats stats_;
  std::vector<DrawnText> drawnTexts_;
  DrawList list_;  // kept between frames so its items keep their storage
  // Scratch space reused by every frame.
  std::vector<Vec2> positions_, texcoords_;
  std::string joined_;
  // The painted backdrop is the same every frame: kept as a picture of the view's size.
  SDL_Texture* backdropTexture_ = nullptr;
  const Backdrop* backdropDrawn_ = nullptr;
  Vec2 backdropSize_;
  SDL_Texture* svgTexture_ = nullptr;
  const Backdrop* svgDrawn_ = nullptr;
  Vec2 svgSize_;
};

}  // namespace ks::sdl
