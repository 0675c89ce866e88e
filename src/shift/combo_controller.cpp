/*
 * Counts the plates served within one timed window. CheckCombo, called through OnComboExecute,
 * opens the window and counts, while Update advances the timer and, once it is full, reports the
 * count and clears everything for the next window. Further plates do not restart the timer.
 */
#include "shift/combo_controller.h"

#include "data/my_constants.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"
#include "shift/level_manager.h"
#include "shift/shift_events.h"

namespace ks {

KS_REGISTER_COMPONENT(ComboController);

void ComboController::DeclareFields(FieldVisitor& v) {
  v("comboReward", comboReward);
  v("circleImage", circleImage);
  v("bars", bars);
  v("countText", countText);
}

void ComboController::OnEnable() {
  Listen(OrderServingEvents::OnComboExecute, &ComboController::CheckCombo);
}

void ComboController::Start() {
  LevelManager* lm = LevelManager::Instance.get();
  comboDuration = lm && lm->isEasyCombo ? MyConstants::easyComboTimerDuration
                                        : MyConstants::normalComboTimerDuration;
  log::Debug("ComboDuration :{}", comboDuration);
}

void ComboController::CheckCombo() {
  isComboEnable = true;
  // The count stops at kMaxBars: a sixth plate adds no bar, sound or count, and the text stays at
  // "x5".
  if (comboCount < kMaxBars) {
    if (comboCount < static_cast<int>(bars.size()) && bars[static_cast<size_t>(comboCount)])
      bars[static_cast<size_t>(comboCount)]->SetActive(true);
    ++comboCount;
    GameServices::Of(world()).sound->PlayFlareSound();
  }
  if (countText) countText->text = "x" + std::to_string(comboCount);
}

void ComboController::SetFill(float fill) {
  fill_ = fill;
  if (circleImage) circleImage->SetFillAmount(fill);
}

void ComboController::Update() {
  // With a duration of 4 seconds, a frame of 0.1 seconds adds 0.025. The frame that reaches 1
  // still returns here, so the window closes on the next one.
  if (fill_ < 1 && isComboEnable) {
    SetFill(fill_ + world().time().deltaTime / comboDuration);
    return;
  }
  // Raised before the reset below, which would otherwise turn the reported count into 0.
  OnComboAchievementEvent.Raise(comboCount);
  comboCount = 0;
  isComboEnable = false;
  SetFill(0);
  for (const Ref<GameObject>& bar : bars)
    if (bar) bar->SetActive(false);
  if (countText && !countText->text.empty()) countText->text.clear();
}

}  // namespace ks
