// The HUD's pause popup, its home control, close, and leaving the kitchen.
#include "shift/ui_handler_gp.h"

#include "data/my_constants.h"
#include "platform/base/log.h"
#include "platform/core/key_input.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"

namespace ks {

void UIHandlerGP::Update() {
  if (!KeyInput::Of(world()).WasPressed(Key::Escape)) return;
  GameObject* pause = PausePopupGO.get();
  // An offer popup up (three more guests, thirty more seconds, a second chance): Esc takes its
  // way back, "No thanks", through the interface's focus, exactly as a click on it would.
  if (!(pause && pause->activeSelf()) && FocusNavigator::Of(world()).WayBack()) return;
  KeyInput::Of(world()).Consume(Key::Escape);  // the interface's focus does not act on it again
  if (pause && pause->activeSelf()) {
    ClosePop();
  } else if (!GameManager::isGameFinishOrPause) {
    PauseClick();  // a judged shift shows its result popup: Esc leaves it be
  }
}

void UIHandlerGP::PauseClick() {
  PlayTapSound();
  GameManager::isGameFinishOrPause = true;
  if (Text* cost = leaveCostText.get()) cost->text = LeaveCost();
  MoveIn(PausePopupGO.get());
}

std::string UIHandlerGP::LeaveCost() const {
  const LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return std::string(MyConstants::leaveCostsNothing);
  // The boosts switched on before the shift are spent with it, left or played to its end.
  int boosts = 0;
  for (bool on :
       {lm->isPriceDoubler, lm->isInstaCook, lm->isBurnProofer, lm->isWaiter, lm->isEasyCombo})
    boosts += on ? 1 : 0;
  const bool energy = lm->EnergyCount() > 0;
  if (energy && boosts > 0)
    return MyConstants::Format(MyConstants::leaveCostsEnergyAndBoosts, boosts);
  if (energy) return std::string(MyConstants::leaveCostsEnergy);
  if (boosts > 0) return MyConstants::Format(MyConstants::leaveCostsBoosts, boosts);
  return std::string(MyConstants::leaveCostsNothing);
}

void UIHandlerGP::ClosePop() {
  PlayTapSound();
  GameManager::isGameFinishOrPause = false;
  OnCheckBoostConsumption.Raise();
  MoveOut(PausePopupGO.get());
}

void UIHandlerGP::HomeClicked() {
  PlayTapSound();
  if (homeButton) homeButton->interactable = false;
  CheckBoost();
  if (LevelManager* lm = LevelManager::Instance.get()) lm->ConsumeEnergy();
  LeaveKitchen();
}

void UIHandlerGP::CloseClick() {
  PlayTapSound();
  OnReset.Raise();
}

void UIHandlerGP::CheckBoost() {
  OnCheckBoostConsumption.Raise();
}

void UIHandlerGP::LeaveKitchen() {
  if (!changeScene.empty()) {
    changeScene.Invoke();
    return;
  }
  if (GameServices::Of(world()).scenes->ChangeTo(world(), homeScene)) return;
  log::Warn("UIHandlerGP: no scene to go back to ('{}')", homeScene);
}

}  // namespace ks
