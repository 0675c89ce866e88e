#pragma once
// The small scene controller of the map: at start it nudges the camera and asks the screen to
// redraw its counters; two designer buttons move the highest level and clear the shift.
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/camera.h"

namespace ks {

class SelectionManager : public Component {
  KS_COMPONENT(SelectionManager)
 public:
  using UpdateUI = Event<>::Handler;
  /// The map's counters should be redrawn.
  static inline Event<> OnUpdateUI;

  Ref<Camera> mainCamera;
  Ref<GameObject> pin;

  /// The country's highest unlocked level; the setter stores it at once.
  int CurrentLevelNo() const;
  void SetCurrentLevelNo(int value);

  void LevelUp();
  void Reset();

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
