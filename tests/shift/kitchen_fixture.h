#pragma once
// A headless restaurant for the station tests: the save store in a temporary folder, the
// upgrade store of all four restaurants (which writes the upgrade values of every station into
// the progress model), and one of the four kitchen scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/data_manager.h"
#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "meta/store_item_info.h"
#include "meta/store_manager.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/presentation_content.h"
#include "process_state.h"
#include "shift/game_manager.h"
#include "shift/holder_info.h"
#include "shift/level_manager.h"
#include "test_world.h"

namespace ks::test {

class KitchenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    world().SetSceneSource(std::make_shared<ContentSceneSource>(ContentFolder()));
    dm_ = world().CreateObject("DataManager")->AddComponent<DataManager>();
    ASSERT_FALSE(dm_->assetFailed());
  }

  World& world() { return tw_.world(); }
  Data::WorldProgress::Country& country() { return *dm_->data.CurrentCountry(); }
  Data::WorldProgress::Country::Stores::StoreItem& item(int store, int id) {
    return *country().Store(store)->Item(id);
  }

  /// The upgrade store of all restaurants, started (its refresh leaves StoreId at 4).
  StoreManager* MakeStore() {
    GameObject* g = Instantiate(world(), std::string_view("UpgradeStore"));
    EXPECT_NE(g, nullptr);
    store_ = g ? g->GetComponent<StoreManager>() : nullptr;
    // Its own start refreshes every store once more; let it run before a test picks a store.
    tw_.Frames(1);
    return store_;
  }
  StoreItemInfo* StoreItem(int store, int id) {
    return world()
        .FindByPath("UpgradeStore/Store" + std::to_string(store) + "/Item" + std::to_string(id))
        ->GetComponent<StoreItemInfo>();
  }

  /// Opens kitchen `scene` as the scene change does: every store refreshed, then StoreId set to
  /// the restaurant; runs its first frame.
  void OpenKitchen(const std::string& scene, int storeId) {
    if (!store_) {
      MakeStore();
      world().KeepAlive(&store_->gameObject());
    }
    store_->UpdateInfo();
    MyConstants::StoreId = storeId;
    ASSERT_TRUE(world().LoadScene(scene)) << world().LastSceneError();
    ASSERT_TRUE(world().LastSceneError().empty()) << world().LastSceneError();
    tw_.Frames(1);
  }

  GameObject* Find(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* g = Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
  HolderInfo* Holder(const std::string& path) { return Get<HolderInfo>(path); }

  /// A press, one frame, the release, one frame (a tap that the double-tap counter sees).
  void Press(GameObject* g) {
    tw_.Press(g);
    tw_.Frames(1);
    tw_.Release(g);
    tw_.Frames(1);
  }

  TestWorld tw_;
  DataManager* dm_ = nullptr;
  StoreManager* store_ = nullptr;
};

}  // namespace ks::test
