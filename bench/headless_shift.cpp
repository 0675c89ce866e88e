#include "headless_shift.h"

#include <unistd.h>

#include <filesystem>

#include "data/data_manager.h"
#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "meta/shift_launcher.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/tap_script.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shift/game_manager.h"

namespace ks::bench {

namespace fs = std::filesystem;

std::string KitchenTapsPath(int level) {
  const char* kitchen = level <= 10   ? "donut"
                        : level <= 40 ? "burger"
                        : level <= 75 ? "breakfast"
                                      : "steak";
  return std::string(KS_SOURCE_DIR) + "/tools/screenshots/" + kitchen + "-taps.json";
}

HeadlessShift::HeadlessShift(int level, bool busy, uint64_t seed) : prefs_(Prefs::InMemory()) {
  static int counter = 0;
  // On tmpfs when there is one: a shift's saves (served orders, coins) then cost what the game
  // does for them, not the disk's flush, which the save benchmarks weigh on their own.
  std::error_code ec;
  const fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  folder_ = (base / ("kitchen-shift-bench-shift-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++)))
                .string();
  fs::remove_all(folder_);
  files::SetCurrentDataFolders(files::ResolveDataFolders(folder_));
  files::MakeFolders(files::CurrentDataFolders().persistentData);
  files::MakeFolders(files::CurrentDataFolders().applicationData);
  log::SetLevel(log::Level::Warn);
  MyConstants::ResetRuntimeState();
  GameManager::isGameFinishOrPause = false;

  const std::string content = ContentFolder();
  world_ = std::make_unique<World>(seed);
  world_->SetSceneSource(std::make_shared<ContentSceneSource>(content));
  auto tables = PresentationContent::Load(content, error_);
  if (!tables) return;
  world_->SetService(tables);
  presentation::Install(*world_);
  GameObject* boot = world_->CreateObject("DataManager");
  auto* dm = boot->AddComponent<DataManager>();
  world_->KeepAlive(boot);
  // A save that has reached the level, as a player's who plays it has (its kitchen's stations
  // unlocked up to there), not a fresh one.
  if (Data::WorldProgress::Country* country = dm->data.CurrentCountry())
    country->SetCurrentLevelNo(level);
  std::string scene;
  if (!PrimeShift(*world_, level, 0, scene, error_)) return;
  if (!world_->LoadScene(scene) || !world_->LastSceneError().empty()) {
    error_ = "cannot load " + scene + ": " + world_->LastSceneError();
    return;
  }
  if (!busy) return;
  auto taps = TapScript::Load(KitchenTapsPath(level), error_);
  if (!taps) return;
  taps_ = std::move(*taps);
  busy_ = true;
}

void HeadlessShift::NextRound() {
  // The kitchen's taps again, from this frame on: a player of a few entries per round keeps
  // the script's own cost out of the frame.
  TapScript round;
  for (ScriptedInput in : taps_.inputs) {
    in.frame += nextRound_;
    round.inputs.push_back(in);
  }
  player_.emplace(*world_, std::move(round));
  nextRound_ += kRound;
}

HeadlessShift::~HeadlessShift() {
  player_.reset();
  world_.reset();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

}  // namespace ks::bench
