#include "meta/boost.h"

#include <iterator>
#include <string>

#include "data/data_manager.h"
#include "game/services.h"
#include "meta/shop_boost_info.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "shift/ui_handler_gp.h"

namespace ks {

KS_REGISTER_COMPONENT(Boost);

namespace {
// The shift's flag of each kind chosen before a shift, by kind.
constexpr bool LevelManager::*kShiftFlags[] = {
    &LevelManager::isPriceDoubler, &LevelManager::isInstaCook, &LevelManager::isBurnProofer,
    &LevelManager::isWaiter, &LevelManager::isEasyCombo};
static_assert(std::size(kShiftFlags) == static_cast<size_t>(BoostKind::EasyCombo) + 1,
              "one flag for each kind chosen before a shift, in the order of BoostKind");

bool* ShiftFlagOf(Boost::BoostName kind) {
  const auto k = static_cast<size_t>(kind);
  LevelManager* lm = LevelManager::Instance.get();
  return lm && k < std::size(kShiftFlags) ? &(lm->*kShiftFlags[k]) : nullptr;
}
}  // namespace

void Boost::DeclareFields(FieldVisitor& v) {
  v("id", id);
  v("unlockInLevel", unlockInLevel);
  v("boostCount", boostCount);
  v("lockGO", lockGO);
  v("boostGO", boostGO);
  v("qtyText", qtyText);
  v("qtyBadge", qtyBadge);
  v("boostName", boostName);
  v("toggle", toggle);
}

void Boost::DeclareMethods(MethodTable& t) {
  t.Add("OnClick", [this] { OnClick(); });
  t.Add("OnLockClick", [this](int b_id) { OnLockClick(b_id); });
  t.Add("UpdateUI", [this] { UpdateUI(); });
}

void Boost::OnEnable() {
  Listen(LevelManager::OnResetEvent, &Boost::Reset);
  Listen(UIHandlerSelectionBoostEvents::OnLevelTargetBoostUpdateUI, &Boost::UpdateUI);
  Listen(UIHandlerSelectionBoostEvents::OnCheckBoostConsumption, &Boost::ConsumeBoost);
  Listen(UIHandlerGP::OnCheckBoostConsumption, &Boost::ConsumeBoost);
  Listen(GameManager::OnBoostCheck, &Boost::UpdateUIForGP);
}

void Boost::Start() {
  if (static_cast<size_t>(boostName) >= std::size(kShiftFlags))
    log::Warn("Boost '{}': {} is not chosen before a shift; the item selects nothing",
              gameObject().name, EnumName(boostName));
  if (toggle) toggle->SetIsOn(false);
  UpdateUI();
  // In a kitchen the scene's start may already have shown the boosts that came along before
  // this item started (and the line above switched it off again): show them once more.
  if (world().FindObjectOfType<GameManager>()) UpdateUIForGP();
}

int Boost::HighestLevel() const {
  return boosts::HighestUnlockedLevel();
}

int Boost::OwnedCount() const {
  return boosts::Owned(boostName);
}

void Boost::SetOwnedCount(int value) {
  boosts::SetOwned(boostName, value);
}

bool Boost::ShiftFlag() const {
  const bool* flag = ShiftFlagOf(boostName);
  return flag && *flag;
}

void Boost::SetShiftFlag(bool on) {
  if (bool* flag = ShiftFlagOf(boostName)) *flag = on;
}

void Boost::UpdateUI() {
  if (HighestLevel() >= unlockInLevel) {
    if (lockGO) lockGO->SetActive(false);
    if (boostGO) boostGO->SetActive(true);
    boostCount = OwnedCount();
    if (qtyText) qtyText->text = std::to_string(boostCount);
  }
  if (boostCount > 0 && toggle) toggle->interactable = true;
}

void Boost::OnClick() {
  GameServices::Of(world()).sound->PlayTapSound();
  if (boostCount <= 0) {
    log::Debug("Not Enough Boost!");
    return;
  }
  const bool on = toggle && toggle->isOn();
  if (qtyText) qtyText->gameObject().SetActive(!on);
  if (qtyBadge) qtyBadge->SetActive(!on);
  SetShiftFlag(on);
}

void Boost::OnLockClick(int b_id) {
  if (HighestLevel() < unlockInLevel && b_id == id) OnBoostLockClick.Raise(unlockInLevel);
}

void Boost::Reset() {
  if (toggle) toggle->SetIsOn(false);
  paidThisShift_ = false;
}

void Boost::UpdateUIForGP() {
  if (!toggle) return;
  // Boosts are chosen before the shift: in the kitchen the items only show what came along.
  toggle->interactable = false;
  if (LevelManager::Instance && ShiftFlag()) toggle->SetIsOn(true);
}

void Boost::ConsumeBoost() {
  if (!toggle || !toggle->isOn()) return;
  toggle->interactable = false;
  // The kitchen checks at every resume from pause and at every judgement; a boost is one
  // shift's worth, paid at the first check.
  if (paidThisShift_) return;
  paidThisShift_ = true;
  // Never below nothing: a stock that is already empty stays at 0.
  const int owned = OwnedCount();
  if (owned > 0)
    SetOwnedCount(owned - 1);
  else
    log::Warn("Boost {}: none left to take", EnumName(boostName));
}

}  // namespace ks
