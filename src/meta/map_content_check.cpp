/*
 * Checks map components in the content files against the list sizes the map code indexes by.
 * CheckComponents hands each component to CheckMapComponent, which picks its rules by type name
 * and passes types it does not know. A failed rule writes its message and returns false at once.
 */
#include "meta/map_content_check.h"

#include "data/my_constants.h"
#include "meta/content_objects.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

// A missing field or one that is not an array counts as 0. Null entries are counted, since only
// the length is read.
size_t Entries(const nlohmann::json& fields, const char* field) {
  if (!fields.is_object() || !fields.contains(field)) return 0;
  const nlohmann::json& v = fields[field];
  return v.is_array() ? v.size() : 0;
}

bool IsSet(const nlohmann::json& fields, const char* field) {
  return fields.is_object() && fields.contains(field) && !fields[field].is_null();
}

bool CheckMapComponent(const content::ComponentAt& at, std::string& error) {
  if (at.type == "LevelInfo") {
    const size_t tiers = Entries(at.fields, "_Tiers");
    const auto need = static_cast<size_t>(MyConstants::maxTierCount);
    if (tiers < need) {
      error = content::FieldLabel(at, "_Tiers") + std::to_string(tiers) + " tiers, " +
              std::to_string(need) + " needed";
      return false;
    }
    if (!IsSet(at.fields, "commentCardImg")) {
      error = content::FieldLabel(at, "commentCardImg") + "no badge";
      return false;
    }
  } else if (at.type == "SelectionHandlerForNew") {
    const size_t restaurants = Entries(at.fields, "Resturents");
    // These lists are read with the restaurant's index, so their lengths must match exactly: 4
    // restaurants with 3 or 5 panels fail.
    for (const char* f : {"Panals", "RotatingPoints", "TextMeshpro"}) {
      const size_t n = Entries(at.fields, f);
      if (n == restaurants) continue;
      error = content::FieldLabel(at, f) + std::to_string(n) + " entries for " +
              std::to_string(restaurants) + " restaurants in 'Resturents'";
      return false;
    }
  } else if (at.type == "UIHandlerSelection") {
    const size_t sprites = Entries(at.fields, "pinSprites");
    // One more than the tier count, because a pin with no tiers won uses sprite 0.
    const auto need = static_cast<size_t>(MyConstants::maxTierCount) + 1;
    if (sprites < need) {
      error = content::FieldLabel(at, "pinSprites") + std::to_string(sprites) +
              " sprites, at least " + std::to_string(need) + " needed";
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckMapContent(const std::string& contentDir, std::string& error) {
  return content::CheckComponents(contentDir, CheckMapComponent, error);
}

void RegisterMapContentChecks() {
  ContentCheckers::Add("meta.map", CheckMapContent);
}

namespace {
// The initialiser runs for its side effect, registering the check at static initialisation.
[[maybe_unused]] const bool kRegistered = (RegisterMapContentChecks(), true);
}

}  // namespace ks
