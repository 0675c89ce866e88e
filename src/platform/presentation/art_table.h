#pragma once
// content/art.json: the look of sprites whose table entry names a picture file the game does
// not ship, and a tint that multiplies the renderer's colour:
//
//   {"art": [{"sprite": "Coin", "emoji": "1FA99"},
//            {"sprite": "Plate", "shape": "circle", "tint": "#FFF6EC"}]}
//
// content/kitchen-art.json (the kitchens' looks, generated) has the same shape; a sprite is
// listed in one of the two files only. Each entry names a sprite of the sprite tables and
// exactly one of "emoji", "shape" or "svg" (a file under the content folder's art/, drawn at
// the window's resolution; see art_source.h). Read below any drawing backend, so
// `--check-content` checks it headless.
#include <map>
#include <optional>
#include <string>

#include "platform/base/math.h"

namespace ks {

class PresentationContent;

/// The look art.json gives one sprite.
struct ArtOverride {
  std::string source;  ///< "emoji:...", "shape:..." or an .svg file under art/
  Color tint = Color::White();
};

using ArtTable = std::map<std::string, ArtOverride, std::less<>>;

/// The files of the table: written by hand, then by the kitchen generator.
inline constexpr const char* kArtTableFiles[] = {"art.json", "kitchen-art.json"};

/// Every SVG the table names exists under `contentDir`'s art/, parses and has a sane size;
/// else false with the error line naming `fileName`, the sprite and the field.
bool CheckArtFiles(const ArtTable& table, const std::string& contentDir,
                   const std::string& fileName, std::string& error);

/// Reads art.json and kitchen-art.json (an absent file is an empty table). Nullopt with `error`
/// naming the file, the entry and the field, or both files for a sprite listed in each.
std::optional<ArtTable> LoadArtTable(const std::string& contentDir, std::string& error);
std::optional<ArtTable> ParseArtTable(const std::string& text, const std::string& fileName,
                                      std::string& error);
/// Every entry names a sprite of `content`; else false with the error line (naming `fileName`)
/// in `error`.
bool CheckArtTable(const ArtTable& table, const PresentationContent& content,
                   const std::string& fileName, std::string& error);

}  // namespace ks
