#include "meta/restore_energy.h"

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/save_store.h"
#include "game/services.h"
#include "game/ui_handler.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(RestoreEnergy);

namespace {
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}
}  // namespace

int32_t RestoreEnergy::CurrentTotalGems() const {
  const Data::MyUserStats* s = Stats();
  return s ? s->Gems() : 0;
}

void RestoreEnergy::SetCurrentTotalGems(int32_t value) {
  if (Data::MyUserStats* s = Stats()) s->SetGems(value);
}

int32_t RestoreEnergy::EnergyCount() const {
  const Data::MyUserStats* s = Stats();
  return s ? s->Energy() : 0;
}

void RestoreEnergy::SetEnergyCount(int32_t value) {
  if (Data::MyUserStats* s = Stats()) s->SetEnergy(value);
}

void RestoreEnergy::RestoreCompleteEnergy() {
  if (!Stats()) {
    log::Error("RestoreEnergy: no game data");
    return;
  }
  // The map's screen controller shows and hides its popups; without one they switch at once.
  UIHandler* screen = world().FindObjectOfType<UIHandler>();
  auto send = [&](const char* event) {
    GameServices::Of(world()).analytics->LogEvent(event, "", "");
  };
  // The popup's button pays once per showing: a second tap while the popup moves out buys
  // nothing.
  if (!UIHandler::TakePress(&gameObject())) return;
  // The refill closes, and with it the out-of-energy popup it was opened from.
  auto close = [&] {
    for (GameObject* popup : {&gameObject(), OutOfEnergyPanel.get()}) {
      if (!popup || !popup->activeSelf()) continue;
      if (screen)
        screen->MoveOut(popup);
      else
        popup->SetActive(false);
    }
  };
  if (EnergyCount() >= MyConstants::MaxEnergyCount) {
    // Nothing to refill: no gems are taken for energy the player already has.
    log::Info("RestoreEnergy: the energy is full; nothing is bought");
    close();
    return;
  }
  if (CurrentTotalGems() < MyConstants::RestoreEnergyCostInGems) {
    UIHandler::Release(&gameObject());
    if (screen)
      screen->MoveIn(OutOfGemPanel.get());
    else if (OutOfGemPanel)
      OutOfGemPanel->SetActive(true);
    send("SelectionScreen-OutOfGems");
    return;
  }
  {
    SaveStore::Batch purchase;  // the gems and the energy reach the file together
    SetCurrentTotalGems(CurrentTotalGems() - MyConstants::RestoreEnergyCostInGems);
    SetEnergyCount(MyConstants::MaxEnergyCount);
  }
  OnUpdateUI.Raise();
  close();
  send("SelectionScreen-LifeRewardedCompleteRestoreClicked");
}

}  // namespace ks
