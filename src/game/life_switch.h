#pragma once
// LifeSwitch: sits on a screen's "Life" object, the one that holds its decorations (clouds,
// vans, passers-by, traffic lights, glows), and keeps that object inactive while the player
// asks for reduced motion: nothing under it is drawn, and no tween or animator under it runs.
//
// It follows the setting every frame, also while its own object is inactive, so a switch in the
// accessibility panel shows at once on the screen behind it. Going off, it stops the tweens its
// PlayITweens are running (or waiting to start) and puts their objects back where they woke;
// coming back, it starts those tweens again from there, so the decorations loop afresh.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class PlayITween;

class LifeSwitch : public Component {
  KS_COMPONENT(LifeSwitch)
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// Reads the setting and switches the object when it no longer matches.
  void Follow();
  void Rest();
  void Wake();

  std::string systemName_;
  bool resting_ = false;
  // The tweens stopped when the decorations went off, to start again when they come back.
  std::vector<Ref<PlayITween>> stopped_;
};

}  // namespace ks
