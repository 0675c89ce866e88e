/*
 * Upgrade items, their info popup and the kitchen components that read an item's level are run
 * here against a test kitchen. Tests set coins, upgrade levels or card counts directly in the game
 * data, call an item, a popup or a component, then look at the data, the texts, the active flags
 * or the recorded saves. The static MyConstants::StoreId is shared by all of this and says which
 * store an item id belongs to. A refresh of the whole store moves it, so it has to be set again
 * before a component looks up its item.
 */
#include "meta/store_item_info.h"

#include <gtest/gtest.h>

#include "../shift/kitchen_fixture.h"
#include "../shift/save_writes.h"
#include "data/my_constants.h"
#include "game/kitchen_view.h"
#include "game/services.h"
#include "game/upgrade_readers.h"
#include "meta/store_manager.h"
#include "platform/base/files.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"

namespace ks::test {
namespace {

// Every test starts with a built store, StoreId at 1 and fryer_ pointing at item 1 of store 1.
// Tests that need another item or store change this for themselves.
class StoreItemInfoTest : public KitchenTest {
 protected:
  void SetUp() override {
    KitchenTest::SetUp();
    MakeStore();
    ASSERT_NE(store_, nullptr);
    // StoreId is static and outlives a test, so it is set here after MakeStore, whatever value the
    // setup or an earlier test left in it.
    MyConstants::StoreId = 1;
    fryer_ = StoreItem(1, 1);  // the donut fryer: holders and cooking times
  }
  StoreItemInfo* fryer_ = nullptr;
};

// Tries both sides of the price: one coin short must refuse and leave the level at 0, the exact
// price must buy and leave no coins.
TEST_F(StoreItemInfoTest, PurchasableAtExactlyThePriceAndTheBuyIsStored) {
  const int cost = fryer_->upgrade[0].cost;
  country().coins = cost - 1;
  EXPECT_FALSE(fryer_->IsPurchasable());
  // The required amount is the shortfall, not the price: cost - (cost - 1) = 1.
  EXPECT_EQ(fryer_->RequiredAmount(), 1);
  EXPECT_FALSE(fryer_->OnUpgrade());
  EXPECT_EQ(item(1, 1).currentUpgradeLevel, 0);

  country().coins = cost;
  EXPECT_TRUE(fryer_->IsPurchasable());
  int raised = 0;
  auto sub = StoreItemInfo::OnUpdateUI.Subscribe([&] { ++raised; });
  EXPECT_TRUE(fryer_->OnUpgrade());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(country().coins, 0);
  EXPECT_EQ(item(1, 1).currentUpgradeLevel, 1);

  // Both writes reached the save file at once.
  auto text = files::ReadAll(dm_->WritePath());
  // Asserted rather than expected, because the text is dereferenced on the next line.
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("coins=\"0\""), std::string::npos);
}

// "Put coins into kitchen upgrades" counts the coins of every upgrade bought, in the purchase's
// own write, whether or not the achievements panel is open.
TEST_F(StoreItemInfoTest, AnUpgradeCountsItsCoinsTowardToughTechieInItsOwnWrite) {
  auto* popup = world().CreateObject("Popup")->AddComponent<StoreItemInfoDisplay>();
  country().coins = 100000;
  Data::Achievement& techie = *dm_->data.AchievementById(MyConstants::ToughTechie);
  // The count is taken before the purchase, so the checks below hold for any starting value.
  const int before = techie.CurrentCount();
  popup->DisplayInfo(fryer_);
  std::vector<std::pair<int, int>> seen;
  auto sub = StoreItemInfoDisplay::onStoreItemUpgrade.Subscribe(
      [&](int32_t id, int32_t amount) { seen.emplace_back(id, amount); });
  // Created after the popup is filled and just before the click, so that the count below speaks
  // for the purchase alone.
  SaveWrites writes;
  popup->UpgradeOnClick();
  // The item was at level 0 when clicked, so the price paid is that of entry 0, even though the
  // level has moved on by now.
  const int cost = fryer_->upgrade[0].cost;
  EXPECT_EQ(techie.CurrentCount(), before + cost);
  // A single write has to carry both the achievement count and the reduced coins. If they were
  // saved separately, a stop between the two would leave one without the other.
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_EQ(
      writes.Attr(0, "AchievementsRoot", "Achievement", "currentCount", MyConstants::ToughTechie),
      std::to_string(before + cost));
  EXPECT_EQ(writes.Attr(0, "Countries", "Country", "coins", 1), std::to_string(100000 - cost));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, MyConstants::ToughTechie);
}

// The last entry of the upgrade list is the top level. OnUpgrade has to refuse there by itself,
// since the coin test alone would let it through.
TEST_F(StoreItemInfoTest, TopLevelKeepsItsCoinsAndAsksForNothing) {
  const int top = static_cast<int>(fryer_->upgrade.size()) - 1;
  item(1, 1).currentUpgradeLevel = top;
  // Enough coins for the top entry's cost, but there is no level above it to buy.
  country().coins = fryer_->upgrade[top].cost;
  // IsPurchasable still says yes at the top level when the coins cover that entry's cost, so
  // callers can't take it as proof that a higher level exists.
  EXPECT_TRUE(fryer_->IsPurchasable());
  EXPECT_FALSE(fryer_->OnUpgrade());
  EXPECT_EQ(country().coins, fryer_->upgrade[top].cost);
  EXPECT_EQ(item(1, 1).currentUpgradeLevel, top);

  // With fewer coins than the top entry's cost the popup still asks for nothing: there is
  // nothing left to buy.
  country().coins = fryer_->upgrade[top].cost - 5;
  auto* popup = world().CreateObject("Popup")->AddComponent<StoreItemInfoDisplay>();
  // Makes a child of the popup that carries a Text, which is what the popup's text fields need to
  // point at.
  auto text = [&](const char* n) {
    GameObject* g = world().CreateObject(n, &popup->gameObject());
    g->AddComponent<Text>();
    return g;
  };
  popup->requiredText = text("Required");
  popup->upgradeGO = world().CreateObject("Upgrade", &popup->gameObject());
  popup->requiredPanelGO = world().CreateObject("Panel", &popup->gameObject());
  popup->afterQtyGO = world().CreateObject("AfterQty", &popup->gameObject());
  popup->levelText = text("Level");
  popup->DisplayInfo(fryer_);
  // The coins are 5 short of the entry's cost, so a popup that looked only at the coins would ask
  // for 5 here.
  EXPECT_EQ(view::Text(popup->requiredText.get()), "");
  EXPECT_FALSE(popup->requiredPanelGO->activeSelf());
  EXPECT_FALSE(popup->upgradeGO->activeSelf());
  EXPECT_FALSE(popup->afterQtyGO->activeSelf());
  EXPECT_EQ(view::Text(popup->levelText.get()), "Top level");
}

TEST_F(StoreItemInfoTest, LockedItemShowsTheUnlockLevelButStillGetsItsValues) {
  MyConstants::StoreId = 1;
  StoreItemInfo* frother = StoreItem(1, 6);  // unlocks at level 6
  // Guards the premise: if the item were already unlocked at the current level, the text below
  // would prove nothing.
  ASSERT_GT(item(1, 6).unlockInLevel, country().currentLevelNo);
  auto* popup = world().CreateObject("Popup")->AddComponent<StoreItemInfoDisplay>();
  popup->unlockInfoText = world().CreateObject("Unlock", &popup->gameObject());
  popup->unlockInfoText->AddComponent<Text>();
  popup->DisplayInfo(frother);
  EXPECT_EQ(view::Text(popup->unlockInfoText.get()),
            "Reach level " + std::to_string(item(1, 6).unlockInLevel) + " to unlock");
  // UpdateInfo wrote the coin value before the unlock test stopped the list entry.
  EXPECT_EQ(item(1, 6).currentCoinValue, frother->upgrade[0].subItem[0].initAmount);
}

// UpdateInfo goes through the stores using StoreId itself and doesn't restore it: it goes in as 2
// and comes out as 4. Code that refreshes and then reads an item must set StoreId again.
TEST_F(StoreItemInfoTest, RefreshLeavesStoreIdAtTheLastStore) {
  MyConstants::StoreId = 2;
  store_->UpdateInfo();
  EXPECT_EQ(MyConstants::StoreId, 4);
}

// A click on the tab copies its id into StoreId, while SetGameplayID(2) leaves the selected store
// at 3.
TEST_F(StoreItemInfoTest, StoreTabSelectsItsStore) {
  auto* tab = world().CreateObject("Tab")->AddComponent<Store>();
  tab->id = 3;
  tab->OnClick();
  EXPECT_EQ(MyConstants::StoreId, 3);
  tab->SetGameplayID(2);
  EXPECT_EQ(MyConstants::StoreId, 3);
}

// At upgrade level 2 the timer has to give that level's cooking and burn times, and three of the
// four holders have to be shown.
TEST_F(StoreItemInfoTest, QuantityAndTimerLevelGivesHoldersAndTimes) {
  item(1, 1).currentUpgradeLevel = 2;
  // The level is set first, so the refresh can carry that level's values into the item data.
  // StoreId is put back afterwards because the refresh leaves it at 4.
  store_->UpdateInfo();
  MyConstants::StoreId = 1;
  const auto& sub = fryer_->upgrade[2].subItem[1];

  GameObject* stove = world().CreateObject("Stove");
  auto* timer = stove->AddComponent<UpgradeTimer>();
  timer->id = 1;
  EXPECT_EQ(timer->CurrentTimerValue(), sub.initAmount);
  EXPECT_EQ(timer->CurrentBurnTimerValue(), sub.burnTime);

  // The id and the holders are filled in between the two construction calls, so they are in place
  // before the component starts in the frame that follows.
  world().BeginConstruction();
  auto* quantity = stove->AddComponent<UpgradeQuantity>();
  quantity->id = 1;
  for (int i = 0; i < 4; ++i) {
    GameObject* h = world().CreateObject("Holder" + std::to_string(i), stove);
    // Holders start hidden, so the count below includes just those the component switched on.
    h->SetActive(false);
    quantity->holders.push_back(h);
  }
  world().EndConstruction();
  tw_.Frames(1);
  int shown = 0;
  for (auto& h : quantity->holders)
    shown += h->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 3);
}

// With the item at level 1, both components would pick machine 1. UpgradeQuantity does so with a
// list of two, but SetSprite leaves its machines alone until the list has three.
TEST_F(StoreItemInfoTest, MachineLooksNeedTwoForQuantityAndThreeForSprite) {
  item(1, 1).currentUpgradeLevel = 1;
  MyConstants::StoreId = 1;
  auto machines = [&](GameObject* parent, int n) {
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < n; ++i) {
      GameObject* m = world().CreateObject("Machine" + std::to_string(i), parent);
      m->SetActive(false);
      out.push_back(m);
    }
    return out;
  };
  struct Case {
    int machines;
    bool quantitySwitches;
    bool spriteSwitches;
  };
  for (Case c : {Case{2, true, false}, Case{3, true, true}}) {
    world().BeginConstruction();
    GameObject* a = world().CreateObject("A");
    auto* q = a->AddComponent<UpgradeQuantity>();
    q->id = 1;
    q->MachineUpgrades = machines(a, c.machines);
    GameObject* b = world().CreateObject("B");
    b->AddComponent<SpriteRenderer>();
    auto* s = b->AddComponent<SetSprite>();
    s->id = 1;
    s->MachineUpgrades = machines(b, c.machines);
    world().EndConstruction();
    tw_.Frames(1);
    // Checks both the remembered machine and its active flag, since a component could change one
    // without the other.
    EXPECT_EQ(q->CurretnMachine == q->MachineUpgrades[1], c.quantitySwitches) << c.machines;
    EXPECT_EQ(q->MachineUpgrades[1]->activeSelf(), c.quantitySwitches);
    EXPECT_EQ(s->CurretnMachine == s->MachineUpgrades[1], c.spriteSwitches) << c.machines;
    EXPECT_EQ(s->MachineUpgrades[1]->activeSelf(), c.spriteSwitches);
  }
}

// With level 5 reached, a feature that unlocks at 4 appears, a lock for 5 goes away because the
// bound is inclusive, and a lock for 6 stays.
TEST_F(StoreItemInfoTest, UnlocksFollowTheLevelReached) {
  country().currentLevelNo = 5;
  MyConstants::StoreId = 1;
  world().BeginConstruction();
  GameObject* feature = world().CreateObject("Feature");
  // The feature starts inactive, so it is up to the active manager that lists it to switch it on.
  feature->SetActive(false);
  auto* f = feature->AddComponent<UnlockFeature>();
  f->id = 5;  // unlocks at level 4
  auto* manager = world().CreateObject("Unlocks")->AddComponent<UnlockManager>();
  manager->unlockItems.push_back(f);
  GameObject* lockA = world().CreateObject("LockA");
  lockA->AddComponent<Unlock>()->unlockInLevel = 5;
  GameObject* lockB = world().CreateObject("LockB");
  lockB->AddComponent<Unlock>()->unlockInLevel = 6;
  world().EndConstruction();
  tw_.Frames(1);
  EXPECT_TRUE(feature->activeSelf());
  EXPECT_FALSE(lockA->activeSelf());
  EXPECT_TRUE(lockB->activeSelf());
}

// The building stays hidden at 1 of 3 cards and appears at 3 of 3, so reaching the exact number is
// enough. UpdateUIStuff has to be called again after the count changes.
TEST_F(StoreItemInfoTest, RestaurantUnderConstructionCountsCards) {
  auto* r = world().CreateObject("Restaurant")->AddComponent<NewCategoryUnlock>();
  r->cardsNeed = 3;
  r->CardsNeedText_pro = world().CreateObject("Cards");
  r->CardsNeedText_pro->AddComponent<Text>();
  r->buildingGO = world().CreateObject("Building");
  r->buildingGO->SetActive(false);
  country().commentCardCount = 1;
  r->UpdateUIStuff();
  EXPECT_EQ(view::Text(r->CardsNeedText_pro.get()), "1/3");
  EXPECT_FALSE(r->buildingGO->activeSelf());
  country().commentCardCount = 3;
  r->UpdateUIStuff();
  EXPECT_TRUE(r->buildingGO->activeSelf());
}

TEST_F(StoreItemInfoTest, RestaurantUnderConstructionShowsItsCardsPopupOnTheScreen) {
  // Stands in for the screen controller and records each popup it is asked to move in, in order.
  struct Screen : ScreenService {
    std::vector<GameObject*> shown;
    void MoveIn(GameObject* popup) override { shown.push_back(popup); }
  };
  auto* r = world().CreateObject("Restaurant")->AddComponent<NewCategoryUnlock>();
  r->cardsNeed = 3;
  r->cardsNeedText = world().CreateObject("Need");
  r->cardsNeedText->AddComponent<Text>();
  r->FindCardsPopup = world().CreateObject("FindCards");
  country().commentCardCount = 1;
  r->UnderConstructionOnClick();  // no screen controller: the text is set, nothing moves in
  EXPECT_EQ(view::Text(r->cardsNeedText.get()), "You have 1/3 cards");
  auto screen = std::make_shared<Screen>();
  // Provided only after the first click, so the same restaurant is tried without a screen and then
  // with one.
  GameServices::Of(world()).screen.Provide(screen);
  r->UnderConstructionOnClick();
  // One entry, not two: the click made before the screen existed isn't kept and replayed.
  EXPECT_EQ(screen->shown, std::vector<GameObject*>{r->FindCardsPopup.get()});
}

}  // namespace
}  // namespace ks::test
