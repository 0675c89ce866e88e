#pragma once
// Energy on the level map: the five slots of the energy bar and the clock that brings units back
// one at a time, also for the time the game was closed.
//
// The player holds 0 to MyConstants::MaxEnergyCount units (saved at every change). While below
// the cap a countdown runs towards the next unit; each frame takes its frame time off it, and the
// first frame after the map opens also takes off the seconds since the last saved stamp. A frame
// completes at most one unit: the overshoot is carried into the next slot, so a long absence fills
// one slot per frame until the remainder turns positive or the bar is full. The saved stamp is
// where the running unit's time began: a completed unit moves it to the moment it was complete
// (the overshoot before now), and a shift that spends a unit below the cap leaves it, so the
// minutes already earned toward the next unit are never lost, neither by a loss nor by a restart.
#include <string>
#include <vector>

#include "data/game_data.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class Text;

/// One slot of the energy bar: how long it takes to regenerate, and its filled visual.
class Energy : public Component {
  KS_COMPONENT(Energy)
 public:
  float totalTime = 0;  ///< seconds to regenerate this slot
  Ref<GameObject> bar;  ///< shown while the slot is filled

  void DeclareFields(FieldVisitor& v) override {
    v("totalTime", totalTime);
    v("bar", bar);
  }
};

class EnergyController : public Component {
  KS_COMPONENT(EnergyController)
 public:
  /// Entry i fills when the energy goes from i to i + 1 (at least MaxEnergyCount entries).
  std::vector<Ref<Energy>> EnergyBars;
  float timeRemaining = 0;  ///< seconds until the next unit
  Ref<Text> EnergyRemainText;
  double t = 0;         ///< offline seconds still to apply to the countdown
  float deltaTime = 0;  ///< seconds applied in the current frame
  Ref<Text> timeText;

  int32_t EnergyCount() const;
  void SetEnergyCount(int32_t value);
  DateTime LastEnergyTimeSaved() const;
  void SetLastEnergyTimeSaved(DateTime value);

  /// Measures the offline time from the saved stamp and starts the slot being filled. A stamp
  /// that lies in the future (the device clock was moved back) is taken as now and saved so:
  /// the slot restarts in full, no unit is given for it and the clock runs on from here.
  void Initialize();
  /// Seconds from the saved stamp to now, with fractions (the time elapsed since the stamp).
  double GetRemainingTimeisSeconds() const;
  /// The clock is running: energy below the cap.
  bool HaveValidEnergyCount() const;
  /// The lit slots and the label ("3 x") from the energy held.
  void UpdateUI();
  /// Takes one unit; from full energy the emptied slot's countdown starts, below it the running
  /// countdown goes on. The stamp stays.
  void Consume();
  /// The one-unit reward: one more unit while below the cap; the countdown and stamp stay.
  void AddOneEnergy();

  void OnEnable() override;
  void Start() override { Initialize(); }
  void Update() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Energy* Slot(int32_t index) const;
  double NowSeconds() const;
};

/// The content check "meta.energy": whether every EnergyController of the scenes and templates
/// of `contentDir` has a slot for each unit; else false with the first problem in `error`,
/// naming file, object and field.
bool CheckEnergyContent(const std::string& contentDir, std::string& error);

}  // namespace ks
