// Playing with the keyboard in the window, through real SDL key events: from the map to a served
// customer with keys only, a controller's buttons on the map, the focus ring on the drawn frame,
// the accessibility settings on the drawn frame (every text inside its box and its panel at 150 %),
// and the window's size, place and full-screen state kept in the preferences.
//
// With KS_SCREENSHOT_DIR set, the pictures are also written there (docs/screenshots/).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/tutorial_manager.h"
#include "game/ui_handler.h"
#include "meta/level_info.h"
#include "meta/shift_launcher.h"
#include "meta/ui_handler_selection.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/base/prefs.h"
#include "platform/core/scene_loader.h"
#include "platform/core/singleton.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/ui_focus.h"
#include "shift/customer.h"
#include "shift/game_manager.h"
#include "shift/holder_info.h"
#include "shift/kitchen_keys.h"
#include "shift/level_manager.h"
#include "shift/shift_events.h"
#include "shift/timer_controller.h"
#include "shift/tray.h"
#include "sim/kitchen_sight.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class KeyboardPlay : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(UseShippedTables());
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
  }

  /// A real key press and release, a frame after each.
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

  /// A game controller's button pressed and let go, as SDL reports it, a frame after each.
  void Button(SDL_GameControllerButton button) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.which = 0;
      e.cbutton.button = static_cast<Uint8>(button);
      e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
      window_->RunFrame();
    }
  }

  Selectable* Focused() { return FocusNavigator::Of(world()).focused(); }

  /// Draws the frame and writes it to `name` in KS_SCREENSHOT_DIR (when set) and to a temporary
  /// file, which it reads back.
  SDL_Surface* Picture(const std::string& name) {
    window_->Draw();
    const std::string tmp = tw_.dataDir() + "/" + name;
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(tmp, error)) << error;
    if (const char* dir = std::getenv("KS_SCREENSHOT_DIR"); dir && *dir) {
      std::filesystem::create_directories(dir);
      std::filesystem::copy_file(tmp, std::string(dir) + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    window_->Present();
    return IMG_Load(tmp.c_str());
  }

  static SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    const auto* px =
        static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    uint32_t v = 0;
    std::memcpy(&v, px, s->format->BytesPerPixel);
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  /// The texts of the last frame that leave the picture of the panel they stand on (their
  /// nearest parent with an image): a badge over a corner does so by design.
  std::set<const GameObject*> OverPanels() {
    std::set<const GameObject*> out;
    const Vec2 view = window_->view().size();
    for (const DrawnText& t : window_->drawer().drawnTexts()) {
      if (!t.object) continue;
      for (Transform* p = t.object->transform().parent(); p; p = p->parent()) {
        auto* image = p->gameObject().GetComponent<Image>();
        auto* rt = p->gameObject().GetComponent<RectTransform>();
        if (!image || !rt || !image->isActiveAndEnabled()) continue;
        const Rect panel = FlipY(rt->ScreenRect(), view.y);
        const Rect& l = t.letters;
        if (!(l.x >= panel.x - 1 && l.y >= panel.y - 1 &&
              l.x + l.width <= panel.x + panel.width + 1 &&
              l.y + l.height <= panel.y + panel.height + 1))
          out.insert(t.object.get());
        break;
      }
    }
    return out;
  }

  /// Every text of the last frame lies inside its box, and none leaves its panel that did not
  /// at the size the screen was laid out for (`atBase`: OverPanels() of a frame at 100 %).
  void ExpectNoClippedText(const GameObject* root, int& counted,
                           const std::set<const GameObject*>& atBase) {
    const std::set<const GameObject*> over = OverPanels();
    for (const DrawnText& t : window_->drawer().drawnTexts()) {
      if (!t.object ||
          (root && !t.object->transform().IsChildOf(root->transform()) && t.object.get() != root))
        continue;
      ++counted;
      const Rect& l = t.letters;
      const Rect& b = t.box;
      EXPECT_TRUE(l.x >= b.x - 1 && l.y >= b.y - 1 && l.x + l.width <= b.x + b.width + 1 &&
                  l.y + l.height <= b.y + b.height + 1)
          << t.object->name << " (" << t.pixels << " px) overflows its box";
      EXPECT_TRUE(!over.count(t.object.get()) || atBase.count(t.object.get()))
          << t.object->name << " (" << t.pixels << " px) leaves its panel";
    }
  }

  /// OverPanels() of the frame as drawn at 100 %, then the text size put back.
  std::set<const GameObject*> OverPanelsAtBase() {
    const int32_t asked = accessibility::TextSizePercent();
    accessibility::SetTextSizePercent(100);
    window_->Draw();
    auto base = OverPanels();
    accessibility::SetTextSizePercent(asked);
    window_->Draw();
    return base;
  }
};

TEST_F(KeyboardPlay, FromTheMapToAServedCustomerWithKeysOnly) {
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(10);
  // Tab walks the map's controls until the welcome panel's start button has the focus.
  for (int i = 0; i < 40 && !(Focused() && Focused()->gameObject().name == "StartButton"); ++i)
    Key(SDLK_TAB);
  ASSERT_NE(Focused(), nullptr) << "Tab focused nothing";
  ASSERT_EQ(Focused()->gameObject().name, "StartButton");
  EXPECT_TRUE(FocusNavigator::Of(world()).RingShown());
  Key(SDLK_RETURN);
  for (int i = 0; i < 600 && world().ActiveSceneName() != "DonutGP"; ++i)
    Frames(1);
  ASSERT_EQ(world().ActiveSceneName(), "DonutGP") << "Enter on the start button played nothing";
  KitchenKeys* keys = nullptr;
  for (int i = 0; i < 600 && (!keys || GameManager::isGameFinishOrPause); ++i) {
    Frames(1);
    keys = world().FindObjectOfType<KitchenKeys>();
  }
  ASSERT_FALSE(GameManager::isGameFinishOrPause) << "the shift never started";
  ASSERT_NE(keys, nullptr);
  LevelManager* lm = LevelManager::Instance.get();
  ASSERT_NE(lm, nullptr);

  // The player reads the first order and the recipe the bins show, and plays it by keys: each
  // station's key, then Enter to send it where its label moved.
  sim::RecipeBook book;
  book.Read(world());
  auto keyOf = [&](const GameObject* station) -> SDL_Keycode {
    for (const auto& s : keys->stations())
      if (s.object.get() == station) {
        if (s.key >= ks::Key::Num0 && s.key <= ks::Key::Num9)
          return SDLK_0 + (static_cast<int>(s.key) - static_cast<int>(ks::Key::Num0));
        if (s.key >= ks::Key::A && s.key <= ks::Key::Z)
          return SDLK_a + (static_cast<int>(s.key) - static_cast<int>(ks::Key::A));
      }
    return SDLK_UNKNOWN;
  };
  int served = 0;
  auto counting = OrderServingEvents::OnOrderServed.Subscribe([&](Customer*) { ++served; });
  bool labelsSeen = false;
  for (int round = 0; round < 60 * 90 && served == 0; ++round) {
    sim::KitchenSight sight = sim::KitchenSight::Look(world(), book);
    if (sight.customers.empty()) {
      Frames(10);
      continue;
    }
    const int32_t order = sight.customers.front().orders.front();
    const auto chain = book.Chain(order);
    ASSERT_FALSE(chain.empty()) << "no recipe for order " << order;
    // A plate holding the dish goes out; else the next step of the plate furthest along.
    const GameObject* press = nullptr;
    for (const sim::SeenPlate& p : sight.plates)
      if (p.ready && p.code == order) press = &p.plate->gameObject();
    if (!press) {
      int at = -2;
      for (const sim::SeenPlate& p : sight.plates)
        if (p.ready) at = std::max(at, sim::RecipeBook::PositionOf(chain, p.name));
      const sim::RecipeStep* next = chain[static_cast<size_t>(std::max(-1, at) + 1)];
      if (next->kind == sim::RecipeStep::Kind::Stove) {
        const sim::SeenStove* stove = sight.Stove(next->stove.get());
        bool cooked = false, cooking = false;
        for (const sim::SeenItem& it : stove->items) {
          cooked = cooked || it.status == "cooked" || it.status == "burned";
          cooking = cooking || it.status.empty();
        }
        if (cooked)
          press = &next->stove->gameObject();
        else if (!cooking)
          press = next->tap.get();
      } else {
        press = next->tap.get();
      }
    }
    if (!press) {
      Frames(10);
      continue;
    }
    const SDL_Keycode k = keyOf(press);
    ASSERT_NE(k, SDLK_UNKNOWN) << press->name << " has no key";
    Key(k);
    if (!labelsSeen && keys->LabelsShown()) {
      labelsSeen = true;
      // Every station shows its key, and the one picked shows where Enter sends it.
      int shown = 0;
      for (const auto& label : keys->labels())
        shown += label && label->activeInHierarchy() ? 1 : 0;
      EXPECT_GE(shown, static_cast<int>(keys->stations().size()));
      SDL_FreeSurface(Picture("kitchen-keys.png"));
    }
    Key(SDLK_RETURN);
    Frames(20);
  }
  EXPECT_TRUE(labelsSeen) << "the kitchen never showed its key labels";
  EXPECT_GT(served, 0) << "no customer was served by keys";
}

// A stove slot still locked (its upgrade not bought) shows its lock and no key: the stove's key
// label stands by the slot the player can use.
TEST_F(KeyboardPlay, NoKeyLabelStandsOnALockedStoveSlot) {
  TutorialManager::lessonsOff = true;
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(world(), 1, 0, scene, error)) << error;
  ASSERT_TRUE(world().LoadScene(scene)) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(60);
  for (int i = 0; i < 600 && GameManager::isGameFinishOrPause; ++i)
    Frames(1);
  ASSERT_FALSE(GameManager::isGameFinishOrPause) << "the shift never started";
  Key(SDLK_LEFT);  // the keyboard is in use: the labels show
  Frames(2);
  KitchenKeys* keys = world().FindObjectOfType<KitchenKeys>();
  ASSERT_NE(keys, nullptr);
  ASSERT_TRUE(keys->LabelsShown());
  Camera* camera = Camera::Main(world());
  int locks = 0;
  for (CookingTray* stove : world().FindObjectsOfType<CookingTray>())
    for (int h = 1; h <= 3; ++h) {
      Transform* lock = stove->transform().Find("Lock" + std::to_string(h));
      if (!lock || !lock->gameObject().activeInHierarchy()) continue;
      ++locks;
      const Vec3 p = lock->position();
      Box slot;
      for (float dx : {-0.45f, 0.45f})
        for (float dy : {-0.45f, 0.45f}) {
          const Vec3 at = camera->WorldToScreenPoint({p.x + dx, p.y + dy, 0});
          slot.Add(Vec2{at.x, at.y});
        }
      for (const auto& label : keys->labels()) {
        if (!label || !label->activeInHierarchy()) continue;
        const Rect r = label->GetComponent<RectTransform>()->ScreenRect();
        const Box box{r.x, r.y, r.x + r.width, r.y + r.height};
        EXPECT_FALSE(box.Overlaps(slot, 0))
            << label->name << " stands on " << stove->gameObject().name << "'s locked slot " << h;
      }
    }
  EXPECT_GE(locks, 2) << "level 1's fryer has two slots to buy";
}

TEST_F(KeyboardPlay, TheFocusRingShowsOnTheDrawnFrame) {
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(10);
  EXPECT_FALSE(FocusNavigator::Of(world()).RingShown()) << "a ring before any key";
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  auto ring = FocusNavigator::Of(world()).RingRect();
  ASSERT_TRUE(ring.has_value()) << "Tab showed no ring";
  SDL_Surface* shot = Picture("map-focus.png");
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  // The ring's yellow band runs along its edges (the view's rows count from the top).
  const Rect r = FlipY(*ring, window_->view().height);
  int yellow = 0, probes = 0;
  for (float u : {0.25f, 0.5f, 0.75f}) {
    const int points[][2] = {
        {static_cast<int>(r.x + r.width * u), static_cast<int>(r.y + 2)},
        {static_cast<int>(r.x + r.width * u), static_cast<int>(r.y + r.height - 2)}};
    for (const auto& p : points) {
      if (p[0] < 0 || p[1] < 0 || p[0] >= shot->w || p[1] >= shot->h) continue;
      ++probes;
      const SDL_Color c = PixelAt(shot, p[0], p[1]);
      if (c.r > 230 && c.g > 190 && c.g < 235 && c.b < 60) ++yellow;
    }
  }
  SDL_FreeSurface(shot);
  EXPECT_GE(probes, 4);
  EXPECT_EQ(yellow, probes) << "the ring is not drawn where the focus is";
  // A mouse move hides it again.
  window_->PushMouseMotion({10, 10});
  Frames(2);
  EXPECT_FALSE(FocusNavigator::Of(world()).RingShown());
}

TEST_F(KeyboardPlay, AControllerMovesAndPressesTheFocus) {
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(10);
  Button(SDL_CONTROLLER_BUTTON_Y);  // the next control, as Tab
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(Focused()->gameObject().name, "StartButton");
  EXPECT_TRUE(FocusNavigator::Of(world()).RingShown());
  Button(SDL_CONTROLLER_BUTTON_A);  // pressed, as Enter
  for (int i = 0; i < 600 && world().ActiveSceneName() != "DonutGP"; ++i)
    Frames(1);
  EXPECT_EQ(world().ActiveSceneName(), "DonutGP");
}

TEST_F(KeyboardPlay, EnterOpensAPinsPopupAndEscClosesIt) {
  // A returning player on level 3: no welcome panel over the map.
  MyUtils::SetBool(StringsManager::level1Done, true);
  MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  DataManager* dm = DataManager::Instance.get();
  ASSERT_NE(dm, nullptr);
  auto* country = dm->data.CurrentCountry();
  country->SetCurrentLevelNo(3);
  country->LevelById(1)->SetCurrentTierLevel(1);
  country->LevelById(2)->SetCurrentTierLevel(1);
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(10);
  UIHandlerSelection* screen = Singleton<UIHandlerSelection>::Instance();
  ASSERT_NE(screen, nullptr);
  GameObject* pin = &screen->PinInfo(2)->gameObject();
  for (int i = 0; i < 120 && !(Focused() && &Focused()->gameObject() == pin); ++i)
    Key(SDLK_TAB);
  ASSERT_TRUE(Focused() && &Focused()->gameObject() == pin) << "Tab never reached level 2's pin";
  Key(SDLK_RETURN);
  Frames(40);
  ASSERT_TRUE(UIHandler::IsShown(screen->TargetPopupGO.get())) << "Enter opened no popup";
  // The popup takes the focus: everything the keys reach now is on it.
  Key(SDLK_TAB);
  for (Selectable* s : FocusNavigator::Of(world()).Reachable())
    EXPECT_TRUE(s->gameObject().transform().IsChildOf(screen->TargetPopupGO->transform()))
        << s->gameObject().name << " is reachable behind the popup";
  std::string reached;
  for (Selectable* s : FocusNavigator::Of(world()).Reachable())
    reached += s->gameObject().name + " ";
  Key(SDLK_ESCAPE);
  for (int i = 0; i < 120 && UIHandler::IsShown(screen->TargetPopupGO.get()); ++i)
    Frames(1);
  EXPECT_FALSE(UIHandler::IsShown(screen->TargetPopupGO.get()))
      << "Esc left the popup open; the keys reached " << reached;
}

TEST_F(KeyboardPlay, OnlyThePopupsControlsAreReachableWhileItIsOpen) {
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(10);
  // The first-time welcome panel is over the map; its start button is reachable, the pins are not.
  Key(SDLK_TAB);
  const auto reach = FocusNavigator::Of(world()).Reachable();
  ASSERT_FALSE(reach.empty());
  for (Selectable* s : reach)
    EXPECT_TRUE(
        s->gameObject().transform().IsChildOf(world().FindByPath("Canvas/FirstTime")->transform()))
        << s->gameObject().name << " is reachable under the welcome panel";
}

TEST_F(KeyboardPlay, ColourBlindPaletteAndLargestTextShowNoClippedText) {
  accessibility::SetColourBlindPalette(true);
  accessibility::SetTextSizePercent(150);
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(world(), 5, 0, scene, error)) << error;
  ASSERT_TRUE(world().LoadScene(scene)) << world().LastSceneError();
  // The settings panel, as the settings popup holds it, over the kitchen.
  GameObject* canvasObject = world().CreateObject("SettingsCanvas");
  canvasObject->AddComponent<RectTransform>();
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->sortingOrder = 90;
  GameObject* panel = Instantiate(world(), TemplateRef{"AccessibilityPanel"}, canvasObject);
  ASSERT_NE(panel, nullptr);
  panel->transform().localPosition = {0, 200, 0};
  ASSERT_TRUE(OpenWindow());
  // Customers sit and wait until their patience is low: the bar's colour and the worried face.
  Customer* low = nullptr;
  for (int i = 0; i < 60 * 80 && !low; ++i) {
    window_->Step(1.0f / 60);
    for (Customer* c : world().FindObjectsOfType<Customer>())
      if (c->LowPatienceCueShown()) low = c;
  }
  ASSERT_NE(low, nullptr) << "no customer showed the low-patience face";
  EXPECT_EQ(low->PatienceBarColor(), accessibility::PatienceColor(accessibility::Band::Low));
  Frames(2);
  const auto atBase = OverPanelsAtBase();
  SDL_Surface* shot = Picture("kitchen-accessible.png");
  ASSERT_NE(shot, nullptr);
  SDL_FreeSurface(shot);
  int counted = 0;
  ExpectNoClippedText(nullptr, counted, atBase);
  EXPECT_GT(counted, 5);
  // The panel's texts grew (its labels have the room) and none left its box.
  int grown = 0;
  for (const DrawnText& t : window_->drawer().drawnTexts())
    if (t.object && t.object->name == "Label" &&
        t.object->transform().IsChildOf(panel->transform()))
      grown += t.pixels > 34 * canvas->scaleFactor() * 1.2f ? 1 : 0;
  EXPECT_GE(grown, 1) << "no panel text grew at 150 %";

  // Back to 100 % through the panel's button: stored, and shown on the next frame.
  auto* size100 = world().FindByPath("SettingsCanvas/AccessibilityPanel/TextSize/Size100");
  ASSERT_NE(size100, nullptr);
  world().QueuePointer({PointerEvent::Kind::Press, {}, Ref<GameObject>(size100)});
  Frames(1);
  world().QueuePointer({PointerEvent::Kind::Release, {}, Ref<GameObject>(size100)});
  Frames(2);
  EXPECT_EQ(Prefs::Current().GetInt(accessibility::kTextSizeKey), 100);
}

TEST_F(KeyboardPlay, TheAccessibilityPanelAt150PercentFitsItsTexts) {
  accessibility::SetTextSizePercent(150);
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  GameObject* canvasObject = world().CreateObject("SettingsCanvas");
  canvasObject->AddComponent<RectTransform>();
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->sortingOrder = 90;
  GameObject* panel = Instantiate(world(), TemplateRef{"AccessibilityPanel"}, canvasObject);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(OpenWindow());
  Frames(4);
  const auto atBase = OverPanelsAtBase();
  SDL_Surface* shot = Picture("accessibility-panel-150.png");
  ASSERT_NE(shot, nullptr);
  SDL_FreeSurface(shot);
  int counted = 0;
  ExpectNoClippedText(panel, counted, {});  // the panel's own texts: none leaves it
  EXPECT_GE(counted, 7);
  int all = 0;
  ExpectNoClippedText(nullptr, all, atBase);  // and the map's behind it
  // Esc backs out of the panel through its back button.
  Key(SDLK_ESCAPE);
  Frames(2);
  EXPECT_FALSE(panel->activeSelf()) << "Esc left the settings panel open";
}

TEST_F(KeyboardPlay, TheWindowComesBackAtItsSizePlaceAndFullScreen) {
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  WindowOptions o;
  o.software = true;
  o.hidden = true;
  o.audio = false;
  o.fixedStep = true;
  o.rememberPlace = true;
  std::string error;
  window_ = GameWindow::Open(world(), o, content_, error);
  ASSERT_NE(window_, nullptr) << error;
  SDL_SetWindowSize(window_->window(), 900, 540);
  Frames(3);
  window_->ToggleFullscreen();
  Frames(3);
  window_.reset();  // closing stores the place
  const Prefs& prefs = Prefs::Current();
  EXPECT_EQ(prefs.GetInt(WindowPrefs::kWidth), 900);
  EXPECT_EQ(prefs.GetInt(WindowPrefs::kHeight), 540);
  EXPECT_EQ(prefs.GetInt(WindowPrefs::kFullscreen), 1);
  EXPECT_TRUE(prefs.HasKey(WindowPrefs::kX) && prefs.HasKey(WindowPrefs::kY));

  // Opened again: full screen, and back out of it at the stored size.
  window_ = GameWindow::Open(world(), o, content_, error);
  ASSERT_NE(window_, nullptr) << error;
  Frames(2);
  EXPECT_TRUE(window_->fullscreen());
  window_->ToggleFullscreen();
  Frames(3);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window(), &w, &h);
  EXPECT_EQ(w, 900);
  EXPECT_EQ(h, 540);
  EXPECT_EQ(Prefs::Current().GetInt(WindowPrefs::kFullscreen), 0);

  // A stored place off every display (a monitor unplugged) is not used.
  window_.reset();
  Prefs::Current().SetInt(WindowPrefs::kX, -50000);
  Prefs::Current().SetInt(WindowPrefs::kY, -50000);
  window_ = GameWindow::Open(world(), o, content_, error);
  ASSERT_NE(window_, nullptr) << error;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_->window(), &x, &y);
  EXPECT_GT(x, -1000);
  EXPECT_GT(y, -1000);
}

}  // namespace
}  // namespace ks::sdl
