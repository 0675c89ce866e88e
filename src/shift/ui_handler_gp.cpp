// The HUD's lifetime, its designer fields, the helpers its parts share and its calls for the
// shift. The top bar and countdown, pause and leaving, the offers and the result popups each
// have a file of their own (ui_handler_gp_*.cpp).
#include "shift/ui_handler_gp.h"

#include <string>

#include "data/data_manager.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shift/cupcake_boost_controller.h"
#include "shift/customer_controller.h"
#include "shift/dazzler_boost_controller.h"
#include "shift/level_manager.h"
#include "shift/reward_arrow_rotation.h"

namespace ks {

// Connects the gameplay HUD to its scene data, to named calls and to the shift. Awake notes the
// starting energy and provides the HUD as a service, OnEnable subscribes to the events that
// refresh its parts, and Start fills the display for the first time. From then on the shift drives
// it from outside, through those events and through ShowPopup and EnableOfferAnimator. Progress
// figures are read from the DataManager on each call, and a missing manager is tolerated.
KS_REGISTER_COMPONENT(UIHandlerGP);

namespace {

// Looks the manager up on every call instead of keeping a pointer, so the result follows whichever
// instance exists now. Callers must test for null.
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}

}  // namespace

// ---- progress ----

int UIHandlerGP::CurrentLevelNo() const {
  // Gives 0 both without a manager and without a current country, so 0 here means that no level is
  // known.
  auto* c = DataManager::Instance.get() ? DataManager::Instance->data.CurrentCountry() : nullptr;
  return c ? c->CurrentLevelNo() : 0;
}
int UIHandlerGP::CurrentEnergyCount() const {
  // A missing manager reads as 0 energy, which a caller cannot tell from a player who has run out.
  return Stats() ? Stats()->Energy() : 0;
}
void UIHandlerGP::SetCurrentEnergyCount(int value) {
  // Without a manager the value is dropped silently, and the next read gives 0.
  if (auto* s = Stats()) s->SetEnergy(value);
}

// ---- lifetime ----

void UIHandlerGP::DeclareFields(FieldVisitor& v) {
  // The strings are the names under which the fields are visited, so they have to agree with the
  // designer data. Renaming only a string would cut that field off from its value, while the C++
  // member can change freely.
  v("noRewardedVideoAvailablePanel", noRewardedVideoAvailablePanel);
  v("targetText", targetText);
  v("countDownText", countDownText);
  v("countDownImage", countDownImage);
  v("conditionIconImage", conditionIconImage);
  v("barFillGO", barFillGO);
  v("countDownTypeSprites", countDownTypeSprites);
  v("conditionIconSprites", conditionIconSprites);
  v("timerFGGO", timerFGGO);
  v("timerFGImage", timerFGImage);
  v("conditionIconGO", conditionIconGO);
  v("targetTypeImage", targetTypeImage);
  v("targetTypeSprite", targetTypeSprite);
  v("LevelFailPopupBG", LevelFailPopupBG);
  v("LevelFailPopupGO", LevelFailPopupGO);
  v("goalsAchievedText", goalsAchievedText);
  v("goalsConditionIcon", goalsConditionIcon);
  v("barFillGOLevelFail", barFillGOLevelFail);
  v("conditionsSprite", conditionsSprite);
  v("SadChefAnimator", SadChefAnimator);
  v("isRewardedWatched", isRewardedWatched);
  v("LevelSuccessPopupBG", LevelSuccessPopupBG);
  v("LevelSuccessPopupGO", LevelSuccessPopupGO);
  v("RewardSpin", RewardSpin);
  v("coins2xButton", coins2xButton);
  v("CardsGOArray", CardsGOArray);
  v("CardsGlowArray", CardsGlowArray);
  v("CoinsEarnedTextCard1L_S", CoinsEarnedTextCard1L_S);
  v("ComboEarnedTextCard1L_S", ComboEarnedTextCard1L_S);
  v("CoinsEarnedTextCard2L_S", CoinsEarnedTextCard2L_S);
  v("ComboEarnedTextCard2L_S", ComboEarnedTextCard2L_S);
  v("GemEarnedTextCard2L_S", GemEarnedTextCard2L_S);
  v("CoinsEarnedTextCard3L_S", CoinsEarnedTextCard3L_S);
  v("ComboEarnedTextCard3L_S", ComboEarnedTextCard3L_S);
  v("GemEarnedTextCard3L_S", GemEarnedTextCard3L_S);
  v("HappyChefAnimator", HappyChefAnimator);
  v("rewardArrowRotation", rewardArrowRotation);
  v("Add3CustomersPopupGO", Add3CustomersPopupGO);
  v("Add3CustomersCountText", Add3CustomersCountText);
  v("Add30SecondsPopupGO", Add30SecondsPopupGO);
  v("Add30SecondsCountText", Add30SecondsCountText);
  v("UseAdd30SecondsButton", UseAdd30SecondsButton);
  v("UseAdd3CustomersButton", UseAdd3CustomersButton);
  v("customerAnim", customerAnim);
  v("timeClockAnim", timeClockAnim);
  v("SecondChancePopupGO", SecondChancePopupGO);
  v("SecondChanceBoostCountText", SecondChanceBoostCountText);
  v("UseSecondChanceButton", UseSecondChanceButton);
  v("PausePopupGO", PausePopupGO);
  v("homeButton", homeButton);
  v("leaveCostText", leaveCostText);
  v("cupCakeQtyText", cupCakeQtyText);
  v("dazzlerQtyText", dazzlerQtyText);
  v("changeScene", changeScene);
  v("homeScene", homeScene);
  v("winTierText", winTierText);
  v("winTierStars", winTierStars);
  v("failTierText", failTierText);
  v("failTierStars", failTierStars);
  v("tierStarSprites", tierStarSprites);
  v("spinHintText", spinHintText);
  v("stopButton", stopButton);
  v("nextButton", nextButton);
  v("retryButton", retryButton);
  v("retryCostText", retryCostText);
  v("retryCostFigure", retryCostFigure);
}

void UIHandlerGP::DeclareMethods(MethodTable& t) {
  // Adapts a popup method to the table's generic object argument, so the five popup moves share
  // one conversion. The inner lambda copies `fn` because it outlives this call.
  auto popupArg = [this](void (UIHandlerGP::*fn)(GameObject*)) {
    // The cast gives null when the argument is empty or is not a GameObject, and that null is
    // passed on to the popup method.
    return [this, fn](Ref<Object> o) { (this->*fn)(dynamic_cast<GameObject*>(o.get())); };
  };
  // Calls go by the string, so a C++ method can be renamed here without touching the name used in
  // the table.
  t.Add("MoveIn", popupArg(&UIHandlerGP::MoveIn));
  t.Add("MoveOut", popupArg(&UIHandlerGP::MoveOut));
  t.Add("MoveInSPR", popupArg(&UIHandlerGP::MoveInSPR));
  t.Add("MoveOutSPR", popupArg(&UIHandlerGP::MoveOutSPR));
  t.Add("MoveInSPRwithCallback", popupArg(&UIHandlerGP::MoveInSPRwithCallback));
  t.Add("PauseClick", [this] { PauseClick(); });
  t.Add("ClosePop", [this] { ClosePop(); });
  t.Add("HomeClicked", [this] { HomeClicked(); });
  t.Add("CloseClick", [this] { CloseClick(); });
  t.Add("LeaveKitchen", [this] { LeaveKitchen(); });
  t.Add("CheckBoost", [this] { CheckBoost(); });
  t.Add("UseAdd3CustomerBoostClick", [this] { UseAdd3CustomerBoostClick(); });
  t.Add("UseAdd30SecondsBoostClick", [this] { UseAdd30SecondsBoostClick(); });
  t.Add("UseSecondChanceBoostClick", [this] { UseSecondChanceBoostClick(); });
  // The one entry that takes a number: the delay is handed through unchanged.
  t.Add("ShowRewardedVideoWithDelay", [this](float delay) { ShowRewardedVideoWithDelay(delay); });
  t.Add("ShowRewardedVideo_Coins2x", [this] { ShowRewardedVideo_Coins2x(); });
  t.Add("AdsShow", [this] { AdsShow(); });
  t.Add("WheelStopped", [this] { WheelStopped(); });
  t.Add("NextClicked", [this] { NextClicked(); });
  t.Add("RetryClicked", [this] { RetryClicked(); });
}

void UIHandlerGP::Awake() {
  // Read once, so later calls of SetCurrentEnergyCount leave this figure as it was at the start.
  energyAtStart_ = CurrentEnergyCount();
  // Makes this HUD the one found through the world's services, before Start has filled in its
  // texts.
  GameServices::Of(world()).hud.Provide(this);
}

void UIHandlerGP::OnEnable() {
  // The base class does its own enabling first, then the HUD adds its listeners.
  UIHandler::OnEnable();
  // The level, the two boosts and the customers each announce their own changes, so only the part
  // of the display concerned is refreshed.
  Listen(LevelManager::OnUpdateUI, &UIHandlerGP::UpdateTargetUI);
  Listen(CupCakeBoostController::OnUpdateUI, &UIHandlerGP::UpdateCupCakeUI);
  Listen(DazzlerBoostController::OnUpdateUI, &UIHandlerGP::UpdateDazzlerUI);
  Listen(LevelManager::OnLevelComplete, &UIHandlerGP::UpdateUIOnLevelComplete);
  Listen(CustomerController::OnUpdateUI, &UIHandlerGP::UpdateCountDownUI);
}

void UIHandlerGP::Start() {
  SetUpTopbar();
  UpdateUI();
}

void UIHandlerGP::SetText(Text* t, const std::string& s) {
  // Text fields left empty in a scene are skipped, so callers need no null test of their own.
  if (t) t->text = s;
}

void UIHandlerGP::SetSprite(Image* image, const std::vector<SpriteRef>& sprites, size_t index) {
  if (!image) return;
  // An index past the end keeps the old sprite and logs the image's path: with 2 sprites, index 1
  // is the last that works. A negative number converted to size_t becomes huge and lands in the
  // same branch.
  if (index < sprites.size())
    image->sprite = sprites[index];
  else
    log::Error("UIHandlerGP: no sprite {} for '{}'", index, image->gameObject().Path());
}

// ---- the shift's calls ----

void UIHandlerGP::ShowPopup(ShiftPopup popup) {
  // The two result popups come in with the sprite move, the three offers with the plain one. There
  // is no default case, so a new ShiftPopup value shows nothing until it gets a case here.
  switch (popup) {
    case ShiftPopup::LevelSuccess:
      MoveInSPR(LevelSuccessPopupGO.get());
      break;
    case ShiftPopup::LevelFail:
      MoveInSPR(LevelFailPopupGO.get());
      ShowRetryCost();  // the judgement has taken the loss's energy by now
      break;
    case ShiftPopup::SecondChance:
      MoveIn(SecondChancePopupGO.get());
      break;
    case ShiftPopup::Add3Customers:
      MoveIn(Add3CustomersPopupGO.get());
      break;
    case ShiftPopup::Add30Seconds:
      MoveIn(Add30SecondsPopupGO.get());
      break;
  }
}

void UIHandlerGP::EnableOfferAnimator(OfferAnimator which) {
  // Anything other than Customer selects the clock's animator, so a third OfferAnimator value
  // would need its own branch.
  Animator* anim = which == OfferAnimator::Customer ? customerAnim.get() : timeClockAnim.get();
  // Only ever switches the animator on; a scene without one is left alone.
  if (anim) anim->SetEnabled(true);
}

}  // namespace ks
