#pragma once
// The refill popup of the level map: all energy back for gems.
#include <cstdint>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class RestoreEnergy : public Component {
  KS_COMPONENT(RestoreEnergy)
 public:
  /// Raised after a refill: the energy label and the map's counters redraw.
  static inline Event<> OnUpdateUI;

  Ref<GameObject> OutOfGemPanel;  ///< the out-of-gems popup
  /// Optional: the out-of-energy popup the refill was opened from; it closes with a refill,
  /// so no popup says "Out of energy" over a full bar.
  Ref<GameObject> OutOfEnergyPanel;

  int32_t CurrentTotalGems() const;
  void SetCurrentTotalGems(int32_t value);
  int32_t EnergyCount() const;
  void SetEnergyCount(int32_t value);

  /// The refill button: with at least MyConstants::RestoreEnergyCostInGems gems, pays them and
  /// fills the energy to the cap, then closes this popup; with fewer, opens OutOfGemPanel and
  /// changes nothing. The gems and the energy are one write of the save. With the energy
  /// already full nothing is bought and the popups close. The button acts once per showing of
  /// the popup (UIHandler::TakePress). The energy stamp stays as it is.
  void RestoreCompleteEnergy();

  void DeclareFields(FieldVisitor& v) override {
    v("OutOfGemPanel", OutOfGemPanel);
    v("OutOfEnergyPanel", OutOfEnergyPanel);
  }
  void DeclareMethods(MethodTable& t) override {
    t.Add("RestoreCompleteEnergy", [this] { RestoreCompleteEnergy(); });
  }
};

}  // namespace ks
