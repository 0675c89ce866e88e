// The map's settings popup as it ships, tapped headless: it opens on its settings tab, the two
// tabs swap their panels, faces and texts, the help topics open their pages and lead back, the
// volume sliders store what they set and the fullscreen switch asks the window.
#include <gtest/gtest.h>

#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/sound_controller.h"
#include "map_screen_fixture.h"
#include "meta/ui_handler_selection.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/base/url_opener.h"
#include "platform/core/application.h"
#include "platform/core/singleton.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

// Every path built by In() hangs off this prefix, so In("Tabs/SettingTab") gives
// "Canvas/SettingsLayer/SettingsPopup/Tabs/SettingTab".
constexpr const char* kPopup = "Canvas/SettingsLayer/SettingsPopup";

std::string In(const std::string& path) {
  return std::string(kPopup) + "/" + path;
}

class SettingsPopupTest : public MapScreenTest {
 protected:
  void SetUp() override {
    MapScreenTest::SetUp();
    std::string error;
    auto tables = PresentationContent::Load(TestWorld::ContentDir(), error);
    ASSERT_TRUE(tables) << error;
    world().SetService(tables);
    Returning();
    ASSERT_NO_FATAL_FAILURE(MapScreenTest::Open());
    tw_.Frames(1);
  }
  bool Tappable(const std::string& path) {
    GameObject* g = Find(path);
    return g && g->GetComponent<Button>()->interactable;
  }
  Color TextColor(const std::string& path) {
    GameObject* g = Find(path);
    return g ? g->GetComponent<Text>()->color : Color{};
  }
  /// Opens the settings popup (the map itself is open from SetUp).
  void Open() {
    ASSERT_TRUE(tw_.Tap("Canvas/SettingsButton"));
    tw_.Seconds(0.6);
    ASSERT_TRUE(UIHandler::IsShown(Find(kPopup)));
  }
  /// The tabs as the settings tab shows them (or the support tab, `support`): the chosen tab is
  /// the dark one with white letters.
  void ExpectTab(bool support) {
    EXPECT_EQ(screen_->isSettingTabOpen, support);
    EXPECT_EQ(Shown(In("SettingPanel")), !support);
    EXPECT_EQ(Shown(In("SettingPanelImage")), !support);
    EXPECT_EQ(Shown(In("SupportPanel")), support);
    EXPECT_EQ(Shown(In("SupportPanelImage")), support);
    EXPECT_FALSE(Shown(In("HelpPanel")));
    EXPECT_EQ(Tappable(In("Tabs/SettingTab")), support);
    EXPECT_EQ(Tappable(In("Tabs/SupportTab")), !support);
    EXPECT_EQ(Shown(In("Tabs/SettingTab/Dark")), !support);
    EXPECT_EQ(Shown(In("Tabs/SupportTab/Dark")), support);
    const Color clay = screen_->Clay_Color, white = screen_->White_Color;
    EXPECT_EQ(TextColor(In("Tabs/SettingTab/Label")), support ? clay : white);
    EXPECT_EQ(TextColor(In("Tabs/SupportTab/Label")), support ? white : clay);
  }
};

TEST_F(SettingsPopupTest, OpensOnSettingsAndTheTabsSwapTheirPanels) {
  Open();
  EXPECT_NE(screen_->Clay_Color, screen_->White_Color);
  ExpectTab(false);
  ASSERT_TRUE(tw_.Tap(In("Tabs/SupportTab")));
  ExpectTab(true);
  // The shown tab is inert: a second tap changes nothing.
  tw_.Tap(In("Tabs/SupportTab"));
  ExpectTab(true);
  // The chosen tab is drawn over the other.
  EXPECT_EQ(Find(In("Tabs/SupportTab"))->transform().GetSiblingIndex(), 1u);
  tw_.Tap(In("Tabs/SettingTab"));
  ExpectTab(false);
  EXPECT_EQ(Find(In("Tabs/SettingTab"))->transform().GetSiblingIndex(), 1u);
}

TEST_F(SettingsPopupTest, HelpTopicsOpenTheirPagesAndLeadBackToTheSettings) {
  Open();
  ASSERT_TRUE(tw_.Tap(In("SettingPanel/HelpButton")));
  EXPECT_TRUE(Shown(In("HelpPanel")));
  EXPECT_FALSE(Shown(In("SettingPanel")));
  // Help replaces the settings panel without freeing the settings tab, so the way back is the
  // panel's own BackButton.
  EXPECT_FALSE(Tappable(In("Tabs/SettingTab")));
  EXPECT_EQ(TextColor(In("Tabs/SettingTab/Label")), Color::White());
  EXPECT_TRUE(Shown(In("Tabs/SettingTab/Dark"))) << "white letters on the dark face";
  // The fixed count keeps the loop from passing on an empty or shortened list. A new help topic
  // has to raise it.
  ASSERT_EQ(screen_->HelpItemPanels.size(), 7u);
  for (const Ref<GameObject>& page : screen_->HelpItemPanels) {
    ASSERT_TRUE(page);
    // The button's name is made from the page's: a page named X is opened by HelpPanel/XItem, so
    // the two must be renamed together.
    ASSERT_TRUE(tw_.Tap(In("HelpPanel/" + page->name + "Item")));
    EXPECT_TRUE(Shown(In("HelpDescriptionPanel")));
    EXPECT_TRUE(page->activeInHierarchy()) << page->name;
    ASSERT_TRUE(tw_.Tap(In("HelpDescriptionPanel/CloseButton")));
    EXPECT_FALSE(Shown(In("HelpDescriptionPanel")));
    // Looks at the page's own flag. A page left on under a hidden parent would pass an
    // activeInHierarchy check and could then appear along with the next topic.
    EXPECT_FALSE(page->activeSelf());
  }
  ASSERT_TRUE(tw_.Tap(In("HelpPanel/BackButton")));
  ExpectTab(false);
  // Closed from help and opened again, the popup shows its settings.
  tw_.Tap(In("SettingPanel/HelpButton"));
  ASSERT_TRUE(tw_.Tap(In("CloseButton")));
  // Gives the closing popup time to leave before Open() taps the settings button again.
  tw_.Seconds(1.5);
  Open();
  ExpectTab(false);
}

TEST_F(SettingsPopupTest, TheSlidersSetAndStoreTheVolumesAndTheSwitchAsksForFullscreen) {
  Open();
  SoundController* sc = SoundController::Instance.get();
  ASSERT_NE(sc, nullptr);
  auto* music = Find(In("SettingPanel/Music/Slider"))->GetComponent<Slider>();
  auto* effects = Find(In("SettingPanel/Effects/Slider"))->GetComponent<Slider>();
  // The first start wrote the defaults, and the sliders show them.
  EXPECT_EQ(music->value(), 1);
  EXPECT_EQ(effects->value(), 1);
  // The slider's value is stored as it is, but the music source does not simply take it over: 0.5
  // still plays at 1, while 0.11 plays at about 0.5.
  music->SetValue(0.5f);
  EXPECT_FLOAT_EQ(MyUtils::GetFloat(MyConstants::MUSIC_VOLUME), 0.5f);
  EXPECT_EQ(sc->bgMusic->volume(), 1);
  music->SetValue(0.11f);
  EXPECT_NEAR(sc->bgMusic->volume(), 0.5f, 1e-5);
  effects->SetValue(0.25f);
  EXPECT_FLOAT_EQ(MyUtils::GetFloat(MyConstants::SOUNDS_VOLUME), 0.25f);
  // Effects, unlike the music, play at exactly the slider's value.
  EXPECT_FLOAT_EQ(sc->tapSound->volume(), 0.25f);
  EXPECT_NEAR(sc->bgMusic->volume(), 0.5f, 1e-5) << "the music keeps its own";

  ASSERT_TRUE(tw_.Tap(In("SettingPanel/Fullscreen/Toggle")));
  // The switch only leaves a request for the window, held in an optional, so its presence is
  // checked before it is read.
  ASSERT_TRUE(WindowMode::Of(tw_.world()).request.has_value());
  EXPECT_TRUE(*WindowMode::Of(tw_.world()).request);
}

TEST_F(SettingsPopupTest, TheSupportTabMailsTheFeedbackAndOpensTheLinks) {
  // The addresses are loaded first because the mail and link checks below compare against them.
  ASSERT_TRUE(MyConstants::LoadAddresses(TestWorld::ContentDir()));
  auto opener = std::make_shared<RecordingUrlOpener>();
  Application::Of(tw_.world()).SetUrlOpener(opener);
  Open();
  ASSERT_TRUE(tw_.Tap(In("Tabs/SupportTab")));
  EXPECT_TRUE(Shown(In("SupportPanel/Feedback/Hint")));
  auto* input = Find(In("SupportPanel/Feedback"))->GetComponent<InputField>();
  // The space, the plus and the line break are characters that a mail link has to escape.
  input->SetText("More sprinkles + less waiting\nplease");
  EXPECT_FALSE(Shown(In("SupportPanel/Feedback/Hint"))) << "the hint gives way to the text";
  // The subject steps on with each tap, after the last back to the first.
  auto* caption = Find(In("SupportPanel/Subject/Caption"))->GetComponent<Text>();
  const std::string first = caption->text;
  ASSERT_TRUE(tw_.Tap(In("SupportPanel/NextSubject")));
  const std::string second = caption->text;
  EXPECT_NE(second, first);
  ASSERT_TRUE(tw_.Tap(In("SupportPanel/SendButton")));
  ASSERT_EQ(opener->opened().size(), 1u);
  const std::string& mail = opener->opened()[0];
  // rfind with position 0 matches only at the very start, so this is a prefix test. The caption is
  // compared as it stands.
  EXPECT_EQ(mail.rfind("mailto:" + MyConstants::EMAIL + "?subject=" + second + "&body=", 0), 0u)
      << mail;
  // A space becomes %20, the plus %2B and the line break %0A.
  EXPECT_NE(mail.find("More%20sprinkles%20%2B%20less%20waiting%0Aplease"), std::string::npos)
      << mail;
  // One tap above and two here make three steps back to the first subject. A longer list of
  // subjects needs more taps.
  for (int i = 0; i < 2; ++i)
    tw_.Tap(In("SupportPanel/NextSubject"));
  EXPECT_EQ(caption->text, first);

  ASSERT_TRUE(tw_.Tap(In("SupportPanel/RateButton")));
  ASSERT_TRUE(tw_.Tap(In("SupportPanel/MoreButton")));
  ASSERT_TRUE(tw_.Tap(In("SupportPanel/PrivacyButton")));
  ASSERT_EQ(opener->opened().size(), 4u);
  EXPECT_EQ(opener->opened()[1], MyConstants::RATE_APP_URL);
  EXPECT_EQ(opener->opened()[2], MyConstants::MORE_APP_URL);
  EXPECT_EQ(opener->opened()[3], MyConstants::PRIVACY_URL);
  // Without this, an address that failed to load would pass the comparison above as empty against
  // empty.
  EXPECT_FALSE(MyConstants::PRIVACY_URL.empty());
}

}  // namespace
}  // namespace ks::test
