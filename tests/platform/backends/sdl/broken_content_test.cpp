// The window on content that --check-content refuses (a program never starts on it, but a tool
// or a test may open a window over any folder): bad art and backdrop tables are logged with
// their file and field, and the window draws on without them. Nothing is thrown.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

using BrokenContentWindow = WindowTest;

TEST_F(BrokenContentWindow, BadArtAndBackdropsAreLoggedAndTheWindowDrawsOn) {
  test::TempDir content;
  // A shape that is not text once threw out of the window's start.
  ASSERT_TRUE(files::WriteAllAtomic(
      content.File("backdrops.json"),
      R"({"backdrops": [{"scene": "*", "layers": [{"shape": 7, "color": "#FFFFFF"}]}]})"));
  ASSERT_TRUE(files::WriteAllAtomic(content.File("art.json"),
                                    R"({"art": [{"sprite": "Plate", "shape": ["circle"]}]})"));
  World& w = world();
  auto tables = std::make_shared<PresentationContent>();
  tables->AddSprite({"Plate", "shape:circle", {160, 160}, {0.5f, 0.5f}, 100});
  w.SetService(tables);
  GameObject* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 5;
  w.CreateObject("Plate")->AddComponent<SpriteRenderer>()->SetSprite("Plate");

  ASSERT_TRUE(OpenWindow(content.path()));
  Frames(3);
  window_->Draw();
  EXPECT_TRUE(tw_.log().Contains(
      log::Level::Error, content.File("backdrops.json") +
                             ": backdrop '*': layer 0: field 'shape': 7 is not a declared value"));
  EXPECT_TRUE(
      tw_.log().Contains(log::Level::Error, content.File("art.json") + ": sprite 'Plate': field"));
  EXPECT_EQ(window_->drawer().backdrops().For("Sample"), nullptr);
  EXPECT_EQ(window_->drawer().stats().sprites, 1);  // drawn from its own table entry
  EXPECT_EQ(window_->drawer().art().SourceOf("Plate"), "shape:circle");
}

}  // namespace
}  // namespace ks::sdl
