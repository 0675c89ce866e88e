// Side machines on the real kitchens: the donut shop's coffee machine (automatic, served
// straight from its holders) and the burger grill's fries fryer (tapped, sent to plates).
#include "shift/side_order.h"

#include <gtest/gtest.h>

#include "kitchen_fixture.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/presentation/animator.h"
#include "shift/ingredient.h"
#include "shift/timer_controller.h"
#include "shift/tray.h"

namespace ks::test {
namespace {

class SideOrderTest : public KitchenTest {
 protected:
  void SetUp() override {
    KitchenTest::SetUp();
    lm_ = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
  }
  LevelManager* lm_ = nullptr;
};

TEST_F(SideOrderTest, OneRunFillsEveryFreeHolder) {
  item(1, 5).currentUpgradeLevel = 1;  // two coffee holders
  country().currentLevelNo = 5;        // the coffee brewer unlocks at level 4
  ASSERT_NO_FATAL_FAILURE(OpenKitchen("DonutGP", 1));
  HolderInfo* a = Holder("CoffeeMachine/Holder1");
  HolderInfo* b = Holder("CoffeeMachine/Holder2");
  ASSERT_TRUE(a->gameObject().activeInHierarchy());
  ASSERT_TRUE(b->gameObject().activeInHierarchy());
  tw_.Seconds(item(1, 5).currentTimerValue + 0.3);
  EXPECT_TRUE(a->isOccupied);
  EXPECT_TRUE(b->isOccupied);
  EXPECT_EQ(a->c_id, 201);
  EXPECT_EQ(a->occupiedBy, "Coffee");
  EXPECT_EQ(a->currentlyHoldingList, std::vector<int32_t>{20});
  // The coffee is worth its own coins item (store 1 item 6, 4 coins at level 0), not the
  // brewer's holder-and-timer item, which has no coin value.
  EXPECT_EQ(a->totalCost, 4);
  EXPECT_EQ(b->totalCost, 4);
  EXPECT_TRUE(a->emptyGO);
  EXPECT_EQ(a->emptyGO, a->productCreated);

  // Full: the automatic machine asks for no further run, and its body is off.
  int asked = 0;
  auto sub = SideOrder::OnStartTimer.Subscribe([&](int32_t) { ++asked; });
  tw_.Frames(10);
  EXPECT_EQ(asked, 0);
  auto* body = Get<Animator>("CoffeeMachine/Body");
  EXPECT_EQ(body->CurrentState(), "Off");
}

TEST_F(SideOrderTest, AMachinePoursAudiblyUntilItsRunEnds) {
  country().currentLevelNo = 5;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen("DonutGP", 1));
  HeadlessAudio* audio = HeadlessAudioOf(world());
  ASSERT_NE(audio, nullptr);
  tw_.Seconds(0.5);
  EXPECT_TRUE(audio->IsClipPlaying("Pouring"));
  EXPECT_EQ(audio->PlayCount("Done"), 0u);
  tw_.Seconds(item(1, 5).currentTimerValue);
  EXPECT_TRUE(Holder("CoffeeMachine/Holder1")->isOccupied);
  EXPECT_FALSE(audio->IsClipPlaying("Pouring"));
  EXPECT_EQ(audio->PlayCount("Done"), 1u);
}

TEST_F(SideOrderTest, InstaCookRefillsAFreedHolderAtOnce) {
  lm_->isInstaCook = true;
  country().currentLevelNo = 5;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen("DonutGP", 1));
  HolderInfo* a = Holder("CoffeeMachine/Holder1");
  tw_.Frames(3);
  ASSERT_TRUE(a->isOccupied);
  a->isOccupied = false;
  world().Destroy(a->productCreated.get());
  tw_.Frames(3);
  EXPECT_TRUE(a->isOccupied);
  // The list keeps growing by one kind per production.
  EXPECT_EQ(a->currentlyHoldingList, (std::vector<int32_t>{20, 20}));
}

TEST_F(SideOrderTest, TapMachineProducesOnlyWhenTappedAndSendsTheFirstItemOnly) {
  item(2, 8).currentUpgradeLevel = 1;  // two fries holders
  country().currentLevelNo = 20;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen("BurgerGP", 2));
  HolderInfo* a = Holder("FriesMachine/Holder1");
  HolderInfo* b = Holder("FriesMachine/Holder2");
  tw_.Seconds(item(2, 8).currentTimerValue + 1.0);
  EXPECT_FALSE(a->isOccupied);
  tw_.Tap(Find("FriesMachine"));
  EXPECT_TRUE(Find("FriesMachine/NewDoor")->activeSelf());
  tw_.Seconds(item(2, 8).currentTimerValue + 0.3);
  EXPECT_TRUE(a->isOccupied);
  EXPECT_TRUE(b->isOccupied);
  EXPECT_FALSE(Find("FriesMachine/NewDoor")->activeSelf());
  EXPECT_TRUE(Find("FriesMachine/DefDoor")->activeSelf());
  // Without a machine container the machine leaves the holder's price alone.
  EXPECT_EQ(a->totalCost, 0);
  EXPECT_FALSE(a->emptyGO);

  // No plate shows a patty: nothing moves, and the second holder is not tried either.
  auto* toPlate = Get<TapSideOrderIngredient>("FriesToPlate");
  toPlate->SendToPlate();
  EXPECT_TRUE(a->isOccupied);
  EXPECT_TRUE(b->isOccupied);

  // A plate with a bun and patty takes the fries from the first holder.
  HolderInfo* plate = Holder("Plates/Plate1");
  tw_.Tap(Find("BunsBin"));
  plate->occupiedBy = "Patty";
  toPlate->SendToPlate();
  tw_.Frames(1);
  EXPECT_FALSE(a->isOccupied);
  EXPECT_TRUE(b->isOccupied);
  EXPECT_EQ(plate->c_id, 304);
  EXPECT_EQ(plate->occupiedBy, "Fries");
  // The side holder keeps its record until the machine fills it again.
  EXPECT_EQ(a->c_id, 304);
  EXPECT_EQ(a->occupiedBy, "Fries");
}

}  // namespace
}  // namespace ks::test
