/*
 * Checks the designer data of the cupcake bakery, star badges, star popups and achievement rows,
 * and passes other component types unread. CheckRewardsContent first loads the pin table for the
 * number of levels, then gives that limit to CheckRewardComponent for the content walk. The small
 * helpers return true or report through Node::Fail, so a component stops at its first problem.
 */
#include "meta/rewards_content_check.h"

#include <string>

#include "data/my_constants.h"
#include "game/tiers.h"
#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

using content_walk::Node;

// The blank-entry test comes before the count and covers the whole list: 4 entries with one
// unnamed fail even when only 3 are needed.
bool Entries(const Node& list, size_t need, const char* what, const char* whats,
             std::string& error) {
  if (list.NamedEntries() != list.size())
    return list.Fail(error, std::string("an entry names no ") + what);
  if (list.size() >= need) return true;
  return list.Fail(error, std::to_string(list.size()) + " " + whats + ", at least " +
                              std::to_string(need) + " needed");
}

bool InRun(const Node& field, int64_t value, int64_t low, int64_t high, std::string& error) {
  if (value >= low && value <= high) return true;
  return field.Fail(error, std::to_string(value) + " is outside the levels " + std::to_string(low) +
                               " to " + std::to_string(high));
}

bool NotNegative(const Node& field, std::string& error) {
  return field.Int(0) >= 0 || field.Fail(error, "must not be negative");
}

bool CheckRewardComponent(const content_walk::Component& c, int levels, std::string& error) {
  const Node& f = c.fields;
  if (c.type == "CupCakeInfo") {
    const auto need = static_cast<size_t>(MyConstants::MaxCupCakeUpgradeLevel);
    const Node details = f["_CupCakeDetails"];
    if (details.size() < need)
      return details.Fail(error, std::to_string(details.size()) + " levels of details, " +
                                     std::to_string(need) + " needed");
    if (!NotNegative(f["cardsNeeded"], error)) return false;
    // The test looks for the timer on the bakery's own object, but the problem is reported under
    // the `_CupCakeTimer` field.
    if (!c.object.Has("CupCakeTimer"))
      return f["_CupCakeTimer"].Fail(error, "no CupCakeTimer on the bakery");
  } else if (c.type == "StarInfo") {
    const int64_t start = f["levelNoStart"].Int(1);
    const int64_t end = f["levelNoEnd"].Int(1);
    if (!InRun(f["levelNoStart"], start, 1, levels, error)) return false;
    // The start has passed by now and becomes the lower bound of the end, so a run cannot be
    // backwards: on a map of 20 levels, start 5 with end 4 fails as outside 5 to 20.
    if (!InRun(f["levelNoEnd"], end, start, levels, error)) return false;
    if (!InRun(f["levelNeeded"], f["levelNeeded"].Int(1), 1, levels, error)) return false;
    if (!NotNegative(f["cardsNeeded"], error)) return false;
  } else if (c.type == "StarPopups") {
    const auto need = static_cast<size_t>(MyConstants::maxTierCount);
    if (!Entries(f["starSpr"], need, "sprite", "sprites", error)) return false;
    if (!Entries(f["pinSpr"], need, "sprite", "sprites", error)) return false;
  } else if (c.type == "AchievementInfo") {
    const int64_t id = f["id"].Int(0);
    // A row without an id reads as 0, which is below the first achievement and fails.
    if (id < 1 || id > MyConstants::BestOfBest)
      return f["id"].Fail(error, std::to_string(id) + " names no achievement (1 to " +
                                     std::to_string(MyConstants::BestOfBest) + ")");
    if (!Entries(f["upgrade"], 3, "level", "levels", error)) return false;
    if (!Entries(f["stars"], 3, "star", "stars", error)) return false;
    if (!Entries(f["trophies"], 3, "trophy", "trophies", error)) return false;
  }
  return true;
}

}  // namespace

bool CheckRewardsContent(const std::string& contentDir, std::string& error) {
  // The runs are checked against the map's levels; a broken pin table has its own check.
  std::string pinsError;
  const auto pins = LevelPinTable::Load(contentDir, pinsError);
  // Without a pin table the limit is 1 << 30, which in practice lifts the upper bound, while the
  // lower bounds and the order of each run are still checked. `pinsError` is dropped, so this
  // check does not report the table's problem.
  const int levels = pins ? static_cast<int>(pins->levels.size()) : 1 << 30;
  return content_walk::CheckComponents(
      contentDir,
      [levels](const content_walk::Component& c, std::string& e) {
        return CheckRewardComponent(c, levels, e);
      },
      error);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (ContentCheckers::Add("meta.rewards", CheckRewardsContent), true);
}  // namespace

}  // namespace ks
