// The four kitchens as the window draws them: each has its own backdrop, and its stations show.
// Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class KitchenLook : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KitchenLook, DrawsItsBackdropAndStations) {
  World& w = world();
  UseShippedContent();
  ASSERT_TRUE(w.LoadScene(GetParam())) << w.LastSceneError();
  ASSERT_TRUE(OpenWindow());
  GameWindow* window = window_.get();
  std::string error;
  Frames(30);
  window->Draw();
  EXPECT_NE(window->drawer().backdrops().For(GetParam()), nullptr);
  EXPECT_GT(window->drawer().stats().sprites, 5);
  // Every picture of the kitchen is made (none drawn as the grey placeholder).
  if (window->drawer().art().HasEmojiFont()) {
    const auto& missing = window->drawer().art().Missing();
    EXPECT_TRUE(missing.empty()) << missing.front() << " is drawn as a placeholder";
  }
  // Nothing in the world hides the painted backdrop, and every stove, bin and machine is drawn.
  const Display& display = Display::Of(w);
  const float screenArea = static_cast<float>(display.width) * static_cast<float>(display.height);
  std::set<std::string> drawn;
  for (const DrawItem& item : BuildDrawList(w).world) {
    if (!item.object) continue;
    drawn.insert(item.object->name);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const DrawVertex& v : item.vertices) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
    EXPECT_LT((x1 - x0) * (y1 - y0), screenArea / 3)
        << item.object->name << " (" << item.sprite << ") covers the backdrop";
  }
  const std::set<std::string_view> stations{"CookingTray", "BinCookingItems", "BinUncookedItems",
                                            "AutoSideOrder", "TapSideOrder"};
  int stationCount = 0;
  for (GameObject* g : w.Roots())
    for (const auto& c : g->components())
      if (stations.count(c->TypeName())) {
        ++stationCount;
        EXPECT_TRUE(drawn.count(g->name)) << g->name << " is not drawn";
      }
  EXPECT_GE(stationCount, 5);
  if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
    ASSERT_TRUE(window->SaveScreenshot(std::string(dir) + "/" + GetParam() + ".png", error))
        << error;
  }
}

// Counts the presses the world hands to the object it sits on.
class PressProbe : public Component {
  KS_COMPONENT(PressProbe)
 public:
  int presses = 0;
  void OnPointerDown() override { ++presses; }
};

// A real SDL mouse click on the fryer's bin reaches the bin's object in the loaded kitchen
// (what the bin then does is the shift's business, tested with the stations).
using KitchenInput = WindowTest;

TEST_F(KitchenInput, AMouseClickOnTheFryerBinReachesTheBin) {
  UseShippedContent();
  ASSERT_TRUE(world().LoadScene("DonutGP")) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(10);
  GameObject* bin = world().FindByPath("FryerBin");
  ASSERT_NE(bin, nullptr);
  auto* probe = bin->AddComponent<PressProbe>();
  ClickAtWorld(bin->transform().position());
  EXPECT_EQ(probe->presses, 1);
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenLook,
                         ::testing::Values("DonutGP", "BurgerGP", "BreakfastGP", "SteakGP"));

}  // namespace
}  // namespace ks::sdl
