#pragma once
// The game's name and version, as the program and the version check report them.
#include <string_view>

namespace ks {
struct GameInfo {
  static constexpr std::string_view kName = "Kitchen Shift";
  static constexpr std::string_view kVersion = "0.1.0";
};
}  // namespace ks
