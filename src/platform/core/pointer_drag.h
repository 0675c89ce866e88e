#pragma once
// Dragging and the mouse wheel. A press that moves before its release becomes a drag, which goes
// to the nearest object at or above the pressed one with a component that takes drags; a wheel
// turn goes to the nearest such object under the pointer that takes the wheel.
//
//   class Carousel : public ks::Component, public ks::DragHandler {
//     void OnDrag(const ks::PointerDrag& d) override { Turn(d.delta.x); }
//   };
//
// Once a drag begins on another object than the pressed one (a scroll view dragged from one of
// its buttons), the pressed object gets its OnPointerUp and no tap. How far a drag must go to
// mean something (a turn, a swipe) is the receiver's own rule: `total()` says how far it went.
#include "platform/base/math.h"

namespace ks {

/// A drag in screen pixels (origin bottom-left, y up).
struct PointerDrag {
  Vec2 position;       ///< where the pointer is now
  Vec2 pressPosition;  ///< where the press began
  Vec2 delta;          ///< movement since the last call of this drag (from the press for the first)
  Vec2 total() const { return position - pressPosition; }
};

/// A component that takes drags. Each drag is OnBeginDrag, one OnDrag per pointer move (the
/// first one right after OnBeginDrag), then OnEndDrag at the release.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerDrag& /*drag*/) {}
  virtual void OnDrag(const PointerDrag& /*drag*/) {}
  virtual void OnEndDrag(const PointerDrag& /*drag*/) {}
};

/// A component that takes the mouse wheel: `wheel` in notches, y up (away from the player) and x
/// right, at the screen position `position`.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(Vec2 /*position*/, Vec2 /*wheel*/) {}
};

}  // namespace ks
