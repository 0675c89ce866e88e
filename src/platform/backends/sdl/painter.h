#pragma once
// Drawing with SDL_Renderer: soft-edged convex shapes (rounded panels, circles, bars), strokes
// (outlines, timer rings) and images on any quad with horizontal, vertical and radial fills.
// Everything goes through SDL_RenderGeometry, so shapes get a one-pixel feathered edge instead
// of jagged ones, and a rotated or flipped image is one call.
//
// Coordinates are pixels of the current SDL viewport, y down.
#include <SDL.h>

#include <vector>

#include "platform/base/geometry.h"

namespace ks::sdl {

/// How much of an image shows (the fill of a timer ring or a patience bar).
struct ImageFill {
  enum class Kind { None, Horizontal, Vertical, Radial360 };
  Kind kind = Kind::None;
  float amount = 1;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int origin = 0;
  bool clockwise = true;  ///< Radial360
};

/// The four corners of an image on the screen, in the image's own order: bottom-left,
/// bottom-right, top-right, top-left (of the picture as it is meant to be seen).
struct Quad {
  Vec2 corner[4];
  static Quad FromRect(const Rect& r) {  // r in y-down pixels
    return {
        {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}}};
  }
  /// The screen point of a point of the image (u right, v up, both 0..1).
  Vec2 At(float u, float v) const {
    Vec2 right = corner[1] - corner[0], up = corner[3] - corner[0];
    return corner[0] + right * u + up * v;
  }
};

/// The part of a texture an image uses, in 0..1 texture units (y down, as textures count).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// The polygon (in image units, u right and v up) that a fill leaves visible; empty when
/// nothing shows. Kind::None gives the whole square.
std::vector<Vec2> FillPolygon(const ImageFill& fill);

SDL_Color ToSdl(Color c);

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}
  SDL_Renderer* renderer() const { return renderer_; }

  /// A convex polygon (points in order, either winding), edge feathered by `feather` pixels.
  void FillConvex(const std::vector<Vec2>& points, Color color, float feather = 1);
  /// The same with a colour from `top` (at y = `yTop`) to `bottom` (at y = `yBottom`).
  void FillConvexGradient(const std::vector<Vec2>& points, Color top, Color bottom, float yTop,
                          float yBottom, float feather = 1);
  void FillRect(const Rect& r, Color color);
  void FillRoundedRect(const Rect& r, float radius, Color color, float feather = 1);
  void FillRoundedRectGradient(const Rect& r, float radius, Color top, Color bottom);
  void OutlineRoundedRect(const Rect& r, float radius, float thickness, Color color);
  /// A soft shadow under a panel: the rounded rectangle blurred by `blur` pixels.
  void Shadow(const Rect& r, float radius, float blur, Color color);
  void FillCircle(Vec2 centre, float radius, Color color);
  void OutlineCircle(Vec2 centre, float radius, float thickness, Color color);
  /// Part of a ring: `fraction` (0..1) of a full turn starting at the top and going clockwise.
  void Ring(Vec2 centre, float radius, float thickness, float fraction, Color color);
  /// A stroke along a path of points.
  void Stroke(const std::vector<Vec2>& path, bool closed, float thickness, Color color);

  /// An image (or a plain colour when `texture` is null) on `quad`, tinted, flipped and filled.
  void Image(SDL_Texture* texture, const UvRect& uv, const Quad& quad, Color tint, bool flipX,
             bool flipY, const ImageFill& fill = {});

  /// The same with the visible part given as a polygon in image units (u right, v up), fanned
  /// from its first point (a radial fill's centre, or any corner of a convex part).
  void ImagePolygon(SDL_Texture* texture, const UvRect& uv, const Quad& quad, Color tint,
                    bool flipX, bool flipY, const std::vector<Vec2>& polygon);

  /// A triangle fan from the first point: positions in pixels (y down), texture coordinates in
  /// texture units; one colour (null texture: flat colour).
  void Fan(SDL_Texture* texture, const std::vector<Vec2>& positions,
           const std::vector<Vec2>& texcoords, Color color);

  /// The `part` of a texture (texture units) on an upright rectangle `r` (pixels, y down),
  /// tinted and mirrored: a plain copy, the cheap way to draw a picture that is not turned.
  void Copy(SDL_Texture* texture, const UvRect& part, const Rect& r, Color tint, bool flipX,
            bool flipY);

  /// The outline of a rounded rectangle as points (used by the fill and the stroke).
  static std::vector<Vec2> RoundedRectPath(const Rect& r, float radius);
  static std::vector<Vec2> CirclePath(Vec2 centre, float radius);

 private:
  void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                const std::vector<int>& indices);
  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace ks::sdl
