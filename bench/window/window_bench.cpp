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
//      data folder) against the full check it stands for.
//
//   ks_window_bench [frames [rounds]] [--rows]
// --rows also prints each figure as one tab-separated line: name, value, baseline, ratio.
#include <SDL.h>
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
#include <string>
#include <vector>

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

// What a child reports on its standard output: "first <clock seconds> fps <frames per second>".
void Report(double firstPresentAt, double fps) {
  std::printf("first %.6f fps %.3f\n", firstPresentAt, fps);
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
  const double t0 = Now();
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  Report(first, frames / (Now() - t0));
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

struct Run {
  bool ok = false;
  double firstFrame = 0;  // seconds from spawning to the first present
  double fps = 0;
  double peakMb = 0;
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
  if (std::sscanf(text.c_str(), "first %lf fps %lf", &firstAt, &run.fps) != 2) return run;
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
    return 2;
  }
  int frames = 300, rounds = 3;
  bool rows = false;
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rows") == 0)
      rows = true;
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
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("ks-window-bench-" + std::to_string(getpid()));
  fs::create_directories(data);
  const std::string f = std::to_string(frames);
  // The first run of a data folder writes the defaults: done once before measuring.
  if (!Child(self, {"--child", "shift", "2", data.string()}).ok) {
    std::fprintf(stderr, "ks_window_bench: the shift does not start\n");
    return 1;
  }
  ks::files::SetCurrentDataFolders(ks::files::ResolveDataFolders(data.string()));
  const std::string cache = ks::sdl::ArtStore::CachePath();
  const std::string note =
      ks::files::Join(fs::path(cache).parent_path().string(), ks::content_check_stamp::kFile);
  // Cold: every kept picture is gone, the atlas and each scene's painted backdrop.
  auto removePictures = [&] {
    std::error_code ec;
    fs::remove(cache, ec);
    for (const auto& file : fs::directory_iterator(fs::path(cache).parent_path(), ec))
      if (file.path().filename().string().rfind("backdrop-", 0) == 0) fs::remove(file.path(), ec);
  };
  std::vector<double> emptyFps, emptyFirst, emptyPeak, kitchenFps, first, cold, warm, shiftPeak;
  for (int round = 0; round < rounds; ++round) {
    Run empty = Child(self, {"--child", "empty", f});
    Run kitchen = Child(self, {"--child", "kitchen", f, data.string()});
    removePictures();
    std::error_code ec;
    fs::remove(note, ec);
    Run firstRun = Child(self, {"--child", "shift", "2", data.string()});
    removePictures();
    Run coldRun = Child(self, {"--child", "shift", "2", data.string()});
    Run warmRun = Child(self, {"--child", "shift", f, data.string()});
    if (!empty.ok || !kitchen.ok || !firstRun.ok || !coldRun.ok || !warmRun.ok) {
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
  const Row table[] = {
      {"window/kitchen frame (fps)", kFps, eFps, "fps", kFps / eFps, ">= 0.5", kFps / eFps >= 0.5},
      {"window/first frame, art cache warm", wFirst, eFirst, "ms", wFirst / eFirst, "<= 2",
       wFirst / eFirst <= 2},
      {"window/first frame, art cache cold", cFirst, eFirst, "ms", cFirst / eFirst, "<= 2",
       cFirst / eFirst <= 2},
      {"window/first frame, nothing kept", nFirst, eFirst, "ms", nFirst / eFirst, "-", true},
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
  if (rows)
    for (const Row& r : table)
      std::printf("%s\t%.3f %s\t%.3f %s\t%.3f\n", r.name, r.value, r.unit, r.baseline, r.unit,
                  r.ratio);
  return 0;
}
