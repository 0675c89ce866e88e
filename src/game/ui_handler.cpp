/*
 * Shows and hides popups for the screen controllers and lets a spending control act once per
 * showing. Moving in activates the popup, resets its press state, starts the animation and reports
 * it to ScreenOwner. Moving out marks it as leaving, reports PopupClosing, and leaves deactivation
 * and PopupClosed to a routine that runs after the animation. The press state lives in a small
 * component on the popup itself, which ties TakePress, IsShown and both ways out together.
 */
#include "game/ui_handler.h"

#include <cmath>

#include "game/popup_animation.h"
#include "game/screen_owner.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(Reference);

namespace {

// Marks a popup whose spending control has been pressed in its current showing; a popup that
// is activated again starts a new showing.
class PopupPress : public Component {
  // Two separate flags: taken refuses a second press and can be given back by Release, while
  // leaving holds from the start of the way out until the next showing.
  KS_COMPONENT(PopupPress)
 public:
  bool taken = false;
  bool leaving = false;
  void OnEnable() override {
    taken = false;
    leaving = false;
  }
};

// Adds the component on first use, so popups need no preparation. Callers that only read or reset
// the state use GetComponent instead and treat a missing component as not pressed and not leaving.
PopupPress* PressOf(GameObject* popup) {
  if (!popup) return nullptr;
  if (auto* p = popup->GetComponent<PopupPress>()) return p;
  return popup->AddComponent<PopupPress>();
}

// How long the popup animator's scale-out takes before the popup is parked (real seconds).
constexpr float kScaleOutSeconds = 0.9f;

// Switching on also activates the object, since an enabled renderer on an inactive object would
// not draw. Switching off disables just the sprite or image and leaves the object active.
void ShowBackground(GameObject* bg, bool on) {
  if (!bg) return;
  if (on) bg->SetActive(true);
  if (auto* r = bg->GetComponent<SpriteRenderer>()) r->SetEnabled(on);
  if (auto* i = bg->GetComponent<Image>()) i->SetEnabled(on);
}

GameObject* BackgroundOf(GameObject* popup) {
  auto* ref = popup ? popup->GetComponent<Reference>() : nullptr;
  return ref ? ref->bg.get() : nullptr;
}
}  // namespace

void Reference::DeclareFields(FieldVisitor& v) {
  v("bg", bg);
}

// Static, so it has no component to take the world from; it uses the current world and answers
// false when there is none.
bool UIHandler::IsPointerOverUIObject() {
  World* world = World::Current();
  return world && EventSystem::Of(*world).IsPointerOverGameObject();
}

bool UIHandler::IsPointerOverUI() const {
  return EventSystem::Of(world()).IsPointerOverGameObject();
}

void UIHandler::OnEnable() {
  GameServices::Of(world()).pointer.Provide(this);
}

void UIHandler::OnDisable() {
  GameServices::Of(world()).pointer.Withdraw(this);
}

bool UIHandler::IsShown(const GameObject* popup) {
  if (!popup || !popup->activeInHierarchy()) return false;
  // The leaving flag hides the popup from callers as soon as the way out begins, while its
  // position and scale may still look shown.
  if (auto* p = popup->GetComponent<PopupPress>(); p && p->leaving) return false;
  const Transform& t = popup->transform();
  // Both limits are strict: a popup at x 299 with scale 0.6 counts as shown, one at x 300 or with
  // scale 0.5 does not.
  return std::abs(t.localPosition.x) < 300 && t.localScale.x > 0.5f;
}

bool UIHandler::TakePress(GameObject* popup) {
  if (!popup) return true;  // a control outside any popup: its own handler keeps it to once
  if (!popup->activeInHierarchy()) return false;
  PopupPress* p = PressOf(popup);
  if (!p || p->taken || p->leaving) {
    log::Info("{}: a second press while its purchase is under way is ignored", popup->name);
    return false;
  }
  p->taken = true;
  return true;
}

// Clears taken but not leaving, so a popup on its way out goes on refusing presses even after a
// release.
void UIHandler::Release(GameObject* popup) {
  if (auto* p = popup ? popup->GetComponent<PopupPress>() : nullptr) p->taken = false;
}

PopupAnimation* UIHandler::Popups() const {
  return Singleton<PopupAnimation>::Instance();
}

void UIHandler::PlayTapSound() {
  GameServices::Of(world()).sound->PlayTapSound();
}

void UIHandler::MoveIn(GameObject* popup) {
  if (!popup) {
    log::Warn("{}: MoveIn without a popup", TypeName());
    return;
  }
  log::Debug("MoveIn {}", popup->name);
  popup->SetActive(true);
  // A popup moved in again before its way out finished is still active, so SetActive may not
  // enable it afresh; the direct call clears both flags in that case too.
  if (auto* p = popup->GetComponent<PopupPress>()) p->OnEnable();  // a new showing
  if (PopupAnimation* anim = Popups()) anim->PopUpMoveIn(popup);
  ScreenOwner::Of(world()).PopupOpened(popup);
}

void UIHandler::MoveOut(GameObject* popup) {
  if (!popup) return;
  // Set before anything else, so from here on TakePress refuses and IsShown is false, even while
  // the popup is still visibly shrinking.
  if (PopupPress* p = PressOf(popup)) p->leaving = true;
  ScreenOwner& owner = ScreenOwner::Of(world());
  owner.PopupClosing(popup);
  PopupAnimation* anim = Popups();
  if (!anim) {
    // With no animation there is nothing to wait for, so closing and closed are reported within
    // the same call.
    popup->SetActive(false);
    owner.PopupClosed(popup);
    return;
  }
  anim->StartPopUpScaleOut(popup);
  StartRoutine(DeactivateWhenParked(popup, anim->startPosX));
}

void UIHandler::MoveInSPR(GameObject* popup) {
  if (!popup) {
    log::Warn("{}: MoveInSPR without a popup", TypeName());
    return;
  }
  GameObject* bg = BackgroundOf(popup);
  popup->SetActive(true);
  if (auto* p = popup->GetComponent<PopupPress>()) p->OnEnable();  // a new showing
  PopupAnimation* anim = Popups();
  // An interface popup lives in canvas pixels, where the sprite popups' parking place would
  // leave it on screen: it takes the interface motion, its dimmer included.
  const bool onCanvas = popup->GetComponent<RectTransform>() != nullptr;
  ShowBackground(bg, true);
  if (anim) {
    if (onCanvas)
      anim->PopUpMoveIn(popup);
    else
      anim->PopUpMoveInSPR(popup, bg);
  }
  ScreenOwner::Of(world()).PopupOpened(popup);
}

void UIHandler::MoveOutSPR(GameObject* popup) {
  if (!popup) return;
  if (PopupPress* p = PressOf(popup)) p->leaving = true;
  GameObject* bg = BackgroundOf(popup);
  ScreenOwner& owner = ScreenOwner::Of(world());
  owner.PopupClosing(popup);
  PopupAnimation* anim = Popups();
  if (!anim) {
    ShowBackground(bg, false);
    popup->SetActive(false);
    owner.PopupClosed(popup);
    return;
  }
  // The test matches the one in MoveInSPR, so a popup leaves by the same kind of motion it came in
  // with. The interface motion is not given the background, which is therefore switched off here;
  // the sprite motion receives it as an argument.
  if (popup->GetComponent<RectTransform>()) {
    anim->StartPopUpScaleOut(popup);
    ShowBackground(bg, false);
    StartRoutine(DeactivateWhenParked(popup, anim->startPosX));
  } else {
    anim->StartPopUpScaleOutSPR(popup, bg);
    StartRoutine(DeactivateWhenParked(popup, PopupAnimation::kSpriteParkX));
  }
}

// Takes a Ref because the popup may be destroyed during the wait, and parkX because the two
// motions park in different places. With parkX at 1000, a popup found at 1000.4 is deactivated,
// while one back at 0 is left alone.
Routine UIHandler::DeactivateWhenParked(Ref<GameObject> popup, float parkX) {
  co_await WaitRealSeconds{kScaleOutSeconds};
  co_await NextFrame{};
  GameObject* p = popup.get();
  // Moved in again meanwhile: it stays.
  if (p && std::abs(p->transform().localPosition.x - parkX) < 1) {
    // Deactivation comes before PopupClosed, the same order as on the path without an animation.
    p->SetActive(false);
    ScreenOwner::Of(world()).PopupClosed(p);
  }
}

}  // namespace ks
