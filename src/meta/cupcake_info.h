#pragma once
// The cupcake bakery of the level map: a building under construction until the player owns
// enough comment cards, then an open bakery that bakes one batch of cupcakes at a time (its
// timer, CupCakeTimer, is on the same object). The batch grows with the bakery's upgrade level,
// 0 to MyConstants::MaxCupCakeUpgradeLevel, bought with gems; the map screen's bakery popups
// (BakeryPopups) hear the taps raised here.
#include <cstdint>
#include <vector>

#include "data/game_data.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class CupCakeTimer;

/// One upgrade level of the bakery.
struct CupCakeDetails {
  int32_t costInGems = 0;      ///< gems to go from this level to the next
  int32_t productionTime = 0;  ///< not read: every batch takes CupCakeTimeDuration
  int32_t qtyBefore = 0;       ///< cupcakes a batch at this level
  int32_t qtyAfter = 0;        ///< cupcakes a batch at the next level (and at the top level)
  void Fields(FieldVisitor& v);
};

class CupCakeInfo : public Component {
  KS_COMPONENT(CupCakeInfo)
 public:
  using CupCakeLockClick = Event<CupCakeInfo*>::Handler;
  using CupCakeUpgradeClick = Event<CupCakeInfo*>::Handler;
  using CheckCupCakeTimer = Event<>::Handler;

  /// The locked building was tapped.
  static inline Event<CupCakeInfo*> OnCupCakeLockClick;
  /// The upgrade sign was tapped.
  static inline Event<CupCakeInfo*> OnCupCakeUpgradeClick;
  /// The bakery is open and its timer should run.
  static inline Event<> OnCheckCupCakeTimer;

  int32_t cardsNeeded = 0;  ///< comment cards that open the bakery
  Ref<GameObject> underConstructionBuilding;
  Ref<GameObject> building;
  Ref<GameObject> upgradeSignGO;               ///< hidden at the top level
  Ref<GameObject> glowGO;                      ///< shown while a finished batch waits
  std::vector<CupCakeDetails> cupCakeDetails;  ///< one per level 0 to 4 (index = level)
  Ref<CupCakeTimer> cupCakeTimer;              ///< the timer on the same object

  // ---- progress, read from and written through the game data ----
  bool IsCupCakeTimerOn() const;
  void SetIsCupCakeTimerOn(bool value);
  DateTime LastCupCakeTimerSaved() const;
  void SetLastCupCakeTimerSaved(DateTime value);
  int32_t CurrentCupCakeCount() const;
  void SetCurrentCupCakeCount(int32_t value);
  /// The upgrade level, read as 0 to MaxCupCakeUpgradeLevel.
  int32_t CupCakeCurrentLevel() const;
  void SetCupCakeCurrentLevel(int32_t value);
  int32_t CurrentCommentCardCount() const;

  /// The player owns the comment cards the bakery needs.
  bool IsOpen() const { return CurrentCommentCardCount() >= cardsNeeded; }
  /// The entry of `level`, or nullptr when the bakery has none.
  const CupCakeDetails* DetailsAt(int32_t level) const;
  /// Cupcakes a collected batch gives: qtyBefore of the current level's entry, at the top level
  /// qtyAfter of the last entry (0 without entries).
  int32_t BatchSize() const;

  /// Opens the building when the cards are there and asks the timer to run (once per visit
  /// it happens at start: see OpenAtStart). A locked bakery changes nothing.
  void UpdateUI();
  /// The first UpdateUI of the visit, whichever of the bakery and its timer starts first; later
  /// calls do nothing. The timer calls it before it measures the time away, so a batch started
  /// here is counted from now, never from the stamp of an earlier batch.
  void OpenAtStart();
  void OnLockClick();
  void OnUpgradeClick();

  void Awake() override;
  void Start() override { OpenAtStart(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  bool opened_ = false;
};

}  // namespace ks
