// The map's rewards in the window: the bakery's popups, a star badge's popup and the
// achievements panel are drawn with what the player must read and press, inside the view, and
// the panel scrolls by a real mouse drag and by the wheel. Set KS_SDL_TEST_SHOTS to a folder to
// keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/ui_handler.h"
#include "map_window_fixture.h"
#include "meta/achievement_info.h"
#include "meta/cupcake_info.h"
#include "meta/ui_handler_selection.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/ui.h"

namespace ks::sdl {
namespace {

constexpr const char* kRows = "Canvas/AchievementsLayer/AchievementsPopup/List/Content/Row";

class RewardsLook : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    if (Stopped()) return;
    // Who has had the map's lessons (the store, boosts, energy): none dims the map.
    for (const char* lesson : {"StoreUpgradeTutorialDone", "BoostTutorialDone", "ShopTutorialDone"})
      MyUtils::SetBool(lesson, true);
    // A returning player on level 10 with five comment cards.
    auto* country = dm_->data.CurrentCountry();
    country->SetCurrentLevelNo(10);
    country->SetCommentCardCount(5);
    const int tiers[] = {3, 3, 2, 2, 2, 1, 1, 1, 1, 1};
    for (int level = 1; level <= 10; ++level)
      country->LevelById(level)->SetCurrentTierLevel(tiers[level - 1]);
  }
  void Open() { OpenMap(); }
  DateTime Now() { return DateTimeFromMillis(tw_.utc().NowMillis()); }

  Rect ScreenRect(GameObject* g) { return g->GetComponent<RectTransform>()->ScreenRect(); }
  void ClickOn(const std::string& path, int settle = 60) {
    GameObject* g = Find(path);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->activeInHierarchy()) << path << " is hidden";
    const Vec2 at = CentreOf(g);
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    Frames(settle);
  }
  /// What the frame draws under `path`: its texts and the objects drawn as pictures.
  struct Drawn {
    std::vector<std::string> texts;
    std::vector<std::string> outside;  ///< texts whose box leaves the view
    std::set<const GameObject*> pictures;
    std::vector<DrawItem> items;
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
      d.items.push_back(item);
      if (item.kind == DrawItem::Kind::Text) {
        std::string joined;
        for (const std::string& l : item.lines)
          joined += (joined.empty() ? "" : " ") + l;
        if (joined.empty()) continue;
        d.texts.push_back(joined);
        if (!Inside(item.box)) d.outside.push_back(joined);
      } else {
        d.pictures.insert(item.object.get());
      }
    }
    return d;
  }
  /// Every button under `path` the player can press is drawn inside the view.
  void ExpectButtonsDrawn(const std::string& path, const Drawn& d, size_t atLeast) {
    size_t n = 0;
    for (Button* b : Find(path)->GetComponentsInChildren<Button>()) {
      if (!b->interactable) continue;
      ++n;
      EXPECT_TRUE(d.pictures.count(&b->gameObject())) << b->gameObject().Path() << " not drawn";
      EXPECT_TRUE(Inside(ScreenRect(&b->gameObject())))
          << b->gameObject().Path() << " leaves the view";
    }
    EXPECT_GE(n, atLeast) << path;
  }
};

TEST_F(RewardsLook, TheBakerysUpgradePopupShowsTheBatchAndItsPrice) {
  auto& stats = dm_->data.myUserStats;
  stats.SetCupCakeBoostCurrentLevel(1);
  stats.SetBoostCount(BoostKind::CupCake, 6);
  Open();
  CupCakeInfo* bakery = Find("Canvas/Bakery")->GetComponent<CupCakeInfo>();
  ASSERT_TRUE(Find("Canvas/Bakery/Building")->activeInHierarchy()) << "the bakery is open";
  const CupCakeDetails d = bakery->cupCakeDetails[1];
  // The building with its countdown is drawn in the view.
  const Drawn building = DrawnUnder("Canvas/Bakery");
  EXPECT_TRUE(building.HasText("4h 00m 00s")) << "a fresh batch counts down from four hours";
  EXPECT_TRUE(Inside(ScreenRect(Find("Canvas/Bakery"))));
  ClickOn("Canvas/Bakery/Building/UpgradeSign");
  const std::string pop = "Canvas/CupCakeUpgradeLayer/CupCakeUpgradePopup";
  ASSERT_TRUE(UIHandler::IsShown(Find(pop)));
  const Drawn p = DrawnUnder(pop);
  EXPECT_TRUE(p.outside.empty()) << p.outside.front() << " leaves the view";
  EXPECT_TRUE(p.HasText("You own 6/25 cupcakes"));
  EXPECT_TRUE(p.HasText("Cupcakes a batch"));
  EXPECT_TRUE(p.HasText(std::to_string(d.qtyBefore)));
  EXPECT_TRUE(p.HasText(std::to_string(d.qtyAfter)));
  EXPECT_TRUE(p.HasText(std::to_string(d.costInGems)));
  EXPECT_TRUE(p.pictures.count(Find(pop + "/BuyButton/Gem"))) << "the price shows its gem";
  ExpectButtonsDrawn(pop, p, 2);
  Shot("map-bakery-upgrade");

  // Gems are spent only after a question that names them and the batch they buy.
  stats.SetGems(d.costInGems + 3);
  ClickOn(pop + "/BuyButton");
  const std::string ask = "Canvas/CupCakeConfirmLayer/CupCakeConfirmPopup";
  ASSERT_TRUE(UIHandler::IsShown(Find(ask)));
  EXPECT_EQ(stats.Gems(), d.costInGems + 3);
  EXPECT_EQ(stats.CupCakeBoostCurrentLevel(), 1);
  EXPECT_TRUE(DrawnUnder(ask).HasText("Spend " + std::to_string(d.costInGems) + " gems"));
  ClickOn(ask + "/YesButton");
  EXPECT_EQ(stats.Gems(), 3) << "charged once";
  EXPECT_EQ(stats.CupCakeBoostCurrentLevel(), 2);
}

TEST_F(RewardsLook, AFinishedBatchGlowsAndOffersItsCollection) {
  auto& stats = dm_->data.myUserStats;
  stats.SetLastCupCakeTimeSaved(Now() - std::chrono::hours(5));
  stats.SetIsCupCakeTimerOn(true);
  Open();
  const Drawn d = DrawnUnder("Canvas/Bakery");
  EXPECT_TRUE(d.pictures.count(Find("Canvas/Bakery/Glow")));
  EXPECT_TRUE(d.pictures.count(Find("Canvas/Bakery/Building/CollectButton")));
  EXPECT_TRUE(d.HasText("Collect"));
  EXPECT_FALSE(d.HasText("00h 00m 00s")) << "the countdown gives way to the button";
  Shot("map-bakery-ready");
  const int before = stats.BoostCount(BoostKind::CupCake);
  ClickOn("Canvas/Bakery/Building/CollectButton");
  EXPECT_GT(stats.BoostCount(BoostKind::CupCake), before);
  const Drawn after = DrawnUnder("Canvas/Bakery");
  // The tap says what it gave.
  EXPECT_TRUE(after.HasText("+" + std::to_string(stats.BoostCount(BoostKind::CupCake) - before) +
                            " cupcakes"))
      << ::testing::PrintToString(after.texts);
  EXPECT_FALSE(after.pictures.count(Find("Canvas/Bakery/Glow")));
  EXPECT_TRUE(after.HasText("4h 00m 00s"));
}

TEST_F(RewardsLook, ALockedBakeryNamesTheCardsItNeeds) {
  dm_->data.CurrentCountry()->SetCommentCardCount(1);
  Open();
  const int needed = Find("Canvas/Bakery")->GetComponent<CupCakeInfo>()->cardsNeeded;
  ClickOn("Canvas/Bakery/UnderConstruction");
  const std::string pop = "Canvas/CupCakeLockLayer/CupCakeLockPopup";
  ASSERT_TRUE(UIHandler::IsShown(Find(pop)));
  const Drawn d = DrawnUnder(pop);
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  EXPECT_TRUE(d.HasText("You have 1/" + std::to_string(needed) + " cards"));
  ExpectButtonsDrawn(pop, d, 1);
  Shot("map-bakery-locked");
}

TEST_F(RewardsLook, TheStarPopupNamesTheNextStarAndTheLevelsDone) {
  Open();
  const std::string badge = "Canvas/MapView/MapContent/District1/Header/StarBadge1";
  const Drawn map = DrawnUnder(badge);
  EXPECT_TRUE(map.pictures.count(Find(badge + "/Star"))) << "the badge is drawn";
  ClickOn(badge + "/Star");
  const std::string pop = "Canvas/StarLayer/StarPopup";
  ASSERT_TRUE(UIHandler::IsShown(Find(pop)));
  const Drawn d = DrawnUnder(pop);
  EXPECT_TRUE(d.outside.empty()) << d.outside.front() << " leaves the view";
  EXPECT_TRUE(d.HasText("Next: silver star"));
  EXPECT_TRUE(d.HasText("Win two shifts of every level here for the silver star"));
  EXPECT_FALSE(d.HasText("Silver Star!")) << "reads as won";
  EXPECT_TRUE(d.HasText("Completed 5/10"));
  EXPECT_TRUE(d.pictures.count(Find(pop + "/Star")));
  EXPECT_TRUE(d.pictures.count(Find(pop + "/Pin")));
  ExpectButtonsDrawn(pop, d, 1);
  Shot("map-star");
}

TEST_F(RewardsLook, TheAchievementsPanelShowsItsRowsAndScrollsByDragAndWheel) {
  // Serve 60 whole orders: the row of achievement 4 reaches its first level.
  dm_->data.AchievementById(4)->SetCurrentCount(60);
  Open();
  ClickOn("Canvas/AchievementsButton");
  const std::string panel = "Canvas/AchievementsLayer/AchievementsPopup";
  ASSERT_TRUE(UIHandler::IsShown(Find(panel)));
  GameObject* list = Find(panel + "/List");
  const Rect view = ScreenRect(list);
  const Drawn d = DrawnUnder(panel);
  EXPECT_TRUE(d.HasText("Trophies"));
  // The first rows are drawn with their title, description and count; every drawn item of a
  // row is clipped to the list.
  for (int id : {1, 2, 3, 4}) {
    const std::string row = kRows + std::to_string(id);
    const Data::Achievement* a = dm_->data.AchievementById(id);
    EXPECT_TRUE(d.HasText(a->tagline)) << row;
    EXPECT_TRUE(d.pictures.count(Find(row + "/Bar"))) << row;
  }
  for (const DrawItem& item : d.items)
    if (Under(item.object.get(), Find(panel + "/List/Content"))) {
      EXPECT_TRUE(item.clip) << item.object->Path() << " is not clipped by the list";
    }
  EXPECT_TRUE(d.HasText("Serve 250 whole orders"));
  EXPECT_TRUE(d.HasText("35/250"));
  // Row 4's reward waits: its take-reward button is drawn inside the list.
  GameObject* take = Find(std::string(kRows) + "4/TakeReward");
  EXPECT_TRUE(d.pictures.count(take));
  const Rect takeRect = ScreenRect(take);
  EXPECT_TRUE(takeRect.y >= view.y && takeRect.y + takeRect.height <= view.y + view.height);
  EXPECT_TRUE(d.pictures.count(Find(std::string(kRows) + "4/Bar/Fill"))) << "35 of 250 shows";
  EXPECT_TRUE(d.pictures.count(Find(std::string(kRows) + "4/Trophy")));
  EXPECT_TRUE(d.pictures.count(Find(std::string(kRows) + "4/Star1")));
  EXPECT_TRUE(d.pictures.count(Find(panel + "/CloseButton")));
  Shot("map-achievements");

  // Taking the reward says what it paid, in the button's place, for a moment.
  const int gems = dm_->data.myUserStats.Gems();
  const int coins = dm_->data.CurrentCountry()->Coins();
  ClickOn(std::string(kRows) + "4/TakeReward", 20);
  const int paidGems = dm_->data.myUserStats.Gems() - gems;
  const int paidCoins = dm_->data.CurrentCountry()->Coins() - coins;
  ASSERT_GT(paidGems + paidCoins, 0) << "the reward is paid";
  const std::string note = paidCoins ? "+" + std::to_string(paidCoins) + " coins"
                                     : "+" + std::to_string(paidGems) + " gems";
  EXPECT_TRUE(DrawnUnder(std::string(kRows) + "4").HasText(note));
  Frames(150);
  EXPECT_FALSE(DrawnUnder(std::string(kRows) + "4").HasText(note)) << "the note stays";

  // The last row is below the list until the list scrolls.
  GameObject* last = Find(std::string(kRows) + "18");
  auto* scroll = list->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(view.y - ScreenRect(last).y, 0.0f) << "the last row starts out of view";
  const float top = scroll->normalizedPosition().y;
  // A mouse drag upwards from a row pulls the list along.
  const Vec2 from = CentreOf(Find(std::string(kRows) + "3"));
  window_->PushMouse(from, true);
  window_->RunFrame();
  for (int step = 1; step <= 10; ++step) {
    window_->PushMouseMotion({from.x, from.y + 25.0f * static_cast<float>(step)});
    window_->RunFrame();
  }
  window_->PushMouse({from.x, from.y + 250}, false);
  Frames(5);
  const float dragged = scroll->normalizedPosition().y;
  EXPECT_LT(dragged, top) << "the drag did not scroll the list";
  EXPECT_FALSE(dm_->data.AchievementById(3)->GotReward());
  // The wheel turns it on towards the end.
  window_->PushMouseMotion(CentreOf(list));
  window_->RunFrame();
  for (int i = 0; i < 30; ++i) {
    window_->PushWheel({0, -1});
    window_->RunFrame();
  }
  Frames(5);
  EXPECT_LT(scroll->normalizedPosition().y, dragged) << "the wheel did not scroll the list";
  const Rect lastRect = ScreenRect(last);
  EXPECT_GE(lastRect.y, view.y - 1) << "the last row comes into view";
  const Drawn end = DrawnUnder(panel);
  EXPECT_TRUE(end.HasText(dm_->data.AchievementById(18)->tagline));
  Shot("map-achievements-scrolled");
}

}  // namespace
}  // namespace ks::sdl
