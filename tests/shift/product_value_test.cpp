// What each product of the four kitchens is worth when it is placed: every product reads the
// coin value of a Coins item of its restaurant's store, so none is free.
#include <gtest/gtest.h>

#include "game/upgrade_readers.h"
#include "kitchen_fixture.h"

namespace ks::test {
namespace {

class ProductValueTest : public KitchenTest {};

TEST_F(ProductValueTest, EveryProductIsWorthTheCoinsOfItsCoinsItem) {
  struct Case {
    int store;
    const char* product;
    int coins;  // its Coins item at level 0 (3 coins plus the store's number)
  };
  const Case cases[] = {
      {1, "Donut_DonutRing", 4},
      {1, "Donut_Glazed", 4},
      {1, "Donut_Sprinkled", 4},
      {1, "Donut_Cream", 4},
      {1, "Donut_Choco", 4},
      {1, "Donut_CoffeeSide", 4},
      {2, "Burger_Bun", 5},
      {2, "Burger_CookedPatty", 5},
      {2, "Burger_Cheese", 5},
      {2, "Burger_Lettuce", 5},
      {2, "Burger_FriesSide", 5},
      {2, "Burger_FriesOnPlate", 5},
      {2, "Burger_SodaSide", 5},
      {3, "Breakfast_PancakeStack", 6},
      {3, "Breakfast_FriedEgg", 6},
      {3, "Breakfast_CrispBacon", 6},
      {3, "Breakfast_Syrup", 6},
      {3, "Breakfast_Butter", 6},
      {3, "Breakfast_Toast", 6},
      {3, "Breakfast_JuiceSide", 6},
      {4, "Steak_GrilledSteak", 7},
      {4, "Steak_BakedPotato", 7},
      {4, "Steak_SauteedMushroom", 7},
      {4, "Steak_Pepper", 7},
      {4, "Steak_Gravy", 7},
      {4, "Steak_WineSide", 7},
  };
  ASSERT_NE(MakeStore(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    MyConstants::StoreId = c.store;
    GameObject* g = Instantiate(world(), std::string_view(c.product));
    ASSERT_NE(g, nullptr);
    auto* coins = g->GetComponent<UpgradeCoins>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->CurrentCoinsValue(), c.coins);
    world().DestroyImmediate(g);
  }
}

}  // namespace
}  // namespace ks::test
