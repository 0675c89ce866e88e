#pragma once
// PopupAnimation: how every popup enters and leaves. It slides in from the left with a slight
// overshoot and later shrinks away and is parked off-screen at full size again, with the tap
// and popup sounds. Screen controllers hand their popups to it from MoveIn / MoveOut.
//
// Interface popups sit under a parent whose Image dims the screen while they show; world-space
// (sprite) popups use a separate transparent sprite instead.
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class PopupSoundPlayer;

class PopupAnimation : public Component {
  KS_COMPONENT(PopupAnimation)
 public:
  float startPosX = -1337;  ///< where interface popups wait, off to the left
  Vec3 popUpLocalScale;     ///< the scale of the popup in motion, to put back
  float localPosY = 0;      ///< its vertical position, remembered
  Ref<GameObject> bgSPR;

  /// The parking position of world-space popups.
  static constexpr float kSpriteParkX = -15;

  void PopUpMoveIn(GameObject* popup);
  /// Shrinks the popup away and parks it (a routine; see StartPopUpScaleOut).
  Routine PopUpScaleOut(Ref<GameObject> popup);
  /// Starts PopUpScaleOut under its name "PopUpScaleOut", as the screens' MoveOut does.
  void StartPopUpScaleOut(GameObject* popup);
  void PopUpMoveInSPR(GameObject* popup, GameObject* popupTransparentImg);
  Routine PopUpScaleOutSPR(Ref<GameObject> popup, Ref<GameObject> bg);
  void StartPopUpScaleOutSPR(GameObject* popup, GameObject* bg);

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  PopupSoundPlayer* Sounds() const;
  void TapSound() const;
  void PopupSound() const;
  void SlideIn(GameObject& popup, float fromX, float y);
  Routine ScaleOut(Ref<GameObject> popup, float parkX, Ref<GameObject> spriteToHide, bool dimmer);
};

}  // namespace ks
