#include "platform/backends/sdl/run_window.h"

#include "platform/backends/sdl/game_window.h"

namespace ks::sdl {

bool HasDisplay() {
  return DisplayAvailable();
}

void TellUser(const std::string& title, const std::string& text) {
  ShowMessageBox(title, text);
}

int RunGameWindow(World& world, int64_t frames, const std::string& screenshot,
                  const std::string& script, const std::string& contentDir) {
  RunOptions run;
  run.frames = frames;
  run.screenshot = screenshot;
  run.script = script;
  // A player's window comes back as it was left; a replay or a screenshot keeps its fixed size.
  run.window.rememberPlace = screenshot.empty() && script.empty();
  return RunWindow(world, run, contentDir);
}

}  // namespace ks::sdl
