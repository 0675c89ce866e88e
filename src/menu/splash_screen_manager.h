#pragma once
// The splash: the game's first scene. It asks for 120 frames a second, shows the title for
// 3 s, then 3 s more (the step where the connection would be checked; it checks nothing), then
// after 1 s more opens the main menu: the menu appears 7 s after the splash starts, or at the
// first key, click or touch after the splash's first frame (`skippable`).
// A short chime (the sound player's splashSting) greets the player as it opens.
//
// The retry and exit buttons of its connection panel (hidden; nothing shows it) call
// NetworkTestTryAgain, which starts the sequence again at its second wait, and NetworkTestExit.
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class SplashScreenManager : public Component {
  KS_COMPONENT(SplashScreenManager)
 public:
  static constexpr int kTargetFrameRate = 120;
  static constexpr float kTitleSeconds = 3;
  static constexpr float kNetworkCheckSeconds = 3;
  static constexpr float startMMAfterSplash = 1;
  static constexpr std::string_view kMenuScene = "MainMenu";

  /// A key, click or touch goes to the menu at once (false: the written design's fixed wait).
  bool skippable = true;

  void Start() override;
  void Update() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  /// Starts the sequence again at the network-check wait: the menu opens 4 s later.
  void NetworkTestTryAgain();
  /// Quits the game.
  void NetworkTestExit();
  /// Loads the main menu at once.
  void Change_scene();

 private:
  Routine Sequence(bool fromNetworkCheck);
  RoutineId sequence_;
  long long firstFrame_ = -1;
  bool leaving_ = false;
};

}  // namespace ks
