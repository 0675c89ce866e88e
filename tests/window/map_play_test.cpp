// The map in the window: every picture of it is made, the pins and the carousel are drawn, a
// real mouse click on a pin opens its target popup and a real mouse swipe turns the carousel.
// Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "map_window_fixture.h"
#include "meta/level_info.h"
#include "meta/selection_handler_for_new.h"
#include "meta/shop_boost_info.h"
#include "meta/store_item_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/core/scene_loader.h"
#include "platform/core/singleton.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shift/level_manager.h"

namespace ks::sdl {
namespace {

class MapPlay : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    if (Stopped()) return;
    // A returning player on level 3 who has won the first shift of levels 1 and 2.
    auto* country = dm_->data.CurrentCountry();
    country->SetCurrentLevelNo(3);
    country->LevelById(1)->SetCurrentTierLevel(1);
    country->LevelById(2)->SetCurrentTierLevel(1);
    OpenMap();
  }

  void Click(Vec2 at) {
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
  }

  /// Opens the map again with `level` as the newest level open.
  void Reopen(int level) {
    dm_->data.CurrentCountry()->SetCurrentLevelNo(level);
    OpenMap();
  }
  void ClickOn(const std::string& path) {
    GameObject* g = Find(path);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->activeInHierarchy()) << path << " is hidden";
    Click(CentreOf(g));
  }
  /// What the frame draws of the popup at `path`: its texts (joined lines, each inside the
  /// view) and the objects drawn as pictures.
  struct Drawn {
    std::vector<std::string> texts;
    std::vector<std::string> outside;  ///< texts whose box leaves the view
    std::set<const GameObject*> pictures;
    std::map<const GameObject*, std::string> textOf;
    bool HasText(const std::string& want) const {
      for (const std::string& t : texts)
        if (t.find(want) != std::string::npos) return true;
      return false;
    }
  };
  Drawn DrawnUnder(const std::string& path) {
    Drawn d;
    const GameObject* root = world().FindByPath(path);
    EXPECT_NE(root, nullptr) << path;
    for (const DrawItem& item : BuildDrawList(world()).ui) {
      if (!item.object || !Under(item.object.get(), root)) continue;
      if (item.kind == DrawItem::Kind::Text) {
        std::string joined;
        for (const std::string& l : item.lines)
          joined += (joined.empty() ? "" : " ") + l;
        if (joined.empty()) continue;
        d.texts.push_back(joined);
        d.textOf[item.object.get()] = joined;
        if (!Inside(item.box)) d.outside.push_back(joined);
      } else {
        d.pictures.insert(item.object.get());
      }
    }
    return d;
  }
  /// Every button under `path` that the player can press is drawn inside the view.
  void ExpectButtonsDrawn(const std::string& path, const Drawn& d, size_t atLeast) {
    size_t n = 0;
    for (Button* b : Find(path)->GetComponentsInChildren<Button>()) {
      if (!b->interactable) continue;
      ++n;
      EXPECT_TRUE(d.pictures.count(&b->gameObject())) << b->gameObject().Path() << " not drawn";
      EXPECT_TRUE(Inside(b->GetComponent<RectTransform>()->ScreenRect()))
          << b->gameObject().Path() << " leaves the view";
    }
    EXPECT_GE(n, atLeast) << path;
  }
};

TEST_F(MapPlay, DrawsThePinsByProgressAndTheRestaurants) {
  window_->Draw();
  if (window_->drawer().art().HasEmojiFont()) {
    const auto& missing = window_->drawer().art().Missing();
    EXPECT_TRUE(missing.empty()) << missing.front() << " is drawn as a placeholder";
  }
  const DrawList list = BuildDrawList(world());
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
  auto* carousel = world().FindObjectOfType<SelectionHandlerForNew>();
  ASSERT_NE(carousel, nullptr);
  std::set<std::string> restaurants;
  int frontOrder = -1000, otherOrder = -1000;
  for (const DrawItem& item : list.world) {
    if (!item.object || item.object->name != "Front") continue;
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
    window_->PushMouseMotion({p.x - 15.0f * static_cast<float>(step), p.y});
    window_->RunFrame();
  }
  EXPECT_EQ(carousel->Currentpoint, 1) << "the ring turns while the mouse is still held";
  window_->PushMouse({p.x - 120, p.y}, false);
  Frames(90);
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
    window_->PushMouseMotion({from.x, from.y - 40.0f * static_cast<float>(step)});
    window_->RunFrame();
  }
  window_->PushMouse({from.x, from.y - 400}, false);
  Frames(5);
  EXPECT_GT(scroll->normalizedPosition().y, before);
  EXPECT_FALSE(UIHandler::IsShown(screen_->TargetPopupGO.get()));
  Shot("map-scrolled");
}

// A timed first shift: the popup names the level and the goal, draws the clock marker and no
// other, and its Play and Close buttons are on screen.
TEST_F(MapPlay, TheTargetPopupOfATimedShiftShowsItsGoalAndClock) {
  Reopen(5);
  const std::string panel = "Canvas/TargetLayer/TargetPopup/TargetPanel";
  Click(CentreOf(&screen_->PinInfo(5)->gameObject()));
  Frames(90);
  ASSERT_TRUE(UIHandler::IsShown(screen_->TargetPopupGO.get()));
  ASSERT_NE(LevelManager::Instance, nullptr);
  ASSERT_EQ(LevelManager::Instance->type, MyConstants::TimerType) << "level 5 opens timed";
  const Drawn d = DrawnUnder("Canvas/TargetLayer/TargetPopup");
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  EXPECT_TRUE(d.HasText("Level 5"));
  EXPECT_TRUE(d.HasText(std::to_string(LevelManager::Instance->target)));
  EXPECT_TRUE(d.pictures.count(Find(panel + "/Constraints/Timer"))) << "no clock marker";
  for (const char* other : {"DontBurn", "DontLoseCustomer", "DontTrash"})
    EXPECT_FALSE(d.pictures.count(Find(panel + "/Constraints/" + other))) << other;
  EXPECT_TRUE(d.pictures.count(Find(panel + "/PlayButton")));
  ExpectButtonsDrawn("Canvas/TargetLayer/TargetPopup", d, 2);
  Shot("map-target-timer");
}

// The upgrade store from the target popup's upgrade button: every station is drawn with its
// name or price on screen.
TEST_F(MapPlay, TheUpgradeStoreDrawsItsStations) {
  Reopen(4);
  Click(CentreOf(&screen_->PinInfo(1)->gameObject()));
  Frames(90);
  ClickOn("Canvas/TargetLayer/TargetPopup/TargetPanel/UpgradeButton");
  Frames(90);
  const std::string store = "Canvas/StoreLayer/Store1";
  ASSERT_TRUE(Find(store)->activeInHierarchy());
  const Drawn d = DrawnUnder(store);
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  const auto items = Find(store)->GetComponentsInChildren<StoreItemInfo>();
  ASSERT_FALSE(items.empty());
  for (StoreItemInfo* item : items) {
    EXPECT_TRUE(d.pictures.count(&item->gameObject())) << item->gameObject().Path();
    EXPECT_TRUE(Inside(item->GetComponent<RectTransform>()->ScreenRect()))
        << item->gameObject().Path() << " leaves the view";
  }
  EXPECT_FALSE(d.texts.empty());
  ExpectButtonsDrawn(store, d, items.size());
  Shot("map-store");
}

// The boost shop from the top bar: the boosts for sale are drawn with their prices.
TEST_F(MapPlay, TheBoostShopDrawsItsCardsAndPrices) {
  ClickOn("Canvas/TopBar/ShopButton");
  Frames(90);
  const std::string shop = "Canvas/BoostShopLayer/BoostShopPopup";
  ASSERT_TRUE(Find(shop)->activeInHierarchy());
  const Drawn d = DrawnUnder(shop);
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  const auto cards = Find(shop)->GetComponentsInChildren<ShopBoostInfo>();
  ASSERT_GE(cards.size(), 5u);
  // A card not yet unlocked shows a lock in place of its price; every other shows its price
  // on its buy button.
  size_t priced = 0;
  for (ShopBoostInfo* card : cards) {
    const GameObject* cost = Find(card->gameObject().Path() + "/Offer/BuyButton/Cost");
    if (!d.textOf.count(cost)) continue;
    ++priced;
    EXPECT_EQ(d.textOf.at(cost), std::to_string(card->cost)) << card->gameObject().Path();
    EXPECT_TRUE(d.pictures.count(Find(card->gameObject().Path() + "/Offer/BuyButton")))
        << card->gameObject().Path();
  }
  EXPECT_GE(priced, 4u) << "the first boosts are for sale";
  EXPECT_TRUE(d.HasText("Price doubler"));
  ExpectButtonsDrawn(shop, d, 1);
  Shot("map-boost-shop");
}

// No energy: a click on an open pin draws the out-of-energy popup with its buttons, not the
// target popup.
TEST_F(MapPlay, AClickWithoutEnergyDrawsTheOutOfEnergyPopup) {
  dm_->data.myUserStats.SetEnergy(0);
  Reopen(3);
  Click(CentreOf(&screen_->PinInfo(1)->gameObject()));
  Frames(90);
  const std::string popup = "Canvas/OutOfEnergyLayer/OutOfEnergyPopup";
  ASSERT_TRUE(Find(popup)->activeInHierarchy());
  EXPECT_FALSE(UIHandler::IsShown(screen_->TargetPopupGO.get()));
  const Drawn d = DrawnUnder(popup);
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  EXPECT_FALSE(d.texts.empty());
  EXPECT_TRUE(d.pictures.count(Find(popup + "/VideoButton")));
  ExpectButtonsDrawn(popup, d, 2);
  Shot("map-out-of-energy");
}

}  // namespace
}  // namespace ks::sdl
