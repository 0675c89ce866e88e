// The game's start in the window: the splash opens the menu after 7 s, a real mouse click on
// Play does nothing before 6 s of the menu and opens the map after, and the map's home button
// comes back to the menu. Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <algorithm>
#include <cmath>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/screen_owner.h"
#include "game/ui_handler.h"
#include "menu/rate_us_pop_manager.h"
#include "menu/ui_handler_main_menu.h"
#include "platform/backends/sdl/art_store.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/backends/sdl/text_cache.h"
#include "platform/core/application.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class FrontScreens : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(UseShippedTables());
    const std::string& content = ContentDir();
    ASSERT_TRUE(MyConstants::LoadAddresses(content));
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    Application::Of(world()).SetUrlOpener(opened_);
    ASSERT_TRUE(world().LoadScene("Splash")) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
  }

  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  Vec2 CentreOf(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {};
    const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Click(Vec2 at) {
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
  }
  /// Whether the frame drew a text that reads `s`.
  bool Drew(const std::string& s) {
    for (const DrawItem& item : BuildDrawList(world()).ui)
      if (item.kind == DrawItem::Kind::Text)
        for (const std::string& line : item.lines)
          if (line == s) return true;
    return false;
  }
  std::string Scene() { return world().ActiveSceneName(); }

  /// Every drawn text under `root` (a screen's canvas, or the popup on top) fits its box, no
  /// picture drawn later covers it, and where the interface paints a fill under it (the fills
  /// blended over black and over white) it reads at 4.5:1.
  void ExpectReadable(const std::string& rootPath) {
    const GameObject* root = world().FindByPath(rootPath);
    ASSERT_NE(root, nullptr) << rootPath;
    const std::string& when = rootPath;
    window_->Draw();
    const DrawList list = BuildDrawList(world());
    size_t texts = 0;
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& t = list.ui[i];
      if (t.kind != DrawItem::Kind::Text || t.lines.empty() || t.lines[0].empty() ||
          !Under(t, root))
        continue;
      ++texts;
      const std::string what = when + ": \"" + t.lines[0] + "\" (" + t.object->Path() + ")";
      Vec2 size;
      const Box ink = Ink(t, &size);
      EXPECT_LE(size.x, t.box.width + 1) << what << " is wider than its box";
      EXPECT_LE(size.y, t.box.height + 1) << what << " is taller than its box";
      for (size_t j = i + 1; j < list.ui.size(); ++j)
        if (list.ui[j].kind == DrawItem::Kind::Image && Bounds(list.ui[j]).Overlaps(ink, 2))
          ADD_FAILURE() << what << " is covered by " << list.ui[j].object->Path();
      const Vec2 mid{(ink.x0 + ink.x1) / 2, (ink.y0 + ink.y1) / 2};
      Color overBlack = Color::Black(), overWhite = Color::White();
      bool filled = false;
      for (size_t j = 0; j < i; ++j) {
        const DrawItem& f = list.ui[j];
        if (f.kind != DrawItem::Kind::Image || !Bounds(f).Contains(mid)) continue;
        Color paint = f.color;
        if (!f.sprite.empty()) {
          const ArtRegion& region = window_->drawer().art().Find(f.sprite);
          const bool shape = region.crispShape || region.flatRect ||
                             window_->drawer().art().SourceOf(f.sprite).rfind("shape:", 0) == 0;
          if (!shape) continue;  // an emoji beside the text, not its fill
          paint = {paint.r * region.tint.r, paint.g * region.tint.g, paint.b * region.tint.b,
                   paint.a * region.tint.a};
        }
        for (Color* c : {&overBlack, &overWhite})
          *c = {paint.r * paint.a + c->r * (1 - paint.a), paint.g * paint.a + c->g * (1 - paint.a),
                paint.b * paint.a + c->b * (1 - paint.a), 1};
        filled = true;
      }
      if (!filled) continue;  // on the scene's backdrop: checked by the scene's generator
      const float ratio = std::min(Contrast(t.color, overBlack), Contrast(t.color, overWhite));
      EXPECT_GE(ratio, 4.5f) << what << ": " << ratio << ":1";
    }
    EXPECT_GT(texts, 0u) << when;
  }

  std::shared_ptr<RecordingUrlOpener> opened_ = std::make_shared<RecordingUrlOpener>();
};

TEST_F(FrontScreens, SplashThenMenuThenMapAndBack) {
  Seconds(3);
  EXPECT_EQ(Scene(), "Splash");
  EXPECT_TRUE(Drew("Kitchen Shift"));
  EXPECT_EQ(Application::Of(world()).targetFrameRate(), 120);
  Shot("splash");
  Seconds(4.1);
  ASSERT_EQ(Scene(), "MainMenu");
  EXPECT_TRUE(Drew("Play"));

  // Inert for the first 6 s of the menu, whatever the mouse does.
  const Vec2 play = CentreOf("Canvas/Buttons/PlayButton");
  Seconds(2);
  Click(play);
  Seconds(3);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_FALSE(world().FindByPath("LoadingScreen/Screen")->activeSelf());
  Seconds(1.5);
  Shot("menu");

  // A link opens with a real click too (recorded here, not opened).
  Click(CentreOf("Canvas/Buttons/PrivacyButton"));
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
  ASSERT_TRUE(world().LoadScene("SelectionScreen"));
  Frames(10);
  Click(CentreOf("Canvas/MenuButton"));
  Seconds(4);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(FrontScreens, TheSplashLeavesAtTheFirstClickAndPlayShowsItIsGettingReady) {
  Seconds(0.5);
  EXPECT_EQ(Scene(), "Splash");
  Click({640, 360});
  Frames(2);
  ASSERT_EQ(Scene(), "MainMenu");
  // Play is inert for its first 6 s, and its ring says how far it has got.
  auto* menu = world().FindObjectOfType<UIHandlerMainMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->playReadyRing);
  Seconds(3);
  EXPECT_FALSE(menu->playButton->interactable);
  EXPECT_TRUE(menu->playReadyRing->gameObject().activeInHierarchy());
  EXPECT_NEAR(menu->playReadyRing->fillAmount(), 0.5f, 0.05f);
  Shot("menu-getting-ready");
  Seconds(3.2);
  EXPECT_TRUE(menu->playButton->interactable);
  EXPECT_FALSE(menu->playReadyRing->gameObject().activeInHierarchy());
}

// The rating prompt comes by itself 1.8 s into a visit; the player opened the quit question
// just before. The prompt waits, and "Yes, quit" quits: no store page, not counted as rated.
TEST_F(FrontScreens, TheQuitPopupQuitsWhenYesIsPressedWhileTheRatingPromptIsDue) {
  MyUtils::SetBool(StringsManager::level1Done, true);
  RateUsPopManager::ResetShownThisRun();
  ASSERT_TRUE(world().LoadScene("MainMenu"));
  Frames(2);
  Seconds(1.2);
  Click(CentreOf("Canvas/Buttons/QuitButton"));
  // The quit question slides in; the prompt's time comes and goes while it is up.
  Seconds(1.5);
  GameObject* rate = world().FindByPath("Canvas/RateLayer/RatePopup");
  ASSERT_NE(rate, nullptr);
  EXPECT_FALSE(UIHandler::IsShown(rate)) << "the prompt waits for the quit question";
  EXPECT_EQ(ScreenOwner::Of(world()).Waiting(), 1u);
  Shot("quit-while-rating-due");
  Click(CentreOf("Canvas/QuitLayer/QuitPopup/YesButton"));
  EXPECT_TRUE(Application::Of(world()).quitRequested());
  EXPECT_TRUE(opened_->opened().empty()) << opened_->opened().front();
  EXPECT_NE(MyUtils::GetInt(RateUsPopManager::kRatedKey, 0), 1);
}

// "No" closes the question; the prompt then has its turn, with the keyboard focus on its
// main action, and only "Rate now" counts as rated.
TEST_F(FrontScreens, TheWaitingPromptOpensOnceTheQuestionIsGoneWithTheFocusOnRateNow) {
  MyUtils::SetBool(StringsManager::level1Done, true);
  RateUsPopManager::ResetShownThisRun();
  ASSERT_TRUE(world().LoadScene("MainMenu"));
  Frames(2);
  Seconds(1.2);
  Click(CentreOf("Canvas/Buttons/QuitButton"));
  Seconds(1.5);
  Click(CentreOf("Canvas/QuitLayer/QuitPopup/NoButton"));
  Seconds(2);
  GameObject* rate = world().FindByPath("Canvas/RateLayer/RatePopup");
  ASSERT_TRUE(UIHandler::IsShown(rate));
  Selectable* focused = FocusNavigator::Of(world()).focused();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->gameObject().name, "RateNowButton");
  Click(CentreOf("Canvas/RateLayer/RatePopup/LaterButton"));
  Seconds(1.5);
  EXPECT_FALSE(UIHandler::IsShown(rate));
  EXPECT_NE(MyUtils::GetInt(RateUsPopManager::kRatedKey, 0), 1);
  EXPECT_EQ(MyUtils::GetInt(RateUsPopManager::kLaterKey, 0), 1);
  EXPECT_FALSE(Application::Of(world()).quitRequested());
}

TEST_F(FrontScreens, TypedTextGoesIntoTheFeedbackFieldWhileItHasTheFocus) {
  ASSERT_TRUE(world().LoadScene("MainMenu"));
  Seconds(1);
  auto* field =
      world().FindByPath("Canvas/FeedbackLayer/FeedbackPopup/Message")->GetComponent<InputField>();
  auto type = [&](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window_->window());
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
    window_->RunFrame();
  };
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
  Seconds(0.7);
  Click(CentreOf("Canvas/FeedbackLayer/FeedbackPopup/Message"));
  ASSERT_TRUE(field->isFocused());
  type("Hi +1");
  key(SDLK_RETURN);
  type("caf\xC3\xA9!");
  key(SDLK_BACKSPACE);
  EXPECT_EQ(field->text(), "Hi +1\ncaf\xC3\xA9");
  EXPECT_TRUE(Drew("Hi +1"));
  Shot("feedback");
}

TEST_F(FrontScreens, EveryTextFitsAndReadsOnTheSplashTheMenuAndEachPopup) {
  Seconds(3);
  ExpectReadable("SplashCanvas");
  world().FindByPath("SplashCanvas/ConnectionLayer/ConnectionPanel")->SetActive(true);
  Frames(2);
  ExpectReadable("SplashCanvas/ConnectionLayer/ConnectionPanel");
  ASSERT_TRUE(world().LoadScene("MainMenu"));
  Seconds(6.5);
  ExpectReadable("Canvas");
  auto* menu = world().FindObjectOfType<UIHandlerMainMenu>();
  ASSERT_NE(menu, nullptr);
  for (const char* popup : {"Canvas/FeedbackLayer/FeedbackPopup", "Canvas/QuitLayer/QuitPopup",
                            "Canvas/UpdateLayer/GameUpdatePop", "Canvas/RateLayer/RatePopup"}) {
    menu->MoveIn(world().FindByPath(popup));
    Seconds(0.8);
    ExpectReadable(popup);
    menu->MoveOut(world().FindByPath(popup));
    Seconds(1.2);
  }
  Click(CentreOf("Canvas/FeedbackLayer/FeedbackPopup/Subject"));  // hidden: nothing opens
  menu->MoveIn(world().FindByPath("Canvas/FeedbackLayer/FeedbackPopup"));
  Seconds(0.8);
  Click(CentreOf("Canvas/FeedbackLayer/FeedbackPopup/Subject"));
  ExpectReadable("Canvas/FeedbackLayer/FeedbackPopup/SubjectList");
  menu->MoveOut(world().FindByPath("Canvas/FeedbackLayer/FeedbackPopup"));
  Seconds(1.2);
  Click(CentreOf("Canvas/GiftBox/Button"));
  ExpectReadable("Canvas/RewardPanel");
  Click(CentreOf("Canvas/RewardPanel/Card/Box"));
  Seconds(0.5);
  ExpectReadable("Canvas/RewardPanel");
}

}  // namespace
}  // namespace ks::sdl
