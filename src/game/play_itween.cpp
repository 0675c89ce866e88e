/*
 * Converts the component's fields into TweenService calls. Awake records the starting transform,
 * which feeds both ResetToInitialValues and the targets of reverse play. Depending on callType a
 * start comes from Awake, from OnEnable or from an outside call, and it ends in PlayTween either
 * directly or after the call delay. Settings gathers the tween options and ties the event list to
 * one moment of the tween.
 */
#include "game/play_itween.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(PlayITween);

// KindOf converts by number, so both enums must agree. These checks catch a shift at 6 or 11, for
// example a kind inserted ahead of ShakePosition; the other values have to be kept in step by
// hand.
static_assert(static_cast<int>(TweenKind::PunchScale) == 11 &&
              static_cast<int>(TweenKind::ShakePosition) == 6);

namespace {
TweenKind KindOf(PlayITween::TweenType t) {
  // The designer numbering follows the tween service's own order.
  return static_cast<TweenKind>(static_cast<int>(t));
}
bool IsShake(PlayITween::TweenType t) {
  return t >= PlayITween::TweenType::ShakePosition && t <= PlayITween::TweenType::ShakeScale;
}
// Punches close the enum at 9 to 11, so a lower bound is enough; a type added after PunchScale
// would count as a punch as well.
bool IsPunch(PlayITween::TweenType t) {
  return t >= PlayITween::TweenType::PunchPosition;
}
}  // namespace

void PlayITween::Awake() {
  const Transform& t = transform();
  initialPositionLocal = t.localPosition;
  initialRotationLocal = t.localEulerAngles;
  initialScaleLocal = t.localScale;
  initialPositionWorld = t.position();
  initialRotationWorld = t.eulerAngles();
  initialScaleWorld = t.lossyScale();
  // Must stay last: without a call delay this starts the tween straight away, and the record above
  // has to hold the untouched transform.
  if (callType == CallType::Awake) PlayAfterCallDelay();
}

void PlayITween::OnEnable() {
  if (callType != CallType::OnEnable) return;
  if (playFromInitialValues) ResetToInitialValues();
  PlayAfterCallDelay();
}

void PlayITween::ResetToInitialValues() {
  Transform& t = transform();
  if (isLocal) {
    t.localPosition = initialPositionLocal;
    t.localEulerAngles = initialRotationLocal;
    t.localScale = initialScaleLocal;
  } else {
    t.SetPosition(initialPositionWorld);
    t.SetEulerAngles(initialRotationWorld);
    t.localScale = initialScaleWorld;
  }
}

// LifeSwitch checks and cancels the pending call under the same string "PlayTween", so the two
// spellings must match.
void PlayITween::PlayAfterCallDelay() {
  if (useCallDelay)
    Invoke("PlayTween", callDelayTime);
  else
    PlayTween();
}

TweenSettings PlayITween::Settings(bool withCallback, bool callbackEvenIfEmpty) const {
  TweenSettings s;
  s.duration = duration;
  s.durationIsSpeed = durationType == DurationType::speed;
  s.delay = delay;
  s.ease = easeType;
  s.loop = loopType;
  s.isLocal = isLocal;
  s.ignoreTimeScale = ignoreTimeScale;
  if (withCallback && (callbackEvenIfEmpty || !eventCallbacks.empty())) {
    // The callback holds a Ref, not `this`, so a tween that outlives the component finds null and
    // does nothing. The const_cast is needed because this method is const while the callback calls
    // a non-const one.
    Ref<PlayITween> self(const_cast<PlayITween*>(this));
    auto call = [self] {
      if (PlayITween* p = self.get()) p->InvokeEventCallback();
    };
    switch (callbackTrigger) {
      case CallbackTrigger::onstart:
        s.onStart = call;
        break;
      case CallbackTrigger::onupdate:
        s.onUpdate = call;
        break;
      case CallbackTrigger::oncomplete:
        s.onComplete = call;
        break;
    }
  }
  return s;
}

void PlayITween::PlayTween() {
  GameObject* g = &gameObject();
  TweenService& tweens = TweenService::Of(world());
  if (IsShake(tweenType)) {
    // A shake takes its amount, time and delay only.
    TweenSettings s = Settings(true, /*callbackEvenIfEmpty=*/true);
    TweenSettings plain;
    plain.duration = duration;
    plain.delay = delay;
    // Settings fills just one of the three slots, so copying them all carries over whichever one
    // callbackTrigger chose.
    plain.onStart = s.onStart;
    plain.onUpdate = s.onUpdate;
    plain.onComplete = s.onComplete;
    tweens.Start(KindOf(tweenType), *g, tweenValue, plain);
    return;
  }
  TweenSettings s = Settings(true, false);
  if (IsPunch(tweenType)) s.durationIsSpeed = false;  // a punch lasts `duration` seconds
  tweens.Start(KindOf(tweenType), *g, tweenValue, s);
}

// Runs the same kind of tween with the recorded start as its value: an object that woke at local
// (2, 0, 0) and was moved to (5, 0, 0) gets (2, 0, 0). No event callback is attached, except for
// punches, which simply play forward again. Shakes keep only their duration.
void PlayITween::PlayTweenReverse() {
  GameObject* g = &gameObject();
  TweenService& tweens = TweenService::Of(world());
  if (IsShake(tweenType)) {
    TweenSettings plain;
    plain.duration = duration;
    tweens.Start(KindOf(tweenType), *g, tweenValue, plain);
    return;
  }
  if (IsPunch(tweenType)) {
    PlayTween();
    return;
  }
  switch (tweenType) {
    case TweenType::MoveTo:
    case TweenType::MoveFrom:
      reverseTweenValue = isLocal ? initialPositionLocal : initialPositionWorld;
      break;
    case TweenType::RotateTo:
    case TweenType::RotateFrom:
      reverseTweenValue = isLocal ? initialRotationLocal : initialRotationWorld;
      break;
    // Only ScaleTo and ScaleFrom get here, since shakes and punches have returned above.
    default:
      reverseTweenValue = isLocal ? initialScaleLocal : initialScaleWorld;
      break;
  }
  tweens.Start(KindOf(tweenType), *g, reverseTweenValue, Settings(false, false));
}

void PlayITween::InvokeEventCallback() {
  eventCallbacks.Invoke();
}

void PlayITween::DeclareFields(FieldVisitor& v) {
  v("callType", callType);
  v("useCallDelay", useCallDelay);
  v("callDelayTime", callDelayTime);
  v("playFromInitialValues", playFromInitialValues);
  v("tweenType", tweenType);
  v("tweenValue", tweenValue);
  v("durationType", durationType);
  v("duration", duration);
  v("delay", delay);
  v("easeType", easeType);
  v("loopType", loopType);
  v("isLocal", isLocal);
  v("ignoreTimeScale", ignoreTimeScale);
  v("callbackTrigger", callbackTrigger);
  v("eventCallbacks", eventCallbacks);
  v("initialPositionLocal", initialPositionLocal);
  v("initialRotationLocal", initialRotationLocal);
  v("initialScaleLocal", initialScaleLocal);
  v("initialPositionWorld", initialPositionWorld);
  v("initialRotationWorld", initialRotationWorld);
  v("initialScaleWorld", initialScaleWorld);
  v("reverseTweenValue", reverseTweenValue);
}

void PlayITween::DeclareMethods(MethodTable& t) {
  t.Add("PlayTween", [this] { PlayTween(); });
  t.Add("PlayTweenReverse", [this] { PlayTweenReverse(); });
  t.Add("InvokeEventCallback", [this] { InvokeEventCallback(); });
}

}  // namespace ks
