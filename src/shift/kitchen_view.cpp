/*
 * Creates kitchen objects from templates and starts their scale and move tweens. Both tween calls
 * pack their arguments into one TweenSettings and hand it to the platform's tween functions.
 * Instantiate makes a new object on each successful call, while Prototype keeps one inactive copy
 * per template name under its owner. The sprite, animator, text and tap area calls here have no
 * effect, and their readers return fixed values.
 */
#include "shift/kitchen_view.h"

#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace ks::view {

int SortingOrder(const GameObject*) {
  return 0;
}
void SetSortingOrder(GameObject*, int) {}
void SetSprite(GameObject*, const SpriteRef&) {}
SpriteRef Sprite(const GameObject*) {
  return {};
}
bool HasAnimator(const GameObject*) {
  return false;
}
void SetTrigger(GameObject*, std::string_view) {}
void SetAnimatorEnabled(GameObject*, bool) {}
std::string LastTrigger(const GameObject*) {
  return {};
}
void SetTapAreaEnabled(GameObject*, bool) {}
bool TapAreaEnabled(const GameObject*) {
  return false;
}
void SetFill(GameObject*, float) {}
float Fill(const GameObject*) {
  return 0;
}
void SetText(GameObject*, std::string_view) {}
std::string Text(const GameObject*) {
  return {};
}
void SetInteractable(GameObject*, bool) {}
void AddClickListener(GameObject*, std::function<void()>) {}
void SetPaddingLeft(GameObject*, int) {}
int PaddingLeft(const GameObject*) {
  return 0;
}
namespace {
// Linear leaves the switch and shares the last return, so a value outside the listed cases also
// gives a linear curve.
EaseType CurveOf(Ease ease) {
  switch (ease) {
    case Ease::OutBack:
      return EaseType::easeOutBack;
    case Ease::InBack:
      return EaseType::easeInBack;
    case Ease::InOutBack:
      return EaseType::easeInOutBack;
    case Ease::Linear:
      break;
  }
  return EaseType::linear;
}
TweenSettings SettingsOf(float duration, Ease ease, float delay, bool isLocal) {
  TweenSettings s;
  s.duration = duration;
  s.ease = CurveOf(ease);
  s.delay = delay;
  s.isLocal = isLocal;
  return s;
}
}  // namespace

void TweenLocalScale(GameObject* object, Vec3 to, float duration, Ease ease, float delay) {
  tween::ScaleTo(object, to, SettingsOf(duration, ease, delay, true));
}
// isLocal is false here, so `to` is a world position whatever the object's parent is.
void TweenPosition(GameObject* object, Vec3 to, float duration, Ease ease, float delay) {
  tween::MoveTo(object, to, SettingsOf(duration, ease, delay, false));
}

GameObject* Instantiate(const TemplateRef& item, GameObject* parent) {
  World* world = parent ? &parent->world() : World::Current();
  if (!world || item.empty()) return nullptr;
  return ks::Instantiate(*world, item, parent);
}

// Looks for a child of the owner named after the template, for example "Prototype Cup" for "Cup",
// and returns the copy already in it. Two templates with the same name under one owner therefore
// share one copy.
GameObject* Prototype(const TemplateRef& item, GameObject* owner) {
  if (!owner || item.empty()) return nullptr;
  const std::string holderName = "Prototype " + item.name;
  Transform* shelf = owner->transform().Find(holderName);
  if (!shelf) {
    GameObject* g = owner->world().CreateObject(holderName, owner);
    // The holder is switched off before the copy is made under it, so the copy is not active in
    // the scene.
    g->SetActive(false);
    shelf = &g->transform();
  }
  if (Transform* made = shelf->GetChild(0)) return &made->gameObject();
  return ks::Instantiate(owner->world(), item, &shelf->gameObject());
}

}  // namespace ks::view
