#pragma once
// The controller of one gameplay scene: starts the shift when the scene starts (pause flag,
// boost toggles, music, tutorial, analytics) and holds the process-wide pause flag that every
// other part of the shift consults.
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class GameManager : public Component {
  KS_COMPONENT(GameManager)
 public:
  using Reset = Event<>::Handler;
  using BoostCheck = Event<>::Handler;

  /// Raised by HomeClicked: the shift state must be cleared.
  static inline Event<> OnReset;
  /// Raised when the scene starts: the pre-shift boost toggles show which boosts are on.
  static inline Event<> OnBoostCheck;
  /// The shift is paused or decided: spawning, patience, countdown and serving stand still.
  static inline bool isGameFinishOrPause = false;

  Ref<GameObject> canvas;  ///< the HUD canvas, parent of floating tip texts
  /// The second-chance offer has been made in this scene (taken or not).
  bool availedSecondChanceBoostAlready = false;

  void CheckForTutorials();
  /// Waits `delay` seconds, then starts tutorial sequence `index`.
  Routine StartTutorial(int index, float delay);
  void LevelComplete(bool isSuccess);
  /// Home button: tap sound, then OnReset.
  void HomeClicked();

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void Start() override;
  void OnEnable() override;
  /// The shift's clock stands still while something the shift did not open covers the kitchen
  /// (the connectivity panel, an ad card, a system message), and runs again when it goes.
  void Update() override;

 private:
  bool pausedByCover_ = false;
};

}  // namespace ks
