/*
 * Holds the settings of one tween, the choice of when it starts, and the text names of the enum
 * values. The settings are read afresh each time a tween starts, so a change affects the next
 * play. The initial vectors are different: Awake writes them, and resetting and reverse play read
 * them.
 */
#pragma once
// PlayITween: plays one configured tween on its own object when the object wakes, whenever it
// is enabled, or only on demand; scenes use it for decorative motion.
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/ease.h"
#include "platform/presentation/tween.h"

namespace ks {

class PlayITween : public Component {
  KS_COMPONENT(PlayITween)
 public:
  // Awake plays once on waking, OnEnable on each enabling, and Manual waits for a call from
  // outside. LifeSwitch also reads this to decide which tweens it must restart itself.
  enum class CallType { Awake = 0, OnEnable = 1, Manual = 2 };
  // The numbers are cast straight to TweenKind, and the range tests expect shakes at 6 to 8 and
  // punches from 9 up, so values cannot be reordered or inserted freely.
  enum class TweenType {
    MoveTo = 0,
    MoveFrom = 1,
    RotateTo = 2,
    RotateFrom = 3,
    ScaleTo = 4,
    ScaleFrom = 5,
    ShakePosition = 6,
    ShakeRotation = 7,
    ShakeScale = 8,
    PunchPosition = 9,
    PunchRotation = 10,
    PunchScale = 11,
  };
  // With speed, `duration` is handed on as a speed instead of a time, but shakes and punches take
  // it as a time regardless.
  enum class DurationType { time = 0, speed = 1 };
  enum class CallbackTrigger { onstart = 0, onupdate = 1, oncomplete = 2 };

  CallType callType = CallType::Awake;
  bool useCallDelay = false;
  // Postpones the call to PlayTween, while `delay` below is part of the tween itself. With
  // useCallDelay set, 2 here and 0.5 there, motion begins about 2.5 seconds after waking at normal
  // game speed. A direct PlayTween skips the first wait.
  float callDelayTime = 0;
  // Read only in OnEnable, and only when callType is OnEnable.
  bool playFromInitialValues = false;
  TweenType tweenType = TweenType::MoveTo;
  Vec3 tweenValue;
  DurationType durationType = DurationType::time;
  float duration = 1;
  float delay = 0;
  EaseType easeType = EaseType::easeInQuad;
  LoopType loopType = LoopType::none;
  // Also selects which recorded set, local or world, is used by resetting and reverse play.
  bool isLocal = true;
  bool ignoreTimeScale = false;
  CallbackTrigger callbackTrigger = CallbackTrigger::onstart;
  EventList eventCallbacks;
  Vec3 initialPositionLocal, initialRotationLocal, initialScaleLocal;
  Vec3 initialPositionWorld, initialRotationWorld, initialScaleWorld;
  // Overwritten by each reverse play of a move, rotate or scale, so a value set beforehand does
  // not last.
  Vec3 reverseTweenValue;

  void PlayTween();
  void PlayTweenReverse();
  void InvokeEventCallback();
  /// Starts the tween as waking does: after `callDelayTime` when `useCallDelay` is set.
  void PlayAfterCallDelay();
  /// Puts the object back at the transform recorded when it woke (local values with
  /// `isLocal`, else the world position and rotation and the world scale).
  void ResetToInitialValues();

  void Awake() override;
  void OnEnable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  TweenSettings Settings(bool withCallback, bool callbackEvenIfEmpty) const;
};

// Each table repeats its enum by hand, so a new enumerator needs an entry here too.
KS_ENUM_NAMES(PlayITween::CallType, {{"Awake", PlayITween::CallType::Awake},
                                     {"OnEnable", PlayITween::CallType::OnEnable},
                                     {"Manual", PlayITween::CallType::Manual}})
KS_ENUM_NAMES(PlayITween::TweenType, {{"MoveTo", PlayITween::TweenType::MoveTo},
                                      {"MoveFrom", PlayITween::TweenType::MoveFrom},
                                      {"RotateTo", PlayITween::TweenType::RotateTo},
                                      {"RotateFrom", PlayITween::TweenType::RotateFrom},
                                      {"ScaleTo", PlayITween::TweenType::ScaleTo},
                                      {"ScaleFrom", PlayITween::TweenType::ScaleFrom},
                                      {"ShakePosition", PlayITween::TweenType::ShakePosition},
                                      {"ShakeRotation", PlayITween::TweenType::ShakeRotation},
                                      {"ShakeScale", PlayITween::TweenType::ShakeScale},
                                      {"PunchPosition", PlayITween::TweenType::PunchPosition},
                                      {"PunchRotation", PlayITween::TweenType::PunchRotation},
                                      {"PunchScale", PlayITween::TweenType::PunchScale}})
KS_ENUM_NAMES(PlayITween::DurationType, {{"time", PlayITween::DurationType::time},
                                         {"speed", PlayITween::DurationType::speed}})
KS_ENUM_NAMES(PlayITween::CallbackTrigger,
              {{"onstart", PlayITween::CallbackTrigger::onstart},
               {"onupdate", PlayITween::CallbackTrigger::onupdate},
               {"oncomplete", PlayITween::CallbackTrigger::oncomplete}})

}  // namespace ks
