#include "platform/presentation/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/core/key_input.h"
#include "platform/core/world.h"
#include "platform/presentation/camera.h"

namespace ks {

namespace {

// Controls whose centres lie this close in height read as one row.
constexpr float kRowPixels = 24;
// Pixels the ring stands off the control's rectangle.
constexpr float kRingGap = 4;
// Frames a control asked for with FocusSoon may take to become reachable.
constexpr long long kWantedFrames = 600;

Vec2 Centre(const Rect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

Selectable* ControlOn(GameObject& o) {
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled() && !s->IsDestroying())
      return s;
  return nullptr;
}

bool IsWayBack(std::string_view name) {
  return name == "CloseButton" || name == "CancelButton" || name == "BackButton" ||
         name == "NoButton" || name == "LaterButton" || name == "OfflineButton" ||
         name == "DeclineButton";
}

}  // namespace

FocusNavigator& FocusNavigator::Of(World& world) {
  if (auto* n = world.Service<FocusNavigator>()) return *n;
  world.SetService(std::make_shared<FocusNavigator>(world));
  return *world.Service<FocusNavigator>();
}

void FocusNavigator::Focus(Selectable* control) {
  focused_ = control ? Ref<Selectable>(control) : Ref<Selectable>();
}

void FocusNavigator::FocusSoon(Selectable* control) {
  wanted_ = control ? Ref<Selectable>(control) : Ref<Selectable>();
  wantedSince_ = frame_;
  if (!control) focused_ = {};
}

bool FocusNavigator::RingShown() const {
  if (!keyboard_ || !focused_ || !focused_->IsInteractable()) return false;
  return !Claimed() || ringFromTab_;
}

std::optional<Rect> FocusNavigator::RingRect() const {
  if (!RingShown()) return std::nullopt;
  auto* rt = focused_->gameObject().GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  Rect r = rt->ScreenRect();
  return Rect{r.x - kRingGap, r.y - kRingGap, r.width + 2 * kRingGap, r.height + 2 * kRingGap};
}

std::vector<Selectable*> FocusNavigator::Reachable() const {
  EventSystem& events = EventSystem::Of(world_);
  const Display& display = Display::Of(world_);
  std::vector<Selectable*> out;
  for (const auto& d : events.GraphicsInDrawOrder()) {
    if (!d.graphic->raycastTarget || d.canvas->worldSpace()) continue;
    GameObject* handler = EventSystem::HandlerOf(*d.graphic);
    Selectable* s = handler ? ControlOn(*handler) : nullptr;
    if (!s || !s->IsInteractable()) continue;
    if (std::find(out.begin(), out.end(), s) != out.end()) continue;
    auto* rt = handler->GetComponent<RectTransform>();
    if (!rt) continue;
    const Vec2 c = Centre(rt->ScreenRect());
    if (c.x < 0 || c.y < 0 || c.x > display.width || c.y > display.height) continue;
    // Reached only when a tap at its centre lands on it: nothing is laid over it.
    Graphic* top = events.Raycast(c);
    if (!top || EventSystem::HandlerOf(*top) != handler) continue;
    out.push_back(s);
  }
  auto key = [](Selectable* s) {
    return Centre(s->gameObject().GetComponent<RectTransform>()->ScreenRect());
  };
  std::stable_sort(out.begin(), out.end(), [&](Selectable* a, Selectable* b) {
    const Vec2 ca = key(a), cb = key(b);
    if (std::fabs(ca.y - cb.y) > kRowPixels) return ca.y > cb.y;  // y is up: higher first
    return ca.x < cb.x;
  });
  return out;
}

namespace {
// A named way back; else a lone "OkButton" (a notice's only control, which closes it).
Selectable* WayBackAmong(const std::vector<Selectable*>& reach) {
  for (Selectable* s : reach)
    if (IsWayBack(s->gameObject().name)) return s;
  if (reach.size() == 1 && reach.front()->gameObject().name == "OkButton") return reach.front();
  return nullptr;
}
}  // namespace

Selectable* FocusNavigator::WayBack() const {
  return WayBackAmong(Reachable());
}

Selectable* FocusNavigator::Nearest(Vec2 direction, const std::vector<Selectable*>& among) const {
  auto* from = focused_ ? focused_->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!from) return nullptr;
  const Vec2 origin = Centre(from->ScreenRect());
  // First what lies within 45 degrees of the way asked, then anything on that side; straight
  // ahead wins over nearer but far to the side.
  for (const bool cone : {true, false}) {
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : among) {
      if (s == focused_.get()) continue;
      const Vec2 d = Centre(s->gameObject().GetComponent<RectTransform>()->ScreenRect()) - origin;
      const float along = d.x * direction.x + d.y * direction.y;
      if (along <= 1) continue;
      const float across = std::fabs(d.x * direction.y - d.y * direction.x);
      if (cone && across > along) continue;
      const float score = along + 2 * across;
      if (!best || score < bestScore) {
        best = s;
        bestScore = score;
      }
    }
    if (best) return best;
  }
  return nullptr;
}

bool FocusNavigator::ScrollToward(Vec2 direction) {
  if (!focused_) return false;
  ScrollRect* view = focused_->gameObject().GetComponentInParent<ScrollRect>();
  RectTransform* content = view ? view->content.get() : nullptr;
  RectTransform* port = view ? (view->viewport ? view->viewport.get()
                                               : view->gameObject().GetComponent<RectTransform>())
                             : nullptr;
  if (!content || !port) return false;
  // The nearest control of the view's content that way, clipped out of sight for now.
  std::vector<Selectable*> inside;
  for (Selectable* s : content->gameObject().GetComponentsInChildren<Selectable>())
    if (s->IsInteractable() && s->gameObject().GetComponent<RectTransform>()) inside.push_back(s);
  Selectable* next = Nearest(direction, inside);
  if (!next) return false;
  // Scroll just far enough to show it whole (canvas units: the view's delta is in them).
  const Rect seen = port->ScreenRect();
  const Rect r = next->gameObject().GetComponent<RectTransform>()->ScreenRect();
  Canvas* canvas = port->canvas();
  const float scale = canvas ? std::max(canvas->scaleFactor(), 0.001f) : 1.0f;
  Vec2 shift{};
  if (r.y < seen.y) shift.y = seen.y - r.y;
  if (r.y + r.height > seen.y + seen.height) shift.y = (seen.y + seen.height) - (r.y + r.height);
  if (r.x < seen.x) shift.x = seen.x - r.x;
  if (r.x + r.width > seen.x + seen.width) shift.x = (seen.x + seen.width) - (r.x + r.width);
  view->ScrollBy({shift.x / scale, shift.y / scale});
  Focus(next);
  return true;
}

void FocusNavigator::Press(Selectable& control) {
  GameObject& target = control.gameObject();
  // The same press and release a tap gives, aimed at the control: its sound, its click, its
  // toggle all run as for a finger.
  world_.QueuePointer({PointerEvent::Kind::Press, {}, Ref<GameObject>(&target)});
  releasePending_ = Ref<GameObject>(&target);
}

void FocusNavigator::Tick() {
  ++frame_;
  if (releasePending_) {
    world_.QueuePointer({PointerEvent::Kind::Release, {}, releasePending_});
    releasePending_ = {};
  }
  const Vec2 pointer = world_.PointerPosition();
  if (!pointerKnown_) {
    pointerKnown_ = true;
  } else if (pointer != lastPointer_) {
    keyboard_ = false;  // the mouse (or a finger) is back
    ringFromTab_ = false;
  }
  lastPointer_ = pointer;
  KeyInput& keys = KeyInput::Of(world_);
  // A popup asked for its main action: it takes the focus once it can be reached (after its
  // slide in); a control that never becomes reachable is let go after a few seconds.
  if (wanted_ && (!wanted_->IsInteractable() || frame_ - wantedSince_ > kWantedFrames))
    wanted_ = {};
  if (wanted_) {
    const auto reach = Reachable();
    if (std::find(reach.begin(), reach.end(), wanted_.get()) != reach.end()) {
      focused_ = wanted_;
      wanted_ = {};
    } else if (!Claimed() && (keys.WasPressed(Key::Enter) || keys.WasPressed(Key::Space))) {
      // Pressed before it arrived: the press is the popup's, not lost and not the screen's.
      keyboard_ = true;
      keys.Consume(Key::Enter);
      keys.Consume(Key::Space);
      focused_ = wanted_;
      wanted_ = {};
      Press(*focused_);
      return;
    }
  }
  if (!keys.AnyPressed()) {
    if (wanted_) return;
    // A popup laid over the focus while the ring shows takes the ring with it.
    if (RingShown()) {
      const auto reach = Reachable();
      if (!reach.empty() && std::find(reach.begin(), reach.end(), focused_.get()) == reach.end())
        Focus(reach.front());
    }
    return;
  }
  // Keys typed into a text field are its letters, not the focus's (looked up on a key only).
  for (InputField* field : world_.FindObjectsOfType<InputField>())
    if (field->isFocused()) return;
  const bool claimed = Claimed() && !ringFromTab_;
  const bool tab = keys.WasPressed(Key::Tab);
  const bool esc = keys.WasPressed(Key::Escape);
  const bool enter = !claimed && (keys.WasPressed(Key::Enter) || keys.WasPressed(Key::Space));
  Vec2 arrow{};
  if (!claimed) {
    if (keys.WasPressed(Key::Left)) arrow = {-1, 0};
    if (keys.WasPressed(Key::Right)) arrow = {1, 0};
    if (keys.WasPressed(Key::Up)) arrow = {0, 1};
    if (keys.WasPressed(Key::Down)) arrow = {0, -1};
  }
  const bool moves = tab || arrow.x != 0 || arrow.y != 0;
  keyboard_ = true;
  if (!moves && !enter && !esc) return;
  std::vector<Selectable*> reach = Reachable();
  if (esc) {
    if (Selectable* s = WayBackAmong(reach)) {
      keys.Consume(Key::Escape);
      Focus(nullptr);
      Press(*s);
      return;
    }
  }
  if (!moves && !enter) return;
  if (reach.empty()) {
    Focus(nullptr);
    return;
  }
  const auto at = std::find(reach.begin(), reach.end(), focused_.get());
  if (at == reach.end()) {
    // The first key on a screen (or after a popup came or went) shows where the focus is.
    Focus(reach.front());
    if (tab) ringFromTab_ = true;
    if (enter && !tab) return;  // nothing seen yet to press
    if (tab || arrow.x != 0 || arrow.y != 0) return;
  }
  if (tab) {
    ringFromTab_ = true;
    const auto i =
        static_cast<long>(std::find(reach.begin(), reach.end(), focused_.get()) - reach.begin());
    const long n = static_cast<long>(reach.size());
    const long next = keys.IsHeld(Key::Shift) ? (i - 1 + n) % n : (i + 1) % n;
    Focus(reach[static_cast<size_t>(next)]);
    return;
  }
  if (arrow.x != 0 || arrow.y != 0) {
    if (auto* slider = dynamic_cast<Slider*>(focused_.get()); slider && arrow.x != 0) {
      const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
      slider->SetValue(slider->value() + arrow.x * step);
      return;
    }
    if (Selectable* next = Nearest(arrow, reach)) {
      Focus(next);
    } else {
      ScrollToward(arrow);
    }
    return;
  }
  if (enter) {
    keys.Consume(Key::Enter);
    keys.Consume(Key::Space);
    Press(*focused_);
  }
}

}  // namespace ks
