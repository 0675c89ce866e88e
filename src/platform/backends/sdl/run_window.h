#pragma once
// The window build's entry for the program, free of SDL headers so the game's main need not
// see them.
#include <cstdint>
#include <string>

namespace ks {
class World;
namespace sdl {

/// Opens the game window and plays `world` (see RunWindow in game_window.h); returns the exit
/// code: 0 when the window closed or the frames ran, 3 when there is no display.
int RunGameWindow(World& world, int64_t frames, const std::string& screenshot,
                  const std::string& script, const std::string& contentDir);

/// True when a window can be opened (a desktop display is there).
bool HasDisplay();

/// Shows `text` in a dialog box of the desktop under `title` and waits for its OK button;
/// nothing without a display.
void TellUser(const std::string& title, const std::string& text);

}  // namespace sdl
}  // namespace ks
