#pragma once
// The rating prompt: "rate now" opens the game's store page and stops the asking for good
// ("CanBringRatePop" 1), "later" closes it and counts ("wasLaterClicked" + 1, never reset).
//
// When it is shown: on a visit to the menu once the player has won level 1, at most once a run,
// never again once they went to the store page, and no more after the third "later"; and only
// once no other popup is up (it waits its turn). Only "rate now" counts as rated.
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class RateUsPopManager : public Component {
  KS_COMPONENT(RateUsPopManager)
 public:
  static constexpr std::string_view kLaterKey = "wasLaterClicked";
  static constexpr std::string_view kRatedKey = "CanBringRatePop";
  static constexpr int kMostLaters = 3;

  bool isOneTime = false;
  bool checkForPop = false;
  Ref<GameObject> PanelDailyReward;
  Ref<GameObject> PanelReward;
  /// The prompt (its first child is the popup that moves in and out).
  Ref<GameObject> ratePop;
  /// Seconds after the menu opens before the prompt comes.
  float showAfterSeconds = 1.5f;

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  void RateUsClicked();
  void LaterClicked(GameObject* popUp);
  /// Whether the prompt is due now (see the file's comment).
  bool ShouldBringRatePop() const;
  /// Forgets that the prompt was shown in this run (tests).
  static void ResetShownThisRun() { shownThisRun_ = false; }

 private:
  Routine ReadCounters();
  GameObject* Popup() const;
  static inline bool shownThisRun_ = false;
};

/// The menu scene's placeholder manager; it does nothing.
class MainMenuManager : public Component {
  KS_COMPONENT(MainMenuManager)
};

}  // namespace ks
