/*
 * Turns the resting angle of a swinging arrow into a multiplier: StopRotation halts the tween,
 * ArrowAngle normalises the angle, SectorOf maps it to an index, and that index picks both the
 * value and the label to highlight.
 */
#include "shift/reward_arrow_rotation.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/presentation/tween.h"

namespace ks {

KS_REGISTER_COMPONENT(RewardArrowRotation);

void RewardArrowRotation::DeclareFields(FieldVisitor& v) {
  v("boundaryAngles", boundaryAngles);
  v("multiplierValues", multiplierValues);
  v("multiplierTexts", multiplierTexts);
  v("glow", glow);
  v("currentMultiplierValue", currentMultiplierValue);
}

void RewardArrowRotation::DeclareMethods(MethodTable& t) {
  t.Add("StopRotation", [this] { StopRotation(); });
}

int RewardArrowRotation::SectorOf(float a) const {
  // The tests expect b[1] < b[0] < b[4] < b[3] < b[2]; each upper bound is inclusive. With {40,
  // 10, 350, 320, 290}, 355 and 10 give sector 1, 40 gives 0, and 100 falls through to 4.
  if (boundaryAngles.size() < kSectors) return -1;
  const auto& b = boundaryAngles;
  if (b[1] < a && a <= b[0]) return 0;
  if (a <= b[1] || a > b[2]) return 1;
  if (b[3] < a && a <= b[2]) return 2;
  if (b[4] < a && a <= b[3]) return 3;
  return 4;
}

float RewardArrowRotation::ArrowAngle() const {
  float a = std::fmod(transform().localEulerAngles.z, 360.0f);
  // fmod keeps the sign, so -30 becomes 330.
  if (a < 0) a += 360.0f;
  return a;
}

void RewardArrowRotation::StopRotation() {
  tween::Stop(&gameObject());
  const float a = ArrowAngle();
  const int k = SectorOf(a);
  if (k < 0 || static_cast<size_t>(k) >= multiplierValues.size()) {
    // The content check reports such a wheel; at run time it simply chooses nothing.
    log::Error("RewardArrowRotation '{}': the wheel needs {} boundary angles and multipliers",
               gameObject().Path(), kSectors);
    // Leaves currentMultiplierValue and the glow unchanged.
    return;
  }
  const auto sector = static_cast<size_t>(k);
  if (GameObject* g = glow.get()) {
    if (sector < multiplierTexts.size() && multiplierTexts[sector])
      g->transform().SetPosition(multiplierTexts[sector]->transform().position());
    // Without a label the glow still shows, at its present position.
    g->SetActive(true);
  }
  currentMultiplierValue = multiplierValues[sector];
  log::Debug("Multiplier Value: {}", currentMultiplierValue);
}

}  // namespace ks
