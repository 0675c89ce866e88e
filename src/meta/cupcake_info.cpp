/*
 * Decides whether the bakery is open, how far it is upgraded and how much a batch gives. Progress
 * is not kept in the component: the accessors go to the shared game data on each call, the same
 * stamp and running flag that CupCakeTimer uses. Start or the timer calls OpenAtStart, which runs
 * UpdateUI; an open bakery shows its building and raises the event on which the timer starts a
 * batch. Taps are passed on as events with this bakery as the argument.
 */
#include "meta/cupcake_info.h"

#include <algorithm>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "meta/cupcake_timer.h"
#include "platform/core/component_registry.h"

namespace ks {

KS_REGISTER_COMPONENT(CupCakeInfo);

namespace {

// Null while there is no DataManager; the getters then give zero or false and the setters do
// nothing.
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}
Data::WorldProgress::Country* Country() {
  return DataManager::Instance ? DataManager::Instance->data.CurrentCountry() : nullptr;
}
void Show(const Ref<GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}

}  // namespace

void CupCakeDetails::Fields(FieldVisitor& v) {
  v("costInGems", costInGems, Range{0, 1000000});
  v("productionTime", productionTime);
  v("qtyBefore", qtyBefore, Range{0, 1000});
  v("qtyAfter", qtyAfter, Range{0, 1000});
}

void CupCakeInfo::DeclareFields(FieldVisitor& v) {
  v("cardsNeeded", cardsNeeded);
  v("underConstructionBuilding", underConstructionBuilding);
  v("building", building);
  v("upgradeSignGO", upgradeSignGO);
  v("glowGO", glowGO);
  v("_CupCakeDetails", cupCakeDetails);
  v("_CupCakeTimer", cupCakeTimer);
}

void CupCakeInfo::DeclareMethods(MethodTable& t) {
  t.Add("UpdateUI", [this] { UpdateUI(); });
  t.Add("OnLockClick", [this] { OnLockClick(); });
  t.Add("OnUpgradeClick", [this] { OnUpgradeClick(); });
}

void CupCakeInfo::Awake() {
  if (!cupCakeTimer) cupCakeTimer = Ref<CupCakeTimer>(GetComponent<CupCakeTimer>());
}

// ---- progress ----

bool CupCakeInfo::IsCupCakeTimerOn() const {
  return Stats() && Stats()->IsCupCakeTimerOn();
}
void CupCakeInfo::SetIsCupCakeTimerOn(bool value) {
  if (auto* s = Stats()) s->SetIsCupCakeTimerOn(value);
}
DateTime CupCakeInfo::LastCupCakeTimerSaved() const {
  return Stats() ? Stats()->LastCupCakeTimeSaved() : DateTime{};
}
void CupCakeInfo::SetLastCupCakeTimerSaved(DateTime value) {
  if (auto* s = Stats()) s->SetLastCupCakeTimeSaved(value);
}
// Cupcakes are kept in the boost stock, under their own BoostKind.
int32_t CupCakeInfo::CurrentCupCakeCount() const {
  return Stats() ? Stats()->BoostCount(BoostKind::CupCake) : 0;
}
void CupCakeInfo::SetCurrentCupCakeCount(int32_t value) {
  if (auto* s = Stats()) s->SetBoostCount(BoostKind::CupCake, value);
}
int32_t CupCakeInfo::CupCakeCurrentLevel() const {
  const int32_t level = Stats() ? Stats()->CupCakeBoostCurrentLevel() : 0;
  // Clamped on reading only, as the setter passes its value on unchanged: with a top level of 4, a
  // saved 7 reads as 4.
  return std::clamp(level, 0, MyConstants::MaxCupCakeUpgradeLevel);
}
void CupCakeInfo::SetCupCakeCurrentLevel(int32_t value) {
  if (auto* s = Stats()) s->SetCupCakeBoostCurrentLevel(value);
}
// The cards are those of the current country. Without one the count is 0, which still opens a
// bakery whose cardsNeeded is 0.
int32_t CupCakeInfo::CurrentCommentCardCount() const {
  return Country() ? Country()->CommentCardCount() : 0;
}

const CupCakeDetails* CupCakeInfo::DetailsAt(int32_t level) const {
  if (level < 0 || static_cast<size_t>(level) >= cupCakeDetails.size()) return nullptr;
  // Points into cupCakeDetails, so it is valid only until that list changes.
  return &cupCakeDetails[static_cast<size_t>(level)];
}

int32_t CupCakeInfo::BatchSize() const {
  const int32_t level = CupCakeCurrentLevel();
  // Below the top level the level is the index: at level 2, an entry 2 with qtyBefore 6 gives 6,
  // and a missing entry gives 0.
  if (level < MyConstants::MaxCupCakeUpgradeLevel) {
    const CupCakeDetails* d = DetailsAt(level);
    return d ? d->qtyBefore : 0;
  }
  return cupCakeDetails.empty() ? 0 : cupCakeDetails.back().qtyAfter;
}

// ---- the building ----

void CupCakeInfo::OpenAtStart() {
  if (opened_) return;
  // Set even when the bakery is still locked, so cards gained later in the visit need a direct
  // call to UpdateUI.
  opened_ = true;
  UpdateUI();
}

void CupCakeInfo::UpdateUI() {
  if (!IsOpen()) return;  // the building stays under construction
  Show(underConstructionBuilding, false);
  Show(building, true);
  // Below the top level the sign is left as it was, neither shown nor hidden.
  if (CupCakeCurrentLevel() >= MyConstants::MaxCupCakeUpgradeLevel) Show(upgradeSignGO, false);
  // The timer's StartTimer returns at once while a batch is baking, so repeated calls do not
  // restart it; on an idle bakery a call starts a new batch.
  OnCheckCupCakeTimer.Raise();
}

void CupCakeInfo::OnLockClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  OnCupCakeLockClick.Raise(this);
}

void CupCakeInfo::OnUpgradeClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  OnCupCakeUpgradeClick.Raise(this);
}

}  // namespace ks
