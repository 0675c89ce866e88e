// Every control of the map screen that spends coins or gems or pays a reward, as it ships in
// content/scenes/SelectionScreen.json: two presses 0, 1 and 30 frames apart pay and deliver once,
// in one write of the save, and a kill at that write leaves the state before or after it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../shift/save_writes.h"
#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/services.h"
#include "meta/achievement_info.h"
#include "meta/cupcake_info.h"
#include "meta/level_info.h"
#include "meta/shop_boost_info.h"
#include "meta/store_item_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/core/singleton.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

// An ad service whose videos end some frames after they were asked for, as real ones do; each
// one asked for pays when it ends.
class LaterAds : public AdService {
 public:
  // Reward callbacks wait here until EndVideos runs them, so a test can press a button again while
  // a video is still playing.
  std::vector<std::function<void()>> playing;
  int asked = 0;
  // The second callback is dropped, so a video here ends only by paying its reward.
  void ShowRewardedVideo(std::function<void()> onReward, std::function<void()>) override {
    ++asked;
    playing.push_back(std::move(onReward));
  }
  void EndVideos() {
    // The list is moved out before any reward runs: a reward that asks for another video then adds
    // to the emptied `playing` and cannot upset the loop below.
    auto ended = std::move(playing);
    playing.clear();
    for (auto& reward : ended)
      reward();
  }
};

// What the player owns that any money control changes.
struct Wallet {
  // Now() fills each of these fields from the saved data; a field added here also needs a line
  // there and in the printer below.
  int coins = 0, gems = 0, energy = 0, cupcakes = 0, bakeryLevel = 0, fryerLevel = 0;
  int priceDoublers = 0;
  bool achievementWaits = false;
  // Comparing whole wallets means a press that changes some other field by mistake fails the test
  // too.
  bool operator==(const Wallet&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Wallet& w) {
  return o << "coins " << w.coins << ", gems " << w.gems << ", energy " << w.energy << ", cupcakes "
           << w.cupcakes << ", bakery level " << w.bakeryLevel << ", fryer level " << w.fryerLevel
           << ", price doublers " << w.priceDoublers << ", achievement waiting "
           << w.achievementWaits;
}

class MoneyControls;

// The test calls these in order: `prepare` before the scene loads, `open` once the screen is up,
// and `once` on a wallet read just before the first press.
struct Control {
  const char* name;
  /// The player's state before the map opens.
  std::function<void(MoneyControls&)> prepare;
  /// Brings the control on screen; returns its path.
  std::function<std::string(MoneyControls&)> open;
  /// The wallet after one purchase or claim.
  std::function<void(MoneyControls&, Wallet&)> once;
};

// The parameters are an index into Controls() and the number of frames between the two presses.
// Members are public because the lambdas in Controls() use them from outside the class.
class MoneyControls : public ::testing::TestWithParam<std::tuple<int, int>> {
 public:
  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    tw_.UseContent();
    GameObject* boot = world().CreateObject("DataManager");
    dm_ = boot->AddComponent<DataManager>();
    // The test loads the map scene after this and still reads `dm_`, so the object has to outlive
    // that load.
    world().KeepAlive(boot);
    ASSERT_FALSE(dm_->assetFailed());
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
    // Past every lesson, so none dims the screen over the controls.
    for (const char* key : {"StoreUpgradeTutorialDone", "BoostTutorialDone", "ShopTutorialDone"})
      MyUtils::SetBool(key, true);
    country().SetCurrentLevelNo(12);
    ads_ = std::make_shared<LaterAds>();
  }

  World& world() { return tw_.world(); }
  Data::WorldProgress::Country& country() { return *dm_->data.CurrentCountry(); }
  Data::MyUserStats& stats() { return dm_->data.myUserStats; }
  GameObject* Find(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  // A failed ASSERT returns from this helper only; the caller's `open` goes on with its next step.
  void Tap(const std::string& path) {
    ASSERT_TRUE(tw_.Tap(path)) << path;
    tw_.Seconds(0.7);  // a popup's move-in
  }
  template <class T>
  T* Of(const std::string& path) {
    GameObject* g = Find(path);
    // Inactive children count, because cards and rows are looked up while their popups may still
    // be hidden.
    return g ? g->GetComponentInChildren<T>(/*includeInactive=*/true) : nullptr;
  }
  CupCakeInfo* Bakery() { return Of<CupCakeInfo>("Canvas/Bakery"); }

  Wallet Now() {
    Wallet w;
    w.coins = country().Coins();
    w.gems = stats().Gems();
    w.energy = stats().Energy();
    w.cupcakes = stats().BoostCount(BoostKind::CupCake);
    w.bakeryLevel = stats().CupCakeBoostCurrentLevel();
    w.fryerLevel = country().Store(1)->Item(1)->CurrentUpgradeLevel();
    w.priceDoublers = stats().BoostCount(BoostKind::PriceDoubler);
    // This copies achievement 6's flag as it is; the AchievementClaim entry expects it to be false
    // after the claim.
    w.achievementWaits = dm_->data.AchievementById(6)->GotReward();
    return w;
  }
  // A player's tap on the control: it does what its button does while the button takes taps.
  void Press(const std::string& path) {
    // This looks the object up without Find's check, because the first press may have closed the
    // popup: a second press that finds no button does nothing and is no failure.
    GameObject* g = world().FindByPath(path);
    if (Button* b = g ? g->GetComponent<Button>() : nullptr) b->Press();
  }

  TestWorld tw_;
  DataManager* dm_ = nullptr;
  std::shared_ptr<LaterAds> ads_;
  UIHandlerSelection* screen_ = nullptr;
};

const std::vector<Control>& Controls() {
  // Built on the first call, so CaseName can read the names before any fixture exists; that is why
  // the lambdas take the fixture as an argument.
  static const std::vector<Control> controls = {
      {"EnergyRefill",
       [](MoneyControls& t) {
         t.stats().SetEnergy(1);
         // Enough for two refills at 50 gems: one leaves 70, while a second charge would leave 20
         // and show up.
         t.stats().SetGems(120);
       },
       [](MoneyControls& t) {
         const std::string popup = "Canvas/RefillLayer/RefillPopup";
         t.screen_->MoveIn(t.Find(popup));
         t.tw_.Seconds(0.7);
         return popup + "/BuyButton";
       },
       [](MoneyControls&, Wallet& w) {
         w.gems -= MyConstants::RestoreEnergyCostInGems;
         w.energy = MyConstants::MaxEnergyCount;
       }},
      {"OneEnergyVideo", [](MoneyControls& t) { t.stats().SetEnergy(0); },
       [](MoneyControls& t) {
         // The unit arrives only when the test ends the videos, after both presses. From 0 energy
         // there is room for more than one, so a double reward would show.
         const std::string popup = "Canvas/OutOfEnergyLayer/OutOfEnergyPopup";
         t.screen_->MoveIn(t.Find(popup));
         t.tw_.Seconds(0.7);
         return popup + "/VideoButton";
       },
       [](MoneyControls&, Wallet& w) { w.energy += 1; }},
      {"BoostShop", [](MoneyControls& t) { t.stats().SetGems(500); },
       [](MoneyControls& t) {
         t.Tap("Canvas/TopBar/ShopButton");
         t.Tap("Canvas/BoostShopLayer/BoostShopPopup/BoostPanel/Card1/Offer/BuyButton");
         return std::string("Canvas/ShopConfirmLayer/ShopConfirmPopup/ConfirmButton");
       },
       [](MoneyControls& t, Wallet& w) {
         // Cost and quantity come from the card in the scene, so the expectation follows the
         // content when prices change.
         auto* card = t.Of<ShopBoostInfo>("Canvas/BoostShopLayer/BoostShopPopup/BoostPanel/Card1");
         w.gems -= card->cost;
         w.priceDoublers += card->quantity;
       }},
      {"StoreUpgrade", [](MoneyControls& t) { t.country().SetCoins(50000); },
       [](MoneyControls& t) {
         t.tw_.Tap(&t.screen_->PinInfo(1)->gameObject());
         t.tw_.Seconds(0.7);
         t.Tap("Canvas/TargetLayer/TargetPopup/TargetPanel/UpgradeButton");
         t.Tap("Canvas/StoreLayer/Store1/Items/Item1");
         return std::string("Canvas/StoreItemLayer/StoreItemInfoPopup/UpgradeButton");
       },
       [](MoneyControls& t, Wallet& w) {
         // Expects the first entry of the item's upgrade list to be the one bought; `prepare` sets
         // only the coins, not the fryer's level.
         w.coins -= t.Of<StoreItemInfo>("Canvas/StoreLayer/Store1/Items/Item1")->upgrade[0].cost;
         w.fryerLevel += 1;
       }},
      {"BakeryUpgrade",
       [](MoneyControls& t) {
         t.country().SetCommentCardCount(100);
         t.stats().SetGems(1000);
         // The upgrade's `once` leaves cupcakes alone, so these 7 must still be there afterwards.
         t.stats().SetBoostCount(BoostKind::CupCake, 7);
         // Level 0 matches the `cupCakeDetails[0]` price that `once` subtracts.
         t.stats().SetCupCakeBoostCurrentLevel(0);
       },
       [](MoneyControls& t) {
         CupCakeInfo::OnCupCakeUpgradeClick.Raise(t.Bakery());
         t.tw_.Seconds(0.7);
         t.Tap("Canvas/CupCakeUpgradeLayer/CupCakeUpgradePopup/BuyButton");
         return std::string("Canvas/CupCakeConfirmLayer/CupCakeConfirmPopup/YesButton");
       },
       [](MoneyControls& t, Wallet& w) {
         w.gems -= t.Bakery()->cupCakeDetails[0].costInGems;
         w.bakeryLevel += 1;
       }},
      {"BakeryCollect",
       [](MoneyControls& t) {
         t.country().SetCommentCardCount(100);
         t.stats().SetBoostCount(BoostKind::CupCake, 2);
         t.stats().SetIsCupCakeTimerOn(true);
         // The stamp is set before the map loads, so the bakery opens with five hours already
         // behind its timer.
         t.stats().SetLastCupCakeTimeSaved(DateTimeFromMillis(t.tw_.utc().NowMillis()) -
                                           std::chrono::hours(5));
       },
       [](MoneyControls& t) {
         t.tw_.Frames(2);
         return std::string("Canvas/Bakery/Building/CollectButton");
       },
       [](MoneyControls& t, Wallet& w) { w.cupcakes += t.Bakery()->BatchSize(); }},
      {"AchievementClaim",
       [](MoneyControls& t) {
         Data::Achievement& a = *t.dm_->data.AchievementById(6);
         // A count of 10 meets the first step of the list set in `open` (10) but not the second
         // (50), so one claim of 7 gems is due.
         a.SetCurrentCount(10);
         a.SetCurrentAchievementLevel(0);
         a.SetGotReward(false);
       },
       [](MoneyControls& t) {
         const std::string row = "Canvas/AchievementsLayer/AchievementsPopup/List/Content/Row6";
         // Replaced before the popup opens, so the test does not depend on the shipped steps and
         // rewards.
         t.Of<AchievementInfo>(row)->upgrade = {{10, 7, AchievementInfo::RewardType::Gems},
                                                {50, 1, AchievementInfo::RewardType::Gems},
                                                {100, 1, AchievementInfo::RewardType::Gems}};
         t.Tap("Canvas/AchievementsButton");
         return row + "/TakeReward";
       },
       [](MoneyControls&, Wallet& w) {
         w.gems += 7;
         w.achievementWaits = false;
       }},
  };
  return controls;
}

TEST_P(MoneyControls, TwoPressesPayAndDeliverOnceInOneWrite) {
  const Control& control = Controls()[static_cast<size_t>(std::get<0>(GetParam()))];
  const int gap = std::get<1>(GetParam());
  control.prepare(*this);
  ASSERT_TRUE(tw_.LoadScene("SelectionScreen")) << world().LastSceneError();
  tw_.Frames(1);
  screen_ = Singleton<UIHandlerSelection>::Instance();
  ASSERT_NE(screen_, nullptr);
  GameServices::Of(world()).ads.Provide(ads_);
  const std::string path = control.open(*this);
  GameObject* button = world().FindByPath(path);
  ASSERT_NE(button, nullptr) << path;
  ASSERT_TRUE(button->activeInHierarchy()) << path << " is not on screen";
  // Read after `open`, so whatever happened on the way to the control is not counted.
  Wallet expected = Now();
  control.once(*this, expected);
  // Guards against an empty pass: if `once` changed nothing, a dead button would satisfy the
  // checks below.
  ASSERT_NE(Now(), expected) << "the control would change nothing";

  // Created only now, so that saves made while loading and opening stay out of the count.
  SaveWrites writes;
  Press(path);
  tw_.Frames(gap);
  Press(path);
  tw_.Seconds(0.5);
  // Both presses come before this, so a second request would be in the list and pay as well.
  ads_->EndVideos();
  tw_.Seconds(1.5);
  // At most one, not exactly one, since the controls that spend coins or gems need no video.
  EXPECT_LE(ads_->asked, 1) << "a second video was asked for";
  EXPECT_EQ(Now(), expected);
  EXPECT_EQ(writes.count(), 1u);
  EXPECT_TRUE(writes.EveryKillLeavesBeforeOrAfter());
}

// Gives names such as EnergyRefill_0FramesApart; googletest needs them unique and made of letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(Controls()[static_cast<size_t>(std::get<0>(info.param))].name) + "_" +
         std::to_string(std::get<1>(info.param)) + "FramesApart";
}

// Range leaves out its end, so indices 0 to 6 cover the seven controls, and with three gaps that
// makes 21 cases. The bound must move with the list: too low skips a control, too high indexes
// past the end.
INSTANTIATE_TEST_SUITE_P(Map, MoneyControls,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Values(0, 1, 30)),
                         CaseName);

}  // namespace
}  // namespace ks::test
