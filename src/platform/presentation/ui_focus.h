#pragma once
// Keyboard and controller play of the interface: one control of the screen has the focus, and a
// ring drawn around it shows which while the keyboard is in use.
//
//   Tab / Shift+Tab   next / previous control in reading order (top to bottom, left to right)
//   arrow keys        the nearest control in that direction (a focused slider takes Left and
//                     Right); past the edge of a scroll view, the next control of its content
//                     that way, scrolled into sight
//   Enter / Space     presses the control: the same press and release a tap delivers
//   Esc               presses the way back of what is open: a reachable button named
//                     "CloseButton", "CancelButton", "BackButton", "NoButton", "LaterButton",
//                     "OfflineButton" or "DeclineButton"; a notice whose only control is
//                     "OkButton", that one
//
// The controls the keys reach are those a tap could reach now: interactable, on a screen canvas,
// and the topmost graphic at their centre belongs to them. A popup laid over a screen therefore
// takes the focus with it, and gives it back when it closes. A pointer that moves or presses
// hides the ring until a key is used again.
//
// A scene part that plays with keys of its own (a kitchen's stations) claims the keyboard for a
// frame with ClaimKeys: arrows, Enter and Space then stay with it unless Tab has shown the ring.
#include <optional>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/core/ref.h"
#include "platform/presentation/ui.h"

namespace ks {

class World;

class FocusNavigator {
 public:
  /// The navigator of `world`, made on first use (presentation::Install runs it every frame).
  static FocusNavigator& Of(World& world);
  explicit FocusNavigator(World& world) : world_(world) {}

  /// Reads this frame's keys and moves or presses the focus (a frame system after Update).
  void Tick();

  /// The focused control, or nullptr.
  Selectable* focused() const { return focused_.get(); }
  /// Gives `control` the focus (nullptr: none).
  void Focus(Selectable* control);
  /// Gives `control` the focus as soon as a tap could reach it (a popup sliding in): until
  /// then no other control takes the focus, and Enter or Space press it. nullptr: the focus is
  /// dropped, and the next key shows where it is.
  void FocusSoon(Selectable* control);
  /// The control waiting for the focus (FocusSoon), or nullptr.
  Selectable* wanted() const { return wanted_.get(); }
  /// Whether the focus ring is drawn: the keyboard is in use and a control is focused.
  bool RingShown() const;
  /// The ring's rectangle in screen pixels (around the focused control).
  std::optional<Rect> RingRect() const;
  /// Whether the player last used keys (or a controller) rather than the pointer.
  bool KeyboardInUse() const { return keyboard_; }

  /// The controls the keys reach now, in reading order.
  std::vector<Selectable*> Reachable() const;
  /// The way back of what is open (what Esc presses), or nullptr: a screen that gives Esc a
  /// meaning of its own (asking to quit) leaves it to an open popup first.
  Selectable* WayBack() const;

  /// For this frame, arrows, Enter and Space belong to the scene (see the header's note).
  void ClaimKeys() { claimedFrame_ = frame_ + 1; }
  /// Hides the ring (the scene's own keys were used).
  void HideRing() { ringFromTab_ = false; }

 private:
  bool Claimed() const { return claimedFrame_ >= frame_; }
  void Press(Selectable& control);
  Selectable* Nearest(Vec2 direction, const std::vector<Selectable*>& among) const;
  bool ScrollToward(Vec2 direction);

  World& world_;
  Ref<Selectable> focused_;
  Ref<Selectable> wanted_;
  long long wantedSince_ = 0;
  Ref<GameObject> releasePending_;
  bool keyboard_ = false;
  bool ringFromTab_ = false;
  Vec2 lastPointer_;
  bool pointerKnown_ = false;
  long long frame_ = 0;
  long long claimedFrame_ = -1;
};

}  // namespace ks
