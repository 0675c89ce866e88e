// Playing the donut kitchen in the window: the shift is primed as the program primes it from
// the command line, and a real SDL mouse click on the fryer's bin puts a donut on the fryer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "meta/shift_launcher.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shift/game_manager.h"
#include "shift/holder_info.h"
#include "shift/level_manager.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class KitchenPlay : public WindowTest {
 protected:
  int OccupiedFryerHolders() {
    int n = 0;
    for (const char* path : {"Fryer/Holder1", "Fryer/Holder2", "Fryer/Holder3"}) {
      GameObject* g = world().FindByPath(path);
      EXPECT_NE(g, nullptr) << path;
      HolderInfo* h = g ? g->GetComponent<HolderInfo>() : nullptr;
      EXPECT_NE(h, nullptr) << path << " has no HolderInfo";
      if (h && h->isOccupied) ++n;
    }
    return n;
  }
};

TEST_F(KitchenPlay, AMouseClickOnTheFryerBinPutsADonutOnTheFryer) {
  World& w = world();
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

  ASSERT_TRUE(OpenWindow(content));
  Frames(10);
  for (int i = 0; i < 600 && GameManager::isGameFinishOrPause; ++i)
    Frames(1);
  ASSERT_FALSE(GameManager::isGameFinishOrPause) << "the shift never started";
  ASSERT_NE(LevelManager::Instance, nullptr) << "the shift has no level manager";
  ASSERT_EQ(OccupiedFryerHolders(), 0) << "the fryer is not empty before the click";

  GameObject* bin = w.FindByPath("FryerBin");
  ASSERT_NE(bin, nullptr);
  ClickAtWorld(bin->transform().position());
  Frames(4);
  EXPECT_EQ(OccupiedFryerHolders(), 1);
}

}  // namespace
}  // namespace ks::sdl
