#pragma once
// Screen and canvas rectangles, and the axis conventions of the presentation model.
//
// Screen positions are pixels with the origin at the bottom-left corner and y pointing up, like
// world space; a backend whose window counts y downwards flips it once, when it reads a pointer
// and when it draws (see FlipY).
#include <algorithm>

#include "platform/base/math.h"

namespace ks {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect FromMinMax(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vec2 size() const { return {width, height}; }
  /// Edges included, so a tap on a shared border counts for both neighbours.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool Overlaps(const Rect& o) const {
    return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
  }
  /// The common part (empty, with zero size, when they do not overlap).
  Rect Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

/// The same rectangle in a window whose y axis points down (top-left origin).
constexpr Rect FlipY(const Rect& r, float screenHeight) {
  return {r.x, screenHeight - (r.y + r.height), r.width, r.height};
}
constexpr Vec2 FlipY(Vec2 p, float screenHeight) {
  return {p.x, screenHeight - p.y};
}

}  // namespace ks
