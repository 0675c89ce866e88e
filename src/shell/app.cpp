#include "shell/app.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/tutorial_manager.h"
#include "meta/shift_launcher.h"
#include "platform/backends/headless/script_player.h"
#include "platform/base/content_folder.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/prefs.h"
#include "platform/core/application.h"
#include "platform/core/content_check_stamp.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shell/ads_in_app_manager.h"
#include "shell/data_folder.h"
#include "shell/game_info.h"
#include "shell/link_notice.h"
#include "shell/network_services.h"
#include "shell/save_problem.h"

namespace ks {

namespace {
WindowBackend& Backend() {
  static WindowBackend backend;
  return backend;
}

// The scene the game opens with when none is asked for: the splash, which opens the menu.
constexpr const char* kFirstScene = "Splash";
}  // namespace

void SetWindowBackend(WindowBackend backend) {
  Backend() = std::move(backend);
}

std::string ResolveContentDir(const std::string& option, const std::string& programPath) {
  namespace fs = std::filesystem;
  if (!option.empty()) return option;
  if (const char* env = std::getenv("KITCHEN_SHIFT_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  // The program's own file: a start through PATH (a menu entry's "Exec=kitchen-shift") gives a
  // bare name, which says nothing about where the program lives.
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || programPath.find('/') != std::string::npos)
    program = fs::weakly_canonical(fs::path(programPath), ec);
  if (!ec) {
    fs::path installed =
        program.parent_path().parent_path() / "share" / "kitchen-shift" / "content";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return KS_SOURCE_CONTENT_DIR;
}

namespace {

// `--check-content`: the checker's one line, or the folder it passed.
int CheckContentOnly(const std::string& contentDir) {
  if (std::string error; !CheckContent(contentDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("content OK: %s\n", contentDir.c_str());
  return 0;
}

// The game never starts on content the checker refuses: a broken table or template would
// otherwise show up as an empty shift, or mid-shift when it is first copied. Checked before the
// data folder is touched, so a refusal leaves the save as it was.
bool ContentIsPlayable(const std::string& contentDir) {
  std::string error;
  if (CheckContent(contentDir, error)) return true;
  std::fprintf(stderr, "kitchen-shift: cannot start on this content: %s\n", error.c_str());
  return false;
}

// The data folder, held by this copy of the game alone for the whole run (`lock`), the log
// file and the stored preferences. False, with the reason on stderr (and in a dialog box when
// `windowed`, for a start from the desktop menu), when another copy holds it.
bool OpenDataFolder(log::Level level, files::FolderLock& lock, bool windowed) {
  const auto& folders = files::CurrentDataFolders();
  files::MakeFolders(folders.root);
  if (std::string busy; !HoldDataFolder(folders, lock, busy)) {
    std::fprintf(stderr, "kitchen-shift: %s\n", busy.c_str());
    if (windowed && Backend().tellUser) {
      // The same words in lines a dialog box shows whole.
      std::string text = busy;
      for (const auto& [from, to] :
           {std::pair<std::string_view, std::string_view>{" is using the data folder ",
                                                          " is using the data folder\n"},
            {"; close it first", ".\n\nClose it first"}})
        if (size_t at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      Backend().tellUser("Kitchen Shift is already running", text + ".");
    }
    return false;
  }
  // Before the log opens: the log itself may be among the files that move.
  const std::vector<std::string> moved = MoveToCurrentPlaces(folders, lock);
  files::MakeFolders(folders.persistentData);
  files::MakeFolders(folders.config);
  files::MakeFolders(folders.cache);
  log::Init(folders.state, level);
  for (const std::string& line : moved)
    log::Info("{}", line);
  RemoveStaleTemporaries(folders, lock);
  Prefs::SetCurrent(Prefs::Open(folders.config));
  return true;
}

uint64_t SeedOf(const LaunchOptions& o) {
  if (o.seed != 0) return o.seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The ad manager, for the whole run (it keeps itself alive); without it the game plays on
// with no ads and no video rewards.
void StartAds(World& world) {
  if (!Instantiate(world, AdsInAppManager::kTemplate))
    log::Error("No ad manager: template {} could not be copied", AdsInAppManager::kTemplate);
}

// Scenes, templates and presentation tables of the content folder, and the process-wide
// progress owner, which lives from the first frame on, before any scene, so the save file is
// loaded (or made on the first run) whatever scene the game starts in.
bool SetUpWorld(World& world, const std::string& contentDir) {
  world.SetSceneSource(std::make_shared<ContentSceneSource>(contentDir));
  std::string tableError;
  auto tables = PresentationContent::Load(contentDir, tableError);
  if (!tables) {
    log::Error("{}", tableError);
    return false;
  }
  world.SetService(tables);
  presentation::Install(world);
  Application::Of(world).SetVersion(std::string(GameInfo::kVersion));
  GameObject* boot = world.CreateObject("DataManager");
  boot->AddComponent<DataManager>();
  boot->AddComponent<LinkNotice>();
  world.KeepAlive(boot);
  StartAds(world);
  return true;
}

// The scene to open: the one asked for, else a kitchen shift primed from the command line (as
// a pin tap would), else the game's first scene. Empty when the shift cannot be primed.
std::optional<std::string> FirstScene(World& world, const LaunchOptions& o) {
  std::string scene = o.scene.empty() ? kFirstScene : o.scene;
  TutorialManager::lessonsOff = o.noTutorials;
  if (o.level > 0) {
    std::string kitchen, error;
    if (!PrimeShift(world, o.level, o.tier, kitchen, error)) {
      log::Error("{}", error);
      std::fprintf(stderr, "kitchen-shift: %s\n", error.c_str());
      return std::nullopt;
    }
    if (o.scene.empty()) scene = kitchen;
  }
  return scene;
}

// Steps the world at a fixed rate, replaying the tap script if one was given.
int RunHeadless(World& world, const LaunchOptions& o) {
  std::optional<ScriptPlayer> player;
  if (!o.script.empty()) {
    std::string error;
    auto script = TapScript::Load(o.script, error);
    if (!script) {
      log::Error("{}", error);
      std::fprintf(stderr, "kitchen-shift: %s\n", error.c_str());
      return 1;
    }
    player.emplace(world, std::move(*script));
  }
  const int64_t frames = o.frames < 0 ? 600 : o.frames;
  constexpr float kStep = 1.0f / 60.0f;
  const Application& app = Application::Of(world);
  int64_t ran = 0;
  for (; ran < frames && !app.quitRequested(); ++ran) {
    if (player) player->BeforeFrame();
    world.Step(kStep);
  }
  std::printf("ran %lld frames of scene '%s' (%.1f s of game time, %zu objects)\n",
              static_cast<long long>(ran), world.ActiveSceneName().c_str(),
              static_cast<double>(world.time().time), world.ObjectCount());
  return 0;
}

}  // namespace

int RunGame(const LaunchOptions& o, const std::string& programPath) {
  auto level = log::ParseLevel(o.logLevel);
  if (!level) {
    std::fprintf(stderr, "kitchen-shift: unknown log level '%s'\n", o.logLevel.c_str());
    return 2;
  }
  auto terminalLevel = log::ParseLevel(o.terminalLogLevel);
  if (!terminalLevel) {
    std::fprintf(stderr, "kitchen-shift: unknown log level '%s'\n", o.terminalLogLevel.c_str());
    return 2;
  }
  log::SetLevel(*level);
  log::SetTerminalLevel(*terminalLevel);
  // Resolved once: every table, scene and asset of the run comes from this folder.
  const std::string contentDir = ResolveContentDir(o.contentDir, programPath);
  content_folder::SetCurrent(contentDir);
  if (o.checkContent) return CheckContentOnly(contentDir);
  files::SetCurrentDataFolders(files::ResolveDataFolders(o.dataDir));
  // Content that passed the check is not checked again while every file of it and this
  // program stay the same: the note in the cache folder is only read here, and written once the
  // data folder is ours.
  const std::string checkNote = content_check_stamp::NotePath();
  const uint64_t contentKey = content_check_stamp::Key(contentDir);
  const bool checkedBefore = content_check_stamp::Matches(checkNote, contentKey);
  if (!checkedBefore && !ContentIsPlayable(contentDir)) return 1;
  if (o.simulate) return sim::RunSimulateCommand(o.simulation, contentDir);
  if (o.botWithoutDisplay && !o.headless && !(Backend().hasDisplay && Backend().hasDisplay()))
    return sim::RunHeadlessDemo(contentDir, o.seed ? o.seed : 1);

  files::FolderLock dataLock;
  // A start that opens the window for a player (not a replay, a screenshot or a headless run)
  // tells a refusal in a dialog box as well: a start from the desktop menu has no terminal.
  const bool playerWindow =
      !o.headless && Backend().run && o.screenshot.empty() && o.script.empty();
  if (!OpenDataFolder(*level, dataLock, playerWindow)) return 3;
  if (!checkedBefore) content_check_stamp::Write(checkNote, contentKey);
  std::string addressError;
  if (!MyConstants::LoadAddresses(contentDir, &addressError)) log::Error("{}", addressError);
  MyConstants::LoadAddressOverrides(files::CurrentDataFolders().config);

  // The game's own run writes its save behind the frames: one write a frame at most, never
  // waited for by one (SaveStore::SetWriteBehind).
  SaveStore::SetWriteBehind(true);
  World world(SeedOf(o));
  if (!SetUpWorld(world, contentDir)) return 1;
  // A replayed window (screenshots, scripted taps) stays offline like a headless run: the
  // connectivity panel would cover what it shows and take its taps.
  const bool replay = !o.screenshot.empty() || !o.script.empty();
  StartNetworkServices(world, !o.headless && Backend().run && !replay);
  const std::optional<std::string> scene = FirstScene(world, o);
  if (!scene) return 1;
  log::Info("Kitchen Shift starting: scene '{}', content '{}', data '{}'", *scene, contentDir,
            files::CurrentDataFolders().root);
  if (!world.LoadScene(*scene)) return 1;
  if (!world.LastSceneError().empty()) return 1;
  ShowSaveProblem(world);

  if (!o.headless && Backend().run) return Backend().run(world, o, contentDir);
  if (!o.headless) log::Warn("this build has no window; running headless");
  return RunHeadless(world, o);
}

}  // namespace ks
