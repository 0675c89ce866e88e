/*
 * Starts a GameManager in a test world and checks what it tells the sound, tutorial, ad and
 * analytics services at scene start, on a won level and on the way home. A single Recorder plays
 * all four services and writes their calls into one list, so the order across services can be
 * compared too. Services and the chosen tier must be in place before Start, because the manager
 * uses them while the scene starts.
 */
#include "shift/game_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "shift_fixture.h"

namespace ks::test {
namespace {

struct Recorder : SoundService, TutorialService, AdService, AnalyticsService {
  std::vector<std::string> calls;
  bool throwFromAnalytics = false;
  void StopAllBackgroundMusic() override { calls.push_back("stop music"); }
  void PlayKitchenMusic(Kitchen k) override { calls.push_back("music " + EnumName(k)); }
  void PlayTapSound() override { calls.push_back("tap"); }
  void StartTutorial(int index) override { calls.push_back("tutorial " + std::to_string(index)); }
  void HideBanner() override { calls.push_back("hide banner"); }
  void HideMediumRectangle() override { calls.push_back("hide rectangle"); }
  void Send(std::string_view e, std::string_view p, std::string_view v) override {
    // Throws before recording, so a failed send leaves no entry in the list.
    if (throwFromAnalytics) throw std::runtime_error("offline");
    calls.push_back(std::string(e) + " " + std::string(p) + " " + std::string(v));
  }
};

class GameManagerTest : public ShiftTest {
 protected:
  // Kept apart from the fixture's setup so that a test can leave it out and run without services.
  void Provide() {
    GameServices& services = GameServices::Of(world());
    services.sound.Provide(rec_);
    services.tutorials.Provide(rec_);
    services.ads.Provide(rec_);
    services.analytics.Provide(rec_);
  }
  GameManager* Start() {
    auto* gm = world().CreateObject("GameManager")->AddComponent<GameManager>();
    tw_.Frames(2);  // the tutorial starts from a routine, a frame after the scene
    return gm;
  }
  std::shared_ptr<Recorder> rec_ = std::make_shared<Recorder>();
};

TEST_F(GameManagerTest, SceneStartClearsThePauseAndReportsTheTier) {
  Provide();
  Choose(MakeTier(Tiers::Type::Timer, 10, 90), 1, 0);
  lm_->kitchen = Kitchen::BurgerGP;
  GameManager::isGameFinishOrPause = true;
  int boostChecks = 0;
  // Subscribed before Start, since the boost check is raised during the scene start.
  auto token = GameManager::OnBoostCheck.Subscribe([&] { ++boostChecks; });
  Start();
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
  EXPECT_EQ(boostChecks, 1);
  // The tier index counts from 0 but is reported from 1, so level 1 with tier 0 becomes
  // Level1Tier1. The tutorial comes last because its routine runs a frame later.
  EXPECT_EQ(rec_->calls, (std::vector<std::string>{
                             "stop music", "music BurgerGP", "hide banner", "hide rectangle",
                             "LevelProgression StartedTier Level1Tier1", "tutorial 0"}));
}

TEST_F(GameManagerTest, TutorialsStartOnlyOnTheFirstTierOfTheirLevels) {
  Provide();
  struct Case {
    int level, tier;
    const char* tutorial;
  };
  // Levels 1 and 11 share tutorial 0 and level 13 has tutorial 1. Tier 1 of level 13 and the whole
  // of level 2 show the two ways to get none.
  for (const Case& c : {Case{1, 0, "tutorial 0"}, Case{11, 0, "tutorial 0"},
                        Case{13, 0, "tutorial 1"}, Case{13, 1, nullptr}, Case{2, 0, nullptr}}) {
    // Drops the calls of the previous case, whose tutorial would otherwise count for this one.
    rec_->calls.clear();
    Choose(MakeTier(Tiers::Type::Timer, 10, 90), c.level, c.tier);
    auto* gm = Start();
    bool started = false;
    for (auto& call : rec_->calls) {
      if (call.rfind("tutorial", 0) != 0) continue;
      started = true;
      // "none" matches no recorded call, so an unexpected tutorial fails here with its name.
      EXPECT_EQ(call, c.tutorial ? c.tutorial : "none");
    }
    EXPECT_EQ(started, c.tutorial != nullptr) << "level " << c.level << " tier " << c.tier;
    // Removed at once so that the next case starts with a single manager.
    world().DestroyImmediate(&gm->gameObject());
  }
}

TEST_F(GameManagerTest, MissingServicesNeverStopAShift) {
  Choose(MakeTier(Tiers::Type::Timer, 10, 90), 7, 1);
  // Analytics is the only service provided here and it throws, which covers a failing service and
  // absent ones in the same start.
  rec_->throwFromAnalytics = true;
  GameServices::Of(world()).analytics.Provide(rec_);
  GameManager::isGameFinishOrPause = true;
  Start();
  EXPECT_FALSE(GameManager::isGameFinishOrPause);
}

TEST_F(GameManagerTest, WonLevelOneIsRememberedAndReported) {
  Provide();
  Choose(MakeTier(Tiers::Type::Customer, 0, 4), 1, 0);
  Start();
  // Leaves only the calls made by completing the level.
  rec_->calls.clear();
  // Checked beforehand so that the later true can only come from this win.
  EXPECT_FALSE(MyUtils::GetBool(StringsManager::level1Done, false));
  lm_->LevelComplete(true, false);
  EXPECT_TRUE(MyUtils::GetBool(StringsManager::level1Done, false));
  EXPECT_EQ(rec_->calls, std::vector<std::string>{"LevelProgression CompletedTier Level1Tier1"});
}

TEST_F(GameManagerTest, HomeClickedPlaysTheTapAndResetsTheShift) {
  Provide();
  Choose(MakeTier(Tiers::Type::Customer, 5, 4), 3, 0);
  auto* gm = Start();
  rec_->calls.clear();
  gm->HomeClicked();
  EXPECT_EQ(rec_->calls, std::vector<std::string>{"tap"});
  // The chosen level was 3, so 0 shows that the shift was reset.
  EXPECT_EQ(lm_->currentLevel, 0);
}

}  // namespace
}  // namespace ks::test
