/*
 * Popups slide from a parking x to x = 0, and on close shrink to nothing, jump back to the parking
 * x and get their scale back while out of view. Interface and sprite popups share SlideIn and
 * ScaleOut; they differ in the parking x and in what darkens the screen behind them. Closing spans
 * several frames, so it is a routine, which the Start functions hand to the world after a null
 * check.
 */
#include "game/popup_animation.h"

#include <fmt/format.h>

#include "data/my_constants.h"
#include "game/popup_sounds.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(PopupAnimation);

namespace {
std::string Show(Vec3 v) {
  return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}

// The dimmer is an Image on the popup's parent, not on the popup; without a parent or an Image
// there, nothing happens.
void SetDimmer(GameObject& popup, bool on) {
  Transform* parent = popup.transform().parent();
  if (!parent) return;
  if (auto* dim = parent->gameObject().GetComponent<Image>()) dim->SetEnabled(on);
}

void SetSprite(GameObject* holder, bool on) {
  if (!holder) return;
  if (auto* r = holder->GetComponent<SpriteRenderer>()) r->SetEnabled(on);
}
}  // namespace

PopupSoundPlayer* PopupAnimation::Sounds() const {
  return world().FindObjectOfType<PopupSoundPlayer>(/*includeInactive=*/true);
}

void PopupAnimation::TapSound() const {
  if (auto* s = Sounds()) s->TapSound();
}

void PopupAnimation::PopupSound() const {
  if (auto* s = Sounds()) s->PopupMoveIn();
}

void PopupAnimation::SlideIn(GameObject& popup, float fromX, float y) {
  // Placed at the start before the tween begins, so the same popup can slide in again from
  // wherever it was left. Only x travels: y already has its final value and z is set to 0.
  popup.transform().localPosition = {fromX, y, 0};
  TweenSettings s;
  s.duration = MyConstants::PopMoveInTime;
  s.ease = EaseType::easeInOutBack;
  s.isLocal = true;
  // Real time, so a popup still arrives while the game's clock is stopped.
  s.ignoreTimeScale = true;
  tween::MoveTo(&popup, {0, y, 0}, s);
}

void PopupAnimation::PopUpMoveIn(GameObject* popup) {
  if (!popup) {
    log::Warn("PopUpMoveIn: no popup given");
    return;
  }
  TapSound();
  PopupSound();
  popUpLocalScale = popup->transform().localScale;
  log::Debug("popUpLocalScale :{}{}", Show(popUpLocalScale), popup->name);
  // A popup tagged "targetPop" comes to rest at y = -10 whatever its current height; others keep
  // theirs.
  localPosY = popup->tag == "targetPop" ? -10.0f : popup->transform().localPosition.y;
  SetDimmer(*popup, true);
  SlideIn(*popup, startPosX, localPosY);
}

// Unlike PopUpMoveIn, this plays no sound and leaves the parent's Image alone.
void PopupAnimation::PopUpMoveInSPR(GameObject* popup, GameObject* popupTransparentImg) {
  if (!popup) {
    log::Warn("PopUpMoveInSPR: no popup given");
    return;
  }
  popUpLocalScale = popup->transform().localScale;
  localPosY = popup->transform().localPosition.y;
  SetSprite(popupTransparentImg, true);
  log::Debug("Transparent Img Enabled");
  SlideIn(*popup, kSpriteParkX, localPosY);
}

// The popup and sprite come as Refs because either may be destroyed during the waits; each is
// looked up again afterwards.
Routine PopupAnimation::ScaleOut(Ref<GameObject> popup, float parkX, Ref<GameObject> spriteToHide,
                                 bool dimmer) {
  if (!popup) co_return;
  TapSound();
  // This close keeps its own copy too, so another popup opening meanwhile cannot make this one
  // come back at the other's size.
  Vec3 scale = popup->transform().localScale;
  float y = popup->transform().localPosition.y;
  popUpLocalScale = scale;
  localPosY = y;
  log::Debug("Popup :{}", popup->name);
  TweenSettings s;
  s.duration = 0.5f;
  s.delay = 0.25f;
  s.ease = EaseType::easeInBack;
  s.isLocal = true;
  s.ignoreTimeScale = true;
  tween::ScaleTo(popup.get(), {0, 0, 0}, s);
  // The waits run on real time like the tween, so a close still finishes while the game's
  // clock stands still.
  co_await WaitRealSeconds{0.25f};
  // Sounds as the 0.25 s delay ends and the shrink begins.
  PopupSound();
  // The shrink ends at 0.25 + 0.5 = 0.75 s and the waits at 0.9 s, so the popup is parked only
  // after it has vanished.
  co_await WaitRealSeconds{0.65f};
  GameObject* p = popup.get();
  if (!p) co_return;
  p->transform().localPosition = {parkX, y, 0};
  p->transform().localScale = scale;
  if (dimmer) SetDimmer(*p, false);
  SetSprite(spriteToHide.get(), false);
  tween::Stop(p);
}

Routine PopupAnimation::PopUpScaleOut(Ref<GameObject> popup) {
  // The empty Ref makes SetSprite do nothing.
  return ScaleOut(popup, startPosX, {}, true);
}

Routine PopupAnimation::PopUpScaleOutSPR(Ref<GameObject> popup, Ref<GameObject> bg) {
  return ScaleOut(popup, kSpriteParkX, bg, false);
}

void PopupAnimation::StartPopUpScaleOut(GameObject* popup) {
  if (!popup) {
    log::Warn("PopUpScaleOut: no popup given");
    return;
  }
  world().StartRoutine(*this, PopUpScaleOut(Ref<GameObject>(popup)), "PopUpScaleOut");
}

void PopupAnimation::StartPopUpScaleOutSPR(GameObject* popup, GameObject* bg) {
  if (!popup) {
    log::Warn("PopUpScaleOutSPR: no popup given");
    return;
  }
  world().StartRoutine(*this, PopUpScaleOutSPR(Ref<GameObject>(popup), Ref<GameObject>(bg)),
                       "PopUpScaleOutSPR");
}

void PopupAnimation::DeclareFields(FieldVisitor& v) {
  v("startPosX", startPosX);
  v("popUpLocalScale", popUpLocalScale);
  v("localPosY", localPosY);
  v("bgSPR", bgSPR);
}

void PopupAnimation::DeclareMethods(MethodTable& t) {
  // An argument that is not a GameObject casts to null and ends in the warning.
  t.Add("PopUpMoveIn", [this](Ref<Object> o) { PopUpMoveIn(dynamic_cast<GameObject*>(o.get())); });
  t.Add("PopUpScaleOut",
        [this](Ref<Object> o) { StartPopUpScaleOut(dynamic_cast<GameObject*>(o.get())); });
}

}  // namespace ks
