// The DataManager component: one per process, kept alive, loads the game data and the save.
#include "data/data_manager.h"

#include <gtest/gtest.h>

#include "data/my_constants.h"
#include "platform/base/files.h"
#include "test_world.h"

namespace {

using ks::DataManager;
using ks::test::TestWorld;

TEST(DataManager, FirstCopyLoadsAndStaysSecondCopyGoesAway) {
  TestWorld tw;
  // These values are static and keep what an earlier test in the process left, so they go back to
  // their start values before the component loads.
  ks::MyConstants::ResetRuntimeState();
  tw.world().CreateObject("Data")->AddComponent<DataManager>();
  DataManager* dm = DataManager::Instance.get();
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(ks::SaveStore::Current(), dm);
  EXPECT_FALSE(dm->assetFailed());
  EXPECT_TRUE(dm->firstRun);
  // Being in the kept-alive scene is what lets the component outlast a change of scene.
  EXPECT_EQ(dm->gameObject().scene(), ks::World::kKeptAliveScene);
  const std::string save = tw.dataDir() + "/GameData.dat";
  ASSERT_TRUE(ks::files::Exists(save));
  // First-run time stamps come from the world's UTC clock.
  EXPECT_NE(ks::files::ReadAll(save)->find("01/01/2026 00:00:00"), std::string::npos);

  // No Save call follows: with a current store, the setter itself brings the file up to date.
  dm->data.myUserStats.SetGems(33);
  EXPECT_NE(ks::files::ReadAll(save)->find("<Gems value=\"33\""), std::string::npos);

  // The second copy needs a frame to go away. Gems still at 33 shows that it did not load fresh
  // data over the first copy's.
  tw.world().CreateObject("Data again")->AddComponent<DataManager>();
  tw.Frames(1);
  EXPECT_EQ(DataManager::Instance, dm);
  EXPECT_EQ(tw.Find("Data again"), nullptr);
  EXPECT_EQ(dm->data.myUserStats.Gems(), 33);

  tw.world().Destroy(&dm->gameObject());
  tw.Frames(1);
  EXPECT_EQ(DataManager::Instance, nullptr);
  EXPECT_EQ(ks::SaveStore::Current(), nullptr);
}

TEST(DataManager, MissingGameDataIsAClearStartError) {
  TestWorld tw;
  // The component loads when construction ends, so the path can still be changed after
  // AddComponent.
  tw.world().BeginConstruction();
  auto* dm = tw.world().CreateObject("Data")->AddComponent<DataManager>();
  dm->assetPath = "data/no-such-file.json";
  tw.world().EndConstruction();
  EXPECT_TRUE(dm->assetFailed());
  EXPECT_TRUE(tw.log().Contains(ks::log::Level::Error, "no-such-file.json"));
  // Nothing is written from an empty model.
  EXPECT_FALSE(ks::files::Exists(tw.dataDir() + "/GameData.dat"));
  // An explicit Save is refused as well after a failed load, not just the first automatic one.
  dm->Save();
  EXPECT_FALSE(ks::files::Exists(tw.dataDir() + "/GameData.dat"));
  tw.world().Destroy(&dm->gameObject());
  EXPECT_EQ(DataManager::Instance, nullptr);
}

}  // namespace
