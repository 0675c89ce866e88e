#pragma once
// Fade: a full-screen interface image that cross-fades its alpha, so a scene appears out of
// black, and a blinking loop for images that pulse. The blinking loop follows the game's time
// scale; every other fade, and the waits between its steps, run on real time.
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/presentation/tween.h"

namespace ks {

class Image;

class Fade : public Component {
  KS_COMPONENT(Fade)
 public:
  Ref<Image> imgOfFade;  ///< taken from this object when it starts
  bool delayFadeInStart = false;
  float delayAmount = 1;  ///< seconds before the delayed ScreenLoad
  bool isImgLoopFadingAnim = false;
  bool isFadingImg = false;  ///< ends the blinking loop

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  /// Black at once, then clear over 2 s; the image is switched off after 2 s.
  void ScreenLoad();
  /// ScreenLoad after delayAmount seconds.
  void Load();
  /// The image on, clear at once, then black over 1 s (0.5 s for the fast form).
  void FadeIn();
  void FadeInFast();
  /// Black at once, then clear over 1 s (0.5 s), and the image off after that time.
  void FadeOut();
  void FadeOutFast();
  /// The image on, clear to black over 1 s, held 1.2 s, back to clear over 1 s, then off.
  void FadeInFadeOut();

 private:
  /// Cross-fades the image's alpha to `alpha` over `seconds` (at once for 0).
  void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale);
  void SetAlpha(float alpha);
  void ShowImage(bool on);
  Routine FadeOutThenHide(float fromBlack, float seconds);
  Routine InAndOut();
  Routine Blink();
  TweenId fade_;
  RoutineId steps_;
};

}  // namespace ks
