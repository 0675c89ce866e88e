/*
 * Holds the state of the shift being played and turns its result into saved progress. SetInfo
 * clears the old shift and copies the chosen tier's goal and rules; events from the stations and
 * customers then add coins, dishes or likes; LevelComplete compares the count with the target and
 * pays out, makes an offer or fails the shift. The counts live in this object until then, while
 * totals, levels, tiers and energy are read from and written to DataManager's data. SetInfo must
 * come first, as a cleared shift is never judged.
 */
#include "shift/level_manager.h"
#include "game/screen_events.h"

#include <algorithm>
#include <cmath>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "shift/combo_controller.h"
#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/customer_order_data.h"
#include "shift/game_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(LevelManager);

// ---- lifetime ----

void LevelManager::Awake() {
  // The first manager stays and a later copy removes its own object, so Instance and the running
  // shift's counts are not replaced.
  if (Instance && Instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  world().KeepAlive(&gameObject());
}

void LevelManager::OnDestroy() {
  // Only the manager in charge clears Instance; a copy being destroyed must leave it alone.
  if (Instance == this) Instance = nullptr;
}

// A copy that listened as well would run each handler a second time, and an achievement would
// count double.
void LevelManager::OnEnable() {
  if (Instance && Instance != this) return;  // a copy about to go
  Listen(OrderServingEvents::OnPriceDoubler, &LevelManager::AddDoubleCoins);
  Listen(TrayEvents::OnWaiter, &LevelManager::InstantServe);
  Listen(GameManager::OnReset, &LevelManager::Reset);
  Listen(UIHandlerGPEvents::OnReset, &LevelManager::Reset);
  Listen(UIHandlerSelectionEvents::OnSetInfoEvent, &LevelManager::SetInfo);
  Listen(ComboController::OnComboAchievementEvent, &LevelManager::AddRespectiveComboCount);
  // Several sources can report the end of the same shift. They all lead to LevelComplete, which
  // acts on the first report and ignores the rest until RunOn.
  Listen(CustomerController::OnLevelComplete, &LevelManager::LevelComplete);
  Listen(UIHandlerGPEvents::OnLevelComplete, &LevelManager::LevelComplete);
  Listen(TimerForCookingEvents::OnLevelComplete, &LevelManager::LevelComplete);
  Listen(SingleOrderServeEvents::OnLevelComplete, &LevelManager::LevelComplete);
  Listen(Customer::OnLevelComplete, &LevelManager::LevelComplete);
  Listen(OrderServingEvents::OnOrderServed, &LevelManager::GrabLike);
  Listen(SingleOrderServeEvents::OnCheckDishServe, &LevelManager::GrabDish);
  Listen(MultipleOrderServeEvents::OnCheckDishServe, &LevelManager::GrabDish);
}

void LevelManager::DeclareMethods(MethodTable& t) {
  t.Add("Reset", [this] { Reset(); });
  t.Add("CallAddCoins", [this] { CallAddCoins(); });
  t.Add("ConsumeEnergy", [this] { ConsumeEnergy(); });
}

// ---- progress ----

Data* LevelManager::GameData() const {
  // Null before there is a DataManager. The accessors below then read as zero or an empty time,
  // and the setters do nothing.
  return DataManager::Instance ? &DataManager::Instance->data : nullptr;
}

Data::WorldProgress::Country* LevelManager::Country() const {
  Data* data = GameData();
  return data ? data->CurrentCountry() : nullptr;
}

Data::WorldProgress::Country::Level* LevelManager::ChosenLevel() const {
  auto* country = Country();
  // Looks up the level the player chose, which on a replay differs from the country's own
  // CurrentLevelNo, the progress reached so far.
  return country ? country->LevelById(MyConstants::CurrentLevelNo) : nullptr;
}

int LevelManager::CurrentTotalCoins() const {
  auto* c = Country();
  return c ? c->Coins() : 0;
}
void LevelManager::SetCurrentTotalCoins(int value) {
  if (auto* c = Country()) c->SetCoins(value);
}
int LevelManager::CurrentTotalGems() const {
  Data* d = GameData();
  return d ? d->myUserStats.Gems() : 0;
}
void LevelManager::SetCurrentTotalGems(int value) {
  if (Data* d = GameData()) d->myUserStats.SetGems(value);
}
int LevelManager::EnergyCount() const {
  Data* d = GameData();
  return d ? d->myUserStats.Energy() : 0;
}
void LevelManager::SetEnergyCount(int value) {
  if (Data* d = GameData()) d->myUserStats.SetEnergy(value);
}
DateTime LevelManager::LastEnergyTimeSaved() const {
  Data* d = GameData();
  return d ? d->myUserStats.LastEnergyTimeSaved() : DateTime{};
}
void LevelManager::SetLastEnergyTimeSaved(DateTime value) {
  if (Data* d = GameData()) d->myUserStats.SetLastEnergyTimeSaved(value);
}
int LevelManager::CurrentCountryId() const {
  auto* c = Country();
  return c ? c->id : 0;
}
int LevelManager::CurrentLevelNo() const {
  auto* c = Country();
  return c ? c->CurrentLevelNo() : 0;
}
void LevelManager::SetCurrentLevelNo(int value) {
  if (auto* c = Country()) c->SetCurrentLevelNo(value);
}
// The tier saved for the chosen level. The field currentTierNo is the tier being played, and the
// two differ when an earlier tier is replayed.
int LevelManager::CurrentTierNo() const {
  auto* l = ChosenLevel();
  return l ? l->CurrentTierLevel() : 0;
}
void LevelManager::SetCurrentTierNo(int value) {
  if (auto* l = ChosenLevel()) l->SetCurrentTierLevel(value);
}
// Dish and like changes go through here so that the display hears of each one, including the
// return to zero in Reset.
void LevelManager::SetDishOrLikeCount(int value) {
  dishOrLikeCount = value;
  OnUpdateUI.Raise(dishOrLikeCount);
}

// ---- choosing and clearing a shift ----

void LevelManager::SetInfo(const LevelPin& pin) {
  SetInfo(pin, pin.CurrentTierNo());
}

bool LevelManager::SetInfo(const LevelPin& pin, int tierNo) {
  // Cleared before the tier number is checked, so a refused choice leaves an empty shift and not
  // the rules of the last one.
  Reset();
  // Tiers count from 0: a level with 3 tiers accepts 0 to 2, and 3, the number after its last tier
  // is won, is refused.
  if (tierNo < 0 || tierNo >= static_cast<int>(pin.tiers.size())) {
    // A finished level (or a bad tier number) has no tier to copy: the shift stays cleared.
    log::Error("Level {} has no tier {} (it has {})", pin.id, tierNo, pin.tiers.size());
    return false;
  }
  currentCountryId = 1;
  currentLevel = pin.id;
  kitchen = pin.kitchen;
  currentTierNo = tierNo;
  const Tiers& t = pin.tiers[static_cast<size_t>(tierNo)];
  target = t.goal;
  countDown = t.countDown;
  isCommentCardLevel = t.commentCard;
  // Starts equal to countDown; RunOn takes zero or less as no guest being left.
  customerGoneCount = t.countDown;
  dontBurn = t.dontBurn;
  dontTrash = t.dontTrash;
  dontLooseCustomer = t.dontLooseCustomer;
  type = std::string(TypeText(t.type));
  coins = t.coins;
  dish = t.dish;
  likes = t.likes;
  return true;
}

void LevelManager::Reset() {
  // Raised before the fields are cleared, so listeners can still read the old shift's values.
  OnResetEvent.Raise();
  log::Debug("Reset");
  currentTierNo = target = currentLevel = countDown = customerGoneCount = 0;
  ComboCoins = temporaryCoins = bestPlateCoins = 0;
  kitchen = Kitchen::None;
  // The empty type marks the shift as cleared, and LevelComplete does nothing while it is empty.
  type.clear();
  isCommentCardLevel = coins = likes = dish = false;
  dontBurn = dontTrash = dontLooseCustomer = false;
  isInstaCook = isPriceDoubler = isBurnProofer = isWaiter = isEasyCombo = false;
  isAdd30SecondsBoostUsed = isAdd3CustomersBoostUsed = isDazzlerUsed = false;
  decided_ = false;
  SetDishOrLikeCount(0);
}

// ---- counting during the shift ----

void LevelManager::AddCoinTemerorily(int amount) {
  // Coins are counted in every tier, since a win pays them out whatever the goal, but they are
  // sent to the display only when coins are the goal.
  temporaryCoins += amount;
  if (coins) OnUpdateUI.Raise(temporaryCoins);
}

void LevelManager::AddDoubleCoins(int amount) {
  if (isPriceDoubler) {
    int doubled = amount * 2;
    log::Debug("Amount : {} --- Doubled Aount :{}", amount, doubled);
    amount = doubled;
  }
  // Taken after the doubling: a plate of 30 with the doubler on counts as 60.
  // MoreGuestsCouldReachTarget relies on this as the best price seen so far.
  bestPlateCoins = std::max(bestPlateCoins, amount);
  AddCoinTemerorily(amount);
}

void LevelManager::AddComboCoins(int amount) {
  // Kept apart from temporaryCoins: combo coins are paid out on a win but do not help to reach a
  // coin target.
  ComboCoins += amount;
}

void LevelManager::AddRespectiveComboCount(int id) {
  // Each combo length pays when it is reached, so a chain that reports 3, 4 and 5 in turn adds 10
  // + 10 + 15 = 35. Other lengths add nothing here.
  switch (id) {
    case 3:
      ComboCoins += 10;
      CheckAchievement(MyConstants::ThirdTimeCharm, 1);
      break;
    case 4:
      ComboCoins += 10;
      CheckAchievement(MyConstants::FourOnTheFloor, 1);
      break;
    case 5:
      ComboCoins += 15;
      CheckAchievement(MyConstants::Fiver, 1);
      break;
    default:
      break;
  }
}

void LevelManager::CallAddCoins() {
  log::Debug("CallAddCoins :{}", temporaryCoins);
  // With 120 coins from plates and 25 from combos, 145 go to the country's total.
  AddCoins(ComboCoins + temporaryCoins);
}

void LevelManager::AddCoins(int amount) {
  // The sum stops at the type's limit instead of wrapping round to a negative total.
  SetCurrentTotalCoins(SaturatingAdd(CurrentTotalCoins(), amount));
  CheckAchievement(MyConstants::RestrauntRoyalty, amount);
}

void LevelManager::AddDishOrLikeCount(int amount) {
  SetDishOrLikeCount(dishOrLikeCount + amount);
}

void LevelManager::InstantServe(ServeTarget* order) {
  if (isWaiter && order) order->Serve();
}

void LevelManager::GrabLike(Customer* customer) {
  if (!likes || !customer) return;
  // A like depends on the patience left at the time of serving; a fill exactly at GreenPt still
  // earns it.
  if (customer->PatienceBarFill() >= MyConstants::GreenPt) SetDishOrLikeCount(dishOrLikeCount + 1);
}

void LevelManager::GrabDish() {
  if (dish) SetDishOrLikeCount(dishOrLikeCount + 1);
}

void LevelManager::CheckLikeAchievement() {
  if (likes) CheckAchievement(MyConstants::TopChef, 1);
}

void LevelManager::CheckAchievement(int32_t achID, int32_t amount) {
  Data* d = GameData();
  Data::Achievement* a = d ? d->AchievementById(achID) : nullptr;
  // An unknown id, or no data at all, is logged and skipped, so a missing entry does not stop the
  // payout that called this.
  if (!a) {
    log::Warn("No achievement {} to count", achID);
    return;
  }
  a->SetCurrentCount(SaturatingAdd(a->CurrentCount(), amount));
}

// Called only from the won branch of LevelComplete, so a boost used in a lost shift counts towards
// nothing.
void LevelManager::CheckAchievemetnsOnLevelSuccessful() {
  log::Debug("isBurnProofer :{}", isBurnProofer);
  if (isBurnProofer) CheckAchievement(MyConstants::MakeNoMistake, 1);
  if (isInstaCook) CheckAchievement(MyConstants::FleshInThePan, 1);
  if (isPriceDoubler) CheckAchievement(MyConstants::MoneyMaker, 1);
  if (isAdd30SecondsBoostUsed) CheckAchievement(MyConstants::BustAMove, 1);
  if (isAdd3CustomersBoostUsed) CheckAchievement(MyConstants::MakeThroughTheDoor, 1);
  if (isDazzlerUsed) CheckAchievement(MyConstants::RazzleDazzle, 1);
}

void LevelManager::CheckForCommentCardLevel() {
  if (!isCommentCardLevel) return;
  if (auto* l = ChosenLevel()) l->SetGotCommentCard(true);
}

int LevelManager::CheckEarnedAccToTargetType() const {
  // Coins come first; dish and like tiers share the one other counter.
  return coins ? temporaryCoins : dishOrLikeCount;
}

// ---- the end of the shift ----

void LevelManager::CheckBoost() {
  GameServices::Of(world()).hud->CheckBoost();
}

void LevelManager::ShowPopup(ShiftPopup popup) {
  GameServices::Of(world()).hud->ShowPopup(popup);
}

// The flags tell how the shift ended and so which offer fits: a broken rule leads to a second
// chance, running out of customers to three more guests, and anything else to more time. The
// broken rule is tested before the customer flag.
void LevelManager::LevelComplete(bool isCustomerType, bool isAnyConstraintFailed) {
  // A shift is judged once: an end that arrives after the judgement (the angry customer who
  // ended it walks out, a second customer leaves) changes nothing, nor does one after the shift
  // was cleared. Taking an offer lets the shift run on to a judgement of its own (RunOn).
  if (type.empty() || decided_) {
    log::Debug("Level Complete ignored: the shift is {}", type.empty() ? "cleared" : "decided");
    return;
  }
  // Set before anything is raised or shown, so an end reported in response to this judgement is
  // ignored.
  decided_ = true;
  log::Debug("Level Complete ");
  // Everything the judgement changes (coins, tier, level, card, gem, energy) is one file write.
  SaveStore::Batch commit;
  GameManager::isGameFinishOrPause = true;
  const int earned = CheckEarnedAccToTargetType();
  log::Debug("earned {}---- target {}", earned, target);
  log::Info("Shift of level {} tier {} over: {} of the target {}, {}", currentLevel,
            currentTierNo + 1, earned, target, earned < target ? "lost" : "won");
  // Reaching the target exactly is a win: with a target of 10, 10 wins and 9 loses.
  if (earned < target) {
    log::Debug("Level Failed");
    if (isAnyConstraintFailed) {
      log::Debug("Second Chance");
      GameManager* gm = Singleton<GameManager>::Instance();
      // Without a gameplay scene there is nobody to make the offer to.
      if (SecondChanceBoostCount() <= 0 || !gm || gm->availedSecondChanceBoostAlready) {
        OnLevelFail();
      } else {
        // Marked when the offer is made, not when it is taken, so the next broken rule with this
        // flag set goes straight to OnLevelFail. No energy is taken while an offer is open;
        // OnLevelFail does that.
        gm->availedSecondChanceBoostAlready = true;
        ShowPopup(ShiftPopup::SecondChance);
      }
    } else if (isCustomerType) {
      // Three more guests are offered only when they could still bring the target.
      const bool reachable = MoreGuestsCouldReachTarget(MyConstants::AdditionalCustomersCount);
      if (!reachable) log::Info("Three more guests could not reach the target: no offer");
      if (CurrentAdd3CustomersCount() <= 0 || !reachable) {
        OnLevelFail();
        // Called here because the return skips the call at the end of the method.
        CheckBoost();
        return;
      }
      ShowPopup(ShiftPopup::Add3Customers);
      StartRoutine(EnableAnimator(OfferAnimator::Customer));
    } else {
      if (CurrentAdd30SecondsCount() <= 0) {
        OnLevelFail();
        CheckBoost();
        return;
      }
      ShowPopup(ShiftPopup::Add30Seconds);
      StartRoutine(EnableAnimator(OfferAnimator::TimeClock));
    }
  } else {
    log::Debug("Leve Successful");
    CheckAchievemetnsOnLevelSuccessful();
    CallAddCoins();
    CheckForCommentCardLevel();
    // Tested before the tier is raised below. Winning tier 0 moves the country on by one level and
    // then saves tier 1, so a later win on this level finds 1 or more and does not move the
    // country again.
    if (CurrentTierNo() == 0) {
      SetCurrentLevelNo(CurrentLevelNo() + 1);
      if (MyConstants::CountryId == 1) CheckAchievement(MyConstants::NewYorksFinestChef, 1);
    }
    if (isCommentCardLevel) {
      if (auto* c = Country()) c->SetCommentCardCount(SaturatingAdd(c->CommentCardCount(), 1));
    }
    // A level has maxTierCount tiers; a replayed last tier never counts past them.
    if (CurrentTierNo() < MyConstants::maxTierCount) SetCurrentTierNo(CurrentTierNo() + 1);
    // Raised after the progress has been changed, so listeners read the new coins, level and tier.
    OnLevelComplete.Raise(true);
    ShowPopup(ShiftPopup::LevelSuccess);
  }
  CheckBoost();
}

void LevelManager::RunOn() {
  // Must be cleared before the LevelComplete call below, which would otherwise be ignored as
  // already decided.
  decided_ = false;
  GameManager::isGameFinishOrPause = false;
  // The last customer of a customer-count tier may have walked out while the offer was open:
  // nobody is left to end the shift, so its end is now.
  if (type == MyConstants::CustomerType && customerGoneCount <= 0) LevelComplete(true, false);
}

// Works out the most the guests could bring and compares it with what is missing. Where no limit
// can be worked out it answers true, so an offer is withheld only when it could not help.
bool LevelManager::MoreGuestsCouldReachTarget(int guests) const {
  const int missing = target - CheckEarnedAccToTargetType();
  if (missing <= 0) return true;
  if (likes) return guests >= missing;  // a guest gives one like at most
  const SubLevels* tier = CustomerOrderData::Instance
                              ? CustomerOrderData::Instance->Tier(currentLevel, currentTierNo)
                              : nullptr;
  if (!tier) return true;
  // Each guest is counted with the tier's longest order, to keep the estimate on the high side.
  // Three guests with orders of up to 2 dishes give 6, enough for 6 missing dishes but not for 7.
  size_t longest = 0;
  for (const CustomerCount& c : tier->customerCount)
    longest = std::max(longest, c.order.size());
  const int orders = guests * static_cast<int>(longest);
  if (dish) return orders >= missing;
  // For coins, each order counts as the best plate so far. With 6 orders, a best plate of 40 and 3
  // guests, the most is 240 + 30 = 270, so 270 missing coins are within reach and 271 are not.
  if (bestPlateCoins <= 0) return true;  // nothing paid yet: no price to bound a plate by
  // A tip is at most 10 coins (Customer::CalculateTip).
  const int64_t most = static_cast<int64_t>(orders) * bestPlateCoins + int64_t{guests} * 10;
  return most >= missing;
}

void LevelManager::OnLevelFail() {
  OnLevelComplete.Raise(false);
  ConsumeEnergy();
  ShowPopup(ShiftPopup::LevelFail);
}

void LevelManager::ConsumeEnergy() {
  // At zero there is nothing to take, so the count never goes negative and the clock is left
  // alone.
  if (EnergyCount() <= 0) return;
  log::Debug("Consumed");
  SaveStore::Batch commit;
  // With the energy full the clock starts now; below it, the running unit keeps the time it
  // has already earned.
  if (EnergyCount() >= MyConstants::MaxEnergyCount)
    SetLastEnergyTimeSaved(DateTimeFromMillis(world().utc().NowMillis()));
  // Lowered only after the test for full energy, which would otherwise see the reduced count and
  // not start the clock.
  SetEnergyCount(EnergyCount() - 1);
}

Routine LevelManager::EnableAnimator(OfferAnimator anim) {
  // The popup needs this time to move in; its animator starts afterwards.
  co_await WaitSeconds{MyConstants::PopMoveInTime};
  GameServices::Of(world()).hud->EnableOfferAnimator(anim);
}

bool LevelManager::CheckForGemsAvailibility(int amount) const {
  return CurrentTotalGems() >= amount;
}

}  // namespace ks
