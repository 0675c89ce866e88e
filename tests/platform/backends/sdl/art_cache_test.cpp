// The art atlas kept in the data folder: read back when nothing it is made from changed, made
// again (and replaced) when it is stale or damaged. Needs a display for the renderer.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/sdl/art_store.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/base/files.h"
#include "platform/presentation/presentation_content.h"

namespace ks::sdl {
namespace {

namespace fs = std::filesystem;

class ArtCache : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    window_ = SDL_CreateWindow("art", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    root_ = fs::temp_directory_path() / ("ks-art-cache-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "content");
    saved_ = files::CurrentDataFolders();
    files::SetCurrentDataFolders(files::ResolveDataFolders((root_ / "data").string()));
    files::SetWriteObserver([this](const std::string& path) {
      if (fs::path(path).filename() == "art-cache.bin") ++writes_;
    });
  }
  void TearDown() override {
    files::SetWriteObserver(nullptr);
    if (!root_.empty()) files::SetCurrentDataFolders(saved_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  PresentationContent Content(float plateSize) {
    PresentationContent c;
    c.AddSprite({"plate", "shape:circle", {plateSize, plateSize}, {0.5f, 0.5f}, 100});
    c.AddSprite({"panel", "shape:rounded:0.3:flat", {300, 80}, {0.5f, 0.5f}, 100});
    return c;
  }
  // Builds the art of `content` as a window opening would, and gives the plate's region.
  ArtRegion Build(const PresentationContent& content) {
    ArtStore art(renderer_, (root_ / "content").string());
    art.Build(content);
    ArtRegion plate = art.Find("plate");
    plate.texture = nullptr;  // gone with the store
    return plate;
  }
  std::string CacheBytes() { return files::ReadAll(ArtStore::CachePath()).value_or(""); }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  fs::path root_;
  files::DataFolders saved_;
  int writes_ = 0;
};

void ExpectSameRegion(const ArtRegion& a, const ArtRegion& b) {
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_FLOAT_EQ(a.uv.u0, b.uv.u0);
  EXPECT_FLOAT_EQ(a.uv.v0, b.uv.v0);
  EXPECT_FLOAT_EQ(a.uv.u1, b.uv.u1);
  EXPECT_FLOAT_EQ(a.uv.v1, b.uv.v1);
  EXPECT_EQ(a.crispShape, b.crispShape);
}

TEST_F(ArtCache, AWarmStartReadsTheAtlasAndADamagedOrStaleOneIsMadeAgain) {
  const ArtRegion made = Build(Content(120));
  ASSERT_EQ(writes_, 1) << "the first start keeps the atlas";
  EXPECT_EQ(made.pixels, (Vec2{120, 120}));
  const std::string original = CacheBytes();
  ASSERT_FALSE(original.empty());

  ExpectSameRegion(Build(Content(120)), made);
  EXPECT_EQ(writes_, 1) << "nothing changed: the kept atlas is read, not made again";

  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = original;
  flipped[flipped.size() - 5] = static_cast<char>(flipped[flipped.size() - 5] ^ 0x40);
  const Damage damages[] = {
      {"a changed pixel", flipped},
      {"a cut-short file", original.substr(0, original.size() / 2)},
      {"a file of something else", "not an atlas at all"},
      {"an empty file", ""},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(files::WriteAllAtomic(ArtStore::CachePath(), d.bytes));
    const int before = writes_;  // the damage itself was one write
    ExpectSameRegion(Build(Content(120)), made);
    EXPECT_EQ(writes_, before + 1) << "the damaged atlas is made again and replaced";
    EXPECT_EQ(CacheBytes(), original);
  }

  // A sprite of another size: the kept atlas is stale.
  const ArtRegion bigger = Build(Content(90));
  EXPECT_EQ(bigger.pixels, (Vec2{90, 90}));
  EXPECT_NE(CacheBytes(), original);
}

// Vector art: drawn at the sprite's size times the window's scale, with its own colours; the
// atlas is keyed by each picture's content, so an edit that keeps the file's size and time
// still makes the atlas again.
TEST_F(ArtCache, VectorArtIsDrawnAtTheWindowsScaleAndKeyedByItsContent) {
  const fs::path art = root_ / "content" / "art";
  fs::create_directories(art);
  auto write = [&](const char* fill) {
    std::ofstream(art / "flag.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">)"
        << R"(<rect width="20" height="20" fill=")" << fill << R"("/>)"
        << R"(<rect x="20" width="20" height="20" fill="#0000FF"/></svg>)";
  };
  write("#FF0000");
  PresentationContent content = Content(120);
  content.AddSprite({"flag", "flag.svg", {80, 40}, {0.5f, 0.5f}, 100});
  content.AddSprite({"broken", "broken.svg", {80, 40}, {0.5f, 0.5f}, 100});
  std::ofstream(art / "broken.svg") << "<svg><rect></svg>";

  Picture picture;
  std::string why;
  ASSERT_TRUE(RasteriseSvg((art / "flag.svg").string(), 80, 40, picture, why)) << why;
  ASSERT_EQ(picture.width, 80);
  ASSERT_EQ(picture.height, 40);
  auto at = [&](int x, int y) {
    uint8_t px[4];
    std::memcpy(px, &picture.pixels[static_cast<size_t>(y) * picture.width + x], 4);
    return std::array<int, 4>{px[0], px[1], px[2], px[3]};
  };
  EXPECT_EQ(at(10, 20), (std::array<int, 4>{255, 0, 0, 255})) << "the left half is red";
  EXPECT_EQ(at(70, 20), (std::array<int, 4>{0, 0, 255, 255})) << "the right half is blue";
  // A backdrop covers a view of another shape: scaled up and cut about the centre.
  ASSERT_TRUE(RasteriseSvg((art / "flag.svg").string(), 40, 40, picture, why, true)) << why;
  EXPECT_EQ(picture.width, 40);
  EXPECT_EQ(at(5, 20), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(at(35, 20), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_FALSE(RasteriseSvg((art / "broken.svg").string(), 40, 40, picture, why));

  auto flagAt = [&](float resolution, std::vector<std::string>* missing = nullptr) {
    ArtStore store(renderer_, (root_ / "content").string());
    store.Build(content, resolution);
    if (missing) *missing = store.Missing();
    return store.Find("flag").pixels;
  };
  std::vector<std::string> missing;
  EXPECT_EQ(flagAt(1, &missing), (Vec2{80, 40}));
  EXPECT_EQ(missing, std::vector<std::string>{"broken"}) << "a bad picture is a placeholder";
  EXPECT_EQ(writes_, 0) << "an atlas with a placeholder is not kept";

  std::ofstream(art / "broken.svg")
      << R"(<svg viewBox="0 0 4 2"><rect width="4" height="2"/></svg>)";
  EXPECT_EQ(flagAt(1.6f), (Vec2{120, 60})) << "a larger window: drawn at 1.5 times";
  EXPECT_EQ(flagAt(0.72f), (Vec2{60, 30})) << "a 720-pixel view: drawn at three quarters";
  EXPECT_EQ(flagAt(0.1f), (Vec2{40, 20})) << "never below half the sprite's size";
  EXPECT_EQ(flagAt(1), (Vec2{80, 40}));
  const int kept = writes_;
  const std::string before = CacheBytes();
  EXPECT_EQ(flagAt(1), (Vec2{80, 40}));
  EXPECT_EQ(writes_, kept) << "nothing changed: the kept atlas is read";

  // The same size and time, another colour: the picture is made again.
  const auto time = fs::last_write_time(art / "flag.svg");
  write("#00FF00");
  fs::last_write_time(art / "flag.svg", time);
  flagAt(1);
  EXPECT_EQ(writes_, kept + 1);
  EXPECT_NE(CacheBytes(), before);
}

}  // namespace
}  // namespace ks::sdl
