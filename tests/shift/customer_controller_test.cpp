/*
 * Checks when customers arrive, where they sit, which orders they bring, in what order they are
 * served, and how tips and the end of a customer tier are reported. The kitchen tests choose a
 * tier and its orders first, then load the kitchen and let game time run, with ArrivalLog noting
 * each OnUpdateUI event. ResetDetails plays the part of a customer who leaves and frees the seat
 * for the next arrival. ServingOrderTest does without the kitchen and fills the controller's list
 * by hand.
 */
#include "shift/customer_controller.h"

#include <gtest/gtest.h>

#include "shift_fixture.h"

namespace ks::test {
namespace {

using CustomerControllerTest = ShiftTest;

// Game seconds at which each customer was created.
struct ArrivalLog {
  std::vector<float> times;
  // The handler holds a pointer to this log, so the log must stay where it was made, and the
  // subscription has to end with it.
  Subscription token;
  explicit ArrivalLog(World& w)
      : token(CustomerController::OnUpdateUI.Subscribe(
            [this, &w] { times.push_back(w.time().time); })) {}
};

TEST_F(CustomerControllerTest, HardTierSendsACustomerEverySecondWhileSeatsAreFree) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 90));
  SetOrders(MakeOrders(60, Difficulty::Hard, {1}));
  ArrivalLog arrivals(world());
  LoadKitchen();
  // Ticks fall at about 0.1, 1.1, 2.1 and 3.1 seconds. The fourth finds all three seats taken and
  // lets nobody in.
  tw_.Seconds(3.5);
  ASSERT_EQ(arrivals.times.size(), 3u);  // three seats
  // The tick is taken by the next frame's arrival step: a frame or two after 0.1 s.
  EXPECT_NEAR(arrivals.times[0], 0.1, 0.06);
  EXPECT_NEAR(arrivals.times[1] - arrivals.times[0], 1.0, 0.02);
  EXPECT_NEAR(arrivals.times[2] - arrivals.times[1], 1.0, 0.02);
  EXPECT_EQ(cc_->CustomersInsideList.size(), 3u);
  EXPECT_EQ(cc_->CustomersOutsideList.size(), 1u);
  EXPECT_EQ(cc_->CustomerExitLayerList.size(), 1u);  // each customer holds one exit layer
  for (bool free : cc_->availableSeatForCustomers)
    EXPECT_FALSE(free);
}

TEST_F(CustomerControllerTest, EasyTierWaitingCustomerTakesASeatTheMomentOneIsFree) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Easy, {1}));
  ArrivalLog arrivals(world());
  LoadKitchen();
  tw_.Seconds(16);  // ticks at 0.1, 5.1, 10.1, 15.1: three seats, the fourth waits
  ASSERT_EQ(arrivals.times.size(), 3u);
  // The tick at 15.1 found no seat and is kept as pending.
  EXPECT_TRUE(cc_->canCreate);
  Customer* first = cc_->CustomersInsideList.front().get();
  cc_->ResetDetails(first);
  // The pending tick is used as soon as the seat is free, at about 16.0, and does not wait for the
  // next one at 20.1.
  tw_.Frames(2);
  ASSERT_EQ(arrivals.times.size(), 4u);
  EXPECT_NEAR(arrivals.times[3], 16.0, 0.05);
}

TEST_F(CustomerControllerTest, EasyCustomersAllEnterFromTheLeft) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Easy, {1}));
  LoadKitchen();
  // Eleven seconds take in the ticks at 0.1, 5.1 and 10.1, which fill the three seats.
  tw_.Seconds(11);
  ASSERT_EQ(cc_->CustomersInsideList.size(), 3u);
  for (auto& c : cc_->CustomersInsideList) {
    EXPECT_EQ(c->side, GenerateSide::Right) << "keeps the figure's side";
    EXPECT_GT(c->transform().localScale.x, 0) << "not mirrored";
  }
}

TEST_F(CustomerControllerTest, ArrivalIntervalFollowsTheDifficulty) {
  struct Case {
    Difficulty difficulty;
    float interval;
  };
  for (Case c :
       {Case{Difficulty::Easy, 5}, Case{Difficulty::Normal, 3}, Case{Difficulty::Hard, 1}}) {
    Choose(MakeTier(Tiers::Type::Timer, 100, 300));
    SetOrders(MakeOrders(60, c.difficulty, {1}));
    LoadKitchen();
    ArrivalLog arrivals(world());
    // Every customer leaves at once, so a seat is always free when the timer ticks.
    for (int frame = 0; frame < 60 * 12 && arrivals.times.size() < 2; ++frame) {
      tw_.Frames(1);
      while (!cc_->CustomersInsideList.empty())
        cc_->ResetDetails(cc_->CustomersInsideList.front().get());
    }
    ASSERT_EQ(arrivals.times.size(), 2u) << static_cast<int>(c.difficulty);
    EXPECT_NEAR(arrivals.times[1] - arrivals.times[0], c.interval, 0.05)
        << static_cast<int>(c.difficulty);
  }
}

TEST_F(CustomerControllerTest, SeatIsChosenAtRandomAmongTheFreeOnes) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Hard, {1}));
  LoadKitchen();
  ASSERT_EQ(cc_->availableSeatForCustomers.size(), 3u);
  ASSERT_TRUE([&] {
    for (int frame = 0; frame < 120 && cc_->CustomersInsideList.empty(); ++frame)
      tw_.Frames(1);
    return !cc_->CustomersInsideList.empty();
  }());
  const int kept = cc_->CustomersInsideList.front()->seatIndex;  // stays seated
  std::vector<int> taken(3, 0);
  // In 40 seconds about one customer a second is shared between the two free seats, or some 20 for
  // each. The limit of 8 leaves wide room for chance.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    tw_.Frames(1);
    for (size_t i = 0; i < cc_->CustomersInsideList.size();) {
      Customer* c = cc_->CustomersInsideList[i].get();
      // The customer who stays came first and so remains at index 0. For the others the index
      // stands still, because ResetDetails takes them out of the list and the next one moves up.
      if (c->seatIndex == kept && i == 0) {
        ++i;
        continue;
      }
      ++taken[static_cast<size_t>(c->seatIndex)];
      cc_->ResetDetails(c);
    }
  }
  EXPECT_EQ(taken[static_cast<size_t>(kept)], 0) << "a taken seat is never given again";
  for (int seat = 0; seat < 3; ++seat) {
    if (seat == kept) continue;
    EXPECT_GE(taken[static_cast<size_t>(seat)], 8) << "seat " << seat;
  }
}

// With two order lists, of one and two orders, the customers take them in turn and start again
// from the first.
TEST_F(CustomerControllerTest, OrderListsRotate) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Hard, {1, 2}));
  std::vector<int> orderCounts;
  LoadKitchen();
  for (int k = 0; k < 5; ++k) {
    tw_.Seconds(1);
    ASSERT_EQ(cc_->CustomersInsideList.size(), 1u) << "customer " << k;
    Customer* c = cc_->CustomersInsideList.front().get();
    orderCounts.push_back(c->orderCount);
    cc_->ResetDetails(c);
  }
  EXPECT_EQ(orderCounts, (std::vector<int>{1, 2, 1, 2, 1}));
}

// Four customers are allowed and each leaves within a second, so ten rounds are more than enough.
// Comparing the whole list of events also shows that the end is reported once and not again in the
// rounds left over.
TEST_F(CustomerControllerTest, CustomerTierCountsDownAndEndsWhenTheLastHasGone) {
  Choose(MakeTier(Tiers::Type::Customer, 0, 4));
  SetOrders(MakeOrders(60, Difficulty::Hard, {1}));
  CountDownLikeTheHud();
  ArrivalLog arrivals(world());
  std::vector<std::pair<bool, bool>> ends;
  auto token = CustomerController::OnLevelComplete.Subscribe(
      [&](bool a, bool b) { ends.emplace_back(a, b); });
  LoadKitchen();
  for (int k = 0; k < 10; ++k) {
    tw_.Seconds(1);
    if (!cc_->CustomersInsideList.empty())
      cc_->ResetDetails(cc_->CustomersInsideList.front().get());
  }
  EXPECT_EQ(arrivals.times.size(), 4u);
  EXPECT_EQ(lm_->countDown, 0);
  EXPECT_EQ(ends, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

TEST_F(CustomerControllerTest, TwoAddCustomerBoostsLeaveThreeArrivalTimers) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Easy, {1}));
  ArrivalLog arrivals(world());
  LoadKitchen();
  tw_.Seconds(1);
  cc_->GenerateCustomers();  // ticks at 1.1, 6.1, ...
  tw_.Seconds(1.5);
  cc_->GenerateCustomers();  // ticks at 2.6, 7.6, ...
  tw_.Seconds(0.5);
  // Three seconds have passed, with arrivals at about 0.1, 1.1 and 2.6, so every seat is taken.
  // They are emptied below to give each timer a free seat for its next tick.
  ASSERT_EQ(arrivals.times.size(), 3u);
  while (!cc_->CustomersInsideList.empty())
    cc_->ResetDetails(cc_->CustomersInsideList.front().get());
  // Time runs from 3.0 to 8.0, which holds one tick of each timer: 5.1, 6.1 and 7.6. A call to
  // GenerateCustomers thus adds a timer and leaves the running ones as they were.
  tw_.Seconds(5);  // one interval: each of the three timers lets one customer in
  ASSERT_EQ(arrivals.times.size(), 6u);
  EXPECT_NEAR(arrivals.times[3], 5.1, 0.06);
  EXPECT_NEAR(arrivals.times[4], 6.1, 0.06);
  EXPECT_NEAR(arrivals.times[5], 7.6, 0.06);
}

TEST_F(CustomerControllerTest, NothingArrivesWhilePausedOrStoppedByATutorial) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Hard, {1}));
  ArrivalLog arrivals(world());
  LoadKitchen();
  tw_.Frames(1);  // the scene starts (and clears the pause flag)
  GameManager::isGameFinishOrPause = true;
  tw_.Seconds(2);
  EXPECT_TRUE(arrivals.times.empty());
  GameManager::isGameFinishOrPause = false;
  MyConstants::stopCustomerGeneration = true;
  tw_.Seconds(2);
  EXPECT_TRUE(arrivals.times.empty());
  MyConstants::stopCustomerGeneration = false;
  tw_.Frames(1);
  // Several one-second intervals went by while arrivals were held back, yet only one customer
  // comes in. The missed ones are not made up.
  EXPECT_EQ(arrivals.times.size(), 1u);
}

// Customers made by hand: only their patience matters to the serving order.
class ServingOrderTest : public ShiftTest {
 protected:
  // Customers stand in the list in the order they are added, and that order settles ties.
  Customer* Add(const char* name, float patience, float current) {
    auto* c = world().CreateObject(name)->AddComponent<Customer>();
    c->patience = patience;
    c->currentPatience = current;
    controller_->CustomersInsideList.emplace_back(c);
    return c;
  }
  std::vector<std::string> Order(bool likes) {
    std::vector<std::string> names;
    for (auto& c : controller_->GetSortedCustomerList(likes))
      names.push_back(c->gameObject().name);
    return names;
  }
  void SetUp() override {
    // The base class has to run first, since the controller is created in the world that it
    // prepares.
    ShiftTest::SetUp();
    controller_ = world().CreateObject("Controller")->AddComponent<CustomerController>();
  }
  CustomerController* controller_ = nullptr;
};

// The shares of patience left are 0.8, 0.6 and 0.4. With likes, those above one half go first and
// the lower of them leads: 0.6, 0.8, then 0.4. Without likes the order is simply from lowest to
// highest.
TEST_F(ServingOrderTest, LikesTierServesHappyCustomersFirst) {
  Add("a08", 20, 16);
  Add("b06", 20, 12);
  Add("c04", 20, 8);
  EXPECT_EQ(Order(true), (std::vector<std::string>{"b06", "a08", "c04"}));
  EXPECT_EQ(Order(false), (std::vector<std::string>{"c04", "b06", "a08"}));
}

// 10 of 20 is exactly one half and does not count as above it. Only "high" with 0.9 goes first,
// then the others from the lowest: 0.2 before 0.5.
TEST_F(ServingOrderTest, ExactlyHalfPatienceRanksWithTheUnhappy) {
  Add("half", 20, 10);
  Add("low", 20, 4);
  Add("high", 20, 18);
  EXPECT_EQ(Order(true), (std::vector<std::string>{"high", "low", "half"}));
}

TEST_F(ServingOrderTest, CupcakeGoesToTheFirstLeastPatientCustomer) {
  Add("x", 20, 9);
  Customer* y = Add("y", 20, 3);
  Add("z", 20, 3);
  EXPECT_EQ(controller_->GetCustomerWithMinPatience(), y);
}

TEST_F(CustomerControllerTest, TipPaysCoinsAndShowsTheFloatingText) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Hard, {1}));
  LoadKitchen();
  const int before = lm_->temporaryCoins;
  cc_->GenerateTip({1, 2, 0}, 4);
  EXPECT_EQ(lm_->temporaryCoins, before + 4);
  // The achievement counts the coins of the tip, 4 here, and not the number of tips.
  EXPECT_EQ(data().AchievementById(MyConstants::BigTipper)->CurrentCount(), 4);
  auto texts = world().FindObjectsOfType<TextMeshController>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->myText, "+4");
  tw_.Seconds(2.5);  // grows, drifts for 1.3 s, then goes
  EXPECT_TRUE(world().FindObjectsOfType<TextMeshController>().empty());
}

}  // namespace
}  // namespace ks::test
