// Plain copies of pictures on the software renderer (drawn into a surface: no display needed):
// a picture reaching far past the view is copied only where it shows, and looks as SDL draws it
// whole; one outside the view draws nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/backends/sdl/painter.h"

namespace ks::sdl {
namespace {

// At 64 texels a side, a texel index times 4 still fits a byte: 63 * 4 = 252.
constexpr int kW = 320, kH = 180, kTexels = 64;

class PainterCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL takes the scale quality from this hint when a texture is created, so it has to be set
    // before SDL_CreateTexture below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A smooth picture: red grows to the right, green downwards, so a texel out of place shows.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kTexels; ++y)
      for (int x = 0; x < kTexels; ++x)
        pixels.insert(pixels.end(),
                      {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128, 255});
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                 kTexels, kTexels);
    ASSERT_NE(texture_, nullptr) << SDL_GetError();
    // The pitch is in bytes: 64 texels of 4 bytes make rows of 256.
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), kTexels * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  // Runs even when an ASSERT in SetUp stopped early, hence the null checks. The texture goes
  // before the renderer it belongs to, and the surface the renderer draws into goes last.
  void TearDown() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }

  // Opaque black reads back as 0xFF000000, the value the tests take for "nothing drawn here".
  void Clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // Reads the whole target, top row first, so pixel (x, y) sits at y * kW + x.
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> out(static_cast<size_t>(kW) * kH);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
    return out;
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

// Compares blue, green and red (shifts 0, 8 and 16) and leaves alpha out. Both pictures must have
// the same size, since b is indexed by a's length.
int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                     static_cast<int>((b[i] >> shift) & 0xFF)));
  return most;
}

// SDL's own copy of the whole rectangle is the reference; the painter then draws the same
// rectangle on a cleared target and the two are compared pixel by pixel.
TEST_F(PainterCopy, APictureReachingPastTheViewLooksAsWhenDrawnWhole) {
  struct Case {
    const char* label;
    Rect r;
    bool flipX, flipY;
  };
  const Case cases[] = {
      {"past every side", {-400, -300, 1200, 800}, false, false},
      {"past every side, mirrored", {-400, -300, 1200, 800}, true, false},
      {"past every side, upside down", {-400, -300, 1200, 800}, false, true},
      {"past every side, both", {-400.5f, -299.25f, 1201.5f, 800.75f}, true, true},
      {"past the right and the top", {100, -500, 700, 600}, false, false},
      {"past the left and the bottom, mirrored", {-650, 60, 700, 600}, true, true},
      {"far past the view", {-2000, -1500, 3000, 2500}, false, false},
  };
  Painter painter(renderer_);
  for (const Case& c : cases) {
    Clear();
    const SDL_FRect whole{c.r.x, c.r.y, c.r.width, c.r.height};
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, texture_, nullptr, &whole, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    const std::vector<uint32_t> expected = Pixels();
    Clear();
    painter.Copy(texture_, {0, 0, 1, 1}, c.r, Color::White(), c.flipX, c.flipY);
    const std::vector<uint32_t> drawn = Pixels();
    // Two black pictures would also match, so the painter's picture must first be shown to contain
    // something.
    EXPECT_TRUE(
        std::any_of(drawn.begin(), drawn.end(), [](uint32_t px) { return px != 0xFF000000u; }))
        << c.label << ": the picture shows";
    // Neighbouring texels differ by 4 in red or green, so a tolerance of 3 forgives rounding but
    // not a shift of a whole texel.
    EXPECT_LE(LargestDifference(drawn, expected), 3) << c.label;
  }
}

TEST_F(PainterCopy, APictureOutsideTheViewOrItsClipDrawsNothing) {
  // Each rectangle stops one pixel short of the view: the first starts at y = 181 below the edge
  // at 180, the second ends at x = -5000 + 4999 = -1.
  const Rect outside[] = {
      {0, 181, 320, 2800}, {-5000, 0, 4999, 180}, {321, -10, 50, 50}, {-100, -3000, 600, 2999}};
  Painter painter(renderer_);
  for (const Rect& r : outside) {
    Clear();
    painter.Copy(texture_, {0, 0, 1, 1}, r, Color::White(), false, false);
    for (uint32_t px : Pixels())
      ASSERT_EQ(px, 0xFF000000u) << r.x << "," << r.y;
  }
  // Inside the view but outside the clip: nothing either; the clipped part of a large one shows.
  const SDL_Rect clip{0, 0, 100, 180};
  SDL_RenderSetClipRect(renderer_, &clip);
  // SDL_RenderClear ignores the clip, so the columns outside it are black too before the copies.
  Clear();
  painter.Copy(texture_, {0, 0, 1, 1}, {150, 0, 170, 180}, Color::White(), false, false);
  painter.Copy(texture_, {0, 0, 1, 1}, {-900, -900, 2000, 2000}, Color::White(), false, false);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Row 90 is halfway down. Column 200 lies inside both rectangles (150 to 320 and -900 to 1100),
  // so either copy escaping the clip would colour it; column 50 can only come from the large one.
  const std::vector<uint32_t> drawn = Pixels();
  EXPECT_NE(drawn[90 * kW + 50], 0xFF000000u) << "inside the clip";
  EXPECT_EQ(drawn[90 * kW + 200], 0xFF000000u) << "outside the clip";
}

}  // namespace
}  // namespace ks::sdl
