/*
 * Runs a floating text from Start to its own removal: Start fixes the label and the rise scale,
 * then one routine grows the object, drifts it and destroys it.
 */
#include "shift/text_mesh_controller.h"

#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(TextMeshController);

void TextMeshController::DeclareFields(FieldVisitor& v) {
  v("myText", myText);
  v("sortOrder", sortOrder);
}

void TextMeshController::Start() {
  startingSize = transform().localScale;
  // It rises by kitchen units: under a screen canvas (whose world positions are pixels) that is
  // the camera's pixels per unit.
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  rise_ = canvas && !canvas->worldSpace() ? canvas->CameraPixelsPerUnit() : 1.0f;
  if (auto* text = gameObject().GetComponentInChildren<Text>(true)) text->text = myText;
  StartRoutine(Float());
}

Routine TextMeshController::Float() {
  // Growth is counted in frames: from a scale of 1 it takes 12 steps of 0.045, since 1.495 is
  // still below 1.5, and rises 1.2 kitchen units.
  while (transform().localScale.x < kGrowTo) {
    transform().localScale.x += kGrowStep;
    transform().localScale.y += kGrowStep;
    transform().SetPosition(transform().position() + Vec3{0, kGrowRise * rise_, 0});
    co_await NextFrame{};
  }
  float left = kDriftTime;
  // The drift's length is in seconds but its rise is per frame.
  while (left > 0) {
    transform().SetPosition(transform().position() + Vec3{0, kDriftRise * rise_, 0});
    co_await NextFrame{};
    left -= world().time().deltaTime;
  }
  world().Destroy(&gameObject());
}

}  // namespace ks
