/*
 * Gives access to the current country's highest level through DataManager and raises OnUpdateUI
 * once at start so that listeners redraw. LevelUp works through the getter and setter here, while
 * Reset is passed on to the LevelManager.
 */
#include "meta/selection_manager.h"

#include "data/data_manager.h"
#include "platform/core/component_registry.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(SelectionManager);

void SelectionManager::DeclareFields(FieldVisitor& v) {
  v("mainCamera", mainCamera);
  v("pin", pin);
}

void SelectionManager::DeclareMethods(MethodTable& t) {
  t.Add("LevelUp", [this] { LevelUp(); });
  t.Add("Reset", [this] { Reset(); });
}

int SelectionManager::CurrentLevelNo() const {
  auto* c = DataManager::Instance ? DataManager::Instance->data.CurrentCountry() : nullptr;
  return c ? c->CurrentLevelNo() : 0;
}

void SelectionManager::SetCurrentLevelNo(int value) {
  if (auto* c = DataManager::Instance ? DataManager::Instance->data.CurrentCountry() : nullptr)
    c->SetCurrentLevelNo(value);
}

void SelectionManager::Start() {
  if (Camera* cam = mainCamera.get()) cam->orthographicSize += 0.01f;
  OnUpdateUI.Raise();
}

void SelectionManager::LevelUp() {
  // Without a country the read gives 0 and the write of 1 is dropped, so nothing changes.
  SetCurrentLevelNo(CurrentLevelNo() + 1);
}

void SelectionManager::Reset() {
  if (LevelManager::Instance) LevelManager::Instance->Reset();
}

}  // namespace ks
