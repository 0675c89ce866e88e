#pragma once
// The arrow of the multiplier wheel on the won-shift popup. The arrow swings by an animation of
// the scene (a tween on the arrow); stopping it reads the angle it points at and picks the
// multiplier of that sector.
#include <vector>

#include "platform/core/object.h"
#include "platform/presentation/ui.h"

namespace ks {

class RewardArrowRotation : public Component {
  KS_COMPONENT(RewardArrowRotation)
 public:
  static constexpr size_t kSectors = 5;

  /// Rotation angles (degrees, 0 to 360) that bound the five sectors; sector 1 spans the wrap.
  std::vector<float> boundaryAngles;
  std::vector<int> multiplierValues;
  std::vector<Ref<Text>> multiplierTexts;
  Ref<GameObject> glow;  ///< put over the chosen label
  /// The chosen multiplier; 0 until the arrow has been stopped.
  int currentMultiplierValue = 0;

  /// The sector (0 to 4) that angle `a` (0 to 360) lies in, by `boundaryAngles`.
  int SectorOf(float a) const;
  /// The arrow's angle about the screen axis, in 0 to 360.
  float ArrowAngle() const;
  /// Stops the swing and chooses the multiplier of the sector the arrow points at.
  void StopRotation();

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
