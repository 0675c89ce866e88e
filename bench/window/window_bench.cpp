// ks_window_bench: the window's cost against plain SDL in the same run, at 1280x720 with the
// software renderer (run it under a display or xvfb-run). Every figure is measured in a fresh
// child process of this program, so each start is a real program start, and the runs of the
// game and of its baseline take turns (the median of `rounds` runs is printed):
//   1. frames per second of the donut kitchen with four customers in their seats, against an
//      empty SDL clear-and-present loop of the same size;
//   2. time from starting the program to the first presented frame of a kitchen shift (the
//      game's whole start: data folder, save, scene, art), with the art cache in the data folder
//      warm and cold (removed before the run), and of a first start that finds nothing kept
//      (no art, backdrops or content check note), against an empty SDL program opening its
//      window;
//   3. peak memory (resident) of a window shift of `frames` frames, against the empty SDL
//      window's peak: the difference is the game's own share;
//   4. in this process, the content check a start skips once it has passed (the note in the
//      data folder) against the full check it stands for;
//   5. frames per second of every screen a player meets, each started as the game starts it
//      and measured once it is busy, against the same empty loop: a primed busy shift in each
//      of the four kitchens (a player who has reached the kitchen's level, its screenshot taps
//      replayed every ten seconds), the level map, the main menu with the launch card over it
//      and without, the splash, and the pause popup over the donut kitchen; with the CPU time
//      each second of the still screens (menu and map) takes.
//
// KS_WINDOW_BENCH_SHOTS=folder writes each screen's last measured frame there as a PNG.
//
//   ks_window_bench [frames [rounds]] [--rows] [--screens]
// --screens measures the screens of 5. alone.
// --rows also prints each figure as one tab-separated line: name, value, baseline, ratio.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/sdl/art_store.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/base/files.h"
#include "platform/core/content_check_stamp.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shell/app.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;

double Now() {  // seconds on the clock every process of this machine shares
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double CpuSeconds() {  // of this process, every thread
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What a child reports on its standard output: "first <clock seconds> fps <frames per second>
// cpu <CPU seconds per second of wall time while measured>".
void Report(double firstPresentAt, double fps, double cpu = 0) {
  std::printf("first %.6f fps %.3f cpu %.4f\n", firstPresentAt, fps, cpu);
  std::fflush(stdout);
}

ks::sdl::WindowOptions BenchWindow() {
  ks::sdl::WindowOptions o;
  o.width = kWidth;
  o.height = kHeight;
  o.software = true;
  o.vsync = false;
  o.frameCap = 0;
  o.audio = false;
  o.fixedStep = true;
  return o;
}

// An empty SDL program: open, clear, present, then `frames` more.
int EmptySdl(int frames) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                   kHeight, SDL_WINDOW_SHOWN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 40, 30, 20, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  const double first = Now();
  const double t0 = Now(), cpu0 = CpuSeconds();
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  const double wall = Now() - t0;
  Report(first, frames / wall, (CpuSeconds() - cpu0) / wall);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}

// The donut kitchen with four customers in the seats in front of the counter.
int Kitchen(int frames, const std::string& dataDir) {
  ks::files::SetCurrentDataFolders(ks::files::ResolveDataFolders(dataDir));
  const std::string content = ks::PresentationContent::DefaultContentDir();
  ks::World world(7);
  world.SetSceneSource(std::make_shared<ks::ContentSceneSource>(content));
  ks::presentation::Install(world);
  if (!world.LoadScene("DonutGP")) {
    std::fprintf(stderr, "cannot load DonutGP: %s\n", world.LastSceneError().c_str());
    return 1;
  }
  for (int i = 0; i < 4; ++i) {
    std::string name = "CustomerFigure" + std::to_string(i % 4 + 1);
    if (ks::GameObject* c = ks::Instantiate(world, name, nullptr))
      c->transform().localPosition = {-4.5f + 3.0f * static_cast<float>(i), 0.4f, 0};
  }
  std::string error;
  auto window = ks::sdl::GameWindow::Open(world, BenchWindow(), content, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  window->RunFrame();
  const double first = Now();
  const double t0 = Now();
  for (int i = 0; i < frames; ++i)
    window->RunFrame();
  Report(first, frames / (Now() - t0));
  return 0;
}

// A kitchen shift as the game starts one (level 1, first tier) in a window of its own.
int Shift(int frames, const std::string& dataDir) {
  ks::LaunchOptions o;
  o.level = 1;
  o.tier = 0;
  o.seed = 5;
  o.frames = frames;
  o.dataDir = dataDir;
  o.logLevel = "warn";
  ks::SetWindowBackend({[](ks::World& world, const ks::LaunchOptions& lo, const std::string& c) {
                          std::string error;
                          auto window = ks::sdl::GameWindow::Open(world, BenchWindow(), c, error);
                          if (!window) {
                            std::fprintf(stderr, "%s\n", error.c_str());
                            return 1;
                          }
                          window->RunFrame();
                          const double first = Now();
                          const double t0 = Now();
                          for (int64_t i = 1; i < lo.frames; ++i)
                            if (!window->RunFrame()) break;
                          Report(first, static_cast<double>(lo.frames - 1) / (Now() - t0));
                          return 0;
                        },
                        [] { return true; }});
  return ks::RunGame(o, "ks_window_bench");
}

// A screen as the game opens it (RunGame with these options), `warmUp` frames in, then
// `frames` frames measured; `script` replays taps from the first frame on.
// With `capped`, the frames are held to the game's 60 a second, as a player's window is.
int Screen(int frames, int warmUp, const std::string& dataDir, const std::string& scene, int level,
           const std::string& script, bool capped) {
  ks::LaunchOptions o;
  o.scene = scene;
  o.level = level;
  o.tier = level > 0 ? 0 : -1;
  o.seed = 5;
  o.frames = frames;
  o.dataDir = dataDir;
  o.logLevel = "warn";
  o.noTutorials = level > 0;
  // A replayed start, as the screenshots' are: offline, so no connection panel covers it.
  o.script = script;
  if (o.script.empty()) {
    o.script = ks::files::Join(dataDir, "no-taps.json");
    std::string why;
    ks::files::WriteAllAtomic(o.script, R"({"taps": []})", &why);
  }
  static int measured = 0, before = 0;
  measured = frames;
  before = warmUp;
  static std::string tapScript;
  tapScript = o.script;
  static bool cap = false;
  cap = capped;
  ks::SetWindowBackend({[](ks::World& world, const ks::LaunchOptions&, const std::string& c) {
                          std::string error;
                          ks::sdl::WindowOptions options = BenchWindow();
                          if (cap) {
                            options.frameCap = 60;
                            options.fixedStep = false;
                          }
                          auto window = ks::sdl::GameWindow::Open(world, options, c, error);
                          if (!window) {
                            std::fprintf(stderr, "%s\n", error.c_str());
                            return 1;
                          }
                          if (!tapScript.empty()) {
                            auto taps = ks::TapScript::Load(tapScript, error);
                            if (!taps) {
                              std::fprintf(stderr, "%s\n", error.c_str());
                              return 1;
                            }
                            window->SetScript(std::move(*taps));
                          }
                          window->RunFrame();
                          const double first = Now();
                          for (int i = 1; i < before; ++i)
                            if (!window->RunFrame()) return 1;
                          const char* shots = std::getenv("KS_WINDOW_BENCH_SHOTS");
                          const double t0 = Now(), cpu0 = CpuSeconds();
                          for (int i = 0; i < measured; ++i) {
                            const bool last = i + 1 == measured && shots && *shots;
                            if (!window->RunFrame([&] {
                                  if (!last) return;
                                  std::string why;
                                  const std::string name = world.ActiveSceneName() + "-" +
                                                           std::to_string(getpid()) + ".png";
                                  window->SaveScreenshot(ks::files::Join(shots, name), why);
                                }))
                              return 1;
                          }
                          const double wall = Now() - t0;
                          Report(first, measured / wall, (CpuSeconds() - cpu0) / wall);
                          return 0;
                        },
                        [] { return true; }});
  return ks::RunGame(o, "ks_window_bench");
}

struct Run {
  bool ok = false;
  double firstFrame = 0;  // seconds from spawning to the first present
  double fps = 0;
  double peakMb = 0;
  double cpu = 0;  // CPU seconds per second while measured
};

Run Child(const std::string& self, std::vector<std::string> args) {
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  args.insert(args.begin(), self);
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const double spawned = Now();
  const int spawnError = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while (spawnError == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (spawnError != 0) return run;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return run;
  double firstAt = 0;
  if (std::sscanf(text.c_str(), "first %lf fps %lf cpu %lf", &firstAt, &run.fps, &run.cpu) != 3)
    return run;
  run.firstFrame = firstAt - spawned;
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  run.ok = true;
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  return ks::files::ReadAll(path.string()).value_or("");
}

void WriteText(const fs::path& path, const std::string& text) {
  std::string why;
  ks::files::WriteAllAtomic(path.string(), text, &why);
}

// The screens measured: each a data folder made before the rounds, and how it is started.
struct ScreenRun {
  const char* name;
  std::string data;
  std::string scene;  // "" with a level: the level's kitchen; "" without: the splash
  int level = 0;
  std::string script;
  int warmUp = 0;
  bool still = false;  // a screen that does not change by itself: its CPU use is reported
  std::vector<double> fps{}, ratio{};
  std::vector<double> cpuRatio{};  // the empty loop's CPU time a frame over the screen's
  std::vector<double> cpu{};       // CPU seconds a second at the game's frame cap (still screens)
};

// A first start in `data` (a shift of level 1, two frames), then its save edited so the
// player has reached `level` and its preferences so the first-time flows are behind them, as
// the screenshots' players are (tools/screenshots/take.sh).
bool ReachLevel(const std::string& self, const fs::path& data, int level) {
  fs::create_directories(data);
  if (!Child(self, {"--child", "shift", "2", data.string()}).ok) return false;
  const fs::path save = data / "GameData.dat";
  std::string text = ReadText(save);
  text = std::regex_replace(text, std::regex(R"((<Country id="1" [^>]*)currentLevel="1")"),
                            "$1currentLevel=\"" + std::to_string(level) + "\"");
  WriteText(save, text);
  const fs::path prefs = data / "files" / "prefs.json";
  auto doc = nlohmann::json::parse(ReadText(prefs), nullptr, false);
  if (doc.is_discarded()) return false;
  doc["ints"]["UserEnteredGameplay"] = 0;
  doc["ints"]["AdsOff"] = 1;
  WriteText(prefs, doc.dump(2));
  return true;
}

// The map of a player on level 6 who has finished level 1, won two shifts of level 2 and one
// of levels 3 to 5 (as the map's screenshot).
bool MapPlayer(const std::string& self, const fs::path& data) {
  fs::create_directories(data);
  if (!Child(self, {"--child", "screen", "2", data.string(), "0", "SelectionScreen", "0", ""}).ok)
    return false;
  const fs::path save = data / "GameData.dat";
  std::string text = ReadText(save);
  text = std::regex_replace(text, std::regex(R"((<Country id="1" [^>]*)currentLevel="1")"),
                            "$1currentLevel=\"6\"");
  text = std::regex_replace(text,
                            std::regex(R"(<Level id="1" currentLevel="0" gotCommentCard="False")"),
                            R"(<Level id="1" currentLevel="3" gotCommentCard="True")");
  text = std::regex_replace(text,
                            std::regex(R"(<Level id="2" currentLevel="0" gotCommentCard="False")"),
                            R"(<Level id="2" currentLevel="2" gotCommentCard="True")");
  text = std::regex_replace(text, std::regex(R"x(<Level id="([345])" currentLevel="0")x"),
                            R"(<Level id="$1" currentLevel="1")");
  WriteText(save, text);
  WriteText(data / "files" / "prefs.json",
            R"({"floats": {}, "ints": {"loadfirsttime": 1, "Level1Done": 1, )"
            R"("FirstTimeSelection": 0}, "texts": {}})");
  return true;
}

// The kitchen's screenshot taps every ten seconds for `rounds` rounds, then `extra` entries.
bool RepeatedTaps(const std::string& taps, const fs::path& out, int rounds,
                  const std::string& extra = "") {
  auto doc = nlohmann::json::parse(ReadText(taps), nullptr, false);
  if (doc.is_discarded() || !doc.contains("taps")) return false;
  nlohmann::json all = nlohmann::json::array();
  for (int r = 0; r < rounds; ++r)
    for (auto entry : doc["taps"]) {
      entry["frame"] = entry.value("frame", 0) + 600 * r;
      all.push_back(entry);
    }
  if (!extra.empty()) all.push_back(nlohmann::json::parse(extra));
  WriteText(out, nlohmann::json{{"taps", all}}.dump(1));
  return true;
}

struct Row {
  const char* name;
  double value, baseline;
  const char* unit;
  double ratio;
  const char* goal;
  bool met;
};

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    const int frames = std::atoi(argv[3]);
    const std::string what = argv[2], data = argc > 4 ? argv[4] : "";
    if (what == "empty") return EmptySdl(frames);
    if (what == "kitchen") return Kitchen(frames, data);
    if (what == "shift") return Shift(frames, data);
    if (what == "headless") {
      // A whole headless start: data folder, content check or its note, save, scene, frames.
      // As a player's start: no --data-dir, the folders the XDG variables name (the save's
      // and preferences' in `data`, the cache the parent's).
      for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        setenv(variable, (fs::path(data) / variable).c_str(), 1);
      ks::LaunchOptions o;
      o.headless = true;
      o.scene = "DonutGP";
      o.frames = frames;
      o.logLevel = "warn";
      o.seed = 5;
      const int fd = dup(1);
      std::fflush(stdout);
      dup2(open("/dev/null", O_WRONLY), 1);  // the run's own line stays out of the report
      const int code = ks::RunGame(o, "ks_window_bench");
      std::fflush(stdout);
      dup2(fd, 1);
      Report(Now(), 0);
      return code;
    }
    if (what == "screen" && argc >= 9)
      return Screen(frames, std::atoi(argv[5]), data, argv[6], std::atoi(argv[7]), argv[8],
                    argc > 9 && std::strcmp(argv[9], "capped") == 0);
    return 2;
  }
  int frames = 300, rounds = 3;
  bool rows = false, screensOnly = false;
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rows") == 0)
      rows = true;
    else if (std::strcmp(argv[i], "--screens") == 0)
      screensOnly = true;
    else
      numbers.push_back(std::atoi(argv[i]));
  }
  if (!numbers.empty()) frames = std::max(10, numbers[0]);
  if (numbers.size() > 1) rounds = std::max(1, numbers[1]);
  std::string why;
  if (!ks::sdl::DisplayAvailable(&why)) {
    std::fprintf(stderr, "ks_window_bench: no display (%s); run it under xvfb-run\n", why.c_str());
    return 3;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // only the children open windows
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const fs::path data = fs::temp_directory_path() / ("ks-window-bench-" + std::to_string(getpid()));
  fs::create_directories(data);
  // The children keep the note of the content check in a cache folder of this run's.
  setenv("XDG_CACHE_HOME", (data / "cache").c_str(), 1);
  const std::string f = std::to_string(frames);
  // The first run of a data folder writes the defaults: done once before measuring.
  if (!Child(self, {"--child", "shift", "2", data.string()}).ok) {
    std::fprintf(stderr, "ks_window_bench: the shift does not start\n");
    return 1;
  }
  ks::files::SetCurrentDataFolders(ks::files::ResolveDataFolders(data.string()));
  const std::string cache = ks::sdl::ArtStore::CachePath();
  const std::string note = ks::content_check_stamp::NotePath();
  // Cold: every kept picture is gone, the atlas and each scene's painted backdrop.
  auto removePictures = [&] {
    std::error_code ec;
    fs::remove(cache, ec);
    for (const auto& file : fs::directory_iterator(fs::path(cache).parent_path(), ec))
      if (file.path().filename().string().rfind("backdrop-", 0) == 0) fs::remove(file.path(), ec);
  };
  // Every screen a player meets, busy: 400 frames in (customers seated, stoves cooking), the
  // splash 30 frames in, the map once it has scrolled to the level, the menu once Play has come
  // alive.
  const std::string source = KS_SOURCE_DIR;
  const std::string tapsDir = source + "/tools/screenshots/";
  std::vector<ScreenRun> screens;
  struct KitchenOf {
    const char* name;
    const char* taps;
    int level;
  };
  for (const KitchenOf& k : {KitchenOf{"window/busy shift, donut kitchen", "donut", 1},
                             KitchenOf{"window/busy shift, burger kitchen", "burger", 11},
                             KitchenOf{"window/busy shift, breakfast kitchen", "breakfast", 41},
                             KitchenOf{"window/busy shift, steak kitchen", "steak", 76}}) {
    const fs::path folder = data / (std::string("screen-") + k.taps);
    if (!ReachLevel(self, folder, k.level) ||
        !RepeatedTaps(tapsDir + k.taps + "-taps.json", folder / "taps.json", 4)) {
      std::fprintf(stderr, "ks_window_bench: cannot prime the %s kitchen\n", k.taps);
      return 1;
    }
    screens.push_back({k.name, folder.string(), "", k.level, (folder / "taps.json").string(), 400});
  }
  {
    const fs::path folder = data / "screen-popup";
    if (!ReachLevel(self, folder, 1) ||
        !RepeatedTaps(tapsDir + "donut-taps.json", folder / "taps.json", 1,
                      R"({"frame": 380, "key": "Escape"})")) {
      std::fprintf(stderr, "ks_window_bench: cannot prime the popup's kitchen\n");
      return 1;
    }
    screens.push_back({"window/pause popup over the donut kitchen", folder.string(), "", 1,
                       (folder / "taps.json").string(), 400});
  }
  {
    const fs::path folder = data / "screen-map";
    if (!MapPlayer(self, folder)) {
      std::fprintf(stderr, "ks_window_bench: cannot prime the map\n");
      return 1;
    }
    screens.push_back({"window/level map", folder.string(), "SelectionScreen", 0, "", 300, true});
  }
  // A new player's first start passes the splash into the menu; a later start brings the
  // launch card over the menu.
  const fs::path fresh = data / "screen-fresh";
  const fs::path later = data / "screen-later";
  fs::create_directories(later);
  if (!Child(self, {"--child", "screen", "2", later.string(), "900", "", "0", ""}).ok) {
    std::fprintf(stderr, "ks_window_bench: the menu does not start\n");
    return 1;
  }
  screens.push_back({"window/main menu, launch card", later.string(), "", 0, "", 700, true});
  screens.push_back({"window/main menu, no card", fresh.string(), "", 0, "", 700, true});
  screens.push_back({"window/splash", fresh.string(), "", 0, "", 30});
  // Each screen's run follows an empty loop of its own: on a machine whose load changes by the
  // second, a pair run back to back is what compares.
  auto runScreen = [&](ScreenRun& screen) {
    Run empty = Child(self, {"--child", "empty", f});
    if (!empty.ok) return false;
    const double emptyFps = empty.fps;
    // The fresh folder stays a first start: made again for every run.
    std::error_code ec;
    if (screen.data == fresh.string()) fs::remove_all(fresh, ec);
    fs::create_directories(screen.data);
    const bool splash = std::strcmp(screen.name, "window/splash") == 0;
    Run run = Child(
        self, {"--child", "screen", splash ? "120" : f, screen.data, std::to_string(screen.warmUp),
               screen.scene, std::to_string(screen.level), screen.script});
    if (!run.ok) return false;
    screen.fps.push_back(run.fps);
    screen.ratio.push_back(run.fps / emptyFps);
    // CPU time a frame, which another program's load on the machine changes far less than the
    // wall clock's frames a second.
    if (run.cpu > 0 && empty.cpu > 0)
      screen.cpuRatio.push_back((empty.cpu / empty.fps) / (run.cpu / run.fps));
    if (!screen.still) return true;
    if (screen.data == fresh.string()) fs::remove_all(fresh, ec);
    Run capped =
        Child(self, {"--child", "screen", "120", screen.data, std::to_string(screen.warmUp),
                     screen.scene, std::to_string(screen.level), screen.script, "capped"});
    if (!capped.ok) return false;
    screen.cpu.push_back(capped.cpu);
    return true;
  };
  std::vector<double> emptyFps, emptyFirst, emptyPeak, kitchenFps, first, cold, warm, shiftPeak;
  std::vector<double> newData, secondStart;
  // A player who started before on this machine has left the content check's note in the cache.
  if (!Child(self, {"--child", "headless", "1", (data / "player-0").string()}).ok) {
    std::fprintf(stderr, "ks_window_bench: a player's start fails\n");
    return 1;
  }
  for (int round = 0; round < rounds; ++round) {
    Run empty = Child(self, {"--child", "empty", f});
    for (ScreenRun& screen : screens)
      if (!empty.ok || !runScreen(screen)) {
        std::fprintf(stderr, "ks_window_bench: %s failed (round %d)\n", screen.name, round + 1);
        return 1;
      }
    if (screensOnly) {
      emptyFps.push_back(empty.fps);
      continue;
    }
    Run kitchen = Child(self, {"--child", "kitchen", f, data.string()});
    removePictures();
    std::error_code ec;
    fs::remove(note, ec);
    Run firstRun = Child(self, {"--child", "shift", "2", data.string()});
    removePictures();
    Run coldRun = Child(self, {"--child", "shift", "2", data.string()});
    Run warmRun = Child(self, {"--child", "shift", f, data.string()});
    // A player's whole headless start in a new data folder (a new player on this machine)
    // against the next start in it.
    const fs::path newFolder = data / ("player-" + std::to_string(round + 1));
    Run newStart = Child(self, {"--child", "headless", "1", newFolder.string()});
    Run nextStart = Child(self, {"--child", "headless", "1", newFolder.string()});
    if (!empty.ok || !kitchen.ok || !firstRun.ok || !coldRun.ok || !warmRun.ok || !newStart.ok ||
        !nextStart.ok) {
      std::fprintf(stderr, "ks_window_bench: a run failed (round %d)\n", round + 1);
      return 1;
    }
    emptyFps.push_back(empty.fps);
    emptyFirst.push_back(empty.firstFrame * 1000);
    emptyPeak.push_back(empty.peakMb);
    kitchenFps.push_back(kitchen.fps);
    first.push_back(firstRun.firstFrame * 1000);
    cold.push_back(coldRun.firstFrame * 1000);
    warm.push_back(warmRun.firstFrame * 1000);
    shiftPeak.push_back(warmRun.peakMb);
    newData.push_back(newStart.firstFrame * 1000);
    secondStart.push_back(nextStart.firstFrame * 1000);
  }
  auto printScreens = [&] {
    std::printf(
        "Screens against an empty loop run just before each, over %d rounds: frames a second "
        "(ratio: the median of the pairs, spread: lowest-highest) and CPU time a frame (by CPU: "
        "the empty loop's over the screen's, which the machine's other load moves less); cpu/s: "
        "CPU seconds a second of a still screen at the game's 60 frames a second:\n",
        rounds);
    std::printf("  %-44s %8s %7s %13s %7s %13s  %-6s %-4s %s\n", "name", "fps", "ratio", "spread",
                "by CPU", "spread", "goal", "met", "cpu/s");
    auto spread = [](const std::vector<double>& v) {
      char text[32] = "-";
      if (!v.empty())
        std::snprintf(text, sizeof text, "%.3f-%.3f", *std::min_element(v.begin(), v.end()),
                      *std::max_element(v.begin(), v.end()));
      return std::string(text);
    };
    for (ScreenRun& sc : screens) {
      const double ratio = Median(sc.ratio), byCpu = Median(sc.cpuRatio);
      char cpu[32] = "";
      if (sc.still) std::snprintf(cpu, sizeof cpu, "%.2f", Median(sc.cpu));
      std::printf("  %-44s %8.1f %7.3f %13s %7.3f %13s  %-6s %-4s %s\n", sc.name, Median(sc.fps),
                  ratio, spread(sc.ratio).c_str(), byCpu, spread(sc.cpuRatio).c_str(), ">= 0.5",
                  ratio >= 0.5 ? "yes" : "NO", cpu);
    }
    std::printf("  (empty loop: %.1f fps, median)\n", Median(emptyFps));
    if (rows)
      for (const ScreenRun& sc : screens)
        std::printf("%s\t%.3f fps\t%.3f fps\t%.3f\t%.3f\n", sc.name, Median(sc.fps),
                    Median(emptyFps), Median(sc.ratio), Median(sc.cpuRatio));
  };
  if (screensOnly) {
    std::error_code ec;
    fs::remove_all(data, ec);
    printScreens();
    return 0;
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  // What a warm start does instead of the content check: the key of the content folder.
  const std::string content = ks::PresentationContent::DefaultContentDir();
  std::vector<double> fullCheck, noteCheck;
  for (int round = 0; round < rounds; ++round) {
    double t0 = Now();
    std::string error;
    if (!ks::CheckContent(content, error)) {
      std::fprintf(stderr, "ks_window_bench: %s\n", error.c_str());
      return 1;
    }
    fullCheck.push_back((Now() - t0) * 1000);
    t0 = Now();
    if (ks::content_check_stamp::Key(content) == 0) {
      std::fprintf(stderr, "ks_window_bench: no key for %s\n", content.c_str());
      return 1;
    }
    noteCheck.push_back((Now() - t0) * 1000);
  }
  const double eFps = Median(emptyFps), kFps = Median(kitchenFps), eFirst = Median(emptyFirst);
  const double cFirst = Median(cold), wFirst = Median(warm), nFirst = Median(first);
  const double ePeak = Median(emptyPeak), sPeak = Median(shiftPeak);
  const double fCheck = Median(fullCheck), nCheck = Median(noteCheck);
  const double nStart = Median(newData), sStart = Median(secondStart);
  const Row table[] = {
      {"window/kitchen frame (fps)", kFps, eFps, "fps", kFps / eFps, ">= 0.5", kFps / eFps >= 0.5},
      {"window/first frame, art cache warm", wFirst, eFirst, "ms", wFirst / eFirst, "<= 1.5",
       wFirst / eFirst <= 1.5},
      {"window/first frame, art cache cold", cFirst, eFirst, "ms", cFirst / eFirst, "<= 2",
       cFirst / eFirst <= 2},
      {"window/first frame, nothing kept", nFirst, eFirst, "ms", nFirst / eFirst, "<= 3",
       nFirst / eFirst <= 3},
      {"start/new data folder against the next", nStart, sStart, "ms", nStart / sStart, "<= 2",
       nStart / sStart <= 2},
      {"window/shift peak memory", sPeak, ePeak, "MB", sPeak / ePeak, "<= 150 MB", sPeak <= 150},
      {"window/shift peak, game's share", sPeak - ePeak, 40, "MB", (sPeak - ePeak) / 40, "<= 40 MB",
       sPeak - ePeak <= 40},
      {"start/content check, from its note", nCheck, fCheck, "ms", nCheck / fCheck, "<= 0.1",
       nCheck / fCheck <= 0.1},
  };
  std::printf(
      "Window at %dx%d, software renderer; medians of %d runs, %d frames each (peak: a shift of "
      "%d frames against the empty window):\n",
      kWidth, kHeight, rounds, frames, frames);
  std::printf("  %-38s %12s %12s %8s  %-10s %s\n", "name", "value", "baseline", "ratio", "goal",
              "met");
  for (const Row& r : table)
    std::printf("  %-38s %9.1f %-2s %9.1f %-2s %8.3f  %-10s %s\n", r.name, r.value, r.unit,
                r.baseline, r.unit, r.ratio, r.goal,
                std::strcmp(r.goal, "-") == 0 ? "-"
                : r.met                       ? "yes"
                                              : "NO");
  printScreens();
  if (rows)
    for (const Row& r : table)
      std::printf("%s\t%.3f %s\t%.3f %s\t%.3f\n", r.name, r.value, r.unit, r.baseline, r.unit,
                  r.ratio);
  return 0;
}
