// The kitchens' lessons, played as a new player plays them: on a fresh save, tapping only
// where the highlight ring is drawn (read from the screen each time, as a person looks at it),
// waiting while a step only has words to read. The donut shop's lesson must carry that player
// through the whole first shift to a won tier, store its completion, and not come back on the
// next start; the burger bar's builds two burgers; level 13's burns a patty and throws a plate
// away.
#include <gtest/gtest.h>

#include <string>

#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/tutorial_manager.h"
#include "kitchen_fixture.h"
#include "meta/shift_launcher.h"
#include "platform/base/files.h"
#include "platform/base/prefs.h"
#include "platform/presentation/ui.h"
#include "shift/customer.h"
#include "shift/lesson_hints.h"
#include "shift/order_serving.h"

namespace ks {
namespace {

class KitchenLesson : public test::KitchenTest {
 protected:
  /// The ring of the scene's lesson while it is drawn, else nullptr.
  GameObject* DrawnRing() {
    TutorialManager* manager = TutorialManager::instance.get();
    Image* ring = manager ? manager->highlightCircle.get() : nullptr;
    return ring && ring->gameObject().activeInHierarchy() ? &ring->gameObject() : nullptr;
  }

  /// The words of the step showing (its bubble), or "".
  std::string Bubble() {
    TutorialManager* manager = TutorialManager::instance.get();
    TutorialManager::TutorialPart* part =
        manager ? manager->GetCurrentTutorialSequencePart() : nullptr;
    if (!part) return "";
    for (const Ref<GameObject>& shown : part->enableObjects)
      if (GameObject* g = shown.get())
        if (Text* text = g->GetComponentInChildren<Text>()) return text->text;
    return "";
  }

  /// Taps where the ring is (twice in a row where the bubble asks for a double tap) every 0.5 s
  /// until the scene's lessons have ended, at most `seconds`.
  void FollowTheRing(double seconds) {
    for (int step = 0; step < seconds * 2; ++step) {
      TutorialManager* manager = TutorialManager::instance.get();
      if (!manager || !manager->inTutorial) return;
      if (GameObject* ring = DrawnRing()) {
        const Vec2 at{ring->transform().position().x, ring->transform().position().y};
        const int taps = Bubble().find("Double-tap") != std::string::npos ? 2 : 1;
        for (int i = 0; i < taps; ++i) {
          tw_.PressAt(at);
          tw_.Frames(1);
          tw_.ReleaseAt(at);
          tw_.Frames(1);
        }
      }
      tw_.Seconds(0.5);
    }
  }

  /// Plays until the shift is judged: every 0.5 s, a tap in the middle of the ring if one is
  /// drawn. Returns whether the shift was won; `taps` counts the taps made.
  bool PlayByTheRing(int& taps) {
    bool judged = false, won = false;
    auto result = LevelManager::OnLevelComplete.Subscribe([&](bool w) {
      judged = true;
      won = won || w;
    });
    for (int step = 0; step < 2 * 600 && !judged; ++step) {
      if (GameObject* ring = DrawnRing()) {
        const Vec3 at = ring->transform().position();  // a screen-space canvas: pixels
        tw_.TapAt({at.x, at.y});
        ++taps;
      }
      tw_.Seconds(0.5);
    }
    return won;
  }
};

TEST_F(KitchenLesson, ANewPlayerFollowingTheRingWinsTheFirstShiftAndIsNotTaughtAgain) {
  ASSERT_FALSE(MyUtils::GetBool("DonutTutorialDone", false));
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(world(), 1, -1, scene, error)) << error;
  ASSERT_EQ(LevelManager::Instance->currentTierNo, 0);
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, 1));
  tw_.Frames(2);
  TutorialManager* manager = TutorialManager::instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->inTutorial) << "the first shift starts its lesson";
  const size_t parts = manager->tutorialSequences[0].tutorialParts.size();

  int taps = 0;
  const bool won = PlayByTheRing(taps);
  EXPECT_FALSE(manager->inTutorial)
      << "stuck at part " << manager->tutorialSequences[0].currentTutorialPartIndex << " of "
      << parts;
  EXPECT_TRUE(won) << "coins " << LevelManager::Instance->temporaryCoins << " of "
                   << LevelManager::Instance->target << " after " << taps << " taps";
  EXPECT_TRUE(MyUtils::GetBool("DonutTutorialDone", false));
  EXPECT_TRUE(MyUtils::GetBool(StringsManager::level1Done, false));
  // What the next start reads: the preferences file of the data folder.
  auto stored = Prefs::Open(files::CurrentDataFolders().config);
  EXPECT_EQ(stored->GetInt("DonutTutorialDone", 0), 1);
  EXPECT_EQ(stored->GetInt(std::string(StringsManager::level1Done), 0), 1);
  EXPECT_EQ(MyConstants::customerTimerMultiplier, 1);
  EXPECT_FALSE(MyConstants::stopBurnTimer);

  // The next start: the map greets no new player, and level 1 offers its second tier, which
  // has no lesson.
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  tw_.Seconds(2);
  EXPECT_FALSE(world().FindByPath("Canvas/FirstTime")->activeSelf());
  ASSERT_TRUE(PrimeShift(world(), 1, -1, scene, error)) << error;
  EXPECT_EQ(LevelManager::Instance->currentTierNo, 1);
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, 1));
  tw_.Seconds(1);
  ASSERT_NE(TutorialManager::instance.get(), nullptr);
  EXPECT_FALSE(TutorialManager::instance->inTutorial);
  EXPECT_EQ(DrawnRing(), nullptr);
}

TEST_F(KitchenLesson, TheBurgerBarsLessonBuildsTwoBurgersFromTheBunUp) {
  std::string scene, error;
  country().SetCurrentLevelNo(11);
  ASSERT_TRUE(PrimeShift(world(), 11, 0, scene, error)) << error;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, 2));
  tw_.Frames(2);
  ASSERT_TRUE(TutorialManager::instance && TutorialManager::instance->inTutorial);
  int served = 0;
  auto dishes = OrderServing::OnComboExecute.Subscribe([&] { ++served; });
  FollowTheRing(120);
  EXPECT_FALSE(TutorialManager::instance->inTutorial);
  EXPECT_TRUE(MyUtils::GetBool("BurgerTutorialDone", false));
  EXPECT_EQ(served, 2) << "two burgers";
}

TEST_F(KitchenLesson, LevelThirteenBurnsAPattyThenThrowsAPlateAwayByDoubleTap) {
  std::string scene, error;
  country().SetCurrentLevelNo(13);
  ASSERT_TRUE(PrimeShift(world(), 13, 0, scene, error)) << error;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, 2));
  tw_.Frames(2);
  TutorialManager* manager = TutorialManager::instance.get();
  ASSERT_TRUE(manager && manager->inTutorial);
  EXPECT_EQ(manager->currentTutorialIndex, 1);
  EXPECT_EQ(manager->tutorialSequences[1].tutorialTag, "BurntFoodTutorial");
  LevelManager* lm = LevelManager::Instance.get();
  ASSERT_EQ(lm->type, "Timer");
  const int secondsLeft = lm->countDown;
  FollowTheRing(120);
  EXPECT_EQ(lm->countDown, secondsLeft) << "the shift's countdown stood still while taught";
  EXPECT_FALSE(manager->inTutorial);
  EXPECT_EQ(manager->currentTutorialIndex, 2) << "the trash lesson followed";
  EXPECT_TRUE(MyUtils::GetBool("BurntFoodTutorialDone", false)) << "marked at its burnt step";
  EXPECT_TRUE(MyUtils::GetBool("TrashFoodTutorialDone", false));
  EXPECT_FALSE(Holder("Plates/Plate1")->isOccupied) << "the plate went to the trash";
  EXPECT_FALSE(GameManager::isGameFinishOrPause) << "the shift runs on";
  tw_.Seconds(3);
  EXPECT_LE(lm->countDown, secondsLeft - 2) << "and runs again once the lesson is over";
}

struct FirstShift {
  int level, store;
  const char* doneKey;
};

TEST_F(KitchenLesson, TheBreakfastDinerAndTheSteakHouseTeachTheirFirstShift) {
  for (FirstShift f :
       {FirstShift{41, 3, "BreakfastTutorialDone"}, FirstShift{76, 4, "SteakTutorialDone"}}) {
    SCOPED_TRACE(f.level);
    std::string scene, error;
    country().SetCurrentLevelNo(f.level);
    ASSERT_TRUE(PrimeShift(world(), f.level, 0, scene, error)) << error;
    ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, f.store));
    tw_.Frames(2);
    ASSERT_TRUE(TutorialManager::instance && TutorialManager::instance->inTutorial);
    EXPECT_EQ(TutorialManager::instance->currentTutorialIndex, 0);
    int served = 0;
    auto dishes = OrderServing::OnComboExecute.Subscribe([&] { ++served; });
    FollowTheRing(120);
    EXPECT_FALSE(TutorialManager::instance->inTutorial) << "stuck at: " << Bubble();
    EXPECT_TRUE(MyUtils::GetBool(f.doneKey, false));
    EXPECT_EQ(served, 1) << "the first dish, served by following the ring";
    EXPECT_EQ(MyConstants::customerTimerMultiplier, 1);
  }
}

TEST_F(KitchenLesson, ANewToppingGetsAHintOnceThatStopsNothing) {
  std::string scene, error;
  // A player who had the burger bar's lesson meets cheese at level 13, on a tier without one.
  MyUtils::SetBool("BurgerTutorialDone", true);
  country().SetCurrentLevelNo(13);
  ASSERT_TRUE(PrimeShift(world(), 13, 1, scene, error)) << error;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, 2));
  TutorialManager* manager = TutorialManager::instance.get();
  ASSERT_NE(manager, nullptr);
  tw_.Seconds(LessonHints::kDelay + 0.5);
  ASSERT_TRUE(manager->inTutorial) << "no hint";
  const int cheese = manager->currentTutorialIndex;
  EXPECT_EQ(manager->tutorialSequences[static_cast<size_t>(cheese)].playerPrefKey,
            "HintTheFirstCheese");
  EXPECT_NE(Bubble().find("cheese"), std::string::npos) << Bubble();
  // It dims nothing and stops no clock: the player plays on while reading it.
  EXPECT_EQ(MyConstants::customerTimerMultiplier, 1);
  EXPECT_EQ(MyConstants::gameplayTimerMultiplier, 1);
  EXPECT_FALSE(MyConstants::stopCustomerGeneration);
  EXPECT_EQ(DrawnRing(), nullptr);
  EXPECT_FALSE(manager->transparencyWithSuraakh->gameObject().activeSelf());
  tw_.Seconds(6);
  EXPECT_FALSE(manager->inTutorial);
  EXPECT_TRUE(MyUtils::GetBool("HintTheFirstCheese", false));

  // The next shift there: not again.
  ASSERT_TRUE(PrimeShift(world(), 13, 1, scene, error)) << error;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, 2));
  tw_.Seconds(LessonHints::kDelay + 0.5);
  manager = TutorialManager::instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(!manager->inTutorial || manager->currentTutorialIndex != cheese);
}

TEST_F(KitchenLesson, WithTheLessonsOffNoHintIsDue) {
  // As the bots play: the scene's tutorials switched off before the shift starts.
  std::string scene, error;
  country().SetCurrentLevelNo(14);
  ASSERT_TRUE(PrimeShift(world(), 14, 1, scene, error)) << error;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(scene, 2));
  LessonHints* hints = world().FindObjectOfType<LessonHints>();
  ASSERT_NE(hints, nullptr);
  EXPECT_GE(hints->DueHint(), 0) << "a fresh player at level 14 has hints due";
  TutorialManager::instance->SetEnabled(false);
  EXPECT_EQ(hints->DueHint(), -1);
  tw_.Seconds(LessonHints::kDelay + 0.5);
  EXPECT_FALSE(TutorialManager::instance->inTutorial);
}

}  // namespace
}  // namespace ks
