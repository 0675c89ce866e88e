// Every popup of the menu and the map, opened in the window while what opens by itself is due
// (the menu's rating prompt, the map's first-time level popup): what opens by itself waits, the
// popup is drawn above its dimmer (no dimmer over any of its buttons), the keyboard focus starts
// on its main action, a real mouse press on each of its buttons reaches that button, and Esc
// closes it through its way back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/screen_owner.h"
#include "game/ui_handler.h"
#include "menu/rate_us_pop_manager.h"
#include "meta/level_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/core/application.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

bool IsDimSprite(const std::string& sprite) {
  return sprite == "DimBackground" || sprite == "PopupTransparent";
}

class PopupOwner : public WindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(UseShippedTables());
    ASSERT_TRUE(MyConstants::LoadAddresses(ContentDir()));
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    Application::Of(world()).SetUrlOpener(std::make_shared<RecordingUrlOpener>());
    // Level 1 won, the map's second visit still to come: the rating prompt is due on the menu
    // and level 2's popup opens by itself on the map.
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, true);
    ASSERT_TRUE(world().LoadScene(GetParam())) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
    Frames(2);
  }

  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  void Key(SDL_Keycode key) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = SDL_GetWindowID(window_->window());
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      SDL_PushEvent(&e);
      window_->RunFrame();
    }
  }

  /// The screen's popups: each child of a dimming layer (an Image of the dim sprite).
  std::vector<std::string> PopupPaths() {
    std::vector<std::string> out;
    for (Image* dim : world().FindObjectsOfType<Image>(/*includeInactive=*/true)) {
      if (dim->sprite.name != "DimBackground") continue;
      Transform& layer = dim->gameObject().transform();
      for (size_t i = 0; i < layer.childCount(); ++i) {
        GameObject& popup = layer.GetChild(i)->gameObject();
        if (!popup.activeSelf() && popup.GetComponent<RectTransform>()) out.push_back(popup.Path());
      }
    }
    return out;
  }

  static Vec2 Centre(GameObject& g) {
    const Rect r = g.GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  /// Opens the popup as its screen does (a level's popup through its pin).
  void Open(GameObject& popup) {
    if (popup.name == "TargetPopup") {
      auto* ui = world().FindObjectOfType<UIHandlerSelection>();
      ASSERT_NE(ui, nullptr);
      LevelInfo* pin = ui->levelsPins.front()->GetComponentInChildren<LevelInfo>(true);
      ASSERT_NE(pin, nullptr);
      pin->OnClick();
      return;
    }
    auto* screen = world().FindObjectOfType<UIHandler>();
    ASSERT_NE(screen, nullptr);
    screen->MoveIn(&popup);
  }

  /// The checks of one open popup.
  void CheckOpen(GameObject& popup) {
    ScreenOwner& owner = ScreenOwner::Of(world());
    ASSERT_TRUE(UIHandler::IsShown(&popup));
    const auto open = owner.OpenPopups();
    ASSERT_EQ(open.size(), 1u) << "something opened by itself over it";
    EXPECT_EQ(open.front(), &popup);
    // The focus is on its main action.
    Selectable* main = ScreenOwner::MainActionOf(popup);
    if (main) {
      Selectable* focused = FocusNavigator::Of(world()).focused();
      EXPECT_EQ(focused, main) << "the focus is not on " << main->gameObject().Path() << " but on "
                               << (focused ? focused->gameObject().Path() : "nothing");
    }
    const DrawList list = BuildDrawList(world());
    for (Button* b : popup.GetComponentsInChildren<Button>()) {
      if (!b->IsInteractable() || !b->gameObject().GetComponent<RectTransform>()) continue;
      GameObject& button = b->gameObject();
      const Vec2 c = Centre(button);
      if (c.x < 0 || c.y < 0 || c.x > 1280 || c.y > 720) continue;  // scrolled out of sight
      if (auto* mask = button.GetComponentInParent<RectMask2D>()) {
        const Rect seen = mask->gameObject().GetComponent<RectTransform>()->ScreenRect();
        if (c.x < seen.x || c.y < seen.y || c.x > seen.x + seen.width || c.y > seen.y + seen.height)
          continue;  // a list's row scrolled out of its view
      }
      SCOPED_TRACE(button.Path());
      // Drawn above every dimmer at its centre.
      size_t at = list.ui.size();
      for (size_t i = 0; i < list.ui.size(); ++i)
        if (list.ui[i].object.get() == &button) at = i;
      ASSERT_LT(at, list.ui.size()) << "not drawn";
      for (size_t i = at + 1; i < list.ui.size(); ++i)
        if (IsDimSprite(list.ui[i].sprite) && Bounds(list.ui[i]).Contains(c))
          ADD_FAILURE() << "dimmed by " << list.ui[i].object->Path();
      // A real press there reaches it (let go elsewhere, so nothing is clicked).
      Graphic* top = EventSystem::Of(world()).Raycast(c);
      ASSERT_NE(top, nullptr);
      EXPECT_EQ(EventSystem::HandlerOf(*top), &button)
          << "a press lands on " << EventSystem::HandlerOf(*top)->Path();
      window_->PushMouse(c, true);
      window_->RunFrame();
      EXPECT_TRUE(b->IsPressed());
      window_->PushMouse({2, 2}, false);
      window_->RunFrame();
    }
  }
};

TEST_P(PopupOwner, EveryPopupOwnsTheScreenWhileWhatOpensByItselfWaits) {
  const std::vector<std::string> paths = PopupPaths();
  ASSERT_GE(paths.size(), 4u);
  ScreenOwner& owner = ScreenOwner::Of(world());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // The rating prompt is due again with each popup (the map's level 2 popup once, at the
    // start); it comes by itself once the popup under test has gone, and goes by Esc.
    RateUsPopManager::ResetShownThisRun();
    MyUtils::SetInt(RateUsPopManager::kLaterKey, 0);
    if (auto* rate = world().FindObjectOfType<RateUsPopManager>();
        rate && !path.ends_with("/RatePopup"))
      rate->Start();
    GameObject* popup = world().FindByPath(path);
    ASSERT_NE(popup, nullptr);
    Open(*popup);
    if (!popup->activeSelf()) continue;  // this screen opens it another way (or not now)
    // Past the moment the self-opening popups are due (the menu's prompt 1.8 s into a visit;
    // the map's level popup is due from its start).
    Seconds(std::string(GetParam()) == "MainMenu" ? 2.5 : 0.8);
    CheckOpen(*popup);
    if (HasFatalFailure()) return;
    Selectable* back = FocusNavigator::Of(world()).WayBack();
    ASSERT_NE(back, nullptr) << "no way back for Esc";
    const size_t waiting = owner.Waiting();
    Key(SDLK_ESCAPE);
    Seconds(1.1);
    // (What waited may be this very popup, opening again by itself.)
    EXPECT_TRUE(!UIHandler::IsShown(popup) || waiting > 0) << "Esc left it open";
    // What waited has its turn now; Esc sends it away too.
    for (int i = 0; i < 3 && (owner.Waiting() > 0 || !owner.OpenPopups().empty()); ++i) {
      Seconds(1);
      Key(SDLK_ESCAPE);
      Seconds(1.5);
    }
    ASSERT_TRUE(owner.OpenPopups().empty()) << owner.OpenPopups().front()->Path();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupOwner, ::testing::Values("MainMenu", "SelectionScreen"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace ks::sdl
