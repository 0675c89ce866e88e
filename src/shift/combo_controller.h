#pragma once
// Plates served in quick succession make a combo: the first plate opens a window of fixed
// length, each plate in it lights one more bar (up to five), and when the window closes the
// number of plates is reported for the shift to pay.
#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/ui.h"

namespace ks {

class ComboController : public Component {
  KS_COMPONENT(ComboController)
 public:
  static constexpr int kMaxBars = 5;
  using ComboAchievementEvent = Event<int>::Handler;

  /// A window closed with this many plates (0 when none was open: raised every idle frame).
  static inline Event<int> OnComboAchievementEvent;

  bool isComboEnable = false;
  float comboDuration = 0;
  int comboCount = 0;
  int comboReward = 0;
  Ref<Image> circleImage;             ///< radial timer; its fill is the elapsed part
  std::vector<Ref<GameObject>> bars;  ///< at least five
  Ref<Text> countText;                ///< optional: "x3" while a window is open, empty otherwise

  float ComboDuration() const { return comboDuration; }
  void SetComboDuration(float value) { comboDuration = value; }
  int ComboCount() const { return comboCount; }
  void SetComboCount(int value) { comboCount = value; }
  /// The timer's fill, 0 to 1.
  float Fill() const { return fill_; }

  /// One plate served.
  void CheckCombo();

  void DeclareFields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnEnable() override;

 private:
  void SetFill(float fill);
  float fill_ = 0;
};

}  // namespace ks
