#include "shift/hold_hint.h"

#include "platform/core/component_registry.h"
#include "platform/core/fields.h"

namespace ks {

KS_REGISTER_COMPONENT(HoldHint);

void HoldHint::DeclareFields(FieldVisitor& v) {
  v("hint", hint);
}

void HoldHint::Awake() {
  if (hint) hint->SetActive(false);
}

void HoldHint::OnPointerDown() {
  if (hint) hint->SetActive(true);
}

void HoldHint::OnPointerUp() {
  if (hint) hint->SetActive(false);
}

// A press that never ends here (the popup opened over it) leaves no hint behind.
void HoldHint::OnDisable() {
  if (hint) hint->SetActive(false);
}

}  // namespace ks
