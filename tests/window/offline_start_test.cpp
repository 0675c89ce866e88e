// A shift started from the command line (--level) on a machine whose network is unplugged: the
// connectivity watch probes with the real client and gets no answer. By default nothing covers
// the kitchen and its countdown runs as the player plays; with the written design's blocking
// panel, the panel covers the kitchen and the countdown stands still under it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/screen_owner.h"
#include "meta/shift_launcher.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/core/application.h"
#include "platform/core/http.h"
#include "platform/presentation/ui.h"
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

// The menu offline: a quiet badge, and the panel only when the player asks for a web page.
class OfflineMenu : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(UseShippedTables());
    ASSERT_TRUE(MyConstants::LoadAddresses(ContentDir()));
    http::Install(world(), std::make_shared<CurlHttp>());
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    Application::Of(world()).SetUrlOpener(opened_);
    checker_ = InternetChecker::Create(world(), kUnplugged);
    ASSERT_NE(checker_, nullptr);
    ASSERT_TRUE(world().LoadScene("MainMenu")) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
  }
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KS_SDL_TEST_SHOTS");
    if (!dir) return;
    window_->Draw();
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
  }
  void Click(const std::string& path) {
    const Rect r = world().FindByPath(path)->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
  }
  InternetChecker* checker_ = nullptr;
  std::shared_ptr<RecordingUrlOpener> opened_ = std::make_shared<RecordingUrlOpener>();
};

TEST_F(OfflineMenu, ABadgeSaysOfflineAndThePanelComesOnlyForAWebPage) {
  Frames(420);  // the probe fails; Play is ready
  EXPECT_FALSE(checker_->PanelShown());
  EXPECT_TRUE(checker_->offlineBadge->activeInHierarchy());
  Shot("menu-offline");
  Click("Canvas/Buttons/MoreButton");
  EXPECT_TRUE(checker_->PanelShown());
  EXPECT_TRUE(opened_->opened().empty());
  Frames(30);
  Shot("menu-offline-asked");
  Click("InternetChecker/NoInternetPanel/Panel/OfflineButton");
  Frames(2);
  EXPECT_FALSE(checker_->PanelShown());
  EXPECT_FALSE(ScreenOwner::Of(world()).Covered());
}

}  // namespace
}  // namespace ks::sdl
