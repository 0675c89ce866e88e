/*
 * Animates the alpha of one Image with tweens, and uses coroutines for the steps that must follow
 * a fade. Start picks the first animation; later fades replace it through two shared handles,
 * steps_ for the running coroutine and fade_ for the running tween. A fade stops steps_ before it
 * begins and CrossFadeAlpha stops fade_, so an older sequence does not go on changing the image
 * under a newer one.
 */
#include "shell/fade.h"

#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(Fade);

namespace {
constexpr float kScreenLoadSeconds = 2.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kFastSeconds = 0.5f;
constexpr float kHoldSeconds = 1.2f;
constexpr float kBlinkFadeSeconds = 0.5f;
constexpr float kBlinkWaitSeconds = 0.6f;
}  // namespace

void Fade::DeclareFields(FieldVisitor& v) {
  v("imgOfFade", imgOfFade);
  v("delayFadeInStart", delayFadeInStart);
  v("delayAmount", delayAmount);
  v("isImgLoopFadingAnim", isImgLoopFadingAnim);
  v("isFadingImg", isFadingImg);
}

void Fade::DeclareMethods(MethodTable& t) {
  t.Add("ScreenLoad", [this] { ScreenLoad(); });
  t.Add("Load", [this] { Load(); });
  t.Add("FadeIn", [this] { FadeIn(); });
  t.Add("FadeInFast", [this] { FadeInFast(); });
  t.Add("FadeOut", [this] { FadeOut(); });
  t.Add("FadeOutFast", [this] { FadeOutFast(); });
  t.Add("FadeInFadeOut", [this] { FadeInFadeOut(); });
}

void Fade::Start() {
  if (Image* own = GetComponent<Image>()) {
    imgOfFade = own;
    SetAlpha(0);
    log::Debug("IS IMAGE NOT NULL");
  }
  // The time scale belongs to the whole world, so a 0 left over from a pause would freeze the
  // blinking loop.
  world().time().timeScale = 1;
  if (delayFadeInStart)
    Load();
  else if (isImgLoopFadingAnim)
    steps_ = StartRoutine(Blink());
  else
    ScreenLoad();
}

void Fade::SetAlpha(float alpha) {
  if (Image* img = imgOfFade.get()) img->color.a = alpha;
}

void Fade::ShowImage(bool on) {
  if (Image* img = imgOfFade.get()) img->SetEnabled(on);
}

void Fade::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
  Image* img = imgOfFade.get();
  if (!img) return;
  TweenService& tweens = TweenService::Of(world());
  tweens.Stop(fade_);  // a new fade takes over from where the last one got to
  if (seconds <= 0) {
    SetAlpha(alpha);
    return;
  }
  TweenSettings s;
  s.duration = seconds;
  s.ease = EaseType::linear;
  s.ignoreTimeScale = ignoreTimeScale;
  // The image may go away while the tween runs, so each step asks the Ref again instead of keeping
  // the raw pointer.
  Ref<Image> target(img);
  fade_ = tweens.ValueTo(img->gameObject(), img->color.a, alpha, s, [target](float a) {
    if (Image* i = target.get()) i->color.a = a;
  });
}

void Fade::ScreenLoad() {
  log::Debug("Fade");
  StopRoutine(steps_);
  steps_ = StartRoutine(FadeOutThenHide(1, kScreenLoadSeconds));
}

void Fade::Load() {
  Invoke("ScreenLoad", delayAmount);
}

void Fade::FadeIn() {
  // A pending hide has to go first: after FadeOut at 0 s and FadeIn at 0.5 s it would switch the
  // image off at 1 s, halfway through the new fade.
  StopRoutine(steps_);
  ShowImage(true);
  CrossFadeAlpha(0, 0, true);
  CrossFadeAlpha(1, kFadeSeconds, true);
}

void Fade::FadeInFast() {
  StopRoutine(steps_);
  ShowImage(true);
  CrossFadeAlpha(0, 0, true);
  CrossFadeAlpha(1, kFastSeconds, true);
}

void Fade::FadeOut() {
  StopRoutine(steps_);
  steps_ = StartRoutine(FadeOutThenHide(1, kFadeSeconds));
}

void Fade::FadeOutFast() {
  StopRoutine(steps_);
  steps_ = StartRoutine(FadeOutThenHide(1, kFastSeconds));
}

void Fade::FadeInFadeOut() {
  StopRoutine(steps_);
  steps_ = StartRoutine(InAndOut());
}

Routine Fade::FadeOutThenHide(float fromAlpha, float seconds) {
  CrossFadeAlpha(fromAlpha, 0, true);
  CrossFadeAlpha(0, seconds, true);
  co_await WaitRealSeconds{seconds};
  ShowImage(false);
}

Routine Fade::InAndOut() {
  ShowImage(true);
  CrossFadeAlpha(0, 0, true);
  CrossFadeAlpha(1, kFadeSeconds, true);
  // These 1.2 s count from the start of the fade in, which takes 1 s of them, so full alpha lasts
  // 0.2 s and the image is off at 2.2 s.
  co_await WaitRealSeconds{kHoldSeconds};
  CrossFadeAlpha(0, kFadeSeconds, true);
  co_await WaitRealSeconds{kFadeSeconds};
  ShowImage(false);
}

Routine Fade::Blink() {
  log::Debug("IN ENUM IMAGE LOOP FADE ANIM {}", isFadingImg ? "True" : "False");
  // The flag is read once per cycle of 1.2 s, so setting it midway still lets the image fade back
  // to clear. Each 0.6 s wait outlasts its 0.5 s fade by 0.1 s.
  while (!isFadingImg) {
    CrossFadeAlpha(1, kBlinkFadeSeconds, false);
    co_await WaitSeconds{kBlinkWaitSeconds};
    CrossFadeAlpha(0, kBlinkFadeSeconds, false);
    co_await WaitSeconds{kBlinkWaitSeconds};
    log::Debug("In While Image Fade Anim");
  }
}

}  // namespace ks
