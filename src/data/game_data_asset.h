#pragma once
// The shipped game data: content/data/game-data.json, read at start into Data before the save
// file is applied. Its shape follows Data field for field:
//
//   { "gameTitle": text,
//     "_Version": { "configVersion": number, "rewardGiven": bool },            (optional)
//     "_MyUserStats": { "energy": int, "gems": int, ... },                     (optional)
//     "_Worlds": { "_Countries": [ { "name", "id", "coins", "currentLevelNo", "commentCardCount",
//         "_Stores": [ { "name", "id", "_StoreItem": [ { "name", "id", "locked", "unlockInLevel",
//             "currentUpgradeLevel", "currentTimerValue", "currentBurnTimerValue",
//             "currentCoinValue", "currentQuantityValue" } ] } ],
//         "_Stars": [ { "name", "id", "currentStarLevel" } ],
//         "_Levels": [ { "id", "currentTierLevel", "gotCommentCard", "isExtraShift" } ] } ] },
//     "_Achievement": [ { "name", "id", "tagline", "currentCount", "currentAchievementLevel",
//         "fullyUpgraded", "gotReward", "isSingleUpgrade" } ] }
//
// Names, ids, taglines and "unlockInLevel" are required; progress numbers and flags default to
// 0 / false. Every list entry's id must be its 1-based position. The game needs one country with
// four stores of at least 9, 15, 15 and 16 items, at least 110 levels and the 18 achievements.
#include <string>
#include <string_view>

#include "data/game_data.h"

namespace ks {

/// Where the asset lives inside the content folder.
inline constexpr std::string_view kGameDataAssetPath = "data/game-data.json";

/// The content folder of the process (platform/content_folder.h): the one resolved at start.
std::string ContentFolder();

/// Parses the asset text into `out`. On failure `out` is unchanged, the result is false and
/// `error` names the file and the field ("game-data.json: achievement[3].tagline: missing").
bool ParseGameDataAsset(std::string_view text, std::string_view fileName, Data& out,
                        std::string* error = nullptr);
/// Reads and parses the asset file.
bool LoadGameDataAsset(const std::string& path, Data& out, std::string* error = nullptr);

}  // namespace ks
