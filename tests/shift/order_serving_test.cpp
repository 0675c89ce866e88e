// Serving plates and side items to the seated customers of the donut shop.
#include "shift/order_serving.h"

#include <gtest/gtest.h>

#include "kitchen_fixture.h"
#include "platform/presentation/particles.h"
#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/customer_holder_info.h"
#include "shift/ingredient.h"
#include "shift/trash_can.h"
#include "shift/tray.h"

namespace ks::test {
namespace {

class OrderServingTest : public KitchenTest {
 protected:
  void SetUp() override {
    KitchenTest::SetUp();
    lm_ = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
    country().currentLevelNo = 5;  // the coffee brewer is in the kitchen
    ASSERT_NO_FATAL_FAILURE(OpenKitchen("DonutGP", 1));
    cc_ = CustomerController::instance.get();
    ASSERT_NE(cc_, nullptr);
  }

  /// A seated customer with these order codes; its patience does not run.
  Customer* Seat(const std::string& name, std::vector<int> codes, float patience, float current) {
    world().BeginConstruction();
    GameObject* g = world().CreateObject(name);
    auto* c = g->AddComponent<Customer>();
    GameObject* bubble = world().CreateObject("Bubble", g);
    bubble->transform().localPosition = {0, 1.4f, 0};
    c->requestPopup = bubble;
    for (size_t i = 0; i < codes.size(); ++i) {
      GameObject* slot = world().CreateObject("Slot" + std::to_string(i), bubble);
      auto* info = slot->AddComponent<CustomerHolderInfo>();
      GameObject* icon = world().CreateObject("Icon", slot);
      icon->AddComponent<OrderedProduct>()->orderCode = codes[i];
      info->product = icon;
      c->OrderedProductHolders.push_back(info);
    }
    c->patience = patience;
    c->currentPatience = current;
    c->orderCount = static_cast<int>(codes.size());
    world().EndConstruction();
    cc_->CustomersInsideList.push_back(c);
    return c;
  }

  /// Plate i of the tray filled as dish `code` worth `cost`.
  HolderInfo* Fill(int i, int code, int cost) {
    HolderInfo* p = Holder("Plates/Plate" + std::to_string(i + 1));
    p->isOccupied = true;
    p->occupiedBy = "Glazed";
    p->c_id = code;
    p->totalCost = cost;
    p->currentlyHoldingList = {1, 2};
    p->emptyGO = Instantiate(world(), std::string_view("PlateBase"), &p->gameObject());
    return p;
  }
  SingleOrderServe* Serving(int i) {
    return Get<SingleOrderServe>("Plates/Plate" + std::to_string(i + 1));
  }
  int OpenOrders(Customer* c) {
    int n = 0;
    for (auto& s : c->OrderedProductHolders)
      n += s->gameObject().activeSelf() ? 1 : 0;
    return n;
  }

  LevelManager* lm_ = nullptr;
  CustomerController* cc_ = nullptr;
};

TEST_F(OrderServingTest, ServingOrderFollowsPatienceAndTheGreenZoneOnLikesLevels) {
  struct Case {
    bool likes;
    const char* served;
  };
  for (Case c : {Case{false, "Hurried"}, Case{true, "Green"}}) {
    cc_->CustomersInsideList.clear();
    lm_->likes = c.likes;
    Customer* hurried = Seat("Hurried", {102}, 40, 8);  // red zone, least patience
    Customer* green = Seat("Green", {102}, 40, 30);     // above half its patience
    Fill(0, 102, 6);
    EXPECT_TRUE(Serving(0)->CorrectOrder(Holder("Plates/Plate1")));
    Customer* got = std::string(c.served) == "Green" ? green : hurried;
    Customer* other = got == green ? hurried : green;
    EXPECT_EQ(got->orderCount, 0) << c.likes;
    EXPECT_EQ(other->orderCount, 1) << c.likes;
    Holder("Plates/Plate1")->ResetHolder();
    tw_.Frames(1);
  }
}

TEST_F(OrderServingTest, SecondDishCompletesTheCustomerAndEveryPlatePays) {
  Customer* c = Seat("Pair", {102, 103}, 40, 30);
  std::vector<std::string> events;
  std::vector<int> paid;
  auto a = OrderServing::OnOrderServed.Subscribe([&](Customer*) { events.push_back("served"); });
  auto b = SingleOrderServe::OnCheckDishServe.Subscribe([&] { events.push_back("dish"); });
  auto d = OrderServing::OnPriceDoubler.Subscribe([&](int v) {
    events.push_back("price");
    paid.push_back(v);
  });
  auto e = OrderServing::OnComboExecute.Subscribe([&] { events.push_back("combo"); });

  Fill(0, 103, 7);
  tw_.Tap(&Serving(0)->gameObject());
  EXPECT_EQ(c->orderCount, 1);
  EXPECT_EQ(c->coinsSpent, 7);
  EXPECT_EQ(OpenOrders(c), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"dish", "price", "combo"}));

  events.clear();
  Fill(1, 102, 5);
  tw_.Tap(&Serving(1)->gameObject());
  EXPECT_EQ(c->orderCount, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"served", "dish", "price", "combo"}));
  EXPECT_EQ(paid, (std::vector<int>{7, 5}));
}

TEST_F(OrderServingTest, PriceDoublerDoublesThePlateButNotTheTip) {
  lm_->isPriceDoubler = true;
  Seat("Rich", {102}, 40, 40);
  Fill(0, 102, 37);
  const int before = lm_->temporaryCoins;
  tw_.Tap(&Serving(0)->gameObject());
  // 37 coins doubled, and a tip of 37 / 5 = 7 coins at full patience, not doubled.
  EXPECT_EQ(lm_->temporaryCoins - before, 2 * 37 + 7);
}

TEST_F(OrderServingTest, TopChefCountsPlatesOnlyInLikesTiers) {
  for (bool likes : {false, true}) {
    cc_->CustomersInsideList.clear();
    lm_->likes = likes;
    auto* chef = dm_->data.AchievementById(MyConstants::TopChef);
    const int before = chef->CurrentCount();
    Seat("Guest", {102, 103}, 40, 30);
    Fill(0, 102, 5);
    Fill(1, 103, 5);
    tw_.Tap(&Serving(0)->gameObject());
    tw_.Tap(&Serving(1)->gameObject());
    EXPECT_EQ(chef->CurrentCount() - before, likes ? 2 : 0) << "likes " << likes;
    tw_.Seconds(1);
  }
}

TEST_F(OrderServingTest, ServedPlateFliesThenItsRecordIsReset) {
  Seat("One", {104}, 40, 30);
  HolderInfo* p = Fill(0, 104, 5);
  GameObject* base = p->emptyGO.get();
  tw_.Tap(&Serving(0)->gameObject());
  tw_.Seconds(0.4);
  EXPECT_TRUE(p->isOccupied);  // still flying: the record stays
  EXPECT_EQ(p->c_id, 104);
  EXPECT_LT(base->transform().localScale.x, 1.0f);
  tw_.Seconds(0.3);
  EXPECT_FALSE(p->isOccupied);
  EXPECT_EQ(p->c_id, -1);
  EXPECT_FALSE(p->emptyGO);
}

TEST_F(OrderServingTest, QuickSecondPressTrashesAndALateOneServesAgain) {
  tw_.Seconds(0.5);  // a first press right at the start of a shift finds no earlier press
  HolderInfo* p = Fill(0, 105, 5);  // nobody ordered it
  SingleOrderServe* s = Serving(0);
  Press(&s->gameObject());
  EXPECT_TRUE(p->isOccupied);  // refused, kept
  EXPECT_TRUE(s->tapping);
  Press(&s->gameObject());  // within 0.3 s
  EXPECT_FALSE(p->isOccupied);
  EXPECT_FALSE(p->emptyGO);

  Fill(0, 105, 5);
  Press(&s->gameObject());
  tw_.Seconds(0.4);
  Customer* c = Seat("Late", {105}, 40, 30);
  Press(&s->gameObject());  // after the window: a serve, not a trash
  EXPECT_EQ(c->orderCount, 0);
}

TEST_F(OrderServingTest, TrashEndsTheShiftOnlyWhereTrashIsForbidden) {
  for (bool forbidden : {false, true}) {
    lm_->dontTrash = forbidden;
    int ends = 0;
    auto sub = SingleOrderServe::OnLevelComplete.Subscribe(
        [&](bool, bool failed) { ends += failed ? 1 : 0; });
    tw_.Seconds(0.5);
    Fill(0, 105, 5);
    Press(&Serving(0)->gameObject());
    Press(&Serving(0)->gameObject());
    EXPECT_EQ(ends, forbidden ? 1 : 0);
    tw_.Seconds(0.5);
    GameManager::isGameFinishOrPause = false;
  }
}

// The trash can beside the plates: a press on a plate nobody takes picks it (the lid goes up),
// a tap on the can throws it away; a can tapped with nothing picked throws nothing; a double
// tap on a plate still throws, and every throw puffs and bumps the can.
TEST_F(OrderServingTest, TheTrashCanThrowsThePickedPlateAndEveryThrowPuffs) {
  auto* can = Get<TrashCan>("TrashCan");
  ASSERT_NE(can, nullptr);
  GameObject* lid = Find("TrashCan/LidOpen");
  auto* puff = Get<ParticleSystem>("TrashCan/Puff");
  tw_.Seconds(0.5);

  HolderInfo* unwanted = Fill(0, 105, 5);  // nobody ordered it
  HolderInfo* other = Fill(1, 105, 5);
  tw_.Tap(Find("TrashCan"));
  EXPECT_TRUE(unwanted->isOccupied && other->isOccupied) << "nothing picked: nothing thrown";
  EXPECT_EQ(can->throws(), 0);
  EXPECT_FALSE(lid->activeSelf());

  Press(&Serving(0)->gameObject());
  EXPECT_TRUE(unwanted->isOccupied) << "refused, kept";
  EXPECT_TRUE(lid->activeSelf()) << "the can shows it holds a pick";
  tw_.Seconds(0.5);  // past the double-tap window
  tw_.Tap(Find("TrashCan"));
  EXPECT_FALSE(unwanted->isOccupied);
  EXPECT_FALSE(unwanted->emptyGO);
  EXPECT_TRUE(other->isOccupied) << "only the picked plate";
  EXPECT_EQ(can->throws(), 1);
  EXPECT_TRUE(puff->IsPlaying());
  EXPECT_FALSE(lid->activeSelf());
  tw_.Tap(Find("TrashCan"));
  EXPECT_EQ(can->throws(), 1) << "a second tap has nothing left to throw";

  tw_.Seconds(1);
  Press(&Serving(1)->gameObject());
  Press(&Serving(1)->gameObject());  // the double tap keeps working
  EXPECT_FALSE(other->isOccupied);
  EXPECT_EQ(can->throws(), 2) << "a double tap puffs as well";
  EXPECT_TRUE(puff->IsPlaying());
  EXPECT_FALSE(lid->activeSelf()) << "the picked plate is gone";
}

// A double tap is two presses on the plate itself. Taps elsewhere (a bin putting the next item
// on the plate, with the waiter trying to serve it each time) never throw the dish away.
TEST_F(OrderServingTest, OnlyPressesOnThePlateMakeADoubleTap) {
  lm_->isWaiter = true;
  struct Case {
    const char* name;
    bool pressPlateFirst;  // a refused press on the plate just before the bin taps
  };
  for (Case c : {Case{"two quick bin taps", false}, Case{"plate press, then a bin tap", true}}) {
    cc_->CustomersInsideList.clear();
    tw_.Seconds(0.5);
    // A plain donut on the first plate: glaze then sprinkles make dish 103.
    HolderInfo* p = Fill(0, 101, 5);
    p->occupiedBy = "Donut";
    p->currentlyHoldingList = {1};
    Customer* guest = Seat(c.name, {103}, 40, 30);
    if (c.pressPlateFirst) {
      p->occupiedBy = "Glazed";
      p->c_id = 102;
      p->currentlyHoldingList = {1, 2};
      Press(&Serving(0)->gameObject());  // nobody wants a glazed donut: refused, armed
      ASSERT_TRUE(Serving(0)->tapping) << c.name;
    } else {
      tw_.Tap(Find("GlazeBin"));  // the waiter tries it: refused
      ASSERT_EQ(p->c_id, 102) << c.name;
    }
    tw_.Tap(Find("SprinklesBin"));  // within the double-tap window
    EXPECT_EQ(guest->orderCount, 0) << c.name << ": the finished dish is served, not trashed";
    tw_.Seconds(1);
    EXPECT_FALSE(p->isOccupied) << c.name;
  }
}

TEST_F(OrderServingTest, PausedPressOnlyClicks) {
  Customer* c = Seat("Waiting", {102}, 40, 30);
  HolderInfo* p = Fill(0, 102, 5);
  GameManager::isGameFinishOrPause = true;
  SingleOrderServe* s = Serving(0);
  tw_.Press(&s->gameObject());
  tw_.Frames(1);
  EXPECT_TRUE(s->isClicked);
  EXPECT_EQ(c->orderCount, 1);
  tw_.Release(&s->gameObject());
  tw_.Frames(1);
  tw_.Press(&s->gameObject());
  tw_.Frames(1);
  EXPECT_TRUE(p->isOccupied);  // no trash either
}

TEST_F(OrderServingTest, GroupServesTheFirstHolderACustomerTakes) {
  Customer* c = Seat("Thirsty", {201}, 40, 30);
  tw_.Seconds(item(1, 5).currentTimerValue + 0.3);  // the machine filled its holder
  HolderInfo* cup = Holder("CoffeeMachine/Holder1");
  ASSERT_TRUE(cup->isOccupied);
  auto* group = Get<MultipleOrderServe>("CoffeeServe");
  // A hidden holder and a free one come first: both are skipped.
  world().BeginConstruction();
  GameObject* hidden = world().CreateObject("Hidden");
  auto* h1 = hidden->AddComponent<HolderInfo>();
  world().EndConstruction();
  h1->isOccupied = true;
  h1->c_id = 201;
  hidden->SetActive(false);
  GameObject* freeGo = world().CreateObject("Free");
  auto* h2 = freeGo->AddComponent<HolderInfo>();
  h2->c_id = 201;
  group->Holders.insert(group->Holders.begin(), {h1, h2});
  int paid = 0;
  auto sub = OrderServing::OnPriceDoubler.Subscribe([&](int v) { paid += v; });
  tw_.Tap(&group->gameObject());
  EXPECT_EQ(c->orderCount, 0);
  EXPECT_EQ(paid, 4);  // a coffee: its coins item (store 1 item 6) at level 0
  EXPECT_FALSE(cup->isOccupied);
  EXPECT_EQ(cup->occupiedBy, "empty");
  EXPECT_EQ(cup->c_id, 201);  // kept
  EXPECT_TRUE(h1->isOccupied);
}

}  // namespace
}  // namespace ks::test
