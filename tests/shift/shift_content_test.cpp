/*
 * Tests two things: that the content checks accept the game's data and report broken data
 * precisely, and that PrimeShift() sets up a chosen level. The bad-data cases edit one JSON file
 * in a temporary copy of the content folder, then look for the file, the field and the reason in
 * the text from ContentError(). The launcher tests prime a shift in a TestWorld, and some go on to
 * load its scene and read stations, store values or the save file. State such as
 * LevelManager::Instance and MyConstants outlives a test, so the launcher tests end with
 * ResetProcessState().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "data/save_store.h"
#include "game/tiers.h"
#include "game/upgrade_readers.h"
#include "meta/shift_launcher.h"
#include "platform/base/files.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/presentation_content.h"
#include "process_state.h"
#include "shift/customer_order_data.h"
#include "shift/level_manager.h"
#include "shift/shift_content_check.h"
#include "test_world.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the game's content folder that a test may break.
class ShiftContentTest : public ::testing::Test {
 protected:
  // The checks are registered before Check() can run, because ContentError() is given only a
  // folder. The copy has to be recursive: the edited files lie in the subfolders data and scenes,
  // which a plain copy would leave out.
  void SetUp() override {
    PresentationContent::RegisterWithContentChecks();
    RegisterShiftContentChecks();
    fs::copy(ContentFolder(), dir_.path(), fs::copy_options::recursive);
  }
  // Comments in the JSON are accepted here, but they are lost once Write() dumps the parsed value
  // back. Malformed text throws, which fails the test. `rel` must name a file that is in the copy.
  json Read(const std::string& rel) {
    return json::parse(*files::ReadAll(dir_.File(rel)), nullptr, true, /*ignore_comments=*/true);
  }
  // A failed ASSERT returns from this function only, so the calling case would still go on to its
  // check.
  void Write(const std::string& rel, const json& j) {
    ASSERT_TRUE(files::WriteAllAtomic(dir_.File(rel), j.dump(1)));
  }
  std::string Check() { return ContentError(dir_.path()); }
  TempDir dir_;
};

// Runs on the real folder, not on a copy. The bad-data cases lean on this result: an error already
// present in the data could hide the one they provoke.
TEST_F(ShiftContentTest, TheGamesContentPasses) {
  EXPECT_EQ(ContentError(ContentFolder()), "");
  std::string error;
  auto pins = LevelPinTable::Load(ContentFolder(), error);
  ASSERT_TRUE(pins) << error;
  EXPECT_EQ(pins->levels.size(), 110u);
  EXPECT_EQ(pins->Find(11)->kitchen, Kitchen::BurgerGP);
}

// Each case breaks one thing in its own copy of the content; the cases are tests of their own
// (the content check of each takes a while), so they run side by side.
struct BadDataCase {
  const char* what;
  // Works on the fixture that built the case, so it must be called while that fixture is alive.
  std::function<void()> breakIt;
  std::vector<std::string> expected;  // fragments of the one error line
};

// The parameter is an index and not a BadDataCase, because the lambdas of a case need a live
// fixture and none exists yet when the suite is instantiated.
class ShiftBadDesignerData : public ShiftContentTest, public ::testing::WithParamInterface<size_t> {
 public:
  // Must equal the number of entries in Cases(). The range of parameters is built from it, and the
  // test asserts the match before it indexes the table.
  static constexpr size_t kCases = 7;

 protected:
  std::vector<BadDataCase> Cases();
};

std::vector<BadDataCase> ShiftBadDesignerData::Cases() {
  // Static, so the lambdas can still use the names after Cases() has returned. Ordinary locals
  // captured by [&] would be gone by then.
  static const std::string orders = "data/customer-orders.json";
  static const std::string scene = "scenes/KitchenTest.json";
  std::vector<BadDataCase> cases = {
      {"empty customerCount",
       [&] {
         json j = Read(orders);
         j["levels"][4]["subLevel"][1]["customerCount"] = json::array();
         Write(orders, j);
       },
       {"customer-orders.json", "levels[4].subLevel[1].customerCount", "empty"}},
      {"order longer than the bubble",
       [&] {
         json j = Read(orders);
         // Four items make one order too long for the bubble. The error is expected on the scene's
         // CustomerController and its first figure, not on the orders file that was edited.
         j["levels"][0]["subLevel"][0]["customerCount"][0]["order"] =
             json::array({{{"item", "OrderCoffee"}},
                          {{"item", "OrderCoffee"}},
                          {{"item", "OrderCoffee"}},
                          {{"item", "OrderCoffee"}}});
         Write(orders, j);
       },
       {"component CustomerController: field 'CustomerList[0]'", "OrderedProductHolders",
        "4 items"}},
      {"more seats than exit layers",
       [&] {
         json j = Read(scene);
         for (auto& o : j["objects"])
           if (o["name"] == "CustomerController") {
             auto& f = o["components"][0]["fields"];
             // Seats and positions both grow to five, so the two lists still agree and the number
             // of exit layers is the only thing that falls short.
             f["availableSeatForCustomers"] = json::array({true, true, true, true, true});
             f["seatPositions"] = json::array(
                 {{-6, 0.78, 0}, {-3, 0.78, 0}, {0, 0.78, 0}, {3, 0.78, 0}, {6, 0.78, 0}});
           }
         Write(scene, j);
       },
       {"KitchenTest.json", "availableSeatForCustomers", "5 seats", "4 exit layers"}},
      {"fewer figures than seats",
       [&] {
         json j = Read(scene);
         for (auto& o : j["objects"])
           if (o["name"] == "CustomerController") {
             auto& f = o["components"][0]["fields"];
             // Both figure lists shrink to the same two names, which leaves the scene's three
             // seats as the mismatch to report.
             f["CustomerList"] = json::array({"CustomerFigure1", "CustomerFigure2"});
             f["CustomersOutsideList"] = json::array({"CustomerFigure1", "CustomerFigure2"});
           }
         Write(scene, j);
       },
       {"KitchenTest.json", "CustomerList", "2 figures for 3 seats"}},
      {"a pin short of tiers",
       [&] {
         json j = Read(std::string(LevelPinTable::kFile));
         // Removes the third tier, index 2, so two are left.
         j["levels"][9]["_Tiers"].erase(2);
         Write(std::string(LevelPinTable::kFile), j);
       },
       {"level-pins.json", "levels[9]._Tiers", "2 tiers"}},
      {"two target kinds",
       [&] {
         json j = Read(std::string(LevelPinTable::kFile));
         // Both flags are set, so the tier has at least two target kinds whatever it held before.
         j["levels"][3]["_Tiers"][0]["likes"] = true;
         j["levels"][3]["_Tiers"][0]["coins"] = true;
         Write(std::string(LevelPinTable::kFile), j);
       },
       {"level-pins.json", "levels[3]._Tiers[0]", "exactly one"}},
      {"an order item with no template",
       [&] {
         json j = Read(orders);
         j["levels"][2]["subLevel"][0]["customerCount"][0]["order"][0]["item"] = "OrderUnicorn";
         Write(orders, j);
       },
       {"customer-orders.json", "levels[2].subLevel[0].customerCount[0].order[0].item",
        "OrderUnicorn"}},
  };
  return cases;
}

TEST_P(ShiftBadDesignerData, IsReportedWithFileAndField) {
  // Building the table only creates the lambdas; just the chosen one is run, so the copy carries a
  // single fault.
  const std::vector<BadDataCase> cases = Cases();
  ASSERT_EQ(cases.size(), kCases) << "kCases is the table's size";
  const BadDataCase& c = cases[GetParam()];
  SCOPED_TRACE(c.what);
  c.breakIt();
  const std::string error = Check();
  for (const std::string& fragment : c.expected)
    EXPECT_NE(error.find(fragment), std::string::npos) << c.what << ": " << error;
}

// The tests are numbered 0 to 6 in the output; the trace with `what` tells which case a number
// means.
INSTANTIATE_TEST_SUITE_P(Cases, ShiftBadDesignerData,
                         ::testing::Range<size_t>(0, ShiftBadDesignerData::kCases));

TEST(ShiftLauncher, PrimesTheShiftAsThePinWould) {
  TestWorld tw;
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(tw.world(), 12, -1, scene, error)) << error;
  EXPECT_EQ(scene, "BurgerGP");
  ASSERT_NE(LevelManager::Instance, nullptr);
  EXPECT_EQ(LevelManager::Instance->currentLevel, 12);
  EXPECT_EQ(LevelManager::Instance->currentTierNo, 0);  // no game data: the first tier
  EXPECT_EQ(MyConstants::CurrentLevelNo, 12);
  ASSERT_TRUE(PrimeShift(tw.world(), 12, 2, scene, error)) << error;
  EXPECT_EQ(LevelManager::Instance->currentTierNo, 2);

  // Tiers count from 0 and this level has three, so 3 is the first one missing. The tier must
  // still be 2 afterwards, from the successful call above.
  EXPECT_FALSE(PrimeShift(tw.world(), 12, 3, scene, error));
  EXPECT_NE(error.find("no tier 3"), std::string::npos) << error;
  EXPECT_EQ(LevelManager::Instance->currentTierNo, 2) << "a failed prime changes nothing";
  EXPECT_FALSE(PrimeShift(tw.world(), 111, 0, scene, error));
  EXPECT_NE(error.find("no level 111"), std::string::npos) << error;
  ResetProcessState();
}

// --level on a save that has not reached the level: the kitchen opens as a player who reached
// it has it (its stations and bins unlocked), and the save keeps its own level.
TEST(ShiftLauncher, ALevelTheSaveHasNotReachedOpensItsStations) {
  TestWorld tw;
  tw.UseContent();
  GameObject* boot = tw.world().CreateObject("DataManager");
  auto* dm = boot->AddComponent<DataManager>();
  // Loading the kitchen scene replaces the objects of the world, and `dm` is still read after
  // that.
  tw.world().KeepAlive(boot);
  dm->data.CurrentCountry()->SetCurrentLevelNo(1);
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(tw.world(), 12, 0, scene, error)) << error;
  ASSERT_TRUE(tw.LoadScene(scene)) << tw.world().LastSceneError();
  tw.Frames(2);
  EXPECT_EQ(dm->data.CurrentCountry()->CurrentLevelNo(), 12);
  // Every station whose level is reached shows its first holder.
  int open = 0, locked = 0;
  for (UpgradeQuantity* station : tw.world().FindObjectsOfType<UpgradeQuantity>()) {
    // Skips stations without a first holder and those that unlock after level 12. One that unlocks
    // in level 12 itself counts as reached.
    if (station->holders.empty() || !station->holders[0] || station->unlockInLevel() > 12) continue;
    (station->holders[0]->activeInHierarchy() ? open : locked) += 1;
  }
  // Without this, a scene in which no station qualified would pass the check below.
  EXPECT_GT(open, 0);
  EXPECT_EQ(locked, 0) << "a station of a level reached is locked";
  const auto text =
      files::ReadAll(SaveStore::PathForDocumentsFile(SaveStore::saveFileName)).value_or("");
  // The closing quote keeps a level of 12 from matching, and the attribute name behind it ties the
  // match to this place in the file, so the order of the attributes matters here.
  EXPECT_NE(text.find("currentLevel=\"1\" coins"), std::string::npos) << "the save moved";
  ResetProcessState();
}

TEST(ShiftLauncher, KitchenStartsWithFreshUpgradeValuesAndItsOwnRestaurant) {
  TestWorld tw;
  tw.UseContent();
  GameObject* boot = tw.world().CreateObject("DataManager");
  boot->AddComponent<DataManager>();
  tw.world().KeepAlive(boot);
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(tw.world(), 1, 0, scene, error)) << error;
  ASSERT_TRUE(tw.LoadScene(scene)) << tw.world().LastSceneError();
  tw.Frames(2);
  // The store's refresh walks every restaurant; the kitchen must still be the donut shop's.
  EXPECT_EQ(MyConstants::StoreId, 1);
  auto* store = DataManager::Instance->data.CurrentCountry()->Store(1);
  ASSERT_NE(store, nullptr);
  bool anyValue = false;
  // Walks the item ids from 1 until Item() returns null, so a gap in the ids would end the search
  // early. One value above 0 is enough.
  for (int id = 1; auto* item = store->Item(id); ++id)
    anyValue = anyValue || item->CurrentTimerValue() > 0 || item->CurrentCoinValue() > 0;
  EXPECT_TRUE(anyValue) << "upgrade values were never refreshed from the store tables";
  ResetProcessState();
}

}  // namespace
}  // namespace ks::test
