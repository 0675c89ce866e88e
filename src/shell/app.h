#pragma once
// The program's start: options from the command line, the data and content folders, logging,
// stored preferences, the world and its main loop (headless here; the window backend plugs in
// through WindowBackend).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sim/balance_sim.h"

namespace ks {

class World;

struct LaunchOptions {
  bool headless = false;
  std::string scene;          ///< scene to start in (empty: the game's first scene)
  int64_t frames = -1;        ///< frames to run before exiting (-1: until quit)
  uint64_t seed = 0;          ///< random seed (0: from the clock)
  bool checkContent = false;  ///< check every content file and exit
  std::string contentDir;     ///< empty: the installed content, else the source tree's
  std::string dataDir;        ///< empty: KITCHEN_SHIFT_DATA_DIR, else XDG data home
  std::string logLevel = "info";
  std::string terminalLogLevel = "warn";
  int level = 0;           ///< with `tier`: start a kitchen shift of this level
  int tier = -1;           ///< negative: the level's next tier (0 is the first tier)
  std::string screenshot;  ///< write a PNG after the last frame (window builds)
  std::string script;      ///< timed taps to replay
  bool simulate = false;   ///< play shifts with the bots and report the balance, then exit
  sim::SimulateOptions simulation;
  /// Without a display, let the steady bot play level 1 headless instead of failing.
  bool botWithoutDisplay = false;
  /// Kitchens start without their lessons (tests and tools that play a shift straight away).
  bool noTutorials = false;
};

/// The content folder to use: the option, else KITCHEN_SHIFT_CONTENT_DIR, else an installed
/// share/kitchen-shift/content beside the program, else the source tree's.
std::string ResolveContentDir(const std::string& option, const std::string& programPath);

/// Hooks that let the window build drive the same start-up as the headless one.
struct WindowBackend {
  /// Opens the window and runs frames until quit (or `options.frames`); returns the exit code.
  std::function<int(World&, const LaunchOptions&, const std::string& contentDir)> run;
  /// Whether a window can be opened here (unset: never).
  std::function<bool()> hasDisplay;
  /// Shows a message in a dialog box of the desktop (title, text), for a start from the desktop
  /// menu, which has no terminal to read; does nothing without a display (unset: nothing).
  std::function<void(const std::string& title, const std::string& text)> tellUser;
};
void SetWindowBackend(WindowBackend backend);

/// Runs the game with these options; returns the process exit code.
int RunGame(const LaunchOptions& options, const std::string& programPath);

}  // namespace ks
