// The splash and the main menu as the window draws them, while their decorations move (and the
// splash with its connection panel up): every button and text stays inside the view, no decoration
// is drawn over a button or over the letters of a text (nor shows through the fill under them),
// none takes a tap, the chef is drawn whole inside the view, and every text reads at 4.5:1 against
// the colour most pixels of its letters' box have. Set KS_SDL_TEST_SHOTS to a folder to keep the
// pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/core/application.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/ui.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

struct Scene {
  const char* name;
  const char* canvas;
  double settle;  // seconds before the screen is as a player sees it (the menu's Play is live)
};

void PrintTo(const Scene& s, std::ostream* os) {
  *os << s.name;
}

class MenuLook : public WindowTest, public ::testing::WithParamInterface<Scene> {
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
    Application::Of(world()).SetUrlOpener(std::make_shared<RecordingUrlOpener>());
    ASSERT_TRUE(world().LoadScene(GetParam().name)) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  /// The frame's pixels (RGBA, top row first) of the game view.
  std::vector<uint8_t> Pixels() {
    const int w = static_cast<int>(window_->view().width);
    const int h = static_cast<int>(window_->view().height);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    SDL_Rect all{static_cast<int>(window_->view().x), static_cast<int>(window_->view().y), w, h};
    SDL_RenderReadPixels(window_->renderer(), &all, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    return px;
  }

  /// The colour most of the pixels in `r` (top-left origin) have, read in steps of 1/32 and
  /// averaged within the winning step: the fill a text's letters stand on.
  static Color Ground(const std::vector<uint8_t>& px, int width, int height, const Rect& r) {
    struct Sum {
      int n = 0;
      float r = 0, g = 0, b = 0;
    };
    std::map<int, Sum> buckets;
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(width, static_cast<int>(r.x + r.width));
    const int y1 = std::min(height, static_cast<int>(r.y + r.height));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
        Sum& s = buckets[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
        ++s.n, s.r += p[0], s.g += p[1], s.b += p[2];
      }
    Sum best;
    for (const auto& [key, s] : buckets)
      if (s.n > best.n) best = s;
    if (best.n == 0) return Color::Black();
    return {best.r / best.n / 255, best.g / best.n / 255, best.b / best.n / 255, 1};
  }

  /// Checks one frame of the screen; `when` names it in failures. Over an open popup the chef
  /// is hidden, as he should be.
  void CheckFrame(const std::string& when, bool popupOpen = false) {
    window_->Draw();
    const SceneDrawer& drawer = window_->drawer();
    const DrawList& list = drawer.list();
    const GameObject* canvas = world().FindByPath(GetParam().canvas);
    const GameObject* life = world().FindByPath(std::string(GetParam().canvas) + "/Life");
    EXPECT_NE(life, nullptr) << when << ": no Life";
    if (!canvas || !life) return;
    const float vw = window_->view().width, vh = window_->view().height;
    Box view;
    view.Add(Vec2{0, 0});
    view.Add(Vec2{vw, vh});

    // The decorations, the buttons' pictures and the texts' letters, in drawing order.
    std::vector<size_t> decorations, buttons;
    std::map<const GameObject*, size_t> index;
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& item = list.ui[i];
      if (!Under(item, canvas)) continue;
      index[item.object.get()] = i;
      if (Under(item, life))
        decorations.push_back(i);
      else if (item.kind == DrawItem::Kind::Image && item.object->GetComponent<Button>())
        buttons.push_back(i);
    }
    EXPECT_FALSE(decorations.empty()) << when;

    for (size_t b : buttons) {
      const std::string what = when + ": button " + list.ui[b].object->Path();
      const Box box = Bounds(list.ui[b]);
      EXPECT_TRUE(view.Holds(box)) << what << " is not inside the view";
      for (size_t d : decorations)
        if (d > b && Bounds(list.ui[d]).Overlaps(box))
          ADD_FAILURE() << what << " is covered by " << list.ui[d].object->Path();
      // A tap at its middle reaches it.
      const Vec2 mid{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
      Graphic* hit = EventSystem::Of(world()).Raycast(mid);
      EXPECT_TRUE(hit && EventSystem::HandlerOf(*hit) == list.ui[b].object.get())
          << what << ": a tap at its middle lands on "
          << (hit ? hit->gameObject().Path() : std::string("nothing"));
    }

    const std::vector<uint8_t> px = Pixels();
    const int pw = static_cast<int>(vw), ph = static_cast<int>(vh);
    size_t texts = 0;
    for (const DrawnText& t : drawer.drawnTexts()) {
      if (!t.object || !t.object->transform().IsChildOf(canvas->transform())) continue;
      const Text* text = t.object->GetComponent<Text>();
      if (!text || text->text.empty()) continue;
      ++texts;
      const std::string what = when + ": \"" + text->text + "\" (" + t.object->Path() + ")";
      Box letters;  // bottom-left origin, as the draw list counts
      letters.Add(Vec2{t.letters.x, vh - t.letters.y - t.letters.height});
      letters.Add(Vec2{t.letters.x + t.letters.width, vh - t.letters.y});
      EXPECT_TRUE(view.Holds(letters)) << what << " is not inside the view";
      EXPECT_LE(t.letters.width, t.box.width + 1) << what << " is wider than its box";
      EXPECT_LE(t.letters.height, t.box.height + 1) << what << " is taller than its box";
      const size_t at = index.count(t.object.get()) ? index[t.object.get()] : list.ui.size();
      for (size_t d : decorations) {
        const DrawItem& deco = list.ui[d];
        if (!Bounds(deco).Overlaps(letters)) continue;
        if (d > at) {
          ADD_FAILURE() << what << " is covered by " << deco.object->Path();
          continue;
        }
        // Behind the text: an opaque fill must lie between them, under all of its letters.
        bool hidden = false;
        for (size_t k = d + 1; k < at && !hidden; ++k) {
          const DrawItem& f = list.ui[k];
          hidden = f.kind == DrawItem::Kind::Image && !Under(f, life) && f.color.a >= 0.9f &&
                   Bounds(f).Holds(letters);
        }
        EXPECT_TRUE(hidden) << what << ": " << deco.object->Path() << " shows through under it";
      }
      const Color ground = Ground(px, pw, ph, t.letters);
      const float ratio = Contrast(text->color, ground);
      EXPECT_GE(ratio, 4.5f) << what << ": " << ratio << ":1 on (" << ground.r << ", " << ground.g
                             << ", " << ground.b << ")";
    }
    EXPECT_GT(texts, 0u) << when;

    // No decoration takes a tap.
    for (size_t d : decorations) {
      if (const Graphic* g = list.ui[d].object->GetComponent<Graphic>()) {
        EXPECT_FALSE(g->raycastTarget) << when << ": " << list.ui[d].object->Path();
      }
    }

    // The chef: whole, inside the view, nothing but his own steam drawn over him.
    Box chef;
    for (size_t d : decorations)
      if (list.ui[d].object->name == "Chef") {
        chef = Bounds(list.ui[d]);
        EXPECT_TRUE(view.Holds(chef, 0)) << when << ": the chef is cut off by the view's edge";
        for (size_t k = d + 1; k < list.ui.size() && !popupOpen; ++k)
          if (Bounds(list.ui[k]).Overlaps(chef, 4) &&
              !list.ui[k].object->transform().IsChildOf(list.ui[d].object->transform()))
            ADD_FAILURE() << when << ": the chef is covered by " << list.ui[k].object->Path();
      }
    EXPECT_GT(chef.x1 - chef.x0, 40) << when << ": no chef drawn";
  }
};

TEST_P(MenuLook, DecorationsStayBehindEveryButtonAndTextAndTheTextReads) {
  Seconds(GetParam().settle);
  // The art of the chef and the street is made (none drawn as the grey placeholder).
  for (const std::string& m : window_->drawer().art().Missing())
    EXPECT_TRUE(m.rfind("Menu", 0) != 0 && m.rfind("Walker", 0) != 0 && m != "Cloud")
        << m << " is drawn as a placeholder";
  // The decorations move, so the screen is checked at several moments of their loops (the
  // splash's last one before it leaves for the menu).
  for (int k = 0; k < 5; ++k) {
    CheckFrame(std::string(GetParam().name) + " at " +
               std::to_string(GetParam().settle + 0.7 * k).substr(0, 3) + " s");
    Seconds(0.7);
  }
  // The splash's connection panel (which no check brings up yet) lies over the chef: its
  // retry and exit take taps and its texts read.
  if (std::string(GetParam().name) == "Splash") {
    world().FindByPath("SplashCanvas/ConnectionLayer/ConnectionPanel")->SetActive(true);
    Frames(2);
    CheckFrame("Splash with its connection panel", true);
  }
  if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
    window_->Draw();
    std::string error;
    EXPECT_TRUE(
        window_->SaveScreenshot(std::string(dir) + "/look-" + GetParam().name + ".png", error))
        << error;
  }
}

INSTANTIATE_TEST_SUITE_P(FrontScreens, MenuLook,
                         ::testing::Values(Scene{"Splash", "SplashCanvas", 3},
                                           Scene{"MainMenu", "Canvas", 6.5}),
                         [](const ::testing::TestParamInfo<Scene>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace ks::sdl
