// Lesson steps as the window draws them: the hole of the dimming sits over the control the step
// names, a real click in the hole reaches that control (and ends the step), and the step's
// bubble reads: its text fits its box, stands on a plain fill with a contrast of at least 4.5:1
// and leaves the view nowhere. Set KS_SDL_TEST_SHOTS to a folder to keep the frames as PNGs
// (docs/screenshots/lesson-*.png are taken this way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/tutorial_manager.h"
#include "meta/shift_launcher.h"
#include "meta/store_manager.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/presentation/collider.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/ui.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

// WCAG 2 relative luminance and contrast ratio, as the kitchen layout measures it.
float Channel(float c) {
  // Dark channels take the linear branch and the rest the power curve: 0.02 gives about 0.0015,
  // while 0.5 gives (0.555 / 1.055)^2.4, about 0.214. Inputs are expected in the range 0 to 1.
  return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
  return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Contrast(Color a, Color b) {
  // Sorting by luminance makes the order of the arguments irrelevant. Black against white gives
  // 1.05 / 0.05 = 21, and equal colours give 1. Alpha plays no part here, so callers blend first.
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Shared fixture: Boot has to come first, then either OpenKitchen or a scene load plus OpenWindow.
// The helpers that use Manager() dereference it unchecked, so a test confirms it is not null
// before calling them.
class LessonLook : public WindowTest {
 protected:
  // An ASSERT in a helper returns only from that helper, which is why the tests wrap this call and
  // OpenKitchen in ASSERT_NO_FATAL_FAILURE.
  void Boot() {
    ASSERT_TRUE(UseShippedTables());
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
  }

  // Needs Boot, because DataManager::Instance is dereferenced at once. The level number, store
  // upgrades, shift and StoreId are all set before LoadScene, so the scene comes up with them in
  // place.
  void OpenKitchen(int level) {
    std::string scene, error;
    DataManager::Instance->data.CurrentCountry()->SetCurrentLevelNo(level);
    // The stations as the loading screen leaves them: every store's upgrades read, the
    // level's stations unlocked.
    GameObject* store = Instantiate(world(), std::string_view("UpgradeStore"));
    ASSERT_NE(store, nullptr);
    world().KeepAlive(store);
    world().Step(1.0f / 60);
    store->GetComponent<StoreManager>()->UpdateInfo();
    ASSERT_TRUE(PrimeShift(world(), level, 0, scene, error)) << error;
    // Levels 1 to 10 run with store 1, level 11 and above with store 2.
    MyConstants::StoreId = level >= 11 ? 2 : 1;
    ASSERT_TRUE(world().LoadScene(scene)) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow(content_, 1280, 720));
    Frames(3);
  }

  TutorialManager* Manager() { return TutorialManager::instance.get(); }

  /// The hole of the drawn overlay, on the screen.
  Box Hole(const DrawList& list) {
    // The overlay is matched by object identity, not by path. When it is not drawn, the failure is
    // non-fatal and an empty box goes back, so the caller carries on.
    for (const DrawItem& item : list.ui)
      if (item.object && item.object.get() == &Manager()->transparencyWithSuraakh->gameObject())
        return Bounds(item);
    ADD_FAILURE() << "the overlay is not drawn";
    return {};
  }

  // Gives the collider's screen rectangle, to compare with boxes from the draw list. Offset and
  // size are added to the object's position as they stand, with no scale or rotation applied.
  Box WorldBox(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    Box b;
    auto* box = g ? g->GetComponent<BoxCollider2D>() : nullptr;
    if (!box) {
      ADD_FAILURE() << path << " has no tap area";
      return b;
    }
    Camera* camera = Camera::Main(world());
    const Vec3 c = g->transform().position();
    // The factors of plus and minus a half visit the four corners: with c.x 3, no offset and a
    // width of 2, x is 2 and then 4. Growing the box corner by corner works whichever way the
    // projection orders them.
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        const Vec3 p = camera->WorldToScreenPoint(
            {c.x + box->offset.x + sx * box->size.x, c.y + box->offset.y + sy * box->size.y, c.z});
        b.Add(Vec2{p.x, p.y});
      }
    return b;
  }

  Box UiBox(const std::string& path, const DrawList& list) {
    // One object may own items of several kinds, so only its first Image counts.
    for (const DrawItem& item : list.ui)
      if (item.object && item.object->Path() == path && item.kind == DrawItem::Kind::Image)
        return Bounds(item);
    ADD_FAILURE() << path << " is not drawn";
    return {};
  }

  /// Every text of the lesson fits its box, stays in the view and reads on its fill.
  void ExpectReadableBubble(const DrawList& list) {
    const GameObject* root = &Manager()->gameObject();
    const Display& d = Display::Of(world());
    const Box view{0, 0, d.width, d.height};
    int texts = 0;
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& t = list.ui[i];
      // Only text below the manager's own object is judged; other text in the scene is skipped.
      if (t.kind != DrawItem::Kind::Text || !t.object ||
          !t.object->transform().IsChildOf(root->transform()))
        continue;
      ++texts;
      std::string joined;
      for (size_t l = 0; l < t.lines.size(); ++l)
        joined += (l ? "\n" : "") + t.lines[l];
      // The size is rounded to whole pixels and never goes below 4, so 17.6 is measured at 18.
      const int px = std::max(4, static_cast<int>(std::lround(t.fontSizePixels)));
      // The alignment value is read as a grid of three columns by three rows, counted from the top
      // left: 5 gives column 2 (right) and row 1 (middle).
      const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
      const TextImage& img = window_->drawer().text().Get(
          joined, px, t.font.find("old") != std::string::npos,
          std::max(0, static_cast<int>(t.box.width)), static_cast<TextCache::Align>(column));
      const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
      EXPECT_LE(w, t.box.width + 1) << joined << " is wider than its box";
      EXPECT_LE(h, t.box.height + 1) << joined << " is taller than its box";
      // The column shares out the spare width: with a box at x 100, 200 wide, and text 120 wide,
      // the text starts at 100, 140 or 180.
      const float x = t.box.x + (t.box.width - w) * static_cast<float>(column) * 0.5f;
      // Here y grows upwards, so row 0 touches the upper edge. For a box at y 50, 100 high, and
      // text 40 high, the top is 150, 120 or 90.
      const float top =
          t.box.y + t.box.height - (t.box.height - h) * static_cast<float>(row) * 0.5f;
      const Box ink{x, top - h, x + w, top};
      EXPECT_TRUE(ink.Inside(view)) << joined << " leaves the view";
      // What lies beneath the interface is not sampled, so the fills are blended over both
      // extremes. An opaque fill makes the two results equal; a translucent one has to read over
      // each.
      Color overBlack = Color::Black(), overWhite = Color::White();
      // Only items listed before the text can lie behind it, and they are blended in list order. A
      // fill counts when it covers the middle of the text.
      for (size_t j = 0; j < i; ++j) {
        const DrawItem& f = list.ui[j];
        if (f.kind != DrawItem::Kind::Image || !Bounds(f).Contains(ink.Middle())) continue;
        Color c = f.color;
        if (!f.sprite.empty()) {
          const ArtRegion& region = window_->drawer().art().Find(f.sprite);
          c = {c.r * region.tint.r, c.g * region.tint.g, c.b * region.tint.b, c.a * region.tint.a};
        }
        // Plain source-over blending: a white fill with alpha 0.75 leaves 0.75 over black and 1
        // over white.
        for (Color* under : {&overBlack, &overWhite})
          *under = {c.r * c.a + under->r * (1 - c.a), c.g * c.a + under->g * (1 - c.a),
                    c.b * c.a + under->b * (1 - c.a), 1};
      }
      const float ratio = std::min(Contrast(t.color, overBlack), Contrast(t.color, overWhite));
      EXPECT_GE(ratio, 4.5f) << joined << ": " << ratio << ":1";
    }
    // Zero is accepted, since a step may show no text; callers that need bubbles check texts_
    // themselves.
    EXPECT_LE(texts, 1) << "one bubble shows";
    texts_ = texts;
  }
  // Count from the latest ExpectReadableBubble call, overwritten each time.
  int texts_ = 0;

  // Does nothing unless the environment variable is set. It draws again first, so the picture
  // shows the current state.
  void Keep(const std::string& name) {
    if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
      window_->Draw();
      std::string error;
      EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }
  }

  // Press and release go into separate frames, so the interface sees the button held for one frame
  // before it is let go.
  void ClickAt(Vec2 screen) {
    window_->PushMouse(screen, true);
    window_->RunFrame();
    window_->PushMouse(screen, false);
    window_->RunFrame();
  }
};

struct KitchenStep {
  int level;
  const char* spot;  // the station the first step highlights
  const char* shot;
};

class KitchenLessonLook : public LessonLook, public ::testing::WithParamInterface<KitchenStep> {};

TEST_P(KitchenLessonLook, TheHoleShowsTheStationAndAClickThereTakesTheStep) {
  const KitchenStep& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(c.level));
  ASSERT_NE(Manager(), nullptr);
  ASSERT_TRUE(Manager()->inTutorial);
  window_->Draw();
  const DrawList list = BuildDrawList(world());
  const Box hole = Hole(list);
  const Box station = WorldBox(c.spot);
  // Only the middle of the hole has to lie on the station; the hole itself may be larger.
  EXPECT_TRUE(station.Contains(hole.Middle())) << "the hole is not over " << c.spot;
  ExpectReadableBubble(list);
  Keep(c.shot);

  ClickAt(hole.Middle());
  // The first sequence starts at part 0, so 1 means that exactly one step was taken.
  EXPECT_EQ(Manager()->tutorialSequences[0].currentTutorialPartIndex, 1)
      << "the click in the hole did not reach " << c.spot;
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenLessonLook,
                         ::testing::Values(KitchenStep{1, "FryerBin", "lesson-donut-fryer"},
                                           KitchenStep{11, "BunsBin", "lesson-burger-buns"}),
                         [](const auto& step) {
                           return step.param.level == 1 ? "Donut" : "Burger";
                         });

TEST_F(LessonLook, TheMapsStoreLessonShowsTheUpgradeControlOfLevelFour) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  // The progress flags, level and coins are set before the scene loads, so that they are there
  // when it decides whether to start the lesson.
  MyUtils::SetBool(StringsManager::level1Done, true);
  MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  DataManager::Instance->data.CurrentCountry()->SetCurrentLevelNo(4);
  DataManager::Instance->data.CurrentCountry()->SetCoins(5000);
  ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
  ASSERT_TRUE(OpenWindow(content_, 1280, 720));
  // Waits at most 180 frames and stops as soon as the lesson runs. The null check comes first
  // because the manager may not exist yet.
  for (int i = 0; i < 60 * 3 && !(Manager() && Manager()->inTutorial); ++i)
    Frames(1);
  ASSERT_TRUE(Manager() && Manager()->inTutorial) << "level 4's lesson did not start";
  Frames(30);  // the popup has come in
  window_->Draw();
  const DrawList list = BuildDrawList(world());
  const Box hole = Hole(list);
  const Box upgrade = UiBox("Canvas/TargetLayer/TargetPopup/TargetPanel/UpgradeButton", list);
  EXPECT_TRUE(upgrade.Contains(hole.Middle())) << "the hole is not over the upgrade control";
  ExpectReadableBubble(list);
  Keep("lesson-map-store");

  ClickAt(hole.Middle());
  EXPECT_EQ(Manager()->tutorialSequences[0].currentTutorialPartIndex, 1)
      << "the click in the hole did not open the store";
  EXPECT_TRUE(world().FindByPath("Canvas/StoreLayer/Store1")->activeSelf());
}

// Every step of every lesson and hint of a scene, shown one after the other: its bubble reads.
class EveryLessonStep : public LessonLook, public ::testing::WithParamInterface<int> {};

// The parameter is a kitchen level, with 0 standing for the selection screen.
TEST_P(EveryLessonStep, EveryBubbleFitsAndReads) {
  const int level = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot());
  if (level > 0) {
    ASSERT_NO_FATAL_FAILURE(OpenKitchen(level));
  } else {
    ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow(content_, 1280, 720));
    Frames(3);
  }
  TutorialManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  int bubbles = 0;
  for (int s = 0; s < static_cast<int>(manager->tutorialSequences.size()); ++s) {
    manager->StartTutorial(s);
    // A sequence ends when the tutorial stops or another sequence becomes current; the guard ends
    // the loop after 100 steps if neither happens.
    for (int guard = 0; guard < 100 && manager->inTutorial && manager->currentTutorialIndex == s;
         ++guard) {
      const int part = manager->tutorialSequences[static_cast<size_t>(s)].currentTutorialPartIndex;
      SCOPED_TRACE("sequence " + std::to_string(s) + " part " + std::to_string(part));
      Frames(1);
      window_->Draw();
      ExpectReadableBubble(BuildDrawList(world()));
      bubbles += texts_;
      // Steps are advanced directly rather than by clicks, so no step depends on its control being
      // reachable.
      manager->IncrementCurrentTutorial();
    }
  }
  // Single steps may have no text, so this total keeps the test from passing when hardly any
  // bubble was drawn.
  EXPECT_GT(bubbles, 5);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryLessonStep, ::testing::Values(1, 11, 41, 76, 0),
                         [](const auto& scene) {
                           return scene.param == 1    ? "DonutGP"
                                  : scene.param == 11 ? "BurgerGP"
                                  : scene.param == 41 ? "BreakfastGP"
                                  : scene.param == 76 ? "SteakGP"
                                                      : "SelectionScreen";
                         });

}  // namespace
}  // namespace ks::sdl
