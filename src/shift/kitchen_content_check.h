#pragma once
// Content checks of the four kitchens: recipes, dish codes, the customers' orders, the upgrade
// tables and the station readers. Registered with the content checker at start.
#include <string>

namespace ks {

/// Whether the kitchens' designer data of `contentDir` is sound; else false with the first
/// problem, naming the file and the field, in `error`:
/// - a stove, bin or side station needing a plate name that no item of the kitchen leaves, or a
///   dish code that cannot be reached from an empty plate;
/// - an order of a kitchen's level whose dish no recipe of that kitchen makes;
/// - an upgrade table without levels, or a QuantityAndTimer level without its timer sub item;
/// - a sprite array (SetSprite, a raw item's cooked and burned sprites) shorter than the levels
///   its station can reach;
/// - a station reader or a product's UpgradeCoins whose id is outside its restaurant's store;
/// - a product (placed on a plate or made by a side machine) whose UpgradeCoins reads an item
///   that is not a Coins item (no other item has a coin value: the product would pay nothing);
/// - a station whose holders do not match a level its upgrade table sells (level L shows the
///   first L + 1 holders, and must sell that many), or whose tray or machine takes fewer
///   holders than its UpgradeQuantity shows.
bool CheckKitchens(const std::string& contentDir, std::string& error);

/// Adds CheckKitchens to the content checks (done once at start; safe to repeat).
void RegisterKitchenContentChecks();

}  // namespace ks
