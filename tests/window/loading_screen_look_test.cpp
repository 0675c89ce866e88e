// The loading screen as the window draws it when a kitchen's home button is pressed: dark over
// the whole kitchen, the restaurant's picture with its dishes and name, a tip, and the bar.
// Set KS_SDL_TEST_SHOTS to a folder to keep the picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/presentation/draw_list.h"
#include "shell/change_scene.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

using LoadingScreenLook = WindowTest;

TEST_F(LoadingScreenLook, LeavingTheSteakHouseShowsItsPictureATipAndTheBar) {
  World& w = world();
  UseShippedContent();
  ASSERT_TRUE(w.LoadScene("SteakGP")) << w.LastSceneError();
  ASSERT_TRUE(OpenWindow());
  GameWindow* window = window_.get();
  Frames(5);
  auto* change = w.FindObjectOfType<ChangeScene>();
  ASSERT_NE(change, nullptr);
  change->ChangeSceneTo();
  Frames(20);
  window->Draw();

  // What the interface draws: the steak house's dishes and name, a tip, the percent.
  std::set<std::string> sprites;
  std::string lines;
  for (const DrawItem& item : BuildDrawList(w).ui) {
    sprites.insert(item.sprite);
    for (const auto& l : item.lines)
      lines += l + "\n";
  }
  for (const char* dish : {"SteakGrilled", "PotatoBaked", "Wine"})
    EXPECT_TRUE(sprites.count(dish)) << dish << " is not drawn";
  for (const char* other : {"DonutFried", "Burger", "Pancakes"})
    EXPECT_FALSE(sprites.count(other)) << other << " of another restaurant is drawn";
  EXPECT_NE(lines.find("Steak House"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Chef's tip"), std::string::npos) << lines;
  EXPECT_NE(lines.find("0%"), std::string::npos) << lines;
  EXPECT_GT(change->tipsText->text.size(), 20u);

  // The pixels: the screen's corners are the loading screen's dark brown, not the kitchen.
  const int width = static_cast<int>(window->view().width);
  const int height = static_cast<int>(window->view().height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  SDL_Rect all{0, 0, width, height};
  SDL_RenderReadPixels(window->renderer(), &all, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
  auto dark = [&](int x, int y) {
    auto* p = reinterpret_cast<const uint8_t*>(&pixels[static_cast<size_t>(y) * width + x]);
    return p[0] < 70 && p[1] < 45 && p[2] < 35;
  };
  EXPECT_TRUE(dark(10, 10));
  EXPECT_TRUE(dark(width - 10, height - 10));
  EXPECT_FALSE(dark(width / 2, height / 2 - height * 150 / 1080));  // the picture's paper
  if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(std::string(dir) + "/LoadingScreen.png", error)) << error;
  }
}

// The bar tells how far the next scene is read, from the first frames of the loading screen:
// it rises step by step to 100% and the map takes over only once the advert's moment is over.
TEST_F(LoadingScreenLook, TheBarShowsTheReadingOfTheNextSceneAsItGoes) {
  World& w = world();
  UseShippedContent();
  ASSERT_TRUE(w.LoadScene("SteakGP")) << w.LastSceneError();
  ASSERT_TRUE(OpenWindow());
  Frames(5);
  auto* change = w.FindObjectOfType<ChangeScene>();
  ASSERT_NE(change, nullptr);
  change->ChangeSceneTo();
  std::vector<int> shown;
  int frames = 0;
  for (; frames < 600 && w.ActiveSceneName() == "SteakGP"; ++frames) {
    Frames(1);
    if (w.ActiveSceneName() != "SteakGP" || !change) break;
    const std::string percent = change->loadingText->text;
    const int value = percent.empty() ? -1 : std::stoi(percent);
    if (shown.empty() || shown.back() != value) shown.push_back(value);
  }
  EXPECT_EQ(w.ActiveSceneName(), "SelectionScreen");
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << ::testing::PrintToString(shown);
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 100; }))
      << "no step between 0% and 100%: " << ::testing::PrintToString(shown);
  EXPECT_EQ(shown.back(), 100) << ::testing::PrintToString(shown);
  EXPECT_GE(frames, 140) << "the advert's moment (2.5 s) passes first";
}

}  // namespace
}  // namespace ks::sdl
