// The four kitchens as the window draws them: each has its own backdrop, and its stations show.
// Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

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

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenLook,
                         ::testing::Values("DonutGP", "BurgerGP", "BreakfastGP", "SteakGP"));

}  // namespace
}  // namespace ks::sdl
