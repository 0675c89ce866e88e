// The map's settings popup drawn in a window, as a player sees it: the settings tab, the
// support tab and each help page. Every text of the popup fits its box, no picture covers its
// letters, and it stands on its fill with a contrast of at least 4.5:1; each help page shows a
// picture for every row. Set KS_SDL_TEST_SHOTS to a folder to keep the pictures
// (docs/screenshots/ holds them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "map_window_fixture.h"
#include "meta/ui_handler_selection.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/core/singleton.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"

namespace ks::sdl {
namespace {

constexpr const char* kPopup = "Canvas/SettingsLayer/SettingsPopup";

class SettingsLook : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    if (Stopped()) return;
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    // A real click on the settings button, and the popup's slide.
    ASSERT_TRUE(ClickOn("Canvas/SettingsButton"));
    Frames(40);
    popup_ = world().FindByPath(kPopup);
    ASSERT_NE(popup_, nullptr);
    ASSERT_TRUE(UIHandler::IsShown(popup_));
  }

  bool ClickOn(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    if (!g || !g->activeInHierarchy()) {
      ADD_FAILURE() << path << " is not shown";
      return false;
    }
    const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
    return true;
  }

  Box View() {
    const Display& d = Display::Of(world());
    return {0, 0, d.width, d.height};
  }

  /// Every text under `root` (default: the popup) that has letters: they fit its box and the
  /// view, nothing drawn after it covers them, and they read against the fills under them at
  /// 4.5:1 or more. Returns how many texts were looked at.
  int ExpectReadable(const GameObject* root = nullptr) {
    if (!root) root = popup_;
    window_->Draw();
    const DrawList list = BuildDrawList(world());
    int seen = 0;
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& t = list.ui[i];
      if (t.kind != DrawItem::Kind::Text || !Under(t, root) || t.lines.empty() ||
          t.lines[0].empty())
        continue;
      ++seen;
      Vec2 size;
      const Box ink = Ink(t, &size);
      const std::string what = "\"" + t.lines[0] + "\" (" + t.object->Path() + ")";
      EXPECT_LE(size.x, t.box.width + 1) << what << " is wider than its box";
      EXPECT_LE(size.y, t.box.height + 1) << what << " is taller than its box";
      EXPECT_TRUE(ink.Inside(View())) << what << " leaves the view";
      for (size_t j = i + 1; j < list.ui.size(); ++j) {
        const DrawItem& f = list.ui[j];
        if (f.kind == DrawItem::Kind::Image && Bounds(f).Overlaps(ink, 2))
          ADD_FAILURE() << what << " is covered by " << f.object->Path();
      }
      const Vec2 mid{(ink.x0 + ink.x1) / 2, (ink.y0 + ink.y1) / 2};
      Color overBlack = Color::Black(), overWhite = Color::White();
      bool filled = false;
      const DrawItem* picture = nullptr;  // a picture under the letters not hidden by a fill
      for (size_t j = 0; j < i; ++j) {
        const DrawItem& f = list.ui[j];
        if (f.kind != DrawItem::Kind::Image || !Bounds(f).Contains(mid)) continue;
        const auto paint = Paint(f);
        if (!paint) {
          picture = &f;
          continue;
        }
        if (paint->a >= 1) picture = nullptr;  // an opaque fill hides what lies under it
        for (Color* c : {&overBlack, &overWhite})
          *c = {paint->r * paint->a + c->r * (1 - paint->a),
                paint->g * paint->a + c->g * (1 - paint->a),
                paint->b * paint->a + c->b * (1 - paint->a), 1};
        filled = true;
      }
      if (picture) ADD_FAILURE() << what << " stands on the picture " << picture->object->Path();
      EXPECT_TRUE(filled) << what << " has no fill under it";
      const float ratio = std::min(Contrast(t.color, overBlack), Contrast(t.color, overWhite));
      EXPECT_GE(ratio, 4.5f) << what << ": " << ratio << ":1";
    }
    return seen;
  }

  /// The pictures drawn under `root` (sprites the game's art draws).
  int Pictures(const GameObject* root) {
    window_->Draw();
    const DrawList list = BuildDrawList(world());
    int n = 0;
    for (const DrawItem& item : list.ui)
      if (item.kind == DrawItem::Kind::Image && Under(item, root) && !item.sprite.empty() &&
          item.object->name == "Picture")
        ++n;
    return n;
  }

  GameObject* popup_ = nullptr;
};

TEST_F(SettingsLook, TheSettingsTabReads) {
  EXPECT_TRUE(world().FindByPath(std::string(kPopup) + "/SettingPanel")->activeInHierarchy());
  EXPECT_GE(ExpectReadable(), 6);  // the two tabs, three rows and the help button
  Shot("settings");
  // A real click on the music slider's middle stores about a half.
  ASSERT_TRUE(ClickOn(std::string(kPopup) + "/SettingPanel/Music/Slider"));
  EXPECT_NEAR(MyUtils::GetFloat("MusicVolume"), 0.5f, 0.05f);
}

TEST_F(SettingsLook, TheSettingsTabsControlsStayApart) {
  // Each row's switch or slider and the two buttons below them: a switch that reaches into
  // the next row or onto a button reads as a stray ball and takes the other control's taps.
  const std::string panel = std::string(kPopup) + "/SettingPanel/";
  const char* controls[] = {"Music/Slider",       "Effects/Slider",   "Fullscreen/Toggle",
                            "FewerAds/Toggle",    "ShareData/Toggle", "HelpButton",
                            "AccessibilityButton"};
  std::vector<std::pair<std::string, Rect>> rects;
  for (const char* c : controls) {
    GameObject* g = world().FindByPath(panel + c);
    ASSERT_NE(g, nullptr) << c;
    rects.emplace_back(c, g->GetComponent<RectTransform>()->ScreenRect());
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& a = rects[i].second;
      const Rect& b = rects[j].second;
      const bool apart = a.x + a.width <= b.x + 1 || b.x + b.width <= a.x + 1 ||
                         a.y + a.height <= b.y + 1 || b.y + b.height <= a.y + 1;
      EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
    }
}

// The chosen tab reads as chosen: filled dark with white letters, drawn over the other, which
// is light with clay letters.
TEST_F(SettingsLook, TheChosenTabIsTheDarkOne) {
  const std::string tabs = std::string(kPopup) + "/Tabs/";
  auto dark = [&](const char* tab) {
    return world().FindByPath(tabs + tab + "/Dark")->activeInHierarchy();
  };
  EXPECT_TRUE(dark("SettingTab"));
  EXPECT_FALSE(dark("SupportTab"));
  ASSERT_TRUE(ClickOn(tabs + "SupportTab"));
  Frames(5);
  EXPECT_TRUE(dark("SupportTab"));
  EXPECT_FALSE(dark("SettingTab"));
  EXPECT_GT(world().FindByPath(tabs + "SupportTab")->transform().GetSiblingIndex(),
            world().FindByPath(tabs + "SettingTab")->transform().GetSiblingIndex());
}

// Accessibility is a page of its own: a real click opens it in the settings page's place,
// covering that page whole (no settings control shows half), and its back button returns.
TEST_F(SettingsLook, AccessibilityIsAPageOfItsOwn) {
  ASSERT_TRUE(ClickOn(std::string(kPopup) + "/SettingPanel/AccessibilityButton"));
  Frames(30);
  GameObject* page = world().FindByPath(std::string(kPopup) + "/AccessibilityPanel");
  ASSERT_TRUE(page && page->activeInHierarchy());
  const Rect r = page->GetComponent<RectTransform>()->ScreenRect();
  const Rect area = world()
                        .FindByPath(std::string(kPopup) + "/SettingPanelImage")
                        ->GetComponent<RectTransform>()
                        ->ScreenRect();
  EXPECT_NEAR(r.x, area.x, 1);
  EXPECT_NEAR(r.y, area.y, 1);
  EXPECT_NEAR(r.width, area.width, 1);
  EXPECT_NEAR(r.height, area.height, 1);
  // Every settings control lies wholly under the page or wholly apart from it.
  for (Selectable* s : world()
                           .FindByPath(std::string(kPopup) + "/SettingPanel")
                           ->GetComponentsInChildren<Selectable>()) {
    const Rect c = s->GetComponent<RectTransform>()->ScreenRect();
    const bool under = c.x >= r.x - 1 && c.y >= r.y - 1 && c.x + c.width <= r.x + r.width + 1 &&
                       c.y + c.height <= r.y + r.height + 1;
    const bool apart = c.x + c.width <= r.x || r.x + r.width <= c.x || c.y + c.height <= r.y ||
                       r.y + r.height <= c.y;
    EXPECT_TRUE(under || apart) << s->gameObject().Path() << " is half covered";
  }
  EXPECT_GE(ExpectReadable(page), 4);
  Shot("settings-accessibility");
  ASSERT_TRUE(ClickOn(std::string(kPopup) + "/AccessibilityPanel/BackButton"));
  Frames(10);
  EXPECT_FALSE(page->activeInHierarchy());
}

TEST_F(SettingsLook, TheSupportTabReads) {
  ASSERT_TRUE(ClickOn(std::string(kPopup) + "/Tabs/SupportTab"));
  ASSERT_TRUE(world().FindByPath(std::string(kPopup) + "/SupportPanel")->activeInHierarchy());
  EXPECT_GE(ExpectReadable(), 7);
  Shot("support");
}

TEST_F(SettingsLook, EveryHelpPageReadsAndShowsAPicturePerRow) {
  ASSERT_TRUE(ClickOn(std::string(kPopup) + "/SettingPanel/HelpButton"));
  EXPECT_GE(ExpectReadable(), 8);
  Shot("help");
  for (const Ref<GameObject>& page : screen_->HelpItemPanels) {
    ASSERT_TRUE(page);
    SCOPED_TRACE(page->name);
    ASSERT_TRUE(ClickOn(std::string(kPopup) + "/HelpPanel/" + page->name + "Item"));
    ASSERT_TRUE(page->activeInHierarchy()) << "the page did not open";
    EXPECT_GE(ExpectReadable(page.get()), 7);  // the title and two lines a row
    EXPECT_EQ(Pictures(page.get()), static_cast<int>(page->transform().childCount()) - 1);
    if (page->name == "Boosts") Shot("help-boosts");
    ASSERT_TRUE(ClickOn(std::string(kPopup) + "/HelpDescriptionPanel/CloseButton"));
  }
}

// Both ways of throwing a plate's food away are taught: the double tap, and the plate then the
// bin (the way that needs no quick fingers).
TEST_F(SettingsLook, ThePlatesPageTeachesBothWaysToThrowFoodAway) {
  ASSERT_TRUE(ClickOn(std::string(kPopup) + "/SettingPanel/HelpButton"));
  ASSERT_TRUE(ClickOn(std::string(kPopup) + "/HelpPanel/PlatesItem"));
  window_->Draw();
  std::string shown;
  for (const DrawnText& t : window_->drawer().drawnTexts())
    if (const Text* text = t.object ? t.object->GetComponent<Text>() : nullptr)
      if (t.object->activeInHierarchy()) shown += text->text + "\n";
  EXPECT_NE(shown.find("Double-tap a plate"), std::string::npos) << shown;
  EXPECT_NE(shown.find("tap the plate, then the bin"), std::string::npos) << shown;
}

}  // namespace
}  // namespace ks::sdl
