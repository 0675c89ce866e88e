#include "meta/energy_controller.h"

#include <chrono>
#include <cmath>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/numbers.h"
#include "data/save_store.h"
#include "meta/restore_energy.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(Energy);
KS_REGISTER_COMPONENT(EnergyController);

namespace {
// Looked up anew on each call and null while no DataManager exists; the getters then give 0 or a
// default stamp and the setters do nothing.
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}

// Takes the stamp's tick count as seconds, so that it can be subtracted from NowSeconds().
double SecondsOf(DateTime stamp) {
  return static_cast<double>(stamp.time_since_epoch().count());
}

void SetText(const Ref<Text>& label, std::string value) {
  if (Text* t = label.get()) t->text = std::move(value);
}

void Show(Energy* slot, bool on) {
  if (slot && slot->bar) slot->bar->SetActive(on);
}
}  // namespace

void EnergyController::DeclareFields(FieldVisitor& v) {
  v("EnergyBars", EnergyBars);
  v("timeRemaining", timeRemaining);
  v("EnergyRemainText", EnergyRemainText);
  v("t", t);
  v("deltaTime", deltaTime);
  v("timeText", timeText);
}

void EnergyController::DeclareMethods(MethodTable& table) {
  table.Add("UpdateUI", [this] { UpdateUI(); });
  table.Add("Consume", [this] { Consume(); });
  table.Add("AddOneEnergy", [this] { AddOneEnergy(); });
}

int32_t EnergyController::EnergyCount() const {
  const Data::MyUserStats* s = Stats();
  return s ? s->Energy() : 0;
}

void EnergyController::SetEnergyCount(int32_t value) {
  if (Data::MyUserStats* s = Stats()) s->SetEnergy(value);
}

DateTime EnergyController::LastEnergyTimeSaved() const {
  const Data::MyUserStats* s = Stats();
  return s ? s->LastEnergyTimeSaved() : DateTime{};
}

void EnergyController::SetLastEnergyTimeSaved(DateTime value) {
  if (Data::MyUserStats* s = Stats()) s->SetLastEnergyTimeSaved(value);
}

void EnergyController::OnEnable() {
  Listen(RestoreEnergy::OnUpdateUI, &EnergyController::UpdateUI);
}

double EnergyController::NowSeconds() const {
  return world().utc().NowSeconds();
}

// Null for an index outside the list as well as for an empty entry, so callers test one result for
// both.
Energy* EnergyController::Slot(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= EnergyBars.size()) return nullptr;
  return EnergyBars[static_cast<size_t>(index)].get();
}

double EnergyController::GetRemainingTimeisSeconds() const {
  return NowSeconds() - SecondsOf(LastEnergyTimeSaved());
}

bool EnergyController::HaveValidEnergyCount() const {
  return EnergyCount() < MyConstants::MaxEnergyCount;
}

void EnergyController::Initialize() {
  if (!Stats()) {
    log::Error("EnergyController: no game data; the energy clock does not run");
    return;
  }
  log::Debug("Energy Count :{}", EnergyCount());
  // The scene lights every slot; the map opens showing the units the player has.
  for (int32_t i = 0; i < static_cast<int32_t>(EnergyBars.size()); ++i)
    Show(Slot(i), i < EnergyCount());
  t = GetRemainingTimeisSeconds();
  if (t < 0) {
    // A stamp ahead of the clock would hold back every later absence until the clock caught
    // up with it. The slot restarts from now instead: nothing is given for the missing time.
    log::Warn(
        "EnergyController: the last energy time lies {:.0f} s ahead of the clock; counting "
        "from now",
        -t);
    SetLastEnergyTimeSaved(DateTimeFromMillis(world().utc().NowMillis()));
    t = 0;
  }
  if (HaveValidEnergyCount()) {
    if (Energy* slot = Slot(EnergyCount()))
      timeRemaining = slot->totalTime;
    else
      log::Error("EnergyController on '{}': no energy slot {} in EnergyBars ({} entries)",
                 gameObject().Path(), EnergyCount(), EnergyBars.size());
  }
  UpdateUI();
}

void EnergyController::Update() {
  if (!Stats()) return;
  deltaTime = world().time().deltaTime;
  if (t > static_cast<double>(0.001f)) deltaTime += static_cast<float>(t);
  const int32_t energy = EnergyCount();
  if (energy < MyConstants::MaxEnergyCount) {
    Energy* slot = Slot(energy);
    if (!slot) return;  // reported when the map opened
    t = 0;
    const float r = timeRemaining - deltaTime;
    timeRemaining = r;
    if (r < 0) {
      timeRemaining = slot->totalTime;
      if (energy + 1 < MyConstants::MaxEnergyCount) timeRemaining += r;
      // The stamp is where the next unit's time began: the unit was complete -r seconds ago,
      // so the time since then counts toward the next one at the next start as well.
      const int64_t completed = world().utc().NowMillis() + static_cast<int64_t>(r * 1000.0f);
      {
        SaveStore::Batch unit;  // the unit and its time: one write
        SetEnergyCount(energy + 1);
        SetLastEnergyTimeSaved(DateTimeFromMillis(completed));
      }
      UpdateUI();
    }
  }
  if (EnergyCount() < MyConstants::MaxEnergyCount)
    SetText(timeText, Numbers::SecToString(static_cast<int32_t>(std::ceil(timeRemaining))));
  else
    SetText(timeText, "00:00");
}

void EnergyController::UpdateUI() {
  // The lit slots and the label always say the same number.
  for (int32_t i = 0; i < static_cast<int32_t>(EnergyBars.size()); ++i)
    Show(Slot(i), i < EnergyCount());
  SetText(EnergyRemainText, std::to_string(EnergyCount()) + " x");
}

void EnergyController::Consume() {
  log::Debug("Consumed");
  const int32_t energy = EnergyCount();
  if (energy < 1) return;
  SetEnergyCount(energy - 1);
  // From full the clock starts on the emptied slot; below it, the running countdown goes on.
  if (energy >= MyConstants::MaxEnergyCount)
    if (Energy* slot = Slot(energy - 1)) timeRemaining = slot->totalTime;
  UpdateUI();
}

void EnergyController::AddOneEnergy() {
  const int32_t energy = EnergyCount();
  if (energy < MyConstants::MaxEnergyCount) SetEnergyCount(energy + 1);
  // The running slot keeps its time: the video's unit is one more, not a new start.
  UpdateUI();
}

}  // namespace ks
