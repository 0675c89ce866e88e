// Playing the donut kitchen in the window: the shift is primed as the program primes it from
// the command line, and a real SDL mouse click on the fryer's bin puts a donut on the fryer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "platform/camera.h"
#include "platform/presentation.h"
#include "platform/presentation_content.h"
#include "platform/scene_loader.h"
#include "platform/sdl/game_window.h"
#include "shift/game_manager.h"
#include "shift/holder_info.h"
#include "shift/level_manager.h"
#include "shift/shift_launcher.h"
#include "test_world.h"

namespace ks::sdl {
namespace {

class KitchenPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    MyConstants::ResetRuntimeState();
    GameManager::isGameFinishOrPause = false;
  }
  void TearDown() override {
    MyConstants::ResetRuntimeState();
    GameManager::isGameFinishOrPause = false;
  }

  int OccupiedFryerHolders() {
    int n = 0;
    for (const char* path : {"Fryer/Holder1", "Fryer/Holder2", "Fryer/Holder3"}) {
      GameObject* g = tw_.world().FindByPath(path);
      EXPECT_NE(g, nullptr) << path;
      HolderInfo* h = g ? g->GetComponent<HolderInfo>() : nullptr;
      EXPECT_NE(h, nullptr) << path << " has no HolderInfo";
      if (h && h->isOccupied) ++n;
    }
    return n;
  }

  // The test world keeps the save file and preferences in its own temporary folder.
  test::TestWorld tw_;
};

TEST_F(KitchenPlay, AMouseClickOnTheFryerBinPutsADonutOnTheFryer) {
  std::string why;
  if (!DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
  World& w = tw_.world();
  const std::string content = PresentationContent::DefaultContentDir();
  w.SetSceneSource(std::make_shared<ContentSceneSource>(content));
  std::string error;
  auto tables = PresentationContent::Load(content, error);
  ASSERT_TRUE(tables) << error;
  w.SetService(tables);
  presentation::Install(w);

  // As the program starts a shift from the command line: the progress owner kept alive, the
  // shift primed for level 1, tier 0, then the level's kitchen.
  GameObject* boot = w.CreateObject("DataManager");
  boot->AddComponent<DataManager>();
  w.KeepAlive(boot);
  std::string scene;
  ASSERT_TRUE(PrimeShift(w, 1, 0, scene, error)) << error;
  ASSERT_EQ(scene, "DonutGP");
  ASSERT_TRUE(w.LoadScene(scene)) << w.LastSceneError();
  ASSERT_TRUE(w.LastSceneError().empty()) << w.LastSceneError();

  WindowOptions o;
  o.software = true;
  o.hidden = true;
  o.audio = false;
  o.fixedStep = true;
  auto window = GameWindow::Open(w, o, content, error);
  ASSERT_TRUE(window) << error;
  for (int i = 0; i < 10; ++i)
    window->RunFrame();
  for (int i = 0; i < 600 && GameManager::isGameFinishOrPause; ++i)
    window->RunFrame();
  ASSERT_FALSE(GameManager::isGameFinishOrPause) << "the shift never started";
  ASSERT_NE(LevelManager::Instance, nullptr) << "the shift has no level manager";
  ASSERT_EQ(OccupiedFryerHolders(), 0) << "the fryer is not empty before the click";

  GameObject* bin = w.FindByPath("FryerBin");
  ASSERT_NE(bin, nullptr);
  const Vec3 at = Camera::Main(w)->WorldToScreenPoint(bin->transform().position());
  window->PushMouse({at.x, at.y}, true);
  window->RunFrame();
  window->PushMouse({at.x, at.y}, false);
  for (int i = 0; i < 5; ++i)
    window->RunFrame();
  EXPECT_EQ(OccupiedFryerHolders(), 1);
}

}  // namespace
}  // namespace ks::sdl
