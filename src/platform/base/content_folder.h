#pragma once
// The one content folder of the process. The program resolves it once at start (`--content`,
// KITCHEN_SHIFT_CONTENT_DIR, an installed share/kitchen-shift/content, the source tree's) and
// sets it here; every table, scene and asset is then read from it.
#include <string>

namespace ks::content_folder {

/// The folder set at start; before that (tests, tools) KITCHEN_SHIFT_CONTENT_DIR when set,
/// else the source tree's content/.
std::string Current();
/// Sets the folder for the rest of the run (an empty text goes back to the default).
void SetCurrent(std::string dir);

}  // namespace ks::content_folder
