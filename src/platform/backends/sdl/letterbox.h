#pragma once
// The game view inside the window: the game keeps a fixed design aspect (16:9) and the window
// shows bars beside or above it. Pure arithmetic, so it is tested without a display.
#include <algorithm>
#include <cmath>

#include "platform/base/geometry.h"

namespace ks::sdl {

constexpr float kDesignAspect = 16.0f / 9.0f;

/// The largest centred rectangle of `aspect` inside `drawable` pixels, in whole pixels, with
/// the window's top-left origin.
inline Rect FitAspect(Vec2 drawable, float aspect = kDesignAspect) {
  if (drawable.x <= 0 || drawable.y <= 0 || aspect <= 0) return {0, 0, 0, 0};
  float w = drawable.x, h = std::floor(drawable.x / aspect + 0.5f);
  if (h > drawable.y) {
    h = drawable.y;
    w = std::floor(drawable.y * aspect + 0.5f);
  }
  return {std::floor((drawable.x - w) / 2), std::floor((drawable.y - h) / 2), w, h};
}

/// A window position (window units, y down; high-DPI windows have fewer units than pixels)
/// as a game-view position in pixels with y up, the way the game's screen space counts.
inline Vec2 WindowToGameView(Vec2 window, Vec2 windowSize, Vec2 drawableSize, const Rect& view) {
  float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
  float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
  Vec2 pixel{window.x * sx - view.x, window.y * sy - view.y};
  return {pixel.x, view.height - pixel.y};
}

/// The reverse: a game-view position (pixels, y up) as a window position (units, y down).
inline Vec2 GameViewToWindow(Vec2 game, Vec2 windowSize, Vec2 drawableSize, const Rect& view) {
  float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
  float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
  Vec2 pixel{game.x + view.x, view.height - game.y + view.y};
  return {pixel.x / sx, pixel.y / sy};
}

inline bool InsideView(Vec2 game, const Rect& view) {
  return game.x >= 0 && game.y >= 0 && game.x <= view.width && game.y <= view.height;
}

}  // namespace ks::sdl
