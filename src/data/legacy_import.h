#pragma once
// Import of the older version's progress, once, on the first run: its four files beside the
// save ("CurrencyConfig.dat", "LevelsConfig.dat", "StoreItemConfig.dat",
// "AchievementConfig.dat"). Values go through the properties of Data, so they also reach the
// save file being built. A missing file is skipped silently. A file that is not well-formed, a
// value that does not read, or more entries than the lists hold stops that file with a warning
// (what was imported before stays) and the next file is still read.
#include <string_view>

#include "data/game_data.h"

namespace ks::legacy {

/// Reads whichever of the four files exist, in the order above.
void LoadOldData(Data& data);

/// One file's text each; `fileName` names it in warnings. False when the file could not be
/// read to its end.
bool ImportCurrency(Data& data, std::string_view text, std::string_view fileName);
bool ImportLevels(Data& data, std::string_view text, std::string_view fileName);
bool ImportStores(Data& data, std::string_view text, std::string_view fileName);
bool ImportAchievements(Data& data, std::string_view text, std::string_view fileName);

}  // namespace ks::legacy
