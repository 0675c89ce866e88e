/*
 * Turns shapes, lines and pictures into SDL render calls. Path builders produce outlines, which
 * are filled or stroked as triangles whose rims fade to zero alpha, and this fade is what smooths
 * the edges. The triangle builders clear and refill the shared vertices_ and indices_, so their
 * contents last only until the next such draw, and all of them end in Geometry, which cuts and
 * splits textured triangles where needed. Plain rectangles and upright picture copies skip the
 * triangles and use SDL's own calls.
 */
#include "platform/backends/sdl/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ks::sdl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// A vector too short to have a direction gives zero rather than a division by almost nothing; the
// corner code below then sees a dot product of 0 and takes its fallback.
Vec2 Normalized(Vec2 v) {
  float len = v.Length();
  return len > 1e-6f ? v * (1 / len) : Vec2{0, 0};
}

SDL_Vertex Vertex(Vec2 p, SDL_Color c, Vec2 uv = {0, 0}) {
  return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{uv.x, uv.y}};
}

SDL_Color WithAlpha(SDL_Color c, uint8_t a) {
  c.a = a;
  return c;
}

// Drops points within 0.01 of the last one kept, then trailing points that meet the first.
// Otherwise a closed outline would have edges of no length, which have no normal. Rounded corners
// whose arcs touch produce such points.
std::vector<Vec2> Deduplicated(const std::vector<Vec2>& points) {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points)
    if (out.empty() || (p - out.back()).Length() > 0.01f) out.push_back(p);
  while (out.size() > 1 && (out.front() - out.back()).Length() <= 0.01f)
    out.pop_back();
  return out;
}

// Outward normals at each vertex of a closed convex polygon, scaled so an offset along them
// moves both neighbouring edges by the same distance.
std::vector<Vec2> VertexNormals(const std::vector<Vec2>& pts) {
  const size_t n = pts.size();
  Vec2 centre{0, 0};
  for (Vec2 p : pts)
    centre = centre + p;
  // The average of the corners lies inside a convex polygon, so it can tell outward from inward
  // whichever way the points wind.
  centre = centre * (1.0f / static_cast<float>(n));
  std::vector<Vec2> edgeNormals(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 e = pts[(i + 1) % n] - pts[i];
    Vec2 normal = Normalized({e.y, -e.x});
    Vec2 mid = (pts[i] + pts[(i + 1) % n]) * 0.5f;
    if (Dot(normal, mid - centre) < 0) normal = normal * -1;
    edgeNormals[i] = normal;
  }
  std::vector<Vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = edgeNormals[(i + n - 1) % n], b = edgeNormals[i];
    Vec2 m = Normalized(a + b);
    float d = Dot(m, b);
    // Lengthens the unit bisector for the corner. On a square, edge normals (1, 0) and (0, -1)
    // give d = 0.707 and the result (1, -1), so an offset of 1 moves both edges by 1. At very
    // sharp corners, with d at 0.25 or less, the length stays 1 to avoid a long spike.
    out[i] = d > 0.25f ? m * (1 / d) : m;
  }
  return out;
}

// Where a ray from the centre of the unit square leaves it: the direction is scaled until its
// larger component is 0.5. 0 degrees gives (1, 0.5) and 45 gives (1, 1). The divisor is at least
// about 0.707, so it cannot be zero.
Vec2 RadialBoundary(float degrees) {
  float r = degrees * kPi / 180;
  Vec2 d{std::cos(r), std::sin(r)};
  float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2{0.5f, 0.5f} + d * t;
}

// Cuts one axis of a copy to the visible span [v0, v1]: `n` whole texels from `first` on
// [d0, d0 + dw] (mirrored when `flip`). The cut follows whole texels, with one more on each cut
// side for the filter, so every texel keeps its place on screen. False when none is visible.
bool CutToView(int& first, int& n, float& d0, float& dw, bool flip, float v0, float v1) {
  // The tests are negated so that a NaN position counts as not visible.
  if (!(d0 < v1) || !(d0 + dw > v0)) return false;
  if (!(d0 < v0) && !(d0 + dw > v1)) return true;
  const float k = dw / static_cast<float>(n);  // one texel on screen
  // Texels counted from the picture's own start: from the left, or from the right mirrored.
  const float lo = flip ? d0 + dw - v1 : v0 - d0, hi = flip ? d0 + dw - v0 : v1 - d0;
  // Example: 10 texels on [-30, 70] with a view of [0, 50] have k = 10, lo = 30 and hi = 80, so a
  // = 2 and b = 9. Seven texels remain, drawn from -10 to 60. Mirrored, lo = 20 and hi = 70 keep
  // texels 1 to 7 on the same stretch of screen.
  const int a = std::max(0, static_cast<int>(std::floor(lo / k)) - 1);
  const int b = std::min(n, static_cast<int>(std::ceil(hi / k)) + 1);
  if (b <= a) return false;
  d0 = flip ? d0 + dw - static_cast<float>(b) * k : d0 + static_cast<float>(a) * k;
  dw = static_cast<float>(b - a) * k;
  first += a;
  n = b - a;
  return true;
}

}  // namespace

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Gives the visible part of a picture as a polygon in the unit square, x to the right and y up. An
// amount of 0 gives no points, which ImagePolygon takes as nothing to draw; 1 gives the whole
// square whatever the kind.
std::vector<Vec2> FillPolygon(const ImageFill& fill) {
  const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (fill.kind == ImageFill::Kind::None) return square;
  float a = std::clamp(fill.amount, 0.0f, 1.0f);
  if (a <= 0) return {};
  if (a >= 1) return square;
  switch (fill.kind) {
    case ImageFill::Kind::Horizontal:
      // Origin 1 fills from the far side: an amount of 0.25 covers x from 0.75 to 1 here, and the
      // top quarter in the vertical case.
      if (fill.origin == 1) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
      return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    case ImageFill::Kind::Vertical:
      if (fill.origin == 1) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
      return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    case ImageFill::Kind::Radial360: {
      static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
      float start = kStart[std::clamp(fill.origin, 0, 3)];
      float sweep = 360 * a * (fill.clockwise ? -1.0f : 1.0f);
      // The centre comes first because the polygon is later drawn as a fan from its first point.
      // That keeps sweeps past 180 degrees right, although their outline is not convex.
      std::vector<Vec2> poly{{0.5f, 0.5f}, RadialBoundary(start)};
      // Corners of the square lie at 45 + 90k degrees; every corner the sweep passes is a
      // vertex, and between corners the edge is straight, so the polygon is exact.
      float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
      std::vector<float> corners;
      // The start lies in -90 to 180 and the sweep is at most 360 either way, so these corners
      // cover every case. A quarter clockwise from the bottom runs from -90 to -180 and meets only
      // -135, giving the centre, (0.5, 0), (0, 0) and (0, 0.5).
      for (float c = -495; c <= 585; c += 90)
        if (c > lo && c < hi) corners.push_back(c);
      // Corners were gathered in rising order; a clockwise sweep meets them falling, and the
      // outline would cross itself otherwise.
      if (sweep < 0) std::reverse(corners.begin(), corners.end());
      for (float c : corners)
        poly.push_back(RadialBoundary(c));
      poly.push_back(RadialBoundary(start + sweep));
      return poly;
    }
    case ImageFill::Kind::None:
      break;
  }
  return square;
}

namespace {

constexpr float kLargestTexturedEdge = 192;  // pixels

// Blends position, colour and texture coordinates by the same t, so a vertex added on an edge
// leaves the picture there unmoved. Bytes go through float because the difference may be negative.
SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  auto mixByte = [t](Uint8 x, Uint8 y) {
    return static_cast<Uint8>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                    {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g),
                     mixByte(a.color.b, b.color.b), mixByte(a.color.a, b.color.a)},
                    {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// One triangle cut to the rectangle [0, w] x [0, h] (a convex polygon, maybe empty).
std::vector<SDL_Vertex> ClipTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                     float w, float h) {
  // Cuts against one side of the rectangle at a time, each pass taking the polygon the last one
  // left. A pass keeps the points inside and adds one wherever an edge changes sides. An empty
  // polygon passes through unchanged.
  std::vector<SDL_Vertex> poly{a, b, c}, next;
  auto clip = [&](auto inside, auto cross) {
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const SDL_Vertex& p = poly[i];
      const SDL_Vertex& q = poly[(i + 1) % poly.size()];
      bool pin = inside(p), qin = inside(q);
      if (pin) next.push_back(p);
      if (pin != qin) next.push_back(Mix(p, q, cross(p, q)));
    }
    poly.swap(next);
  };
  clip([](const SDL_Vertex& v) { return v.position.x >= 0; },
       [](const SDL_Vertex& p, const SDL_Vertex& q) {
         // The share of the way from p to q at which x reaches 0: from -10 to 30 it is -10 / -40 =
         // 0.25. The divisor is not zero, since this runs only when p and q lie on different
         // sides.
         return p.position.x / (p.position.x - q.position.x);
       });
  clip([w](const SDL_Vertex& v) { return v.position.x <= w; },
       [w](const SDL_Vertex& p, const SDL_Vertex& q) {
         return (p.position.x - w) / (p.position.x - q.position.x);
       });
  clip([](const SDL_Vertex& v) { return v.position.y >= 0; },
       [](const SDL_Vertex& p, const SDL_Vertex& q) {
         return p.position.y / (p.position.y - q.position.y);
       });
  clip([h](const SDL_Vertex& v) { return v.position.y <= h; },
       [h](const SDL_Vertex& p, const SDL_Vertex& q) {
         return (p.position.y - h) / (p.position.y - q.position.y);
       });
  return poly;
}

}  // namespace

// The last step for all triangle drawing here. Indices are read in threes and must point into
// `vertices`; positions are in pixels from the viewport's corner.
void Painter::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                       const std::vector<int>& indices) {
  if (vertices.empty() || indices.empty()) return;
  // One bad vertex drops the whole batch. A NaN fails each range comparison below, so it would
  // otherwise pass as inside the view.
  for (const SDL_Vertex& v : vertices)
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
        !std::isfinite(v.tex_coord.x) || !std::isfinite(v.tex_coord.y))
      return;
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  const float w = static_cast<float>(view.w), h = static_cast<float>(view.h);
  bool inside = true;
  for (const SDL_Vertex& v : vertices)
    if (v.position.x < 0 || v.position.y < 0 || v.position.x > w || v.position.y > h) {
      inside = false;
      break;
    }
  // Measures each edge by its larger span in x or y, not its true length.
  auto small = [](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    auto len = [](const SDL_Vertex& p, const SDL_Vertex& q) {
      return std::max(std::fabs(p.position.x - q.position.x),
                      std::fabs(p.position.y - q.position.y));
    };
    return std::max({len(a, b), len(b, c), len(c, a)}) <= kLargestTexturedEdge;
  };
  bool allSmall = true;
  for (size_t i = 0; allSmall && i + 2 < indices.size(); i += 3)
    allSmall = small(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
  // Shapes without a texture go straight through whatever their size; a textured batch must be
  // wholly in view and have no large triangle.
  if (!texture || (inside && allSmall)) {
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    return;
  }
  // Textured triangles reaching past the view are cut to it, and large ones are split: the
  // software renderer reads outside the texture for such triangles (its fixed-point
  // interpolation overflows).
  std::vector<SDL_Vertex> cut;
  std::vector<int> cutIndices;
  std::vector<std::array<SDL_Vertex, 3>> pending;
  auto emit = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    // Works from a stack instead of recursing. A large triangle is split at its edge midpoints
    // into four of half the size, so the loop ends: with a longest span of 500 it takes two
    // rounds, 250 then 125, and yields 16 triangles.
    pending.push_back({a, b, c});
    while (!pending.empty()) {
      // Has to be a copy, as the entry is removed at once and the pushes below may move the
      // storage.
      auto t = pending.back();
      pending.pop_back();
      if (!small(t[0], t[1], t[2])) {
        SDL_Vertex ab = Mix(t[0], t[1], 0.5f), bc = Mix(t[1], t[2], 0.5f),
                   ca = Mix(t[2], t[0], 0.5f);
        pending.push_back({t[0], ab, ca});
        pending.push_back({ab, t[1], bc});
        pending.push_back({ca, bc, t[2]});
        pending.push_back({ab, bc, ca});
        continue;
      }
      int base = static_cast<int>(cut.size());
      cut.insert(cut.end(), t.begin(), t.end());
      cutIndices.insert(cutIndices.end(), {base, base + 1, base + 2});
    }
  };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // The cut leaves a convex polygon, drawn as a fan from its first point; one with fewer than
    // three points emits nothing.
    auto poly = ClipTriangle(vertices[indices[i]], vertices[indices[i + 1]],
                             vertices[indices[i + 2]], w, h);
    for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k)
      emit(poly[0], poly[k], poly[k + 1]);
  }
  if (!cutIndices.empty())
    SDL_RenderGeometry(renderer_, texture, cut.data(), static_cast<int>(cut.size()),
                       cutIndices.data(), static_cast<int>(cutIndices.size()));
}

// Fills a convex outline as a fan round its centre, with a rim that fades out over `feather`
// pixels. Colour depends only on y, going from `top` at yTop to `bottom` at yBottom and held
// beyond them. Outlines with fewer than three distinct points draw nothing.
void Painter::FillConvexGradient(const std::vector<Vec2>& input, Color top, Color bottom,
                                 float yTop, float yBottom, float feather) {
  std::vector<Vec2> pts = Deduplicated(input);
  if (pts.size() < 3) return;
  const size_t n = pts.size();
  auto colourAt = [&](float y) {
    // Equal ends would divide by zero, so they give the top colour throughout; FillConvex relies
    // on this for a single colour.
    float t = yBottom != yTop ? std::clamp((y - yTop) / (yBottom - yTop), 0.0f, 1.0f) : 0;
    return ToSdl(Lerp(top, bottom, t));
  };
  std::vector<Vec2> normals = VertexNormals(pts);
  vertices_.clear();
  indices_.clear();
  Vec2 centre{0, 0};
  for (Vec2 p : pts)
    centre = centre + p;
  centre = centre * (1.0f / static_cast<float>(n));
  vertices_.push_back(Vertex(centre, colourAt(centre.y)));
  // Half the rim lies inside the outline and half outside, so the shape keeps its apparent size
  // and is at half strength on the outline itself.
  float half = feather / 2;
  for (size_t i = 0; i < n; ++i) {
    Vec2 inner = pts[i] - normals[i] * half, outer = pts[i] + normals[i] * half;
    SDL_Color c = colourAt(pts[i].y);
    vertices_.push_back(Vertex(inner, c));
    vertices_.push_back(Vertex(outer, WithAlpha(c, 0)));
  }
  for (size_t i = 0; i < n; ++i) {
    // Vertex 0 is the centre, and point i owns 1 + 2i (inner) and 2 + 2i (outer). With four
    // points, the last has 7 and 8 and joins back to 1 and 2. Each side adds one wedge to the
    // centre and two triangles of rim.
    int in0 = static_cast<int>(1 + 2 * i), out0 = in0 + 1;
    int in1 = static_cast<int>(1 + 2 * ((i + 1) % n)), out1 = in1 + 1;
    indices_.insert(indices_.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
  }
  Geometry(nullptr, vertices_, indices_);
}

void Painter::FillConvex(const std::vector<Vec2>& points, Color color, float feather) {
  FillConvexGradient(points, color, color, 0, 0, feather);
}

// Has no soft rim. The blend mode is set because SDL ignores the alpha of the draw colour without
// it.
void Painter::FillRect(const Rect& r, Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_FRect f{r.x, r.y, r.width, r.height};
  SDL_RenderFillRectF(renderer_, &f);
}

std::vector<Vec2> Painter::RoundedRectPath(const Rect& r, float radius) {
  // Limited to half the shorter side, so that two corner arcs can meet but not overlap.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  std::vector<Vec2> pts;
  if (radius < 0.5f)
    return {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  // A radius of 20 gives 10 steps, hence 11 points a corner and 44 in all. Both ends of each arc
  // are included, and the straight sides come from joining one arc to the next.
  int steps = std::clamp(static_cast<int>(radius / 2), 3, 16);
  const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                           {r.x + r.width - radius, r.y + r.height - radius},
                           {r.x + radius, r.y + r.height - radius},
                           {r.x + radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    float a0 = -kPi / 2 + corner * kPi / 2;  // top-right corner starts pointing up
    for (int s = 0; s <= steps; ++s) {
      float a = a0 + (kPi / 2) * static_cast<float>(s) / static_cast<float>(steps);
      pts.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
  }
  return pts;
}

// Uses 0.8 points per pixel of radius, between 12 and 96: a radius of 50 gives 40. The starting
// point is not repeated, so the caller must close the path.
std::vector<Vec2> Painter::CirclePath(Vec2 centre, float radius) {
  int steps = std::clamp(static_cast<int>(radius * 0.8f), 12, 96);
  std::vector<Vec2> pts;
  for (int s = 0; s < steps; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(steps);
    pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  return pts;
}

void Painter::FillRoundedRect(const Rect& r, float radius, Color color, float feather) {
  FillConvex(RoundedRectPath(r, radius), color, feather);
}

void Painter::FillRoundedRectGradient(const Rect& r, float radius, Color top, Color bottom) {
  FillConvexGradient(RoundedRectPath(r, radius), top, bottom, r.y, r.y + r.height);
}

void Painter::OutlineRoundedRect(const Rect& r, float radius, float thickness, Color color) {
  // A stroke lies half on each side of its path, so the path moves in by half the thickness to
  // keep the outer edge on `r`. With x = 10 and thickness 4 the path is at 12 and the line covers
  // 10 to 14.
  Rect inset{r.x + thickness / 2, r.y + thickness / 2, r.width - thickness, r.height - thickness};
  Stroke(RoundedRectPath(inset, std::max(0.0f, radius - thickness / 2)), true, thickness, color);
}

void Painter::Shadow(const Rect& r, float radius, float blur, Color color) {
  // The fade reaches `blur` to either side of this smaller outline. With a blur of 8 the outline
  // sits 4 inside `r`, and the shadow thins from 12 inside to 4 outside.
  Rect inner{r.x + blur / 2, r.y + blur / 2, r.width - blur, r.height - blur};
  FillConvex(RoundedRectPath(inner, std::max(radius - blur / 2, 0.0f)), color, blur * 2);
}

void Painter::FillCircle(Vec2 centre, float radius, Color color) {
  FillConvex(CirclePath(centre, radius), color);
}

void Painter::OutlineCircle(Vec2 centre, float radius, float thickness, Color color) {
  Stroke(CirclePath(centre, radius - thickness / 2), true, thickness, color);
}

void Painter::Ring(Vec2 centre, float radius, float thickness, float fraction, Color color) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0) return;
  // A full ring is stroked as a closed path, so no seam shows where its ends would meet.
  if (fraction >= 1) return OutlineCircle(centre, radius, thickness, color);
  float mid = radius - thickness / 2;
  int steps = std::max(2, static_cast<int>(std::clamp(mid * 0.8f, 12.0f, 96.0f) * fraction) + 1);
  std::vector<Vec2> path;
  for (int s = 0; s <= steps; ++s) {
    float a = 2 * kPi * fraction * static_cast<float>(s) / static_cast<float>(steps);
    // Sine for x and minus cosine for y start the arc at the top and run it clockwise with y down;
    // a fraction of 0.25 ends at the right.
    path.push_back(centre + Vec2{std::sin(a), -std::cos(a)} * mid);
  }
  Stroke(path, false, thickness, color);
}

void Painter::Stroke(const std::vector<Vec2>& input, bool closed, float thickness, Color color) {
  std::vector<Vec2> pts = Deduplicated(input);
  const size_t n = pts.size();
  if (n < 2) return;
  SDL_Color solid = ToSdl(color), clear = WithAlpha(solid, 0);
  // A half width of at least 0.5 keeps the two solid offsets from crossing when the line is very
  // thin.
  float feather = 1, half = std::max(thickness / 2, 0.5f);
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < n; ++i) {
    // The ends of an open path have one neighbour only, so the wrapped index on the missing side
    // is ignored.
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    Vec2 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
    Vec2 dirIn = hasPrev ? Normalized(pts[i] - prev) : Vec2{0, 0};
    Vec2 dirOut = hasNext ? Normalized(next - pts[i]) : Vec2{0, 0};
    Vec2 dir = Normalized(dirIn + dirOut);
    Vec2 normal{-dir.y, dir.x};
    Vec2 segNormal = hasNext ? Vec2{-dirOut.y, dirOut.x} : Vec2{-dirIn.y, dirIn.x};
    float d = Dot(normal, segNormal);
    // Widens the offset at a bend to keep the line's thickness: a right angle has d = 0.707 and a
    // scale of 1.41. Sharper turns, with d at 0.3 or less, stay at 1 so they do not shoot out.
    float scale = d > 0.3f ? 1 / d : 1;
    // Across the line: clear, solid, solid, clear. A thickness of 4 gives offsets 2.5, 1.5, -1.5
    // and -2.5.
    float offsets[4] = {half + feather / 2, half - feather / 2, -half + feather / 2,
                        -half - feather / 2};
    for (int k = 0; k < 4; ++k)
      vertices_.push_back(
          Vertex(pts[i] + normal * (offsets[k] * scale), (k == 0 || k == 3) ? clear : solid));
  }
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    // Four vertices belong to each point, and the modulo joins the last point of a closed path to
    // the first. Three strips link two points: a fading edge, the solid core and the other edge.
    int a = static_cast<int>(4 * i), b = static_cast<int>(4 * ((i + 1) % n));
    for (int k = 0; k < 3; ++k)
      indices_.insert(indices_.end(), {a + k, a + k + 1, b + k, a + k + 1, b + k + 1, b + k});
  }
  Geometry(nullptr, vertices_, indices_);
}

void Painter::Image(SDL_Texture* texture, const UvRect& uv, const Quad& quad, Color tint,
                    bool flipX, bool flipY, const ImageFill& fill) {
  ImagePolygon(texture, uv, quad, tint, flipX, flipY, FillPolygon(fill));
}

void Painter::ImagePolygon(SDL_Texture* texture, const UvRect& uv, const Quad& quad, Color tint,
                           bool flipX, bool flipY, const std::vector<Vec2>& poly) {
  if (poly.size() < 3 || tint.a <= 0) return;
  SDL_Color c = ToSdl(tint);
  vertices_.clear();
  indices_.clear();
  for (Vec2 p : poly) {
    // Flipping mirrors the texture lookup, not the polygon, so a partly filled picture keeps its
    // filled side on screen.
    float tu = flipX ? 1 - p.x : p.x, tv = flipY ? 1 - p.y : p.y;
    // The polygon counts y upwards and the texture v downwards, hence p.y = 0 reads from v1.
    Vec2 texel{uv.u0 + tu * (uv.u1 - uv.u0), uv.v1 - tv * (uv.v1 - uv.v0)};
    vertices_.push_back(Vertex(quad.At(p.x, p.y), c, texel));
  }
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
    indices_.insert(indices_.end(), {0, i, i + 1});
  Geometry(texture, vertices_, indices_);
}

// Draws an upright part of a texture as a rectangle copy, without triangles. Empty or non-finite
// rectangles and parts with reversed edges draw nothing.
void Painter::Copy(SDL_Texture* texture, const UvRect& part, const Rect& r, Color tint, bool flipX,
                   bool flipY) {
  if (!texture || tint.a <= 0 || !(r.width > 0) || !(r.height > 0)) return;
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
      !std::isfinite(r.height))
    return;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
  // A copy takes whole texels: the part is rounded to them and the screen rectangle follows the
  // rounding, so the picture keeps its scale (a fill's edge moves by less than a texel).
  const float sx0 = part.u0 * static_cast<float>(tw), sx1 = part.u1 * static_cast<float>(tw);
  const float sy0 = part.v0 * static_cast<float>(th), sy1 = part.v1 * static_cast<float>(th);
  if (!(sx1 - sx0 > 0) || !(sy1 - sy0 > 0)) return;
  SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), 0, 0};
  // The size comes from the rounded edges, not from a rounded size, so parts sharing an edge also
  // share its texel boundary.
  src.w = static_cast<int>(std::lround(sx1)) - src.x;
  src.h = static_cast<int>(std::lround(sy1)) - src.y;
  if (src.w <= 0 || src.h <= 0) return;
  const float kx = r.width / (sx1 - sx0), ky = r.height / (sy1 - sy0);
  // Example: a part from 10.4 to 50 drawn 79.2 wide has kx = 2. The source becomes 10 to 50,
  // `left` is -0.8 and `right` is 0, so the rectangle starts 0.8 earlier and is 80 wide, still 2
  // pixels a texel.
  const float left = (static_cast<float>(src.x) - sx0) * kx;  // moves of the part's edges
  const float right = (static_cast<float>(src.x + src.w) - sx1) * kx;
  const float top = (static_cast<float>(src.y) - sy0) * ky;
  const float bottom = (static_cast<float>(src.y + src.h) - sy1) * ky;
  SDL_FRect dst{r.x, r.y, r.width, r.height};
  if (flipX) {
    // Mirrored, the part's right edge is on the left of the screen, so its move shifts the start
    // the opposite way.
    dst.x -= right;
    dst.w += right - left;
  } else {
    dst.x += left;
    dst.w += right - left;
  }
  if (flipY) {
    dst.y -= bottom;
    dst.h += bottom - top;
  } else {
    dst.y += top;
    dst.h += bottom - top;
  }
  // Only the part inside the view (and the clip) is copied: the software renderer scales a
  // picture reaching past the view's edge through a scratch surface of its whole size on screen
  // (a panel slid off the view cost tens of megabytes a frame), and one outside it costs nothing.
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  float vx0 = 0, vy0 = 0, vx1 = static_cast<float>(view.w), vy1 = static_cast<float>(view.h);
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    vx0 = std::max(vx0, static_cast<float>(clip.x));
    vy0 = std::max(vy0, static_cast<float>(clip.y));
    vx1 = std::min(vx1, static_cast<float>(clip.x + clip.w));
    vy1 = std::min(vy1, static_cast<float>(clip.y + clip.h));
  }
  // CutToView trims the source and the screen rectangle together, in place. An empty viewport
  // skips the cut.
  if (view.w > 0 && view.h > 0 &&
      (!CutToView(src.x, src.w, dst.x, dst.w, flipX, vx0, vx1) ||
       !CutToView(src.y, src.h, dst.y, dst.h, flipY, vy0, vy1)))
    return;
  SDL_Color c = ToSdl(tint);
  // A rectangle copy has no vertices to carry the tint, so it is set on the texture, where it
  // would stay for later draws.
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0)
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  // Triangles of the same atlas take their colour from their vertices only.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

// Draws caller-supplied points, each paired by index with its texture coordinate; lists of
// different lengths draw nothing. The points must run round the shape so that a fan from the first
// one covers it.
void Painter::Fan(SDL_Texture* texture, const std::vector<Vec2>& positions,
                  const std::vector<Vec2>& texcoords, Color color) {
  if (positions.size() < 3 || positions.size() != texcoords.size() || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < positions.size(); ++i)
    vertices_.push_back(Vertex(positions[i], c, texcoords[i]));
  for (int i = 1; i + 1 < static_cast<int>(positions.size()); ++i)
    indices_.insert(indices_.end(), {0, i, i + 1});
  Geometry(texture, vertices_, indices_);
}

}  // namespace ks::sdl
