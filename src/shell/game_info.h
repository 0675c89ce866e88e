#pragma once
// The game's name and version, as the program and the version check report them. The version is
// the project's (CMakeLists.txt), handed in by the build.
#include <string_view>

namespace ks {
struct GameInfo {
  static constexpr std::string_view kName = "Kitchen Shift";
  /// The project's version in the build (CMakeLists.txt).
  static constexpr std::string_view kVersion = KS_GAME_VERSION;
  /// The version as the version check compares it with the server's: major.minor, a decimal
  /// number ("0.1" for 0.1.0).
  static constexpr std::string_view kVersionNumber = KS_GAME_VERSION_NUMBER;
};
}  // namespace ks
