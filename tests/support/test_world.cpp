/*
 * Sets up a world on its own data folder and preferences, then drives it by hand. Press, Release,
 * MoveAt and their variants only queue pointer events; the taps, the drag and the scroll also step
 * frames so that the events land. The current Prefs are shared beyond one TestWorld: the
 * constructor swaps them and the destructor puts the old ones back, so nested worlds must end in
 * reverse order.
 */
#include "test_world.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <optional>

#include "platform/base/files.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/camera.h"

namespace ks::test {

std::string ContentError(const std::string& contentDir) {
  std::string error;
  return CheckContent(contentDir, error) ? std::string() : error;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes running at once apart, the counter the folders within one:
  // process 4242 gets names ending in 4242-0, then 4242-1.
  auto base =
      std::filesystem::temp_directory_path() /
      ("kitchen-shift-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a folder of this name may remain from an earlier run.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing; an exception leaving a destructor
  // would end the test process.
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(uint64_t seed) : TestWorld(seed, std::string()) {}

TestWorld::TestWorld(uint64_t seed, const std::string& dataDir)
    : dataDir_(dataDir), utc_(std::make_shared<ManualUtcClock>()) {
  // The parameter hides the accessor, hence this->. With an empty parameter the accessor gives the
  // temporary folder's path.
  files::SetCurrentDataFolders(files::ResolveDataFolders(this->dataDir()));
  files::MakeFolders(files::CurrentDataFolders().persistentData);
  previousPrefs_ = Prefs::SetCurrent(Prefs::Open(files::CurrentDataFolders().config));
  world_ = std::make_unique<World>(seed);
  world_->SetUtcClock(utc_);
}

TestWorld::~TestWorld() {
  // The world goes first, while the test's preferences are still current, so nothing torn down
  // with it reaches the previous ones.
  world_.reset();
  Prefs::SetCurrent(std::move(previousPrefs_));
}

std::string TestWorld::ContentDir() {
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("KITCHEN_SHIFT_CONTENT_DIR"); env && *env) return env;
  return KS_SOURCE_CONTENT_DIR;
}

void TestWorld::UseContent(const std::string& contentDir) {
  world_->SetSceneSource(std::make_shared<ContentSceneSource>(contentDir));
}

bool TestWorld::LoadScene(const std::string& name) {
  // A content source already chosen through UseContent is kept; with none, or one of another type,
  // the default content is installed.
  if (!dynamic_cast<ContentSceneSource*>(world_->sceneSource())) UseContent();
  return world_->LoadScene(name) && world_->LastSceneError().empty();
}

void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i)
    world_->Step(kStep);
}

void TestWorld::Seconds(double seconds) {
  FrameDriver(*world_, kStep).Seconds(seconds);
}

bool TestWorld::Tap(std::string_view path) {
  GameObject* g = Find(path);
  if (!g) return false;
  Tap(g);
  return true;
}

void TestWorld::Tap(GameObject* object) {
  Press(object);
  Release(object);
  Frames(1);
}

void TestWorld::Press(GameObject* object) {
  world_->QueuePointer({PointerEvent::Kind::Press, {}, Ref<GameObject>(object)});
}

void TestWorld::Release(GameObject* object) {
  world_->QueuePointer({PointerEvent::Kind::Release, {}, Ref<GameObject>(object)});
}

void TestWorld::PressAt(Vec2 screen) {
  world_->QueuePointer({PointerEvent::Kind::Press, screen, {}});
}

void TestWorld::ReleaseAt(Vec2 screen) {
  world_->QueuePointer({PointerEvent::Kind::Release, screen, {}});
}

namespace {
std::optional<Vec2> WorldToScreen(World& world, Vec2 p) {
  Camera* cam = Camera::Main(world);
  if (!cam) return std::nullopt;
  Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
  return Vec2{s.x, s.y};
}
}  // namespace

void TestWorld::PressAtWorld(Vec2 world) {
  if (auto s = WorldToScreen(*world_, world)) PressAt(*s);
}

void TestWorld::ReleaseAtWorld(Vec2 world) {
  if (auto s = WorldToScreen(*world_, world)) ReleaseAt(*s);
}

void TestWorld::TapAt(Vec2 screen) {
  PressAt(screen);
  ReleaseAt(screen);
  Frames(1);
}

void TestWorld::TapAtWorld(Vec2 world) {
  PressAtWorld(world);
  ReleaseAtWorld(world);
  Frames(1);
}

void TestWorld::MoveAt(Vec2 screen) {
  world_->QueuePointer({PointerEvent::Kind::Move, screen});
}

void TestWorld::DragAt(Vec2 from, Vec2 to, int steps) {
  PressAt(from);
  Frames(1);
  // With 5 steps from x = 0 to x = 100 the moves land at 20, 40, 60, 80 and 100, and the whole
  // drag takes 7 frames. With 0 steps the loop, and its division, is skipped.
  for (int i = 1; i <= steps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    MoveAt(from + (to - from) * f);
    Frames(1);
  }
  ReleaseAt(to);
  Frames(1);
}

void TestWorld::ScrollAt(Vec2 screen, Vec2 wheel) {
  world_->QueuePointer({PointerEvent::Kind::Scroll, screen, {}, wheel});
  Frames(1);
}

}  // namespace ks::test
