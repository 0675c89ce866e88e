// Playing the donut kitchen in the window: the shift is primed as the program primes it from
// the command line, and real SDL mouse clicks play it: a click on the fryer's bin puts a donut
// on the fryer, a double click on a plate throws its dish away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/tutorial_manager.h"
#include "meta/shift_launcher.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shift/game_manager.h"
#include "shift/holder_info.h"
#include "shift/level_manager.h"
#include "shift/order_serving.h"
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

// The double click that throws a plate's dish away, with real SDL mouse events at the speeds
// people double-click, on a smooth and on a slow machine. A quick click's press and release can
// fall into one frame (always so at 30 frames a second for a click held under 33 ms): the pair
// still counts.
class KitchenDoubleClick
    : public KitchenPlay,
      public ::testing::WithParamInterface<std::tuple<int /*fps*/, int /*ms*/, bool /*held*/>> {
 protected:
  /// Level 1's donut kitchen a second into its shift at `fps` frames a second, with a dish
  /// nobody ordered on the first plate (so a click on it can only refuse it).
  void StartWithAnUnwantedDish(int fps) {
    fps_ = fps;
    stepSeconds_ = 1.0f / static_cast<float>(fps);
    TutorialManager::lessonsOff = true;
    ASSERT_TRUE(UseShippedTables());
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    std::string scene, error;
    ASSERT_TRUE(PrimeShift(world(), 1, 0, scene, error)) << error;
    ASSERT_TRUE(world().LoadScene(scene)) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
    for (int i = 0; i < 10 * fps && GameManager::isGameFinishOrPause; ++i)
      Frames(1);
    ASSERT_FALSE(GameManager::isGameFinishOrPause) << "the shift never started";
    Frames(1);
    plateObject_ = world().FindByPath("Plates/Plate1");
    ASSERT_NE(plateObject_, nullptr);
    plate_ = plateObject_->GetComponent<HolderInfo>();
    ASSERT_NE(plate_, nullptr);
    plate_->isOccupied = true;
    plate_->occupiedBy = "Glazed";
    plate_->c_id = 999;
    plate_->totalCost = 5;
    plate_->currentlyHoldingList = {1, 2};
    plate_->emptyGO = Instantiate(world(), std::string_view("PlateBase"), plateObject_);
    ASSERT_TRUE(plate_->emptyGO);
    Frames(fps);
  }
  /// Two clicks on the plate whose presses are `ms` apart; `held` keeps each press down for a
  /// frame, else its release comes in the same frame.
  void DoubleClick(int ms, bool held) {
    const Vec3 at = Camera::Main(world())->WorldToScreenPoint(plateObject_->transform().position());
    const int gap = std::max(1, static_cast<int>(std::lround(ms * fps_ / 1000.0)));
    auto click = [&] {
      window_->PushMouse({at.x, at.y}, true);
      if (held) window_->RunFrame();
      window_->PushMouse({at.x, at.y}, false);
      window_->RunFrame();
      return held ? 2 : 1;
    };
    const int took = click();
    ASSERT_TRUE(plate_->isOccupied) << "the first click threw the dish away";
    Frames(std::max(0, gap - took));
    click();
  }

  int fps_ = 60;
  GameObject* plateObject_ = nullptr;
  HolderInfo* plate_ = nullptr;
};

TEST_P(KitchenDoubleClick, ThrowsThePlatesDishAway) {
  const auto [fps, ms, held] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithAnUnwantedDish(fps));
  ASSERT_NO_FATAL_FAILURE(DoubleClick(ms, held));
  EXPECT_FALSE(plate_->isOccupied)
      << "a double click " << ms << " ms apart at " << fps << " fps kept the dish";
  EXPECT_FALSE(plate_->emptyGO);
}

// Two single clicks over half a second apart are no double click: the dish stays.
TEST_F(KitchenDoubleClick, TwoClicksASecondApartKeepTheDish) {
  ASSERT_NO_FATAL_FAILURE(StartWithAnUnwantedDish(60));
  ASSERT_NO_FATAL_FAILURE(DoubleClick(1000, false));
  EXPECT_TRUE(plate_->isOccupied);
  EXPECT_TRUE(plate_->emptyGO);
}

INSTANTIATE_TEST_SUITE_P(Speeds, KitchenDoubleClick,
                         ::testing::Combine(::testing::Values(30, 60),
                                            ::testing::Values(60, 150, 250, 400),
                                            ::testing::Bool()),
                         [](const auto& p) {
                           return std::to_string(std::get<0>(p.param)) + "fps_" +
                                  std::to_string(std::get<1>(p.param)) + "ms" +
                                  (std::get<2>(p.param) ? "_held" : "_quick");
                         });

}  // namespace
}  // namespace ks::sdl
