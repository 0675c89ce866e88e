#pragma once
// Stored-preference keys of the first-run flags, and the scene names.
#include <string_view>

namespace ks {

struct StringsManager {
  /// Stored flag, true once level 1 has been completed (read with default false).
  static constexpr std::string_view level1Done = "Level1Done";
  /// Stored flag, true until the player presses Play for level 2 (read with default true).
  static constexpr std::string_view firstTimeSelection = "FirstTimeSelection";

  static constexpr std::string_view mainmenuScene = "MainMenu";
  static constexpr std::string_view selectionScene = "SelectionScreen";
  static constexpr std::string_view donutGPScene = "DonutGP";
  static constexpr std::string_view burgerGPScene = "BurgerGP";
  static constexpr std::string_view breakfastGPScene = "BreakfastGP";
  static constexpr std::string_view steakGPScene = "SteakGP";
};

}  // namespace ks
