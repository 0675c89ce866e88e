// Scene changes through the loading screen (the shipped LoadingScreen template over a content
// folder that also holds a small map scene), and the fade image.
#include "shell/change_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../shift/shift_fixture.h"
#include "data/my_constants.h"
#include "platform/base/files.h"
#include "platform/core/singleton.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"
#include "shell/fade.h"
#include "shift/ui_handler_gp.h"

namespace ks::test {
namespace {

// Drives ChangeScene and Fade frame by frame in a test world and checks what the player would see
// and which service calls are made. The scene tests build a loading screen in a named scene, set
// MyConstants::StoreId where the picture matters, call ChangeSceneTo, and then step frames until
// the active scene name changes. Advert calls are recorded with the unscaled clock, so their order
// and timing can be compared with the load. The static StoreId is shared with the code under test:
// it picks the picture and is rewritten by the change. The fade tests sample the image's alpha at
// chosen moments of real time.
struct FakeAds : AdService {
  World* world = nullptr;
  std::vector<std::pair<std::string, double>> calls;
  void Note(const char* what) { calls.emplace_back(what, world->time().unscaledTime); }
  void ShowMediumRectangle() override { Note("ShowMREC"); }
  void HideMediumRectangle() override { Note("HideMREC"); }
  void HideBanner() override { Note("HideBannerAd"); }
};

/// The shipped content with two more scenes: a small map and one that cannot be read.
class MapContent {
 public:
  // Links the shipped entries instead of copying them, but makes "scenes" a real folder and links
  // its files one by one. Were the folder itself a link, the extra scenes below would be written
  // into the shipped content.
  MapContent() {
    namespace fs = std::filesystem;
    const fs::path shipped = ContentFolder();
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "scenes")
        fs::create_symlink(entry.path(), fs::path(dir_.path()) / entry.path().filename());
    fs::create_directories(dir_.File("scenes"));
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
      fs::create_symlink(entry.path(), fs::path(dir_.File("scenes")) / entry.path().filename());
    Write("scenes/MapForTest.json", R"({"objects": [{"name": "MapMarker"}]})");
    // Several tests end in SelectionScreen, so a one-object scene takes its place when the content
    // has none. A shipped one is kept, which means tests can rely on the scene's name but not on
    // what it holds.
    if (!fs::exists(shipped / "scenes" / "SelectionScreen.json"))
      Write("scenes/SelectionScreen.json", R"({"objects": [{"name": "MapMarker"}]})");
    // The list and both objects are left unclosed, so the file exists but fails to parse. That is
    // a different failure from a scene name that has no file at all.
    Write("scenes/Broken.json", R"({"objects": [{"name": "Half")");
  }
  const std::string& path() const { return dir_.path(); }

 private:
  // ASSERT_TRUE returns from the function it is in, which a constructor does not allow, hence this
  // void helper. A failed write is reported, but the constructor carries on with the next one.
  void Write(const char* name, const char* text) {
    ASSERT_TRUE(files::WriteAllAtomic(dir_.File(name), text));
  }
  TempDir dir_;
};

class ChangeSceneTest : public ShiftTest {
 protected:
  void SetUp() override {
    ShiftTest::SetUp();
    // The base set-up comes first because it prepares the world; this then points scene loading at
    // the temporary folder, where MapForTest and Broken can be found.
    world().SetSceneSource(std::make_shared<ContentSceneSource>(content_.path()));
    // Note reads the clock through this pointer, so it has to be set before the world can make its
    // first advert call.
    ads_->world = &world();
    GameServices::Of(world()).ads.Provide(ads_);
  }
  /// The loading screen as a scene called `scene` holds it.
  ChangeScene* Screen(const std::string& scene, int gpId = 1,
                      ChangeScene::SceneName target = ChangeScene::SceneName::SelectionScreen) {
    // The scene begins before the template is instantiated so that the screen belongs to it and
    // goes away with it when the next scene takes over.
    world().BeginScene(scene);
    GameObject* g = Instantiate(world(), "LoadingScreen");
    EXPECT_NE(g, nullptr);
    // A missing template or component gives null here. The function returns a value, so it can
    // only use EXPECT, and a caller would then fail on its first use of the pointer.
    auto* c = g ? g->GetComponent<ChangeScene>() : nullptr;
    if (c) {
      c->GpId = gpId;
      c->sceneName = target;
    }
    return c;
  }
  // Gives the on/off state of the pictures in list order. Restaurant n owns entry n - 1, so store
  // 2 is expected as {false, true, false, false}.
  std::vector<bool> Pictures(ChangeScene* c) {
    std::vector<bool> out;
    for (auto& p : c->LoadingGO)
      out.push_back(p->activeSelf());
    return out;
  }
  /// Runs frames until the scene changes (at most `seconds`), noting the percent text of each.
  std::vector<std::string> RunLoad(ChangeScene* c, double seconds = 5) {
    // The component goes with the old scene during the frame that switches, so a raw pointer would
    // dangle in the check after that frame. The Ref turns false instead.
    Ref<ChangeScene> ref(c);
    std::vector<std::string> shown;
    const std::string from = world().ActiveSceneName();
    // The frame limit ends the loop for a load that never switches: 4 seconds gives 4 / kStep
    // frames. Reaching the limit is no failure here, so callers check the active scene themselves.
    for (int i = 0; i < seconds / TestWorld::kStep && world().ActiveSceneName() == from; ++i) {
      tw_.Frames(1);
      // Text is read after the frame has finished and repeats are dropped. The text of the
      // switching frame itself is missed because its component is already gone.
      if (ref && (shown.empty() || shown.back() != ref->loadingText->text))
        shown.push_back(ref->loadingText->text);
    }
    return shown;
  }

  MapContent content_;
  std::shared_ptr<FakeAds> ads_ = std::make_shared<FakeAds>();
};

// The change without a name goes to the screen's own sceneName. StoreId reads 0 afterwards, yet
// the second picture is on, so the picture must not be chosen from the new value.
TEST_F(ChangeSceneTest, HomeFromARestaurantShowsItsPictureAndSetsTheMapsStore) {
  ChangeScene* c = Screen("BurgerGP", 2);
  MyConstants::StoreId = 2;
  c->ChangeSceneTo();
  EXPECT_EQ(MyConstants::StoreId, 0);
  EXPECT_TRUE(c->LoadingCanvas->activeSelf());
  EXPECT_EQ(Pictures(c), (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(tw_.log().Contains("Scene Name : SelectionScreen"));
  EXPECT_TRUE(tw_.log().Contains("ID : 2 LoadingScreen"));
  // Leaving a restaurant takes its ads down at once.
  ASSERT_GE(ads_->calls.size(), 2u);
  EXPECT_EQ(ads_->calls[0].first, "HideBannerAd");
  EXPECT_EQ(ads_->calls[1].first, "HideMREC");
}

// Opening a restaurant uses the store being entered: StoreId goes from 1 to 4 for SteakGP, and the
// fourth picture lights instead of the first.
TEST_F(ChangeSceneTest, OpeningARestaurantByNameSetsItsStoreBeforeTheLoadStarts) {
  ChangeScene* c = Screen("MapForTest");
  MyConstants::StoreId = 1;
  c->ChangeSceneTo(std::string("SteakGP"));
  EXPECT_EQ(MyConstants::StoreId, 4);
  EXPECT_EQ(Pictures(c), (std::vector<bool>{false, false, false, true}));
  EXPECT_TRUE(ads_->calls.empty());  // the map is no restaurant: nothing hidden at once
  // The next scene is read ahead from the start, but takes over only after the advert.
  tw_.Frames(10);
  EXPECT_TRUE(world().IsLoading());
  EXPECT_EQ(world().ActiveSceneName(), "MapForTest");
}

// The scene and GpId both say 4 while StoreId says 3. The third picture lights, which shows that a
// change by name goes by StoreId and not by GpId.
TEST_F(ChangeSceneTest, OtherNamesKeepTheStoreAndItsPicture) {
  ChangeScene* c = Screen("SteakGP", 4);
  MyConstants::StoreId = 3;
  c->ChangeSceneTo(std::string("MapForTest"));
  EXPECT_EQ(MyConstants::StoreId, 3);
  EXPECT_EQ(Pictures(c), (std::vector<bool>{false, false, true, false}));
}

TEST_F(ChangeSceneTest, TheLoadShowsTheAdThenCountsToAHundredAndSwitches) {
  ChangeScene* c = Screen("DonutGP", 1, ChangeScene::SceneName::SelectionScreen);
  c->ChangeSceneTo(std::string("MapForTest"));
  // What each drawn frame shows: the last frame of the old scene is drawn before it goes.
  Ref<Image> fill = c->fill;
  Ref<Text> percent = c->loadingText;
  // Starts below the lowest fill so that the first drawn frame passes the check that the bar never
  // moves backwards.
  float lastFill = -1;
  std::vector<std::string> percents;
  // The probe runs in the Render phase because reading after Frames(1), as RunLoad does, would
  // miss the final "100%": by then the switch has removed the text.
  world().AddSystem(FramePhase::Render, "probe", [&](World&) {
    if (!fill || !percent) return;
    EXPECT_GE(fill->fillAmount(), lastFill);
    lastFill = fill->fillAmount();
    if (percents.empty() || percents.back() != percent->text) percents.push_back(percent->text);
  });
  const std::string from = world().ActiveSceneName();
  // The five-second limit keeps a stuck load from looping for good; the scene name check below
  // then reports it.
  while (world().ActiveSceneName() == from && world().time().unscaledTime < 5)
    tw_.Frames(1);
  // The probe captures locals of this test by reference, so it has to be removed before they go
  // out of scope.
  world().RemoveSystem("probe");
  EXPECT_FLOAT_EQ(lastFill, 1);
  EXPECT_EQ(world().ActiveSceneName(), "MapForTest");
  EXPECT_NE(tw_.Find("MapMarker"), nullptr);
  // Neighbouring repeats are collapsed, so the list holds the steps of the counter however many
  // frames each one lasts.
  EXPECT_EQ(percents, (std::vector<std::string>{"0%", "33%", "66%", "100%"}));
  // The medium rectangle shows half a second in and goes after two more, when the read-ahead
  // scene takes over.
  ASSERT_EQ(ads_->calls.size(), 3u);
  EXPECT_EQ(ads_->calls[0].first, "ShowMREC");
  EXPECT_NEAR(ads_->calls[0].second, 0.5, 0.05);
  EXPECT_EQ(ads_->calls[1].first, "HideBannerAd");
  EXPECT_EQ(ads_->calls[2].first, "HideMREC");
  EXPECT_NEAR(ads_->calls[2].second, 2.5, 0.05);
}

TEST_F(ChangeSceneTest, ThePausedGameStillLeaves) {
  ChangeScene* c = Screen("DonutGP");
  // With the time scale at 0 a scaled wait would never end. The advert waits and the counter
  // therefore have to run on unscaled time for the scene to change within RunLoad's five seconds.
  world().time().timeScale = 0;
  c->ChangeSceneTo(std::string("MapForTest"));
  RunLoad(c);
  EXPECT_EQ(world().ActiveSceneName(), "MapForTest");
}

TEST_F(ChangeSceneTest, TipsRotateEveryTwoSecondsWithTheirLineBreaks) {
  ChangeScene* c = Screen("DonutGP");
  // A single tip makes the choice predictable. The doubled backslash puts the two characters
  // backslash and n into the string, as the tip data holds them, and showing the tip turns them
  // into a real line break.
  c->Tips = {"Serve the red bars first.\\nThey leave soonest."};
  c->ChangeSceneTo(std::string("MapForTest"));
  Text* tip = c->tipsText.get();
  EXPECT_EQ(tip->text, "Serve the red bars first.\nThey leave soonest.");
  EXPECT_EQ(tip->Lines().size(), 2u);
  // Emptying the text makes the next rotation visible even though the same tip comes back: still
  // empty at 1.9 s, filled again by 2.1 s.
  tip->text.clear();
  tw_.Seconds(1.9);
  EXPECT_EQ(tip->text, "");
  tw_.Seconds(0.2);
  EXPECT_EQ(tip->text, "Serve the red bars first.\nThey leave soonest.");
}

TEST_F(ChangeSceneTest, WithoutTipsTheTipTextIsLeftAlone) {
  ChangeScene* c = Screen("DonutGP");
  c->Tips.clear();
  c->tipsText->text = "keep";
  c->ChangeSceneTo(std::string("MapForTest"));
  EXPECT_EQ(c->tipsText->text, "keep");

  ChangeScene* other = Screen("BurgerGP");
  Text* label = other->tipsText.get();
  label->text = "untouched";
  // The label is fetched before the field is cleared, so it can still be watched. This screen
  // keeps its shipped tips, so it is the missing text and not an empty list that has to be
  // tolerated.
  other->tipsText = nullptr;
  other->GenerateTips();
  other->ChangeSceneTo(std::string("MapForTest"));
  // Runs past the two-second rotation, so the repeating path meets the null text as well as the
  // direct call.
  tw_.Seconds(2.2);
  EXPECT_EQ(label->text, "untouched");
}

TEST_F(ChangeSceneTest, TheShippedTipsAreManyAndReadable) {
  ChangeScene* c = Screen("DonutGP");
  ASSERT_GE(c->Tips.size(), 8u);
  // Reads the tips through GenerateTips, not from the list, because the line breaks are converted
  // on the way to the text. Forty calls give a list of eight or more a fair chance to show its
  // entries.
  for (int i = 0; i < 40; ++i) {
    c->GenerateTips();
    EXPECT_EQ(c->tipsText->text.find("\\n"), std::string::npos) << c->tipsText->text;
    EXPECT_GT(c->tipsText->text.size(), 20u);
  }
}

TEST_F(ChangeSceneTest, ASecondChangeWhileLoadingIsIgnored) {
  ChangeScene* c = Screen("DonutGP");
  c->ChangeSceneTo(std::string("MapForTest"));
  // Taken after the first change has set its store. An accepted BurgerGP would move it to 2, so an
  // unchanged value proves that the second call stopped before touching shared state.
  const int32_t store = MyConstants::StoreId;
  c->ChangeSceneTo(std::string("BurgerGP"));
  // The ignored change moved nothing: the scene that loads reads the store it was meant to.
  EXPECT_EQ(MyConstants::StoreId, store);
  c->ChangeSceneTo();  // the controller's own target, ignored the same way
  EXPECT_EQ(MyConstants::StoreId, store);
  EXPECT_TRUE(tw_.log().Contains(log::Level::Warn, "already changing scene"));
  RunLoad(c);
  EXPECT_EQ(world().ActiveSceneName(), "MapForTest");
}

TEST_F(ChangeSceneTest, ASceneThatCannotBeReadLeavesThePlayerWhereTheyAre) {
  ChangeScene* c = Screen("DonutGP");
  GameObject* marker = world().CreateObject("StillHere");
  c->ChangeSceneTo(std::string("Broken"));
  // The scene never changes, so this runs the full four seconds, well past the 2.5 s at which a
  // good load would switch.
  RunLoad(c, 4);
  EXPECT_EQ(world().ActiveSceneName(), "DonutGP");
  EXPECT_NE(tw_.Find("StillHere"), nullptr);
  // The same address shows that the old scene was kept alive throughout, not torn down and built
  // again.
  EXPECT_EQ(marker, tw_.Find("StillHere"));
  // The canvas has to be hidden again after the failure, or it would go on covering the scene the
  // player stays in.
  EXPECT_FALSE(c->LoadingCanvas->activeSelf());
  EXPECT_TRUE(tw_.log().Contains(log::Level::Error, "Broken.json"));
}

TEST_F(ChangeSceneTest, TheKitchensHomeButtonLeavesThroughItsLoadingScreen) {
  // A tier is chosen before the kitchen scene loads, and one frame runs before the HUD is looked
  // up.
  Choose(MakeTier(Tiers::Type::Customer, 50, 6));
  ASSERT_TRUE(world().LoadScene("BreakfastGP")) << world().LastSceneError();
  tw_.Frames(1);
  auto* hud = world().FindObjectOfType<UIHandlerGP>();
  ASSERT_NE(hud, nullptr);
  data().myUserStats.SetEnergy(3);
  hud->HomeClicked();
  // Takes the screen that the loaded kitchen registered itself. The Screen helper is not used
  // here, so the scene's own wiring is what gets tested.
  auto* c = Singleton<ChangeScene>::Instance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(MyConstants::StoreId, 0);
  EXPECT_TRUE(c->LoadingCanvas->activeSelf());
  EXPECT_EQ(Pictures(c), (std::vector<bool>{false, false, true, false}));
  // Going home costs one energy: 3 becomes 2.
  EXPECT_EQ(data().myUserStats.Energy(), 2);
  RunLoad(c);
  EXPECT_EQ(world().ActiveSceneName(), "SelectionScreen");
}

TEST_F(ChangeSceneTest, TheScreenProvidesTheScenesServiceAndRefusesUnknownScenes) {
  ChangeScene* c = Screen("DonutGP", 1);
  SceneService& scenes = GameServices::Of(world()).scenes.get();
  EXPECT_EQ(&scenes, static_cast<SceneService*>(c));
  // An unknown name is refused by the return value before anything is shown or marked as changing,
  // so the same screen can still take the valid request below.
  EXPECT_FALSE(scenes.ChangeTo(world(), "NoSuchScene"));
  EXPECT_FALSE(c->LoadingCanvas->activeSelf());
  EXPECT_FALSE(c->IsChanging());
  // The result popup's continue asks for the map by name: the kitchen's own change runs.
  MyConstants::StoreId = 1;
  EXPECT_TRUE(scenes.ChangeTo(world(), "SelectionScreen"));
  EXPECT_EQ(MyConstants::StoreId, 0);
  EXPECT_EQ(Pictures(c), (std::vector<bool>{true, false, false, false}));
  RunLoad(c);
  EXPECT_EQ(world().ActiveSceneName(), "SelectionScreen");
}

// Store 0 has no entry, since its index would be 0 - 1. The screen still opens with the four
// pictures off, and the load is not held back.
TEST_F(ChangeSceneTest, NoPictureForTheStoreIsAWarningNotACrash) {
  ChangeScene* c = Screen("MapForTest");
  MyConstants::StoreId = 0;  // back from a restaurant's home button
  c->ChangeSceneTo(std::string("MapForTest"));
  EXPECT_EQ(Pictures(c), (std::vector<bool>(4, false)));
  EXPECT_TRUE(c->LoadingCanvas->activeSelf());
  EXPECT_TRUE(tw_.log().Contains(log::Level::Warn, "no loading picture for restaurant 0"));
}

TEST(ChangeSceneContentCheck, ShippedContentPassesAndMissingPicturesAreReported) {
  std::string shipped;
  EXPECT_TRUE(CheckLoadingScreenContent(ContentFolder(), shipped)) << shipped;
  struct Case {
    const char* label;
    const char* fields;
    const char* expected;
  };
  // Each case breaks one rule in a small template and expects the message for it. Repeating
  // "L/S/A" is accepted, so the first case fails only for the missing fourth entry. Messages count
  // list entries from 0 and restaurants from 1, which is why entry 2 belongs to restaurant 3.
  for (Case c : {
           Case{"three pictures",
                R"("LoadingCanvas": "L/S", "LoadingGO": ["L/S/A", "L/S/A", "L/S/A"])",
                "field 'LoadingGO': no loading picture for restaurant 4 (SteakGP)"},
           Case{"an empty entry",
                R"("LoadingCanvas": "L/S", "LoadingGO": ["L/S/A", null, "L/S/A", "L/S/A"])",
                "field 'LoadingGO': no loading picture for restaurant 2 (BurgerGP)"},
           Case{"a blank picture",
                R"("LoadingCanvas": "L/S", "LoadingGO": ["L/S/A", "L/S/A", "L/S/Blank", 7])",
                "field 'LoadingGO': entry 2 ('Blank') draws no picture for restaurant 3 "
                "(BreakfastGP)"},
           Case{"no screen", R"("LoadingGO": [7, 7, 7, 7])",
                "field 'LoadingCanvas': names no loading screen"},
       }) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("templates/Screens"));
    // The picture under A sits on a child object, so an entry counts as drawing something when a
    // descendant does. B is reached by its id 7 instead of a path, and Blank has an Image without
    // a sprite.
    const std::string text = std::string(R"({"name": "L", "components": [{"type": "ChangeScene",
        "fields": {)") + c.fields +
                             R"(}}], "children": [{"name": "S", "children": [
          {"name": "A", "children": [{"name": "Pic", "components": [{"type": "Image", "fields": {"sprite": "Burger"}}]}]},
          {"id": 7, "name": "B", "components": [{"type": "Image", "fields": {"sprite": "Wine"}}]},
          {"name": "Blank", "components": [{"type": "Image"}]}]}]})";
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("templates/Screens/Loading.json"), text));
    std::string error;
    ASSERT_FALSE(CheckLoadingScreenContent(dir.path(), error)) << c.label;
    EXPECT_NE(
        error.find("content/templates/Screens/Loading.json: object 'L': component ChangeScene: "),
        std::string::npos)
        << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
  }
}

// ---- the fade image ----

class FadeTest : public ::testing::Test {
 protected:
  // The flags are set after AddComponent but before the first frame. Start reads them in that
  // frame, so callers may still change other fields, such as delayAmount, until then.
  Fade* Make(bool delayed = false, bool blinking = false) {
    GameObject* g = tw.world().CreateObject("Fade");
    image = g->AddComponent<Image>();
    image->color = Color{0, 0, 0, 1};
    auto* f = g->AddComponent<Fade>();
    f->delayFadeInStart = delayed;
    f->isImgLoopFadingAnim = blinking;
    return f;
  }
  float Alpha() const { return image->color.a; }
  /// Runs until `t` seconds of real time since the test began.
  void Until(double t) {
    // The small tolerance stops a rounding error in the summed frame times from running one frame
    // too many.
    while (tw.world().time().unscaledTime < t - 1e-6)
      tw.Frames(1);
  }
  TestWorld tw;
  Image* image = nullptr;
};

TEST_F(FadeTest, TheSceneAppearsOutOfBlackOnRealTime) {
  tw.world().time().timeScale = 0.25f;
  Make();
  tw.Frames(1);  // Start: black at once, then clear over 2 s
  // The scale was 0.25 before the first frame, so Start itself puts it back to 1.
  EXPECT_FLOAT_EQ(tw.world().time().timeScale, 1);
  EXPECT_TRUE(tw.log().Contains("IS IMAGE NOT NULL"));
  EXPECT_TRUE(tw.log().Contains("Fade"));
  EXPECT_NEAR(Alpha(), 1, 0.02);
  tw.world().time().timeScale = 0;  // the fade ignores it
  Until(1.0);
  EXPECT_NEAR(Alpha(), 0.5, 0.03);
  Until(2.1);
  EXPECT_NEAR(Alpha(), 0, 0.01);
  EXPECT_FALSE(image->enabled());
}

struct FadeCase {
  const char* label;
  void (Fade::*call)();
  std::vector<std::tuple<double, float, bool>> samples;  ///< seconds after the call, alpha, on
};

// Each form gets a fresh world so that no earlier fade or disabled image carries over. Fades in
// leave the image enabled and fades out disable it at the end. For the combined form, half alpha
// at 1.7 s fits a one-second fade out that begins near 1.2 s and is over by 2.25 s.
TEST_F(FadeTest, EveryFadeFormOnItsOwnClock) {
  for (const FadeCase& c : std::vector<FadeCase>{
           {"in", &Fade::FadeIn, {{0.5, 0.5f, true}, {1.05, 1, true}, {3, 1, true}}},
           {"in fast", &Fade::FadeInFast, {{0.25, 0.5f, true}, {0.55, 1, true}}},
           {"out", &Fade::FadeOut, {{0.5, 0.5f, true}, {1.05, 0, false}}},
           {"out fast", &Fade::FadeOutFast, {{0.25, 0.5f, true}, {0.55, 0, false}}},
           {"in and out",
            &Fade::FadeInFadeOut,
            {{0.5, 0.5f, true}, {1.15, 1, true}, {1.7, 0.5f, true}, {2.25, 0, false}}},
       }) {
    TestWorld local;
    GameObject* g = local.world().CreateObject("Fade");
    auto* img = g->AddComponent<Image>();
    auto* f = g->AddComponent<Fade>();
    // The fade that Start runs lasts 2 s and writes the same alpha, so it has to finish before the
    // tested call begins.
    local.Seconds(2.2);  // the start's fade from black is over
    ASSERT_FALSE(img->enabled()) << c.label;
    local.world().time().timeScale = 0;  // none of these follows the time scale
    const double start = local.world().time().unscaledTime;
    img->SetEnabled(true);  // as a scene shows it before fading it out
    (f->*c.call)();
    for (auto [at, alpha, on] : c.samples) {
      // Time only moves forward, so a case's samples must be listed in ascending order.
      while (local.world().time().unscaledTime < start + at - 1e-6)
        local.Frames(1);
      EXPECT_NEAR(img->color.a, alpha, 0.04) << c.label << " at " << at;
      EXPECT_EQ(img->enabled(), on) << c.label << " at " << at;
    }
  }
}

TEST_F(FadeTest, TheShippedFadeImageClearsTheSceneWithoutTakingTaps) {
  // The presentation types are registered and the content is loaded before the template is
  // instantiated, since the template depends on both.
  PresentationContent::RegisterWithContentChecks();
  tw.UseContent();
  GameObject* g = Instantiate(tw.world(), "ScreenFade");
  ASSERT_NE(g, nullptr);
  // Stored in the fixture's field so that Alpha reads the template's image instead of one built by
  // Make.
  image = g->transform().Find("FadeImage")->gameObject().GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->raycastTarget);
  tw.Frames(1);
  EXPECT_NEAR(Alpha(), 1, 0.02);
  Until(2.1);
  EXPECT_FALSE(image->enabled());
}

TEST_F(FadeTest, TheDelayedStartWaitsBeforeFadingFromBlack) {
  Fade* f = Make(/*delayed=*/true);
  // Make leaves the image opaque, so alpha 0 after one frame shows that Start clears it for the
  // wait. Black then appears at 1 s and the 2 s fade ends at about 3 s, inside the 3.2 s limit.
  f->delayAmount = 1;
  tw.Frames(1);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Until(0.95);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Until(1.1);
  EXPECT_NEAR(Alpha(), 1, 0.1);
  Until(3.2);
  EXPECT_FALSE(image->enabled());
}

// The alpha rises over half a second, stays near 1 briefly and falls again: 0.5 at 0.25 s, 1 at
// 0.6 s and 0.5 at 0.85 s.
TEST_F(FadeTest, TheBlinkingLoopFollowsTheTimeScaleAndStopsWhenAsked) {
  Fade* f = Make(false, /*blinking=*/true);
  tw.Frames(1);
  EXPECT_TRUE(tw.log().Contains("IN ENUM IMAGE LOOP FADE ANIM False"));
  Until(0.25);
  EXPECT_NEAR(Alpha(), 0.5, 0.05);
  Until(0.6);
  EXPECT_NEAR(Alpha(), 1, 0.02);
  Until(0.85);
  EXPECT_NEAR(Alpha(), 0.5, 0.05);
  tw.world().time().timeScale = 0;  // the loop stands still with the game
  const float held = Alpha();
  // Until counts unscaled time, so frames keep running here while the scaled clock stands still.
  Until(2);
  EXPECT_FLOAT_EQ(Alpha(), held);
  tw.world().time().timeScale = 1;
  Until(2.6);
  EXPECT_TRUE(tw.log().Contains("In While Image Fade Anim"));
  // Setting this flag to true is what ends the loop, despite its name. The wait until 5 s gives a
  // pass already under way time to finish before the alpha is sampled.
  f->isFadingImg = true;
  Until(5);
  const float stopped = Alpha();
  Until(7);
  EXPECT_FLOAT_EQ(Alpha(), stopped);
}

}  // namespace
}  // namespace ks::test
