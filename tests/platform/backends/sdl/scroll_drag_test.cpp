// Dragging and the mouse wheel through real SDL events: a scroll view in a hidden window follows
// a mouse drag made of motion events, a touch drag and the wheel, and draws its content where it
// moved. Skips when no display can be opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/presentation/ui.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class ScrollDragWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    World& w = world();
    w.SetService(std::make_shared<PresentationContent>());
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    GameObject* view = w.CreateObject("Map", canvas);
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->sizeDelta = {800, 400};
    view->AddComponent<Image>()->color = {0.1f, 0.1f, 0.4f, 1};  // dark blue behind the map
    view->AddComponent<RectMask2D>();
    scroll_ = view->AddComponent<ScrollRect>();
    GameObject* content = w.CreateObject("Content", view);
    mapContent_ = content->AddComponent<RectTransform>();
    mapContent_->sizeDelta = {2400, 400};
    scroll_->content = mapContent_;
    scroll_->vertical = false;
    // A red district at the content's left end, the rest of the map green.
    GameObject* land = w.CreateObject("Land", content);
    land->AddComponent<RectTransform>()->sizeDelta = {2400, 400};
    land->AddComponent<Image>()->color = {0.1f, 0.8f, 0.2f, 1};
    GameObject* district = w.CreateObject("District", content);
    auto* d = district->AddComponent<RectTransform>();
    d->sizeDelta = {200, 400};
    d->transform().localPosition = {-1100, 0, 0};
    district->AddComponent<Image>()->color = {0.9f, 0.1f, 0.1f, 1};

    ASSERT_TRUE(OpenWindow("/nonexistent-content"));
    Frames(1);
    scroll_->SetNormalizedPosition({0, 0});
    Frames(1);
  }
  /// Red pixels drawn in the column at game-view x (counted from the left), across the map.
  int RedAt(int x) {
    window_->Draw();
    const int width = static_cast<int>(window_->view().width);
    const int height = static_cast<int>(window_->view().height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    SDL_Rect all{0, 0, width, height};
    SDL_RenderReadPixels(window_->renderer(), &all, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                         width * 4);
    int n = 0;
    for (int y = 0; y < height; ++y) {
      auto* p = reinterpret_cast<const uint8_t*>(&pixels[static_cast<size_t>(y) * width + x]);
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++n;
    }
    return n;
  }
  /// Game-view pixels per canvas unit.
  float Scale() const { return window_->view().width / 1280.0f; }

  ScrollRect* scroll_ = nullptr;
  RectTransform* mapContent_ = nullptr;
};

TEST_F(ScrollDragWindowTest, AMouseDragOfMotionEventsScrollsTheMapAndItIsDrawnThere) {
  const float s = Scale();
  const float cx = window_->view().width / 2;
  const float cy = window_->view().height / 2;
  const int leftEdge = static_cast<int>(cx - 400 * s) + 4;  // just inside the view
  EXPECT_GT(RedAt(leftEdge), 100);  // the red district shows at the left end

  window_->PushMouse({cx, cy}, true);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    window_->PushMouseMotion({cx - 30.0f * s * static_cast<float>(i), cy});
    Frames(1);
  }
  window_->PushMouse({cx - 300 * s, cy}, false);
  Frames(2);
  EXPECT_NEAR(scroll_->normalizedPosition().x, 300.0 / 1600, 0.01);
  EXPECT_EQ(RedAt(leftEdge), 0);  // dragged off to the left, out of the view
}

TEST_F(ScrollDragWindowTest, ATouchDragAndTheWheelScrollLikeTheMouse) {
  const float s = Scale();
  const float cx = window_->view().width / 2;
  const float cy = window_->view().height / 2;
  // A finger: down, moves, up (SDL's own touch-to-mouse events are ignored).
  auto finger = [&](Uint32 type, Vec2 at) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->window(), &ww, &wh);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    // The window is the game view here (16:9, no bars); y counts down from the top.
    e.tfinger.x = at.x / window_->view().width;
    e.tfinger.y = 1 - at.y / window_->view().height;
    e.tfinger.windowID = SDL_GetWindowID(window_->window());
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, {cx, cy});
  Frames(1);
  for (int i = 1; i <= 4; ++i) {
    finger(SDL_FINGERMOTION, {cx - 50.0f * s * static_cast<float>(i), cy});
    Frames(1);
  }
  finger(SDL_FINGERUP, {cx - 200 * s, cy});
  Frames(2);
  EXPECT_NEAR(scroll_->normalizedPosition().x, 200.0 / 1600, 0.01);

  window_->PushMouseMotion({cx, cy});  // the wheel turns where the mouse is
  window_->PushWheel({0, -2});         // towards the player: further along the map
  Frames(2);
  EXPECT_NEAR(scroll_->normalizedPosition().x, (200.0 + 2 * 60) / 1600, 0.01);
}

}  // namespace
}  // namespace ks::sdl
