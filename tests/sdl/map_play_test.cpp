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
#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/presentation.h"
#include "platform/presentation_content.h"
#include "platform/scene_loader.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/scene_drawer.h"
#include "shift/level_manager.h"
#include "test_world.h"

namespace ks::sdl {
namespace {

class MapPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    MyConstants::ResetRuntimeState();
    std::string why;
    if (!DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    World& w = tw_.world();
    const std::string content = PresentationContent::DefaultContentDir();
    w.SetSceneSource(std::make_shared<ContentSceneSource>(content));
    std::string error;
    auto tables = PresentationContent::Load(content, error);
    ASSERT_TRUE(tables) << error;
    w.SetService(tables);
    presentation::Install(w);
    GameObject* boot = w.CreateObject("DataManager");
    dm_ = boot->AddComponent<DataManager>();
    w.KeepAlive(boot);
    // A returning player on level 3 who has won the first shift of levels 1 and 2.
    MyUtils::SetBool(StringsManager::level1Done, true);
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
    auto* country = dm_->_Data.CurrentCountry();
    country->SetCurrentLevelNo(3);
    country->LevelById(1)->SetCurrentTierLevel(1);
    country->LevelById(2)->SetCurrentTierLevel(1);
    ASSERT_TRUE(w.LoadScene("SelectionScreen")) << w.LastSceneError();
    WindowOptions o;
    o.software = true;
    o.hidden = true;
    o.audio = false;
    o.fixedStep = true;
    window_ = GameWindow::Open(w, o, content, error);
    ASSERT_TRUE(window_) << error;
    for (int i = 0; i < 10; ++i)
      window_->RunFrame();
    screen_ = UIHandlerSelection::Instance();
    ASSERT_NE(screen_, nullptr);
  }
  void TearDown() override { MyConstants::ResetRuntimeState(); }

  void Shot(const std::string& name) {
    const char* dir = std::getenv("KS_SDL_TEST_SHOTS");
    if (!dir) return;
    window_->Draw();
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
  }
  Vec2 CentreOf(GameObject* g) {
    const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Click(Vec2 at) {
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
  }

  test::TestWorld tw_;
  DataManager* dm_ = nullptr;
  std::unique_ptr<GameWindow> window_;
  UIHandlerSelection* screen_ = nullptr;
};

TEST_F(MapPlay, DrawsThePinsByProgressAndTheRestaurants) {
  window_->Draw();
  if (window_->drawer().art().HasEmojiFont()) {
    const auto& missing = window_->drawer().art().Missing();
    EXPECT_TRUE(missing.empty()) << missing.front() << " is drawn as a placeholder";
  }
  const DrawList list = BuildDrawList(tw_.world());
  // Pins 1 and 2 show one shift won, pin 3 none; all three are on screen.
  std::set<std::string> pinSprites;
  for (const DrawItem& item : list.ui)
    for (int n : {1, 2, 3})
      if (item.object && item.object.get() == &screen_->PinInfo(n)->gameObject()) {
        pinSprites.insert(std::to_string(n) + ":" + item.sprite);
        EXPECT_TRUE(item.clip) << "pin " << n << " is not clipped by the map's scroll view";
      }
  EXPECT_EQ(pinSprites, (std::set<std::string>{"1:Pin1", "2:Pin1", "3:Pin0"}));
  // The four restaurants are drawn in the world, the front one on top.
  auto* carousel = tw_.world().FindObjectOfType<SelectionHandlerForNew>();
  ASSERT_NE(carousel, nullptr);
  std::set<std::string> restaurants;
  int frontOrder = -1000, otherOrder = -1000;
  for (const DrawItem& item : list.world) {
    if (!item.object || item.object->name != "Wall") continue;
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
  for (int i = 0; i < 40; ++i)
    window_->RunFrame();
  EXPECT_TRUE(UIHandler::IsShown(screen_->TargetPopupGO.get()));
  EXPECT_EQ(screen_->levelNoText->text, "Level 2");
  ASSERT_NE(LevelManager::Instance, nullptr);
  EXPECT_EQ(LevelManager::Instance->currentLevel, 2);
  EXPECT_EQ(LevelManager::Instance->currentTierNo, 1);  // its second shift
  Shot("map-target");
}

TEST_F(MapPlay, AMouseSwipeTurnsTheCarouselOneStep) {
  auto* carousel = tw_.world().FindObjectOfType<SelectionHandlerForNew>();
  ASSERT_NE(carousel, nullptr);
  ASSERT_EQ(carousel->Currentpoint, 0);
  const Vec3 p = Camera::Main(tw_.world())
                     ->WorldToScreenPoint(carousel->Resturents[0]->transform().position());
  window_->PushMouse({p.x, p.y}, true);
  window_->RunFrame();
  window_->PushMouse({p.x - 120, p.y}, false);
  for (int i = 0; i < 90; ++i)
    window_->RunFrame();
  EXPECT_EQ(carousel->Currentpoint, 1);
  EXPECT_NEAR(carousel->RingAngle(), carousel->RotatingPoints[1], 0.01);
  for (const auto& panel : carousel->Panals)
    EXPECT_FALSE(panel->activeSelf()) << "a swipe opened " << panel->name;
  Shot("map-carousel");
}

}  // namespace
}  // namespace ks::sdl
