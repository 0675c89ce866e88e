/*
 * Paints a scene's backdrop one layer at a time in list order, so a later layer covers an earlier
 * one. A layer gives its place as fractions of the view; these become pixels, the shape is filled
 * with one colour or a gradient, and a pattern and an outline may follow on top. A band spans the
 * whole width, while panels and circles share one rounded-rectangle path and differ only in how
 * the radius is found. Nothing is kept between calls. Parsing of hex colours stands apart from the
 * painting.
 */
#include "platform/backends/sdl/backdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl/painter.h"

namespace ks::sdl {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Only lengths 7 and 9 pass, so the loop runs three or four times and stays inside `parts`.
// Without alpha digits the fourth part keeps its 1: "#FF8000" gives 1, 128/255 (about 0.5), 0 and
// alpha 1.
std::optional<Color> ParseHexColor(std::string_view t) {
  if (t.size() != 7 && t.size() != 9) return std::nullopt;
  if (t[0] != '#') return std::nullopt;
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
    int hi = HexDigit(t[1 + 2 * i]), lo = HexDigit(t[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

namespace {

void PaintPattern(Painter& p, const BackdropLayer& l, const Rect& area, float viewHeight) {
  using P = BackdropLayer::Pattern;
  // Cells are measured against the view's height, not the layer's, so equal sizes match across
  // layers: 0.05 of a 720-pixel view is 36 pixels. The floor of 4 also keeps the loops below
  // moving when the size is zero.
  const float cell = std::max(4.0f, l.patternSize * viewHeight);
  const Color c = l.patternColor;
  const float x0 = area.x, y0 = area.y, x1 = area.x + area.width, y1 = area.y + area.height;
  switch (l.pattern) {
    case P::None:
      return;
    case P::Stripes:
      for (float x = x0; x < x1; x += cell * 2)
        p.FillRect({x, y0, std::min(cell, x1 - x), area.height}, c);
      return;
    // Odd rows start one cell further in. With 40-pixel cells row 0 fills 0-40 and 80-120, row 1
    // fills 40-80; cells at the right and bottom edges are cut to the area.
    case P::Checker: {
      int row = 0;
      for (float y = y0; y < y1; y += cell, ++row)
        for (float x = x0 + (row % 2) * cell; x < x1; x += cell * 2)
          p.FillRect({x, y, std::min(cell, x1 - x), std::min(cell, y1 - y)}, c);
      return;
    }
    case P::Tiles: {
      float line = std::max(1.0f, cell * 0.06f);
      for (float x = x0; x < x1; x += cell)
        p.FillRect({x, y0, line, area.height}, c);
      for (float y = y0; y < y1; y += cell)
        p.FillRect({x0, y, area.width, line}, c);
      return;
    }
    // Joints stand three cells apart and odd rows shift by one and a half, so each joint falls
    // midway between those of the row above.
    case P::Planks: {
      float line = std::max(1.0f, cell * 0.08f);
      int row = 0;
      for (float y = y0; y < y1; y += cell, ++row) {
        p.FillRect({x0, y, area.width, line}, c);
        for (float x = x0 + (row % 2) * cell * 1.5f; x < x1; x += cell * 3)
          p.FillRect({x, y, line, std::min(cell, y1 - y)}, c);
      }
      return;
    }
    case P::Dots: {
      int row = 0;
      for (float y = y0 + cell / 2; y < y1; y += cell, ++row)
        for (float x = x0 + cell / 2 + (row % 2) * cell / 2; x < x1; x += cell)
          p.FillCircle({x, y}, cell * 0.14f, c);
      return;
    }
  }
}

}  // namespace

void PaintBackdrop(Painter& painter, const Backdrop& backdrop, Vec2 size) {
  for (const BackdropLayer& l : backdrop.layers) {
    // The bottom colour's alpha is the switch: zero means a plain fill.
    const bool gradient = l.bottomColor.a > 0;
    switch (l.shape) {
      case BackdropLayer::Shape::Band: {
        // Rounding outwards lets bands that share an edge overlap instead of leaving a gap: an
        // edge at 362.5 ends the upper band at 363 and starts the lower one at 362.
        Rect r{0, std::floor(l.from * size.y), size.x,
               std::ceil(l.to * size.y) - std::floor(l.from * size.y)};
        if (gradient)
          painter.FillConvexGradient(Painter::RoundedRectPath(r, 0), l.color, l.bottomColor, r.y,
                                     r.y + r.height, 0);
        else
          painter.FillRect(r, l.color);
        PaintPattern(painter, l, r, size.y);
        // A band's outline is a single line along its top edge.
        if (l.outline) {
          float w = std::max(1.0f, l.outlineWidth * size.y);
          painter.FillRect({0, r.y, size.x, w}, *l.outline);
        }
        break;
      }
      case BackdropLayer::Shape::Panel:
      case BackdropLayer::Shape::Circle: {
        Rect r{l.rect.x * size.x, l.rect.y * size.y, l.rect.width * size.x, l.rect.height * size.y};
        // Half the short side makes a true circle of a square and a capsule of anything longer.
        float radius = l.shape == BackdropLayer::Shape::Circle
                           ? std::min(r.width, r.height) / 2
                           : l.radius * std::min(r.width, r.height);
        // Drawn before the fill, so that the body covers all but the offset, blurred rim.
        if (l.shadow) {
          float blur = std::max(4.0f, size.y * 0.012f);
          painter.Shadow({r.x, r.y + blur * 0.6f, r.width, r.height}, radius, blur,
                         Color{0.2f, 0.1f, 0.05f, 0.28f});
        }
        if (gradient)
          painter.FillRoundedRectGradient(r, radius, l.color, l.bottomColor);
        else
          painter.FillRoundedRect(r, radius, l.color);
        if (l.pattern != BackdropLayer::Pattern::None) PaintPattern(painter, l, r, size.y);
        if (l.outline)
          painter.OutlineRoundedRect(r, radius, std::max(1.0f, l.outlineWidth * size.y),
                                     *l.outline);
        break;
      }
    }
  }
}

}  // namespace ks::sdl
