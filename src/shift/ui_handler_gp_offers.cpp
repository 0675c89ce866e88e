// The offers of a shift that ran short: three more guests, thirty more seconds, a second
// chance.
#include "shift/ui_handler_gp.h"

#include <string>

#include "data/my_constants.h"
#include "shift/customer_controller.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"

namespace ks {

// An accepted offer trades one owned boost for a shift that goes on. Its button is locked first,
// the reduced stock is stored and shown, then the pause flag is cleared and the level manager told
// to run on. The two extensions raise the shift's limits before that and ask for customers after
// it, and the timed one also restarts the countdown. With no stock left a handler ends after its
// tap sound and changes nothing.
void UIHandlerGP::UseAdd3CustomerBoostClick() {
  PlayTapSound();
  if (CurrentAdd3CustomersCount() <= 0) return;
  if (UseAdd3CustomersButton) UseAdd3CustomersButton->interactable = false;
  const int count = CurrentAdd3CustomersCount() - 1;
  SetCurrentAdd3CustomersCount(count);
  SetText(Add3CustomersCountText.get(), std::to_string(count));
  if (LevelManager* lm = LevelManager::Instance.get()) {
    // Both counters rise by the same amount, so the gap between them stays what it was when the
    // shift stopped.
    lm->countDown += MyConstants::AdditionalCustomersCount;
    lm->customerGoneCount += MyConstants::AdditionalCustomersCount;
    lm->isAdd3CustomersBoostUsed = true;
  }
  GameManager::isGameFinishOrPause = false;
  if (LevelManager* lm = LevelManager::Instance.get()) lm->RunOn();
  if (CustomerController* cc = CustomerController::instance.get()) cc->GenerateCustomers();
  StartRoutine(EnableButtonClick(UseAdd3CustomersButton));
}

void UIHandlerGP::UseAdd30SecondsBoostClick() {
  PlayTapSound();
  if (CurrentAdd30SecondsCount() <= 0) return;
  if (UseAdd30SecondsButton) UseAdd30SecondsButton->interactable = false;
  const int count = CurrentAdd30SecondsCount() - 1;
  SetCurrentAdd30SecondsCount(count);
  SetText(Add30SecondsCountText.get(), std::to_string(count));
  if (LevelManager* lm = LevelManager::Instance.get()) {
    lm->countDown += MyConstants::AdditionalTimerCount;
    lm->customerGoneCount += MyConstants::AdditionalTimerCount;
    lm->isAdd30SecondsBoostUsed = true;
  }
  GameManager::isGameFinishOrPause = false;
  if (LevelManager* lm = LevelManager::Instance.get()) lm->RunOn();
  if (CustomerController* cc = CustomerController::instance.get()) cc->GenerateCustomers();
  // Only the timed offer restarts the countdown, once the extra seconds are in countDown and the
  // pause flag is down.
  StartCountDown();
  StartRoutine(EnableButtonClick(UseAdd30SecondsButton));
}

void UIHandlerGP::UseSecondChanceBoostClick() {
  PlayTapSound();
  if (CurrentSecondChanceBoostCount() <= 0) return;
  if (UseSecondChanceButton) UseSecondChanceButton->interactable = false;
  const int count = CurrentSecondChanceBoostCount() - 1;
  SetCurrentSecondChanceBoostCount(count);
  SetText(SecondChanceBoostCountText.get(), std::to_string(count));
  // No limit is raised here: the second chance resumes the shift with the counts it had.
  GameManager::isGameFinishOrPause = false;
  if (LevelManager* lm = LevelManager::Instance.get()) lm->RunOn();
  StartRoutine(EnableButtonClick(UseSecondChanceButton));
}

Routine UIHandlerGP::EnableButtonClick(Ref<Button> b) {
  // The wait runs in real time, so a changed game speed does not stretch it, and the button is
  // tested afterwards because it may be gone by then.
  co_await WaitRealSeconds{1.0f};
  if (b) b->interactable = true;
}

}  // namespace ks
