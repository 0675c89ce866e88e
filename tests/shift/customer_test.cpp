/*
 * Seats customers in a small test kitchen and checks how they walk in, lose patience, tip, leave
 * and trigger their moods. The kitchen tests share one order of calls: choose a tier, set the
 * orders, load the kitchen, then let SeatOne run frames until the first customer sits. SeatOne
 * also sets a static flag that stops further customers, so a test that loads a second kitchen has
 * to clear it. Tip arithmetic and mood triggers need no kitchen and run on a bare Customer
 * component.
 */
#include "shift/customer.h"

#include <gtest/gtest.h>

#include "shift/layer_manager.h"
#include "shift_fixture.h"

namespace ks::test {
namespace {

using CustomerTest = ShiftTest;

// The first customer of a fresh test kitchen, once it has sat down.
Customer* SeatOne(ShiftTest& t, TestWorld& tw) {
  // Gives the controller time to bring in its first customer; if none has come by then, the result
  // is null, which callers must assert on.
  tw.Seconds(0.2);
  auto& inside = CustomerController::instance->CustomersInsideList;
  if (inside.empty()) return nullptr;
  Customer* c = inside.front().get();
  MyConstants::stopCustomerGeneration = true;  // one customer is enough
  // The frame limit turns a customer that never reaches its seat into a null result instead of an
  // endless loop.
  for (int i = 0; i < 600 && !c->isOnSeat; ++i)
    tw.Frames(1);
  (void)t;
  return c->isOnSeat ? c : nullptr;
}

TEST_F(CustomerTest, WalksToItsSeatAndShowsItsOrder) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(20, Difficulty::Normal, {2}));
  LoadKitchen();
  tw_.Seconds(0.2);
  ASSERT_FALSE(cc_->CustomersInsideList.empty());
  Customer* c = cc_->CustomersInsideList.front().get();
  EXPECT_FALSE(c->isOnSeat);
  EXPECT_TRUE(c->charAnimator) << "the figure's animator plays its moods";
  EXPECT_EQ(c->GetComponent<LayerManager>()->currentLayer(), MyConstants::CustomerBackLayer);
  EXPECT_EQ(c->goingOutLayerName, "CustomerExitLayer1");
  EXPECT_EQ(c->orderCount, 2);
  // An order of two dishes fills the first two holders and leaves the third hidden.
  ASSERT_TRUE(c->OrderedProductHolders[0]->product);
  EXPECT_TRUE(c->OrderedProductHolders[1]->gameObject().activeSelf());
  EXPECT_FALSE(c->OrderedProductHolders[2]->gameObject().activeSelf());
  EXPECT_FALSE(c->requestPopup->activeSelf());
  // Read before SeatOne, because SeatOne advances the clock and its time belongs to the walk.
  const float start = world().time().time;
  // The sign depends on the entry side. For a seat at x = 3, a customer from the left walks 12 + 3
  // = 15 units (2.5 s), one from the right 12 - 3 = 9 units (1.5 s).
  const float distance = 12 + c->destination.x * (c->side == GenerateSide::Left ? 1 : -1);
  c = SeatOne(*this, tw_);
  ASSERT_NE(c, nullptr);
  // 6 units per second from the entry point at x = -12 or 12.
  EXPECT_NEAR(world().time().time - start, distance / 6.0f, 0.1);
  EXPECT_NEAR(c->transform().localPosition.y, 0.78f, 1e-5);
  EXPECT_TRUE(c->requestPopup->activeSelf());
  EXPECT_TRUE(c->patienceBarSliderFlag);
  EXPECT_GT(c->transform().localScale.x, 0) << "faces the counter once seated";
  EXPECT_EQ(c->GetComponent<LayerManager>()->currentLayer(), MyConstants::CustomerFrontLayer);
}

TEST_F(CustomerTest, PatienceBandsAndTheLikeIcon) {
  Tiers t = MakeTier(Tiers::Type::Timer, 100, 300);
  t.coins = false;
  t.likes = true;
  Choose(t);
  SetOrders(MakeOrders(20, Difficulty::Normal, {1}));
  LoadKitchen();
  Customer* c = SeatOne(*this, tw_);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->likesGO->activeSelf());
  // SeatOne returns on the frame the customer sits, so these waits count from the start of its
  // patience. With 20 s of patience the bands change at half (10 s) and at 70 percent (14 s) used;
  // the checks fall at about 9.9, 10.1, 13.9 and 14.1 s, just either side of each change.
  tw_.Seconds(9.9);
  EXPECT_EQ(c->PatienceBarColor(), Color(0, 1, 0, 1));
  EXPECT_TRUE(c->likesGO->activeSelf());
  tw_.Seconds(0.2);  // 10 s: yellow, and the like is gone
  EXPECT_EQ(c->PatienceBarColor(), Color(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_FALSE(c->likesGO->activeSelf());
  EXPECT_EQ(c->animationTriggers.back(), "angryIdle");
  tw_.Seconds(3.8);
  EXPECT_FALSE(c->OutlineShown());
  tw_.Seconds(0.2);  // 14 s: red, and the outline blinks
  EXPECT_EQ(c->PatienceBarColor(), Color(1, 0, 0, 1));
  EXPECT_TRUE(c->OutlineShown());
  EXPECT_EQ(c->animationTriggers.back(), "angry");
  EXPECT_NEAR(c->PatienceBarFill(), c->currentPatience / 20.0f, 1e-4);
}

TEST_F(CustomerTest, PatienceStandsStillWhilePaused) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(20, Difficulty::Normal, {1}));
  LoadKitchen();
  Customer* c = SeatOne(*this, tw_);
  ASSERT_NE(c, nullptr);
  GameManager::isGameFinishOrPause = true;
  // Read after the flag is set and with no frame in between, so the exact comparison below fails
  // if even one tick is taken off.
  const float left = c->currentPatience;
  tw_.Seconds(3);
  EXPECT_EQ(c->currentPatience, left);
}

TEST_F(CustomerTest, TipArithmetic) {
  struct Case {
    int coinsSpent;
    float tip;
    int expected;
  };
  auto* c = world().CreateObject("C")->AddComponent<Customer>();
  // The tip is a whole-number fifth of the coins times the tip factor, rounded up and kept within
  // 1 to 10. So 37 gives 7 * 0.6 = 4.2, hence 5; 4 gives 0, raised to 1; 500 gives 100, cut to 10;
  // and a negative factor still pays 1.
  for (const Case& k : {Case{37, 0.6f, 5}, Case{4, 1.0f, 1}, Case{500, 1.0f, 10},
                        Case{50, 1.0f, 10}, Case{45, 1.0f, 9}, Case{20, -0.2f, 1}}) {
    c->coinsSpent = k.coinsSpent;
    c->tip = k.tip;
    EXPECT_EQ(c->CalculateTip(), k.expected) << k.coinsSpent << " coins at " << k.tip;
    // CalculateTip overwrites coinsSpent with the fifth, so a second call would divide again; each
    // case therefore sets the field anew.
    EXPECT_EQ(c->coinsSpent, k.coinsSpent / 5) << "stored back";
  }
}

TEST_F(CustomerTest, ServedCustomerTipsLeavesAndWalksOut) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(30, Difficulty::Normal, {1}));
  LoadKitchen();
  Customer* c = SeatOne(*this, tw_);
  ASSERT_NE(c, nullptr);
  const int coins = lm_->temporaryCoins;
  // Stands in for serving the dishes: the customer's fields must already say "all served, 40
  // spent" when the event is raised, as the tip is worked out from them.
  c->orderCount = 0;
  c->coinsSpent = 40;
  OrderServingEvents::OnOrderServed.Raise(c);
  EXPECT_TRUE(c->isLeaving);
  EXPECT_GT(lm_->temporaryCoins, coins);  // the tip
  // The layer name and, below, the seat index are copied out because the customer is destroyed
  // before they are compared.
  const std::string exitLayer = c->goingOutLayerName;
  tw_.Seconds(0.9);
  EXPECT_FALSE(c->requestPopup->activeSelf());
  EXPECT_EQ(c->GetComponent<LayerManager>()->currentLayer(), exitLayer);
  // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle after the
  // walk out.
  Ref<Customer> ref(c);
  const int seat = c->seatIndex;
  tw_.Seconds(7);
  EXPECT_FALSE(ref) << "walked out of view and removed";
  EXPECT_TRUE(cc_->availableSeatForCustomers[static_cast<size_t>(seat)]);
  // The exit layer goes back to the end of the list, ready for another customer.
  EXPECT_EQ(cc_->CustomerExitLayerList.back(), exitLayer);
  EXPECT_EQ(cc_->CustomersOutsideList.size(), 4u);
}

TEST_F(CustomerTest, LosingACustomerBreaksTheConstraintTwoSecondsAfterItLeaves) {
  for (bool servedFully : {false, true}) {
    Tiers t = MakeTier(Tiers::Type::Customer, 100, 10);
    t.dontLooseCustomer = true;
    Choose(t);
    SetOrders(MakeOrders(3, Difficulty::Normal, {1}));
    LoadKitchen();
    std::vector<float> raised;
    auto token = Customer::OnLevelComplete.Subscribe([&](bool isCustomerType, bool failed) {
      EXPECT_TRUE(isCustomerType);
      EXPECT_TRUE(failed);
      raised.push_back(world().time().time);
    });
    Customer* c = SeatOne(*this, tw_);
    ASSERT_NE(c, nullptr);
    // The order is emptied without raising the served event, so this customer also stays until its
    // patience runs out, but it must not count as lost.
    if (servedFully) c->orderCount = 0;
    while (!c->isLeaving)
      tw_.Frames(1);
    const float left = world().time().time;
    EXPECT_FALSE(c->PatienceBarShown());
    // Runs past the two-second delay, so a late event is caught and the served case has had its
    // full chance to raise one.
    tw_.Seconds(2.5);
    if (servedFully) {
      EXPECT_TRUE(raised.empty());
    } else {
      ASSERT_EQ(raised.size(), 1u);
      EXPECT_NEAR(raised[0] - left, 2.0, 0.05);
    }
    // SeatOne left this static flag set; without clearing it the second pass would get no customer
    // to seat.
    MyConstants::stopCustomerGeneration = false;
  }
}

TEST_F(CustomerTest, CupcakeRefillsPatienceAndStopsTheBlinkAfterItsCycle) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(10, Difficulty::Normal, {1}));
  LoadKitchen();
  Customer* c = SeatOne(*this, tw_);
  ASSERT_NE(c, nullptr);
  // 7.5 of 10 s is beyond the 70 percent mark, so the blink is already running when the patience
  // is refilled.
  tw_.Seconds(7.5);
  ASSERT_TRUE(c->firstTime);
  c->IncreasePatience();
  EXPECT_EQ(c->currentPatience, 10);
  EXPECT_FALSE(c->firstTime);
  EXPECT_TRUE(c->isCupcakeGiven);
  tw_.Seconds(1.3);  // the running 1.2 s cycle ends, then the blink stops
  EXPECT_FALSE(c->isCupcakeGiven);
  // About 1.3 s have passed since the refill to 10, which leaves roughly 8.7 / 10 = 0.87.
  EXPECT_GT(c->PatienceBarFill(), 0.8f);
}

TEST_F(CustomerTest, MoodCallsKeepTheLatestTriggerLast) {
  auto* c = world().CreateObject("C")->AddComponent<Customer>();
  c->defaultIdleTrigger = "idle";
  c->WalkTrigger = "walk";
  c->happyAnimTriggers = {"happy"};
  c->CallDefaultIdle();
  c->CallHappyAnimation();
  c->CallDefaultIdle();
  // The first "idle" is gone: a repeated trigger moves to the end instead of being listed twice.
  EXPECT_EQ(c->animationTriggers, (std::vector<std::string>{"happy", "idle"}));
  c->isLeaving = true;
  c->CallHappyAnimation();  // a leaving customer walks
  EXPECT_EQ(c->animationTriggers.back(), "walk");
}

}  // namespace
}  // namespace ks::test
