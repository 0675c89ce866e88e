#pragma once
// A headless kitchen for the shift's tests: the save store in a temporary folder, the run's
// LevelManager and CustomerOrderData, stand-ins for the HUD and the stations, and the small
// test kitchen of content/scenes/KitchenTest.json.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "game/tiers.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "process_state.h"
#include "shift/combo_controller.h"
#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/customer_order_data.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "shift/text_mesh_controller.h"
#include "test_world.h"

namespace ks::test {

/// Records what the judgement of a shift asks of the HUD.
struct FakeHud : HudService {
  std::vector<ShiftPopup> popups;
  std::vector<OfferAnimator> animators;
  int boostChecks = 0;
  void ShowPopup(ShiftPopup popup) override { popups.push_back(popup); }
  void CheckBoost() override { ++boostChecks; }
  void EnableOfferAnimator(OfferAnimator which) override { animators.push_back(which); }
};

inline Tiers MakeTier(Tiers::Type type, int goal, int countDown) {
  Tiers t;
  t.type = type;
  t.goal = goal;
  t.countDown = countDown;
  t.coins = true;
  return t;
}

inline Orders Item(const char* name) {
  Orders o;
  o.item.name = name;
  return o;
}

/// One tier of customer data: `orderSizes` gives the length of each order list in rotation.
inline SubLevels MakeOrders(int patience, Difficulty difficulty, std::vector<int> orderSizes) {
  SubLevels s;
  s.name = "test";
  s.customerPatience = patience;
  s.difficulty = difficulty;
  for (int n : orderSizes) {
    CustomerCount c;
    for (int i = 0; i < n; ++i)
      c.order.push_back(Item(i % 2 ? "OrderSoda" : "OrderCoffee"));
    s.customerCount.push_back(c);
  }
  return s;
}

class ShiftTest : public ::testing::Test {
 protected:
  explicit ShiftTest(uint64_t seed = 7) : tw_(seed) {}

  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    presentation::Install(world());
    world().SetSceneSource(std::make_shared<ContentSceneSource>(ContentFolder()));
    dm_ = world().CreateObject("DataManager")->AddComponent<DataManager>();
    ASSERT_FALSE(dm_->assetFailed());
    lm_ = world().CreateObject("LevelManager")->AddComponent<LevelManager>();
    orders_ = world().CreateObject("CustomerOrderData")->AddComponent<CustomerOrderData>();
    hud_ = std::make_shared<FakeHud>();
    GameServices::Of(world()).hud.Provide(hud_);
  }

  World& world() { return tw_.world(); }
  Data& data() { return dm_->data; }
  Data::WorldProgress::Country& country() { return *data().CurrentCountry(); }
  Data::WorldProgress::Country::Level& levelData(int id) { return *country().LevelById(id); }

  /// Level 1 of the test: one pin whose tier `tierNo` is `tier`, chosen as the map would.
  void Choose(const Tiers& tier, int levelId = 1, int tierNo = 0) {
    pin_ = LevelPin{};
    pin_.id = levelId;
    pin_.kitchen = Kitchen::DonutGP;
    pin_.tiers.assign(3, tier);
    MyConstants::CurrentLevelNo = levelId;
    ASSERT_TRUE(lm_->SetInfo(pin_, tierNo));
  }

  /// Customer data of the chosen level's tier.
  void SetOrders(const SubLevels& tier) {
    orders_->levels.assign(static_cast<size_t>(lm_->currentLevel), Levels{});
    auto& subs = orders_->levels.back().subLevel;
    subs.assign(static_cast<size_t>(lm_->currentTierNo) + 1, tier);
  }

  /// Loads the test kitchen and runs its first frame.
  void LoadKitchen() {
    ASSERT_TRUE(world().LoadScene("KitchenTest")) << world().LastSceneError();
    ASSERT_TRUE(world().LastSceneError().empty()) << world().LastSceneError();
    cc_ = CustomerController::instance.get();
    ASSERT_NE(cc_, nullptr);
  }

  /// As the HUD does: one customer off the countdown of a customer-count tier.
  void CountDownLikeTheHud() {
    hudCountDown_ = CustomerController::OnUpdateUI.Subscribe([this] {
      if (lm_->countDown > 0) --lm_->countDown;
    });
  }

  TestWorld tw_;
  DataManager* dm_ = nullptr;
  LevelManager* lm_ = nullptr;
  CustomerOrderData* orders_ = nullptr;
  CustomerController* cc_ = nullptr;
  std::shared_ptr<FakeHud> hud_;
  LevelPin pin_;
  Subscription hudCountDown_;
};

}  // namespace ks::test
