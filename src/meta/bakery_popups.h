#pragma once
// The cupcake bakery's popups on the map screen: the locked bakery's card count, the upgrade
// popup (batch sizes and gem price, the fully-upgraded panel at the top level, the limit popup
// when the player already holds the most cupcakes), buying a level, the batch-ready state and
// collecting a batch. Handlers of the map screen's controller, kept on this component beside
// it with their popups.
#include "game/ui_handler.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"
#include "platform/presentation/ui.h"

namespace ks {

class CupCakeInfo;

class BakeryPopups : public UIHandler {
  KS_COMPONENT(BakeryPopups)
 public:
  Ref<GameObject> CupCakeLockPop;
  Ref<Text> cupcakeUnlockInfoText;
  Ref<GameObject> CupCakeUpgradePop;
  Ref<Text> cupcakeCardsInfoText;
  Ref<Text> cupcakeBeforeQtyText;
  Ref<Text> cupcakeAfterQtyText;
  Ref<Text> cupcakeCapacityUpgradeCostText;
  Ref<GameObject> CupcakeCostGO;     ///< the price and buy control, hidden at the top level
  Ref<GameObject> CupcakeCollectGO;  ///< the collect control
  Ref<GameObject> CupCakeUpgradedPanel;
  Ref<GameObject> CupCakeFullUpgradedPanel;
  Ref<Text> cupacakeFullUpgradedText;
  Ref<GameObject> CupCakeTimerGO;  ///< the countdown display
  Ref<GameObject> CupCakeMaxLimitPop;
  /// Optional: the question asked before gems are spent on a level ("Spend 20 gems...?"), its
  /// text, and the out-of-gems popup for a player who has too few.
  Ref<GameObject> CupCakeConfirmPop;
  Ref<Text> cupcakeConfirmText;
  Ref<GameObject> OutOfGemsPopup;
  /// Optional: the note that says what a collected batch gave ("+6 cupcakes"), shown for a
  /// moment over the bakery.
  Ref<GameObject> CupCakeCollectedGO;
  Ref<Text> cupcakeCollectedText;
  static constexpr float kCollectedSeconds = 2.0f;
  /// Redraws the screen's counters (the screen controller's UpdateUI).
  EventList updateCounters;

  void UpdateCupCakeLockInfo(CupCakeInfo* info);
  void UpdateCupCakeUpgradeInfo(CupCakeInfo* info);
  /// The upgrade control: asks first, naming the gems and the batch it buys (CupCakeConfirmPop),
  /// or shows OutOfGemsPopup to a player with too few gems. Without a question popup it buys
  /// at once.
  void CupCakeUpgradeAsk(CupCakeInfo* info);
  /// The question's yes: buys the level asked about, then closes the question.
  void CupCakeUpgradeConfirmed();
  /// Buys the next level for gems; without enough gems nothing happens.
  void CupCakePopUpgradeClick(CupCakeInfo* info);
  /// Adds the waiting batch to the cupcakes (no cap) and starts the next batch.
  void CupCakeCollectClick(CupCakeInfo* info);
  void CupCakeTimerOnFinish(CupCakeInfo* info);

  void OnEnable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Routine HideCollectedLater();
  Ref<CupCakeInfo> asking_;  ///< the bakery whose level the question is about
  RoutineId collectedRoutine_{};
};

}  // namespace ks
