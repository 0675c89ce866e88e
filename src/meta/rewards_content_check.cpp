/*
 * Checks the reward components of the content files against the level count and the constants of
 * the game. The level count comes from the pin table once per run and is passed to
 * CheckRewardComponent with every component. That function picks its rules by type name and stops
 * at the first broken one, while the small helpers each test one rule and word its message. Types
 * without rules pass.
 */
#include "meta/rewards_content_check.h"

#include <string>

#include "data/my_constants.h"
#include "game/tiers.h"
#include "meta/content_objects.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

using nlohmann::json;

/// An integer field as the file holds it, or `otherwise` when it is absent (the C++ default).
long long IntField(const json& fields, const char* field, long long otherwise) {
  // A value of another type, such as a number written as a string, also gives the fallback.
  if (!fields.is_object() || !fields.contains(field) || !fields[field].is_number())
    return otherwise;
  // Read as a double and cut towards zero: 5.0 gives 5 and 3.7 gives 3.
  return static_cast<long long>(fields[field].get<double>());
}

// Passes when at least `need` entries exist and none is empty; extra entries must be filled too.
bool Entries(const content::ComponentAt& at, const char* field, size_t need, const char* what,
             const char* whats, std::string& error) {
  size_t total = 0;
  const size_t named = content::NamedEntries(at.fields, field, &total);
  if (named >= need && named == total) return true;
  // An empty entry is reported before a short list: with 3 needed, 2 present and 1 of them named,
  // the message is about the unnamed entry.
  if (named != total) {
    error = content::FieldLabel(at, field) + "an entry names no " + what;
    return false;
  }
  error = content::FieldLabel(at, field) + std::to_string(total) + " " + whats + ", at least " +
          std::to_string(need) + " needed";
  return false;
}

// False for a null object, so a failed lookup by path reads as a missing component.
bool HasComponent(const json* object, const std::string& type) {
  if (!object || !object->contains("components")) return false;
  for (const json& c : (*object)["components"])
    if (c.value("type", "") == type) return true;
  return false;
}

// Both ends are included; the message quotes the value and the range it missed.
bool InRun(const content::ComponentAt& at, const char* field, long long value, long long low,
           long long high, std::string& error) {
  if (value >= low && value <= high) return true;
  error = content::FieldLabel(at, field) + std::to_string(value) + " is outside the levels " +
          std::to_string(low) + " to " + std::to_string(high);
  return false;
}

bool CheckRewardComponent(const content::ComponentAt& at, int levels, std::string& error) {
  if (at.type == "CupCakeInfo") {
    const auto need = static_cast<size_t>(MyConstants::MaxCupCakeUpgradeLevel);
    size_t total = 0;
    // Only the total matters here, so the named count is dropped and empty entries are not
    // reported.
    content::NamedEntries(at.fields, "_CupCakeDetails", &total);
    if (total < need) {
      error = content::FieldLabel(at, "_CupCakeDetails") + std::to_string(total) +
              " levels of details, " + std::to_string(need) + " needed";
      return false;
    }
    if (IntField(at.fields, "cardsNeeded", 0) < 0) {
      error = content::FieldLabel(at, "cardsNeeded") + "must not be negative";
      return false;
    }
    // The timer must sit on the same object as the CupCakeInfo, which is looked up by its path in
    // the document.
    if (!HasComponent(content::FindObject(at.document, json(at.path)), "CupCakeTimer")) {
      error = content::FieldLabel(at, "_CupCakeTimer") + "no CupCakeTimer on the bakery";
      return false;
    }
  } else if (at.type == "StarInfo") {
    const long long start = IntField(at.fields, "levelNoStart", 1);
    const long long end = IntField(at.fields, "levelNoEnd", 1);
    if (!InRun(at, "levelNoStart", start, 1, levels, error)) return false;
    // Start has been checked by now and serves as the lower bound. With 40 levels, a run from 12
    // to 9 fails as outside 12 to 40, while 12 to 12 is a valid run of one level.
    if (!InRun(at, "levelNoEnd", end, start, levels, error)) return false;
    if (!InRun(at, "levelNeeded", IntField(at.fields, "levelNeeded", 1), 1, levels, error))
      return false;
    if (IntField(at.fields, "cardsNeeded", 0) < 0) {
      error = content::FieldLabel(at, "cardsNeeded") + "must not be negative";
      return false;
    }
  } else if (at.type == "StarPopups") {
    const auto need = static_cast<size_t>(MyConstants::maxTierCount);
    if (!Entries(at, "starSpr", need, "sprite", "sprites", error)) return false;
    if (!Entries(at, "pinSpr", need, "sprite", "sprites", error)) return false;
  } else if (at.type == "AchievementInfo") {
    const long long id = IntField(at.fields, "id", 0);
    // An absent id reads as 0 and fails here.
    if (id < 1 || id > MyConstants::BestOfBest) {
      error = content::FieldLabel(at, "id") + std::to_string(id) + " names no achievement (1 to " +
              std::to_string(MyConstants::BestOfBest) + ")";
      return false;
    }
    if (!Entries(at, "upgrade", 3, "level", "levels", error)) return false;
    if (!Entries(at, "stars", 3, "star", "stars", error)) return false;
    if (!Entries(at, "trophies", 3, "trophy", "trophies", error)) return false;
  }
  return true;
}

}  // namespace

bool CheckRewardsContent(const std::string& contentDir, std::string& error) {
  // The runs are checked against the map's levels; a broken pin table has its own check.
  std::string pinsError;
  const auto pins = LevelPinTable::Load(contentDir, pinsError);
  // Without a pin table the limit is about a billion, so the upper bound does not produce a second
  // error for the same broken table.
  const int levels = pins ? static_cast<int>(pins->levels.size()) : 1 << 30;
  // CheckComponents calls back with a component and an error only, so the lambda carries the level
  // count along.
  return content::CheckComponents(
      contentDir,
      [levels](const content::ComponentAt& at, std::string& e) {
        return CheckRewardComponent(at, levels, e);
      },
      error);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (ContentCheckers::Add("meta.rewards", CheckRewardsContent), true);
}  // namespace

}  // namespace ks
