#pragma once
// The game's name and version, as the program and the version check report them.
#include <string_view>

namespace ks {
struct GameInfo {
  static constexpr std::string_view kName = "Kitchen Shift";
  /// The project's version in the build (CMakeLists.txt).
  static constexpr std::string_view kVersion = KS_GAME_VERSION;
};
}  // namespace ks
