// A shift started from the command line (--level) on a machine whose network is unplugged: the
// connectivity watch probes with the real client and gets no answer. By default nothing covers
// the kitchen and its countdown runs as the player plays; with the written design's blocking
// panel, the panel covers the kitchen and the countdown stands still under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/data_manager.h"
#include "game/screen_owner.h"
#include "meta/shift_launcher.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/core/http.h"
#include "shell/internet_checker.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

// Nothing listens on the discard port of the loopback: every probe is refused, as unplugged.
constexpr const char* kUnplugged = "http://127.0.0.1:9/generate_204";
// Level 4's second tier: a timed shift of 100 s.
constexpr int kLevel = 4, kTier = 1, kStartSeconds = 100;

class OfflineStart : public WindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(UseShippedTables());
    http::Install(world(), std::make_shared<CurlHttp>());
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    checker_ = InternetChecker::Create(world(), kUnplugged, /*blocking=*/GetParam());
    ASSERT_NE(checker_, nullptr);
    std::string scene, error;
    ASSERT_TRUE(PrimeShift(world(), kLevel, kTier, scene, error)) << error;
    ASSERT_TRUE(world().LoadScene(scene)) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
  }
  InternetChecker* checker_ = nullptr;
};

TEST_P(OfflineStart, TheKitchenIsCoveredOnlyByTheWrittenDesignsPanelAndItsClockStopsUnderIt) {
  const bool blocking = GetParam();
  ASSERT_NE(LevelManager::Instance, nullptr);
  ASSERT_EQ(LevelManager::Instance->countDown, kStartSeconds);
  Frames(600);  // 10 s
  EXPECT_FALSE(checker_->IsProbablyConnected()) << "the probe must have failed";
  EXPECT_EQ(checker_->PanelShown(), blocking);
  EXPECT_EQ(ScreenOwner::Of(world()).Covered(), blocking);
  const int left = LevelManager::Instance->countDown;
  if (blocking) {
    EXPECT_EQ(left, kStartSeconds) << "the clock ran under the panel";
    EXPECT_TRUE(GameManager::isGameFinishOrPause);
    // Playing offline hands the kitchen back, and its clock runs again.
    checker_->DismissForSession();
    Frames(180);
    EXPECT_FALSE(GameManager::isGameFinishOrPause);
    EXPECT_LT(LevelManager::Instance->countDown, kStartSeconds);
  } else {
    EXPECT_FALSE(GameManager::isGameFinishOrPause);
    EXPECT_LE(left, kStartSeconds - 8);
    EXPECT_GE(left, kStartSeconds - 10);
    EXPECT_FALSE(checker_->offlineBadge->activeSelf()) << "no badge in a kitchen";
  }
}

INSTANTIATE_TEST_SUITE_P(Network, OfflineStart, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "BlockingPanel" : "Default"; });

}  // namespace
}  // namespace ks::sdl
