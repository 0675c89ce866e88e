#include "data/game_data_asset.h"

#include <fmt/format.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/files.h"

namespace ks {
namespace {

using nlohmann::json;

// Reads typed fields of one JSON object; the first problem is kept with its field path.
class Fields {
 public:
  Fields(const json& object, std::string path, std::string& error)
      : object_(object), path_(std::move(path)), error_(error) {}

  bool Text(std::string_view key, std::string& out, bool required = true) {
    const json* v = Find(key, required);
    if (!v) return Ok();
    if (!v->is_string()) return Fail(key, "expected a text");
    out = v->get<std::string>();
    return true;
  }
  bool Int(std::string_view key, int32_t& out, bool required = false) {
    const json* v = Find(key, required);
    if (!v) return Ok();
    if (!v->is_number_integer()) return Fail(key, "expected an integer");
    const auto n = v->get<int64_t>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      return Fail(key, "integer out of range");
    out = static_cast<int32_t>(n);
    return true;
  }
  bool Float(std::string_view key, float& out) {
    const json* v = Find(key, false);
    if (!v) return Ok();
    if (!v->is_number()) return Fail(key, "expected a number");
    out = v->get<float>();
    return true;
  }
  bool Double(std::string_view key, double& out) {
    const json* v = Find(key, false);
    if (!v) return Ok();
    if (!v->is_number()) return Fail(key, "expected a number");
    out = v->get<double>();
    return true;
  }
  bool Bool(std::string_view key, bool& out) {
    const json* v = Find(key, false);
    if (!v) return Ok();
    if (!v->is_boolean()) return Fail(key, "expected true or false");
    out = v->get<bool>();
    return true;
  }
  /// A list whose entries are objects; `each(entry, path, index)` reads one.
  template <class T, class F>
  bool List(std::string_view key, std::vector<T>& out, F each) {
    const json* v = Find(key, true);
    if (!v) return false;
    if (!v->is_array()) return Fail(key, "expected a list");
    std::vector<T> items(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
      const std::string at = Path(key) + fmt::format("[{}]", i);
      if (!(*v)[i].is_object()) return Error(at, "expected an object");
      if (!each((*v)[i], at, i, items[i])) return false;
    }
    out = std::move(items);
    return true;
  }
  /// The object under `key` (optional ones give nullptr without an error).
  const json* Object(std::string_view key, bool required) {
    const json* v = Find(key, required);
    if (!v) return nullptr;
    if (!v->is_object()) {
      Fail(key, "expected an object");
      return nullptr;
    }
    return v;
  }
  /// Checks that the entry's "id" equals its position + 1.
  bool IdIsPosition(std::string_view key, int32_t id, size_t index) {
    if (id != static_cast<int32_t>(index + 1))
      return Fail(key,
                  fmt::format("is {}, but must be its position {} in the list", id, index + 1));
    return true;
  }
  std::string Path(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }
  bool Error(const std::string& at, std::string_view what) {
    if (error_.empty()) error_ = at + ": " + std::string(what);
    return false;
  }
  bool failed() const { return !error_.empty(); }

 private:
  const json* Find(std::string_view key, bool required) {
    auto it = object_.find(key);
    if (it == object_.end()) {
      if (required) Fail(key, "missing");
      return nullptr;
    }
    return &*it;
  }
  bool Ok() const { return error_.empty(); }
  bool Fail(std::string_view key, std::string_view what) { return Error(Path(key), what); }

  const json& object_;
  std::string path_;
  std::string& error_;
};

using Country = Data::World::Country;
using Store = Country::Stores;
using Item = Store::StoreItem;

bool ReadItem(const json& j, const std::string& at, size_t index, Item& item, std::string& err) {
  Fields f(j, at, err);
  return f.Text("name", item.name) && f.Int("id", item.id, true) &&
         f.IdIsPosition("id", item.id, index) && f.Bool("locked", item.locked) &&
         f.Int("unlockInLevel", item.unlockInLevel, true) &&
         f.Int("currentUpgradeLevel", item.currentUpgradeLevel) &&
         f.Int("currentTimerValue", item.currentTimerValue) &&
         f.Int("currentBurnTimerValue", item.currentBurnTimerValue) &&
         f.Int("currentCoinValue", item.currentCoinValue) &&
         f.Int("currentQuantityValue", item.currentQuantityValue);
}

bool ReadStore(const json& j, const std::string& at, size_t index, Store& store, std::string& err) {
  Fields f(j, at, err);
  return f.Text("name", store.name) && f.Int("id", store.id, true) &&
         f.IdIsPosition("id", store.id, index) &&
         f.List("_StoreItem", store._StoreItem,
                [&err](const json& e, const std::string& p, size_t i, Item& item) {
                  return ReadItem(e, p, i, item, err);
                });
}

bool ReadCountry(const json& j, const std::string& at, size_t index, Country& c, std::string& err) {
  Fields f(j, at, err);
  if (!(f.Text("name", c.name) && f.Int("id", c.id, true) && f.IdIsPosition("id", c.id, index) &&
        f.Int("coins", c.coins) && f.Int("currentLevelNo", c.currentLevelNo) &&
        f.Int("commentCardCount", c.commentCardCount)))
    return false;
  if (!f.List("_Stores", c._Stores,
              [&err](const json& e, const std::string& p, size_t i, Store& s) {
                return ReadStore(e, p, i, s, err);
              }))
    return false;
  if (!f.List("_Stars", c._Stars,
              [&err](const json& e, const std::string& p, size_t i, Country::Stars& s) {
                Fields g(e, p, err);
                return g.Text("name", s.name) && g.Int("id", s.id, true) &&
                       g.IdIsPosition("id", s.id, i) &&
                       g.Int("currentStarLevel", s.currentStarLevel);
              }))
    return false;
  return f.List("_Levels", c._Levels,
                [&err](const json& e, const std::string& p, size_t i, Country::Level& l) {
                  Fields g(e, p, err);
                  return g.Int("id", l.id, true) && g.IdIsPosition("id", l.id, i) &&
                         g.Int("currentTierLevel", l.currentTierLevel) &&
                         g.Bool("gotCommentCard", l.gotCommentCard) &&
                         g.Bool("isExtraShift", l.isExtraShift);
                });
}

bool ReadAchievement(const json& j, const std::string& at, size_t index, Data::Achievement& a,
                     std::string& err) {
  Fields f(j, at, err);
  return f.Text("name", a.name) && f.Int("id", a.id, true) && f.IdIsPosition("id", a.id, index) &&
         f.Text("tagline", a.tagline) && f.Int("currentCount", a.currentCount) &&
         f.Int("currentAchievementLevel", a.currentAchievementLevel) &&
         f.Bool("fullyUpgraded", a.fullyUpgraded) && f.Bool("gotReward", a.gotReward) &&
         f.Bool("isSingleUpgrade", a.isSingleUpgrade);
}

bool ReadStats(const json& j, Data::MyUserStats& s, std::string& err) {
  Fields f(j, "_MyUserStats", err);
  if (!(f.Int("energy", s.energy) && f.Int("gems", s.gems) &&
        f.Double("energyTimerCountDown", s.energyTimerCountDown) &&
        f.Bool("isCupCakeTimerOn", s.isCupCakeTimerOn) &&
        f.Int("_cupCakeBoostCurrentLevel", s._cupCakeBoostCurrentLevel)))
    return false;
  for (const BoostKindInfo& boost : kBoostKinds)
    if (!f.Int(boost.assetKey, s.boostCounts[static_cast<size_t>(boost.kind)])) return false;
  return true;
}

// The shape the rest of the game relies on (the old version's import fills these lists).
bool CheckShape(const Data& d, std::string& err) {
  auto fail = [&err](std::string text) {
    err = std::move(text);
    return false;
  };
  if (d._Worlds._Countries.size() != 1)
    return fail(fmt::format("_Worlds._Countries: the game has exactly one country, found {}",
                            d._Worlds._Countries.size()));
  const Country& c = d._Worlds._Countries[0];
  static constexpr size_t kItems[] = {9, 15, 15, 16};
  if (c._Stores.size() != 4)
    return fail(fmt::format("_Worlds._Countries[0]._Stores: expected the 4 kitchens, found {}",
                            c._Stores.size()));
  for (size_t i = 0; i < 4; ++i)
    if (c._Stores[i]._StoreItem.size() < kItems[i])
      return fail(
          fmt::format("_Worlds._Countries[0]._Stores[{}]._StoreItem: at least {} items "
                      "needed, found {}",
                      i, kItems[i], c._Stores[i]._StoreItem.size()));
  if (c._Levels.size() < 110)
    return fail(fmt::format("_Worlds._Countries[0]._Levels: at least 110 levels needed, found {}",
                            c._Levels.size()));
  if (d._Achievement.size() != 18)
    return fail(
        fmt::format("_Achievement: expected the 18 achievements, found {}", d._Achievement.size()));
  return true;
}

}  // namespace

std::string ContentFolder() {
  if (const char* env = std::getenv("KITCHEN_SHIFT_CONTENT_DIR"); env && *env) return env;
#ifdef KS_SOURCE_CONTENT_DIR
  return KS_SOURCE_CONTENT_DIR;
#else
  return "content";
#endif
}

bool ParseGameDataAsset(std::string_view text, std::string_view fileName, Data& out,
                        std::string* error) {
  std::string err;
  auto finish = [&](bool ok) {
    if (!ok && error) *error = fmt::format("{}: {}", fileName, err);
    return ok;
  };
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    err = e.what();  // names the byte where the text went wrong
    return finish(false);
  }
  if (!root.is_object()) {
    err = "the top level must be an object";
    return finish(false);
  }

  Data d;
  Fields top(root, "", err);
  if (!top.Text("gameTitle", d.gameTitle, false)) return finish(false);
  if (const json* v = top.Object("_Version", false)) {
    Fields f(*v, "_Version", err);
    if (!f.Float("configVersion", d._Version.configVersion) ||
        !f.Bool("rewardGiven", d._Version.rewardGiven))
      return finish(false);
  } else if (top.failed()) {
    return finish(false);
  }
  if (const json* v = top.Object("_MyUserStats", false)) {
    if (!ReadStats(*v, d._MyUserStats, err)) return finish(false);
  } else if (top.failed()) {
    return finish(false);
  }
  const json* worlds = top.Object("_Worlds", true);
  if (!worlds) return finish(false);
  Fields w(*worlds, "_Worlds", err);
  if (!w.List("_Countries", d._Worlds._Countries,
              [&err](const json& e, const std::string& p, size_t i, Country& c) {
                return ReadCountry(e, p, i, c, err);
              }))
    return finish(false);
  if (!top.List("_Achievement", d._Achievement,
                [&err](const json& e, const std::string& p, size_t i, Data::Achievement& a) {
                  return ReadAchievement(e, p, i, a, err);
                }))
    return finish(false);
  if (!CheckShape(d, err)) return finish(false);
  out = std::move(d);
  return true;
}

bool LoadGameDataAsset(const std::string& path, Data& out, std::string* error) {
  const std::optional<std::string> text = files::ReadAll(path);
  if (!text) {
    if (error) *error = fmt::format("{}: the game data file is missing or cannot be read", path);
    return false;
  }
  return ParseGameDataAsset(*text, path, out, error);
}

}  // namespace ks
