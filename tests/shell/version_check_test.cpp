// The menu's version check against a local server: a newer version brings in the update panel
// and its button stores the reward key; equal versions, every network fault and every bad file
// show nothing and store nothing, with the reason in the log; the update reward for a returning
// player; and the version texts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/save_store.h"
#include "game/ui_handler.h"
#include "local_http_server.h"
#include "platform/backends/curl/curl_http.h"
#include "platform/backends/headless/fake_http.h"
#include "platform/base/files.h"
#include "platform/base/prefs.h"
#include "platform/core/application.h"
#include "platform/core/http.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/presentation.h"
#include "process_state.h"
#include "shell/check_new_update.h"
#include "shell/game_info.h"
#include "shell/process_json.h"
#include "shell/version_file.h"
#include "test_world.h"

namespace ks::test {
namespace {

// The path contains a folder, so one server can answer the same file under different prefixes, as
// the test of equal and older versions does with "/a" and "/b".
constexpr const char* kFile = "/Tavlora/sample.json";

// Counts the frames whose Update ran, to show that no frame waited for the server.
class FrameCounter : public Component {
  KS_COMPONENT(FrameCounter)
 public:
  // RunCheck compares the growth of this count with the number of frames it asked for, so Update
  // must add exactly one per frame.
  int updates = 0;
  void Update() override { ++updates; }
};

class VersionCheck : public ::testing::Test {
 protected:
  void SetUp() override { NewWorld(); }
  // A fresh world with the real client (short time-outs) and a frame counter.
  void NewWorld() {
    ResetProcessState();
    world_.reset();  // the old world's preferences and log capture go first
    world_ = std::make_unique<TestWorld>();
    presentation::Install(tw().world());
    tw().world().BeginScene("MainMenu");
    CurlHttpOptions options;
    options.limits.connectTimeoutSeconds = 0.4;
    options.limits.totalTimeoutSeconds = 0.5;
    options.reachable = [] { return true; };
    http::Install(tw().world(), std::make_shared<CurlHttp>(options));
    counter = tw().world().CreateObject("Counter")->AddComponent<FrameCounter>();
  }
  TestWorld& tw() { return *world_; }
  // The reward and update panels of a menu, and the check, which starts with the next frame.
  ProcessJson* Menu(const std::string& url, const std::string& gameVersion) {
    World& w = tw().world();
    GameObject* root = w.CreateObject("Menu");
    auto Child = [&](const char* name, GameObject* parent, bool active) {
      GameObject* o = w.CreateObject(name, parent);
      o->SetActive(active);
      return o;
    };
    GameObject* update = Child("UpdatePanel", root, false);
    Child("Popup", update, false);
    GameObject* reward = Child("RewardGotPanel", root, false);
    auto* check = root->AddComponent<ProcessJson>();
    check->UpdatePanel = update;
    check->RewardGotPanel = reward;
    check->updateTxt = Child("UpdateText", reward, true);
    check->rewardsTxt = Child("RewardsText", reward, true);
    check->tapTxt = Child("TapText", reward, true);
    check->fireWorksParticles = Child("Fireworks", reward, false);
    check->chefAnim = Child("Chef", reward, false)->AddComponent<Animator>();
    check->boxAnim = Child("Box", reward, true)->AddComponent<Animator>();
    check->versionUrl = url;
    check->gameVersion = gameVersion;
    return check;
  }
  // Frames until the check has compared or given up (wall-clock bound), each one counted.
  void RunCheck() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const int before = counter->updates;
    int frames = 0;
    while (!tw().log().Contains(log::Level::Error, "ERROR: ") &&
           !tw().log().Contains(log::Level::Debug, "ERROR: ") &&
           !tw().log().Contains(log::Level::Debug, "Updated Checking For Reward") &&
           !tw().log().Contains(log::Level::Debug, "Do Update First") &&
           std::chrono::steady_clock::now() < end) {
      tw().Frames(1);
      ++frames;
      ASSERT_EQ(counter->updates - before, frames);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    tw().Frames(2);
  }
  bool UpdateShown(ProcessJson* c) {
    return c->UpdatePanel->activeSelf() &&
           c->UpdatePanel->transform().GetChild(0)->gameObject().activeSelf();
  }

  std::unique_ptr<TestWorld> world_;
  LocalHttpServer server;
  FrameCounter* counter = nullptr;
};

TEST_F(VersionCheck, ANewerVersionBringsTheUpdatePanelAndItsButtonStoresTheKey) {
  server.Answer(kFile, 200, R"({"title": "Kitchen Shift", "version": "1.6"})");
  ProcessJson* check = Menu(server.Url(kFile), "1.5");
  RunCheck();
  EXPECT_TRUE(UpdateShown(check));
  EXPECT_FLOAT_EQ(check->ServerVersion(), 1.6f);
  EXPECT_TRUE(tw().log().Contains(log::Level::Debug, "serverVer : 1.6"));
  EXPECT_TRUE(tw().log().Contains(log::Level::Debug, "gameVer : 1.5"));
  EXPECT_EQ(MyUtils::GetInt("1.6UpdateReward", -1), 0);  // cleared for a player not new
  const std::string shipped = MyConstants::RATE_APP_URL;
  MyConstants::RATE_APP_URL = "https://store.test/kitchen-shift";
  check->UpdateClicked();
  MyConstants::RATE_APP_URL = shipped;
  EXPECT_EQ(MyUtils::GetInt("1.6UpdateReward"), 1);
  auto& opener = dynamic_cast<RecordingUrlOpener&>(Application::Of(tw().world()).urlOpener());
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://store.test/kitchen-shift"});
  EXPECT_FALSE(check->RewardGotPanel->activeSelf());
}

TEST_F(VersionCheck, EqualOrOlderServerVersionsShowNothing) {
  server.Answer("/a" + std::string(kFile), 200, R"({"title": "x", "version": "1.6"})");
  server.Answer("/b" + std::string(kFile), 200, R"({"title": "x", "version": 1.2})");
  for (const char* path : {"/a", "/b"}) {
    SCOPED_TRACE(path);
    NewWorld();
    ProcessJson* check = Menu(server.Url(path + std::string(kFile)), "1.6");
    RunCheck();
    EXPECT_FALSE(check->UpdatePanel->activeSelf());
    EXPECT_TRUE(tw().log().Contains(log::Level::Debug, "Updated Checking For Reward"));
    EXPECT_FALSE(tw().log().Contains(log::Level::Debug, "Do Update First"));
  }
}

// Every fault of the server or of the file: the reason in the log, no panel, no key stored.
TEST_F(VersionCheck, FaultsAndBadFilesShowAndStoreNothing) {
  server.Answer("/404", 404, "not here");
  server.Answer("/500", 500, "oops");
  server.Hang("/hang");
  server.Drip("/drip", 30);
  server.Answer("/big", 200,
                "{\"version\": \"9.9\", \"pad\": \"" + std::string(10 << 20, 'x') + "\"}");
  server.Answer("/not-json", 200, "<html>maintenance</html>");
  server.Answer("/array", 200, R"(["1.6"])");
  server.Answer("/no-version", 200, R"({"title": "Kitchen Shift"})");
  server.Answer("/word", 200, R"({"title": "x", "version": "one point six"})");
  server.Answer("/two-dots", 200, R"({"title": "x", "version": "1.6.2"})");
  server.Answer("/null", 200, R"({"title": "x", "version": null})");
  server.RedirectLoop("/loop");
  // A server that cannot be reached is normal offline play: its line goes to the log file
  // only (information); a server that answers with a fault is an error.
  constexpr log::Level kError = log::Level::Error, kInfo = log::Level::Info;
  struct Case {
    std::string url;
    const char* reason;
    log::Level level;
  };
  const Case cases[] = {
      {server.Url("/404"), "HTTP 404", kError},
      {server.Url("/500"), "HTTP 500", kError},
      {LocalHttpServer::RefusingUrl(kFile), "The update server cannot be reached", kInfo},
      {server.Url("/hang"), "no complete answer", kInfo},
      {server.Url("/drip"), "no complete answer", kInfo},
      {server.Url("/big"), "larger than", kError},
      {server.Url("/not-json"), "not JSON", kError},
      {server.Url("/array"), "not a JSON object", kError},
      {server.Url("/no-version"), "no \"version\"", kError},
      {server.Url("/word"), "does not read as a number", kError},
      {server.Url("/two-dots"), "does not read as a number", kError},
      {server.Url("/null"), "neither a text nor a number", kError},
      {server.Url("/loop"), "ERROR: ", kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    NewWorld();
    ProcessJson* check = Menu(c.url, "1.5");
    RunCheck();
    EXPECT_TRUE(tw().log().Contains(c.level, c.reason));
    if (c.level == kInfo) {
      EXPECT_FALSE(tw().log().Contains(kError, "ERROR: "));
    }
    EXPECT_FALSE(check->UpdatePanel->activeSelf());
    EXPECT_FALSE(check->RewardGotPanel->activeSelf());
    EXPECT_EQ(Prefs::Current().Size(), 0u) << "a key was stored";
    EXPECT_EQ(check->ServerVersion(), 0.0f);
  }
}

// The server's file is good here, and the fault is in the game's own version. The check ends
// before it writes the reward key, while a completed comparison with a newer version would have
// left a 0 there.
TEST_F(VersionCheck, ABuildVersionThatIsNotANumberEndsTheCheck) {
  server.Answer(kFile, 200, R"({"title": "x", "version": "1.6"})");
  ProcessJson* check = Menu(server.Url(kFile), "dev");
  RunCheck();
  EXPECT_TRUE(tw().log().Contains(log::Level::Error, "the game's version does not read"));
  EXPECT_FALSE(check->UpdatePanel->activeSelf());
  EXPECT_EQ(Prefs::Current().Size(), 0u);
}

TEST_F(VersionCheck, AReturningPlayerWhoWentToUpdateGetsTheGiftBoxOnce) {
  server.Answer(kFile, 200, R"({"title": "x", "version": "1.6"})");
  MyUtils::SetBool("NewCustomer", true);
  MyUtils::SetInt("1.6UpdateReward", 1);
  auto* dm = tw().world().CreateObject("DataManager")->AddComponent<DataManager>();
  dm->data.myUserStats.SetGems(5);
  ProcessJson* check = Menu(server.Url(kFile), "1.6");
  RunCheck();
  EXPECT_TRUE(check->RewardGotPanel->activeSelf());
  EXPECT_TRUE(check->boxAnim->IsTriggerSet("getReward"));
  EXPECT_EQ(MyUtils::GetInt("1.6UpdateReward"), 0);
  // The gems shown are the player's: in the game data and its save, not a loose preference.
  EXPECT_EQ(dm->data.myUserStats.Gems(), 15);
  EXPECT_NE(ks::files::ReadAll(SaveStore::PathForDocumentsFile(SaveStore::saveFileName))
                .value_or("")
                .find("<Gems value=\"15\""),
            std::string::npos);
  EXPECT_FALSE(MyUtils::HasKey("totalGems"));
  EXPECT_TRUE(tw().log().Contains(log::Level::Debug, "Reward Panel Activated"));
  check->GetRewardClicked();
  EXPECT_TRUE(check->fireWorksParticles->activeSelf());
  EXPECT_TRUE(check->boxAnim->IsTriggerSet("rewardGot"));
  EXPECT_TRUE(check->chefAnim->gameObject().activeSelf());
  EXPECT_TRUE(check->chefAnim->IsTriggerSet("happyEntry"));
  EXPECT_FALSE(check->updateTxt->activeSelf());
  EXPECT_FALSE(check->tapTxt->activeSelf());
  EXPECT_FALSE(check->rewardsTxt->activeSelf());
  EXPECT_TRUE(tw().log().Contains(log::Level::Debug, "REWARD WORK COMPLETED !!!!!"));
}

// This differs from the test above by the missing "NewCustomer" entry. The key is set to 0 all the
// same, so the reward is not kept for later, and totalGems is not even created.
TEST_F(VersionCheck, APlayerNotStoredAsNewGetsNoRewardAndTheKeyIsCleared) {
  server.Answer(kFile, 200, R"({"title": "x", "version": "1.6"})");
  MyUtils::SetInt("1.6UpdateReward", 1);
  ProcessJson* check = Menu(server.Url(kFile), "1.6");
  RunCheck();
  EXPECT_FALSE(check->RewardGotPanel->activeSelf());
  EXPECT_EQ(MyUtils::GetInt("1.6UpdateReward", -1), 0);
  EXPECT_FALSE(MyUtils::HasKey("totalGems"));
}

TEST_F(VersionCheck, TheSecondCheckFetchesAndComparesWhenAsked) {
  server.Answer(kFile, 200, R"({"title": "x", "version": 2})");
  auto* second = tw().world().CreateObject("Check")->AddComponent<CheckNewUpdate>();
  second->versionUrl = server.Url(kFile);
  second->currentGameVersion = 1.5f;
  tw().Frames(5);
  EXPECT_EQ(server.received().size(), 0u);  // nothing starts it
  second->StartRoutine(second->CheckForNewUpdate());
  RunCheck();
  EXPECT_FLOAT_EQ(second->serverVersion, 2.0f);
  EXPECT_TRUE(tw().log().Contains(log::Level::Debug, "Do Update First"));
}

// The menu as it ships: its version check asks the configured server, and the popup's Update
// button stores the reward key of the server's version.
class ShippedMenuVersionCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    ASSERT_TRUE(MyConstants::LoadAddresses(TestWorld::ContentDir()));
    tw.UseContent();
    GameObject* boot = tw.world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    tw.world().KeepAlive(boot);
    http::Install(tw.world(), fake);
    Application::Of(tw.world()).SetUrlOpener(opened);
  }
  bool PopupShown() { return UIHandler::IsShown(tw.Find("Canvas/UpdateLayer/GameUpdatePop")); }
  TestWorld tw;
  std::shared_ptr<FakeHttp> fake = std::make_shared<FakeHttp>();
  std::shared_ptr<RecordingUrlOpener> opened = std::make_shared<RecordingUrlOpener>();
};

TEST_F(ShippedMenuVersionCheck, ANewerVersionOnTheServerBringsInTheUpdatePopup) {
  fake->Answer(MyConstants::SERVER_URL, FakeHttp::Body(200, R"({"title": "x", "version": "99.5"})"),
               5);
  ASSERT_TRUE(tw.LoadScene("MainMenu")) << tw.world().LastSceneError();
  tw.Seconds(0.05);
  EXPECT_FALSE(PopupShown());  // the answer is still on its way
  tw.Seconds(1);
  EXPECT_EQ(fake->SentTo(MyConstants::SERVER_URL), 1u);
  EXPECT_TRUE(PopupShown());
  ASSERT_TRUE(tw.Tap("Canvas/UpdateLayer/GameUpdatePop/UpdateButton"));
  EXPECT_EQ(MyUtils::GetInt("99.5UpdateReward"), 1);
  EXPECT_EQ(opened->opened(), std::vector<std::string>{MyConstants::RATE_APP_URL});
}

// The versions are set by hand and CheckVersionNo is called directly, so no request is made here.
// 1.5 against 1.5 leaves the popup closed, and 1.6 against 1.5 brings it in.
TEST_F(ShippedMenuVersionCheck, TheSecondCheckAsksTheMenuForItsUpdatePopup) {
  ASSERT_TRUE(tw.LoadScene("MainMenu")) << tw.world().LastSceneError();
  tw.Seconds(1);
  auto* second = tw.world().CreateObject("Check")->AddComponent<CheckNewUpdate>();
  second->serverVersion = 1.5f;
  second->currentGameVersion = 1.5f;
  second->CheckVersionNo();
  // The same 0.6 seconds pass as in the case that shows the popup, so a popup that is only late
  // would not go unnoticed.
  tw.Seconds(0.6);
  EXPECT_FALSE(PopupShown());
  second->serverVersion = 1.6f;
  second->CheckVersionNo();
  tw.Seconds(0.6);
  EXPECT_TRUE(PopupShown());
}

TEST_F(ShippedMenuVersionCheck, AnUnreachableServerShowsNothing) {
  ASSERT_TRUE(tw.LoadScene("MainMenu")) << tw.world().LastSceneError();
  tw.Seconds(1);
  EXPECT_FALSE(PopupShown());
  // Offline is normal play: the failed check is noted in the log file, never as an error.
  EXPECT_TRUE(tw.log().Contains(log::Level::Info, "The update server cannot be reached"));
  EXPECT_TRUE(tw.log().Contains(log::Level::Debug, "ERROR: "));
  EXPECT_FALSE(tw.log().Contains(log::Level::Info, "ERROR: ")) << "one line in words";
  EXPECT_FALSE(tw.log().Contains(log::Level::Error, "ERROR: "));
  EXPECT_FALSE(MyUtils::HasKey("0UpdateReward"));
}

// ReadNumber gives an empty result for a text that is not wholly a finite number. Blanks around
// the number are allowed, but a comma, a leading letter, a second dot or trailing characters are
// not.
TEST(VersionFile, NumbersAndKeys) {
  EXPECT_EQ(version_file::ReadNumber("1.6"), 1.6f);
  EXPECT_EQ(version_file::ReadNumber(" 2 "), 2.0f);
  for (const char* bad : {"", "1.6.2", "1,6", "v1.6", "inf", "nan", "1e3x", "-"})
    EXPECT_FALSE(version_file::ReadNumber(bad)) << bad;
  EXPECT_EQ(ProcessJson::RewardKey(1.6f), "1.6UpdateReward");
  // The key uses the shortest form of the number, 2 and not 2.0. A change of this form would lose
  // the rewards stored under the old keys.
  EXPECT_EQ(ProcessJson::RewardKey(2.0f), "2UpdateReward");
  // The build's own version comes from the project version and reads as a number.
  EXPECT_TRUE(version_file::ReadNumber(GameInfo::kVersionNumber));
  EXPECT_TRUE(std::string_view(GameInfo::kVersion).starts_with(GameInfo::kVersionNumber));
}

}  // namespace
}  // namespace ks::test
