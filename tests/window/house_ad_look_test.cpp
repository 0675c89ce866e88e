// The house ad's full-screen card as the window draws it over the map: a restaurant's name,
// dishes and line, what the card is for, a countdown and, after it, the close control; every
// text fits its box and stands on its fill with a contrast of at least 4.5:1 (measured as the
// kitchen layout tests measure it), and a real mouse click on the close control ends the video
// and pays its reward. And the rectangle over the loading screen, which covers none of its
// texts. Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/ad_network.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "shell/ads_in_app_manager.h"
#include "shell/change_scene.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

class HouseAdLook : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    AdsInAppManager::userEnteredGameplay = false;
    ASSERT_TRUE(UseShippedTables());
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
    MyUtils::SetBool(AdsInAppManager::kAdsOffKey, false);  // the full schedule
    GameObject* ads = Instantiate(world(), AdsInAppManager::kTemplate);
    ASSERT_NE(ads, nullptr);
    manager_ = ads->GetComponent<AdsInAppManager>();
    manager_->interstitialsFromLevel = 0;
    ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
    Frames(2);
    StepSeconds(5);  // the networks start and load their first ads
    ASSERT_TRUE(
        AdNetworks::House(AdNetworks::Of(world()).mediation)->IsReady(AdFormat::Interstitial));
  }
  void TearDown() override {
    AdsInAppManager::userEnteredGameplay = false;
    WindowTest::TearDown();
  }

  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
      window_->Step(1.0f / 60);
  }
  DrawList Drawn() {
    window_->Draw();
    return BuildDrawList(world());
  }
  Box View() {
    const Display& d = Display::Of(world());
    return {0, 0, d.width, d.height};
  }
  GameObject* Card() {
    return AdNetworks::House(AdNetworks::Of(world()).mediation)->Drawn(AdFormat::Interstitial);
  }

  /// Every text under `root` fits its box, stays in the view, is covered by no later image,
  /// and reads at 4.5:1 on the ad's fills under the middle of its letters (over black and over
  /// white, for whatever shows through a see-through fill).
  void ExpectReadable(const DrawList& list, const GameObject* root, int atLeast = 4) {
    int texts = 0;
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& t = list.ui[i];
      if (t.kind != DrawItem::Kind::Text || !Under(t, root)) continue;
      ++texts;
      Vec2 size;
      const Box ink = Ink(t, &size);
      const std::string what =
          "\"" + (t.lines.empty() ? "" : t.lines[0]) + "\" (" + t.object->Path() + ")";
      EXPECT_LE(size.x, t.box.width + 1) << what << " is wider than its box";
      EXPECT_LE(size.y, t.box.height + 1) << what << " is taller than its box";
      EXPECT_TRUE(ink.Inside(View())) << what << " leaves the view";
      for (size_t j = i + 1; j < list.ui.size(); ++j)
        if (list.ui[j].kind == DrawItem::Kind::Image && Bounds(list.ui[j]).Overlaps(ink, 2))
          ADD_FAILURE() << what << " is covered by " << list.ui[j].object->Path();
      const Vec2 mid{(ink.x0 + ink.x1) / 2, (ink.y0 + ink.y1) / 2};
      Color overBlack = Color::Black(), overWhite = Color::White();
      bool filled = false;
      for (size_t j = 0; j < i; ++j) {
        const DrawItem& f = list.ui[j];
        // The ad's own fills (blended over black and white below): what the scene draws under
        // them does not show through the card.
        if (f.kind != DrawItem::Kind::Image || !Under(f, root) || !Bounds(f).Contains(mid))
          continue;
        const auto paint = Paint(f);
        EXPECT_TRUE(paint) << what << " stands on a picture, not a plain fill";
        if (!paint) continue;
        for (Color* c : {&overBlack, &overWhite})
          *c = {paint->r * paint->a + c->r * (1 - paint->a),
                paint->g * paint->a + c->g * (1 - paint->a),
                paint->b * paint->a + c->b * (1 - paint->a), 1};
        filled = true;
      }
      EXPECT_TRUE(filled) << what << " has no fill under it";
      const float ratio = std::min(Contrast(t.color, overBlack), Contrast(t.color, overWhite));
      EXPECT_GE(ratio, 4.5f) << what << ": " << ratio << ":1";
    }
    EXPECT_GE(texts, atLeast);
  }

  std::string TextsUnder(const DrawList& list, const GameObject* root) {
    std::string all;
    for (const DrawItem& item : list.ui)
      if (item.kind == DrawItem::Kind::Text && Under(item, root))
        for (const auto& l : item.lines)
          all += l + "\n";
    return all;
  }

  AdsInAppManager* manager_ = nullptr;
};

TEST_F(HouseAdLook, TheVideoCardReadsShowsItsCloseAfterThreeSecondsAndAClickPays) {
  int rewards = 0;
  manager_->ShowRewardedAd([&] { ++rewards; }, [] { ADD_FAILURE() << "no video"; });
  Frames(2);
  GameObject* card = Card();
  ASSERT_NE(card, nullptr);
  DrawList list = Drawn();
  std::string texts = TextsUnder(list, card);
  EXPECT_NE(texts.find("Close this ad to collect your reward"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Close in 3"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("Close\n"), std::string::npos) << "no close control yet: " << texts;
  // The dim layer covers the whole view and nothing of the map is drawn after it.
  bool dimmed = false;
  for (const DrawItem& item : list.ui) {
    if (item.object && item.object->name == "Dim" && Under(item, card)) {
      EXPECT_TRUE(View().Inside(Bounds(item), 1)) << "the dim layer leaves part of the view";
      dimmed = true;
    } else if (dimmed && !Under(item, card)) {
      ADD_FAILURE() << item.object->Path() << " is drawn over the card's dim layer";
    }
  }
  EXPECT_TRUE(dimmed);
  // One restaurant: its name, its line and its dishes.
  int names = 0, dishes = 0;
  for (const DrawItem& item : list.ui) {
    if (!Under(item, card) || !item.object) continue;
    names += item.object->name == "Name";
    dishes += item.object->name.rfind("Dish", 0) == 0 && item.kind == DrawItem::Kind::Image;
  }
  EXPECT_EQ(names, 1);
  EXPECT_EQ(dishes, 4);
  ExpectReadable(list, card);

  StepSeconds(3.1);
  list = Drawn();
  texts = TextsUnder(list, card);
  EXPECT_NE(texts.find("Close\n"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("Close in"), std::string::npos) << texts;
  ExpectReadable(list, card);
  if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/house-ad.png", error)) << error;
  }
  EXPECT_EQ(rewards, 0) << "watching alone pays nothing";

  // A real click on the close control.
  GameObject* close = card->GetComponent<HouseAdView>()->closeButton.get();
  ASSERT_NE(close, nullptr);
  const Rect r = close->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  Ref<GameObject> held(card);
  window_->PushMouse(at, true);
  window_->RunFrame();
  window_->PushMouse(at, false);
  Frames(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(held) << "the card is gone";
}

TEST_F(HouseAdLook, TheLoadingScreensRectangleReadsAndCoversNoneOfItsTexts) {
  StepSeconds(2);  // the rectangle is asked for 5 s after the start
  ChangeScene* change = world().FindObjectOfType<ChangeScene>();
  ASSERT_NE(change, nullptr);
  change->ChangeSceneTo("DonutGP");
  StepSeconds(0.7);
  GameObject* rectangle =
      AdNetworks::House(AdNetworks::Of(world()).direct)->Drawn(AdFormat::MediumRectangle);
  ASSERT_NE(rectangle, nullptr);
  ASSERT_TRUE(rectangle->activeSelf());
  const DrawList list = Drawn();
  Box panel;
  for (const DrawItem& item : list.ui)
    if (item.object && item.object->name == "Panel" && Under(item, rectangle)) panel = Bounds(item);
  ASSERT_FALSE(panel.empty()) << "the rectangle is not drawn";
  EXPECT_TRUE(panel.Inside(View())) << "the rectangle leaves the view";
  ExpectReadable(list, rectangle, 2);
  int loadingTexts = 0;
  for (const DrawItem& t : list.ui) {
    if (t.kind != DrawItem::Kind::Text || Under(t, rectangle) || !t.object) continue;
    if (t.object->Path().rfind("LoadingScreen", 0) != 0) continue;
    ++loadingTexts;
    EXPECT_FALSE(Ink(t).Overlaps(panel, 2))
        << "\"" << (t.lines.empty() ? "" : t.lines[0]) << "\" is covered by the rectangle";
  }
  EXPECT_GE(loadingTexts, 3) << "the loading screen's texts are drawn";
  if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/house-ad-rectangle.png", error))
        << error;
  }
}

TEST_F(HouseAdLook, TheBannerStripReadsAlongTheBottom) {
  manager_->ShowBannerAd();
  GameObject* banner = AdNetworks::House(AdNetworks::Of(world()).direct)->Drawn(AdFormat::Banner);
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->activeSelf());
  const DrawList list = Drawn();
  Box strip;
  for (const DrawItem& item : list.ui)
    if (item.object && item.object->name == "Strip" && Under(item, banner)) strip = Bounds(item);
  ASSERT_FALSE(strip.empty());
  EXPECT_NEAR(strip.x0, 0, 1);
  EXPECT_NEAR(strip.x1, View().x1, 1);
  EXPECT_NEAR(strip.y0, 0, 1) << "along the bottom (y up)";
  ExpectReadable(list, banner, 1);
  if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/house-ad-banner.png", error)) << error;
  }
  manager_->HideBannerAd();
  EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace ks::sdl
