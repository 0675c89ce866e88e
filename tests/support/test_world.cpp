#include "test_world.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>

#include "platform/files.h"

namespace ks::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base =
      std::filesystem::temp_directory_path() /
      ("kitchen-shift-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld(uint64_t seed) : utc_(std::make_shared<ManualUtcClock>()) {
  files::SetCurrentDataFolders(files::ResolveDataFolders(data_.path()));
  files::MakeFolders(files::CurrentDataFolders().persistentData);
  previousPrefs_ = Prefs::SetCurrent(Prefs::Open(files::CurrentDataFolders().persistentData));
  world_ = std::make_unique<World>(seed);
  world_->SetUtcClock(utc_);
}

TestWorld::~TestWorld() {
  world_.reset();
  Prefs::SetCurrent(std::move(previousPrefs_));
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

}  // namespace ks::test
