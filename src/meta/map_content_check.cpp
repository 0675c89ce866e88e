/*
 * Checks the designer data of three component types of the map and passes every other type unread.
 * CheckMapContent hands CheckMapComponent to the content walk; a broken rule returns false through
 * Node::Fail, which words the problem in `error`. The check is registered as "meta.map" while the
 * program's globals are initialised.
 */
#include "meta/map_content_check.h"

#include "data/my_constants.h"
#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

bool CheckMapComponent(const content_walk::Component& c, std::string& error) {
  const content_walk::Node& f = c.fields;
  if (c.type == "LevelInfo") {
    const size_t tiers = f["_Tiers"].size();
    const auto need = static_cast<size_t>(MyConstants::maxTierCount);
    if (tiers < need)
      return f["_Tiers"].Fail(
          error, std::to_string(tiers) + " tiers, " + std::to_string(need) + " needed");
    if (!f["commentCardImg"].IsSet()) return f["commentCardImg"].Fail(error, "no badge");
  } else if (c.type == "SelectionHandlerForNew") {
    const size_t restaurants = f["Resturents"].size();
    // Entry i of each list belongs to restaurant i, so the lengths must match exactly: with 4
    // restaurants, 5 labels fail just as 3 do.
    for (const char* name : {"Panals", "RotatingPoints", "TextMeshpro"}) {
      const size_t n = f[name].size();
      if (n == restaurants) continue;
      return f[name].Fail(error, std::to_string(n) + " entries for " + std::to_string(restaurants) +
                                     " restaurants in 'Resturents'");
    }
  } else if (c.type == "UIHandlerSelection") {
    const size_t sprites = f["pinSprites"].size();
    // Tiers won run from 0 up to maxTierCount, so a cap of 3 needs 4 sprites.
    const auto need = static_cast<size_t>(MyConstants::maxTierCount) + 1;
    if (sprites < need)
      return f["pinSprites"].Fail(error, std::to_string(sprites) + " sprites, at least " +
                                             std::to_string(need) + " needed");
  }
  return true;
}

}  // namespace

bool CheckMapContent(const std::string& contentDir, std::string& error) {
  return content_walk::CheckComponents(contentDir, CheckMapComponent, error);
}

void RegisterMapContentChecks() {
  ContentCheckers::Add("meta.map", CheckMapContent);
}

namespace {
[[maybe_unused]] const bool kRegistered = (RegisterMapContentChecks(), true);
}

}  // namespace ks
