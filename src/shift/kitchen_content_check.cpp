// Content checks of the kitchens' designer data. The stations trust their data at run time (a
// bin whose plate name nothing makes just never places anything, a dish code nobody can build
// keeps a customer waiting for ever), so such mistakes are caught here, naming file and field.
#include "shift/kitchen_content_check.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/my_constants.h"
#include "platform/files.h"
#include "platform/scene_loader.h"

namespace ks {

namespace {

using nlohmann::json;

// A missing file, an unreadable one and malformed JSON all give nullopt, so callers cannot tell
// them apart. The false turns exceptions off: a syntax error comes back as a discarded value,
// which has to be tested for.
std::optional<json> ReadJson(const std::string& path) {
  auto text = files::ReadAll(path);
  if (!text) return std::nullopt;
  auto doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// Looks only at the object's own components, not at its children, and returns the first of that
// type. The pointer leads into `object`, so it is good only as long as the parsed document lives.
const json* Component(const json& object, std::string_view type) {
  auto it = object.find("components");
  if (it == object.end() || !it->is_array()) return nullptr;
  for (const auto& c : *it)
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

// Gives an empty object where the component is null or has no fields, so callers can look up a key
// without testing first. The empty object is static because the result is a reference.
const json& Fields(const json* component) {
  static const json empty = json::object();
  if (!component) return empty;
  auto it = component->find("fields");
  return it != component->end() && it->is_object() ? *it : empty;
}

// One component met by Collect. `fields` points into the parsed document (or to the shared empty
// object), so the document must outlive the list; path and type are copies.
struct Found {
  std::string path;
  std::string type;
  const json* fields;
};

// Every component of one of `types` in an object tree, with the object's path.
void Collect(const json& object, const std::set<std::string, std::less<>>& types,
             const std::string& parent, std::vector<Found>& out) {
  if (!object.is_object()) return;
  // Names are joined with slashes from the root down: "Glaze" under "Bins" under "Kitchen" becomes
  // "Kitchen/Bins/Glaze". An object without a name shows as "?".
  const std::string path =
      parent.empty() ? object.value("name", "?") : parent + "/" + object.value("name", "?");
  // An object's own components go in before those of its children, so results follow the
  // document's order, and so does the choice of which problem is reported first.
  if (auto it = object.find("components"); it != object.end() && it->is_array())
    for (const auto& c : *it)
      if (c.is_object() && types.count(c.value("type", "")))
        out.push_back({path, c.value("type", ""), &Fields(&c)});
  if (auto it = object.find("children"); it != object.end() && it->is_array())
    for (const auto& child : *it)
      Collect(child, types, path, out);
}

// A missing key, a string or a number written with a decimal point such as 2.0 gives the fallback;
// only a JSON integer is taken.
int IntOf(const json& fields, const char* key, int fallback = 0) {
  auto it = fields.find(key);
  return it != fields.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
std::string TextOf(const json& fields, const char* key) {
  auto it = fields.find(key);
  return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// What a kitchen's stations can put on plates, read from its scene and templates.
struct Source {
  std::string where;   ///< "scenes/DonutGP.json: object 'GlazeBin': component ...: field '...'"
  std::string preReq;  ///< the plate name it needs
  std::string makes;   ///< the plate name it leaves
  int code = 0;        ///< the dish code it gives the plate
};

// Checks one kitchen's scene against one store of the game data. Run first turns the stations into
// a list of Sources, checking ids, products and sprites on the way, then works out which plate
// names can be reached from an empty plate. It keeps a reference to the game data, which must
// outlive it.
class KitchenCheck {
 public:
  KitchenCheck(const std::string& dir, std::string scene, int storeId, const json& gameData)
      : dir_(dir), scene_(std::move(scene)), storeId_(storeId), gameData_(gameData) {}

  // Stops at the first problem and returns its text. Codes are added to `reachableCodes` along the
  // way, so the set is complete only when nullopt comes back for a scene that could be read.
  std::optional<std::string> Run(std::set<int>& reachableCodes) {
    const std::string file = "scenes/" + scene_ + ".json";
    auto doc = ReadJson(files::Join(dir_, file));
    if (!doc) return std::nullopt;  // a missing or broken scene is the scene loader's to report
    // Must come before the loop: CheckId compares with this size, and while it is still 0 no id
    // passes.
    storeSize_ = StoreSize();
    std::vector<Found> found;
    static const std::set<std::string, std::less<>> kinds = {
        "BinCookingItems", "BinUncookedItems", "TapSideOrderIngredient",
        "AutoSideOrder",   "TapSideOrder",     "UpgradeTimer",
        "UpgradeCoins",    "UpgradeQuantity",  "SetSprite",
        "UnlockFeature",   "ServingTray",      "CookingTray"};
    if (auto it = doc->find("objects"); it != doc->end() && it->is_array())
      for (const auto& o : *it)
        Collect(o, kinds, "", found);

    std::vector<Source> sources;
    std::set<int> direct;
    for (const Found& f : found) {
      const std::string at = file + ": object '" + f.path + "': component " + f.type;
      if (f.type == "UpgradeTimer" || f.type == "UpgradeCoins" || f.type == "UpgradeQuantity" ||
          f.type == "SetSprite" || f.type == "UnlockFeature") {
        // A missing id reads as 0 and is reported too, since item ids start at 1.
        if (auto e = CheckId(at, IntOf(*f.fields, "id"))) return e;
        if (f.type == "SetSprite") {
          // With 3 levels, 2 sprites are reported and 4 pass. Levels of 0 means the item was not
          // found in the upgrade tables, and then nothing is compared.
          const int levels = Levels(IntOf(*f.fields, "id"));
          auto it = f.fields->find("spriteUpgrades");
          const size_t n = it != f.fields->end() && it->is_array() ? it->size() : 0;
          if (levels > 0 && n < static_cast<size_t>(levels))
            return at + ": field 'spriteUpgrades': " + std::to_string(n) + " sprites for " +
                   std::to_string(levels) + " upgrade levels";
        }
      } else if (f.type == "ServingTray") {
        // The code a tray starts its plates with counts as available without any recipe leading to
        // it.
        reachableCodes.insert(IntOf(*f.fields, "defCumID"));
      } else if (f.type == "BinCookingItems") {
        const std::string raw = TextOf(*f.fields, "productToInstantiate");
        // `t` owns the parsed template that `ing` and `fi` point into, so it has to stay in scope
        // until the end of the branch.
        auto t = Template(raw);
        const json* ing = t ? Component(*t, "CookingIngredient") : nullptr;
        if (!ing) return at + ": field 'productToInstantiate': '" + raw + "' is no raw item";
        const json& fi = Fields(ing);
        // For a cooked item the needed plate name, the name it leaves and the dish code all come
        // from the raw item's own template, not from the bin.
        sources.push_back({at + ": field 'productToInstantiate' ('" + raw + "')",
                           TextOf(fi, "preReq"), TextOf(fi, "ing_name"),
                           IntOf(fi, "cumulativeID")});
        // The raw item turns into another template, named by its productToIns; that one is the
        // product, so that one must carry the coins.
        if (auto e = CheckProduct("templates/" + raw + ".json", TextOf(fi, "productToIns")))
          return e;
        // The raw item's sprites are chosen by the level of the stove it lies on, so they are
        // measured against the stove's upgrade levels, not the bin's.
        if (auto e = CheckTimerSprites(raw, *t, StationOf(found, f))) return e;
      } else if (f.type == "BinUncookedItems" || f.type == "TapSideOrderIngredient") {
        const std::string item = TextOf(*f.fields, "productToInstantiate");
        auto t = Template(item);
        const json* ing = t ? Component(*t, "Ingredient") : nullptr;
        // Either component will do, with Ingredient preferred; both are read through the same
        // field names below.
        if (!ing && t) ing = Component(*t, "SideIngredient");
        if (!ing)
          return at + ": field 'productToInstantiate': '" + item + "' carries no Ingredient";
        const json& fi = Fields(ing);
        // Unlike the cooking bins, here the station itself holds the needed plate name, while the
        // name left behind and the code come from the item.
        sources.push_back({at + ": field 'preReq'", TextOf(*f.fields, "preReq"),
                           TextOf(fi, "ing_name"), IntOf(fi, "cumulativeID")});
        if (auto e = CheckProduct(file + ": object '" + f.path + "'", item)) return e;
      } else if (f.type == "AutoSideOrder" || f.type == "TapSideOrder") {
        const std::string item = TextOf(*f.fields, "productToIns");
        auto t = Template(item);
        const json* side = t ? Component(*t, "SideIngredient") : nullptr;
        if (!side) return at + ": field 'productToIns': '" + item + "' carries no SideIngredient";
        // Side machines need no plate, so their codes skip the reachability search and are added
        // at the end.
        direct.insert(IntOf(Fields(side), "cumulativeID"));
      }
    }

    // Which plate names and dish codes can be reached from an empty plate.
    std::set<std::string> names = {std::string(HolderEmpty())};
    // Repeats until a pass adds nothing, because sources may be listed in any order. With "glazed
    // to sprinkled" before "empty to glazed", the first pass adds glazed, the second sprinkled,
    // and the third ends it. Names are only added, and there are no more than the sources hold, so
    // it ends.
    for (bool grew = true; grew;) {
      grew = false;
      for (const Source& s : sources)
        if (names.count(s.preReq) && !names.count(s.makes)) {
          names.insert(s.makes);
          grew = true;
        }
    }
    // Holds each name that some source leaves, reachable or not. It tells two mistakes apart: a
    // name nothing makes, and names that only need each other, such as A needing B while B needs
    // A.
    std::set<std::string> made = {std::string(HolderEmpty())};
    for (const Source& s : sources)
      made.insert(s.makes);
    for (const Source& s : sources) {
      // Tested before reachability, since a name nobody makes is unreachable as well and would
      // otherwise get the vaguer message.
      if (!made.count(s.preReq))
        return s.where + ": no item of " + scene_ + " leaves a plate named '" + s.preReq + "'";
      if (!names.count(s.preReq))
        return s.where + ": dish code " + std::to_string(s.code) +
               " cannot be reached from an empty plate";
      reachableCodes.insert(s.code);
    }
    reachableCodes.insert(direct.begin(), direct.end());
    return std::nullopt;
  }

 private:
  static std::string_view HolderEmpty() { return "empty"; }

  // Reads and parses the file anew on each call and hands over the document, so the caller must
  // keep the result while using pointers into it. An empty name is answered without touching the
  // disk.
  std::optional<json> Template(const std::string& name) {
    if (name.empty()) return std::nullopt;
    return ReadJson(files::Join(dir_, "templates/" + name + ".json"));
  }

  const json* Store() const {
    // at() throws when a key is missing or a value has the wrong kind; the catch turns that into
    // "no such store".
    try {
      const json& stores = gameData_.at("_Worlds").at("_Countries").at(0).at("_Stores");
      // Store numbers count from 1 and the array from 0: store 3 is element 2.
      if (storeId_ >= 1 && static_cast<size_t>(storeId_) <= stores.size())
        return &stores.at(static_cast<size_t>(storeId_ - 1));
    } catch (const json::exception&) {
    }
    return nullptr;
  }
  int StoreSize() const {
    const json* s = Store();
    // The default iterator only fills the null case; the test of `s` below comes first, so it is
    // never compared or read.
    auto it = s ? s->find("_StoreItem") : json::const_iterator();
    return s && it != s->end() && it->is_array() ? static_cast<int>(it->size()) : 0;
  }

  std::optional<std::string> CheckId(const std::string& at, int id) const {
    // Both ends are included. If the store cannot be found its size is 0 and each id is refused.
    if (id >= 1 && id <= storeSize_) return std::nullopt;
    return at + ": field 'id': " + std::to_string(id) + " is outside store " +
           std::to_string(storeId_) + " (items 1 to " + std::to_string(storeSize_) + ")";
  }

  /// Levels of item `id` of this store in the upgrade store's tables, or 0 when unknown.
  int Levels(int id) {
    // Read on first use and kept, as many stations ask. A failed read is not remembered and is
    // tried again at the next call.
    if (!store_) store_ = ReadJson(files::Join(dir_, "templates/UpgradeStore.json"));
    if (!store_) return 0;
    std::vector<Found> items;
    Collect(*store_, {"StoreItemInfo"}, "", items);
    // The slashes on both sides keep store 1 from matching a group called "Store12".
    const std::string group = "/Store" + std::to_string(storeId_) + "/";
    for (const Found& f : items)
      if (f.path.find(group) != std::string::npos && IntOf(*f.fields, "id") == id) {
        // The first item with this id decides, even where it has no upgrade array and so counts as
        // 0 levels.
        auto it = f.fields->find("upgrade");
        return it != f.fields->end() && it->is_array() ? static_cast<int>(it->size()) : 0;
      }
    return 0;
  }

  // The store item id of the stove a bin feeds (its SetSprite gives the sprite level).
  int StationOf(const std::vector<Found>& found, const Found& bin) {
    std::string tray = TextOf(*bin.fields, "_Tray");
    // Cuts the reference at '#' to leave the object's path: "A/B#C" becomes "A/B". Without a '#'
    // the whole text stays. The result has to equal a path built by Collect.
    tray = tray.substr(0, tray.find('#'));
    for (const Found& f : found)
      if (f.type == "SetSprite" && f.path == tray) return IntOf(*f.fields, "id");
    // 0 is no valid item id, so CheckTimerSprites takes it as "stove unknown" and skips its check.
    return 0;
  }

  std::optional<std::string> CheckTimerSprites(const std::string& raw, const json& t, int station) {
    if (station == 0) return std::nullopt;
    const int levels = Levels(station);
    std::vector<Found> timers;
    Collect(t, {"TimerForCooking"}, "", timers);
    for (const Found& f : timers)
      for (const char* key : {"cookedSprites", "burnedSprites"}) {
        auto it = f.fields->find(key);
        const size_t n = it != f.fields->end() && it->is_array() ? it->size() : 0;
        // An unknown item has 0 levels, and no array is shorter than that, so it passes.
        if (n < static_cast<size_t>(levels))
          return "templates/" + raw + ".json: object '" + f.path +
                 "': component TimerForCooking: field '" + key + "': " + std::to_string(n) +
                 " sprites for " + std::to_string(levels) + " upgrade levels of its stove";
      }
    return std::nullopt;
  }

  // Every product placed on a plate carries an UpgradeCoins of this store.
  std::optional<std::string> CheckProduct(const std::string& at, const std::string& name) {
    // `at` names whoever refers to the product and is used only when the template is missing;
    // later problems lie in the template itself and name that file.
    auto t = Template(name);
    if (!t) return at + ": template '" + name + "' is missing";
    const json* coins = Component(*t, "UpgradeCoins");
    if (!coins) return "templates/" + name + ".json: the product carries no UpgradeCoins";
    return CheckId("templates/" + name + ".json: object '" + t->value("name", "?") +
                       "': component UpgradeCoins",
                   IntOf(Fields(coins), "id"));
  }

  std::string dir_;
  std::string scene_;
  int storeId_;
  const json& gameData_;
  int storeSize_ = 0;
  // The upgrade store's document, kept by Levels after its first successful read.
  std::optional<json> store_;
};

// Covers all stores' items at once, so it runs once and not per kitchen. A file that cannot be
// read gives no problem here.
std::optional<std::string> CheckUpgradeTables(const std::string& dir) {
  const std::string file = "templates/UpgradeStore.json";
  auto doc = ReadJson(files::Join(dir, file));
  if (!doc) return std::nullopt;
  std::vector<Found> items;
  Collect(*doc, {"StoreItemInfo"}, "", items);
  for (const Found& f : items) {
    const std::string at = file + ": object '" + f.path + "': component StoreItemInfo: field ";
    auto it = f.fields->find("upgrade");
    if (it == f.fields->end() || !it->is_array() || it->empty())
      return at + "'upgrade': an item needs at least one level";
    const std::string type = TextOf(*f.fields, "type");
    // The type may be written as text or as the number 1. The fallback of -1 keeps a missing type
    // from counting as a timer.
    const bool timer = type == "QuantityAndTimer" || IntOf(*f.fields, "type", -1) == 1;
    for (size_t l = 0; l < it->size(); ++l) {
      const json& sub = (*it)[l].value("subItem", json::array());
      // A timer level needs two sub items, since its timer is read at index 1; a list with one
      // entry is enough for the other types.
      const size_t need = timer ? 2 : 1;
      if (!sub.is_array() || sub.size() < need)
        return at + "'upgrade[" + std::to_string(l) + "].subItem': " +
               (timer ? "a QuantityAndTimer level needs its timer sub item at position 1"
                      : "a level needs its value sub item");
    }
  }
  return std::nullopt;
}

// Every order of a kitchen's levels names a dish that kitchen can make.
std::optional<std::string> CheckOrders(const std::string& dir,
                                       const std::map<std::string, std::set<int>>& codes) {
  // Walks level, sub-level, customer and order item, and compares each item's dish code with the
  // codes its kitchen can make. Without both files, or their levels, there is nothing to compare.
  auto pins = ReadJson(files::Join(dir, "levels/level-pins.json"));
  auto orders = ReadJson(files::Join(dir, "data/customer-orders.json"));
  if (!pins || !orders || !pins->contains("levels") || !orders->contains("levels"))
    return std::nullopt;
  std::map<int, std::string> kitchenOf;
  for (const auto& l : (*pins)["levels"])
    if (l.is_object()) kitchenOf[l.value("id", 0)] = l.value("kitchen", "");
  const json& levels = (*orders)["levels"];
  for (size_t n = 0; n < levels.size(); ++n) {
    // Orders are matched to levels by position: element 0 belongs to the level with id 1. Levels
    // whose kitchen has no entry in `codes` are skipped.
    auto k = codes.find(kitchenOf[static_cast<int>(n) + 1]);
    if (k == codes.end()) continue;
    const json& subs = levels[n].value("subLevel", json::array());
    for (size_t t = 0; t < subs.size(); ++t) {
      const json& custs = subs[t].value("customerCount", json::array());
      for (size_t c = 0; c < custs.size(); ++c) {
        const json& list = custs[c].value("order", json::array());
        for (size_t o = 0; o < list.size(); ++o) {
          const std::string item = list[o].value("item", "");
          auto t2 = ReadJson(files::Join(dir, "templates/" + item + ".json"));
          const json* icon = t2 ? Component(*t2, "OrderedProduct") : nullptr;
          // -1 means the item's template is missing or has no OrderedProduct; the message then
          // shows "dish -1".
          const int code = icon ? IntOf(Fields(icon), "orderCode", -1) : -1;
          if (!k->second.count(code))
            return "data/customer-orders.json: field 'levels[" + std::to_string(n) + "].subLevel[" +
                   std::to_string(t) + "].customerCount[" + std::to_string(c) + "].order[" +
                   std::to_string(o) + "].item': '" + item + "' (dish " + std::to_string(code) +
                   ") is made by no recipe of " + k->first;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckKitchens(const std::string& contentDir) {
  auto gameData = ReadJson(files::Join(contentDir, "data/game-data.json"));
  if (!gameData) return std::nullopt;  // the data manager's own check reports it
  // Comes before the kitchens, because their sprite checks count the levels in these tables.
  if (auto e = CheckUpgradeTables(contentDir)) return e;
  std::map<std::string, std::set<int>> codes;
  // Each scene with the number of its store, counted from 1 as KitchenCheck expects.
  const std::pair<std::string_view, int> kitchens[] = {{MyConstants::DonutGP, 1},
                                                       {MyConstants::BurgerGP, 2},
                                                       {MyConstants::BreakfastGP, 3},
                                                       {MyConstants::SteakGP, 4}};
  for (auto [scene, store] : kitchens) {
    // A skipped kitchen gets no entry in `codes`, so CheckOrders leaves its levels alone as well.
    if (!files::Exists(files::Join(contentDir, "scenes/" + std::string(scene) + ".json"))) continue;
    // Creates the kitchen's entry, which Run fills; map elements stay in place, so the reference
    // holds.
    std::set<int>& reachable = codes[std::string(scene)];
    KitchenCheck check(contentDir, std::string(scene), store, *gameData);
    if (auto e = check.Run(reachable)) return e;
  }
  // Has to be last, as it needs the codes of all the kitchens.
  return CheckOrders(contentDir, codes);
}

void RegisterKitchenContentChecks() {
  // After the shift's own checks: an order table they reject is theirs to report first.
  ContentCheckers::Add("shift.kitchens", CheckKitchens);
}

namespace {
// The comma expression registers the checks while this constant is being initialised, then yields
// true for it to hold.
[[maybe_unused]] const bool kRegistered = (RegisterKitchenContentChecks(), true);
}

}  // namespace ks
