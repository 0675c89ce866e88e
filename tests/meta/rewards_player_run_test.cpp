// A player's run over a real data folder: a bot wins shifts through the map and the kitchens
// until its comment cards open the cupcake bakery, the clock moves four hours on, the player
// collects the batch and takes an achievement's reward; then the game starts again over the
// same folder and reads every value back from GameData.dat.
#include <gtest/gtest.h>

#include <string>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/ui_handler.h"
#include "meta/achievement_info.h"
#include "meta/cupcake_info.h"
#include "meta/level_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/base/files.h"
#include "platform/core/singleton.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "sim/bot_player.h"
#include "test_world.h"

namespace ks::test {
namespace {

constexpr const char* kTarget = "Canvas/TargetLayer/TargetPopup";

/// One start of the game over `folder`: the data manager, the map, the kitchens.
class Session {
 public:
  Session(const std::string& folder, int64_t utcMillis) : tw_(7, folder) {
    tw_.utc().Set(utcMillis);
    tw_.UseContent();
    GameObject* boot = world().CreateObject("DataManager");
    dm_ = boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
  }
  World& world() { return tw_.world(); }
  TestWorld& tw() { return tw_; }
  Data& data() { return dm_->data; }
  Data::WorldProgress::Country& country() { return *data().CurrentCountry(); }
  Data::MyUserStats& stats() { return data().myUserStats; }

  bool OpenMap() {
    if (!tw_.LoadScene("SelectionScreen")) return false;
    tw_.Frames(1);
    return Singleton<UIHandlerSelection>::Instance() != nullptr;
  }
  bool Shown(const std::string& path) {
    GameObject* g = tw_.Find(path);
    return g && g->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    GameObject* g = tw_.Find(path);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t ? t->text : "";
  }
  /// A tap on a control the player can see, then the popups' move-in.
  bool TapOn(const std::string& path) {
    if (!Shown(path)) return false;
    tw_.Tap(tw_.Find(path));
    tw_.Seconds(0.7);
    return true;
  }
  /// Closes the target popup a first-time flow or tutorial start opened by itself.
  void CloseTargetPopup() {
    if (UIHandler::IsShown(tw_.Find(kTarget))) TapOn(std::string(kTarget) + "/CloseButton");
    tw_.Seconds(1);
  }

  /// From the map: plays the next shift the player would choose (the one a first-time flow
  /// offers, else the lowest open level short of its card) with a steady bot, with the price
  /// doubler on when `boosted`. True when won.
  bool PlayAShift(uint64_t seed, bool boosted) {
    if (world().ActiveSceneName() != "SelectionScreen" && !OpenMap()) return false;
    if (Shown("Canvas/FirstTime")) {
      TapOn("Canvas/FirstTime/Welcome/StartButton");
    } else {
      tw_.Seconds(1.5);  // a first-time flow may open a pin by itself
      const int offered = LevelManager::Instance ? LevelManager::Instance->currentLevel : 0;
      const bool popup = UIHandler::IsShown(tw_.Find(kTarget));
      auto* offeredLevel = country().LevelById(offered);
      if (!popup || !offeredLevel || offeredLevel->CurrentTierLevel() >= 2) {
        CloseTargetPopup();
        int level = 1;
        while (country().LevelById(level)->CurrentTierLevel() >= 2)
          ++level;
        tw_.Tap(&Singleton<UIHandlerSelection>::Instance()->PinInfo(level)->gameObject());
        tw_.Seconds(1);
      }
      if (boosted) TapOn(std::string(kTarget) + "/TargetPanel/Boosts/PriceDoubler");
      if (!TapOn(std::string(kTarget) + "/TargetPanel/PlayButton")) return false;
    }
    for (int i = 0; i < 600 && world().ActiveSceneName() == "SelectionScreen"; ++i)
      tw_.Frames(1);
    if (world().ActiveSceneName() == "SelectionScreen") return false;
    bool won = false;
    auto onWon = LevelManager::OnLevelComplete.Subscribe([&](bool w) { won = won || w; });
    sim::BotPlayer bot(world(), *sim::BotProfile::Named("steady"), seed);
    tw_.Frames(1);
    for (int f = 0; f < 900 * 60 && !GameManager::isGameFinishOrPause; ++f) {
      bot.BeforeFrame();
      tw_.Frames(1);
    }
    LeaveKitchen();
    return won;
  }

  /// After the judgement: declines an offer, then the result popup's Continue leads back to
  /// the map, as the player taps them.
  void LeaveKitchen() {
    for (int second = 0; second < 30 && world().ActiveSceneName() != "SelectionScreen"; ++second) {
      tw_.Seconds(1);
      for (Button* b : world().FindObjectsOfType<Button>()) {
        const std::string& name = b->gameObject().name;
        if ((name == "DeclineButton" || name == "ContinueButton") && b->IsInteractable()) {
          tw_.Tap(&b->gameObject());
          break;
        }
      }
    }
  }

 private:
  TestWorld tw_;
  DataManager* dm_ = nullptr;
};

TEST(RewardsPlayerRun, ShiftsOpenTheBakeryABatchIsCollectedARewardTakenAndAllOfItIsKept) {
  ResetProcessState();
  PresentationContent::RegisterWithContentChecks();
  TempDir folder;
  int64_t clock = 1'767'225'600'000;  // 2026-01-01
  struct Kept {
    int coins, gems, energy, cupcakes, cupcakeLevel, cards, level, tiers1, serverLevel, serverCount,
        levelsOpened;
    bool timerOn, serverReward;
    DateTime stamp;
  } kept{};
  int cardsNeeded = 0;
  {
    Session s(folder.path(), clock);
    ASSERT_TRUE(s.OpenMap()) << s.world().LastSceneError();
    cardsNeeded = s.tw().Find("Canvas/Bakery")->GetComponent<CupCakeInfo>()->cardsNeeded;
    ASSERT_GT(cardsNeeded, 0);
    EXPECT_TRUE(s.Shown("Canvas/Bakery/UnderConstruction"));
    int won = 0, played = 0;
    bool lost = false;
    while (s.country().CommentCardCount() < cardsNeeded && played < 14) {
      if (s.stats().Energy() == 0) s.tw().AdvanceUtc(3600);  // the player comes back later
      // After a lost shift the player takes a price doubler along.
      lost = !s.PlayAShift(static_cast<uint64_t>(100 + played), lost);
      won += lost ? 0 : 1;
      ASSERT_EQ(s.world().ActiveSceneName(), "SelectionScreen") << "shift " << played;
      ++played;
    }
    ASSERT_GE(s.country().CommentCardCount(), cardsNeeded)
        << "won " << won << " of " << played << " shifts";
    EXPECT_GE(won, 2 * cardsNeeded);

    // Back on the map after that shift, the bakery is open and its first batch has started.
    s.tw().Seconds(1);
    EXPECT_TRUE(s.Shown("Canvas/Bakery/Building"));
    EXPECT_TRUE(s.stats().IsCupCakeTimerOn());
    const DateTime started = s.stats().LastCupCakeTimeSaved();
    EXPECT_EQ(started, DateTimeFromMillis(s.tw().utc().NowMillis()));
    EXPECT_FALSE(s.Shown("Canvas/Bakery/Building/CollectButton"));

    // Four hours and a minute later the player opens the map again and collects.
    s.tw().AdvanceUtc(4 * 3600 + 60);
    ASSERT_TRUE(s.OpenMap());
    s.CloseTargetPopup();
    const int cupcakes = s.stats().BoostCount(BoostKind::CupCake);
    CupCakeInfo* bakery = s.tw().Find("Canvas/Bakery")->GetComponent<CupCakeInfo>();
    const int batch = bakery->BatchSize();
    ASSERT_TRUE(s.TapOn("Canvas/Bakery/Building/CollectButton"));
    EXPECT_EQ(s.stats().BoostCount(BoostKind::CupCake), cupcakes + batch);
    EXPECT_EQ(s.TextOf("Canvas/TopBar/Cupcakes/Qty"), std::to_string(cupcakes + batch));

    // The orders served in those shifts have reached the first trophy of ServerSupreme.
    ASSERT_TRUE(s.TapOn("Canvas/AchievementsButton"));
    const Data::Achievement& server = *s.data().AchievementById(MyConstants::ServerSupreme);
    ASSERT_EQ(server.CurrentAchievementLevel(), 1) << "orders served: " << server.CurrentCount();
    ASSERT_TRUE(server.GotReward());
    const auto* row = s.tw()
                          .Find("Canvas/AchievementsLayer/AchievementsPopup/List/Content/Row4")
                          ->GetComponent<AchievementInfo>();
    const AchievementInfo::Upgrade reward = row->upgrade[0];
    const int coins = s.country().Coins(), gems = s.stats().Gems();
    ASSERT_TRUE(s.TapOn("Canvas/AchievementsLayer/AchievementsPopup/List/Content/Row4/TakeReward"));
    const bool inCoins = reward.rewardType == AchievementInfo::RewardType::Coins;
    EXPECT_EQ(s.country().Coins(), coins + (inCoins ? reward.reward : 0));
    EXPECT_EQ(s.stats().Gems(), gems + (inCoins ? 0 : reward.reward));
    EXPECT_EQ(s.TextOf("Canvas/TopBar/Coins/Qty"), std::to_string(s.country().Coins()));
    EXPECT_FALSE(server.GotReward());

    kept.coins = s.country().Coins();
    kept.gems = s.stats().Gems();
    kept.energy = s.stats().Energy();
    kept.cupcakes = s.stats().BoostCount(BoostKind::CupCake);
    kept.cupcakeLevel = s.stats().CupCakeBoostCurrentLevel();
    kept.cards = s.country().CommentCardCount();
    kept.level = s.country().CurrentLevelNo();
    kept.tiers1 = s.country().LevelById(1)->CurrentTierLevel();
    kept.serverLevel = server.CurrentAchievementLevel();
    kept.serverCount = server.CurrentCount();
    kept.levelsOpened = s.data().AchievementById(MyConstants::NewYorksFinestChef)->CurrentCount();
    kept.timerOn = s.stats().IsCupCakeTimerOn();
    kept.serverReward = server.GotReward();
    kept.stamp = s.stats().LastCupCakeTimeSaved();
    EXPECT_TRUE(kept.timerOn) << "collecting started the next batch";
    clock = s.tw().utc().NowMillis();
  }

  // The game starts again over the same folder, an hour later.
  ResetProcessState();
  const auto text = files::ReadAll(files::Join(folder.path(), "GameData.dat"));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("<IsCupCakeTimerOn value=\"True\""), std::string::npos);
  EXPECT_NE(text->find("<CupCakeBoostCount value=\"" + std::to_string(kept.cupcakes) + "\""),
            std::string::npos);
  Session again(folder.path(), clock + 3600 * 1000);
  EXPECT_EQ(again.country().Coins(), kept.coins);
  EXPECT_EQ(again.stats().Gems(), kept.gems);
  EXPECT_EQ(again.stats().Energy(), kept.energy);
  EXPECT_EQ(again.stats().BoostCount(BoostKind::CupCake), kept.cupcakes);
  EXPECT_EQ(again.stats().CupCakeBoostCurrentLevel(), kept.cupcakeLevel);
  EXPECT_EQ(again.stats().IsCupCakeTimerOn(), kept.timerOn);
  EXPECT_EQ(again.stats().LastCupCakeTimeSaved(), kept.stamp);
  EXPECT_EQ(again.country().CommentCardCount(), kept.cards);
  EXPECT_EQ(again.country().CurrentLevelNo(), kept.level);
  EXPECT_EQ(again.country().LevelById(1)->CurrentTierLevel(), kept.tiers1);
  const Data::Achievement& server = *again.data().AchievementById(MyConstants::ServerSupreme);
  EXPECT_EQ(server.CurrentAchievementLevel(), kept.serverLevel);
  EXPECT_EQ(server.CurrentCount(), kept.serverCount);
  EXPECT_EQ(server.GotReward(), kept.serverReward);
  EXPECT_EQ(again.data().AchievementById(MyConstants::NewYorksFinestChef)->CurrentCount(),
            kept.levelsOpened);
  EXPECT_GT(kept.levelsOpened, 0) << "each first tier won opens a level";
  // The map goes on from there: the batch has an hour behind it, the reward stays taken.
  ASSERT_TRUE(again.OpenMap());
  EXPECT_EQ(again.TextOf("Canvas/Bakery/Building/Timer/Text"), "3h 00m 00s");
  EXPECT_EQ(again.TextOf("Canvas/TopBar/Coins/Qty"), std::to_string(kept.coins));
  again.CloseTargetPopup();
  ASSERT_TRUE(again.TapOn("Canvas/AchievementsButton"));
  EXPECT_FALSE(
      again.Shown("Canvas/AchievementsLayer/AchievementsPopup/List/Content/Row4/TakeReward"));
  EXPECT_TRUE(again.Shown("Canvas/AchievementsLayer/AchievementsPopup/List/Content/Row4/Star1"));
}

}  // namespace
}  // namespace ks::test
