// Content checks of the kitchens' designer data. The stations trust their data at run time (a
// bin whose plate name nothing makes just never places anything, a dish code nobody can build
// keeps a customer waiting for ever), so such mistakes are caught here, naming file and field.
#include "shift/kitchen_content_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/my_constants.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

using content_walk::Component;
using content_walk::Document;
using content_walk::Node;

// Every component of one of `types` in a file, depth first.
std::vector<Component> Collect(const Document& doc,
                               const std::set<std::string, std::less<>>& types) {
  std::vector<Component> out;
  doc.Walk([&](const content_walk::Object& o) {
    for (Component& c : o.Components())
      if (types.count(c.type)) out.push_back(std::move(c));
    return true;
  });
  return out;
}

// The first component of `type` on a template's root.
std::optional<Component> RootComponent(const Document& t, std::string_view type) {
  const auto roots = t.Roots();
  return roots.empty() ? std::nullopt : roots[0].FindComponent(type);
}

constexpr const char* kStoreFile = "templates/UpgradeStore.json";

/// What a kitchen's stations can put on plates, read from its scene and templates.
struct Source {
  std::string where;   ///< the bin's field: "content/scenes/DonutGP.json: object 'GlazeBin': ..."
  std::string preReq;  ///< the plate name it needs
  std::string makes;   ///< the plate name it leaves
  int64_t code = 0;    ///< the dish code it gives the plate
};

class KitchenCheck {
 public:
  KitchenCheck(const std::string& dir, std::string scene, int storeId, const Node& gameData)
      : dir_(dir), scene_(std::move(scene)), storeId_(storeId), gameData_(gameData) {}

  bool Run(std::set<int64_t>& reachableCodes, std::string& error) {
    auto doc = Document::Open(dir_, "scenes/" + scene_ + ".json");
    if (!doc) return true;  // a missing or broken scene is the scene loader's to report
    storeSize_ = Store()["_StoreItem"].size();
    static const std::set<std::string, std::less<>> kinds = {
        "BinCookingItems", "BinUncookedItems", "TapSideOrderIngredient",
        "AutoSideOrder",   "TapSideOrder",     "UpgradeTimer",
        "UpgradeCoins",    "UpgradeQuantity",  "SetSprite",
        "UnlockFeature",   "ServingTray",      "CookingTray"};
    const std::vector<Component> found = Collect(*doc, kinds);

    std::vector<Source> sources;
    std::set<int64_t> direct;
    for (const Component& c : found) {
      const Node& f = c.fields;
      if (c.type == "UpgradeTimer" || c.type == "UpgradeCoins" || c.type == "UpgradeQuantity" ||
          c.type == "SetSprite" || c.type == "UnlockFeature") {
        if (!CheckId(f["id"], error)) return false;
        if (c.type == "UpgradeQuantity")
          if (!CheckHolders(c, found, error)) return false;
        if (c.type == "SetSprite") {
          const size_t levels = Levels(f["id"].Int());
          const size_t n = f["spriteUpgrades"].size();
          if (levels > 0 && n < levels)
            return f["spriteUpgrades"].Fail(error, std::to_string(n) + " sprites for " +
                                                       std::to_string(levels) + " upgrade levels");
        }
      } else if (c.type == "ServingTray") {
        reachableCodes.insert(f["defCumID"].Int());
      } else if (c.type == "BinCookingItems") {
        const std::string raw = f["productToInstantiate"].Text();
        auto t = Template(raw);
        const auto ing = t ? RootComponent(*t, "CookingIngredient") : std::nullopt;
        if (!ing) return f["productToInstantiate"].Fail(error, "'" + raw + "' is no raw item");
        const Node& fi = ing->fields;
        sources.push_back({f["productToInstantiate"].Where() + " ('" + raw + "')",
                           fi["preReq"].Text(), fi["ing_name"].Text(), fi["cumulativeID"].Int()});
        if (!CheckProduct(t->label(), fi["productToIns"].Text(), error)) return false;
        if (!CheckTimerSprites(*t, StationOf(found, c), error)) return false;
      } else if (c.type == "BinUncookedItems" || c.type == "TapSideOrderIngredient") {
        const std::string item = f["productToInstantiate"].Text();
        auto t = Template(item);
        auto ing = t ? RootComponent(*t, "Ingredient") : std::nullopt;
        if (!ing && t) ing = RootComponent(*t, "SideIngredient");
        if (!ing)
          return f["productToInstantiate"].Fail(error, "'" + item + "' carries no Ingredient");
        const Node& fi = ing->fields;
        sources.push_back({f["preReq"].Where(), f["preReq"].Text(), fi["ing_name"].Text(),
                           fi["cumulativeID"].Int()});
        if (!CheckProduct(c.object.Where(), item, error)) return false;
      } else if (c.type == "AutoSideOrder" || c.type == "TapSideOrder") {
        const std::string item = f["productToIns"].Text();
        auto t = Template(item);
        const auto side = t ? RootComponent(*t, "SideIngredient") : std::nullopt;
        if (!side) return f["productToIns"].Fail(error, "'" + item + "' carries no SideIngredient");
        if (!CheckProduct(f["productToIns"].Where(), item, error)) return false;
        direct.insert(side->fields["cumulativeID"].Int());
      }
    }

    // Which plate names and dish codes can be reached from an empty plate.
    std::set<std::string> names = {std::string(HolderEmpty())};
    for (bool grew = true; grew;) {
      grew = false;
      for (const Source& s : sources)
        if (names.count(s.preReq) && !names.count(s.makes)) {
          names.insert(s.makes);
          grew = true;
        }
    }
    std::set<std::string> made = {std::string(HolderEmpty())};
    for (const Source& s : sources)
      made.insert(s.makes);
    for (const Source& s : sources) {
      if (!made.count(s.preReq))
        return Fail(
            error, s.where + ": no item of " + scene_ + " leaves a plate named '" + s.preReq + "'");
      if (!names.count(s.preReq))
        return Fail(error, s.where + ": dish code " + std::to_string(s.code) +
                               " cannot be reached from an empty plate");
      reachableCodes.insert(s.code);
    }
    reachableCodes.insert(direct.begin(), direct.end());
    return CheckStoreItems(*doc, error);
  }

 private:
  static std::string_view HolderEmpty() { return "empty"; }

  std::optional<Document> Template(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    return Document::Open(dir_, "templates/" + name + ".json");
  }

  // This restaurant's store in the game data (nothing when it has none).
  Node Store() const {
    const Node stores = gameData_["_Worlds"]["_Countries"][0]["_Stores"];
    return storeId_ >= 1 ? stores[static_cast<size_t>(storeId_ - 1)] : Node();
  }

  bool CheckId(const Node& id, std::string& error) const {
    const int64_t n = id.Int();
    if (n >= 1 && n <= static_cast<int64_t>(storeSize_)) return true;
    return id.Fail(error, std::to_string(n) + " is outside store " + std::to_string(storeId_) +
                              " (items 1 to " + std::to_string(storeSize_) + ")");
  }

  /// The StoreItemInfo of item `id` of this store in the upgrade store (its object's path is the
  /// item's path there); null when the store has no such item.
  const Component* ItemInfo(int64_t id) {
    if (!store_) {
      store_ = Document::Open(dir_, kStoreFile);
      if (store_) storeItems_ = Collect(*store_, {"StoreItemInfo"});
    }
    const std::string group = "/Store" + std::to_string(storeId_) + "/";
    for (const Component& c : storeItems_)
      if (c.object.path().find(group) != std::string::npos && c.fields["id"].Int() == id) return &c;
    return nullptr;
  }

  /// The levels of item `id` of this store (its upgrade table), or none when unknown.
  Node UpgradeTable(int64_t id) {
    const Component* info = ItemInfo(id);
    return info && info->fields["upgrade"].IsList() ? info->fields["upgrade"] : Node();
  }
  size_t Levels(int64_t id) { return UpgradeTable(id).size(); }

  // A station shows one more of its holders per upgrade level (the first L + 1 at level L):
  // every level its upgrade table sells must have that many holders to show, and sell that
  // many. The station's own holder list (its tray or machine) must take them all.
  bool CheckHolders(const Component& reader, const std::vector<Component>& found,
                    std::string& error) {
    const Component* info = ItemInfo(reader.fields["id"].Int());
    if (!info) return true;
    const Node holders = reader.fields["holders"];
    const Node table = UpgradeTable(reader.fields["id"].Int());
    for (size_t level = 0; level < table.size(); ++level) {
      const Node first = table[level]["subItem"][0];
      const int64_t sold = first.IsObject() ? first["initAmount"].Int(-1) : -1;
      const size_t shown = std::min(level + 1, holders.size());
      if (sold == static_cast<int64_t>(shown)) continue;
      return holders.Fail(error, "the station shows " + std::to_string(shown) +
                                     " holders at level " + std::to_string(level) + ", but " +
                                     kStoreFile + " ('" + info->object.path() + "', '" +
                                     info->fields["name"].Text() + "') field 'upgrade[" +
                                     std::to_string(level) + "].subItem[0].initAmount' sells " +
                                     std::to_string(sold));
    }
    const size_t shown = std::min(table.size(), holders.size());
    for (const Component& c : found) {
      if (c.object.path() != reader.object.path() ||
          (c.type != "CookingTray" && c.type != "AutoSideOrder" && c.type != "TapSideOrder"))
        continue;
      const Node own = c.fields["holders"];
      if (own.size() < shown)
        return own.Fail(error, std::to_string(own.size()) +
                                   " holders, but its UpgradeQuantity shows up to " +
                                   std::to_string(shown));
    }
    return true;
  }

  // The store item id of the stove a bin feeds (its SetSprite gives the sprite level).
  static int64_t StationOf(const std::vector<Component>& found, const Component& bin) {
    std::string tray = bin.fields["_Tray"].Text();
    tray = tray.substr(0, tray.find('#'));
    for (const Component& c : found)
      if (c.type == "SetSprite" && c.object.path() == tray) return c.fields["id"].Int();
    return 0;
  }

  bool CheckTimerSprites(const Document& raw, int64_t station, std::string& error) {
    if (station == 0) return true;
    const size_t levels = Levels(station);
    for (const Component& c : Collect(raw, {"TimerForCooking"}))
      for (const char* key : {"cookedSprites", "burnedSprites"}) {
        const Node sprites = c.fields[key];
        if (sprites.size() < levels)
          return sprites.Fail(error, std::to_string(sprites.size()) + " sprites for " +
                                         std::to_string(levels) + " upgrade levels of its stove");
      }
    return true;
  }

  // Every product placed on a plate carries an UpgradeCoins of this store.
  bool CheckProduct(const std::string& at, const std::string& name, std::string& error) {
    products_.insert(name);
    auto t = Template(name);
    if (!t) return Fail(error, at + ": template '" + name + "' is missing");
    const auto coins = RootComponent(*t, "UpgradeCoins");
    if (!coins) return t->Root().Fail(error, "the product carries no UpgradeCoins");
    const Node id = coins->fields["id"];
    if (!CheckId(id, error)) return false;
    // The coin value is set only on Coins items: any other item would make the product free.
    const Component* info = ItemInfo(id.Int());
    if (!info) return true;
    const std::string type = info->fields["type"].Text();
    if (type == "Coins" || info->fields["type"].Int(-1) == 2) return true;
    return id.Fail(error, "item " + std::to_string(id.Int()) + " of store " +
                              std::to_string(storeId_) + " ('" + info->fields["name"].Text() +
                              "', " + kStoreFile + " '" + info->object.path() + "') is a " +
                              (type.empty() ? std::string("non-Coins") : type) +
                              " item, not a Coins item: the product would be worth no coins");
  }

  // Every item of this store is a real thing of the kitchen: `improves` names a stove or
  // machine of the scene, or a food its stations place, whose reader takes the item's id;
  // each level's picture is that thing's own art; no two items share a name or a picture.
  bool CheckStoreItems(const Document& scene, std::string& error) {
    ItemInfo(0);  // reads the store
    if (!store_) return true;
    const std::string group = "/Store" + std::to_string(storeId_) + "/";
    static const std::set<std::string, std::less<>> readers = {"UpgradeTimer", "UpgradeCoins",
                                                               "UpgradeQuantity", "SetSprite"};
    std::map<std::string, std::string> nameOwner, pictureOwner;
    for (const Component& c : storeItems_) {
      if (c.object.path().find(group) == std::string::npos) continue;
      const int64_t id = c.fields["id"].Int();
      const Node improves = c.fields["improves"];
      const std::string thing = improves.Text();
      std::optional<Document> product;  // outlives `object`, which may point into it
      std::optional<content_walk::Object> object;
      if (!thing.empty())
        scene.Walk([&](const content_walk::Object& o) {
          if (o.name() != thing) return true;
          object = o;
          return false;
        });
      if (!object && products_.count(thing) && (product = Template(thing)))
        if (auto roots = product->Roots(); !roots.empty()) object = roots[0];
      if (!object)
        return improves.Fail(error,
                             (thing.empty() ? std::string("empty")
                                            : "'" + thing + "' is no station, machine or food") +
                                 " of " + scene_ + ": the item improves nothing in its kitchen");
      bool reads = false;
      std::set<std::string> art;
      object->Walk([&](const content_walk::Object& o) {
        for (const Component& r : o.Components()) {
          if (readers.count(r.type) && r.fields["id"].Int() == id) reads = true;
          if (const std::string sprite = r.fields["sprite"].Text(); !sprite.empty())
            art.insert(sprite);
          for (const Node& n : r.fields["spriteUpgrades"].Entries())
            art.insert(n.Text());
        }
        return true;
      });
      if (!reads)
        return improves.Fail(error, "'" + thing + "' of " + scene_ + " reads no item " +
                                        std::to_string(id) +
                                        ": the item improves nothing in its kitchen");
      const Node table = c.fields["upgrade"];
      for (size_t l = 0; l < table.size(); ++l) {
        const Node sprite = table[l]["sprite"];
        if (!art.count(sprite.Text()))
          return sprite.Fail(error, "'" + sprite.Text() + "' is not the art of '" + thing +
                                        "', the thing it improves");
        auto [owner, fresh] = pictureOwner.try_emplace(sprite.Text(), c.object.path());
        if (!fresh && owner->second != c.object.path())
          return sprite.Fail(
              error, "'" + sprite.Text() + "' is the picture of item '" + owner->second + "'");
      }
      const Node name = c.fields["name"];
      auto [owner, fresh] = nameOwner.try_emplace(name.Text(), c.object.path());
      if (!fresh)
        return name.Fail(error,
                         "'" + name.Text() + "' is the name of item '" + owner->second + "'");
    }
    return true;
  }

  std::string dir_;
  std::string scene_;
  int storeId_;
  const Node& gameData_;
  size_t storeSize_ = 0;
  std::optional<Document> store_;  // read on first use; storeItems_ point into it
  std::vector<Component> storeItems_;
  std::set<std::string> products_;  ///< the product templates the kitchen's stations place
};

bool CheckUpgradeTables(const std::string& dir, std::string& error) {
  auto doc = Document::Open(dir, kStoreFile);
  if (!doc) return true;
  for (const Component& c : Collect(*doc, {"StoreItemInfo"})) {
    const Node upgrade = c.fields["upgrade"];
    if (upgrade.size() == 0) return upgrade.Fail(error, "an item needs at least one level");
    const bool timer =
        c.fields["type"].Text() == "QuantityAndTimer" || c.fields["type"].Int(-1) == 1;
    for (size_t l = 0; l < upgrade.size(); ++l) {
      const Node sub = upgrade[l]["subItem"];
      if (sub.size() < (timer ? 2 : 1))
        return sub.Fail(error, timer ? "a QuantityAndTimer level needs its timer sub item at "
                                       "position 1"
                                     : "a level needs its value sub item");
    }
  }
  return true;
}

// The map's store cards are the upgrade store's items: each card names, draws and sells what
// the store item of its id does (the map's generator copies them; a hand edit of either shows
// the player something else).
bool CheckStoreCards(const std::string& dir, std::string& error) {
  auto map = Document::Open(dir, "scenes/SelectionScreen.json");
  auto store = Document::Open(dir, kStoreFile);
  if (!map || !store) return true;
  const std::vector<Component> items = Collect(*store, {"StoreItemInfo"});
  for (const Component& card : Collect(*map, {"StoreItemInfo"})) {
    const std::string& path = card.object.path();
    const size_t at = path.find("StoreLayer/Store");
    if (at == std::string::npos) continue;
    const size_t from = at + std::string_view("StoreLayer/").size();
    const std::string group = "/" + path.substr(from, path.find('/', from) - from) + "/";
    const int64_t id = card.fields["id"].Int();
    const Component* item = nullptr;
    for (const Component& c : items)
      if (c.object.path().find(group) != std::string::npos && c.fields["id"].Int() == id) item = &c;
    if (!item)
      return card.fields["id"].Fail(error, std::to_string(id) + " is no item of " + kStoreFile +
                                               " '" + group.substr(1, group.size() - 2) + "'");
    for (const char* key : {"name", "improves", "effect"})
      if (card.fields[key].Text() != item->fields[key].Text())
        return card.fields[key].Fail(error, "'" + card.fields[key].Text() + "', but " + kStoreFile +
                                                " '" + item->object.path() + "' says '" +
                                                item->fields[key].Text() + "'");
    const Node a = card.fields["upgrade"], b = item->fields["upgrade"];
    for (size_t l = 0; l < std::max(a.size(), b.size()); ++l)
      if (l >= a.size() || l >= b.size() || a[l]["sprite"].Text() != b[l]["sprite"].Text() ||
          a[l]["cost"].Int(-1) != b[l]["cost"].Int(-2))
        return (l < a.size() ? a[l] : a)
            .Fail(error,
                  std::string("not the level of ") + kStoreFile + " '" + item->object.path() + "'");
  }
  return true;
}

// Every order of a kitchen's levels names a dish that kitchen can make.
bool CheckOrders(const std::string& dir, const std::map<std::string, std::set<int64_t>>& codes,
                 std::string& error) {
  auto pins = Document::Open(dir, "levels/level-pins.json");
  auto orders = Document::Open(dir, "data/customer-orders.json");
  if (!pins || !orders || !pins->Root()["levels"].present() || !orders->Root()["levels"].present())
    return true;
  std::map<int64_t, std::string> kitchenOf;
  for (const Node& l : pins->Root()["levels"].Entries())
    if (l.IsObject()) kitchenOf[l["id"].Int()] = l["kitchen"].Text();
  const Node levels = orders->Root()["levels"];
  // Each dish template once: the orders name the same few hundreds of times.
  std::map<std::string, std::optional<int64_t>> dishes;
  for (size_t n = 0; n < levels.size(); ++n) {
    auto k = codes.find(kitchenOf[static_cast<int64_t>(n) + 1]);
    if (k == codes.end()) continue;
    const Node subs = levels[n]["subLevel"];
    for (size_t t = 0; t < subs.size(); ++t) {
      const Node custs = subs[t]["customerCount"];
      for (size_t c = 0; c < custs.size(); ++c) {
        const Node list = custs[c]["order"];
        for (size_t o = 0; o < list.size(); ++o) {
          const Node item = list[o]["item"];
          auto [dish, fresh] = dishes.try_emplace(item.Text());
          if (fresh)
            if (auto t2 = Document::Open(dir, "templates/" + item.Text() + ".json"))
              if (auto icon = RootComponent(*t2, "OrderedProduct"))
                dish->second = icon->fields["orderCode"].Int(-1);
          const int64_t code = dish->second.value_or(-1);
          if (!k->second.count(code))
            return item.Fail(error, "'" + item.Text() + "' (dish " + std::to_string(code) +
                                        ") is made by no recipe of " + k->first);
        }
      }
    }
  }
  return true;
}

}  // namespace

bool CheckKitchens(const std::string& contentDir, std::string& error) {
  auto gameData = Document::Open(contentDir, "data/game-data.json");
  if (!gameData) return true;  // the data manager's own check reports it
  if (!CheckUpgradeTables(contentDir, error)) return false;
  std::map<std::string, std::set<int64_t>> codes;
  const std::pair<std::string_view, int> kitchens[] = {{MyConstants::DonutGP, 1},
                                                       {MyConstants::BurgerGP, 2},
                                                       {MyConstants::BreakfastGP, 3},
                                                       {MyConstants::SteakGP, 4}};
  const Node data = gameData->Root();
  for (auto [scene, store] : kitchens) {
    if (!files::Exists(files::Join(contentDir, "scenes/" + std::string(scene) + ".json"))) continue;
    std::set<int64_t>& reachable = codes[std::string(scene)];
    KitchenCheck check(contentDir, std::string(scene), store, data);
    if (!check.Run(reachable, error)) return false;
  }
  if (!CheckStoreCards(contentDir, error)) return false;
  return CheckOrders(contentDir, codes, error);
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
