// A save the game refuses at start is reported on the first scene, with where its copy is, and
// the message stays through the scene changes until the player closes it.
#include "shell/save_problem.h"

#include <gtest/gtest.h>

#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "platform/base/files.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/ui.h"
#include "shell/message_popup.h"
#include "test_world.h"

namespace ks {
namespace {

class SaveProblem : public ::testing::Test {
 protected:
  void Start(const char* save) {
    MyConstants::ResetRuntimeState();
    presentation::Install(tw.world());
    tw.UseContent();
    if (save) {
      ASSERT_TRUE(files::WriteAllAtomic(tw.dataDir() + "/GameData.dat", save));
    }
    tw.world().CreateObject("DataManager")->AddComponent<DataManager>();
    ASSERT_TRUE(tw.LoadScene("DonutGP"));
  }
  // Every text of the live popups, one after another.
  std::string PopupTexts() {
    std::string all;
    for (MessagePopup* p : tw.world().FindObjectsOfType<MessagePopup>())
      for (Text* t : p->gameObject().GetComponentsInChildren<Text>())
        all += t->text + "\n";
    return all;
  }
  test::TestWorld tw;
};

TEST_F(SaveProblem, DamagedSaveIsShownWithItsCopyAndOkClosesIt) {
  Start("<root><UserStats><Energy value=\"abc\"/></UserStats></root>");
  const DataManager* dm = DataManager::Instance.get();
  ASSERT_TRUE(dm->LoadFailed());
  ASSERT_FALSE(dm->DamagedCopyPath().empty());
  EXPECT_TRUE(ShowSaveProblem(tw.world()));
  tw.Frames(1);
  const std::string texts = PopupTexts();
  EXPECT_NE(texts.find("Progress not loaded"), std::string::npos) << texts;
  EXPECT_NE(texts.find("could not be loaded"), std::string::npos) << texts;
  EXPECT_NE(texts.find(dm->DamagedCopyPath()), std::string::npos) << texts;

  ASSERT_TRUE(tw.Tap("MessagePopup/Dim/Panel/OkButton"));
  tw.Frames(1);
  EXPECT_TRUE(tw.world().FindObjectsOfType<MessagePopup>().empty());
}

TEST_F(SaveProblem, TheMessageOutlastsTheSplashUntilOk) {
  Start("<root><UserStats><Energy value=\"abc\"/></UserStats></root>");
  ASSERT_TRUE(tw.LoadScene("Splash"));
  ASSERT_TRUE(ShowSaveProblem(tw.world()));
  tw.Seconds(7.5);  // the splash has opened the menu meanwhile
  ASSERT_EQ(tw.world().ActiveSceneName(), "MainMenu");
  EXPECT_NE(PopupTexts().find("Progress not loaded"), std::string::npos);
  ASSERT_TRUE(tw.Tap("MessagePopup/Dim/Panel/OkButton"));
  tw.Frames(1);
  EXPECT_TRUE(tw.world().FindObjectsOfType<MessagePopup>().empty());
}

TEST_F(SaveProblem, GoodOrNewSaveShowsNothing) {
  Start(nullptr);
  EXPECT_FALSE(ShowSaveProblem(tw.world()));
  EXPECT_TRUE(PopupTexts().empty());
}

}  // namespace
}  // namespace ks
