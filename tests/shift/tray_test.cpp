// The assembly line of the kitchens, on the real scenes: bins, stoves, plates and dish codes.
#include "shift/tray.h"

#include <gtest/gtest.h>

#include "kitchen_fixture.h"
#include "shift/bin_controller.h"
#include "shift/ingredient.h"
#include "shift/timer_controller.h"

namespace ks::test {
namespace {

class TrayTest : public KitchenTest {
 protected:
  void SetUp() override {
    KitchenTest::SetUp();
    lm_ = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
  }
  /// Donut kitchen with the fryer at `fryerLevel` (fryerLevel + 1 holders).
  void OpenDonuts(int fryerLevel = 0) {
    item(1, 1).currentUpgradeLevel = fryerLevel;
    ASSERT_NO_FATAL_FAILURE(OpenKitchen("DonutGP", 1));
    plates_ = Get<ServingTray>("Plates");
    fryer_ = Get<CookingTray>("Fryer");
    ASSERT_NE(plates_, nullptr);
    ASSERT_NE(fryer_, nullptr);
  }
  HolderInfo* Plate(int i) { return plates_->holders[static_cast<size_t>(i)].get(); }
  CookingIngredient* OnStove(int i) {
    HolderInfo* h = fryer_->holders[static_cast<size_t>(i)].get();
    return h->gameObject().GetComponentInChildren<CookingIngredient>();
  }
  /// Cooks the donut on fryer holder `i` until its status is "cooked".
  void CookAll() {
    for (int n = 0; n < 60 * 30; ++n) {
      bool cooking = false;
      for (auto& h : fryer_->holders)
        if (auto* c = h->gameObject().GetComponentInChildren<CookingIngredient>())
          cooking |= c->status.empty();
      if (!cooking) return;
      tw_.Frames(1);
    }
  }
  LevelManager* lm_ = nullptr;
  ServingTray* plates_ = nullptr;
  CookingTray* fryer_ = nullptr;
};

TEST_F(TrayTest, BinFillsFreeHoldersThenNothing) {
  OpenDonuts(1);  // two holders shown, the third still locked
  tw_.Tap(Find("FryerBin"));
  tw_.Tap(Find("FryerBin"));
  tw_.Tap(Find("FryerBin"));
  int raw = 0;
  for (auto& h : fryer_->holders)
    raw += h->gameObject().GetComponentInChildren<CookingIngredient>(true) ? 1 : 0;
  EXPECT_EQ(raw, 2);
  EXPECT_FALSE(fryer_->holders[2]->isOccupied);

  // The raw item's name is its ing_name plus a number up to 999, and the holder answers to it.
  auto named = [](const std::string& n) {
    const std::string digits = n.substr(std::min<size_t>(5, n.size()));
    return n.rfind("Donut", 0) == 0 && !digits.empty() && digits.size() <= 3 &&
           digits.find_first_not_of("0123456789") == std::string::npos;
  };
  for (int i = 0; i < 2; ++i) {
    CookingIngredient* c = OnStove(i);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(named(c->gameObject().name)) << c->gameObject().name;
    EXPECT_EQ(fryer_->holders[static_cast<size_t>(i)]->occupiedBy, c->gameObject().name);
    EXPECT_NE(fryer_->holders[static_cast<size_t>(i)]->occupiedBy, "Donut");
  }
}

TEST_F(TrayTest, CookedItemGoesToTheEarlierPlateAndBuildsTheDish) {
  OpenDonuts(1);
  tw_.Tap(Find("FryerBin"));
  tw_.Tap(Find("FryerBin"));
  CookAll();
  ASSERT_EQ(OnStove(0)->status, "cooked");
  tw_.Tap(&OnStove(0)->gameObject());
  tw_.Tap(&OnStove(1)->gameObject());
  tw_.Frames(1);
  EXPECT_FALSE(fryer_->holders[0]->isOccupied);
  EXPECT_EQ(fryer_->holders[0]->occupiedBy, "empty");
  EXPECT_EQ(Plate(0)->occupiedBy, "Donut");
  EXPECT_EQ(Plate(1)->occupiedBy, "Donut");
  EXPECT_EQ(Plate(0)->c_id, 101);
  EXPECT_EQ(Plate(0)->currentlyHoldingList, std::vector<int32_t>{1});
  EXPECT_TRUE(Plate(0)->emptyGO);

  // Glaze (needs a plain donut) goes to the first plate only; sprinkles then go on top of it.
  tw_.Tap(Find("GlazeBin"));
  EXPECT_EQ(Plate(0)->occupiedBy, "Glazed");
  EXPECT_EQ(Plate(0)->c_id, 102);
  EXPECT_EQ(Plate(1)->occupiedBy, "Donut");
  tw_.Tap(Find("SprinklesBin"));
  EXPECT_EQ(Plate(0)->c_id, 103);
  EXPECT_EQ(Plate(0)->currentlyHoldingList, (std::vector<int32_t>{1, 2, 3}));
  // Each product's coin value is in the plate's price.
  const int fryerCoins = item(1, 9).currentCoinValue;
  EXPECT_EQ(Plate(0)->totalCost,
            fryerCoins + item(1, 2).currentCoinValue + item(1, 3).currentCoinValue);
  EXPECT_GT(Plate(0)->totalCost, 0);
}

TEST_F(TrayTest, BinRefusesAKindThePlateHoldsButAStoveItemOfThatKindIsTaken) {
  OpenDonuts(1);
  // A plate that already holds kind 2 (glaze) and answers to "Donut" again.
  HolderInfo* p = Plate(0);
  p->occupiedBy = "Donut";
  p->currentlyHoldingList = {1, 2};
  p->emptyGO = Instantiate(world(), std::string_view("PlateBase"), &p->gameObject());
  tw_.Tap(Find("GlazeBin"));
  EXPECT_EQ(p->currentlyHoldingList, (std::vector<int32_t>{1, 2}));
  // ... the second plate is free ("empty"), so nothing took it.
  EXPECT_EQ(Plate(1)->occupiedBy, "empty");

  // The stove path has no such check: a second donut of kind 1 goes on the same plate.
  tw_.Tap(Find("FryerBin"));
  CookAll();
  p->occupiedBy = "empty";
  Plate(1)->occupiedBy = "busy";
  Plate(2)->occupiedBy = "busy";
  tw_.Tap(&OnStove(0)->gameObject());
  EXPECT_EQ(p->currentlyHoldingList, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(TrayTest, DishCodeFallsBackToTheTrayDefaultWhenThePrerequisiteKindIsThere) {
  OpenDonuts();
  HolderInfo* p = Plate(0);
  p->currentlyHoldingList = {1, 4};
  Ingredient a;
  a.preReqFactoryId = 4;
  a.cumulativeID = 555;
  plates_->SetCumulativeOrder(&a, 0);
  EXPECT_EQ(p->c_id, plates_->defCumID);
  Ingredient b;
  b.preReqFactoryId = 7;
  b.cumulativeID = 556;
  plates_->SetCumulativeOrder(&b, 0);
  EXPECT_EQ(p->c_id, 556);
}

TEST_F(TrayTest, CookedItemWithNoPlateStaysAndKeepsBurning) {
  OpenDonuts();
  for (int i = 0; i < 3; ++i)
    Plate(i)->occupiedBy = "busy";
  tw_.Tap(Find("FryerBin"));
  CookAll();
  CookingIngredient* c = OnStove(0);
  auto* timer = c->gameObject().GetComponentInChildren<TimerForCooking>();
  tw_.Tap(&c->gameObject());
  EXPECT_EQ(OnStove(0), c);
  EXPECT_TRUE(fryer_->holders[0]->isOccupied);
  tw_.Seconds(item(1, 1).currentBurnTimerValue + 1.0);
  EXPECT_EQ(c->status, "burned");
  EXPECT_EQ(timer->count, 1);
  // A burned item always goes to the bin and frees its holder.
  tw_.Tap(&c->gameObject());
  tw_.Frames(1);
  EXPECT_EQ(OnStove(0), nullptr);
  EXPECT_FALSE(fryer_->holders[0]->isOccupied);
  EXPECT_EQ(fryer_->holders[0]->occupiedBy, "empty");
}

TEST_F(TrayTest, NonCoreItemsFromBinsCountTisTheSeason) {
  OpenDonuts();
  auto* season = dm_->data.AchievementById(MyConstants::TisTheSeason);
  const int before = season->currentCount;
  tw_.Tap(Find("FryerBin"));
  CookAll();
  tw_.Tap(&OnStove(0)->gameObject());
  EXPECT_EQ(season->currentCount, before);  // cooked, core
  tw_.Tap(Find("GlazeBin"));
  EXPECT_EQ(season->currentCount, before + 1);
}

TEST_F(TrayTest, PausedOrOverTheInterfaceTapsDoNothing) {
  OpenDonuts();
  GameManager::isGameFinishOrPause = true;
  tw_.Tap(Find("FryerBin"));
  EXPECT_FALSE(fryer_->holders[0]->isOccupied);
  GameManager::isGameFinishOrPause = false;
  struct OverTheInterface : PointerService {
    bool IsPointerOverUI() const override { return true; }
  };
  struct TagRecorder : TutorialService {
    std::vector<std::string> tags;
    void AdvanceTutorial(std::string_view tag) override { tags.emplace_back(tag); }
  };
  GameServices& services = GameServices::Of(world());
  services.pointer.Provide(std::make_shared<OverTheInterface>());
  tw_.Tap(Find("FryerBin"));
  EXPECT_FALSE(fryer_->holders[0]->isOccupied);
  services.pointer.Provide(nullptr);
  auto tutorials = std::make_shared<TagRecorder>();
  services.tutorials.Provide(tutorials);
  tw_.Tap(Find("FryerBin"));
  EXPECT_TRUE(fryer_->holders[0]->isOccupied);
  EXPECT_EQ(tutorials->tags, std::vector<std::string>{"MakeFood"});
}

TEST_F(TrayTest, UpperBunIsLiftedByEachStackedItem) {
  item(2, 1).currentUpgradeLevel = 0;
  OpenKitchen("BurgerGP", 2);
  plates_ = Get<ServingTray>("Plates");
  tw_.Tap(Find("BunsBin"));
  HolderInfo* p = Plate(0);
  ASSERT_TRUE(p->upperBun);
  const Vec3 before = p->upperBun->transform().localPosition;
  // A cheese slice from a bin lifts the bun the plate keeps by its own offset.
  p->occupiedBy = "Patty";
  tw_.Tap(Find("CheeseSlicesBin"));
  const Vec3 after = p->upperBun->transform().localPosition;
  EXPECT_GT(after.y, before.y);
  EXPECT_EQ(p->c_id, 302);
}

TEST_F(TrayTest, ResetHolderClearsTheRecord) {
  OpenDonuts();
  HolderInfo* p = Plate(0);
  p->isOccupied = true;
  p->occupiedBy = "Glazed";
  p->currentlyHoldingList = {1, 2};
  p->totalCost = 9;
  p->c_id = 102;
  p->ResetHolder();
  EXPECT_FALSE(p->isOccupied);
  EXPECT_EQ(p->occupiedBy, "empty");
  EXPECT_TRUE(p->currentlyHoldingList.empty());
  EXPECT_EQ(p->totalCost, 0);
  EXPECT_EQ(p->c_id, -1);
}

}  // namespace
}  // namespace ks::test
