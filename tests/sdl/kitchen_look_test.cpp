// The four kitchens as the window draws them: each has its own backdrop, and its stations show.
// Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/camera.h"
#include "platform/presentation.h"
#include "platform/presentation_content.h"
#include "platform/scene_loader.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/scene_drawer.h"
#include "test_world.h"

namespace ks::sdl {
namespace {

class KitchenLook : public ::testing::TestWithParam<const char*> {};

TEST_P(KitchenLook, DrawsItsBackdropAndStations) {
  std::string why;
  if (!DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
  test::TestWorld tw;
  World& w = tw.world();
  const std::string content = PresentationContent::DefaultContentDir();
  w.SetSceneSource(std::make_shared<ContentSceneSource>(content));
  presentation::Install(w);
  ASSERT_TRUE(w.LoadScene(GetParam())) << w.LastSceneError();
  WindowOptions o;
  o.software = true;
  o.hidden = true;
  o.audio = false;
  o.fixedStep = true;
  std::string error;
  auto window = GameWindow::Open(w, o, content, error);
  ASSERT_TRUE(window) << error;
  for (int i = 0; i < 30; ++i)
    window->RunFrame();
  window->Draw();
  EXPECT_NE(window->drawer().backdrops().For(GetParam()), nullptr);
  EXPECT_GT(window->drawer().stats().sprites, 5);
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
TEST(KitchenInput, AMouseClickOnTheFryerBinReachesTheBin) {
  std::string why;
  if (!DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
  test::TestWorld tw;
  World& w = tw.world();
  const std::string content = PresentationContent::DefaultContentDir();
  w.SetSceneSource(std::make_shared<ContentSceneSource>(content));
  presentation::Install(w);
  ASSERT_TRUE(w.LoadScene("DonutGP")) << w.LastSceneError();
  WindowOptions o;
  o.software = true;
  o.hidden = true;
  o.audio = false;
  o.fixedStep = true;
  std::string error;
  auto window = GameWindow::Open(w, o, content, error);
  ASSERT_TRUE(window) << error;
  for (int i = 0; i < 10; ++i)
    window->RunFrame();
  GameObject* bin = w.FindByPath("FryerBin");
  ASSERT_NE(bin, nullptr);
  auto* probe = bin->AddComponent<PressProbe>();
  Vec3 at = Camera::Main(w)->WorldToScreenPoint(bin->transform().position());
  window->PushMouse({at.x, at.y}, true);
  window->RunFrame();
  window->PushMouse({at.x, at.y}, false);
  window->RunFrame();
  EXPECT_EQ(probe->presses, 1);
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenLook,
                         ::testing::Values("DonutGP", "BurgerGP", "BreakfastGP", "SteakGP"));

}  // namespace
}  // namespace ks::sdl
