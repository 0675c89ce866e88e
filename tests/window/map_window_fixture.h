#pragma once
// What the window tests of the map screen share: the shipped content and tables, the run's data
// manager and a returning player; OpenMap loads the map, opens the window over it once and lets
// it settle.
#include <gtest/gtest.h>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "meta/ui_handler_selection.h"
#include "platform/core/singleton.h"
#include "window_fixture.h"

namespace ks::sdl {

class MapWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(UseShippedTables());
    GameObject* boot = world().CreateObject("DataManager");
    dm_ = boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    // A returning player, past the first-time flows.
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  }
  /// True when SetUp skipped the test or failed: a derived SetUp returns then.
  bool Stopped() { return IsSkipped() || HasFatalFailure(); }

  /// Loads the map, opens the window over it the first time, and runs 10 frames.
  void OpenMap() {
    ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
    if (!window_) {
      ASSERT_TRUE(OpenWindow());
    }
    Frames(10);
    screen_ = Singleton<UIHandlerSelection>::Instance();
    ASSERT_NE(screen_, nullptr);
  }

  DataManager* dm_ = nullptr;
  UIHandlerSelection* screen_ = nullptr;
};

}  // namespace ks::sdl
