// kitchen-shift: the game's program. See `kitchen-shift --help`.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "shell/app.h"
#include "shell/game_info.h"

#ifdef KS_HAVE_SDL_BACKEND
#include "platform/backends/sdl/run_window.h"
#endif

namespace {

// The help's first line as GNU programs write it.
class GnuHelp : public CLI::Formatter {
 public:
  // Replaces the usage line CLI11 would build from the options; the app argument is not needed for
  // this fixed form.
  std::string make_usage(const CLI::App*, std::string name) const override {
    return "Usage: " + name + " [OPTION]...\n";
  }
};

// The text for --version. It has no newline at its end, unlike the usage line above.
std::string VersionText() {
  return "kitchen-shift (" + std::string(ks::GameInfo::kName) + ") " +
         std::string(ks::GameInfo::kVersion) +
         "\nCopyright (C) 2026 The Kitchen Shift developers.\n"
         "The code is under the MIT licence <https://opensource.org/licenses/MIT>; the art,\n"
         "music and sounds under CC BY 4.0 <https://creativecommons.org/licenses/by/4.0/>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.";
}

}  // namespace

// Declares the options, parses them into one LaunchOptions, registers the window backend where the
// build has one, and hands over to RunGame, whose result is the exit status. The options are bound
// to fields of `o` by reference, so nothing in it reflects the command line until parse has run.
int main(int argc, char** argv) {
  ks::LaunchOptions o;
  CLI::App app{std::string(ks::GameInfo::kName) +
               ": run restaurant kitchens one busy shift at a time.\n"
               "Without options the game opens its window on the splash, then the main menu."};
  // A fixed name keeps the usage line the same whatever path the program was started by; CLI11
  // would otherwise take the name from argv[0].
  app.name("kitchen-shift");
  app.formatter(std::make_shared<GnuHelp>());
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.set_version_flag("--version", VersionText(), "Show the version and exit");
  // These codes are a promise to scripts: a change of the values returned below or by RunGame has
  // to be made here too.
  app.footer(
      "Exit status: 0 on success, 1 when the content or a scene cannot be read, 2 for a wrong\n"
      "option, 3 without a display or when another copy holds the data folder.\n\n"
      "Report bugs to: support@example.invalid\n"
      "Kitchen Shift home page: <https://example.invalid/kitchen-shift>");
  app.add_flag("--headless", o.headless, "Run without a window, stepping frames at a fixed rate");
  app.add_option("--scene", o.scene, "Scene to start in");
  app.add_option("--frames", o.frames, "Frames to run before exiting");
  app.add_option("--seed", o.seed, "Seed of the random source");
  app.add_flag("--check-content", o.checkContent, "Check every content file and exit");
  app.add_option("--content", o.contentDir, "Content folder to use");
  app.add_option("--data-dir", o.dataDir, "Folder for the save file, preferences and log");
  app.add_option("--log-level", o.logLevel,
                 "Level of the log file: trace, debug, info (default), warn, error or off");
  app.add_option("--terminal-log-level", o.terminalLogLevel,
                 "Level of the terminal, the same names (default: warn)");
  app.add_option("--level", o.level, "Start a kitchen shift of this level");
  app.add_option("--tier", o.tier, "Tier of that level, from 0 (default: its next tier)");
  app.add_flag("--no-tutorials", o.noTutorials, "Start shifts without their lessons");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
  app.add_option("--script", o.script, "Replay timed taps from this file");
  app.add_flag("--simulate", o.simulate,
               "Play shifts with the bots and write the balance report (see --levels, --runs)");
  app.add_option("--levels", o.simulation.levels, "Simulated levels, like 1-110 or 1,11-12");
  // Counted from 1, while --tier above counts from 0: by these texts the first tier is --tiers 1
  // here and --tier 0 there.
  app.add_option("--tiers", o.simulation.tiers, "Simulated tiers, from 1, like 1-3");
  app.add_option("--runs", o.simulation.runs, "Seeds per simulated shift and profile");
  // The delimiter lets one argument carry several names: "steady,expert" is split into two.
  app.add_option("--profiles", o.simulation.profiles, "Bot profiles: steady, distracted, expert")
      ->delimiter(',');
  app.add_option("--jobs", o.simulation.jobs, "Shifts simulated at once (default: every core)");
  app.add_option("--out", o.simulation.out, "Folder for the balance report");
  app.add_flag("--bot-without-display", o.botWithoutDisplay,
               "Without a display, let a bot play level 1 headless instead");
  try {
    // CLI11 reports --help and --version by throwing as well, and Success derives from ParseError,
    // so it has to be caught first or both would end with status 2.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --version: on stdout, status 0
  } catch (const CLI::ParseError& e) {
    // Prints the error message; its return value is CLI11's own code and is dropped in favour of
    // the 2 the footer names.
    app.exit(e);
    std::fprintf(stderr, "Try 'kitchen-shift --help' for more information.\n");
    return 2;
  }
  // Has to follow parse, which fills in the seed. When none is set, the simulation keeps the seed
  // it has.
  if (o.seed) o.simulation.seed = o.seed;
#ifdef KS_HAVE_SDL_BACKEND
  // Registered before RunGame, which may need a window. The three functions run a window, tell
  // whether there is a display and show the user a message; they capture nothing, so they do not
  // depend on the locals of main.
  ks::SetWindowBackend(
      {[](ks::World& world, const ks::LaunchOptions& lo, const std::string& content) {
         return ks::sdl::RunGameWindow(world, lo.frames, lo.screenshot, lo.script, content);
       },
       [] { return ks::sdl::HasDisplay(); },
       [](const std::string& title, const std::string& text) { ks::sdl::TellUser(title, text); }});
#endif
  return ks::RunGame(o, argv[0]);
}
