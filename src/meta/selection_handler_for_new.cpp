/*
 * Turns a ring of restaurants by swipe and opens a restaurant's panel by tap. Currentpoint is the
 * chosen index and angle_ the turn reached so far; a swipe changes the first at once and tweens
 * the second, and each tween step places all restaurants again through SetAngle. The lists of
 * restaurants, angles, panels and labels share one index. swipeHogya is true while a hold may
 * still turn the ring or end as a tap. Awake has to run before the first placement, which needs
 * the sorting orders it records.
 */
#include "meta/selection_handler_for_new.h"

#include <cmath>

#include "game/services.h"
#include "game/ui_handler.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/collider.h"
#include "platform/presentation/tween.h"

namespace ks {

KS_REGISTER_COMPONENT(SelectionHandlerForNew);
KS_REGISTER_COMPONENT(CarouselInput);

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kPanelSeconds = 0.5f;
constexpr float kEmphasisSeconds = 0.3f;

// Null for an index past the end as well as for an empty entry, so a shorter list is tolerated.
GameObject* At(const std::vector<Ref<GameObject>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}
GameObject* ModelOf(GameObject* restaurant) {
  Transform* child = restaurant ? restaurant->transform().GetChild(0) : nullptr;
  return child ? &child->gameObject() : nullptr;
}
}  // namespace

void SelectionHandlerForNew::DeclareFields(FieldVisitor& v) {
  v("Resturents", Resturents);
  v("Panals", Panals);
  v("trans_layer", trans_layer);
  v("ClickBlocker", ClickBlocker);
  v("MainPanal", MainPanal);
  v("camera", camera);
  v("RotatingObject", RotatingObject);
  v("RotatingPoints", RotatingPoints);
  v("Currentpoint", Currentpoint);
  v("startPosition", startPosition);
  v("EndPosition", EndPosition);
  v("difference", difference);
  v("swipeHogya", swipeHogya);
  v("BGLayer", BGLayer);
  v("TextMeshpro", TextMeshpro);
  v("speed", speed);
  v("contentPanel", contentPanel);
  v("Scroll", Scroll);
  v("ringRadius", ringRadius);
  v("backScale", backScale);
  v("emphasisScale", emphasisScale);
  v("mainPanalShown", mainPanalShown);
}

void SelectionHandlerForNew::DeclareMethods(MethodTable& t) {
  // Wraps a method taking a GameObject. An argument of another type arrives as null, which the
  // three methods bound this way accept.
  auto objectArg = [this](void (SelectionHandlerForNew::*fn)(GameObject*)) {
    return [this, fn](Ref<Object> o) { (this->*fn)(dynamic_cast<GameObject*>(o.get())); };
  };
  t.Add("Swipe", [this](int d) { Swipe(d); });
  t.Add("ObejctClick", [this] { ObejctClick(); });
  t.Add("Close", [this] { Close(); });
  t.Add("ClosePanal", objectArg(&SelectionHandlerForNew::ClosePanal));
  t.Add("OpenPanal", objectArg(&SelectionHandlerForNew::OpenPanal));
  t.Add("Swifehogaya", [this] { Swifehogaya(); });
  t.Add("SnapTo", objectArg(&SelectionHandlerForNew::SnapTo));
}

void SelectionHandlerForNew::Awake() {
  // The position the panel starts with is kept as its hidden place, the target of the closing
  // slide.
  if (MainPanal) mainPanalHidden_ = MainPanal->transform().localPosition;
  baseOrders_.clear();
  for (const auto& r : Resturents) {
    std::vector<int> orders;
    if (GameObject* g = r.get())
      for (SpriteRenderer* s : g->GetComponentsInChildren<SpriteRenderer>(true))
        orders.push_back(s->sortingOrder);
    // Pushed even for an empty entry, so that the index stays that of Resturents.
    baseOrders_.push_back(std::move(orders));
  }
}

void SelectionHandlerForNew::Start() {
  // The stored index may not fit the list; it then falls back to 0. An empty list is handled by
  // the angle of 0 below.
  if (Currentpoint < 0 || static_cast<size_t>(Currentpoint) >= RotatingPoints.size())
    Currentpoint = 0;
  SetAngle(RotatingPoints.empty() ? 0.0f : static_cast<float>(RotatingPoints[Currentpoint]));
  scale();
}

// ---- input ----

float SelectionHandlerForNew::PointerX() const {
  return world().PointerPosition().x;
}

void SelectionHandlerForNew::PointerDown() {
  // A press that begins over the UI leaves held_ false, so its moves and its release are ignored
  // as well.
  if (UIHandler::IsPointerOverUIObject()) return;
  held_ = true;
  startPosition = PointerX();
}

void SelectionHandlerForNew::PointerMoved(float x) {
  if (!held_ || UIHandler::IsPointerOverUIObject()) return;
  EndPosition = x;
  // The flag drops after the first turn, so one hold moves the ring by one restaurant however far
  // the pointer travels.
  if (!swipeHogya || std::abs(startPosition - x) <= kSwipePixels) return;
  // Moving the pointer to the left brings the next restaurant round.
  const int direction = startPosition - x > kSwipePixels ? 1 : -1;
  TweenRotateOnY(direction);
  scale();
  swipeHogya = false;
}

void SelectionHandlerForNew::PointerUp() {
  if (!held_) return;
  // The release is the last place the pointer reached: a move that only shows there still
  // counts before the tap test.
  PointerMoved(PointerX());
  // Cleared after the last PointerMoved, which returns at once when nothing is held.
  held_ = false;
  startPosition = EndPosition = 0;
  // Runs before the flag is set again: after a swipe it is still false, so the release does not
  // open a panel.
  ObejctClick();
  swipeHogya = true;
}

// ---- the ring ----

void SelectionHandlerForNew::Swipe(int direction) {
  TweenRotateOnY(direction);
  scale();
  swipeHogya = false;
}

void SelectionHandlerForNew::TweenRotateOnY(int direction) {
  const int count = static_cast<int>(RotatingPoints.size());
  if (count == 0) return;
  if (direction > 0)
    Currentpoint = Currentpoint >= count - 1 ? 0 : Currentpoint + 1;
  else
    Currentpoint = Currentpoint <= 0 ? count - 1 : Currentpoint - 1;
  // The ring turns the short way round to the new angle.
  float target = static_cast<float>(RotatingPoints[Currentpoint]);
  // Brings the difference within 180 degrees. From 0 to 300 the target becomes -60, a turn of 60
  // back; from 300 to 0 it becomes 360, a turn of 60 on. angle_ is not wrapped and can grow past
  // 360, hence loops.
  while (target - angle_ > 180)
    target -= 360;
  while (target - angle_ < -180)
    target += 360;
  GameObject* owner = RotatingObject ? RotatingObject.get() : &gameObject();
  TweenSettings s;
  s.duration = kTurnSeconds;
  s.ease = EaseType::easeOutBack;
  // Starts from angle_, the angle reached so far, so a new swipe during a turn goes on without a
  // jump.
  tween::ValueTo(owner, angle_, target, s, [this](float a) { SetAngle(a); });
  difference = 0;
}

void SelectionHandlerForNew::SetAngle(float degrees) {
  angle_ = degrees;
  if (GameObject* ring = RotatingObject.get()) ring->transform().localEulerAngles.y = degrees;
  PlaceRestaurants();
}

void SelectionHandlerForNew::PlaceRestaurants() {
  const Vec3 centre =
      RotatingObject ? RotatingObject->transform().position() : gameObject().transform().position();
  for (size_t i = 0; i < Resturents.size() && i < RotatingPoints.size(); ++i) {
    GameObject* r = Resturents[i].get();
    if (!r) continue;
    // Zero when the ring's angle equals the restaurant's own, which puts it at the front.
    const float phi = (angle_ - static_cast<float>(RotatingPoints[i])) * kPi / 180;
    const float nearness = (std::cos(phi) + 1) / 2;  // 1 at the front, 0 at the back
    // Runs from backScale at the back to 1 at the front: with a backScale of 0.6, a restaurant a
    // quarter turn away has nearness 0.5 and size 0.8.
    const float size = backScale + (1 - backScale) * nearness;
    Transform& t = r->transform();
    t.SetPosition({centre.x + ringRadius.x * std::sin(phi), centre.y - ringRadius.y * std::cos(phi),
                   centre.z - nearness});
    t.localScale = {size, size, 1};
    // Labels are drawn over every sprite: the one of the restaurant at the back would sit on
    // the front one, so it shows only on the near half of the ring.
    if (i < TextMeshpro.size())
      if (Canvas* label = TextMeshpro[i].get()) label->SetEnabled(nearness > 0.25f);
    // Seven depth steps from 0 to 60, ten apart: nearness 0.5 gives 30. Base orders spanning less
    // than ten keep restaurants on different steps from interleaving.
    const int depthOrder = static_cast<int>(std::lround(nearness * 6)) * 10;
    auto renderers = r->GetComponentsInChildren<SpriteRenderer>(true);
    for (size_t k = 0; k < renderers.size(); ++k) {
      // Added to the order recorded in Awake, not the current one, which would grow with every
      // tween step. The index k relies on both searches returning the renderers in the same order.
      const int base = i < baseOrders_.size() && k < baseOrders_[i].size() ? baseOrders_[i][k] : 0;
      renderers[k]->sortingOrder = base + depthOrder;
    }
  }
}

void SelectionHandlerForNew::scale() {
  for (size_t i = 0; i < Resturents.size(); ++i) {
    const bool front = static_cast<int>(i) == Currentpoint;
    // The emphasis goes on the first child because PlaceRestaurants overwrites the restaurant's
    // own scale at every step; the two scales multiply.
    if (GameObject* model = ModelOf(Resturents[i].get())) {
      TweenSettings s;
      s.duration = kEmphasisSeconds;
      s.isLocal = true;
      const float k = front ? emphasisScale : 1.0f;
      tween::ScaleTo(model, {k, k, 1}, s);
    }
    if (i < TextMeshpro.size() && TextMeshpro[i]) TextMeshpro[i]->sortingOrder = front ? -4 : -5;
  }
}

// ---- tap and panels ----

void SelectionHandlerForNew::ObejctClick() {
  Camera* cam = camera ? camera.get() : Camera::Main(world());
  if (!cam) return;
  const Vec2 screen = world().PointerPosition();
  const Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  Collider2D* c = physics2d::OverlapPoint(world(), {p.x, p.y});
  // Recorded even when the release does not count as a tap, and null when nothing was under the
  // pointer.
  hit = c ? &c->gameObject() : nullptr;
  if (!c || !swipeHogya) return;
  for (size_t i = 0; i < Resturents.size(); ++i) {
    GameObject* r = Resturents[i].get();
    // The collider may sit on the restaurant itself or anywhere below it.
    if (!r || (&c->gameObject() != r && !c->gameObject().transform().IsChildOf(r->transform())))
      continue;
    if (trans_layer) trans_layer->SetActive(true);
    SlidePanel(true);
    if (GameObject* panel = At(Panals, i)) panel->SetActive(true);
    GameServices::Of(world()).tutorials->AdvanceTutorial("PlayLevelTutorial");
    return;
  }
}

void SelectionHandlerForNew::SlidePanel(bool in) {
  GameObject* main = MainPanal.get();
  if (!main) return;
  // ClosePanal may have left the panel inactive, so it is switched on before it slides.
  main->SetActive(true);
  TweenSettings s;
  s.duration = kPanelSeconds;
  s.isLocal = true;
  s.ease = in ? EaseType::easeOutBack : EaseType::easeInBack;
  tween::MoveTo(main, in ? mainPanalShown : mainPanalHidden_, s);
}

void SelectionHandlerForNew::Close() {
  SlidePanel(false);
  StartRoutine(CloseLater());
}

Routine SelectionHandlerForNew::CloseLater() {
  // Waits as long as the slide takes, so the panels stay visible until the main panel has moved
  // away; both use kPanelSeconds.
  co_await WaitSeconds{kPanelSeconds};
  for (const auto& p : Panals)
    if (p) p->SetActive(false);
  if (trans_layer) trans_layer->SetActive(false);
  swipeHogya = false;
}

void SelectionHandlerForNew::ClosePanal(GameObject* g) {
  if (g) g->SetActive(false);
  // Hidden at once with no slide; trans_layer is left as it is.
  if (MainPanal) MainPanal->SetActive(false);
}

void SelectionHandlerForNew::OpenPanal(GameObject* g) {
  if (g) g->SetActive(true);
}

void SelectionHandlerForNew::SnapTo(GameObject* target) {
  RectTransform* content = contentPanel.get();
  ScrollRect* scroll = Scroll.get();
  if (!content || !scroll || !target) return;
  if (Canvas* c = content->canvas()) c->Refresh();
  const Transform& view = scroll->gameObject().transform();
  // Both points are taken in the scroll view's own space, so their difference is free of its
  // position and scale. Content at (0, 0) and a target at (0, -300) give an anchored position of
  // (0, 300).
  const Vec3 a = view.InverseTransformPoint(content->gameObject().transform().position());
  const Vec3 b = view.InverseTransformPoint(target->transform().position());
  content->SetAnchoredPosition({a.x - b.x, a.y - b.y});
  // The scroll view keeps its content inside its bounds, as its elastic edge would bring it back.
  scroll->ScrollBy({0, 0});
}

}  // namespace ks
