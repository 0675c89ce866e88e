#pragma once
// A name over a small button: pressing and holding the button shows its hint (the boost's
// name under its icon), letting go hides it again. A tap shows it for the length of the tap.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class HoldHint : public Component {
  KS_COMPONENT(HoldHint)
 public:
  Ref<GameObject> hint;  ///< shown while the pointer is held down here

  void DeclareFields(FieldVisitor& v) override;
  void Awake() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDisable() override;
};

}  // namespace ks
