/*
 * Reads the table of level pins, checks it as a whole and answers lookups in it. Load fetches the
 * file's text and hands it to Parse, which fills the records through their Fields methods and then
 * runs CheckTable; a table reaches the caller only when both steps succeed. Find relies on that
 * check, since it turns a level number straight into a position. CurrentTierNo stands apart: it
 * takes the player's progress from the game data, not from the table.
 */
#include "game/tiers.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/content_table.h"

namespace ks {

// A value outside the enum also falls through to the empty result, and CheckTable uses that to
// refuse a pin whose kitchen has no scene.
std::string_view KitchenSceneName(Kitchen kitchen) {
  switch (kitchen) {
    case Kitchen::DonutGP:
      return MyConstants::DonutGP;
    case Kitchen::BurgerGP:
      return MyConstants::BurgerGP;
    case Kitchen::BreakfastGP:
      return MyConstants::BreakfastGP;
    case Kitchen::SteakGP:
      return MyConstants::SteakGP;
    case Kitchen::None:
      break;
  }
  return {};
}

// Every value but Timer reads as the customer type; CheckTable has already refused other values in
// a loaded table.
std::string_view TypeText(Tiers::Type type) {
  return type == Tiers::Type::Timer ? MyConstants::TimerType : MyConstants::CustomerType;
}

void Tiers::Fields(FieldVisitor& v) {
  v("coins", coins);
  v("likes", likes);
  v("dish", dish);
  v("type", type);
  v("goal", goal);
  v("countDown", countDown);
  v("commentCard", commentCard);
  v("timer", timer);
  v("targetTypeSprite", targetTypeSprite);
  v("dontTrash", dontTrash);
  v("dontBurn", dontBurn);
  v("dontLooseCustomer", dontLooseCustomer);
}

void LevelPin::Fields(FieldVisitor& v) {
  v("id", id);
  v("kitchen", kitchen);
  // The key in the content file is "_Tiers", unlike the member's name, and the error texts below
  // use the same spelling.
  v("_Tiers", tiers);
}

// Looks the level up in the current country only. Missing game data, no current country and an
// unknown level all give 0, the same answer as a level with no tier won.
int LevelPin::CurrentTierNo() const {
  if (!DataManager::Instance) return 0;
  auto* country = DataManager::Instance->data.CurrentCountry();
  auto* level = country ? country->LevelById(id) : nullptr;
  return level ? level->CurrentTierLevel() : 0;
}

namespace {

// Gives the parser a root object with the one key "levels". It holds a reference, so parsing
// writes straight into the caller's vector.
struct TableFields {
  std::vector<LevelPin>& levels;
  void Fields(FieldVisitor& v) { v("levels", levels); }
};

// The rules the shift and the map rely on: ids in order, a restaurant for every pin, three
// tiers each, one target kind per tier, a positive countdown and a type the shift knows.
bool CheckTable(const std::vector<LevelPin>& levels, std::string& error) {
  if (levels.empty()) return Fail(error, "field 'levels': no level pins");
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelPin& pin = levels[i];
    // The quote opened here is closed by each message, giving for example: field 'levels[2].id': 5
    // where 3 was expected.
    std::string at = "field 'levels[" + std::to_string(i) + "]";
    // Ids 1, 2, 2 fail at index 2, where 3 is expected, so this one test rules out gaps,
    // duplicates and wrong order.
    if (pin.id != static_cast<int>(i) + 1)
      return Fail(error, at + ".id': " + std::to_string(pin.id) + " where " +
                             std::to_string(i + 1) + " was expected (ids are positions from 1)");
    if (pin.kitchen == Kitchen::None || KitchenSceneName(pin.kitchen).empty())
      return Fail(error, at + ".kitchen': no restaurant");
    // More tiers than the minimum are accepted, and the loop below checks the extra ones as well.
    if (pin.tiers.size() < static_cast<size_t>(MyConstants::maxTierCount))
      return Fail(error, at + "._Tiers': " + std::to_string(pin.tiers.size()) + " tiers, " +
                             std::to_string(MyConstants::maxTierCount) + " needed");
    for (size_t t = 0; t < pin.tiers.size(); ++t) {
      const Tiers& tier = pin.tiers[t];
      std::string tat = at + "._Tiers[" + std::to_string(t) + "]";
      // Each flag counts as 0 or 1, so a tier with no target gives 0 and one with both coins and
      // likes gives 2; both are refused.
      int kinds = int(tier.coins) + int(tier.likes) + int(tier.dish);
      if (kinds != 1)
        return Fail(error, tat + "': exactly one of coins, likes, dish must be set (" +
                               std::to_string(kinds) + " are)");
      if (tier.type != Tiers::Type::Customer && tier.type != Tiers::Type::Timer)
        return Fail(error, tat + ".type': unknown tier type " +
                               std::to_string(static_cast<int>(tier.type)));
      if (tier.countDown <= 0) return Fail(error, tat + ".countDown': must be above 0");
      // A goal of 0 passes, while a countdown of 0 does not.
      if (tier.goal < 0) return Fail(error, tat + ".goal': must not be negative");
    }
  }
  return true;
}

}  // namespace

std::optional<LevelPinTable> LevelPinTable::Parse(std::string_view text, const std::string& label,
                                                  std::string& error) {
  LevelPinTable table;
  TableFields fields{table.levels};
  if (!content_table::ParseInto(text, label, fields, error)) return std::nullopt;
  // The check writes to its own string so that the label can be put in front of the message.
  if (std::string bad; !CheckTable(table.levels, bad)) {
    error = label + ": " + bad;
    return std::nullopt;
  }
  return table;
}

std::optional<LevelPinTable> LevelPinTable::Load(const std::string& contentDir,
                                                 std::string& error) {
  const std::string path = files::Join(contentDir, kFile);
  auto text = files::ReadAll(path);
  if (!text) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // The path serves as the label, so content errors name the file just as the read error above
  // does.
  return Parse(*text, path, error);
}

// Level 1 is entry 0. The pointer leads into the table's own vector and is good only while that
// table lives and its list is unchanged.
const LevelPin* LevelPinTable::Find(int id) const {
  if (id < 1 || id > static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(id - 1)];
}

}  // namespace ks
