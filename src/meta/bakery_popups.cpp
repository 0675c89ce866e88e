/*
 * Turns bakery taps and timer events into popups, purchases and collected batches. CupCakeInfo's
 * events open the lock or upgrade popup. An upgrade goes from CupCakeUpgradeAsk, which stores the
 * bakery in asking_, through CupCakeUpgradeConfirmed to CupCakePopUpgradeClick, where gems are
 * spent and the level rises. Collecting runs in a circle with CupCakeTimer: its finish event swaps
 * the countdown for the collect control, and CupCakeCollectClick takes the batch, restarts the
 * timer and swaps them back.
 */
#include "meta/bakery_popups.h"

#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/save_store.h"
#include "game/services.h"
#include "meta/cupcake_info.h"
#include "meta/cupcake_timer.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/presentation/tween.h"

namespace ks {

KS_REGISTER_COMPONENT(BakeryPopups);

namespace {

// An unset reference is skipped, so a screen may leave out any control drawn through this helper
// or through Write.
void Show(const Ref<GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}
void Write(const Ref<Text>& t, std::string value) {
  if (t) t->text = std::move(value);
}
// Null while there is no DataManager; callers check it before they read or spend gems.
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}

}  // namespace

void BakeryPopups::DeclareFields(FieldVisitor& v) {
  v("CupCakeLockPop", CupCakeLockPop);
  v("cupcakeUnlockInfoText", cupcakeUnlockInfoText);
  v("CupCakeUpgradePop", CupCakeUpgradePop);
  v("cupcakeCardsInfoText", cupcakeCardsInfoText);
  v("cupcakeBeforeQtyText", cupcakeBeforeQtyText);
  v("cupcakeAfterQtyText", cupcakeAfterQtyText);
  v("cupcakeCapacityUpgradeCostText", cupcakeCapacityUpgradeCostText);
  v("CupcakeCostGO", CupcakeCostGO);
  v("CupcakeCollectGO", CupcakeCollectGO);
  v("CupCakeUpgradedPanel", CupCakeUpgradedPanel);
  v("CupCakeFullUpgradedPanel", CupCakeFullUpgradedPanel);
  v("cupacakeFullUpgradedText", cupacakeFullUpgradedText);
  v("CupCakeTimerGO", CupCakeTimerGO);
  v("CupCakeMaxLimitPop", CupCakeMaxLimitPop);
  v("CupCakeConfirmPop", CupCakeConfirmPop);
  v("cupcakeConfirmText", cupcakeConfirmText);
  v("OutOfGemsPopup", OutOfGemsPopup);
  v("CupCakeCollectedGO", CupCakeCollectedGO);
  v("cupcakeCollectedText", cupcakeCollectedText);
  v("updateCounters", updateCounters);
}

void BakeryPopups::DeclareMethods(MethodTable& t) {
  // The bound argument may be the bakery's object or its CupCakeInfo component. Anything else,
  // null included, becomes null, which the handlers refuse.
  auto bakery = [](const Ref<Object>& o) -> CupCakeInfo* {
    if (auto* go = dynamic_cast<GameObject*>(o.get())) return go->GetComponent<CupCakeInfo>();
    return dynamic_cast<CupCakeInfo*>(o.get());
  };
  t.Add("CupCakePopUpgradeClick",
        [this, bakery](Ref<Object> o) { CupCakePopUpgradeClick(bakery(o)); });
  t.Add("CupCakeUpgradeAsk", [this, bakery](Ref<Object> o) { CupCakeUpgradeAsk(bakery(o)); });
  t.Add("CupCakeUpgradeConfirmed", [this] { CupCakeUpgradeConfirmed(); });
  t.Add("CupCakeCollectClick", [this, bakery](Ref<Object> o) { CupCakeCollectClick(bakery(o)); });
  t.Add("MoveIn", [this](Ref<Object> o) { MoveIn(dynamic_cast<GameObject*>(o.get())); });
  t.Add("MoveOut", [this](Ref<Object> o) { MoveOut(dynamic_cast<GameObject*>(o.get())); });
}

void BakeryPopups::OnEnable() {
  UIHandler::OnEnable();
  Listen(CupCakeInfo::OnCupCakeLockClick, &BakeryPopups::UpdateCupCakeLockInfo);
  Listen(CupCakeInfo::OnCupCakeUpgradeClick, &BakeryPopups::UpdateCupCakeUpgradeInfo);
  Listen(CupCakeTimer::OnCupCakeTimerFinish, &BakeryPopups::CupCakeTimerOnFinish);
}

void BakeryPopups::UpdateCupCakeLockInfo(CupCakeInfo* info) {
  if (!info) return;
  Write(cupcakeUnlockInfoText,
        MyConstants::Format(MyConstants::starCardsText, info->CurrentCommentCardCount(),
                            info->cardsNeeded));
  MoveIn(CupCakeLockPop.get());
}

// Also redraws after a purchase, so the numbers follow the bakery's level at the moment of the
// call. A player already holding the maximum gets the limit popup instead.
void BakeryPopups::UpdateCupCakeUpgradeInfo(CupCakeInfo* info) {
  if (!info) return;
  const int32_t owned = info->CurrentCupCakeCount();
  if (owned >= MyConstants::MaxCupCakeCount) {
    MoveIn(CupCakeMaxLimitPop.get());
    return;
  }
  Write(cupcakeCardsInfoText,
        MyConstants::Format(MyConstants::cupCakeInfoMsg, owned, MyConstants::MaxCupCakeCount));
  const int32_t level = info->CupCakeCurrentLevel();
  if (level < MyConstants::MaxCupCakeUpgradeLevel) {
    // The details at index `level` describe the step from that level to the next: at level 0,
    // entry 0 gives the price and both batch sizes of the purchase that leads to level 1.
    const CupCakeDetails* d = info->DetailsAt(level);
    if (!d) {
      // Without details there is no price to show, so the popup is not moved in.
      log::Error("CupCakeInfo on '{}': no details for level {}", info->gameObject().Path(), level);
      return;
    }
    Write(cupcakeBeforeQtyText, std::to_string(d->qtyBefore));
    Write(cupcakeAfterQtyText, std::to_string(d->qtyAfter));
    Write(cupcakeCapacityUpgradeCostText, std::to_string(d->costInGems));
    Show(CupcakeCostGO, true);
  } else {
    Show(CupCakeUpgradedPanel, false);
    Write(cupacakeFullUpgradedText, std::to_string(info->BatchSize()));
    Show(CupCakeFullUpgradedPanel, true);
    Show(CupcakeCostGO, false);
  }
  MoveIn(CupCakeUpgradePop.get());
}

void BakeryPopups::CupCakeUpgradeAsk(CupCakeInfo* info) {
  PlayTapSound();
  Data::MyUserStats* stats = Stats();
  if (!info || !stats) return;
  const int32_t level = info->CupCakeCurrentLevel();
  // At the top level d stays null, so the press ends here without a question.
  const CupCakeDetails* d =
      level < MyConstants::MaxCupCakeUpgradeLevel ? info->DetailsAt(level) : nullptr;
  if (!d) return;
  if (!CupCakeConfirmPop) {
    CupCakePopUpgradeClick(info);
    return;
  }
  // Having exactly the price is enough: at a price of 20, 19 gems bring up the out-of-gems popup
  // and 20 bring up the question.
  if (stats->Gems() < d->costInGems) {
    MoveIn(OutOfGemsPopup.get());
    return;
  }
  // The Yes control passes no argument, so the bakery has to be remembered here until the answer.
  asking_ = info;
  Write(cupcakeConfirmText,
        MyConstants::Format("Spend {0} gems to bake {1} cupcakes a batch instead of {2}?",
                            d->costInGems, d->qtyAfter, d->qtyBefore));
  MoveIn(CupCakeConfirmPop.get());
}

void BakeryPopups::CupCakeUpgradeConfirmed() {
  // One level per question: its Yes is inert from its first press until the question has gone.
  if (!TakePress(CupCakeConfirmPop.get())) return;
  // The bakery is moved out of asking_ before the purchase, so an answered question leaves nothing
  // behind that a later Yes could buy again.
  CupCakeInfo* info = asking_.get();
  asking_ = {};
  MoveOut(CupCakeConfirmPop.get());
  if (info) CupCakePopUpgradeClick(info);
}

// Level and gems are checked again here because this handler is also bound directly and may run
// without the question. The cost is read from the details of the old level before the level is
// raised.
void BakeryPopups::CupCakePopUpgradeClick(CupCakeInfo* info) {
  Data::MyUserStats* stats = Stats();
  if (!info || !stats) return;
  const int32_t level = info->CupCakeCurrentLevel();
  if (level >= MyConstants::MaxCupCakeUpgradeLevel) return;
  const CupCakeDetails* d = info->DetailsAt(level);
  if (!d || stats->Gems() < d->costInGems) return;  // no message when short
  {
    SaveStore::Batch purchase;  // the gems and the new level reach the file together
    stats->SetGems(stats->Gems() - d->costInGems);
    info->SetCupCakeCurrentLevel(level + 1);
  }
  // The level is read back after the purchase: buying the last step brings it to the maximum, and
  // the bakery's upgrade sign goes away.
  if (info->CupCakeCurrentLevel() >= MyConstants::MaxCupCakeUpgradeLevel)
    Show(info->upgradeSignGO, false);
  // Shows the price and batch sizes of the next step, or the fully upgraded panel when that was
  // the last one.
  UpdateCupCakeUpgradeInfo(info);
  updateCounters.Invoke();
}

// Three steps in fixed order: the stored state changes inside one save batch, then the controls
// and counters are redrawn, then the optional note is shown.
void BakeryPopups::CupCakeCollectClick(CupCakeInfo* info) {
  if (!info) return;
  CupCakeTimer* timer = info->cupCakeTimer.get();
  // Only a finished batch is collected, and only once.
  if (!timer || !timer->BatchWaiting()) {
    log::Warn("BakeryPopups: no batch is ready to collect");
    return;
  }
  {
    // The batch taken, the cupcakes and the next batch's start reach the file together.
    SaveStore::Batch collect;
    timer->TakeBatch();
    // The sum saturates, so a very large count stops at the type's limit instead of wrapping
    // round.
    info->SetCurrentCupCakeCount(SaturatingAdd(info->CurrentCupCakeCount(), info->BatchSize()));
    timer->StartTimer();
  }
  Show(CupcakeCollectGO, false);
  Show(info->glowGO, false);
  updateCounters.Invoke();
  if (GameObject* note = CupCakeCollectedGO.get()) {
    // Says what the tap gave, with a punch, for a moment.
    Write(cupcakeCollectedText, MyConstants::Format("+{0} cupcakes", info->BatchSize()));
    GameObject& g = *note;
    g.SetActive(true);
    // A punch still running from an earlier collect is stopped before the scale is reset;
    // otherwise it could go on changing the scale under the new one.
    tween::Stop(&g);
    g.transform().localScale = Vec3::One();
    TweenSettings s;
    s.duration = 0.5f;
    tween::PunchScale(&g, {0.4f, 0.4f, 0}, s);
    // The earlier hide is cancelled so each note gets its full time. With a second collect 1.5
    // seconds after the first, the old routine would hide the new note after only 0.5 of its 2
    // seconds.
    if (collectedRoutine_) StopRoutine(collectedRoutine_);
    collectedRoutine_ = StartRoutine(HideCollectedLater());
  }
  Show(CupCakeTimerGO, true);
  GameServices::Of(world()).sound->PlayTakeRewardSound();
}

Routine BakeryPopups::HideCollectedLater() {
  co_await WaitSeconds{kCollectedSeconds};
  // The id is cleared as the wait ends, so the next collect does not try to stop a routine that
  // has already run out.
  collectedRoutine_ = {};
  Show(CupCakeCollectedGO, false);
}

// The counterpart of the end of CupCakeCollectClick. Without a bakery only the glow is skipped;
// the countdown still gives way to the collect control.
void BakeryPopups::CupCakeTimerOnFinish(CupCakeInfo* info) {
  if (info) Show(info->glowGO, true);
  Show(CupCakeTimerGO, false);
  Show(CupcakeCollectGO, true);
}

}  // namespace ks
