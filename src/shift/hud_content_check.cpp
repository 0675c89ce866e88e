/*
 * Compares the length of designer-filled arrays with a table of needs, for each component the
 * content walk hands over. A row that is not met fails the check with a message on the offending
 * field, and registration happens during static initialization.
 */
#include "shift/hud_content_check.h"

#include <string_view>

#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

/// The arrays a component needs, with the fewest entries the game reads.
struct Need {
  std::string_view component;
  std::string_view field;
  size_t entries;
  bool exact;  ///< the wheel's tables must hold exactly five
};

constexpr Need kNeeds[] = {
    {"RewardArrowRotation", "boundaryAngles", 5, true},
    {"RewardArrowRotation", "multiplierValues", 5, true},
    {"RewardArrowRotation", "multiplierTexts", 5, true},
    {"UIHandlerGP", "countDownTypeSprites", 2, false},
    {"UIHandlerGP", "targetTypeSprite", 3, false},
    {"UIHandlerGP", "conditionsSprite", 3, false},
    {"UIHandlerGP", "CardsGOArray", 3, false},
};

bool CheckHudComponent(const content_walk::Component& c, std::string& error) {
  for (const Need& n : kNeeds) {
    // One type has several rows, so a satisfied row moves on to the next instead of returning.
    if (c.type != n.component) continue;
    const content_walk::Node list = c.fields[n.field];
    // For example, 4 targetTypeSprite entries pass and 2 fail with "needs at least 3 entries, has
    // 2", while 6 boundaryAngles fail because that row is exact.
    if (list.size() == n.entries || (!n.exact && list.size() > n.entries)) continue;
    return list.Fail(error, std::string("needs ") + (n.exact ? "" : "at least ") +
                                std::to_string(n.entries) + " entries, has " +
                                std::to_string(list.size()));
  }
  return true;
}

}  // namespace

bool CheckHudContent(const std::string& contentDir, std::string& error) {
  return content_walk::CheckComponents(contentDir, CheckHudComponent, error);
}

void RegisterHudContentChecks() {
  ContentCheckers::Add("shift.hud", CheckHudContent);
}

namespace {
[[maybe_unused]] const bool kRegistered = (RegisterHudContentChecks(), true);
}

}  // namespace ks
