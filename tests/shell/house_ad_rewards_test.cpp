// The game's two video rewards played end to end through the ad manager and the desktop's
// house ads, as a player taps them: the doubled coins of a won shift (on the kitchen HUD as it
// ships) and the one energy of the map's out-of-energy popup (the shipped map). The reward
// arrives only when the player closes the card, and is read back from GameData.dat. And the
// rectangle of the loading screen on the way from the map into a kitchen.
#include <gtest/gtest.h>

#include <string>

#include "../shift/hud_fixture.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "meta/level_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/core/singleton.h"
#include "platform/presentation/ad_network.h"
#include "shell/ads_in_app_manager.h"

namespace ks::test {
namespace {

constexpr const char* kWin = "LevelSuccessLayer/LevelSuccessPopup";

/// The ad manager from its template, started and given time to load its first ads.
AdsInAppManager* StartAds(TestWorld& tw) {
  AdsInAppManager::userEnteredGameplay = false;
  // The full schedule, one switch away from the desktop's "Fewer ads".
  MyUtils::SetBool(AdsInAppManager::kAdsOffKey, false);
  GameObject* copy = Instantiate(tw.world(), AdsInAppManager::kTemplate);
  if (!copy) return nullptr;
  auto* manager = copy->GetComponent<AdsInAppManager>();
  if (manager) manager->interstitialsFromLevel = 0;
  tw.Seconds(5);
  return manager;
}

HouseAdNetwork& Mediation(World& w) {
  return *AdNetworks::House(AdNetworks::Of(w).mediation);
}

/// The full-screen card on screen (either network), or null.
HouseAdView* CardOnScreen(World& w) {
  for (const auto& n : {AdNetworks::Of(w).mediation, AdNetworks::Of(w).direct})
    if (HouseAdNetwork* house = AdNetworks::House(n))
      if (house->IsShowing(AdFormat::Interstitial))
        if (GameObject* card = house->Drawn(AdFormat::Interstitial))
          return card->GetComponent<HouseAdView>();
  return nullptr;
}

/// Waits for the card's close control, then taps it; the close lands a frame later.
::testing::AssertionResult CloseTheCard(TestWorld& tw) {
  HouseAdView* card = CardOnScreen(tw.world());
  if (!card) return ::testing::AssertionFailure() << "no card on screen";
  for (int i = 0; i < 600 && !card->CloseShown(); ++i)
    tw.Frames(1);
  if (!card->CloseShown()) return ::testing::AssertionFailure() << "the close never showed";
  tw.Tap(card->closeButton.get());
  tw.Frames(1);
  return ::testing::AssertionSuccess();
}

class HouseAdCoinsTest : public HudTest {
 protected:
  void TearDown() override {
    AdsInAppManager::userEnteredGameplay = false;
    HudTest::TearDown();
  }
};

TEST_F(HouseAdCoinsTest, DoubledCoinsVideoPaysTripleWhenTheCardClosesAndTheCooldownHolds) {
  AdsInAppManager* ads = StartAds(tw_);
  ASSERT_NE(ads, nullptr);
  ads->cardsWaitForPopups = false;  // the written design's card over the result
  Tiers t = MakeTier(Tiers::Type::Customer, 50, 6);
  Open(t);
  LevelManager* lm = LevelManager::Instance.get();
  lm->AddCoinTemerorily(80);
  lm->ComboCoins = 20;
  const int coinsBefore = lm->CurrentTotalCoins();
  const int gemsBefore = stats().Gems();
  CustomerController::OnLevelComplete.Raise(true, false);
  EXPECT_EQ(SavedOnDisk().CurrentCountry()->Coins(), coinsBefore + 100);

  // 1.5 s after the result the shift's interstitial covers the screen.
  tw_.Seconds(1.6);
  ASSERT_NE(CardOnScreen(world()), nullptr);
  EXPECT_TRUE(CardOnScreen(world())->plainCaption->activeSelf());
  ASSERT_TRUE(CloseTheCard(tw_));
  // Another interstitial asked for now (a quick second result) is within the cooldown.
  hud_gp_->AdsShow();
  tw_.Frames(1);
  EXPECT_EQ(CardOnScreen(world()), nullptr);
  EXPECT_TRUE(tw_.log().Contains("Interstitial on cooldown"));

  // The wheel: stopped on a 3, then the video.
  ASSERT_TRUE(RunUntil([&] { return Hud(std::string(kWin) + "/RewardSpin")->activeSelf(); }, 5));
  auto* arrow = Hud(std::string(kWin) + "/RewardSpin/Arrow")->GetComponent<RewardArrowRotation>();
  tw_.Seconds(0.5);
  arrow->transform().localEulerAngles = {0, 0, 24};
  TapHud(std::string(kWin) + "/RewardSpin/StopButton");
  ASSERT_EQ(arrow->currentMultiplierValue, 3);
  ASSERT_TRUE(RunUntil([&] { return Mediation(world()).IsReady(AdFormat::Interstitial); }, 3));
  TapHud(std::string(kWin) + "/RewardSpin/Coins2xButton");
  ASSERT_TRUE(RunUntil([&] { return CardOnScreen(world()) != nullptr; }, 1));
  HouseAdView* card = CardOnScreen(world());
  EXPECT_TRUE(card->rewardCaption->activeSelf());
  // Watching pays nothing yet.
  tw_.Seconds(2);
  EXPECT_FALSE(hud_gp_->isRewardedWatched);
  EXPECT_EQ(SavedOnDisk().CurrentCountry()->Coins(), coinsBefore + 100);
  ASSERT_TRUE(CloseTheCard(tw_));
  EXPECT_TRUE(hud_gp_->isRewardedWatched);
  const Data saved = SavedOnDisk();
  EXPECT_EQ(saved.CurrentCountry()->Coins(), coinsBefore + 80 * 3 + 20);
  EXPECT_EQ(saved.myUserStats.Gems(), gemsBefore + 3);
  EXPECT_NE(std::find(analytics_->events.begin(), analytics_->events.end(),
                      "PurchaseEvents/Coins2xRewVideo/AdShown"),
            analytics_->events.end());
}

TEST_F(HouseAdCoinsTest, NoVideoReadyShowsTheNoticeAndTheButtonComesBack) {
  Mediation(world()).ScriptLoads(AdFormat::Interstitial, {HouseAdOutcome::Ok(1000)});
  AdNetworks::House(AdNetworks::Of(world()).direct)
      ->ScriptLoads(AdFormat::Interstitial, {HouseAdOutcome::Ok(1000)});
  ASSERT_NE(StartAds(tw_), nullptr);
  Open(MakeTier(Tiers::Type::Customer, 50, 6));
  LevelManager::Instance->AddCoinTemerorily(80);
  const int coinsBefore = LevelManager::Instance->CurrentTotalCoins();
  CustomerController::OnLevelComplete.Raise(true, false);
  ASSERT_TRUE(RunUntil([&] { return Hud(std::string(kWin) + "/RewardSpin")->activeSelf(); }, 6));
  tw_.Seconds(0.5);
  TapHud(std::string(kWin) + "/RewardSpin/StopButton");
  TapHud(std::string(kWin) + "/RewardSpin/Coins2xButton");
  tw_.Seconds(1);
  EXPECT_TRUE(tw_.log().Contains("No video ready"));
  EXPECT_EQ(CardOnScreen(world()), nullptr);
  EXPECT_TRUE(Shown("NoVideoLayer/NoVideoPanel"));
  EXPECT_TRUE(hud_gp_->coins2xButton->interactable);
  EXPECT_EQ(SavedOnDisk().CurrentCountry()->Coins(), coinsBefore + 80);
}

class HouseAdEnergyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    tw_.UseContent();
    dm_ = tw_.world().CreateObject("DataManager")->AddComponent<DataManager>();
    ASSERT_FALSE(dm_->assetFailed());
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  }
  void TearDown() override { AdsInAppManager::userEnteredGameplay = false; }

  /// The energy in GameData.dat.
  int EnergyOnDisk() {
    Data saved;
    std::string error;
    EXPECT_TRUE(
        LoadGameDataAsset(files::Join(TestWorld::ContentDir(), kGameDataAssetPath), saved, &error))
        << error;
    auto text = files::ReadAll(dm_->WritePath());
    EXPECT_TRUE(text);
    if (!text) return -1;
    SaveStore::SetCurrent(nullptr);
    auto read = ReadSaveText(saved, *text, "GameData.dat");
    SaveStore::SetCurrent(dm_);
    EXPECT_TRUE(read.ok) << read.error;
    return saved.myUserStats.Energy();
  }

  TestWorld tw_;
  DataManager* dm_ = nullptr;
};

TEST_F(HouseAdEnergyTest, OutOfEnergyVideoGivesOneEnergyWhenTheCardCloses) {
  dm_->data.myUserStats.SetEnergy(0);
  ASSERT_NE(StartAds(tw_), nullptr);
  ASSERT_TRUE(tw_.LoadScene("SelectionScreen")) << tw_.world().LastSceneError();
  tw_.Frames(1);
  UIHandlerSelection* screen = Singleton<UIHandlerSelection>::Instance();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(AdsInAppManager::userEnteredGameplay) << "on the map: no launch ad any more";
  tw_.Tap(&screen->PinInfo(1)->gameObject());
  const std::string popup = "Canvas/OutOfEnergyLayer/OutOfEnergyPopup";
  ASSERT_TRUE(tw_.Find(popup)->activeInHierarchy());
  ASSERT_TRUE(tw_.Tap(popup + "/VideoButton"));
  HouseAdView* card = CardOnScreen(tw_.world());
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->rewardCaption->activeSelf());
  tw_.Seconds(2);
  EXPECT_EQ(EnergyOnDisk(), 0) << "watching pays nothing yet";
  ASSERT_TRUE(CloseTheCard(tw_));
  EXPECT_EQ(dm_->data.myUserStats.Energy(), 1);
  EXPECT_EQ(EnergyOnDisk(), 1);
  tw_.Seconds(1.5);
  EXPECT_FALSE(tw_.Find(popup)->activeInHierarchy());
}

TEST_F(HouseAdEnergyTest, TheLoadingScreenShowsTheRectangleForTwoSecondsOnly) {
  ASSERT_NE(StartAds(tw_), nullptr);
  tw_.Seconds(2);  // the rectangle is asked for 5 s after the start
  ASSERT_TRUE(tw_.LoadScene("SelectionScreen")) << tw_.world().LastSceneError();
  tw_.Frames(1);
  HouseAdNetwork& direct = *AdNetworks::House(AdNetworks::Of(tw_.world()).direct);
  GameObject* rectangle = direct.Drawn(AdFormat::MediumRectangle);
  ASSERT_NE(rectangle, nullptr);
  EXPECT_FALSE(rectangle->activeSelf());
  tw_.Tap(&Singleton<UIHandlerSelection>::Instance()->PinInfo(1)->gameObject());
  ASSERT_TRUE(tw_.Tap("Canvas/TargetLayer/TargetPopup/TargetPanel/PlayButton"));
  tw_.Seconds(0.6);
  EXPECT_TRUE(rectangle->activeSelf()) << "shown over the loading screen";
  tw_.Seconds(2);
  EXPECT_FALSE(rectangle->activeSelf()) << "hidden before the kitchen loads";
  for (int i = 0; i < 600 && tw_.world().ActiveSceneName() != "DonutGP"; ++i)
    tw_.Frames(1);
  EXPECT_EQ(tw_.world().ActiveSceneName(), "DonutGP");
  EXPECT_EQ(direct.Drawn(AdFormat::MediumRectangle), rectangle) << "kept across the change";
  EXPECT_FALSE(rectangle->activeSelf());
}

}  // namespace
}  // namespace ks::test
