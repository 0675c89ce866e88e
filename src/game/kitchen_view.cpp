/*
 * Turns plain object references into calls on the components that draw, animate or take taps. The
 * helpers for sprites, animators, tap areas and UI go through the local Get, so a null object and
 * an object without the component take the same path: setters do nothing, and getters return a
 * neutral value such as 0, false or an empty string. The tween helpers pack their arguments into
 * TweenSettings and pass the object on without a check of their own. The template helpers build
 * copies in a world, and Prototype finds its earlier copies again in the scene tree, so no cache
 * is held here.
 */
#include "game/kitchen_view.h"

#include "platform/base/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/collider.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"

namespace ks::view {

namespace {
// Gives back a non-const component even from a const object, which lets setters and getters share
// one lookup.
template <class T>
T* Get(const GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

// ---- sprites ----

int SortingOrder(const GameObject* object) {
  const auto* r = Get<SpriteRenderer>(object);
  return r ? r->sortingOrder : 0;
}

void SetSortingOrder(GameObject* object, int order) {
  if (auto* r = Get<SpriteRenderer>(object)) r->sortingOrder = order;
}

// Writes to both components independently, so an object with a SpriteRenderer and an Image changes
// in both; Sprite reads the renderer first and the image only when there is no renderer.
void SetSprite(GameObject* object, const SpriteRef& sprite) {
  if (auto* r = Get<SpriteRenderer>(object)) r->sprite = sprite;
  if (auto* i = Get<Image>(object)) i->sprite = sprite;
}

SpriteRef Sprite(const GameObject* object) {
  if (const auto* r = Get<SpriteRenderer>(object)) return r->sprite;
  if (const auto* i = Get<Image>(object)) return i->sprite;
  return {};
}

// ---- animators ----

bool HasAnimator(const GameObject* object) {
  return Get<Animator>(object) != nullptr;
}

void SetTrigger(GameObject* object, std::string_view trigger) {
  if (auto* a = Get<Animator>(object)) a->SetTrigger(trigger);
}

void SetAnimatorEnabled(GameObject* object, bool enabled) {
  if (auto* a = Get<Animator>(object)) a->SetEnabled(enabled);
}

bool IsTriggerSet(const GameObject* object, std::string_view trigger) {
  const auto* a = Get<Animator>(object);
  return a && a->IsTriggerSet(trigger);
}

// ---- tap areas ----

void SetTapAreaEnabled(GameObject* object, bool enabled) {
  if (auto* c = Get<Collider2D>(object)) c->SetEnabled(enabled);
}

bool TapAreaEnabled(const GameObject* object) {
  const auto* c = Get<Collider2D>(object);
  return c && c->enabled();
}

// ---- UI ----

void SetFill(GameObject* image, float amount) {
  if (auto* i = Get<Image>(image)) i->SetFillAmount(amount);
}

float Fill(const GameObject* image) {
  const auto* i = Get<Image>(image);
  return i ? i->fillAmount() : 0;
}

void SetText(GameObject* text, std::string_view value) {
  if (auto* t = Get<ks::Text>(text)) t->text = std::string(value);
}

std::string Text(const GameObject* text) {
  const auto* t = Get<ks::Text>(text);
  return t ? t->text : std::string();
}

void SetInteractable(GameObject* button, bool interactable) {
  if (auto* s = Get<Selectable>(button)) s->interactable = interactable;
}

// Without a Button the listener is dropped and is never called.
void AddClickListener(GameObject* button, std::function<void()> listener) {
  if (auto* b = Get<Button>(button)) b->onClick.AddListener(std::move(listener));
}

void SetPaddingLeft(GameObject* grid, int padding) {
  if (auto* g = Get<GridLayoutGroup>(grid)) g->padding.left = padding;
}

int PaddingLeft(const GameObject* grid) {
  const auto* g = Get<GridLayoutGroup>(grid);
  return g ? g->padding.left : 0;
}

// ---- tweens ----

namespace {
// Linear leaves the switch and shares the last return, which also catches a value outside the
// enum. With no default label, a compiler can warn when a new Ease has no case.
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

// Unlike TweenLocalScale this passes isLocal as false, so `to` is a world position whatever the
// parent's own place is.
void TweenPosition(GameObject* object, Vec3 to, float duration, Ease ease, float delay) {
  tween::MoveTo(object, to, SettingsOf(duration, ease, delay, false));
}

// ---- templates ----

GameObject* Instantiate(const TemplateRef& item, GameObject* parent) {
  // The parent decides the world; the current one is asked for only when there is no parent.
  World* world = parent ? &parent->world() : World::Current();
  if (!world || item.empty()) return nullptr;
  return ks::Instantiate(*world, item, parent);
}

GameObject* Prototype(const TemplateRef& item, GameObject* owner) {
  if (!owner || item.empty()) return nullptr;
  // The name is the key: an item named "Bun" gets the shelf "Prototype Bun", and later calls with
  // the same owner and name find it.
  const std::string shelfName = "Prototype " + item.name;
  Transform* shelf = nullptr;
  for (Transform* child : owner->transform().children())
    if (child->gameObject().name == shelfName) shelf = child;
  if (!shelf) {
    GameObject* g = owner->world().CreateObject(shelfName, owner);
    // The shelf goes inactive before the copy is built beneath it; in the other order the copy
    // could wake and run.
    g->SetActive(false);
    shelf = &g->transform();
  }
  // A child here is the copy from an earlier call. An empty shelf, left when building failed,
  // makes the next call try again.
  if (Transform* made = shelf->GetChild(0)) return &made->gameObject();
  return ks::Instantiate(owner->world(), item, &shelf->gameObject());
}

}  // namespace ks::view
