#pragma once
// TestWorld: a headless world for tests. It steps frames with a fixed delta, moves real time and
// the UTC clock independently, taps objects by path, and captures log lines.
//
//   TestWorld tw;
//   auto* go = tw.world().CreateObject("Stove");
//   tw.Frames(10);
//   tw.Tap("Canvas/Play");             // press, then release on it, then one frame
//   tw.AdvanceUtc(3600);               // the wall clock only: no frame runs
//   EXPECT_TRUE(tw.log().Contains("..."));
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/log.h"
#include "platform/base/prefs.h"
#include "platform/core/world.h"

namespace ks::test {

/// A temporary folder removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

/// The first error line of CheckContent over `contentDir`, or "" when all of it is good.
std::string ContentError(const std::string& contentDir);

class TestWorld {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  explicit TestWorld(uint64_t seed = 1);
  /// A world over an existing data folder (its save file and preferences), as the game finds
  /// it when it starts again; the folder outlives the world.
  TestWorld(uint64_t seed, const std::string& dataDir);
  ~TestWorld();

  World& world() { return *world_; }
  ManualUtcClock& utc() { return *utc_; }
  log::Capture& log() { return capture_; }
  /// A private data folder: files::CurrentDataFolders() and the stored preferences point into it.
  const std::string& dataDir() const { return dataDir_.empty() ? data_.path() : dataDir_; }

  /// Steps `n` frames of kStep (game and real time move; the UTC clock does not).
  void Frames(int n = 1);
  /// Steps frames until `seconds` of real time have passed.
  void Seconds(double seconds);
  /// Moves the UTC clock only.
  void AdvanceUtc(double seconds) { utc_->AdvanceSeconds(seconds); }

  /// The shipped content folder (KITCHEN_SHIFT_CONTENT_DIR, else the source tree's).
  static std::string ContentDir();
  /// Reads scenes and templates from `contentDir` (default: the shipped content).
  void UseContent(const std::string& contentDir = ContentDir());
  /// Loads a scene from the content folder (UseContent first when not done); false and the
  /// loader's error in `LastSceneError()` when it fails.
  bool LoadScene(const std::string& name);

  GameObject* Find(std::string_view path) const { return world_->FindByPath(path); }
  /// Press then release on the object, then one frame. False when there is no such object.
  bool Tap(std::string_view path);
  void Tap(GameObject* object);
  void Press(GameObject* object);
  void Release(GameObject* object);
  /// Press/release at a screen position (goes through the world's hit tester).
  void PressAt(Vec2 screen);
  void ReleaseAt(Vec2 screen);
  /// Press/release at a world position, through the main camera to the screen and the hit test
  /// (nothing is queued when there is no camera).
  void PressAtWorld(Vec2 world);
  void ReleaseAtWorld(Vec2 world);
  /// Press then release at the screen / world position, then one frame.
  void TapAt(Vec2 screen);
  void TapAtWorld(Vec2 world);
  /// The pointer moves to a screen position (held or not); it lands with the next frame.
  void MoveAt(Vec2 screen);
  /// A drag as a hand makes it: press at `from`, a frame, then `steps` even moves to `to` one
  /// frame apart, then the release at `to` and one more frame.
  void DragAt(Vec2 from, Vec2 to, int steps = 5);
  /// A turn of the mouse wheel by `wheel` notches over the screen position, then one frame.
  void ScrollAt(Vec2 screen, Vec2 wheel);

 private:
  TempDir data_;
  std::string dataDir_;  ///< the existing folder, when the world was given one
  log::Capture capture_;
  std::unique_ptr<Prefs> previousPrefs_;
  std::shared_ptr<ManualUtcClock> utc_;
  std::unique_ptr<World> world_;
};

}  // namespace ks::test
