// The map's lessons in the shipped selection screen, played by tapping only where the ring is
// drawn: the store and its first upgrade at level 4, boosts after level 7's first tier and
// energy after level 10's, each once; and the actions the map reports to a lesson.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/services.h"
#include "game/tutorial_manager.h"
#include "map_screen_fixture.h"
#include "meta/level_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/core/singleton.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

class MapLesson : public MapScreenTest {
 protected:
  void SetUp() override {
    MapScreenTest::SetUp();
    Returning();
  }
  TutorialManager* Manager() { return TutorialManager::instance.get(); }
  bool Running() { return Manager() && Manager()->inTutorial; }

  /// Taps the middle of the ring whenever it is drawn, every 0.5 s, until no lesson runs (after
  /// one has started) or `seconds` have passed.
  void FollowTheRing(double seconds) {
    bool started = false;
    for (int step = 0; step < seconds * 2; ++step) {
      started = started || Running();
      if (started && !Running()) return;
      Image* ring = Manager() ? Manager()->highlightCircle.get() : nullptr;
      if (ring && ring->gameObject().activeInHierarchy()) {
        const Vec3 at = ring->transform().position();
        tw_.TapAt({at.x, at.y});
      }
      tw_.Seconds(0.5);
    }
  }
};

TEST_F(MapLesson, AtLevelFourTheRingLeadsToTheStoreAndItsFirstUpgrade) {
  country().SetCurrentLevelNo(4);
  country().SetCoins(5000);
  auto* fryer = country().Store(1)->Item(1);
  const int levelBefore = fryer->CurrentUpgradeLevel();
  ASSERT_NO_FATAL_FAILURE(Open());
  FollowTheRing(40);
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(Manager()->currentTutorialIndex, 0);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(MyUtils::GetBool("StoreUpgradeTutorialDone", false));
  EXPECT_EQ(fryer->CurrentUpgradeLevel(), levelBefore + 1) << "the first upgrade was bought";
  EXPECT_LT(country().Coins(), 5000);

  // Opened again, the map does not teach the store once more.
  ASSERT_NO_FATAL_FAILURE(Open());
  tw_.Seconds(3);
  EXPECT_FALSE(Running());
}

TEST_F(MapLesson, WithoutEnergyTheStoreLessonWaitsForAVisitThatOpensLevelFour) {
  country().SetCurrentLevelNo(4);
  dm_->data.myUserStats.SetEnergy(0);
  ASSERT_NO_FATAL_FAILURE(Open());
  tw_.Seconds(2);
  EXPECT_FALSE(Running()) << "the lesson would dim the screen over a popup that is not there";
  EXPECT_TRUE(world().FindByPath("Canvas/OutOfEnergyLayer/OutOfEnergyPopup")->activeSelf());
  EXPECT_FALSE(MyUtils::GetBool("StoreUpgradeTutorialDone", false));

  dm_->data.myUserStats.SetEnergy(5);
  ASSERT_NO_FATAL_FAILURE(Open());
  tw_.Seconds(2);
  EXPECT_TRUE(Running());
}

TEST_F(MapLesson, BoostsAndEnergyAreTaughtOnceAfterTheFirstTierOfLevelsSevenAndTen) {
  struct Case {
    int level;
    int sequence;
    const char* key;
  };
  for (const Case& c : {Case{7, 1, "BoostTutorialDone"}, Case{10, 2, "ShopTutorialDone"}}) {
    country().SetCurrentLevelNo(c.level);
    country().LevelById(c.level)->SetCurrentTierLevel(1);
    ASSERT_NO_FATAL_FAILURE(Open());
    tw_.Seconds(1);
    ASSERT_TRUE(Running()) << "level " << c.level;
    EXPECT_EQ(Manager()->currentTutorialIndex, c.sequence);
    tw_.Seconds(12);  // its parts move on by themselves
    EXPECT_FALSE(Running()) << "level " << c.level;
    EXPECT_TRUE(MyUtils::GetBool(c.key, false)) << c.key;
    ASSERT_NO_FATAL_FAILURE(Open());
    tw_.Seconds(2);
    EXPECT_FALSE(Running()) << "level " << c.level << " again";
  }
}

TEST_F(MapLesson, APinTapAndPlayReportThePlayAction) {
  struct Tags : TutorialService {
    std::vector<std::string> tags;
    void AdvanceTutorial(std::string_view tag) override { tags.emplace_back(tag); }
  };
  country().SetCurrentLevelNo(3);
  ASSERT_NO_FATAL_FAILURE(Open());
  auto tags = std::make_shared<Tags>();
  GameServices::Of(world()).tutorials.Provide(tags);
  UIHandlerSelection* screen = Singleton<UIHandlerSelection>::Instance();
  ASSERT_NE(screen, nullptr);
  tw_.Tap(&screen->PinInfo(2)->gameObject());
  tw_.Seconds(1);
  ASSERT_TRUE(tw_.Tap("Canvas/TargetLayer/TargetPopup/TargetPanel/PlayButton"));
  EXPECT_EQ(tags->tags, (std::vector<std::string>{"PlayLevelTutorial", "PlayLevelTutorial"}));
}

}  // namespace
}  // namespace ks::test
