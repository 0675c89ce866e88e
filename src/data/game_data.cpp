/*
 * Applies progress changes to the in-memory model and passes them on to the save store. A
 * persisting setter first assigns its plain field, then formats the value as text and hands it to
 * the current SaveStore, addressed by parent, element, attribute and, for list entries, id. The
 * store is looked up at every call, not held by the model, so a setter called on a scratch copy of
 * Data still writes to the current store. The lookups at the end of each group turn 1-based ids
 * into pointers into the model's own vectors, and callers then use the setters on what they get.
 */
#include "data/game_data.h"

#include "data/my_constants.h"
#include "data/save_format.h"
#include "data/save_store.h"
#include "platform/base/log.h"

namespace ks {
namespace {

using C = MyConstants;

// The three write-through forms; each is a no-op when no store is current.
void Persist(std::string_view parent, std::string_view node, std::string_view attribute,
             const std::string& value) {
  if (SaveStore* store = SaveStore::Current())
    store->SaveAttributeValue(parent, node, attribute, value);
}

// The id picks one element among siblings of the same name, so an entry whose id field is wrong
// would write over another entry's progress.
void PersistById(std::string_view parent, std::string_view node, int32_t id,
                 std::string_view attribute, const std::string& value) {
  if (SaveStore* store = SaveStore::Current())
    store->SaveAttributeValueById(parent, node, id, attribute, value);
}

void PersistStat(std::string_view element, int32_t value) {
  Persist(C::UserStatsRoot, element, C::value, save::FormatInt(value));
}

}  // namespace

// Floor rounds towards the past on both sides of 1970: 1999 ms gives second 1, and -1 ms gives
// second -1, where a plain integer division would give 0.
DateTime DateTimeFromMillis(int64_t unixMillis) {
  return std::chrono::floor<std::chrono::seconds>(
      std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(unixMillis)));
}

// ---- Version ----

void Data::Version::SetConfigVersion(float value) {
  configVersion = value;
  Persist(C::Version, C::xmlConfigVersion, C::value, save::FormatFloat(value));
}

// Shares its element with the configuration version and differs only in the attribute, so the two
// setters must keep separate attribute names.
void Data::Version::SetRewardGiven(bool value) {
  rewardGiven = value;
  Persist(C::Version, C::xmlConfigVersion, C::rewardGiven, save::FormatBool(value));
}

// ---- MyUserStats ----

void Data::MyUserStats::SetLastEnergyTimeSaved(DateTime value) {
  lastEnergyTimeSaved = value;
  Persist(C::UserStatsRoot, C::LastEnergyTimeSaved, C::value, save::FormatDateTime(value));
}

void Data::MyUserStats::SetLastCupCakeTimeSaved(DateTime value) {
  lastCupCakeTimeSaved = value;
  Persist(C::UserStatsRoot, C::LastCupCakeTimeSaved, C::value, save::FormatDateTime(value));
}

void Data::MyUserStats::SetIsCupCakeTimerOn(bool value) {
  isCupCakeTimerOn = value;
  Persist(C::UserStatsRoot, C::IsCupCakeTimerOn, C::value, save::FormatBool(value));
}

// Independent of the timer flag although both sit in one element: switching the timer off leaves
// this flag as it was, so a caller that ends or collects a batch sets both.
void Data::MyUserStats::SetCupCakeBatchReady(bool value) {
  cupCakeBatchReady = value;
  Persist(C::UserStatsRoot, C::IsCupCakeTimerOn, C::batchReady, save::FormatBool(value));
}

void Data::MyUserStats::SetGiftBoxDay(int32_t value) {
  giftBoxDay = value;
  Persist(C::UserStatsRoot, C::Gems, C::giftBoxDay, save::FormatInt(value));
}

void Data::MyUserStats::SetEnergy(int32_t value) {
  energy = value;
  PersistStat(C::Energy, value);
}

void Data::MyUserStats::SetGems(int32_t value) {
  gems = value;
  PersistStat(C::Gems, value);
}

// The index is the enum's number, not the row in kBoostKinds: CupCake reads slot 9 although its
// row is the fourth.
int32_t Data::MyUserStats::BoostCount(BoostKind kind) const {
  return IsBoostKind(kind) ? boostCounts[static_cast<size_t>(kind)] : 0;
}

void Data::MyUserStats::SetBoostCount(BoostKind kind, int32_t value) {
  // This check must come before both steps below: the index would run outside the array, and
  // BoostInfo answers an unknown kind with its first row, so the value would land in the
  // Add30Seconds element.
  if (!IsBoostKind(kind)) return;
  boostCounts[static_cast<size_t>(kind)] = value;
  if (kind == BoostKind::CupCake) log::Debug("Setting Cup Cake Boost Count {}", value);
  PersistStat(BoostInfo(kind).saveElement, value);
}

void Data::MyUserStats::SetCupCakeBoostCurrentLevel(int32_t value) {
  _cupCakeBoostCurrentLevel = value;
  log::Debug("Setting Cup Cake Boost Count {}", value);
  Persist(C::UserStatsRoot, C::CupCakeBoostCount, C::currentLevel, save::FormatInt(value));
}

// ---- World ----

void Data::WorldProgress::Country::Stores::StoreItem::SetCurrentUpgradeLevel(int32_t value) {
  currentUpgradeLevel = value;
  // Item ids restart at 1 in each store, so the item's id alone is ambiguous; this longer form
  // also names the store that holds it.
  if (SaveStore* store = SaveStore::Current())
    store->SaveAttributeValueById(C::StoresRoot, C::Store, C::StoreId, C::StoreItem, id,
                                  C::currentLevel, save::FormatInt(value));
}

Data::WorldProgress::Country::Stores::StoreItem* Data::WorldProgress::Country::Stores::Item(
    int32_t itemId) {
  // Zero needs the first test, since it would pass the size test and then index position -1. With
  // 9 items, id 9 gives index 8, while 0 and 10 give nullptr.
  if (itemId < 1 || static_cast<size_t>(itemId) > storeItem.size()) return nullptr;
  return &storeItem[static_cast<size_t>(itemId - 1)];
}

void Data::WorldProgress::Country::Level::SetCurrentTierLevel(int32_t value) {
  currentTierLevel = value;
  PersistById(C::LevelsRoot, C::Level, id, C::currentLevel, save::FormatInt(value));
}

void Data::WorldProgress::Country::Level::SetGotCommentCard(bool value) {
  gotCommentCard = value;
  PersistById(C::LevelsRoot, C::Level, id, C::gotCommentCard, save::FormatBool(value));
}

void Data::WorldProgress::Country::Level::SetIsExtraShift(bool value) {
  isExtraShift = value;
  PersistById(C::LevelsRoot, C::Level, id, C::isExtraShift, save::FormatBool(value));
}

// Stores the amount exactly as given, with no limit or sign check, so callers adding to a balance
// should do the sum with SaturatingAdd first.
void Data::WorldProgress::Country::SetCoins(int32_t value) {
  coins = value;
  PersistById(C::CountriesRoot, C::Country, id, C::coins, save::FormatInt(value));
}

void Data::WorldProgress::Country::SetCurrentLevelNo(int32_t value) {
  currentLevelNo = value;
  PersistById(C::CountriesRoot, C::Country, id, C::currentLevel, save::FormatInt(value));
}

void Data::WorldProgress::Country::SetCommentCardCount(int32_t value) {
  commentCardCount = value;
  PersistById(C::CountriesRoot, C::Country, id, C::commentcardCount, save::FormatInt(value));
}

Data::WorldProgress::Country::Stores* Data::WorldProgress::Country::Store(int32_t storeId) {
  if (storeId < 1 || static_cast<size_t>(storeId) > stores.size()) return nullptr;
  return &stores[static_cast<size_t>(storeId - 1)];
}

// Finds the level by position without comparing its id field, so the list must stay in id order
// with no gaps. The pointer goes stale if the vector is resized.
Data::WorldProgress::Country::Level* Data::WorldProgress::Country::LevelById(int32_t levelId) {
  if (levelId < 1 || static_cast<size_t>(levelId) > levels.size()) return nullptr;
  return &levels[static_cast<size_t>(levelId - 1)];
}

// ---- Achievement ----

void Data::Achievement::SetCurrentCount(int32_t value) {
  currentCount = value;
  PersistById(C::AchievementsRoot, C::Achievement, id, C::currentCount, save::FormatInt(value));
}

// Changes the tier alone; the fully-upgraded and reward flags are separate calls and separate
// writes.
void Data::Achievement::SetCurrentAchievementLevel(int32_t value) {
  currentAchievementLevel = value;
  PersistById(C::AchievementsRoot, C::Achievement, id, C::currentLevel, save::FormatInt(value));
}

void Data::Achievement::SetFullyUpgraded(bool value) {
  fullyUpgraded = value;
  PersistById(C::AchievementsRoot, C::Achievement, id, C::FullyUpgraded, save::FormatBool(value));
}

void Data::Achievement::SetGotReward(bool value) {
  gotReward = value;
  PersistById(C::AchievementsRoot, C::Achievement, id, C::gotReward, save::FormatBool(value));
}

void Data::Achievement::SetIsSingleUpgrade(bool value) {
  isSingleUpgrade = value;
  PersistById(C::AchievementsRoot, C::Achievement, id, C::isSingleUpgrade, save::FormatBool(value));
}

// ---- Data ----

Data::WorldProgress::Country* Data::CurrentCountry() {
  // Subtracting while still signed lets a CountryId of 0 become -1 and be refused before the cast
  // to an unsigned index.
  const int32_t i = C::CountryId - 1;
  if (i < 0 || static_cast<size_t>(i) >= worlds.countries.size()) return nullptr;
  return &worlds.countries[static_cast<size_t>(i)];
}

const Data::WorldProgress::Country* Data::CurrentCountry() const {
  // Casting const away holds only while the other overload does nothing but look up; the result is
  // const again for the caller.
  return const_cast<Data*>(this)->CurrentCountry();
}

Data::Achievement* Data::AchievementById(int32_t achievementId) {
  if (achievementId < 1 || static_cast<size_t>(achievementId) > achievement.size()) return nullptr;
  return &achievement[static_cast<size_t>(achievementId - 1)];
}

}  // namespace ks
