// The map in the window: every picture of it is made, the pins and the carousel are drawn, a
// real mouse click on a pin opens its target popup and a real mouse swipe turns the carousel.
// Set KS_SDL_TEST_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/numbers.h"
#include "data/strings_manager.h"
#include "game/kitchen_view.h"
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
#include "platform/presentation/accessibility.h"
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
  // The clock says how long the shift is, and the goal says it in words.
  const std::string duration = Numbers::SecToString(LevelManager::Instance->countDown);
  EXPECT_EQ(d.textOf.count(Find(panel + "/Constraints/Timer/Duration"))
                ? d.textOf.at(Find(panel + "/Constraints/Timer/Duration"))
                : "",
            duration);
  EXPECT_TRUE(d.HasText(std::to_string(LevelManager::Instance->target) + " ") &&
              d.HasText(" in " + duration))
      << ::testing::PrintToString(d.texts);
  Shot("map-target-timer");
}

// At the largest text the goal's picture stays clear of its number, and a likes tier says what
// earns a like.
TEST_F(MapPlay, TheTargetPopupAtTheLargestTextKeepsItsGoalClearAndExplainsLikes) {
  accessibility::SetTextSizePercent(150);
  // The first likes tier of the map's levels.
  int level = 0, tier = 0;
  for (int n = 1; n <= 40 && !level; ++n)
    if (LevelInfo* pin = screen_->PinInfo(n))
      for (size_t t = 0; t < pin->tiers.size() && !level; ++t)
        if (pin->tiers[t].likes) level = n, tier = static_cast<int>(t);
  ASSERT_GT(level, 0) << "no likes tier in the first 40 levels";
  for (int n = 1; n < level; ++n)
    dm_->data.CurrentCountry()->LevelById(n)->SetCurrentTierLevel(3);
  dm_->data.CurrentCountry()->LevelById(level)->SetCurrentTierLevel(tier);
  Reopen(level);
  screen_->DisplayInfo(screen_->PinInfo(level));
  Frames(90);
  const std::string panel = "Canvas/TargetLayer/TargetPopup/TargetPanel";
  Box icon, number;
  for (const DrawItem& item : BuildDrawList(world()).ui) {
    if (item.object.get() == Find(panel + "/TargetType")) icon = Bounds(item);
    if (item.object.get() == Find(panel + "/Target")) number = Ink(item);
  }
  ASSERT_FALSE(icon.empty());
  ASSERT_FALSE(number.empty());
  EXPECT_FALSE(icon.Overlaps(number)) << "icon " << icon << " covers the goal " << number;
  const Drawn d = DrawnUnder("Canvas/TargetLayer/TargetPopup");
  EXPECT_TRUE(d.HasText("likes it")) << ::testing::PrintToString(d.texts);
  Shot("map-target-likes-150");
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

// The store as a player on level 5 with coins to spend meets it (its lesson behind them): every
// card is a real thing of the donut kitchen drawn as itself, with its name, level, effect and
// price on its button, a locked one with its unlock level beside its lock; a real click buys
// the fryer once, says so for a moment and the popup and the card show the new level at once.
TEST_F(MapPlay, TheStoreSellsItsKitchensThingsAndShowsAPurchaseAtOnce) {
  MyUtils::SetBool("StoreUpgradeTutorialDone", true);
  auto* country = dm_->data.CurrentCountry();
  country->SetCoins(500);
  for (int level = 3; level <= 4; ++level)
    country->LevelById(level)->SetCurrentTierLevel(1);
  Reopen(5);
  Click(CentreOf(&screen_->PinInfo(1)->gameObject()));
  Frames(90);
  ClickOn("Canvas/TargetLayer/TargetPopup/TargetPanel/UpgradeButton");
  Frames(90);
  const std::string store = "Canvas/StoreLayer/Store1";
  ASSERT_TRUE(Find(store)->activeInHierarchy());
  Drawn d = DrawnUnder(store);
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  std::set<std::string> pictures, names;
  StoreItemInfo* fryer = nullptr;
  for (StoreItemInfo* item : Find(store)->GetComponentsInChildren<StoreItemInfo>()) {
    const std::string at = item->gameObject().Path();
    if (item->name == "Fryer") fryer = item;
    EXPECT_TRUE(names.insert(item->name).second) << at << ": a second '" << item->name << "'";
    GameObject* picture = item->sourceImage.get();
    ASSERT_NE(picture, nullptr) << at;
    // A food drawn in layers (sprinkles: coloured dots) may leave its first layer clear.
    EXPECT_TRUE(std::any_of(d.pictures.begin(), d.pictures.end(),
                            [&](const GameObject* g) { return Under(g, picture); }))
        << at << ": no picture";
    const std::string sprite = view::Sprite(picture).name;
    EXPECT_TRUE(pictures.insert(sprite).second) << at << ": '" << sprite << "' drawn twice";
    EXPECT_TRUE(d.HasText(item->name)) << at;
    EXPECT_TRUE(d.HasText(item->effect)) << at;
    const bool locked = item->CurrentLevelNo() < item->UnlockInLevel();
    EXPECT_EQ(d.textOf[item->levelText.get()],
              locked ? "Unlocks at level " + std::to_string(item->UnlockInLevel())
                     : "Level 1 of " + std::to_string(item->upgrade.size()))
        << at;
    if (locked) {
      // The name is printed beside the lock, not over it.
      const Rect lock = item->lockGO->GetComponent<RectTransform>()->ScreenRect();
      const Rect name = Find(at + "/Name")->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(name.x >= lock.x + lock.width || name.x + name.width <= lock.x) << at;
      EXPECT_FALSE(d.textOf.count(item->priceText.get())) << at << ": a price while locked";
    } else {
      EXPECT_EQ(d.textOf[item->priceText.get()], std::to_string(item->upgrade[0].cost)) << at;
      EXPECT_TRUE(d.pictures.count(item->priceGO.get())) << at << ": the price has no button";
    }
  }
  EXPECT_EQ(names.count("Tomato Board") + names.count("Napkin Stand") + names.count("Tip Jar"), 0u);
  ASSERT_NE(fryer, nullptr);
  const int cost = fryer->upgrade[0].cost;
  Shot("map-store-cards");

  ClickOn(fryer->gameObject().Path());
  Frames(60);
  const std::string popup = "Canvas/StoreItemLayer/StoreItemInfoPopup";
  ASSERT_TRUE(Find(popup)->activeInHierarchy());
  d = DrawnUnder(popup);
  EXPECT_TRUE(d.HasText("Fryer"));
  EXPECT_TRUE(d.HasText("Level 1 of 3"));
  EXPECT_TRUE(d.HasText(fryer->effect));
  EXPECT_EQ(d.textOf[Find(popup + "/UpgradeButton/Price")], std::to_string(cost));
  EXPECT_EQ(d.textOf[Find(popup + "/Quantity/QtyBefore")], "1");
  EXPECT_EQ(d.textOf[Find(popup + "/Quantity/AfterQty/QtyAfter")], "2");
  EXPECT_FALSE(d.HasText("Upgraded!"));

  ClickOn(popup + "/UpgradeButton");
  Frames(20);
  EXPECT_EQ(country->Coins(), 500 - cost) << "charged once";
  EXPECT_EQ(fryer->CurrentUpgradeLevel(), 1);
  d = DrawnUnder(popup);
  EXPECT_TRUE(d.HasText("Upgraded!"));
  EXPECT_TRUE(d.HasText("Level 2 of 3"));
  EXPECT_EQ(d.textOf[Find(popup + "/Quantity/QtyBefore")], "2");
  EXPECT_EQ(d.textOf[Find(popup + "/Quantity/AfterQty/QtyAfter")], "3");
  EXPECT_EQ(d.textOf[Find(popup + "/UpgradeButton/Price")], std::to_string(fryer->upgrade[1].cost));
  EXPECT_EQ(view::Text(fryer->levelText.get()), "Level 2 of 3");
  EXPECT_EQ(view::Text(fryer->priceText.get()), std::to_string(fryer->upgrade[1].cost));
  Shot("map-store-upgraded");
  Frames(120);  // the moment passes
  EXPECT_FALSE(DrawnUnder(popup).HasText("Upgraded!"));
  EXPECT_EQ(country->Coins(), 500 - cost);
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

// The shop tells what each boost does and where a locked one unlocks; the confirmation names
// the boost and its price; after a real click on Buy the card, the top bar and the owned count
// agree at once, charged once.
TEST_F(MapPlay, TheShopSaysWhatItSellsAndEveryCountFollowsAPurchase) {
  dm_->data.myUserStats.SetGems(20);
  Reopen(3);
  ClickOn("Canvas/TopBar/ShopButton");
  Frames(90);
  const std::string shop = "Canvas/BoostShopLayer/BoostShopPopup";
  Drawn d = DrawnUnder(shop);
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  ShopBoostInfo* doubler = nullptr;
  for (ShopBoostInfo* card : Find(shop)->GetComponentsInChildren<ShopBoostInfo>()) {
    const std::string at = card->gameObject().Path();
    if (card->boostName == BoostKind::PriceDoubler) doubler = card;
    EXPECT_FALSE(view::Text(Find(at + "/Effect")).empty()) << at;
    EXPECT_TRUE(d.textOf.count(Find(at + "/Effect"))) << at << ": says not what it does";
    const bool locked = 3 < card->BoostUnlockInLevel;
    EXPECT_EQ(d.HasText("Unlocks at level " + std::to_string(card->BoostUnlockInLevel)) &&
                  d.textOf.count(Find(at + "/Lock/Unlock")),
              locked)
        << at;
    EXPECT_EQ(d.textOf.count(&card->costText->gameObject()), locked ? 0u : 1u) << at;
  }
  ASSERT_NE(doubler, nullptr);
  const std::string owned = doubler->gameObject().Path() + "/Owned/Count";
  EXPECT_EQ(d.textOf[Find(owned)], "3");

  ClickOn(doubler->gameObject().Path() + "/Offer/BuyButton");
  Frames(60);
  const std::string confirm = "Canvas/ShopConfirmLayer/ShopConfirmPopup";
  d = DrawnUnder(confirm);
  EXPECT_TRUE(d.HasText("Buy Price doubler × 3?")) << ::testing::PrintToString(d.texts);
  EXPECT_TRUE(d.HasText("For 6 gems (you have 20)")) << ::testing::PrintToString(d.texts);
  Shot("map-shop-confirm");
  ClickOn(confirm + "/ConfirmButton");
  Frames(60);
  EXPECT_EQ(dm_->data.myUserStats.Gems(), 14) << "charged once";
  EXPECT_EQ(dm_->data.myUserStats.BoostCount(BoostKind::PriceDoubler), 6);
  d = DrawnUnder(shop);
  EXPECT_EQ(d.textOf[Find(owned)], "6") << "the card's count follows";
  EXPECT_EQ(view::Text(Find("Canvas/TopBar/PriceDoubler/Qty")), "6");
  EXPECT_EQ(view::Text(Find("Canvas/TopBar/Gems/Qty")), "14");
  Shot("map-shop-bought");
}

// A closing popup takes its texts along as it scales out: no letters float at full size over
// the shrinking panel.
TEST_F(MapPlay, AClosingPopupsTextsShrinkWithIt) {
  ClickOn("Canvas/TopBar/ShopButton");
  Frames(90);
  const std::string shop = "Canvas/BoostShopLayer/BoostShopPopup";
  GameObject* popup = Find(shop);
  ClickOn(shop + "/CloseButton");
  bool looked = false;
  for (int frame = 0; frame < 60 && popup->activeInHierarchy(); ++frame) {
    Frames(1);
    const float scale = popup->transform().localScale.y;
    if (scale > 0.8f || scale <= 0.05f) continue;
    for (const DrawItem& item : BuildDrawList(world()).ui) {
      if (item.kind != DrawItem::Kind::Text || !Under(item.object.get(), popup)) continue;
      const auto* text = item.object->GetComponent<Text>();
      const float full = static_cast<float>(text->fontSize) * 720.0f / 1080.0f;
      EXPECT_LE(item.fontSizePixels, full * scale + 1.0f)
          << item.object->Path() << " at scale " << scale;
      looked = true;
    }
  }
  EXPECT_TRUE(looked) << "no frame of the scale-out was looked at";
}

// The refill shows its price where it is offered; a paid refill closes the out-of-energy popup
// with the refill, so nothing says "Out of energy" over a full bar.
TEST_F(MapPlay, APaidRefillShowsItsPriceAndClosesTheOutOfEnergyPopup) {
  dm_->data.myUserStats.SetEnergy(0);
  dm_->data.myUserStats.SetGems(60);
  Reopen(3);
  Click(CentreOf(&screen_->PinInfo(1)->gameObject()));
  Frames(90);
  const std::string out = "Canvas/OutOfEnergyLayer/OutOfEnergyPopup";
  ASSERT_TRUE(Find(out)->activeInHierarchy());
  const std::string price = std::to_string(MyConstants::RestoreEnergyCostInGems);
  EXPECT_EQ(DrawnUnder(out).textOf[Find(out + "/RefillButton/Price")], price);
  ClickOn(out + "/RefillButton");
  Frames(90);
  const std::string refill = "Canvas/RefillLayer/RefillPopup";
  EXPECT_EQ(DrawnUnder(refill).textOf[Find(refill + "/BuyButton/Price")], price);
  EXPECT_TRUE(DrawnUnder(refill).HasText(price + " gems"));
  ClickOn(refill + "/BuyButton");
  Frames(120);
  EXPECT_EQ(dm_->data.myUserStats.Energy(), MyConstants::MaxEnergyCount);
  EXPECT_EQ(dm_->data.myUserStats.Gems(), 60 - MyConstants::RestoreEnergyCostInGems);
  EXPECT_FALSE(Find(refill)->activeInHierarchy());
  EXPECT_FALSE(Find(out)->activeInHierarchy()) << "Out of energy over a full bar";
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
