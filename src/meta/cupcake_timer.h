#pragma once
// The bakery's batch timer: one batch at a time, MyConstants::CupCakeTimeDuration seconds of
// real time, also while the game is closed.
//
// When the map opens the countdown starts from the full duration and the first frame takes off
// the seconds since the saved stamp, so a batch whose time ran out while the game was closed
// finishes on the first frame. A batch that finishes restarts nothing: the stamp becomes the
// finish moment, the countdown goes back to the full duration (no overshoot is carried) and the
// finished batch waits for its collection, which starts the next one. The waiting batch is kept
// in the save: leaving the map or closing the game keeps it ready, and the next visit shows it
// ready again instead of baking a new one over it. Only one batch finishes
// per absence. While the bakery is locked the timer does nothing, whatever the save holds. A
// batch whose saved start lies ahead of the clock (the clock was moved back) counts from now.
#include "data/game_data.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class CupCakeInfo;
class Text;

class CupCakeTimer : public Component {
  KS_COMPONENT(CupCakeTimer)
 public:
  using CupCakeTimerFinish = Event<CupCakeInfo*>::Handler;

  /// A batch has finished; the bakery is the argument.
  static inline Event<CupCakeInfo*> OnCupCakeTimerFinish;

  double t = 0;                  ///< time away still to take off the countdown
  float timeRemaining = 0;       ///< seconds left in the baking batch
  float deltaTime = 0;           ///< seconds taken off in the current frame
  Ref<Text> timeText;            ///< the countdown
  Ref<CupCakeInfo> cupCakeInfo;  ///< the bakery on the same object

  DateTime LastCupCakeTimerSaved() const;
  void SetLastCupCakeTimerSaved(DateTime value);
  bool IsCupCakeTimerOn() const;
  void SetIsCupCakeTimerOn(bool value);

  /// Seconds from the saved stamp to now, with fractions.
  double GetRemainingTimeisSeconds() const;
  /// Starts a batch now unless one is baking or a finished one waits for its collection; the
  /// countdown and `t` stay as they are.
  void StartTimer();
  /// As StartTimer, also putting the countdown back to the full duration.
  void ResetTimer();
  /// A finished batch is waiting for its collection (kept in the save).
  bool BatchWaiting() const;
  /// Marks the waiting batch as taken (a write-through: call it inside the collection's
  /// SaveStore::Batch); false when none was waiting. The countdown goes back to the full
  /// duration for the next batch.
  bool TakeBatch();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  DateTime Now() const;
};

}  // namespace ks
