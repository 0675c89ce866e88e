// The boost inventory items of the target popup, the shop's boost cards and the shop's buying
// flow, on objects built as the selection screen holds them.
#include "meta/boost.h"

#include <gtest/gtest.h>

#include <string>

#include "../shift/shift_fixture.h"
#include "meta/boost_shop.h"
#include "meta/shop_boost_info.h"

namespace ks::test {
namespace {

// Checks the inventory items, the shop's cards and the buying flow on small hand-built objects
// instead of a loaded scene. Item, Card and Shop create the objects and wire the references; a
// frame then lets the components start and fill in their texts, so tests of the first display set
// the stock before it. Stock and gems live in the user stats, which items and shop share, while a
// chosen boost is a flag on the level manager. Selecting goes through the toggle's listener, and
// charging happens when the consumption event is raised.
class BoostTest : public ShiftTest {
 protected:
  // The base fixture has to come first, since it sets up what the next two lines use. Level 5 is
  // the mark for the lock tests: an unlock level of 5 is open, 6 and above are locked.
  void SetUp() override {
    ShiftTest::SetUp();
    country().SetCurrentLevelNo(5);
    Choose(MakeTier(Tiers::Type::Customer, 50, 6));
  }
  Data::MyUserStats& stats() { return data().myUserStats; }

  /// An inventory item as the target popup holds it: toggle, picture, count text and lock.
  Boost* Item(Boost::BoostName kind, int unlockInLevel = 1, int id = 1) {
    GameObject* g = world().CreateObject("Boost" + std::to_string(id));
    auto* toggle = g->AddComponent<Toggle>();
    // The toggle starts off and not selectable, and the picture starts hidden, so a test that
    // finds them otherwise knows the item itself changed them.
    toggle->SetIsOnWithoutNotify(false);
    toggle->interactable = false;
    GameObject* qty = world().CreateObject("Qty", g);
    GameObject* lock = world().CreateObject("Lock", g);
    GameObject* picture = world().CreateObject("Picture", g);
    picture->SetActive(false);
    auto* b = g->AddComponent<Boost>();
    b->id = id;
    b->unlockInLevel = unlockInLevel;
    b->boostName = kind;
    b->toggle = toggle;
    b->qtyText = qty->AddComponent<Text>();
    b->lockGO = lock;
    b->boostGO = picture;
    // Added last, when the fields that OnClick may need are filled in. The new value is not passed
    // on, so OnClick has to find the state by itself.
    toggle->onValueChanged.AddListener([b](bool) { b->OnClick(); });
    return b;
  }
  // The cost is for the whole pack, not for each piece: cost 40 with quantity 3 means 40 gems for
  // three boosts.
  ShopBoostInfo* Card(ShopBoostInfo::BoostName kind, int cost, int quantity, int unlock = 1) {
    GameObject* g = world().CreateObject("Card");
    auto* c = g->AddComponent<ShopBoostInfo>();
    c->boostName = kind;
    c->cost = cost;
    c->quantity = quantity;
    c->BoostUnlockInLevel = unlock;
    c->LockGO = world().CreateObject("Lock", g);
    c->BoostPanelGO = world().CreateObject("Panel", g);
    c->qtyText = world().CreateObject("Qty", g)->AddComponent<Text>();
    c->costText = world().CreateObject("Cost", g)->AddComponent<Text>();
    c->currentQtyText = world().CreateObject("Owned", g)->AddComponent<Text>();
    return c;
  }
  BoostShop* Shop() {
    GameObject* g = world().CreateObject("Shop");
    auto* s = g->AddComponent<BoostShop>();
    // The popups start closed, so an active one later on was opened by the shop.
    auto popup = [&](const char* name) {
      GameObject* p = world().CreateObject(name, g);
      p->SetActive(false);
      return p;
    };
    s->ShopBoostPurchaseConfirmationPop = popup("Confirm");
    s->OutOfGemsPopup = popup("OutOfGems");
    s->ShopUnlockBoostPop = popup("ShopUnlock");
    s->BoostLockPopup = popup("BoostLock");
    s->boostLockInfoText = world().CreateObject("LockInfo", g)->AddComponent<Text>();
    s->shopBoostUnlockInfoText = world().CreateObject("ShopLockInfo", g)->AddComponent<Text>();
    return s;
  }
};

TEST_F(BoostTest, StartShowsTheOwnedCountAndMakesItSelectable) {
  stats().SetBoostCount(BoostKind::InstaCook, 4);
  // Open but empty: the item shows 0 and cannot be selected, unlike the locked one, which shows
  // its lock.
  stats().SetBoostCount(BoostKind::Waiter, 0);
  Boost* insta = Item(Boost::BoostName::InstaCook, 1, 1);
  Boost* waiter = Item(Boost::BoostName::Waiter, 1, 2);
  Boost* locked = Item(Boost::BoostName::EasyCombo, 9, 3);
  tw_.Frames(1);
  EXPECT_EQ(insta->qtyText->text, "4");
  EXPECT_FALSE(insta->lockGO->activeSelf());
  EXPECT_TRUE(insta->boostGO->activeSelf());
  EXPECT_TRUE(insta->toggle->interactable);
  EXPECT_EQ(waiter->qtyText->text, "0");
  EXPECT_FALSE(waiter->toggle->interactable);
  EXPECT_TRUE(locked->lockGO->activeSelf()) << "level 5 has not reached 9";
  EXPECT_EQ(locked->boostCount, 0);
  EXPECT_FALSE(locked->toggle->interactable);
}

TEST_F(BoostTest, SelectingSetsTheShiftFlagAndHidesTheCount) {
  stats().SetBoostCount(BoostKind::PriceDoubler, 2);
  Boost* b = Item(Boost::BoostName::PriceDoubler);
  tw_.Frames(1);
  // SetIsOn notifies the listeners, so this runs OnClick just as a change of the toggle by the
  // player would.
  b->toggle->SetIsOn(true);
  EXPECT_TRUE(lm_->isPriceDoubler);
  EXPECT_FALSE(b->qtyText->gameObject().activeSelf());
  b->toggle->SetIsOn(false);
  EXPECT_FALSE(lm_->isPriceDoubler);
  EXPECT_TRUE(b->qtyText->gameObject().activeSelf());
}

TEST_F(BoostTest, EachKindSetsItsOwnShiftFlagOnly) {
  struct Flag {
    BoostKind kind;
    // A pointer to a member of LevelManager, so one loop can read each kind's flag through lm_.
    bool LevelManager::*flag;
  };
  const Flag flags[] = {{BoostKind::PriceDoubler, &LevelManager::isPriceDoubler},
                        {BoostKind::InstaCook, &LevelManager::isInstaCook},
                        {BoostKind::BurnProofer, &LevelManager::isBurnProofer},
                        {BoostKind::Waiter, &LevelManager::isWaiter},
                        {BoostKind::EasyCombo, &LevelManager::isEasyCombo}};
  int id = 1;
  for (const Flag& f : flags) {
    stats().SetBoostCount(f.kind, 1);
    Boost* b = Item(f.kind, 1, id++);
    tw_.Frames(1);
    b->toggle->SetIsOn(true);
    // The flag must be true just where both entries are the same one: with Waiter selected,
    // isWaiter is true and the other four are false.
    for (const Flag& other : flags)
      EXPECT_EQ(lm_->*other.flag, &other == &f)
          << EnumName(f.kind) << " / " << EnumName(other.kind);
    // Clears the flag again, otherwise the next round would find two of them set.
    b->toggle->SetIsOn(false);
  }
  // A kind used inside a shift has no flag: its item selects nothing and says so.
  stats().SetBoostCount(BoostKind::Dazzler, 1);
  // After five items the counter stands at 6, so this item gets an id of its own as well.
  Boost* dazzler = Item(BoostKind::Dazzler, 1, id);
  tw_.Frames(1);
  dazzler->toggle->SetIsOn(true);
  for (const Flag& other : flags)
    EXPECT_FALSE(lm_->*other.flag) << EnumName(other.kind);
  EXPECT_TRUE(tw_.log().Contains(log::Level::Warn, "Dazzler is not chosen before a shift"));
}

TEST_F(BoostTest, SelectingWithNoneOwnedOnlyLogs) {
  stats().SetBoostCount(BoostKind::BurnProofer, 0);
  Boost* b = Item(Boost::BoostName::BurnProofer);
  tw_.Frames(1);
  // The toggle is switched from code although the item is not selectable, so the refusal has to
  // come from OnClick's own look at the stock.
  b->toggle->SetIsOn(true);
  EXPECT_FALSE(lm_->isBurnProofer);
  EXPECT_TRUE(tw_.log().Contains("Not Enough Boost!"));
}

TEST_F(BoostTest, ClosingTheTargetPopupClearsToggleAndFlag) {
  stats().SetBoostCount(BoostKind::PriceDoubler, 2);
  Boost* b = Item(Boost::BoostName::PriceDoubler);
  tw_.Frames(1);
  b->toggle->SetIsOn(true);
  // Reset must reach the item too: clearing the flag alone would leave a toggle that looks chosen
  // but has no effect.
  lm_->Reset();
  EXPECT_FALSE(b->toggle->isOn());
  EXPECT_FALSE(lm_->isPriceDoubler);
}

TEST_F(BoostTest, EachSelectedItemIsChargedOncePerShift) {
  stats().SetBoostCount(BoostKind::InstaCook, 3);
  stats().SetBoostCount(BoostKind::Waiter, 3);
  Boost* insta = Item(Boost::BoostName::InstaCook, 1, 1);
  Item(Boost::BoostName::Waiter, 1, 2);
  tw_.Frames(1);
  insta->toggle->SetIsOn(true);
  // The raise stands for the start of the shift and reaches both items, but only the selected one
  // pays: 3 becomes 2.
  UIHandlerSelectionBoostEvents::OnCheckBoostConsumption.Raise();
  EXPECT_EQ(stats().BoostCount(BoostKind::InstaCook), 2);
  EXPECT_EQ(stats().BoostCount(BoostKind::Waiter), 3) << "not selected: not charged";
  // Once paid, the choice is fixed for this shift: the toggle stays on but can no longer be
  // changed.
  EXPECT_FALSE(insta->toggle->interactable);
  EXPECT_TRUE(insta->toggle->isOn());
  UIHandlerSelectionBoostEvents::OnCheckBoostConsumption.Raise();
  EXPECT_EQ(stats().BoostCount(BoostKind::InstaCook), 2)
      << "a later raise in the same shift is free";

  // The next shift starts cleared; chosen again, it is paid again.
  Choose(MakeTier(Tiers::Type::Customer, 50, 6));
  // Refreshes the item by hand for the new shift, since no frame is run here. The choice that
  // follows is charged anew, 2 to 1.
  insta->UpdateUI();
  insta->toggle->SetIsOn(true);
  UIHandlerSelectionBoostEvents::OnCheckBoostConsumption.Raise();
  EXPECT_EQ(stats().BoostCount(BoostKind::InstaCook), 1);
}

TEST_F(BoostTest, ChargingNeverTakesTheStockBelowZero) {
  stats().SetBoostCount(BoostKind::EasyCombo, 1);
  Boost* b = Item(Boost::BoostName::EasyCombo);
  tw_.Frames(1);
  b->toggle->SetIsOn(true);
  // The item was chosen while one was left, so its toggle is still on when the charge comes. The
  // charge must go by the stock of that moment and stop at 0, not reach -1.
  stats().SetBoostCount(BoostKind::EasyCombo, 0);  // spent meanwhile
  UIHandlerSelectionBoostEvents::OnCheckBoostConsumption.Raise();
  EXPECT_EQ(stats().BoostCount(BoostKind::EasyCombo), 0);
}

TEST_F(BoostTest, LockTapExplainsOnlyForItsOwnId) {
  BoostShop* shop = Shop();
  Boost* b = Item(Boost::BoostName::Waiter, 8, 4);
  tw_.Frames(1);
  // The item has id 4, so a call with 3 is meant for another item and must leave the popup closed.
  b->OnLockClick(3);
  EXPECT_FALSE(shop->BoostLockPopup->activeSelf());
  b->OnLockClick(4);
  EXPECT_TRUE(shop->BoostLockPopup->activeSelf());
  EXPECT_EQ(shop->boostLockInfoText->text, "Unlocks at level 8");
}

TEST_F(BoostTest, ShopCardShowsPackPriceAndOwnedCount) {
  stats().SetBoostCount(BoostKind::Dazzler, 7);
  // Unlock level 5 equals the current level and counts as reached; the next card, at 6, is one
  // level short. Together they pin the comparison to "at least".
  ShopBoostInfo* open = Card(ShopBoostInfo::BoostName::Dazzler, 30, 5, 5);
  ShopBoostInfo* locked = Card(ShopBoostInfo::BoostName::SecondChance, 30, 5, 6);
  tw_.Frames(1);
  EXPECT_EQ(open->qtyText->text, "Buy 5");
  EXPECT_EQ(open->costText->text, "30");
  EXPECT_EQ(open->currentQtyText->text, "7");
  EXPECT_FALSE(open->LockGO->activeSelf());
  EXPECT_TRUE(open->BoostPanelGO->activeSelf());
  EXPECT_TRUE(locked->LockGO->activeSelf());
  EXPECT_FALSE(locked->BoostPanelGO->activeSelf());
}

TEST_F(BoostTest, PurchaseAtExactlyTheGemPriceAndOneGemShort) {
  BoostShop* shop = Shop();
  ShopBoostInfo* card = Card(ShopBoostInfo::BoostName::Add30Seconds, 40, 3);
  tw_.Frames(1);
  stats().SetBoostCount(BoostKind::Add30Seconds, 1);
  stats().SetGems(39);
  // Clicking a card only opens the question. Nothing is charged until the confirmation.
  shop->ShopBoostClicked(card);
  EXPECT_TRUE(shop->ShopBoostPurchaseConfirmationPop->activeSelf());
  // With 39 gems against a price of 40 the purchase is refused whole: neither the gems nor the
  // stock change.
  shop->BoostPurchaseConfirmationCLick();
  EXPECT_TRUE(shop->OutOfGemsPopup->activeSelf());
  EXPECT_TRUE(shop->ShopBoostPurchaseConfirmationPop->activeSelf()) << "stays open";
  EXPECT_EQ(stats().Gems(), 39);
  EXPECT_EQ(stats().BoostCount(BoostKind::Add30Seconds), 1);

  stats().SetGems(40);
  // The card is not clicked again: the shop still holds it from before, as the confirmation stayed
  // open. Now 40 - 40 leaves 0 gems, and the stock goes from 1 to 1 + 3 = 4.
  shop->BoostPurchaseConfirmationCLick();
  EXPECT_EQ(stats().Gems(), 0);
  EXPECT_EQ(stats().BoostCount(BoostKind::Add30Seconds), 4);
  EXPECT_FALSE(shop->ShopBoostPurchaseConfirmationPop->activeSelf());
}

TEST_F(BoostTest, EveryKindOfCardRaisesItsOwnCount) {
  BoostShop* shop = Shop();
  // Goes through the kinds by their numbers, 0 to 8, including those used inside a shift. A new
  // kind beyond 8 needs the bound raised to be covered.
  for (int k = 0; k <= 8; ++k) {
    auto kind = static_cast<ShopBoostInfo::BoostName>(k);
    ShopBoostInfo* card = Card(kind, 1, 2);
    // Read first because a kind may start with some in stock, so the check is on the gain of 2 and
    // not on a fixed total.
    const int before = stats().BoostCount(kind);
    // Exactly the price of one pack, set again in each round because the purchase before spent it.
    stats().SetGems(1);
    shop->ShopBoostClicked(card);
    shop->BoostPurchaseConfirmationCLick();
    EXPECT_EQ(stats().BoostCount(kind), before + 2) << EnumName(kind);
  }
}

TEST_F(BoostTest, PurchaseMakesAnEmptyItemSelectableWhileThePopupIsOpen) {
  BoostShop* shop = Shop();
  stats().SetBoostCount(BoostKind::InstaCook, 0);
  Boost* b = Item(Boost::BoostName::InstaCook);
  ShopBoostInfo* card = Card(ShopBoostInfo::BoostName::InstaCook, 10, 3);
  tw_.Frames(1);
  ASSERT_FALSE(b->toggle->interactable);
  stats().SetGems(10);
  shop->ShopBoostClicked(card);
  shop->BoostPurchaseConfirmationCLick();
  // No frame is run after the purchase, so the item must be refreshed by the purchase itself and
  // not on a later update.
  EXPECT_TRUE(b->toggle->interactable);
  EXPECT_EQ(b->qtyText->text, "3");
}

TEST_F(BoostTest, TabAndLockedCardNote) {
  BoostShop* shop = Shop();
  shop->BoostPanelGO = world().CreateObject("BoostSection");
  shop->BoostPanelGO->SetActive(false);
  GameObject* coins = world().CreateObject("CoinsSection");
  // Sections that have to close when the boost section opens, so that one is visible at a time.
  shop->otherSections = {coins};
  shop->boostSectionButton = world().CreateObject("Tab")->AddComponent<Button>();
  shop->OnBoostPopClicked();
  EXPECT_TRUE(shop->BoostPanelGO->activeSelf());
  EXPECT_FALSE(coins->activeSelf());
  // The tab of the section already open is switched off, so it cannot be pressed again.
  EXPECT_FALSE(shop->boostSectionButton->interactable);
  ShopBoostInfo* card = Card(ShopBoostInfo::BoostName::Waiter, 10, 3, 12);
  shop->BoostLockedClicked(card);
  // The level in the note comes from the clicked card, here 12. The shop has a text and popup for
  // this separate from those for a locked inventory item.
  EXPECT_EQ(shop->shopBoostUnlockInfoText->text, "Unlocks at level 12");
  EXPECT_TRUE(shop->ShopUnlockBoostPop->activeSelf());
}

}  // namespace
}  // namespace ks::test
