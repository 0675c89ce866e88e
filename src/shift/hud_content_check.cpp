/*
 * Checks that HUD and wheel components in the content files carry enough array entries for the
 * game's reads by position. The folder listing yields files, each file is parsed and its object
 * tree walked, and each component is compared with a fixed table of needs. The first shortfall
 * ends the whole walk with a message. Files that cannot be listed, read or parsed pass here. The
 * checker registers itself during static initialisation.
 */
#include "shift/hud_content_check.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

using nlohmann::json;

/// The arrays a component needs, with the fewest entries the game reads.
struct Need {
  std::string_view component;
  std::string_view field;
  size_t entries;
  bool exact;  ///< the wheel's tables must hold exactly five
};

// One row per required array; a component type may have several rows, and all of them are applied
// to it. A new requirement needs only a new row.
constexpr Need kNeeds[] = {
    {"RewardArrowRotation", "boundaryAngles", 5, true},
    {"RewardArrowRotation", "multiplierValues", 5, true},
    {"RewardArrowRotation", "multiplierTexts", 5, true},
    {"UIHandlerGP", "countDownTypeSprites", 2, false},
    {"UIHandlerGP", "targetTypeSprite", 3, false},
    {"UIHandlerGP", "conditionsSprite", 3, false},
    {"UIHandlerGP", "CardsGOArray", 3, false},
};

// Walks depth first and builds a slash-separated path of object names on the way down, so a
// message can point to "Canvas/TopBar" instead of a bare name. False means that the error is
// filled in and the callers must stop.
bool CheckObject(const json& o, const std::string& file, const std::string& parent,
                 std::string& error) {
  if (!o.is_object()) return true;
  const std::string name = o.value("name", std::string("?"));
  const std::string path = parent.empty() ? name : parent + "/" + name;
  if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
    for (const json& c : *comps) {
      if (!c.is_object()) continue;
      const std::string type = c.value("type", std::string());
      for (const Need& n : kNeeds) {
        if (type != n.component) continue;
        // The key is asked for before indexing because operator[] on a const json object must not
        // be used with a missing key.
        const json* fields = c.contains("fields") ? &c["fields"] : nullptr;
        const json* value =
            fields && fields->contains(n.field) ? &(*fields)[std::string(n.field)] : nullptr;
        // A missing field, or one that is not an array, counts as zero entries and so fails each
        // row of the table.
        const size_t have = value && value->is_array() ? value->size() : 0;
        // For an exact row of 5, both 4 and 6 entries fail; for an "at least 2" row, 1 fails while
        // 2 and 3 pass.
        if (have == n.entries || (!n.exact && have > n.entries)) continue;
        return Fail(error, file + ": object '" + path + "': component " + type + ": field '" +
                               std::string(n.field) + "': needs " + (n.exact ? "" : "at least ") +
                               std::to_string(n.entries) + " entries, has " + std::to_string(have));
      }
    }
  }
  if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
    for (const json& k : *kids)
      if (!CheckObject(k, file, path, error)) return false;
  return true;
}

bool CheckFile(const std::filesystem::path& file, const std::string& label, bool scene,
               std::string& error) {
  auto text = files::ReadAll(file.string());
  if (!text) return true;
  // Bad JSON is the scene loader's to report.
  json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) return true;
  // A template's document is itself the root object, whereas a scene keeps its roots in an
  // "objects" array.
  if (!scene) return CheckObject(doc, label, "", error);
  if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
    for (const json& o : *objects)
      if (!CheckObject(o, label, "", error)) return false;
  return true;
}

}  // namespace

bool CheckHudContent(const std::string& contentDir, std::string& error) {
  std::vector<scene_files::ContentFile> found;
  // A folder that cannot be listed is the scene check's to report.
  if (std::string unlisted; !scene_files::ListFiles(contentDir, found, unlisted)) return true;
  for (const scene_files::ContentFile& f : found)
    if (!CheckFile(f.path, "content/" + f.relative, f.kind == scene_files::Kind::Scene, error))
      return false;
  return true;
}

void RegisterHudContentChecks() {
  ContentCheckers::Add("shift.hud", CheckHudContent);
}

namespace {
// The comma expression runs the registration while this constant is initialised, so no other code
// has to call it.
[[maybe_unused]] const bool kRegistered = (RegisterHudContentChecks(), true);
}

}  // namespace ks
