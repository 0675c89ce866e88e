// The game's start in the window: the splash opens the menu after 7 s, a real mouse click on
// Play does nothing before 6 s of the menu and opens the map after, and the map's home button
// comes back to the menu. Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "platform/core/application.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/ui.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class FrontScreens : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    const std::string& content = UseShippedContent();
    std::string error;
    auto tables = PresentationContent::Load(content, error);
    ASSERT_TRUE(tables) << error;
    world().SetService(tables);
    ASSERT_TRUE(MyConstants::LoadAddresses(content));
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    Application::Of(world()).SetUrlOpener(opened_);
    ASSERT_TRUE(world().LoadScene("Splash")) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
  }

  // Without the variable this returns before drawing. Draw() comes first so the picture shows the
  // current state. A failed save fails the test but lets it go on.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KS_SDL_TEST_SHOTS");
    if (!dir) return;
    window_->Draw();
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
  }
  // Turns seconds into whole frames at 60 a second. The half rounds to the nearest frame, so a
  // product just under a whole number does not lose one: 4.1 s gives 246 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // A missing object fails the test and gives (0, 0), so the caller goes on to a harmless corner
  // instead of a null pointer. The object must have a RectTransform.
  Vec2 CentreOf(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {};
    const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Press and release go into separate frames, so the game sees the button held in between. A
  // click therefore also moves the game on by two frames.
  void Click(Vec2 at) {
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
  }
  /// Whether the frame drew a text that reads `s`.
  bool Drew(const std::string& s) {
    // Compares whole lines, not parts: a text broken over several lines is found by any one of
    // them, but not by the joined text.
    for (const DrawItem& item : BuildDrawList(world()).ui)
      if (item.kind == DrawItem::Kind::Text)
        for (const std::string& line : item.lines)
          if (line == s) return true;
    return false;
  }
  std::string Scene() { return world().ActiveSceneName(); }

  std::shared_ptr<RecordingUrlOpener> opened_ = std::make_shared<RecordingUrlOpener>();
};

TEST_F(FrontScreens, SplashThenMenuThenMapAndBack) {
  Seconds(3);
  EXPECT_EQ(Scene(), "Splash");
  EXPECT_TRUE(Drew("Kitchen Shift"));
  EXPECT_EQ(Application::Of(world()).targetFrameRate(), 120);
  Shot("splash");
  // With the 3 s above this makes 7.1 s, just past the splash's 7 s.
  Seconds(4.1);
  ASSERT_EQ(Scene(), "MainMenu");
  EXPECT_TRUE(Drew("Play"));

  // Inert for the first 6 s of the menu, whatever the mouse does.
  const Vec2 play = CentreOf("Canvas/Buttons/PlayButton");
  Seconds(2);
  Click(play);
  // Still short of 6 s in the menu. The wait also shows that the early click was dropped, not held
  // back to act later.
  Seconds(3);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_FALSE(world().FindByPath("LoadingScreen/Screen")->activeSelf());
  // Takes the menu past its 6 s, so the clicks below count.
  Seconds(1.5);
  Shot("menu");

  // A link opens with a real click too (recorded here, not opened).
  Click(CentreOf("Canvas/Buttons/PrivacyButton"));
  // The whole list is compared, so a link opened twice would fail.
  EXPECT_EQ(opened_->opened(),
            (std::vector<std::string>{"https://example.invalid/kitchen-shift/privacy"}));

  Click(play);
  EXPECT_TRUE(world().FindByPath("LoadingScreen/Screen")->activeSelf());
  Seconds(4);
  ASSERT_EQ(Scene(), "SelectionScreen");
  Shot("map");

  // Past the map's first-time welcome, its home button leads back.
  MyUtils::SetBool(StringsManager::level1Done, true);
  MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  // Loaded afresh so that the scene starts with the two flags already changed.
  ASSERT_TRUE(world().LoadScene("SelectionScreen"));
  Frames(10);
  Click(CentreOf("Canvas/MenuButton"));
  Seconds(4);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(FrontScreens, TypedTextGoesIntoTheFeedbackFieldWhileItHasTheFocus) {
  ASSERT_TRUE(world().LoadScene("MainMenu"));
  Seconds(1);
  auto* field =
      world().FindByPath("Canvas/FeedbackLayer/FeedbackPopup/Message")->GetComponent<InputField>();
  // Sends the text as one SDL event addressed to this window. The event holds a small fixed
  // buffer, which snprintf cuts to and terminates, so keep the strings short.
  auto type = [&](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window_->window());
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
    window_->RunFrame();
  };
  // Press and release are both queued before the frame runs, so the field has to act on a key that
  // goes down and up within one frame.
  auto key = [&](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_->window());
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    window_->RunFrame();
  };
  type("ignored");  // nothing has the focus yet
  Click(CentreOf("Canvas/Buttons/FeedbackButton"));
  // The popup needs time to move in; the field's centre is measured only after this wait.
  Seconds(0.7);
  Click(CentreOf("Canvas/FeedbackLayer/FeedbackPopup/Message"));
  ASSERT_TRUE(field->isFocused());
  type("Hi +1");
  key(SDLK_RETURN);
  // The two escaped bytes are one accented letter in UTF-8. Backspace then takes off only the
  // exclamation mark and must leave that letter whole.
  type("caf\xC3\xA9!");
  key(SDLK_BACKSPACE);
  // The text typed before the field had the focus must not show up here.
  EXPECT_EQ(field->text(), "Hi +1\ncaf\xC3\xA9");
  EXPECT_TRUE(Drew("Hi +1"));
  Shot("feedback");
}

}  // namespace
}  // namespace ks::sdl
