/*
 * Proves that the kitchen content check accepts the shipped content and rejects it once a single
 * thing in it is broken. Each row of a table names a JSON file, an edit to it and two fragments
 * that the resulting error must contain. The parameterised test copies the whole content folder,
 * applies the edit to the parsed file, writes it back and runs CheckKitchens on the copy. Small
 * lookup helpers find the place to edit and throw when it is not there, so a row whose target was
 * renamed fails loudly. The rows quote names, ids and counts of the shipped content, so changing
 * that content can mean changing rows too.
 */
#include "shift/kitchen_content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/game_data_asset.h"
#include "platform/base/files.h"
#include "test_world.h"

namespace ks::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

/// A copy of the shipped content with one file changed.
struct Fault {
  // Also becomes the test's name, so two labels must still differ once their spaces and
  // punctuation have turned into underscores.
  const char* label;
  // Relative to the content folder, with forward slashes; the one file that is parsed and
  // rewritten.
  const char* file;
  // Edits the parsed document in place through the reference.
  std::function<void(json&)> change;
  const char* expected;  ///< fragments of the error line: the file and the field
  // Searched for separately from the other fragment, so the two may stand anywhere in the message
  // and in either order.
  const char* field;
};

// Looks only at the top level of a scene's objects, not at their children. The result refers into
// the document, so what the caller writes through it ends up in the file.
json& Obj(json& doc, const std::string& name) {
  for (auto& o : doc["objects"])
    if (o["name"] == name) return o;
  throw std::runtime_error("no object " + name);
}
// Gives the fields of the first component of that type. It takes a scene object or the root of a
// template alike, since both carry a components array. If that array is missing, the lookup yields
// null, the loop runs zero times and the throw is reached.
json& Comp(json& o, const std::string& type) {
  for (auto& c : o["components"])
    if (c["type"] == type) return c["fields"];
  throw std::runtime_error("no component " + type);
}
// Walks the store template by name, so store 2 and id 5 lead to Store2/Item5. It takes the fields
// of the item's first component without checking the type, so the item's store data must stay
// first in that array.
json& StoreItem(json& doc, int store, int id) {
  for (auto& g : doc["children"])
    if (g["name"] == "Store" + std::to_string(store))
      for (auto& i : g["children"])
        if (i["name"] == "Item" + std::to_string(id)) return i["components"][0]["fields"];
  throw std::runtime_error("no item");
}

class KitchenContentCheck : public ::testing::TestWithParam<Fault> {};

// The baseline for the fault rows: they show that an edit causes an error only as long as the
// unedited content passes.
TEST(KitchenContentCheckShipped, ShippedKitchensAreSound) {
  std::string error;
  EXPECT_TRUE(CheckKitchens(ContentFolder(), error)) << error;
}

TEST_P(KitchenContentCheck, ReportsFileAndField) {
  const Fault& f = GetParam();
  // Each row gets its own full copy, so the shipped files stay untouched and no row sees another's
  // edit.
  TempDir dir;
  fs::copy(ContentFolder(), dir.path(), fs::copy_options::recursive);
  const std::string path = files::Join(dir.path(), f.file);
  // Content files may hold comments, which strict JSON parsing would reject; the rewritten copy
  // loses them. Exceptions stay on, so a file that does not parse throws here.
  json doc = json::parse(*files::ReadAll(path), nullptr, true, /*ignore_comments=*/true);
  f.change(doc);
  ASSERT_TRUE(files::WriteAllAtomic(path, doc.dump()));
  std::string error;
  // Must be fatal: without a failure there is no message for the two searches below to examine.
  ASSERT_FALSE(CheckKitchens(dir.path(), error)) << f.label;
  EXPECT_NE(error.find(f.expected), std::string::npos) << error;
  EXPECT_NE(error.find(f.field), std::string::npos) << error;
}

// Each edit should break one rule and leave the others kept, or another complaint may be reported
// instead of the expected one. Indexes in the edits count from 0, as do the levels in the
// messages: erasing holder 2 of the WineMachine removes its third, so it shows 2 at level 2 while
// the store sells 3. Fragments must match the message text exactly, including quotes and the full
// object path.
const Fault kFaults[] = {
    {"unknown plate name", "scenes/DonutGP.json",
     [](json& d) { Comp(Obj(d, "GlazeBin"), "BinUncookedItems")["preReq"] = "Bagel"; },
     "scenes/DonutGP.json: object 'GlazeBin'",
     "'preReq': no item of DonutGP leaves a plate named 'Bagel'"},
    {"unreachable dish", "scenes/DonutGP.json",
     [](json& d) {
       // Glaze needs sprinkles and sprinkles need glaze: neither can start on a plate.
       Comp(Obj(d, "GlazeBin"), "BinUncookedItems")["preReq"] = "Sprinkled";
     },
     "scenes/DonutGP.json: object 'GlazeBin'", "cannot be reached from an empty plate"},
    {"order nobody makes", "templates/Order_102.json",
     [](json& d) { d["components"][1]["fields"]["orderCode"] = 999; },
     "data/customer-orders.json: field 'levels[0]", "(dish 999) is made by no recipe of DonutGP"},
    {"timer table without timer", "templates/UpgradeStore.json",
     [](json& d) { StoreItem(d, 1, 1)["upgrade"][1]["subItem"].erase(1); },
     "object 'UpgradeStore/Store1/Item1'", "field 'upgrade[1].subItem'"},
    {"short sprite array", "templates/Donut_DonutRaw.json",
     [](json& d) { d["children"][0]["components"][0]["fields"]["cookedSprites"] = {"White"}; },
     "templates/Donut_DonutRaw.json", "field 'cookedSprites': 1 sprites for 3 upgrade levels"},
    {"reader outside its store", "scenes/DonutGP.json",
     [](json& d) { Comp(Obj(d, "Fryer"), "UpgradeTimer")["id"] = 10; },
     "object 'Fryer': component UpgradeTimer", "field 'id': 10 is outside store 1 (items 1 to 9)"},
    // A product worth its station's upgrade item (a holder-and-timer item) pays no coins.
    {"plate product worth a station item", "templates/Donut_DonutRing.json",
     [](json& d) { Comp(d, "UpgradeCoins")["id"] = 1; },
     "templates/Donut_DonutRing.json: object 'Donut_DonutRing': component UpgradeCoins",
     "field 'id': item 1 of store 1 ('Fryer', templates/UpgradeStore.json "
     "'UpgradeStore/Store1/Item1') is a QuantityAndTimer item, not a Coins item"},
    {"side product worth its machine's item", "templates/Burger_SodaSide.json",
     [](json& d) { Comp(d, "UpgradeCoins")["id"] = 9; },
     "templates/Burger_SodaSide.json: object 'Burger_SodaSide': component UpgradeCoins",
     "field 'id': item 9 of store 2 ('Soda fountain'"},
    {"machine shows fewer holders than its top level sells", "scenes/SteakGP.json",
     [](json& d) { Comp(Obj(d, "WineMachine"), "UpgradeQuantity")["holders"].erase(2); },
     "scenes/SteakGP.json: object 'WineMachine': component UpgradeQuantity",
     "field 'holders': the station shows 2 holders at level 2, but templates/UpgradeStore.json "
     "('UpgradeStore/Store4/Item11', 'Wine cooler') field 'upgrade[2].subItem[0].initAmount' "
     "sells 3"},
    {"a level sells other holders than it shows", "templates/UpgradeStore.json",
     [](json& d) { StoreItem(d, 3, 2)["upgrade"][1]["subItem"][0]["initAmount"] = 3; },
     "scenes/BreakfastGP.json: object 'EggPan': component UpgradeQuantity",
     "the station shows 2 holders at level 1, but templates/UpgradeStore.json "
     "('UpgradeStore/Store3/Item2', 'Egg pan') field 'upgrade[1].subItem[0].initAmount' sells 3"},
    // The store sells the real things of its kitchen, each drawn as itself.
    {"item drawn with another item's picture", "templates/UpgradeStore.json",
     [](json& d) { StoreItem(d, 2, 2)["upgrade"][1]["sprite"] = "Fries"; },
     "templates/UpgradeStore.json: object 'UpgradeStore/Store2/Item2': component StoreItemInfo",
     "field 'upgrade[1].sprite': 'Fries' is not the art of 'Burger_Bun', the thing it improves"},
    {"two items with one picture", "templates/UpgradeStore.json",
     [](json& d) {
       // Both stoves drawn as the knob they both have.
       for (int id : {1, 2})
         for (auto& level : StoreItem(d, 3, id)["upgrade"])
           level["sprite"] = "StoveKnob";
     },
     "object 'UpgradeStore/Store3/Item2': component StoreItemInfo",
     "field 'upgrade[0].sprite': 'StoveKnob' is the picture of item 'UpgradeStore/Store3/Item1'"},
    {"item said to improve another item's thing", "templates/UpgradeStore.json",
     [](json& d) {
       // Sprinkles drawn as the glaze and said to improve the glazed donut.
       StoreItem(d, 1, 3)["improves"] = "Donut_Glazed";
       // Every level takes the glaze's picture so that the art agrees with the changed 'improves'.
       // What remains wrong is that the glazed donut does not read item 3.
       for (auto& level : StoreItem(d, 1, 3)["upgrade"])
         level["sprite"] = "GlazeTop";
     },
     "object 'UpgradeStore/Store1/Item3': component StoreItemInfo",
     "field 'improves': 'Donut_Glazed' of DonutGP reads no item 3"},
    {"item named like another", "templates/UpgradeStore.json",
     [](json& d) { StoreItem(d, 2, 5)["name"] = "Cheese"; },
     "object 'UpgradeStore/Store2/Item5': component StoreItemInfo",
     "field 'name': 'Cheese' is the name of item 'UpgradeStore/Store2/Item4'"},
    {"item improving nothing of its kitchen", "templates/UpgradeStore.json",
     [](json& d) { StoreItem(d, 2, 10)["improves"] = "NapkinStand"; },
     "object 'UpgradeStore/Store2/Item10': component StoreItemInfo",
     "field 'improves': 'NapkinStand' is no station, machine or food of BurgerGP: the item "
     "improves nothing in its kitchen"},
    {"item improving another kitchen's food", "templates/UpgradeStore.json",
     [](json& d) { StoreItem(d, 2, 10)["improves"] = "Donut_Glazed"; },
     "object 'UpgradeStore/Store2/Item10'", "'Donut_Glazed' is no station, machine or food"},
    {"map card showing another picture", "scenes/SelectionScreen.json",
     [](json& d) {
       // The cards sit several levels below the Canvas, out of reach of Obj, so this searches the
       // whole tree. It is a std::function because a lambda needs a name to call itself.
       std::function<void(json&)> walk = [&](json& o) {
         // The object name does not say which store the card belongs to, so the id and the name
         // Buns must match as well.
         if (o.value("name", "") == "Item2" && o.contains("components"))
           for (auto& c : o["components"])
             if (c["type"] == "StoreItemInfo" && c["fields"]["id"] == 2 &&
                 c["fields"]["name"] == "Buns")
               c["fields"]["upgrade"][0]["sprite"] = "Soda";
         // Tested first because indexing a missing key would add a null entry to the document that
         // is written back.
         if (o.contains("children"))
           for (auto& child : o["children"])
             walk(child);
       };
       // Unlike the lookup helpers, this does not throw when no card matches; the copy then stays
       // sound and the test fails because the check passes.
       for (auto& o : d["objects"])
         walk(o);
     },
     "scenes/SelectionScreen.json: object 'Canvas/StoreLayer/Store2/Items/Item2': component "
     "StoreItemInfo",
     "field 'upgrade[0]': not the level of templates/UpgradeStore.json"},
    {"tray takes fewer holders than are shown", "scenes/BurgerGP.json",
     [](json& d) { Comp(Obj(d, "Grill"), "CookingTray")["holders"].erase(2); },
     "scenes/BurgerGP.json: object 'Grill': component CookingTray",
     "field 'holders': 2 holders, but its UpgradeQuantity shows up to 3"},
};

// Makes one separately named test per row, so a single fault can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, KitchenContentCheck, ::testing::ValuesIn(kFaults),
                         [](const auto& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names: "unknown plate name" becomes "unknown_plate_name".
                           std::string n;
                           // The cast matters because isalnum is undefined for negative values,
                           // which a plain char can hold.
                           for (char c : std::string(p.param.label))
                             n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace
}  // namespace ks::test
