// The splash as it ships (content/scenes/Splash.json): 120 frames a second, the menu after
// 3 + 3 + 1 s, a chime as it opens, retry from the connection step and exit.
#include "menu/splash_screen_manager.h"

#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/core/application.h"
#include "platform/presentation/presentation_content.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    tw_.UseContent();
    GameObject* boot = tw_.world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    tw_.world().KeepAlive(boot);
    ASSERT_TRUE(tw_.LoadScene("Splash")) << tw_.world().LastSceneError();
    tw_.Frames(1);
    splash_ = tw_.world().FindObjectOfType<SplashScreenManager>();
    ASSERT_NE(splash_, nullptr);
  }
  /// What a connection check would show: the panel with retry and exit.
  void ShowConnectionPanel() {
    tw_.Find("SplashCanvas/ConnectionLayer/ConnectionPanel")->SetActive(true);
  }
  std::string Scene() { return tw_.world().ActiveSceneName(); }
  /// Steps until `seconds` of game time since the splash began.
  void Until(double seconds) { tw_.Seconds(seconds - tw_.world().time().time); }

  TestWorld tw_;
  SplashScreenManager* splash_ = nullptr;
};

TEST_F(SplashTest, AsksForItsFrameRateAndOpensTheMenuAfterSevenSeconds) {
  EXPECT_EQ(Application::Of(tw_.world()).targetFrameRate(), 120);
  Until(6.9);
  EXPECT_EQ(Scene(), "Splash");
  Until(7.1);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SplashTest, TheTitleChimesAsTheGameOpensAtTheFirstStartsVolume) {
  HeadlessAudio* audio = HeadlessAudioOf(tw_.world());
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->PlayCount("SplashSting"), 1u);
  // Never played before: the volumes of a first start (full), not silence.
  EXPECT_FLOAT_EQ(audio->VolumeOf("SplashSting"), 1);
}

TEST_F(SplashTest, RetryStartsAgainAtTheConnectionStep) {
  Until(5);
  ShowConnectionPanel();
  tw_.Tap("SplashCanvas/ConnectionLayer/ConnectionPanel/RetryButton");
  Until(8.5);
  EXPECT_EQ(Scene(), "Splash");  // not at 7 s: the wait began again at 5 s
  Until(9.2);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SplashTest, ExitQuitsTheGame) {
  ShowConnectionPanel();
  tw_.Tap("SplashCanvas/ConnectionLayer/ConnectionPanel/ExitButton");
  EXPECT_TRUE(Application::Of(tw_.world()).quitRequested());
}

}  // namespace
}  // namespace ks::test
