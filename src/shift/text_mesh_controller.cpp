#include "shift/text_mesh_controller.h"

#include "platform/component_registry.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ks {

KS_REGISTER_COMPONENT(TextMeshController);

void TextMeshController::DeclareFields(FieldVisitor& v) {
  v("myText", myText);
  v("sortOrder", sortOrder);
}

void TextMeshController::Start() {
  startingSize = transform().localScale;
  if (auto* text = gameObject().GetComponentInChildren<Text>(true)) text->text = myText;
  StartRoutine(Float());
}

Routine TextMeshController::Float() {
  while (transform().localScale.x < kGrowTo) {
    transform().localScale.x += kGrowStep;
    transform().localScale.y += kGrowStep;
    transform().SetPosition(transform().position() + Vec3{0, kGrowRise, 0});
    co_await NextFrame{};
  }
  float left = kDriftTime;
  while (left > 0) {
    transform().SetPosition(transform().position() + Vec3{0, kDriftRise, 0});
    co_await NextFrame{};
    left -= world().time().deltaTime;
  }
  world().Destroy(&gameObject());
}

}  // namespace ks
