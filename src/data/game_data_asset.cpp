/*
 * Turns the JSON text of the shipped data into a Data object. The Fields overloads tell the
 * visitor which key fills which member, and nested lists are read through the overload of their
 * element type. Parsing fills a local object, which then has to pass the id check and the shape
 * check before it is moved to the caller. Loading from disk only adds the file read in front of
 * the same path.
 */
#include "data/game_data_asset.h"

#include <fmt/format.h>

#include <optional>

#include "platform/base/content_folder.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/fields.h"

namespace ks {

using Country = Data::WorldProgress::Country;
using Store = Country::Stores;
using Item = Store::StoreItem;

// The asset's records, declared beside the model they fill (the model itself knows nothing of
// files). Found by the visitor through the types' namespace.
void Fields(FieldVisitor& v, Item& item) {
  v.Required("name", item.name);
  v.Required("id", item.id);
  v("locked", item.locked);
  v.Required("unlockInLevel", item.unlockInLevel);
  v("currentUpgradeLevel", item.currentUpgradeLevel);
  v("currentTimerValue", item.currentTimerValue);
  v("currentBurnTimerValue", item.currentBurnTimerValue);
  v("currentCoinValue", item.currentCoinValue);
  v("currentQuantityValue", item.currentQuantityValue);
}

void Fields(FieldVisitor& v, Store& store) {
  v.Required("name", store.name);
  v.Required("id", store.id);
  v.Required("_StoreItem", store.storeItem);
}

void Fields(FieldVisitor& v, Country::Stars& star) {
  v.Required("name", star.name);
  v.Required("id", star.id);
  v("currentStarLevel", star.currentStarLevel);
}

void Fields(FieldVisitor& v, Country::Level& level) {
  v.Required("id", level.id);
  v("currentTierLevel", level.currentTierLevel);
  v("gotCommentCard", level.gotCommentCard);
  v("isExtraShift", level.isExtraShift);
}

void Fields(FieldVisitor& v, Country& c) {
  v.Required("name", c.name);
  v.Required("id", c.id);
  v("coins", c.coins);
  v("currentLevelNo", c.currentLevelNo);
  v("commentCardCount", c.commentCardCount);
  v.Required("_Stores", c.stores);
  v.Required("_Stars", c.stars);
  v.Required("_Levels", c.levels);
}

void Fields(FieldVisitor& v, Data::WorldProgress& w) {
  v.Required("_Countries", w.countries);
}

void Fields(FieldVisitor& v, Data::Achievement& a) {
  v.Required("name", a.name);
  v.Required("id", a.id);
  v.Required("tagline", a.tagline);
  v("currentCount", a.currentCount);
  v("currentAchievementLevel", a.currentAchievementLevel);
  v("fullyUpgraded", a.fullyUpgraded);
  v("gotReward", a.gotReward);
  v("isSingleUpgrade", a.isSingleUpgrade);
}

void Fields(FieldVisitor& v, Data::Version& version) {
  v("configVersion", version.configVersion);
  v("rewardGiven", version.rewardGiven);
}

// The two saved times are not listed, so they keep their zero value, the start of 1970, after a
// parse. All the other members are optional and keep their defaults when the key is absent.
void Fields(FieldVisitor& v, Data::MyUserStats& s) {
  v("energy", s.energy);
  v("gems", s.gems);
  v("energyTimerCountDown", s.energyTimerCountDown);
  v("isCupCakeTimerOn", s.isCupCakeTimerOn);
  v("_cupCakeBoostCurrentLevel", s._cupCakeBoostCurrentLevel);
  // Each kind supplies its own asset key, and its enum value is the array index, so the order of
  // the table does not matter.
  for (const BoostKindInfo& boost : kBoostKinds)
    v(boost.assetKey, s.boostCounts[static_cast<size_t>(boost.kind)]);
}

namespace {

// The root record. It holds a reference, so the visitor writes straight into the Data that the
// parse function owns.
struct AssetFile {
  Data& d;
  void Fields(FieldVisitor& v) {
    v("gameTitle", d.gameTitle);
    v("_Version", d.version);
    v("_MyUserStats", d.myUserStats);
    v.Required("_Worlds", d.worlds);
    v.Required("_Achievement", d.achievement);
  }
};

// Every list entry's id is its position from 1: the game finds entries by id.
template <class T>
bool IdsArePositions(const std::vector<T>& list, const std::string& at, std::string& error) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id != static_cast<int32_t>(i + 1))
      return Fail(error,
                  fmt::format("field '{}[{}].id': is {}, but must be its position {} in the list",
                              at, i, list[i].id, i + 1));
  return true;
}

// Walks the lists from the outside in and builds the path of each one, so that the error names the
// exact list, such as _Worlds._Countries[0]._Stores[1]._StoreItem.
bool CheckIds(const Data& d, std::string& error) {
  const auto& countries = d.worlds.countries;
  if (!IdsArePositions(countries, "_Worlds._Countries", error)) return false;
  for (size_t c = 0; c < countries.size(); ++c) {
    const std::string at = fmt::format("_Worlds._Countries[{}]", c);
    if (!IdsArePositions(countries[c].stores, at + "._Stores", error)) return false;
    for (size_t s = 0; s < countries[c].stores.size(); ++s)
      if (!IdsArePositions(countries[c].stores[s].storeItem,
                           fmt::format("{}._Stores[{}]._StoreItem", at, s), error))
        return false;
    if (!IdsArePositions(countries[c].stars, at + "._Stars", error)) return false;
    if (!IdsArePositions(countries[c].levels, at + "._Levels", error)) return false;
  }
  return IdsArePositions(d.achievement, "_Achievement", error);
}

// The shape the rest of the game relies on (the old version's import fills these lists).
bool CheckShape(const Data& d, std::string& err) {
  auto fail = [&err](std::string text) {
    err = std::move(text);
    return false;
  };
  // Must come first, because the next step takes entry 0 without a further test.
  if (d.worlds.countries.size() != 1)
    return fail(
        fmt::format("field '_Worlds._Countries': the game has exactly one country, found {}",
                    d.worlds.countries.size()));
  const Country& c = d.worlds.countries[0];
  // Minimum item counts for kitchens 1 to 4. They match the runs that the import of old progress
  // walks through, 9 + 15 + 15 + 16 = 55 items, so each of those rows finds its item.
  static constexpr size_t kItems[] = {9, 15, 15, 16};
  // The exact count is needed before the loop below, which indexes both the stores and kItems from
  // 0 to 3.
  if (c.stores.size() != 4)
    return fail(
        fmt::format("field '_Worlds._Countries[0]._Stores': expected the 4 kitchens, found {}",
                    c.stores.size()));
  for (size_t i = 0; i < 4; ++i)
    if (c.stores[i].storeItem.size() < kItems[i])
      return fail(
          fmt::format("field '_Worlds._Countries[0]._Stores[{}]._StoreItem': at least {} items "
                      "needed, found {}",
                      i, kItems[i], c.stores[i].storeItem.size()));
  // A minimum, so more levels are accepted. The old progress files carry 110 levels once the five
  // dropped ones are left out, and each needs an entry here.
  if (c.levels.size() < 110)
    return fail(
        fmt::format("field '_Worlds._Countries[0]._Levels': at least 110 levels needed, found {}",
                    c.levels.size()));
  if (d.achievement.size() != 18)
    return fail(fmt::format("field '_Achievement': expected the 18 achievements, found {}",
                            d.achievement.size()));
  return true;
}

}  // namespace

std::string ContentFolder() {
  return content_folder::Current();
}

bool ParseGameDataAsset(std::string_view text, std::string_view fileName, Data& out,
                        std::string* error) {
  const std::string label(fileName);
  // Filled locally so that a parse or check that fails halfway leaves the caller's object as it
  // was.
  Data d;
  AssetFile file{d};
  std::string err;
  if (!content_table::ParseInto(text, label, file, err)) {
    if (error) *error = err;
    return false;
  }
  // The ids are checked first, so when both checks would fail the id error is the one reported.
  if (!CheckIds(d, err) || !CheckShape(d, err)) {
    // The check messages start at the field, so the file label is put in front here. ParseInto was
    // already given the label, and its message is passed on as it is.
    if (error) *error = content_table::Error(label, err);
    return false;
  }
  out = std::move(d);
  return true;
}

bool LoadGameDataAsset(const std::string& path, Data& out, std::string* error) {
  // Only a failed read gives no value. An empty file gives an empty string, which goes on to the
  // parser and is judged there.
  const std::optional<std::string> text = files::ReadAll(path);
  if (!text) {
    if (error) *error = fmt::format("{}: the game data file is missing or cannot be read", path);
    return false;
  }
  // The full path doubles as the file name in parse errors.
  return ParseGameDataAsset(*text, path, out, error);
}

}  // namespace ks
