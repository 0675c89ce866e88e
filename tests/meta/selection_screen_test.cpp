// The map screen as it ships (content/scenes/SelectionScreen.json), played headless as a player
// would tap: the pins follow the save, a pin opens its target popup and primes the shift, Play
// asks for the kitchen, the first-time flows, the out-of-energy popup, the upgrade store's lock
// and the restaurant carousel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/services.h"
#include "game/tiers.h"
#include "map_screen_fixture.h"
#include "meta/level_info.h"
#include "meta/selection_handler_for_new.h"
#include "meta/shop_boost_info.h"
#include "meta/store_item_info.h"
#include "meta/store_manager.h"
#include "meta/ui_handler_selection.h"
#include "platform/base/files.h"
#include "platform/core/singleton.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "test_world.h"

namespace ks::test {
namespace {

constexpr const char* kTarget = "Canvas/TargetLayer/TargetPopup";
constexpr const char* kTargetPanel = "Canvas/TargetLayer/TargetPopup/TargetPanel";

class SelectionScreenTest : public MapScreenTest {
 protected:
  void SetUp() override {
    MapScreenTest::SetUp();
    std::string error;
    auto table = LevelPinTable::Load(TestWorld::ContentDir(), error);
    ASSERT_TRUE(table) << error;
    pins_ = std::move(*table);
  }

  void WinTiers(int level, int tiers) { country().LevelById(level)->SetCurrentTierLevel(tiers); }

  LevelInfo* Pin(int n) { return screen_->PinInfo(n); }
  Button* PinButton(int n) { return Pin(n)->GetComponent<Button>(); }
  std::string PinSprite(int n) { return Pin(n)->GetComponent<Image>()->sprite.name; }
  bool Badge(int n) { return Pin(n)->commentCardImg->activeSelf(); }
  void TapPin(int n) { tw_.Tap(&Pin(n)->gameObject()); }
  /// Runs frames until the loading screen has opened scene `name` (at most 10 seconds).
  bool ReachScene(const std::string& name) {
    for (int i = 0; i < 600 && world().ActiveSceneName() != name; ++i)
      tw_.Frames(1);
    return world().ActiveSceneName() == name;
  }
  /// The first level whose tier 0 satisfies `want`, or 0.
  int LevelWhoseFirstTier(const std::function<bool(const Tiers&)>& want) {
    for (const LevelPin& p : pins_.levels)
      if (want(p.tiers[0])) return p.id;
    return 0;
  }

  LevelPinTable pins_;
};

TEST_F(SelectionScreenTest, FreshGameShowsOnlyTheFirstPinOpenAndTheWelcome) {
  Open();
  ASSERT_EQ(screen_->levelsPins.size(), pins_.levels.size());
  EXPECT_TRUE(PinButton(1)->interactable);
  EXPECT_EQ(PinSprite(1), "Pin0");
  EXPECT_TRUE(Badge(1));
  for (int n : {2, 3, 10, 110}) {
    EXPECT_FALSE(PinButton(n)->interactable) << n;
    EXPECT_FALSE(Badge(n)) << n;
  }
  // Only the first-time object; no level-2 popup follows.
  EXPECT_TRUE(Shown("Canvas/FirstTime"));
  tw_.Seconds(2);
  EXPECT_FALSE(Shown(kTarget));
  // The counters show the save.
  EXPECT_EQ(TextOf("Canvas/TopBar/Coins/Qty"), std::to_string(country().Coins()));
  EXPECT_EQ(TextOf("Canvas/TopBar/Gems/Qty"), std::to_string(stats().Gems()));
  EXPECT_EQ(TextOf("Canvas/TopBar/Waiter/Qty"),
            std::to_string(stats().BoostCount(BoostKind::Waiter)));
}

TEST_F(SelectionScreenTest, PinStatesFollowTheSave) {
  // Tier 0 of level 1 won: level 2 is open and the newest; level 3 finished long ago is not
  // possible, so an older level 1 with all tiers shows the finished sprite in the second case.
  Returning();
  WinTiers(1, 1);
  country().SetCurrentLevelNo(2);
  Open();
  EXPECT_EQ(PinSprite(1), "Pin1");
  EXPECT_TRUE(PinButton(2)->interactable);
  EXPECT_EQ(PinSprite(2), "Pin0");
  EXPECT_TRUE(Badge(2));
  EXPECT_FALSE(PinButton(3)->interactable);
  // The newest pin's animation starts 1 second after the screen opens, and only that one.
  auto animated = [&](int n) {
    return screen_->levelsPins[static_cast<size_t>(n - 1)]->GetComponent<Animator>()->enabled();
  };
  tw_.Seconds(0.9);
  EXPECT_FALSE(animated(2));
  tw_.Seconds(0.2);
  EXPECT_TRUE(animated(2));
  EXPECT_FALSE(animated(1));
}

TEST_F(SelectionScreenTest, WonCommentCardHidesTheBadgeAndFinishedLevelShowsTheLastSprite) {
  Returning();
  WinTiers(1, 3);
  country().LevelById(1)->SetGotCommentCard(true);
  country().SetCurrentLevelNo(2);
  Open();
  EXPECT_EQ(PinSprite(1), "Pin3");
  EXPECT_FALSE(Badge(1));
  // Its tap still reaches the screen, which shows the finished-level panel and primes nothing.
  TapPin(1);
  EXPECT_TRUE(Shown(kTarget));
  EXPECT_TRUE(Shown("Canvas/TargetLayer/TargetPopup/FindAJobPanel"));
  EXPECT_FALSE(Shown(kTargetPanel));
  EXPECT_EQ(LevelManager::Instance->currentLevel, 0);
  EXPECT_EQ(MyConstants::CurrentLevelNo, 1);
}

TEST_F(SelectionScreenTest, TappingAPinOpensItsTargetAndPrimesTheShift) {
  Returning();
  country().SetCurrentLevelNo(5);
  for (int tier : {0, 1}) {
    SCOPED_TRACE(tier);
    WinTiers(4, tier);
    Open();
    const Tiers& t = pins_.Find(4)->tiers[static_cast<size_t>(tier)];
    TapPin(4);
    ASSERT_TRUE(Shown(kTarget));
    EXPECT_TRUE(Shown(kTargetPanel));
    EXPECT_EQ(TextOf("Canvas/TargetLayer/TargetPopup/LevelNo"), "Level 4");
    EXPECT_EQ(TextOf(std::string(kTargetPanel) + "/Target"), std::to_string(t.goal));
    EXPECT_EQ(MyConstants::CurrentLevelNo, 4);
    EXPECT_EQ(LevelManager::Instance->currentLevel, 4);
    EXPECT_EQ(LevelManager::Instance->currentTierNo, tier);
    EXPECT_EQ(LevelManager::Instance->target, t.goal);
    EXPECT_EQ(LevelManager::Instance->countDown, t.countDown);
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(Shown(std::string(kTargetPanel) + "/Dishes/Dish" + std::to_string(d)), d == tier);
    EXPECT_EQ(Shown(std::string(kTargetPanel) + "/Constraints/Timer"), t.timer);
    EXPECT_EQ(screen_->sceneName, "DonutGP");
    EXPECT_EQ(screen_->storeId, 1);
  }
}

TEST_F(SelectionScreenTest, PlayPrimedShiftAsksForTheKitchen) {
  Returning();
  Open();
  TapPin(1);
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/PlayButton"));
  // Through the loading screen, with the donut shop's picture.
  EXPECT_TRUE(Shown("LoadingScreen/Screen")) << "no loading screen";
  EXPECT_TRUE(Shown("LoadingScreen/Screen/Pictures/DonutGP"));
  EXPECT_EQ(MyConstants::StoreId, 1);
  ASSERT_TRUE(ReachScene("DonutGP"));
  ASSERT_NE(LevelManager::Instance, nullptr);
  EXPECT_EQ(LevelManager::Instance->currentLevel, 1);
  EXPECT_EQ(LevelManager::Instance->target, pins_.Find(1)->tiers[0].goal);
}

TEST_F(SelectionScreenTest, NoEnergyOpensTheOutOfEnergyPopupInstead) {
  Returning();
  stats().SetEnergy(0);
  Open();
  TapPin(1);
  tw_.Frames(1);
  EXPECT_TRUE(Shown("Canvas/OutOfEnergyLayer/OutOfEnergyPopup"));
  EXPECT_FALSE(Shown(kTarget));
  EXPECT_EQ(LevelManager::Instance->currentLevel, 0);
  // Locked pins do nothing at all.
  TapPin(2);
  EXPECT_FALSE(Shown(kTarget));
}

/// An ad manager that answers every request with the reward or the failure.
struct FakeAds : AdService {
  bool watch = true;
  int asked = 0;
  void ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onFailed) override {
    ++asked;
    (watch ? onReward : onFailed)();
  }
};

TEST_F(SelectionScreenTest, RewardedVideoGivesOneEnergyOnlyThroughTheAdManager) {
  Returning();
  stats().SetEnergy(0);
  Open();
  TapPin(1);
  const std::string video = "Canvas/OutOfEnergyLayer/OutOfEnergyPopup/VideoButton";
  // No ad manager: no video, said so, and no energy.
  ASSERT_TRUE(tw_.Tap(video));
  EXPECT_EQ(stats().Energy(), 0);
  EXPECT_TRUE(Shown("Canvas/OutOfEnergyLayer/OutOfEnergyPopup"));
  EXPECT_TRUE(Shown("Canvas/NoVideoLayer/NoVideoPanel"));

  auto ads = std::make_shared<FakeAds>();
  GameServices::Of(world()).ads.Provide(ads);
  ads->watch = false;
  ASSERT_TRUE(tw_.Tap(video));
  EXPECT_TRUE(Shown("Canvas/NoVideoLayer/NoVideoPanel"));
  EXPECT_EQ(stats().Energy(), 0);
  ads->watch = true;
  ASSERT_TRUE(tw_.Tap(video));
  EXPECT_EQ(stats().Energy(), 1);
  EXPECT_EQ(TextOf("Canvas/TopBar/Gems/Qty"), std::to_string(stats().Gems()));
  tw_.Seconds(1.5);
  EXPECT_FALSE(Shown("Canvas/OutOfEnergyLayer/OutOfEnergyPopup"));
}

TEST_F(SelectionScreenTest, ClosingTheTargetClearsItsMarkersAfterAPause) {
  Returning();
  const int level = LevelWhoseFirstTier([](const Tiers& t) { return t.timer; });
  ASSERT_GT(level, 0) << "no level opens with a timed tier";
  country().SetCurrentLevelNo(level);
  Open();
  TapPin(level);
  const std::string timer = std::string(kTargetPanel) + "/Constraints/Timer";
  ASSERT_TRUE(Shown(timer));
  LevelManager::Instance->isPriceDoubler = true;
  ASSERT_TRUE(tw_.Tap(std::string(kTarget) + "/CloseButton"));
  // The shift is cleared at once; the markers only after 0.6 seconds.
  EXPECT_EQ(LevelManager::Instance->currentLevel, 0);
  EXPECT_FALSE(LevelManager::Instance->isPriceDoubler);
  EXPECT_TRUE(Find(timer)->activeSelf());
  tw_.Seconds(0.5);
  EXPECT_TRUE(Find(timer)->activeSelf());
  tw_.Seconds(0.2);
  EXPECT_FALSE(Find(timer)->activeSelf());
  EXPECT_FALSE(Find(kTargetPanel)->activeSelf());
}

TEST_F(SelectionScreenTest, FailureHintShowsFromLevelFourAndPlayOrUpgradeClearIt) {
  Returning();
  const std::string hint = std::string(kTarget) + "/FailHint";
  for (int reached : {3, 4}) {
    SCOPED_TRACE(reached);
    country().SetCurrentLevelNo(reached);
    Open();
    MyConstants::lastLevelWasFailed = true;
    TapPin(1);
    EXPECT_EQ(Shown(hint), reached >= 4);
  }
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/UpgradeButton"));
  EXPECT_FALSE(MyConstants::lastLevelWasFailed);
  EXPECT_FALSE(Find(hint)->activeSelf());
}

TEST_F(SelectionScreenTest, UpgradeBeforeLevelFourShowsTheLockedStore) {
  Returning();
  country().SetCurrentLevelNo(3);
  Open();
  TapPin(1);
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/UpgradeButton"));
  EXPECT_TRUE(Shown("Canvas/LockedStoreLayer/LockedStorePopup"));
  EXPECT_FALSE(Shown("Canvas/StoreLayer/Store1"));

  country().SetCurrentLevelNo(4);
  Open();
  TapPin(1);
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/UpgradeButton"));
  EXPECT_TRUE(Shown("Canvas/StoreLayer/Store1"));
  EXPECT_EQ(MyConstants::StoreId, 1);
}

TEST_F(SelectionScreenTest, FirstTimeControlOpensLevelOneAndPlaysIt) {
  Open();
  ASSERT_TRUE(tw_.Tap("Canvas/FirstTime/Welcome/StartButton"));
  ASSERT_TRUE(ReachScene("DonutGP"));
  ASSERT_NE(LevelManager::Instance, nullptr);
  EXPECT_EQ(LevelManager::Instance->currentLevel, 1);
  EXPECT_EQ(LevelManager::Instance->currentTierNo, 0);
}

// The whole loop from a fresh save: the welcome's control plays level 1, the shift is won, the
// result's continue goes through the loading screen back to the map, which shows the progress.
TEST_F(SelectionScreenTest, AWonFirstShiftComesBackToAMapThatShowsIt) {
  Open();
  ASSERT_TRUE(tw_.Tap("Canvas/FirstTime/Welcome/StartButton"));
  ASSERT_TRUE(ReachScene("DonutGP"));
  tw_.Seconds(1);
  LevelManager* shift = LevelManager::Instance.get();
  ASSERT_NE(shift, nullptr);
  shift->SetTemporaryLevelCoins(shift->target);  // the goal's coins, as served plates pay them
  shift->LevelComplete(/*isCustomerType=*/true, /*isAnyConstraintFailed=*/false);
  const int coins = country().Coins();
  EXPECT_GT(coins, 50) << "the shift's coins reach the country";
  tw_.Seconds(3);
  ASSERT_TRUE(tw_.Tap("KitchenHUD/LevelSuccessLayer/LevelSuccessPopup/ContinueButton"));
  EXPECT_TRUE(Shown("LoadingScreen/Screen"));
  ASSERT_TRUE(ReachScene("SelectionScreen"));
  tw_.Frames(1);
  screen_ = Singleton<UIHandlerSelection>::Instance();
  ASSERT_NE(screen_, nullptr);
  EXPECT_EQ(PinSprite(1), "Pin1");
  EXPECT_TRUE(PinButton(2)->interactable);
  EXPECT_EQ(country().CurrentLevelNo(), 2);
  auto* animator = screen_->levelsPins[1]->GetComponent<Animator>();
  EXPECT_FALSE(animator->enabled());
  tw_.Seconds(1.1);
  EXPECT_TRUE(animator->enabled());
  // The coin counter shows what the save file holds.
  auto file = files::ReadAll(tw_.dataDir() + "/GameData.dat");
  ASSERT_TRUE(file);
  EXPECT_NE(file->find("coins=\"" + std::to_string(country().Coins()) + "\""), std::string::npos);
  EXPECT_EQ(TextOf("Canvas/TopBar/Coins/Qty"), std::to_string(country().Coins()));
}

// After a won first shift, a lost one: the shift's end and the result reaction each spend one
// unit, so energy 3 comes back to the map as 1, stamped with the moment of the loss.
TEST_F(SelectionScreenTest, ALostShiftAfterAWonOneCostsTwoEnergyOnTheMap) {
  // Full energy: the loss starts the clock.
  stats().SetEnergy(5);
  stats().SetLastEnergyTimeSaved(DateTimeFromMillis(tw_.utc().NowMillis()));
  Open();
  ASSERT_TRUE(tw_.Tap("Canvas/FirstTime/Welcome/StartButton"));
  ASSERT_TRUE(ReachScene("DonutGP"));
  tw_.Seconds(1);
  LevelManager* shift = LevelManager::Instance.get();
  ASSERT_NE(shift, nullptr);
  shift->SetTemporaryLevelCoins(shift->target);
  shift->LevelComplete(/*isCustomerType=*/true, /*isAnyConstraintFailed=*/false);
  tw_.Seconds(3);
  ASSERT_TRUE(tw_.Tap("KitchenHUD/LevelSuccessLayer/LevelSuccessPopup/ContinueButton"));
  ASSERT_TRUE(ReachScene("SelectionScreen"));
  tw_.Seconds(1.5);
  screen_ = Singleton<UIHandlerSelection>::Instance();
  ASSERT_NE(screen_, nullptr);
  ASSERT_TRUE(PinButton(2)->interactable);

  // Level 2 is played and lost short of its goal, with no extension boost to offer.
  ASSERT_EQ(stats().Energy(), 5) << "the won shift cost nothing";
  stats().SetBoostCount(BoostKind::Add3Customers, 0);
  stats().SetBoostCount(BoostKind::Add30Seconds, 0);
  TapPin(2);
  ASSERT_TRUE(Shown(kTarget));
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/PlayButton"));
  ASSERT_TRUE(ReachScene("DonutGP"));
  tw_.Seconds(1);
  shift = LevelManager::Instance.get();
  ASSERT_NE(shift, nullptr);
  EXPECT_EQ(shift->currentLevel, 2);
  tw_.AdvanceUtc(777);  // the loss happens at a moment of its own, away from any earlier stamp
  const DateTime lostAt = DateTimeFromMillis(tw_.utc().NowMillis());
  ASSERT_EQ(stats().Energy(), 5);
  shift->SetTemporaryLevelCoins(0);
  shift->LevelComplete(shift->type == MyConstants::CustomerType, /*isAnyConstraintFailed=*/false);
  EXPECT_TRUE(Shown("KitchenHUD/LevelFailLayer/LevelFailPopup"));
  EXPECT_EQ(stats().Energy(), 3);
  EXPECT_EQ(stats().LastEnergyTimeSaved(), lostAt);
  tw_.Seconds(3);
  ASSERT_TRUE(tw_.Tap("KitchenHUD/LevelFailLayer/LevelFailPopup/ContinueButton"));
  ASSERT_TRUE(ReachScene("SelectionScreen"));
  tw_.Frames(2);
  // The map's bar: three bolts lit, the count says 3, and the stamp is still the loss (the
  // first unit spent from full started the clock; the second left it running).
  EXPECT_EQ(TextOf("Canvas/TopBar/Energy/Count"), "3 x");
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_EQ(Shown("Canvas/TopBar/Energy/Slot" + std::to_string(slot) + "/Bolt"), slot <= 3)
        << slot;
  EXPECT_EQ(stats().Energy(), 3);
  EXPECT_EQ(stats().LastEnergyTimeSaved(), lostAt);
  auto file = files::ReadAll(tw_.dataDir() + "/GameData.dat");
  ASSERT_TRUE(file);
  EXPECT_NE(file->find("<Energy value=\"3\""), std::string::npos) << *file;
}

TEST_F(SelectionScreenTest, SecondVisitOpensLevelTwoThenHighlightsPlay) {
  MyUtils::SetBool(StringsManager::level1Done, true);
  WinTiers(1, 1);
  country().SetCurrentLevelNo(2);
  Open();
  const std::string highlight = std::string(kTargetPanel) + "/PlayButton/Highlight";
  tw_.Seconds(0.7);
  EXPECT_FALSE(Shown(kTarget));
  tw_.Seconds(0.1);
  EXPECT_TRUE(Shown(kTarget));
  EXPECT_EQ(LevelManager::Instance->currentLevel, 2);
  EXPECT_FALSE(Find(highlight)->activeSelf());
  tw_.Seconds(0.5);
  EXPECT_TRUE(Find(highlight)->activeSelf());
  EXPECT_TRUE(Shown("Canvas/TutorialShade"));
  // Playing level 2 clears the flag; playing another level leaves it.
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/PlayButton"));
  EXPECT_FALSE(MyUtils::GetBool(StringsManager::firstTimeSelection, true));
}

TEST_F(SelectionScreenTest, PlayingAnotherLevelLeavesTheFirstTimeFlag) {
  MyUtils::SetBool(StringsManager::level1Done, true);
  WinTiers(1, 1);
  country().SetCurrentLevelNo(2);
  Open();
  TapPin(1);
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/PlayButton"));
  EXPECT_TRUE(MyUtils::GetBool(StringsManager::firstTimeSelection, true));
}

TEST_F(SelectionScreenTest, BoostTogglesOnTheTargetPopupSetTheShiftAndClosingDropsThem) {
  Returning();
  Open();
  TapPin(1);
  const std::string toggle = std::string(kTargetPanel) + "/Boosts/PriceDoubler";
  auto* t = Find(toggle)->GetComponent<Toggle>();
  ASSERT_TRUE(t->interactable) << "three price doublers come with a new game";
  ASSERT_TRUE(tw_.Tap(toggle));
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(LevelManager::Instance->isPriceDoubler);
  EXPECT_FALSE(Find(toggle + "/Qty")->activeSelf());
  ASSERT_TRUE(tw_.Tap(std::string(kTarget) + "/CloseButton"));
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(LevelManager::Instance->isPriceDoubler);
}

TEST_F(SelectionScreenTest, BuyingABoostInTheShopTakesGemsAndRedrawsTheCounters) {
  Returning();
  stats().SetGems(10);
  const int owned = stats().BoostCount(BoostKind::PriceDoubler);
  Open();
  ASSERT_TRUE(tw_.Tap("Canvas/TopBar/ShopButton"));
  const std::string card = "Canvas/BoostShopLayer/BoostShopPopup/BoostPanel/Card1";
  auto* info = Find(card)->GetComponent<ShopBoostInfo>();
  EXPECT_EQ(TextOf(card + "/Offer/Qty"), "Buy " + std::to_string(info->quantity));
  ASSERT_TRUE(tw_.Tap(card + "/Offer/BuyButton"));
  EXPECT_TRUE(Shown("Canvas/ShopConfirmLayer/ShopConfirmPopup"));
  ASSERT_TRUE(tw_.Tap("Canvas/ShopConfirmLayer/ShopConfirmPopup/ConfirmButton"));
  EXPECT_EQ(stats().Gems(), 10 - info->cost);
  EXPECT_EQ(stats().BoostCount(BoostKind::PriceDoubler), owned + info->quantity);
  EXPECT_EQ(TextOf("Canvas/TopBar/Gems/Qty"), std::to_string(10 - info->cost));
  EXPECT_EQ(TextOf("Canvas/TopBar/PriceDoubler/Qty"), std::to_string(owned + info->quantity));
  // Too few gems for a second one: the out-of-gems popup, nothing charged.
  stats().SetGems(info->cost - 1);
  ASSERT_TRUE(tw_.Tap(card + "/Offer/BuyButton"));
  ASSERT_TRUE(tw_.Tap("Canvas/ShopConfirmLayer/ShopConfirmPopup/ConfirmButton"));
  EXPECT_TRUE(Shown("Canvas/OutOfGemsLayer/OutOfGemsPopup"));
  EXPECT_EQ(stats().Gems(), info->cost - 1);
}

TEST_F(SelectionScreenTest, UpgradingAStationInTheStoreTakesCoinsAndRedrawsThem) {
  Returning();
  country().SetCurrentLevelNo(4);
  country().SetCoins(500);
  Open();
  TapPin(1);
  ASSERT_TRUE(tw_.Tap(std::string(kTargetPanel) + "/UpgradeButton"));
  const std::string item = "Canvas/StoreLayer/Store1/Items/Item1";
  auto* info = Find(item)->GetComponent<StoreItemInfo>();
  ASSERT_TRUE(tw_.Tap(item));
  EXPECT_TRUE(Shown("Canvas/StoreItemLayer/StoreItemInfoPopup"));
  const int cost = info->upgrade[0].cost;
  ASSERT_TRUE(tw_.Tap("Canvas/StoreItemLayer/StoreItemInfoPopup/UpgradeButton"));
  EXPECT_EQ(country().Coins(), 500 - cost);
  EXPECT_EQ(country().Store(1)->Item(1)->CurrentUpgradeLevel(), 1);
  EXPECT_EQ(TextOf("Canvas/TopBar/Coins/Qty"), std::to_string(500 - cost));
}

TEST_F(SelectionScreenTest, ARestaurantUnderConstructionOpensWithItsCommentCards) {
  Returning();
  const std::string district = "Canvas/MapView/MapContent/District2";
  for (bool enough : {false, true}) {
    SCOPED_TRACE(enough);
    Open();
    auto* unlock = Find(district)->GetComponent<NewCategoryUnlock>();
    ASSERT_NE(unlock, nullptr);
    ASSERT_GT(unlock->cardsNeed, 0);
    EXPECT_EQ(Shown(district + "/Pins"), enough);
    EXPECT_EQ(Shown(district + "/UnderConstruction"), !enough);
    if (!enough) {
      ASSERT_TRUE(tw_.Tap(district + "/UnderConstruction"));
      EXPECT_TRUE(Shown("Canvas/FindCardsLayer/FindCardsPopup"));
      EXPECT_EQ(TextOf("Canvas/FindCardsLayer/FindCardsPopup/Message"),
                "You have 0/" + std::to_string(unlock->cardsNeed) + " cards");
      country().SetCommentCardCount(unlock->cardsNeed);
    }
  }
}

TEST_F(SelectionScreenTest, DraggingTheMapScrollsItAndADragFromAPinOpensNothing) {
  Returning();
  Open();
  auto* scroll = Find("Canvas/MapView")->GetComponent<ScrollRect>();
  const float before = scroll->normalizedPosition().y;
  const Rect pin = Pin(1)->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 from{pin.x + pin.width / 2, pin.y + pin.height / 2};
  // Dragging the map down shows the levels further up.
  tw_.DragAt(from, {from.x, from.y - 400}, 10);
  EXPECT_GT(scroll->normalizedPosition().y, before);
  EXPECT_FALSE(Shown(kTarget)) << "a drag that began on a pin opened it";
  tw_.ScrollAt(from, {0, -3});
  EXPECT_NE(scroll->normalizedPosition().y, before);
}

// ---- the restaurant carousel ----

class CarouselTest : public SelectionScreenTest {
 protected:
  void SetUp() override {
    SelectionScreenTest::SetUp();
    Returning();
    Open();
    carousel_ = world().FindObjectOfType<SelectionHandlerForNew>();
    ASSERT_NE(carousel_, nullptr);
  }
  /// The screen point of restaurant i as it stands now.
  Vec2 ScreenOf(int i) {
    const Vec3 p = carousel_->Resturents[static_cast<size_t>(i)]->transform().position();
    const Vec3 s = Camera::Main(world())->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  /// Presses on the front restaurant and releases `dx` pixels to the side.
  void Drag(float dx) {
    const Vec2 at = ScreenOf(carousel_->Currentpoint);
    tw_.PressAt(at);
    tw_.Frames(1);
    tw_.ReleaseAt({at.x + dx, at.y});
    tw_.Frames(1);
  }
  bool PanelOpen(int i) { return carousel_->Panals[static_cast<size_t>(i)]->activeSelf(); }

  SelectionHandlerForNew* carousel_ = nullptr;
};

TEST_F(CarouselTest, DragBeyondFivePixelsTurnsOneStepAndOpensNothing) {
  ASSERT_EQ(carousel_->Currentpoint, 0);
  Drag(-6);  // to the left: the next restaurant comes round
  EXPECT_EQ(carousel_->Currentpoint, 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(PanelOpen(i)) << i;
  tw_.Seconds(1.4);
  EXPECT_NEAR(carousel_->RingAngle(), carousel_->RotatingPoints[1], 0.01);

  Drag(300);  // far to the right: still one step, back
  EXPECT_EQ(carousel_->Currentpoint, 0);
  tw_.Seconds(1.4);

  Drag(-5);  // exactly five: a tap on the front restaurant
  EXPECT_EQ(carousel_->Currentpoint, 0);
  EXPECT_TRUE(PanelOpen(0));
  // Closing leaves the next release to re-arm the carousel: that drag turns nothing.
  ASSERT_TRUE(tw_.Tap("Canvas/RestaurantsLayer/MainPanal/Panel1/CloseButton"));
  tw_.Seconds(0.6);
  EXPECT_FALSE(PanelOpen(0));
  Drag(-40);
  EXPECT_EQ(carousel_->Currentpoint, 0);
  Drag(-40);
  EXPECT_EQ(carousel_->Currentpoint, 1);
}

TEST_F(CarouselTest, AHandDragTurnsOnceHoweverFarItGoes) {
  const Vec2 at = ScreenOf(0);
  tw_.DragAt(at, {at.x - 5, at.y}, 5);  // five pixels in small moves: still a tap
  EXPECT_EQ(carousel_->Currentpoint, 0);
  EXPECT_TRUE(PanelOpen(0));
  ASSERT_TRUE(tw_.Tap("Canvas/RestaurantsLayer/MainPanal/Panel1/CloseButton"));
  tw_.Seconds(0.6);
  tw_.TapAt(at);  // the first release after closing re-arms the carousel
  tw_.DragAt(at, {at.x - 400, at.y}, 20);
  EXPECT_EQ(carousel_->Currentpoint, 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(PanelOpen(i)) << i;
  tw_.Seconds(1.4);
  tw_.DragAt(ScreenOf(1), {ScreenOf(1).x + 7, ScreenOf(1).y}, 7);  // to the right: back
  EXPECT_EQ(carousel_->Currentpoint, 0);
}

TEST_F(CarouselTest, StepsWrapRoundTheRing) {
  carousel_->Swipe(-1);
  EXPECT_EQ(carousel_->Currentpoint, 3);
  carousel_->Swipe(1);
  EXPECT_EQ(carousel_->Currentpoint, 0);
  for (int i = 0; i < 3; ++i)
    carousel_->Swipe(1);
  EXPECT_EQ(carousel_->Currentpoint, 3);
  carousel_->Swipe(1);
  EXPECT_EQ(carousel_->Currentpoint, 0);
}

TEST_F(CarouselTest, FrontRestaurantIsLargestAndOnTopAndItsTapOpensItsPanel) {
  ASSERT_TRUE(tw_.Tap("Canvas/CarouselUI/NextButton"));
  tw_.Seconds(1.4);
  const int front = carousel_->Currentpoint;
  ASSERT_EQ(front, 1);
  auto order = [&](int i) {
    return carousel_->Resturents[static_cast<size_t>(i)]
        ->GetComponentInChildren<SpriteRenderer>()
        ->sortingOrder;
  };
  for (int i = 0; i < 4; ++i) {
    if (i == front) continue;
    EXPECT_LT(carousel_->Resturents[static_cast<size_t>(i)]->transform().localScale.x,
              carousel_->Resturents[static_cast<size_t>(front)]->transform().localScale.x);
    EXPECT_LT(order(i), order(front));
  }
  EXPECT_EQ(carousel_->TextMeshpro[1]->sortingOrder, -4);
  EXPECT_EQ(carousel_->TextMeshpro[0]->sortingOrder, -5);
  // The button turn left swipeHogya off: the next release turns it back on before a tap acts.
  tw_.TapAt(ScreenOf(front));
  EXPECT_FALSE(PanelOpen(front));
  tw_.TapAt(ScreenOf(front));
  EXPECT_TRUE(PanelOpen(front));
  EXPECT_TRUE(Shown("Canvas/RestaurantsLayer/TransLayer"));
}

TEST_F(CarouselTest, PanelJumpsTheMapToItsDistrict) {
  carousel_->Swipe(1);
  tw_.Seconds(1.4);
  tw_.TapAt(ScreenOf(1));  // sets swipeHogya again
  tw_.TapAt(ScreenOf(1));
  ASSERT_TRUE(PanelOpen(1));
  auto* scroll = Find("Canvas/MapView")->GetComponent<ScrollRect>();
  const float before = scroll->normalizedPosition().y;
  ASSERT_TRUE(tw_.Tap("Canvas/RestaurantsLayer/MainPanal/Panel2/GoButton"));
  EXPECT_GT(scroll->normalizedPosition().y, before);
  // The burger district now sits in the middle of the view (within the scroll's bounds).
  const Rect view = Find("Canvas/MapView")->GetComponent<RectTransform>()->ScreenRect();
  const Rect district =
      Find("Canvas/MapView/MapContent/District2")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(district.y, view.y + view.height / 2);
  EXPECT_GT(district.y + district.height, view.y + view.height / 2);
}

}  // namespace
}  // namespace ks::test
