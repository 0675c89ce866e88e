/*
 * Builds the list of boost names for scene files from the kBoostKinds table, and reads and writes
 * owned counts through the current DataManager.
 */
#include "data/boost_kind.h"

#include "data/data_manager.h"

namespace ks {

const EnumNameList& KsEnumNames(BoostKind*) {
  static const EnumNameList names = [] {
    EnumNameList out;
    for (size_t k = 0; k < kBoostKindCount; ++k) {
      const BoostKind kind = static_cast<BoostKind>(k);
      // Follows enum order, not table order: PriceDoubler (0) comes first although its row is
      // sixth.
      out.emplace_back(std::string(BoostInfo(kind).name), static_cast<int64_t>(kind));
    }
    return out;
  }();
  return names;
}

namespace boosts {

int32_t Owned(BoostKind kind) {
  return DataManager::Instance ? DataManager::Instance->data.myUserStats.BoostCount(kind) : 0;
}

void SetOwned(BoostKind kind, int32_t value) {
  if (DataManager::Instance) DataManager::Instance->data.myUserStats.SetBoostCount(kind, value);
}

}  // namespace boosts
}  // namespace ks
