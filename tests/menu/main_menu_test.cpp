// The main menu as it ships (content/scenes/MainMenu.json), tapped as a player would: Play is
// inert for 6 s and then opens the map, the menu music, the links, the feedback mail with its
// subjects, the quit confirmation, the update popup, the daily gift and the rating prompt.
#include "menu/ui_handler_main_menu.h"

#include <gtest/gtest.h>

#include "../shift/save_writes.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/popup_animation.h"
#include "menu/rate_us_pop_manager.h"
#include "platform/core/application.h"
#include "platform/core/key_input.h"
#include "platform/core/singleton.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/particles.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "shell/change_scene.h"
#include "test_world.h"

namespace ks::test {
namespace {

// Plays the menu through taps, key presses and stepped time, then reads the results from
// recorders, the stored preferences and the player's stats. The fixture installs the sound and
// address recorders before any scene loads, and keeps one DataManager alive so that gems and gift
// state carry over from one visit to the next. Open loads the scene and refreshes the menu
// pointer, so a test calls it again to act out a later visit. Popups take time to move, which is
// why game time is stepped between a tap and a check. Process-wide state is reset on both sides of
// each test.
class RecordingSound : public SoundService {
 public:
  // Kept in call order, so a test can check what came first or last as well as how often.
  std::vector<std::string> calls;
  void StopAllBackgroundMusic() override { calls.push_back("stop"); }
  void PlayMenuMusic() override { calls.push_back("menu"); }
  void PlayTapSound() override { calls.push_back("tap"); }
  void StartFireworks() override { calls.push_back("fireworks"); }
  void StopFireworks() override { calls.push_back("fireworks off"); }
  // Counts the tap entries alone, so music and fireworks calls in the same list do not disturb the
  // number.
  size_t Taps() const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), "tap")); }
};

constexpr const char* kPlay = "Canvas/Buttons/PlayButton";
constexpr const char* kFeedback = "Canvas/FeedbackLayer/FeedbackPopup";
constexpr const char* kQuit = "Canvas/QuitLayer/QuitPopup";
constexpr const char* kRate = "Canvas/RateLayer/RatePopup";

class MainMenuTest : public ::testing::Test {
 protected:
  // The order matters: old process state goes first, then content and addresses are loaded, and
  // the services are replaced last, before Open brings in a scene that uses them. An ASSERT that
  // fails here keeps the test body from running.
  void SetUp() override {
    ResetProcessState();
    // The prompt's once-a-run mark is static, so without this a test that showed the prompt would
    // silence it for the next one.
    RateUsPopManager::ResetShownThisRun();
    PresentationContent::RegisterWithContentChecks();
    ASSERT_TRUE(MyConstants::LoadAddresses(TestWorld::ContentDir()));
    tw_.UseContent();
    GameObject* boot = world().CreateObject("DataManager");
    dm_ = boot->AddComponent<DataManager>();
    // The tests read dm_ after loading the scene a second time, so its object has to outlive scene
    // changes.
    world().KeepAlive(boot);
    // The fixture keeps its own shared pointer to each recorder, so it can read the calls while
    // the world uses the same object.
    GameServices::Of(world()).sound.Provide(sound_);
    Application::Of(world()).SetUrlOpener(opened_);
  }
  void TearDown() override { ResetProcessState(); }

  World& world() { return tw_.world(); }
  // One frame runs after the load so that the menu has started before its singleton is fetched.
  // After a second call, component pointers taken from the earlier scene are stale and must be
  // looked up again.
  void Open() {
    ASSERT_TRUE(tw_.LoadScene("MainMenu")) << world().LastSceneError();
    tw_.Frames(1);
    menu_ = Singleton<UIHandlerMainMenu>::Instance();
    ASSERT_NE(menu_, nullptr);
  }
  // A wrong path fails the test with its name and still returns null. Most callers use the result
  // directly, so the path has to exist in the scene.
  GameObject* Find(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  // For popups, which move in and out: UIHandler decides whether one counts as shown. Active below
  // asks about the hierarchy alone and serves plain objects.
  bool Shown(const std::string& path) { return UIHandler::IsShown(Find(path)); }
  bool Active(const std::string& path) { return Find(path)->activeInHierarchy(); }
  int32_t Gems() { return dm_->data.myUserStats.Gems(); }
  const std::vector<std::string>& Opened() const { return opened_->opened(); }

  TestWorld tw_;
  DataManager* dm_ = nullptr;
  UIHandlerMainMenu* menu_ = nullptr;
  std::shared_ptr<RecordingSound> sound_ = std::make_shared<RecordingSound>();
  std::shared_ptr<RecordingUrlOpener> opened_ = std::make_shared<RecordingUrlOpener>();
};

TEST_F(MainMenuTest, PlayIsInertForSixSecondsThenOpensTheMapThroughTheLoadingScreen) {
  Open();
  Button* play = Find(kPlay)->GetComponent<Button>();
  auto* change = Find("LoadingScreen")->GetComponent<ChangeScene>();
  for (double at : {0.5, 3.0, 5.8}) {
    // The times are absolute, so only the rest is stepped: from 0.5 to 3.0 that is about 2.5 s.
    // The last two checks, at 5.8 and 6.05, sit close on either side of the 6 s limit.
    tw_.Seconds(at - world().time().time);
    EXPECT_FALSE(play->IsInteractable()) << at;
    tw_.Tap(kPlay);
    // The tap is made although the button is inert, to prove that it is ignored and not kept for
    // later.
    EXPECT_FALSE(change->IsChanging()) << "a tap at " << at << " s started the map";
  }
  tw_.Seconds(6.05 - world().time().time);
  EXPECT_TRUE(play->IsInteractable());
  tw_.Tap(kPlay);
  EXPECT_TRUE(change->IsChanging());
  EXPECT_TRUE(Find("LoadingScreen/Screen")->activeSelf());
  // The change is still under way right after the tap, so the scene name is checked only after the
  // loading screen has had 4 s.
  tw_.Seconds(4);
  EXPECT_EQ(world().ActiveSceneName(), "SelectionScreen");
}

TEST_F(MainMenuTest, TheMenuStopsWhatPlayedAndStartsItsMusic) {
  Open();
  ASSERT_GE(sound_->calls.size(), 2u);
  // Order is the point here: a stop that came after the menu music would silence it. Later calls
  // are left open.
  EXPECT_EQ(sound_->calls[0], "stop");
  EXPECT_EQ(sound_->calls[1], "menu");
}

TEST_F(MainMenuTest, TheThreeLinksOpenTheirAddressesWithATap) {
  Open();
  tw_.Tap("Canvas/Buttons/RateButton");
  tw_.Tap("Canvas/Buttons/MoreButton");
  tw_.Tap("Canvas/Buttons/PrivacyButton");
  // The addresses are compared as a whole list, so a wrong order or an address opened twice fails
  // too.
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.invalid/kitchen-shift/store",
                                                "https://example.invalid/kitchen-shift/more-games",
                                                "https://example.invalid/kitchen-shift/privacy"}));
  EXPECT_EQ(sound_->Taps(), 3u);
}

TEST_F(MainMenuTest, TheFeedbackMailCarriesTheTypedTextEscapedAndTheChosenSubject) {
  Open();
  tw_.Tap("Canvas/Buttons/FeedbackButton");
  // The popup needs this time to move in before it counts as shown and its controls are tapped.
  tw_.Seconds(0.6);
  EXPECT_TRUE(Shown(kFeedback));
  InputField* input = Find(std::string(kFeedback) + "/Message")->GetComponent<InputField>();
  tw_.Tap(std::string(kFeedback) + "/Message");
  // Holds one of each character that needs escaping: the space becomes %20, the plus %2B and the
  // line break %0A.
  input->Type("Hi there+1\nline two");
  tw_.Tap(std::string(kFeedback) + "/SendButton");
  ASSERT_EQ(Opened().size(), 1u);
  const std::string first = Opened()[0];
  // Untouched, the drop-down sends the subject it shows.
  const std::string start =
      "mailto:support@example.invalid?subject=Feedback&body=Hi%20there%2B1%0Aline%20two"
      "%0A%0A%0A%0A________%0A%0APlease%20Do%20Not%20Modify%20This%0A%0AVersion%3A%20";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // What follows the version label depends on the build and the device and is not compared.
  EXPECT_EQ(first.rfind(start, 0), 0u) << first;
  // Skips the 6 characters of "&body=", so the checks below see the body alone.
  const std::string body = first.substr(first.find("&body=") + 6);
  EXPECT_EQ(body.find('+'), std::string::npos);
  EXPECT_EQ(body.find(' '), std::string::npos);
  EXPECT_EQ(body.find('\n'), std::string::npos);
  EXPECT_NE(body.find("%0A%0ARAM%3A%20"), std::string::npos);
  EXPECT_EQ(menu_->feedbackEmail, "support@example.invalid");

  // The drop-down's list opens on a tap, and the option picked is the next mail's subject.
  tw_.Tap(std::string(kFeedback) + "/Subject");
  EXPECT_TRUE(Active(std::string(kFeedback) + "/SubjectList"));
  tw_.Tap(std::string(kFeedback) + "/SubjectList/Option1");
  EXPECT_FALSE(Active(std::string(kFeedback) + "/SubjectList"));
  EXPECT_EQ(menu_->feedbackSubject, "Bug");
  EXPECT_EQ(Find(std::string(kFeedback) + "/Subject/Caption")->GetComponent<Text>()->text, "Bug");
  tw_.Tap(std::string(kFeedback) + "/SendButton");
  ASSERT_EQ(Opened().size(), 2u);
  // The typed text is still in the form after the first mail, so the second one differs in its
  // subject.
  EXPECT_EQ(Opened()[1].rfind("mailto:support@example.invalid?subject=Bug&body=Hi%20there", 0), 0u);
}

TEST_F(MainMenuTest, QuitAsksFirstAndEscapeAsksToo) {
  Open();
  Application& app = Application::Of(world());
  tw_.Tap("Canvas/Buttons/QuitButton");
  tw_.Seconds(0.6);
  EXPECT_TRUE(Shown(kQuit));
  tw_.Tap(std::string(kQuit) + "/NoButton");
  // Moving out is given more time than moving in, 1.2 s against 0.6 s.
  tw_.Seconds(1.2);
  EXPECT_FALSE(Shown(kQuit));
  EXPECT_FALSE(app.quitRequested());
  KeyInput::Of(world()).Press(Key::Escape);
  tw_.Frames(1);
  // Moves the input on to a new frame, so the press is not taken as a fresh one while the next 0.6
  // s are stepped.
  KeyInput::Of(world()).BeginFrame();
  tw_.Seconds(0.6);
  EXPECT_TRUE(Shown(kQuit));
  // Taken just before Yes, so the comparison below proves that this very tap made a sound.
  const size_t taps = sound_->Taps();
  tw_.Tap(std::string(kQuit) + "/YesButton");
  EXPECT_TRUE(app.quitRequested());
  EXPECT_GT(sound_->Taps(), taps);
}

TEST_F(MainMenuTest, EscapeClosesAnOpenPopupBeforeItAsksToQuit) {
  Open();
  // One full key stroke: pressed for a single frame, released, then enough time for a popup to
  // finish moving either way. Without the release and the new input frame, the next call would not
  // be a separate stroke.
  auto esc = [&] {
    KeyInput::Of(world()).Press(Key::Escape);
    tw_.Frames(1);
    KeyInput::Of(world()).Release(Key::Escape);
    KeyInput::Of(world()).BeginFrame();
    tw_.Seconds(1.2);
  };
  tw_.Tap("Canvas/Buttons/FeedbackButton");
  tw_.Seconds(0.6);
  ASSERT_TRUE(Shown(kFeedback));
  esc();
  EXPECT_FALSE(Shown(kFeedback)) << "Esc left the feedback form open";
  EXPECT_FALSE(Shown(kQuit)) << "Esc asked to quit over the feedback form";
  esc();
  EXPECT_TRUE(Shown(kQuit));
  // With the quit question open, Escape answers it like No: the popup closes and no quit is
  // requested.
  esc();
  EXPECT_FALSE(Shown(kQuit));
  EXPECT_FALSE(Application::Of(world()).quitRequested());
}

TEST_F(MainMenuTest, TheVersionCheckBringsUpTheUpdatePopupWhoseButtonOpensTheStore) {
  Open();
  const std::string pop = "Canvas/UpdateLayer/GameUpdatePop";
  EXPECT_FALSE(Shown(pop));
  // The panel is asked for directly, so the test does not depend on a version lookup.
  Singleton<UIHandlerMainMenu>::Instance()->BringUpdatePanel();
  tw_.Seconds(0.6);
  EXPECT_TRUE(Shown(pop));
  // The popup must have come to rest exactly in the middle, not merely be on its way.
  EXPECT_EQ(Find(pop)->transform().localPosition.x, 0);
  tw_.Tap(pop + "/UpdateButton");
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.invalid/kitchen-shift/store"}));
  tw_.Tap(pop + "/LaterButton");
  tw_.Seconds(1.2);
  EXPECT_FALSE(Shown(pop));
}

TEST_F(MainMenuTest, TheDailyGiftGrantsTenGemsOnceADay) {
  dm_->data.myUserStats.SetGems(25);
  Open();
  const std::string card = "Canvas/RewardPanel/Card";
  ASSERT_TRUE(Active("Canvas/GiftBox"));
  tw_.Tap("Canvas/GiftBox/Button");
  // The gems are paid on the tap on the gift, 25 + 10 = 35, before the box in the panel is opened.
  EXPECT_EQ(Gems(), 35);
  EXPECT_TRUE(Active("Canvas/RewardPanel"));
  EXPECT_FALSE(Active("Canvas/GiftBox"));
  // Gives the newly active panel time for its animator to enter the first state.
  tw_.Frames(2);
  auto* box = Find(card + "/Box")->GetComponent<Animator>();
  EXPECT_EQ(box->CurrentState(), "Shaking");
  tw_.Tap(card + "/Box");
  EXPECT_EQ(box->CurrentState(), "Open");
  EXPECT_TRUE(Find("Fireworks")->GetComponent<ParticleSystem>()->IsPlaying());
  EXPECT_EQ(std::count(sound_->calls.begin(), sound_->calls.end(), "fireworks"), 1);
  EXPECT_TRUE(Active(card + "/Chef"));
  for (const char* caption : {"/Desc", "/DescTap", "/Reward"})
    EXPECT_FALSE(Active(card + caption)) << caption;
  // The panel closes by itself once the open box has been seen.
  tw_.Seconds(3);
  EXPECT_FALSE(Active("Canvas/RewardPanel"));
  EXPECT_EQ(sound_->calls.back(), "fireworks off");

  // Once a day: asked again, or back in the menu the same day, there is no second gift.
  menu_->EnableRewardPanel();
  EXPECT_EQ(Gems(), 35);
  Open();
  EXPECT_FALSE(Active("Canvas/GiftBox"));
  // A full 24 hours, so the date changes whatever hour the test world's clock started at.
  tw_.AdvanceUtc(24 * 3600);
  Open();
  EXPECT_TRUE(Active("Canvas/GiftBox"));
  tw_.Tap("Canvas/GiftBox/Button");
  // The second day's gift comes on top of the first: 35 + 10 = 45.
  EXPECT_EQ(Gems(), 45);
}

// The day of the gift is kept with its gems, in one write of the save: preferences that are
// lost or cannot be written never pay the gift again.
TEST_F(MainMenuTest, TheGiftsDayIsKeptWithItsGemsSoLostPreferencesPayNothingTwice) {
  dm_->data.myUserStats.SetGems(25);
  Open();
  {
    // Made just before the tap and dropped at the end of the block, so it counts the writes of the
    // gift alone.
    SaveWrites writes;
    tw_.Tap("Canvas/GiftBox/Button");
    EXPECT_EQ(Gems(), 35);
    ASSERT_EQ(writes.count(), 1u);
    EXPECT_EQ(writes.Stat(0, "Gems"), "35");
    // The day must be in the same write as the 35 gems: with two writes, a stop between them could
    // keep one without the other.
    EXPECT_NE(writes.Attr(0, "UserStats", "Gems", "giftBoxDay"), "<none>");
  }
  // Removes the copy of the day held in the preferences, which leaves the save as the only place
  // that knows the gift was paid.
  MyUtils::DeleteKey(UIHandlerMainMenu::kGiftDayKey);
  Open();
  EXPECT_FALSE(Active("Canvas/GiftBox"));
  menu_->EnableRewardPanel();
  EXPECT_EQ(Gems(), 35);
}

TEST_F(MainMenuTest, LaterCountsEveryTapAndRatingStopsThePromptForGood) {
  Open();
  auto* rate = Find("Canvas")->GetComponent<RateUsPopManager>();
  GameObject* popup = Find(kRate);
  for (int n = 1; n <= 3; ++n) {
    // The popup is moved in by hand, so the count can be tested without the prompt's own
    // conditions deciding whether it appears.
    menu_->MoveIn(popup);
    tw_.Seconds(0.6);
    rate->LaterClicked(popup);
    tw_.Seconds(1);
    EXPECT_EQ(MyUtils::GetInt("wasLaterClicked"), n);
    EXPECT_FALSE(Shown(kRate));
  }
  Open();  // a new visit does not reset the count
  EXPECT_EQ(MyUtils::GetInt("wasLaterClicked"), 3);
  // Rating twice shows that the mark stays at 1 and does not count up, while the store opens both
  // times.
  for (int n = 0; n < 2; ++n) {
    Find("Canvas")->GetComponent<RateUsPopManager>()->RateUsClicked();
    EXPECT_EQ(MyUtils::GetInt("CanBringRatePop"), 1);
  }
  EXPECT_EQ(Opened(), (std::vector<std::string>(2, "https://example.invalid/kitchen-shift/store")));
}

TEST_F(MainMenuTest, ThePromptComesOnceARunAfterTheFirstWinUntilRatedOrPutOffThrice) {
  struct Case {
    const char* label;
    bool won;
    // Two put-offs still allow the prompt and three end it, so the cases stand on both sides of
    // the limit.
    int laters;
    int rated;
    bool shown;
  };
  for (const Case& c :
       {Case{"a new player", false, 0, 0, false}, Case{"after the first win", true, 0, 0, true},
        Case{"put off twice", true, 2, 0, true}, Case{"put off three times", true, 3, 0, false},
        Case{"rated", true, 0, 1, false}}) {
    SCOPED_TRACE(c.label);
    // Each case stands for a new run. Without this, the first case that shows the prompt would
    // hide it in the ones after.
    RateUsPopManager::ResetShownThisRun();
    MyUtils::SetBool(StringsManager::level1Done, c.won);
    MyUtils::SetInt("wasLaterClicked", c.laters);
    MyUtils::SetInt("CanBringRatePop", c.rated);
    Open();
    // The prompt does not come at once, even where it is due: it must be absent on arrival and
    // there 2.5 s later.
    EXPECT_FALSE(Shown(kRate));
    tw_.Seconds(2.5);
    EXPECT_EQ(Shown(kRate), c.shown);
    // The second visit proves something only where the prompt did appear in the first.
    if (!c.shown) continue;
    Open();  // the same run: not again
    tw_.Seconds(2.5);
    EXPECT_FALSE(Shown(kRate));
  }
}

}  // namespace
}  // namespace ks::test
