// The window backend on a real (or virtual) display: what it draws, and input through real SDL
// events. Skips when no display can be opened.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/base/files.h"
#include "platform/core/key_input.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/collider.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class Probe : public Component {
  KS_COMPONENT(Probe)
 public:
  int taps = 0;
  std::vector<bool> pauses;
  void OnPointerUpAsButton() override { ++taps; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct Pixel {
  int r, g, b, a;
};

// Reads the drawn frame back from the renderer.
class Frame {
 public:
  explicit Frame(GameWindow& w) {
    width_ = static_cast<int>(w.view().width);
    height_ = static_cast<int>(w.view().height);
    pixels_.resize(static_cast<size_t>(width_) * height_);
    SDL_Rect all{0, 0, width_, height_};
    SDL_RenderReadPixels(w.renderer(), &all, SDL_PIXELFORMAT_RGBA32, pixels_.data(), width_ * 4);
  }
  /// y counted from the top, like the picture.
  Pixel At(int x, int y) const {
    auto* p = reinterpret_cast<const uint8_t*>(&pixels_[static_cast<size_t>(y) * width_ + x]);
    return {p[0], p[1], p[2], p[3]};
  }
  /// Pixels in the box close to the colour.
  int CountNear(const Rect& box, Pixel c, int tolerance = 24) const {
    int n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
        Pixel p = At(x, y);
        if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
            std::abs(p.b - c.b) <= tolerance)
          ++n;
      }
    return n;
  }

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

class GameWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    auto content = std::make_shared<PresentationContent>();
    content->AddSprite({"donut", "emoji:1F369", {128, 128}, {0.5f, 0.5f}, 100});
    content->AddSprite({"plate", "shape:circle", {160, 160}, {0.5f, 0.5f}, 100});
    content->AddSprite({"panel", "shape:rounded:0.3:flat", {400, 100}, {0.5f, 0.5f}, 100});
    World& w = tw_.world();
    w.SetService(content);

    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera_ = cam->AddComponent<Camera>();
    camera_->orthographicSize = 5;
    camera_->backgroundColor = {0.2f, 0.4f, 0.8f, 1};  // a clear blue sky

    GameObject* plate = w.CreateObject("Plate");
    plate->transform().localPosition = {-4, 0, 0};
    auto* plateSprite = plate->AddComponent<SpriteRenderer>();
    plateSprite->SetSprite("plate");
    plateSprite->color = {1, 0.5f, 0, 1};  // orange
    GameObject* donut = w.CreateObject("Donut", plate);
    donut->AddComponent<SpriteRenderer>()->SetSprite("donut");
    donut->GetComponent<SpriteRenderer>()->sortingOrder = 1;
    donut->AddComponent<BoxCollider2D>()->size = {1.28f, 1.28f};
    probe_ = donut->AddComponent<Probe>();

    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    GameObject* bar = w.CreateObject("Bar", canvas);
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->sizeDelta = {400, 40};
    barRect->transform().localPosition = {300, 250, 0};  // upper right
    bar_ = bar->AddComponent<Image>();
    bar_->color = {0.1f, 0.9f, 0.2f, 1};  // green
    bar_->type = ImageType::Filled;
    bar_->fillMethod = FillMethod::Horizontal;
    bar_->SetFillAmount(0.5f);
    GameObject* label = w.CreateObject("Label", canvas);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->sizeDelta = {400, 80};
    labelRect->transform().localPosition = {300, -250, 0};
    auto* text = label->AddComponent<Text>();
    text->text = "Coins 120";
    text->fontSize = 48;
    text->color = {1, 1, 0, 1};  // yellow

    ASSERT_TRUE(OpenWindow("/nonexistent-content"));
  }

  Camera* camera_ = nullptr;
  Probe* probe_ = nullptr;
  Image* bar_ = nullptr;
};

TEST_F(GameWindowTest, DrawsSpritesThenTheCanvasWithFillsAndText) {
  Frames(2);
  window_->Draw();
  if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {  // to look at by eye
    std::string error;
    window_->SaveScreenshot(std::string(dir) + "/window-test.png", error);
  }
  Frame f(*window_);
  const Rect view = window_->view();
  ASSERT_EQ(view.width, 1280);
  ASSERT_EQ(view.height, 720);
  EXPECT_EQ(window_->drawer().stats().sprites, 2);
  EXPECT_EQ(window_->drawer().stats().images, 1);
  EXPECT_EQ(window_->drawer().stats().texts, 1);
  // The camera's background where nothing is drawn.
  EXPECT_GT(f.CountNear({600, 300, 40, 40}, {51, 102, 204, 255}), 1500);
  // The plate: world x = -4 is 1280 * (0.5 - 4 / 17.78) = 352 px; its orange rim shows around
  // the donut drawn over it.
  EXPECT_GT(f.CountNear({272, 280, 160, 160}, {255, 128, 0, 255}, 40), 1500);
  Pixel middle = f.At(352, 330);  // the donut's icing, over the plate
  EXPECT_FALSE(std::abs(middle.r - 255) < 30 && std::abs(middle.g - 128) < 30 && middle.b < 30)
      << "the donut must draw over the plate";
  // The bar: 400 x 40 around (940, 110) from the top; only its left half is filled.
  EXPECT_GT(f.CountNear({745, 95, 190, 30}, {26, 230, 51, 255}), 5000);
  EXPECT_EQ(f.CountNear({950, 95, 180, 30}, {26, 230, 51, 255}), 0);
  // The yellow text in its box at the bottom right.
  EXPECT_GT(f.CountNear({740, 570, 400, 80}, {255, 255, 0, 255}, 40), 300);
}

TEST_F(GameWindowTest, AFillChangeShowsOnTheNextFrame) {
  bar_->SetFillAmount(1);
  Frames(1);
  window_->Draw();
  Frame f(*window_);
  EXPECT_GT(f.CountNear({950, 95, 180, 30}, {26, 230, 51, 255}), 4000);
}

TEST_F(GameWindowTest, AMouseClickThroughSdlTapsTheColliderUnderIt) {
  Frames(1);
  Vec3 at = camera_->WorldToScreenPoint({-4, 0, 0});
  window_->PushMouse({at.x, at.y}, true);
  Frames(1);
  window_->PushMouse({at.x, at.y}, false);
  Frames(2);
  EXPECT_EQ(probe_->taps, 1);
  // A click elsewhere does not.
  window_->PushMouse({1000, 500}, true);
  Frames(1);
  window_->PushMouse({1000, 500}, false);
  Frames(2);
  EXPECT_EQ(probe_->taps, 1);
}

TEST_F(GameWindowTest, ATouchTapsLikeTheMouse) {
  Frames(1);
  Vec3 at = camera_->WorldToScreenPoint({-4, 0, 0});
  window_->PushTouch({at.x, at.y}, true);
  Frames(1);
  window_->PushTouch({at.x, at.y}, false);
  Frames(2);
  EXPECT_EQ(probe_->taps, 1);
}

TEST_F(GameWindowTest, ScriptedTapsArriveAsRealMouseEventsAtTheirFrame) {
  std::string error;
  auto script = TapScript::Parse(R"({"taps": [{"frame": 3, "world": [-4, 0]},
                                              {"frame": 5, "target": "Plate/Donut"},
                                              {"frame": 6, "key": "Escape"}]})",
                                 "taps.json", error);
  ASSERT_TRUE(script) << error;
  window_->SetScript(std::move(*script));
  Frames(4);
  EXPECT_EQ(probe_->taps, 0);  // pressed at frame 3, released at frame 4's start
  Frames(3);
  EXPECT_EQ(probe_->taps, 2);
  EXPECT_TRUE(KeyInput::Of(tw_.world()).WasPressed(Key::Escape));
}

TEST_F(GameWindowTest, GoingAwayPausesTheWorldOnceAndComingBackResumes) {
  Frames(1);
  const float before = tw_.world().time().time;
  window_->SetAway(true);
  window_->SetAway(true);  // minimised after losing focus: still one pause
  Frames(5);
  EXPECT_FLOAT_EQ(tw_.world().time().time, before);  // frozen while away
  window_->SetAway(false);
  Frames(1);
  EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
  EXPECT_GT(tw_.world().time().time, before);
}

TEST_F(GameWindowTest, ScreenshotsAreOpaquePngsOfTheGameView) {
  Frames(1);
  window_->Draw();
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(window_->SaveScreenshot(dir.File("shots/first.png"), error)) << error;
  SDL_Surface* s = IMG_Load(dir.File("shots/first.png").c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  SDL_FreeSurface(s);
  EXPECT_FALSE(window_->SaveScreenshot("/proc/no/such/place.png", error));
  EXPECT_NE(error.find("/proc/no/such/place.png"), std::string::npos);
  // A link at the name is replaced by the picture; the file it points to is never written.
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("victim"), "precious"));
  std::filesystem::create_symlink(dir.File("victim"), dir.File("linked.png"));
  ASSERT_TRUE(window_->SaveScreenshot(dir.File("linked.png"), error)) << error;
  EXPECT_EQ(files::ReadAll(dir.File("victim")), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File("linked.png")));
}

TEST_F(GameWindowTest, AResizedWindowLetterboxesAndKeepsTapsOnTarget) {
  SDL_SetWindowSize(window_->window(), 1000, 1000);
  Frames(2);
  EXPECT_EQ(window_->view().width, 1000);
  EXPECT_EQ(window_->view().height, 563);
  Vec3 at = camera_->WorldToScreenPoint({-4, 0, 0});
  window_->PushMouse({at.x, at.y}, true);
  Frames(1);
  window_->PushMouse({at.x, at.y}, false);
  Frames(2);
  EXPECT_EQ(probe_->taps, 1);
}

// The desktop shows the game's own icon for its window (the task bar, the window switcher):
// read back from the X server, where the window's icon is a property of the window.
TEST_F(WindowTest, TheWindowHasTheGamesIcon) {
  if (std::string(SDL_GetCurrentVideoDriver()) != "x11" ||
      std::system("command -v xprop >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the icon is read back from an X server with xprop";
  WindowOptions o;
  o.title = "Kitchen Shift icon " + std::to_string(::getpid());
  o.software = true;
  o.audio = false;
  std::string error;
  window_ = GameWindow::Open(world(), o, UseShippedContent(), error);
  ASSERT_TRUE(window_) << error;
  EXPECT_TRUE(window_->hasIcon());
  const std::string command = "xprop -name '" + o.title + "' _NET_WM_ICON 2>&1 | head -c 200";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p))
      out.append(buffer, n);
    ::pclose(p);
  }
  EXPECT_NE(out.find("Icon (128 x 128)"), std::string::npos) << out;
}

}  // namespace
}  // namespace ks::sdl
