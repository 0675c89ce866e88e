#pragma once
// What the tests of the map screen as it ships (content/scenes/SelectionScreen.json) share: a
// test world on the shipped content with the run's data manager, the map opened headless, and
// the look-ups a test makes by an object's path in the scene.
#include <gtest/gtest.h>

#include <string>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "meta/ui_handler_selection.h"
#include "platform/core/singleton.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {

class MapScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    tw_.UseContent();
    dm_ = world().CreateObject("DataManager")->AddComponent<DataManager>();
    ASSERT_FALSE(dm_->assetFailed());
  }

  World& world() { return tw_.world(); }
  Data::WorldProgress::Country& country() { return *dm_->data.CurrentCountry(); }
  Data::MyUserStats& stats() { return dm_->data.myUserStats; }
  /// A player past the first-time flows (the welcome, the first visit of the map).
  void Returning() {
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  }

  /// Opens the map (a visit) and runs its first frame.
  void Open() {
    ASSERT_TRUE(tw_.LoadScene("SelectionScreen")) << world().LastSceneError();
    tw_.Frames(1);
    screen_ = Singleton<UIHandlerSelection>::Instance();
    ASSERT_NE(screen_, nullptr);
  }
  GameObject* Find(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  bool Shown(const std::string& path) {
    GameObject* g = Find(path);
    return g && g->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    GameObject* g = Find(path);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t ? t->text : "";
  }
  /// A tap on a control the player can see, then the popups' move-in.
  void TapOn(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path << " is hidden";
    tw_.Tap(Find(path));
    tw_.Seconds(0.7);
  }

  TestWorld tw_;
  DataManager* dm_ = nullptr;
  UIHandlerSelection* screen_ = nullptr;
};

}  // namespace ks::test
