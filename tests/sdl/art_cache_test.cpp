// The art atlas kept in the data folder: read back when nothing it is made from changed, made
// again (and replaced) when it is stale or damaged. Needs a display for the renderer.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

// Every build goes through a new ArtStore over the same folders, so the only thing carried from
// one build to the next is the cache file on disk. The test tells a read from a rebuild by
// counting writes of that file, and checks either result against the plate region of the first
// build. SetUp points the process-wide data folders at a temporary tree and hooks the write
// observer, and TearDown undoes both.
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
    // A folder left by an earlier run with the same process id would hold a cache, and the first
    // build would then not be a cold start.
    fs::remove_all(root_);
    fs::create_directories(root_ / "content");
    saved_ = files::CurrentDataFolders();
    files::SetCurrentDataFolders(files::ResolveDataFolders((root_ / "data").string()));
    files::SetWriteObserver([this](const std::string& path) {
      if (fs::path(path).filename() == "art-cache.bin") ++writes_;
    });
  }
  void TearDown() override {
    // The observer captures this fixture, so it must be unhooked before the fixture is destroyed.
    files::SetWriteObserver(nullptr);
    // An empty root_ means SetUp stopped before it filled saved_, and restoring that would
    // overwrite the real folders with default ones.
    if (!root_.empty()) files::SetCurrentDataFolders(saved_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  // Only the plate's size varies: equal arguments describe the same art, another size makes the
  // kept atlas stale.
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
  // A failed read and an empty file both give "", hence the check that the original is not empty.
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
  // Flipping one bit surely changes the byte (0x00 becomes 0x40) and keeps the file's length, so
  // the size alone cannot give the damage away.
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
    // In the first round the damage raises the count from 1 to 2, and the rebuild must make it 3.
    const int before = writes_;  // the damage itself was one write
    ExpectSameRegion(Build(Content(120)), made);
    EXPECT_EQ(writes_, before + 1) << "the damaged atlas is made again and replaced";
    // Equal bytes also require that building the same content twice gives an identical file.
    EXPECT_EQ(CacheBytes(), original);
  }

  // A sprite of another size: the kept atlas is stale.
  const ArtRegion bigger = Build(Content(90));
  EXPECT_EQ(bigger.pixels, (Vec2{90, 90}));
  // The last damage round left the original bytes in place, so a difference here comes from this
  // build.
  EXPECT_NE(CacheBytes(), original);
}

}  // namespace
}  // namespace ks::sdl
