#pragma once
// What both fuzzers start from: the shipped game data, read once with the log silenced.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/game_data_asset.h"
#include "platform/files.h"
#include "platform/log.h"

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

}  // namespace ks::fuzz
