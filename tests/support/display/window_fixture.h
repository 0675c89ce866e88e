#pragma once
// What every window test shares: it is skipped when no display can be opened, the process
// state is put back before and after it, it has a test world (its own data folder and
// preferences), and it opens one hidden software window that steps the world at a fixed rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/base/math.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::sdl {

/// The WCAG 2 contrast ratio of two colours (their relative luminances); text wants 4.5:1.
inline float Contrast(Color a, Color b) {
  auto channel = [](float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  auto luminance = [&](Color c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
  };
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// A rectangle on the screen, in pixels: grows from nothing by the points added to it.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void Add(Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  void Add(const Box& b) {
    if (b.empty()) return;
    Add(Vec2{b.x0, b.y0});
    Add(Vec2{b.x1, b.y1});
  }
  bool Overlaps(const Box& o, float slack = 1) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > slack &&
           std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
  }
  /// This box lies inside `o`, or `o` inside this one (Holds), up to `slack` pixels.
  bool Inside(const Box& o, float slack = 1) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
  bool Holds(const Box& o, float slack = 1) const { return o.Inside(*this, slack); }
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  Vec2 Middle() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << "]";
}

/// The screen rectangle a drawn item covers (its vertices' bounds).
inline Box Bounds(const DrawItem& item) {
  Box b;
  for (const DrawVertex& v : item.vertices)
    b.Add(v.position);
  return b;
}

/// True when the item was drawn for `root` or an object under it.
inline bool Under(const DrawItem& item, const GameObject* root) {
  return item.object && root &&
         (item.object.get() == root || item.object->transform().IsChildOf(root->transform()));
}

/// True when `g` is `root` or an object under it.
inline bool Under(const GameObject* g, const GameObject* root) {
  for (const Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == root) return true;
  return false;
}

/// True when a screen rectangle has a size and lies inside the 1280 x 720 view the window tests
/// open by default.
inline bool Inside(const Rect& r) {
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= 1280 && r.y + r.height <= 720 && r.width > 0 &&
         r.height > 0;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProcessState();
    std::string why;
    if (!DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
  }
  void TearDown() override {
    window_.reset();
    test::ResetProcessState();
  }

  World& world() { return tw_.world(); }

  /// Scenes from the shipped content folder, with the presentation hooked into the world.
  const std::string& UseShippedContent() {
    content_ = PresentationContent::DefaultContentDir();
    world().SetSceneSource(std::make_shared<ContentSceneSource>(content_));
    presentation::Install(world());
    return content_;
  }

  /// The shipped content as UseShippedContent gives it, with its presentation tables (sprites,
  /// animators, clips) loaded and installed as the world's service.
  ::testing::AssertionResult UseShippedTables() {
    const std::string& content = UseShippedContent();
    std::string error;
    auto tables = PresentationContent::Load(content, error);
    if (!tables) return ::testing::AssertionFailure() << error;
    world().SetService(tables);
    return ::testing::AssertionSuccess();
  }
  const std::string& ContentDir() const { return content_; }

  /// Where a text's letters are drawn (as the drawer places its picture), bottom-left origin;
  /// `size`, when given, gets the letters' picture size.
  Box Ink(const DrawItem& t, Vec2* size = nullptr) {
    std::string joined;
    for (size_t i = 0; i < t.lines.size(); ++i)
      joined += (i ? "\n" : "") + t.lines[i];
    const int px = std::max(4, static_cast<int>(std::lround(t.fontSizePixels)));
    const bool bold = t.font.find("old") != std::string::npos;
    const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    const TextImage& img =
        window_->drawer().text().Get(joined, px, bold, std::max(0, static_cast<int>(t.box.width)),
                                     static_cast<TextCache::Align>(column));
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    if (size) *size = {w, h};
    const float x = t.box.x + (t.box.width - w) * static_cast<float>(column) * 0.5f;
    const float top = t.box.y + t.box.height - (t.box.height - h) * static_cast<float>(row) * 0.5f;
    return {x, top - h, x + w, top};
  }

  /// The colour an interface image paints: its colour times its picture's tint (shapes are
  /// white). nullopt for a picture that is not a plain shape (an emoji, a photo).
  std::optional<Color> Paint(const DrawItem& item) {
    Color c = item.color;
    if (!item.sprite.empty()) {
      const std::string source = window_->drawer().art().SourceOf(item.sprite);
      const ArtRegion& region = window_->drawer().art().Find(item.sprite);
      if (!region.crispShape && !region.flatRect && source.rfind("shape:", 0) != 0)
        return std::nullopt;
      c = {c.r * region.tint.r, c.g * region.tint.g, c.b * region.tint.b, c.a * region.tint.a};
    }
    return c;
  }

  /// Opens the window over the world; its art comes from `contentDir`.
  ::testing::AssertionResult OpenWindow(const std::string& contentDir, int width = 1280,
                                        int height = 720) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.software = true;
    o.hidden = true;
    o.audio = false;
    o.fixedStep = true;
    o.stepSeconds = stepSeconds_;
    std::string error;
    window_ = GameWindow::Open(world(), o, contentDir, error);
    if (!window_) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult OpenWindow() { return OpenWindow(content_); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      window_->RunFrame();
  }

  /// Keeps the frame as NAME.png in the folder KS_SDL_TEST_SHOTS names (when it is set).
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KS_SDL_TEST_SHOTS");
    if (!dir) return;
    window_->Draw();
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
  }
  /// The object at `path` in the world (a failure when there is none).
  GameObject* Find(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  /// The middle of an interface object on the screen.
  static Vec2 CentreOf(GameObject* g) {
    const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  /// A real mouse press and release on the screen point over `position` in the world, a frame
  /// after each.
  void ClickAtWorld(Vec3 position) {
    const Vec3 at = Camera::Main(world())->WorldToScreenPoint(position);
    window_->PushMouse({at.x, at.y}, true);
    window_->RunFrame();
    window_->PushMouse({at.x, at.y}, false);
    window_->RunFrame();
  }

  test::TestWorld tw_;
  float stepSeconds_ = 1.0f / 60.0f;  ///< each frame's length; set before OpenWindow
  std::unique_ptr<GameWindow> window_;
  std::string content_;
};

}  // namespace ks::sdl
