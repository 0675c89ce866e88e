/*
 * Keeps track of the plate picked for throwing away and shows each throw. OnPicked stores the
 * plate and opens the lid, a tap tells that plate to trash itself, and OnTrashed counts the throw
 * and plays the effects, so these do not depend on the can being tapped.
 */
#include "shift/trash_can.h"

#include "game/kitchen_view.h"
#include "game/play_itween.h"
#include "game/services.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/particles.h"
#include "shift/order_serving.h"
#include "shift/shift_link.h"

namespace ks {

void TrashCan::DeclareFields(FieldVisitor& v) {
  v("puff", puff);
  v("bump", bump);
  v("open", open);
}

void TrashCan::OnEnable() {
  Listen(SingleOrderServe::OnPicked, &TrashCan::Pick);
  Listen(SingleOrderServe::OnTrashed, &TrashCan::Thrown);
}

void TrashCan::Pick(SingleOrderServe* plate) {
  picked = plate;
  if (GameObject* lid = open.get()) lid->SetActive(true);
}

void TrashCan::OnPointerDown() {
  if (GameServices::Of(world()).pointer->IsPointerOverUI()) return;
  if (shift::IsGameFinishOrPause()) return;
  if (SingleOrderServe* plate = picked.get()) plate->Trash();
  picked = nullptr;
  if (GameObject* lid = open.get()) lid->SetActive(false);
}

void TrashCan::Thrown(SingleOrderServe* plate) {
  ++throws_;
  if (picked.get() == plate) picked = nullptr;
  // When a different plate was thrown, the pick is still waiting and the lid stays up.
  if (GameObject* lid = open.get(); lid && !picked) lid->SetActive(false);
  if (ParticleSystem* p = puff.get()) p->Play();
  if (PlayITween* b = bump.get()) b->PlayTween();
}

KS_REGISTER_COMPONENT(TrashCan);

}  // namespace ks
