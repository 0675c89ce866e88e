#pragma once
// The kinds of boost a player owns in counts, and the one table that says where each kind's
// count lives: its element in the save file, its field in the shipped game data, its tag in the
// old version's currency file and how many a new game starts with.
//
// Adding a kind takes one line in the enum and one row in kBoostKinds; the save file reader and
// writer, the first-run defaults, the shipped-data reader, the old version's import, the
// inventory items and the shop cards all go through the table. What the kind does in a shift
// is the shift's own code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/fields.h"

namespace ks {

/// A kind of boost. The numbers are those of the scene files: the first five are chosen before
/// a shift, the next four are used inside one, and cupcakes are counted the same way.
enum class BoostKind : int32_t {
  PriceDoubler = 0,
  InstaCook = 1,
  BurnProofer = 2,
  Waiter = 3,
  EasyCombo = 4,
  Add3Customers = 5,
  Add30Seconds = 6,
  Dazzler = 7,
  SecondChance = 8,
  CupCake = 9,
  Count,  ///< how many kinds there are; not a kind
};

inline constexpr size_t kBoostKindCount = static_cast<size_t>(BoostKind::Count);

/// Where one kind's owned count lives.
struct BoostKindInfo {
  BoostKind kind;
  std::string_view name;         ///< in scene files and log lines
  std::string_view saveElement;  ///< user-stat element of the save file ("value" is the count)
  std::string_view assetKey;     ///< field of "_MyUserStats" in the shipped game data
  std::string_view legacyTag;    ///< element of the old "CurrencyConfig.dat"; empty: none
  int32_t firstRunCount;         ///< owned when a new game starts
};

/// Every kind once, in the order the save file lists their elements.
inline constexpr std::array<BoostKindInfo, kBoostKindCount> kBoostKinds{{
    // clang-format off
    // kind                      name             save-file element          shipped-data key            old file tag          first run
    {BoostKind::Add30Seconds,  "Add30Seconds",  "Add30SecondsBoostCount",  "_add30SecondsBoostCount",  "ExtraTimerCount",    3},
    {BoostKind::Add3Customers, "Add3Customers", "Add3CustomersBoostCount", "_add3CustomersBoostCount", "ExtraCustomerCount", 3},
    {BoostKind::Dazzler,       "Dazzler",       "DazzlerBoostCount",       "_dazzlerBoostCount",       "DazzlerCount",       3},
    {BoostKind::CupCake,       "CupCake",       "CupCakeBoostCount",       "_cupCakeBoostCount",       "CupCakeCount",       3},
    {BoostKind::BurnProofer,   "BurnProofer",   "BurnProoferBoostCount",   "_burnProoferBoostCount",   "BurnProoferCount",   3},
    {BoostKind::PriceDoubler,  "PriceDoubler",  "PrizeDoublerBoostCount",  "_priceDoublerBoostCount",  "PriceDoublerCount",  3},
    {BoostKind::InstaCook,     "InstaCook",     "InstaCookBoostCount",     "_instaCookBoostCount",     "InstaCookCount",     3},
    {BoostKind::Waiter,        "Waiter",        "WaiterBoostCount",        "_waiterBoostCount",        "",                   3},
    {BoostKind::EasyCombo,     "EasyCombo",     "EasyComboBoostCount",     "_easyComboBoostCount",     "EasyComboCount",     3},
    {BoostKind::SecondChance,  "SecondChance",  "SecondChanceBoostCount",  "_secondChanceBoostCount",  "SecondChanceCount",  3},
    // clang-format on
}};

namespace detail {
constexpr bool EveryBoostKindOnce() {
  for (size_t k = 0; k < kBoostKindCount; ++k) {
    int rows = 0;
    for (const BoostKindInfo& row : kBoostKinds)
      if (static_cast<size_t>(row.kind) == k && !row.name.empty()) ++rows;
    if (rows != 1) return false;
  }
  return true;
}
}  // namespace detail
static_assert(detail::EveryBoostKindOnce(), "kBoostKinds needs exactly one row per BoostKind");

/// The table row of a kind (the first row for a value outside the enum).
constexpr const BoostKindInfo& BoostInfo(BoostKind kind) {
  for (const BoostKindInfo& row : kBoostKinds)
    if (row.kind == kind) return row;
  return kBoostKinds[0];
}

/// True for a value of the enum other than Count.
constexpr bool IsBoostKind(BoostKind kind) {
  return static_cast<int32_t>(kind) >= 0 && static_cast<size_t>(kind) < kBoostKindCount;
}

/// The kinds' names for the scene files (found by argument-dependent lookup).
const EnumNameList& KsEnumNames(BoostKind*);

namespace boosts {
/// The run's owned count of a kind; 0 without a DataManager.
int32_t Owned(BoostKind kind);
/// Sets the run's owned count of a kind (saved at once); nothing happens without a DataManager.
void SetOwned(BoostKind kind, int32_t value);
}  // namespace boosts

}  // namespace ks
