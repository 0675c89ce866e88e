// The HUD's top bar (target progress, the countdown, the target-kind and constraint icons)
// and the countdown of a timed shift.
#include "shift/ui_handler_gp.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "data/my_constants.h"
#include "platform/base/log.h"
#include "platform/core/world.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"

namespace ks {

namespace {

// Rounds to the nearest whole number, halves to the even neighbour (59.5 -> 60, 58.5 -> 58).
int RoundHalfEven(float v) {
  // nearbyint follows the rounding mode that is set, which belongs to the whole thread, so the
  // caller's mode is kept here and put back before returning.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float r = std::nearbyint(v);
  std::fesetround(old);
  return static_cast<int>(r);
}

}  // namespace

// Needs a LevelManager that already holds the shift, since its type decides who runs countDown
// down: UpdateCountDownUI for a customer shift, the CountDown routine for a timed one. With
// another type the two texts are set, but no icon and no countdown.
void UIHandlerGP::SetUpTopbar() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) {
    log::Warn("UIHandlerGP: no shift to show");
    return;
  }
  SetText(targetText.get(), "0/" + std::to_string(lm->target));
  SetText(countDownText.get(), std::to_string(lm->countDown));
  if (lm->type == MyConstants::CustomerType) {
    SetSprite(countDownImage.get(), countDownTypeSprites, 0);
  } else if (lm->type == MyConstants::TimerType) {
    if (timerFGGO) timerFGGO->SetActive(true);
    SetSprite(countDownImage.get(), countDownTypeSprites, 1);
    StartCountDown();
  }
}

void UIHandlerGP::UpdateUI() {
  SetText(Add3CustomersCountText.get(), std::to_string(CurrentAdd3CustomersCount()));
  SetText(Add30SecondsCountText.get(), std::to_string(CurrentAdd30SecondsCount()));
  SetText(SecondChanceBoostCountText.get(), std::to_string(CurrentSecondChanceBoostCount()));
  LevelManager* lm = LevelManager::Instance.get();
  const bool constrained = lm && (lm->dontBurn || lm->dontLooseCustomer || lm->dontTrash);
  log::Debug("Checking Condition Goals");
  // conditionIconGO and the image's own object are switched separately, each by its own copy of
  // the three-flag test, so a new constraint has to go into both.
  if (conditionIconGO) conditionIconGO->SetActive(constrained);
  CheckForConditionIconEnable(conditionIconImage.get());
  SetTargetTypeSpriteIcon();
  SetText(cupCakeQtyText.get(), std::to_string(CurrentCupcakeBoostCount()));
  SetText(dazzlerQtyText.get(), std::to_string(CurrentDazzlerBoostCount()));
}

// Has room for one icon: with several constraints set, dontBurn wins over dontLooseCustomer, and
// that over dontTrash.
void UIHandlerGP::CheckForConditionIconEnable(Image* image) {
  LevelManager* lm = LevelManager::Instance.get();
  const bool constrained = lm && (lm->dontBurn || lm->dontLooseCustomer || lm->dontTrash);
  log::Debug("CheckForConditionIconEnable : {}", constrained);
  if (!image) return;
  if (!constrained) {
    image->gameObject().SetActive(false);
    return;
  }
  // From here on constrained is true, which proves that lm is not null.
  image->gameObject().SetActive(true);
  if (lm->dontBurn) {
    log::Debug("Dont Burn");
    SetSprite(image, conditionsSprite, 0);
  } else if (lm->dontLooseCustomer) {
    SetSprite(image, conditionsSprite, 1);
  } else {
    SetSprite(image, conditionsSprite, 2);
  }
}

// The first flag set wins, in the order coins, dish, likes; with none set the sprite stays as it
// was.
void UIHandlerGP::SetTargetTypeSpriteIcon() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  if (lm->coins)
    SetSprite(targetTypeImage.get(), targetTypeSprite, 0);
  else if (lm->dish)
    SetSprite(targetTypeImage.get(), targetTypeSprite, 1);
  else if (lm->likes)
    SetSprite(targetTypeImage.get(), targetTypeSprite, 2);
}

// Scales along x only. Progress past the target stays at full width: 30 of 40 gives 0.75, while 50
// of 40 gives 1.25 and is drawn as 1.
void UIHandlerGP::SetScaleFraction(GameObject* bar, float fraction) {
  if (!bar) return;
  if (fraction < 1 && fraction >= 0)
    bar->transform().localScale = {fraction, 1, 1};
  else
    bar->transform().localScale = {1, 1, 1};
}

void UIHandlerGP::UpdateTargetUI(int amount) {
  LevelManager* lm = LevelManager::Instance.get();
  // A cleared shift (Continue on a result popup) has no progress to show; the bar keeps the
  // shift's last figures while the popup is still over it.
  if (lm && lm->type.empty()) return;
  const int target = lm ? lm->target : 0;
  SetText(targetText.get(), std::to_string(amount) + "/" + std::to_string(target));
  // A zero target is reached from the start: the bar shows full.
  const float fraction = target > 0 ? static_cast<float>(amount) / static_cast<float>(target) : 1;
  SetScaleFraction(barFillGO.get(), fraction);
}

// Takes one step per call and stops at 0. A timed shift is turned away because CountDown writes
// the same countDown field.
void UIHandlerGP::UpdateCountDownUI() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm || lm->type != MyConstants::CustomerType) return;
  if (lm->countDown > 0) --lm->countDown;
  SetText(countDownText.get(), std::to_string(lm->countDown));
}

void UIHandlerGP::UpdateCupCakeUI(int qty) {
  SetText(cupCakeQtyText.get(), std::to_string(qty));
}

void UIHandlerGP::UpdateDazzlerUI(int qty) {
  SetText(dazzlerQtyText.get(), std::to_string(qty));
}

// ---- countdown of a timed shift ----

void UIHandlerGP::StartCountDown() {
  StartRoutine(CountDown());
}

// Keeps the exact time left in seconds and publishes it rounded in countDown. The loop therefore
// ends once seconds is 0.5 or less, as 0.5 rounds to the even 0.
Routine UIHandlerGP::CountDown() {
  // The first second counts real time, so a slowed or stopped game clock does not hold it.
  co_await WaitRealSeconds{1.0f};
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) co_return;
  // timerCount keeps the full length as the divisor for the ring, while seconds runs down.
  timerCount = seconds = static_cast<float>(lm->countDown);
  if (timerFGImage) timerFGImage->SetFillAmount(1);
  log::Debug("Timer started");
  // The instance is fetched again on each pass, because it may have been replaced or destroyed
  // while the routine waited for a frame.
  while ((lm = LevelManager::Instance.get()) && lm->countDown > 0) {
    // During a pause the routine still wakes each frame but subtracts nothing.
    if (!GameManager::isGameFinishOrPause) {
      seconds -= world().time().deltaTime * MyConstants::gameplayTimerMultiplier;
      lm->countDown = RoundHalfEven(seconds);
      SetText(countDownText.get(), std::to_string(lm->countDown));
      // The ring uses the unrounded time, so it moves smoothly between the whole numbers of the
      // text: 30 of 60 seconds fills 0.5.
      if (timerFGImage) timerFGImage->SetFillAmount(timerCount > 0 ? seconds / timerCount : 0);
    }
    // No wait once the count is at zero, so the end is handled in the same frame.
    if (lm->countDown > 0) co_await NextFrame{};
  }
  log::Debug("timer Khatam!");
  if (timerFGImage) timerFGImage->SetFillAmount(0);
  lm = LevelManager::Instance.get();
  // The type is checked again because a shift cleared in the meantime has an empty one and must
  // not be reported as complete.
  if (lm && lm->countDown <= 0 && lm->type == MyConstants::TimerType)
    OnLevelComplete.Raise(false, false);
}

}  // namespace ks
