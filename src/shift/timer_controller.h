#pragma once
#include <optional>
// The filled rings over the kitchen's items: a raw item's cooking and burning timer, and a side
// machine's processing timer. Times come from the station's upgrade level (UpgradeTimer); the
// InstaCook and BurnProofer boosts change them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/presentation/tween.h"
#include "shift/shift_events.h"

namespace ks {

class CookingIngredient;
class SetSprite;
class SideOrder;
class UpgradeTimer;

class TimerController : public Component {
  KS_COMPONENT(TimerController)
 public:
  Ref<GameObject> timerBG;  ///< background of the ring (a UI image)
  Ref<GameObject> timerFG;  ///< the ring; its fill shows progress
  SpriteRef burnSpriteBG;
  SpriteRef burnSpriteFG;
  bool isTimerStarted = false;
  /// The station's times. Left empty in an item template, it is the first one among the
  /// timer's parents (the stove the item sits on).
  Ref<UpgradeTimer> upgradeTimer;

  void DeclareFields(FieldVisitor& v) override;

  virtual void TimerSet(CookingIngredient* i);
  virtual void TimerSet(int32_t id);
  virtual void TimerStart(float time);
  virtual Routine TimerStartIE(float time);
  virtual void ScaleDown();
  /// Starts the first run (cooking or processing) unless one was started already.
  void InitTimer();

  /// Progress of the current run, 0 to 1.
  float progress() const { return progress_; }

 protected:
  UpgradeTimer* Times();
  /// Whether the ring shows a burn (its tint with the colour-blind palette).
  virtual bool RingBurning() const { return false; }
  float progress_ = 0;

  /// Each frame of a run: the ring's colour as the palette asks.
  virtual void TintRing();

 private:
  std::optional<Color> ringColor_;  // the ring's own colour, put back without the palette
};

/// The timer of one raw item: cooking, then burning.
/// OnLevelComplete (an item burned in a tier that forbids it) comes from TimerForCookingEvents.
class TimerForCooking : public TimerController, public TimerForCookingEvents {
  KS_COMPONENT(TimerForCooking)
 public:
  /// The station's level, the index into the sprite arrays. Left empty in an item template, it
  /// is the first one among the timer's parents.
  Ref<SetSprite> setSprite;
  int32_t count = 0;  ///< 0 while cooking, 1 once cooked
  std::vector<std::string> statusArray{"cooked", "burned"};
  std::vector<SpriteRef> cookedSprites;  ///< per upgrade level
  std::vector<SpriteRef> burnedSprites;  ///< per upgrade level
  Ref<CookingIngredient> ingredient;
  /// Part of the burn timer after which the item blinks red to warn that it will burn soon
  /// (0: no warning).
  float burnWarnAt = 0;

  void OnEnable() override;
  void DeclareFields(FieldVisitor& v) override;

  using TimerController::TimerSet;
  void TimerSet(CookingIngredient* i) override;
  void TimerStart(float time) override;
  void ScaleDown() override;
  /// The warning sign over the item before it burns (the colour-blind palette's cue).
  bool BurnCueShown() const { return burnCue_ && burnCue_->activeSelf(); }

 protected:
  bool RingBurning() const override { return count > 0; }
  void TintRing() override;

 private:
  void OnStartTimer(CookingIngredient* i) { TimerSet(i); }
  void ShowBurnCue(bool show);
  Ref<GameObject> burnCue_;
  Routine ChangeSprites();
  Routine WarnBeforeBurning();
  void StopWarning();
  int32_t Level();
  TweenId warning_;
};

/// The timer of a side machine: one run per production.
class TimerForProcessing : public TimerController {
  KS_COMPONENT(TimerForProcessing)
 public:
  Ref<SideOrder> sideOrder;
  int32_t t_id = 0;  ///< the machine id this timer answers to
  Ref<GameObject> animator;

  void OnEnable() override;
  void DeclareFields(FieldVisitor& v) override;

  using TimerController::TimerSet;
  void TimerSet(int32_t id) override;
  void TimerStart(float time) override;
  void ScaleDown() override;

 private:
  void OnStartTimer(int32_t id) { TimerSet(id); }
};

}  // namespace ks
