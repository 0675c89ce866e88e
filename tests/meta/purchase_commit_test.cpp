// A purchase takes the price and gives the goods in one write of the save file.
#include <gtest/gtest.h>

#include "../shift/kitchen_fixture.h"
#include "../shift/save_writes.h"
#include "meta/boost_shop.h"
#include "meta/restore_energy.h"
#include "meta/shop_boost_info.h"
#include "meta/store_item_info.h"
#include "platform/presentation/ui.h"

namespace ks::test {
namespace {

using PurchaseCommit = KitchenTest;

// The fryer's first upgrade is paid from a purse holding its cost plus 5 coins, so the single
// write must already show 5 coins beside level 1. A write with just one of the two values would
// let a stopped game keep the goods without the payment, or the reverse.
TEST_F(PurchaseCommit, UpgradeIsOneWriteWithTheCoinsAndTheLevel) {
  MakeStore();
  ASSERT_NE(store_, nullptr);
  MyConstants::StoreId = 1;
  StoreItemInfo* fryer = StoreItem(1, 1);
  country().SetCoins(fryer->upgrade[0].cost + 5);
  // The recorder starts after the coins are set, so its count covers the purchase alone.
  SaveWrites writes;
  ASSERT_TRUE(fryer->OnUpgrade());
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_EQ(writes.Attr(0, "Countries", "Country", "coins", 1), "5");
  EXPECT_EQ(writes.Attr(0, "Store", "StoreItem", "currentLevel", 1), "1");
}

// The click on the card comes before the recorder and the confirmation after it, so the one write
// belongs to the confirmation. It holds 45 - 40 = 5 gems and 1 + 3 = 4 boosts.
TEST_F(PurchaseCommit, BoostIsOneWriteWithTheGemsAndTheCount) {
  GameObject* g = world().CreateObject("Shop");
  auto* shop = g->AddComponent<BoostShop>();
  shop->ShopBoostPurchaseConfirmationPop = world().CreateObject("Confirm", g);
  shop->OutOfGemsPopup = world().CreateObject("OutOfGems", g);
  auto* card = world().CreateObject("Card")->AddComponent<ShopBoostInfo>();
  card->boostName = ShopBoostInfo::BoostName::Dazzler;
  card->cost = 40;
  card->quantity = 3;
  auto& stats = dm_->data.myUserStats;
  stats.SetGems(45);
  stats.SetBoostCount(BoostKind::Dazzler, 1);
  shop->ShopBoostClicked(card);
  SaveWrites writes;
  shop->BoostPurchaseConfirmationCLick();
  ASSERT_EQ(writes.count(), 1u);
  EXPECT_EQ(writes.Stat(0, "Gems"), "5");
  EXPECT_EQ(writes.Stat(0, "DazzlerBoostCount"), "4");
}

TEST_F(PurchaseCommit, RefillIsOneWriteAndNothingIsSoldWhenTheEnergyIsFull) {
  auto* refill = world().CreateObject("Refill")->AddComponent<RestoreEnergy>();
  auto& stats = dm_->data.myUserStats;
  stats.SetGems(120);
  stats.SetEnergy(2);
  {
    // The inner scope ends this recorder before the second refill, which gets its own count from
    // zero. The refill takes 120 - 70 = 50 gems.
    SaveWrites writes;
    refill->RestoreCompleteEnergy();
    ASSERT_EQ(writes.count(), 1u);
    EXPECT_EQ(writes.Stat(0, "Gems"), "70");
    EXPECT_EQ(writes.Stat(0, "Energy"), std::to_string(MyConstants::MaxEnergyCount));
  }
  // Full energy: no gems for energy the player already has.
  refill->gameObject().SetActive(true);
  SaveWrites writes;
  refill->RestoreCompleteEnergy();
  EXPECT_EQ(writes.count(), 0u);
  EXPECT_EQ(stats.Gems(), 70);
  EXPECT_FALSE(refill->gameObject().activeSelf());
}

}  // namespace
}  // namespace ks::test
