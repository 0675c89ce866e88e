#pragma once
// The base of the screen controllers (the kitchen's HUD, the selection screen): the pointer
// test that keeps kitchen taps off the interface, and how a screen shows and hides its popups.
//
// Popups of a screen sit under a full-screen dimmer (an Image that is off while no popup shows)
// and start inactive. MoveIn activates the popup and hands it to the scene's PopupAnimation,
// which slides it in and lights the dimmer; MoveOut lets it shrink away, then deactivates it
// once it is parked, so a hidden popup neither draws nor takes taps. Without a PopupAnimation
// in the scene a popup simply shows and hides at once.
#include "game/services.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class PopupAnimation;

/// A screen controller is the game's pointer service while it is enabled.
class UIHandler : public Component, public PointerService {
 public:
  /// True when the interface's hit test at the last pointer position finds an element.
  static bool IsPointerOverUIObject();
  bool IsPointerOverUI() const override;

  /// Shows a screen popup with the popup move-in.
  void MoveIn(GameObject* popup);
  /// Shrinks a screen popup away; it is inactive once parked.
  void MoveOut(GameObject* popup);
  /// Shows a popup together with its own dimming background (the `bg` of its Reference). An
  /// interface popup moves in as MoveIn does; a world-space popup with the sprite-popup motion.
  void MoveInSPR(GameObject* popup);
  /// The matching way out, hiding the same background.
  void MoveOutSPR(GameObject* popup);
  /// Whether a popup is showing: active and not parked off-screen or on its way out.
  static bool IsShown(const GameObject* popup);
  /// The press of a control that spends or pays, on `popup`: true for the first press of each
  /// showing of the popup; from then until it has gone and been shown again (MoveIn, or
  /// activated afresh) every press is refused, and so is any press on a popup that is hidden
  /// or on its way out. Two taps a frame apart therefore buy once. Release(popup) gives the
  /// press back when the action did not happen after all (a video that could not be shown).
  static bool TakePress(GameObject* popup);
  static void Release(GameObject* popup);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void PlayTapSound();
  PopupAnimation* Popups() const;

 private:
  Routine DeactivateWhenParked(Ref<GameObject> popup, float parkX);
};

/// Names the dimming background of a world-space popup (MoveInSPR / MoveOutSPR).
class Reference : public Component {
  KS_COMPONENT(Reference)
 public:
  Ref<GameObject> bg;
  void DeclareFields(FieldVisitor& v) override;
};

}  // namespace ks
