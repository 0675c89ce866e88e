// Drawing maths of the window backend: no display needed (its tables are read, and tested,
// below it: tests/platform/presentation/content_tables_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/sdl/art_store.h"
#include "platform/backends/sdl/backdrop.h"
#include "platform/backends/sdl/letterbox.h"
#include "platform/backends/sdl/painter.h"

namespace ks::sdl {
namespace {

float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

bool Contains(const std::vector<Vec2>& poly, Vec2 q) {
  // Star-shaped around the first point (radial) or convex: test every fan triangle.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    Vec2 a = poly[0], b = poly[i], c = poly[i + 1];
    auto cross = [](Vec2 o, Vec2 p, Vec2 r) {
      return (p.x - o.x) * (r.y - o.y) - (p.y - o.y) * (r.x - o.x);
    };
    float d1 = cross(a, b, q), d2 = cross(b, c, q), d3 = cross(c, a, q);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST(ImageFill, VisibleAreaMatchesTheAmount) {
  using K = ImageFill::Kind;
  struct Case {
    ImageFill fill;
    float area;
  } cases[] = {
      {{K::None, 0.3f, 0, true}, 1},           {{K::Horizontal, 0.25f, 0, true}, 0.25f},
      {{K::Horizontal, 0.6f, 1, true}, 0.6f},  {{K::Vertical, 0.4f, 0, true}, 0.4f},
      {{K::Radial360, 0.5f, 2, true}, 0.5f},   {{K::Radial360, 0.125f, 0, false}, 0.125f},
      {{K::Radial360, 0.75f, 1, true}, 0.75f}, {{K::Radial360, 0.999f, 3, false}, 0.999f},
      {{K::Radial360, 1.5f, 0, true}, 1},      {{K::Radial360, 0, 0, true}, 0},
      {{K::Horizontal, -1, 0, true}, 0},
  };
  for (const auto& c : cases) {
    auto poly = FillPolygon(c.fill);
    EXPECT_NEAR(poly.size() < 3 ? 0 : Area(poly), c.area, 2e-3f)
        << "kind " << static_cast<int>(c.fill.kind) << " amount " << c.fill.amount;
  }
}

TEST(ImageFill, RadialFillGrowsFromItsOriginInItsDirection) {
  // A quarter from the top, clockwise: the top-right quadrant of the square shows.
  auto cw = FillPolygon({ImageFill::Kind::Radial360, 0.25f, 2, true});
  EXPECT_TRUE(Contains(cw, {0.7f, 0.8f}));
  EXPECT_FALSE(Contains(cw, {0.3f, 0.8f}));
  auto ccw = FillPolygon({ImageFill::Kind::Radial360, 0.25f, 2, false});
  EXPECT_TRUE(Contains(ccw, {0.3f, 0.8f}));
  EXPECT_FALSE(Contains(ccw, {0.7f, 0.8f}));
  // Horizontal from the right keeps the right part.
  auto right = FillPolygon({ImageFill::Kind::Horizontal, 0.3f, 1, true});
  EXPECT_TRUE(Contains(right, {0.9f, 0.5f}));
  EXPECT_FALSE(Contains(right, {0.5f, 0.5f}));
}

TEST(Letterbox, FitsSixteenByNineInsideAnyWindow) {
  struct Case {
    Vec2 drawable;
    Rect view;
  } cases[] = {
      {{1280, 720}, {0, 0, 1280, 720}},     // exact
      {{1280, 1024}, {0, 152, 1280, 720}},  // tall: bars above and below
      {{2000, 720}, {360, 0, 1280, 720}},   // wide: bars at the sides
      {{2560, 1440}, {0, 0, 2560, 1440}},   // high-DPI drawable
      {{0, 720}, {0, 0, 0, 0}},             // minimised
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitAspect(c.drawable), c.view) << c.drawable.x << "x" << c.drawable.y;
}

TEST(Letterbox, WindowPointsMapToGameViewPixelsWithYUp) {
  Rect view = FitAspect({2560, 2048});  // a high-DPI window of 1280x1024 units
  ASSERT_EQ(view, Rect(0, 304, 2560, 1440));
  // The window's centre is the view's centre.
  Vec2 centre = WindowToGameView({640, 512}, {1280, 1024}, {2560, 2048}, view);
  EXPECT_FLOAT_EQ(centre.x, 1280);
  EXPECT_FLOAT_EQ(centre.y, 720);
  // The view's top-left corner is (0, height) in game pixels.
  Vec2 topLeft = WindowToGameView({0, 152}, {1280, 1024}, {2560, 2048}, view);
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 1440);
  // A point on the bar above is outside the view.
  EXPECT_FALSE(InsideView(WindowToGameView({100, 50}, {1280, 1024}, {2560, 2048}, view), view));
  // And back again.
  Vec2 back = GameViewToWindow({300, 200}, {1280, 1024}, {2560, 2048}, view);
  Vec2 again = WindowToGameView(back, {1280, 1024}, {2560, 2048}, view);
  EXPECT_NEAR(again.x, 300, 1e-3);
  EXPECT_NEAR(again.y, 200, 1e-3);
}

TEST(ArtStore, EmojiSourcesDecodeToUtf8) {
  EXPECT_EQ(EmojiText("1F369"), "\xF0\x9F\x8D\xA9");
  EXPECT_EQ(EmojiText("U+1F369"), "\xF0\x9F\x8D\xA9");
  EXPECT_EQ(EmojiText("1F469-1F3FD"), "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD");  // skin tone
  EXPECT_EQ(EmojiText("\xF0\x9F\x8D\xA9"), "\xF0\x9F\x8D\xA9");             // already the glyph
  EXPECT_EQ(EmojiText(""), "");
  EXPECT_EQ(EmojiText("1F369-"), "");   // dangling joiner
  EXPECT_EQ(EmojiText("1234567"), "");  // too long for a code point
  EXPECT_EQ(EmojiText("110000"), "");   // beyond Unicode
}

TEST(ArtStore, ShapesAreWhiteWithSoftEdges) {
  auto alphaAt = [](const Picture& p, int x, int y) {
    return static_cast<int>(reinterpret_cast<const uint8_t*>(&p.pixels[y * p.width + x])[3]);
  };
  Picture ring;
  ASSERT_TRUE(MakeShape("ring:0.2", 100, 100, ring));
  EXPECT_EQ(alphaAt(ring, 50, 50), 0);   // the hole
  EXPECT_EQ(alphaAt(ring, 50, 5), 255);  // the band
  EXPECT_EQ(alphaAt(ring, 1, 1), 0);     // outside the circle
  Picture rounded;
  ASSERT_TRUE(MakeShape("rounded:0.25:flat", 200, 80, rounded));
  EXPECT_EQ(rounded.width, 200);
  EXPECT_EQ(alphaAt(rounded, 0, 0), 0);  // cut corner
  EXPECT_EQ(alphaAt(rounded, 100, 40), 255);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&rounded.pixels[40 * 200 + 100])[0], 255);
  int edge = alphaAt(rounded, 2, 10);  // on the curve: partly covered
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  Picture bad;
  EXPECT_FALSE(MakeShape("star", 10, 10, bad));
  EXPECT_FALSE(MakeShape("rounded:wide", 10, 10, bad));
}

TEST(BackdropTable, ParsesHexColours) {
  EXPECT_EQ(ParseHexColor("#FF0000"), Color(1, 0, 0, 1));
  EXPECT_EQ(ParseHexColor("#00000000"), Color(0, 0, 0, 0));
  EXPECT_FALSE(ParseHexColor("FF0000"));
  EXPECT_FALSE(ParseHexColor("#FF00"));
  EXPECT_FALSE(ParseHexColor("#GG0000"));
}

}  // namespace
}  // namespace ks::sdl
