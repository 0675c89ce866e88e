// The map in the window: every picture of it is made, the pins and the carousel are drawn, a
// real mouse click on a pin opens its target popup and a real mouse swipe turns the carousel.
// Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "meta/level_info.h"
#include "meta/selection_handler_for_new.h"
#include "meta/ui_handler_selection.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shift/level_manager.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

// These tests put the selection screen in a window with fixed progress, push mouse events into it,
// and check the draw list or the state of the scene's objects. SetUp's order matters: the tables
// and the DataManager are in place and the progress is written before the scene loads, the window
// opens after that, and some frames run before screen_ is fetched. Each test then mixes input with
// frames, since pushed events and animations need frames to take effect.
class MapPlay : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    const std::string& content = UseShippedContent();
    std::string error;
    auto tables = PresentationContent::Load(content, error);
    ASSERT_TRUE(tables) << error;
    world().SetService(tables);
    GameObject* boot = world().CreateObject("DataManager");
    dm_ = boot->AddComponent<DataManager>();
    // dm_ points to a component of this object, so the object has to outlive the scene load below.
    world().KeepAlive(boot);
    // A returning player on level 3 who has won the first shift of levels 1 and 2.
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
    auto* country = dm_->data.CurrentCountry();
    country->SetCurrentLevelNo(3);
    // The tests rely on these values: tier 1 on levels 1 and 2 gives the Pin1 sprites and makes a
    // click on pin 2 open tier 1, while untouched level 3 gives Pin0.
    country->LevelById(1)->SetCurrentTierLevel(1);
    country->LevelById(2)->SetCurrentTierLevel(1);
    ASSERT_TRUE(world().LoadScene("SelectionScreen")) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
    Frames(10);
    screen_ = UIHandlerSelection::Instance();
    ASSERT_NE(screen_, nullptr);
  }

  void Shot(const std::string& name) {
    // Without the variable nothing is drawn or saved here, so no check may depend on a call to
    // Shot.
    const char* dir = std::getenv("KS_SDL_TEST_SHOTS");
    if (!dir) return;
    window_->Draw();
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
  }
  // The object must exist and carry a RectTransform, as neither is checked. A rect at x 100 with
  // width 40 gives x 120.
  Vec2 CentreOf(GameObject* g) {
    const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The frame between press and release lets the window handle them in separate frames, as with a
  // real click.
  void Click(Vec2 at) {
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
  }

  DataManager* dm_ = nullptr;
  UIHandlerSelection* screen_ = nullptr;
};

TEST_F(MapPlay, DrawsThePinsByProgressAndTheRestaurants) {
  window_->Draw();
  // Without an emoji font only this check is left out, and the rest of the test still runs.
  if (window_->drawer().art().HasEmojiFont()) {
    const auto& missing = window_->drawer().art().Missing();
    // The message is evaluated only on failure, when the list has an element, so front() is not
    // called on an empty one.
    EXPECT_TRUE(missing.empty()) << missing.front() << " is drawn as a placeholder";
  }
  const DrawList list = BuildDrawList(world());
  // Pins 1 and 2 show one shift won, pin 3 none; all three are on screen.
  std::set<std::string> pinSprites;
  for (const DrawItem& item : list.ui)
    for (int n : {1, 2, 3})
      if (item.object && item.object.get() == &screen_->PinInfo(n)->gameObject()) {
        // The set folds repeated draws of one pin with the same sprite. A pin that is not drawn,
        // or is drawn with a second sprite, makes the comparison below fail.
        pinSprites.insert(std::to_string(n) + ":" + item.sprite);
        EXPECT_TRUE(item.clip) << "pin " << n << " is not clipped by the map's scroll view";
      }
  EXPECT_EQ(pinSprites, (std::set<std::string>{"1:Pin1", "2:Pin1", "3:Pin0"}));
  // The four restaurants are drawn in the world, the front one on top.
  auto* carousel = world().FindObjectOfType<SelectionHandlerForNew>();
  ASSERT_NE(carousel, nullptr);
  std::set<std::string> restaurants;
  // If no wall of the front restaurant is drawn, frontOrder stays at -1000 and cannot exceed
  // otherOrder, so the final check fails instead of passing by accident.
  int frontOrder = -1000, otherOrder = -1000;
  for (const DrawItem& item : list.world) {
    if (!item.object || item.object->name != "Wall") continue;
    // The wall sits two levels below its restaurant, so the grandparent tells which restaurant it
    // belongs to. Moving walls in the scene's hierarchy breaks this.
    Transform* r = item.object->transform().parent()->parent();
    restaurants.insert(r->gameObject().name);
    if (&r->gameObject() == carousel->Resturents[0].get())
      frontOrder = item.sortingOrder;
    else
      otherOrder = std::max(otherOrder, item.sortingOrder);
  }
  EXPECT_EQ(restaurants.size(), 4u);
  EXPECT_GT(frontOrder, otherOrder);
  Shot("map");
}

TEST_F(MapPlay, AMouseClickOnAPinOpensItsTargetPopup) {
  Click(CentreOf(&screen_->PinInfo(2)->gameObject()));
  // The popup gets 40 frames to open before its state is read.
  Frames(40);
  EXPECT_TRUE(UIHandler::IsShown(screen_->TargetPopupGO.get()));
  EXPECT_EQ(screen_->levelNoText->text, "Level 2");
  ASSERT_NE(LevelManager::Instance, nullptr);
  EXPECT_EQ(LevelManager::Instance->currentLevel, 2);
  EXPECT_EQ(LevelManager::Instance->currentTierNo, 1);  // its second shift
  Shot("map-target");
}

TEST_F(MapPlay, AMouseSwipeTurnsTheCarouselOneStep) {
  auto* carousel = world().FindObjectOfType<SelectionHandlerForNew>();
  ASSERT_NE(carousel, nullptr);
  ASSERT_EQ(carousel->Currentpoint, 0);
  const Vec3 p =
      Camera::Main(world())->WorldToScreenPoint(carousel->Resturents[0]->transform().position());
  // Press, move the mouse to the left in real motion events, release.
  window_->PushMouse({p.x, p.y}, true);
  window_->RunFrame();
  for (int step = 1; step <= 8; ++step) {
    // Each step is 15 further left of the press point, so the eighth reaches p.x - 120. The
    // release below uses the same point and adds no movement of its own.
    window_->PushMouseMotion({p.x - 15.0f * static_cast<float>(step), p.y});
    window_->RunFrame();
  }
  EXPECT_EQ(carousel->Currentpoint, 1) << "the ring turns while the mouse is still held";
  window_->PushMouse({p.x - 120, p.y}, false);
  Frames(90);
  // Still 1 after the release and 90 more frames: letting go must not count as a second step, and
  // the ring has time to come to rest at its angle.
  EXPECT_EQ(carousel->Currentpoint, 1);
  EXPECT_NEAR(carousel->RingAngle(), carousel->RotatingPoints[1], 0.01);
  for (const auto& panel : carousel->Panals)
    EXPECT_FALSE(panel->activeSelf()) << "a swipe opened " << panel->name;
  Shot("map-carousel");
}

TEST_F(MapPlay, AMouseDragScrollsTheMap) {
  auto* scroll = world().FindByPath("Canvas/MapView")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  const float before = scroll->normalizedPosition().y;
  const Vec2 from = CentreOf(world().FindByPath("Canvas/MapView"));
  window_->PushMouse(from, true);
  window_->RunFrame();
  for (int step = 1; step <= 10; ++step) {
    // Ten steps of 40 lower y by 400 in all, which is where the release lands.
    window_->PushMouseMotion({from.x, from.y - 40.0f * static_cast<float>(step)});
    window_->RunFrame();
  }
  window_->PushMouse({from.x, from.y - 400}, false);
  Frames(5);
  EXPECT_GT(scroll->normalizedPosition().y, before);
  // A drag that starts or ends over a pin must not count as a click on it.
  EXPECT_FALSE(UIHandler::IsShown(screen_->TargetPopupGO.get()));
  Shot("map-scrolled");
}

}  // namespace
}  // namespace ks::sdl
