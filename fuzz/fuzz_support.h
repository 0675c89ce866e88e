#pragma once
// What both fuzzers start from: the shipped game data, read once with the log silenced.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/game_data_asset.h"
#include "data/legacy_import.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace ks::fuzz {

inline const Data& Shipped() {
  static const Data data = [] {
    log::SetLevel(log::Level::Off);
    Data d;
    std::string error;
    if (!LoadGameDataAsset(files::Join(ContentFolder(), kGameDataAssetPath), d, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return d;
  }();
  return data;
}

/// Imports one old-version file from a fuzz input: the first byte picks the file kind, the rest
/// is the file's text. An empty input imports nothing.
inline void ImportLegacyInput(Data& data, std::string_view input) {
  if (input.empty()) return;
  const std::string_view text = input.substr(1);
  switch (static_cast<unsigned char>(input[0]) % 4) {
    case 0:
      legacy::ImportCurrency(data, text, "CurrencyConfig.dat");
      break;
    case 1:
      legacy::ImportLevels(data, text, "LevelsConfig.dat");
      break;
    case 2:
      legacy::ImportStores(data, text, "StoreItemConfig.dat");
      break;
    default:
      legacy::ImportAchievements(data, text, "AchievementConfig.dat");
      break;
  }
}

}  // namespace ks::fuzz
