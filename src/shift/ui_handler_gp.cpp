#include "shift/ui_handler_gp.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/singleton.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/key_input.h"
#include "platform/core/world.h"
#include "shift/cupcake_boost_controller.h"
#include "shift/customer_controller.h"
#include "shift/dazzler_boost_controller.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "shift/reward_arrow_rotation.h"

namespace ks {

KS_REGISTER_COMPONENT(UIHandlerGP);

namespace {

Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void SetSprite(Image* image, const std::vector<SpriteRef>& sprites, size_t index) {
  if (!image) return;
  if (index < sprites.size())
    image->sprite = sprites[index];
  else
    log::Error("UIHandlerGP: no sprite {} for '{}'", index, image->gameObject().Path());
}

GameObject* At(const std::vector<Ref<GameObject>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

// Rounds to the nearest whole number, halves to the even neighbour (59.5 -> 60, 58.5 -> 58).
int RoundHalfEven(float v) {
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float r = std::nearbyint(v);
  std::fesetround(old);
  return static_cast<int>(r);
}

}  // namespace

Ref<UIHandlerGP> UIHandlerGP::Instance() {
  if (instance) return instance;
  return Singleton<UIHandlerGP>::Instance();
}

// ---- progress ----

int UIHandlerGP::CurrentLevelNo() const {
  auto* c = DataManager::Instance.get() ? DataManager::Instance->data.CurrentCountry() : nullptr;
  return c ? c->CurrentLevelNo() : 0;
}
int UIHandlerGP::CurrentEnergyCount() const {
  return Stats() ? Stats()->Energy() : 0;
}
void UIHandlerGP::SetCurrentEnergyCount(int value) {
  if (auto* s = Stats()) s->SetEnergy(value);
}

// ---- lifetime ----

void UIHandlerGP::DeclareFields(FieldVisitor& v) {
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
  v("cupCakeQtyText", cupCakeQtyText);
  v("dazzlerQtyText", dazzlerQtyText);
  v("changeScene", changeScene);
  v("homeScene", homeScene);
}

void UIHandlerGP::DeclareMethods(MethodTable& t) {
  auto popupArg = [this](void (UIHandlerGP::*fn)(GameObject*)) {
    return [this, fn](Ref<Object> o) { (this->*fn)(dynamic_cast<GameObject*>(o.get())); };
  };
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
  t.Add("ShowRewardedVideoWithDelay", [this](float delay) { ShowRewardedVideoWithDelay(delay); });
  t.Add("ShowRewardedVideo_Coins2x", [this] { ShowRewardedVideo_Coins2x(); });
  t.Add("AdsShow", [this] { AdsShow(); });
}

void UIHandlerGP::Awake() {
  instance = this;
  GameServices::Of(world()).hud.Provide(this);
}

void UIHandlerGP::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UIHandlerGP::OnEnable() {
  UIHandler::OnEnable();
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

// ---- top bar ----

void UIHandlerGP::SetUpTopbar() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) {
    log::Warn("UIHandlerGP: no shift to show");
    return;
  }
  SetText(targetText.get(), "0/" + std::to_string(lm->target));
  SetText(countDownText.get(), std::to_string(lm->countDown));
  if (lm->type == MyConstants::CustomerType) {
    SetSprite(countDownImage.get(), countDownTypeSprites, 0);
  } else if (lm->type == MyConstants::TimerType) {
    if (timerFGGO) timerFGGO->SetActive(true);
    SetSprite(countDownImage.get(), countDownTypeSprites, 1);
    StartCountDown();
  }
}

void UIHandlerGP::UpdateUI() {
  SetText(Add3CustomersCountText.get(), std::to_string(CurrentAdd3CustomersCount()));
  SetText(Add30SecondsCountText.get(), std::to_string(CurrentAdd30SecondsCount()));
  SetText(SecondChanceBoostCountText.get(), std::to_string(CurrentSecondChanceBoostCount()));
  LevelManager* lm = LevelManager::Instance.get();
  const bool constrained = lm && (lm->dontBurn || lm->dontLooseCustomer || lm->dontTrash);
  log::Debug("Checking Condition Goals");
  if (conditionIconGO) conditionIconGO->SetActive(constrained);
  CheckForConditionIconEnable(conditionIconImage.get());
  SetTargetTypeSpriteIcon();
  SetText(cupCakeQtyText.get(), std::to_string(CurrentCupcakeBoostCount()));
  SetText(dazzlerQtyText.get(), std::to_string(CurrentDazzlerBoostCount()));
}

void UIHandlerGP::CheckForConditionIconEnable(Image* image) {
  LevelManager* lm = LevelManager::Instance.get();
  const bool constrained = lm && (lm->dontBurn || lm->dontLooseCustomer || lm->dontTrash);
  log::Debug("CheckForConditionIconEnable : {}", constrained);
  if (!image) return;
  if (!constrained) {
    image->gameObject().SetActive(false);
    return;
  }
  image->gameObject().SetActive(true);
  if (lm->dontBurn) {
    log::Debug("Dont Burn");
    SetSprite(image, conditionsSprite, 0);
  } else if (lm->dontLooseCustomer) {
    SetSprite(image, conditionsSprite, 1);
  } else {
    SetSprite(image, conditionsSprite, 2);
  }
}

void UIHandlerGP::SetTargetTypeSpriteIcon() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  if (lm->coins)
    SetSprite(targetTypeImage.get(), targetTypeSprite, 0);
  else if (lm->dish)
    SetSprite(targetTypeImage.get(), targetTypeSprite, 1);
  else if (lm->likes)
    SetSprite(targetTypeImage.get(), targetTypeSprite, 2);
}

void UIHandlerGP::SetScaleFraction(GameObject* bar, float fraction) {
  if (!bar) return;
  if (fraction < 1 && fraction >= 0)
    bar->transform().localScale = {fraction, 1, 1};
  else
    bar->transform().localScale = {1, 1, 1};
}

void UIHandlerGP::UpdateTargetUI(int amount) {
  LevelManager* lm = LevelManager::Instance.get();
  // A cleared shift (Continue on a result popup) has no progress to show; the bar keeps the
  // shift's last figures while the popup is still over it.
  if (lm && lm->type.empty()) return;
  const int target = lm ? lm->target : 0;
  SetText(targetText.get(), std::to_string(amount) + "/" + std::to_string(target));
  // A zero target is reached from the start: the bar shows full.
  const float fraction = target > 0 ? static_cast<float>(amount) / static_cast<float>(target) : 1;
  SetScaleFraction(barFillGO.get(), fraction);
}

void UIHandlerGP::UpdateCountDownUI() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm || lm->type != MyConstants::CustomerType) return;
  if (lm->countDown > 0) --lm->countDown;
  SetText(countDownText.get(), std::to_string(lm->countDown));
}

void UIHandlerGP::UpdateCupCakeUI(int qty) {
  SetText(cupCakeQtyText.get(), std::to_string(qty));
}

void UIHandlerGP::UpdateDazzlerUI(int qty) {
  SetText(dazzlerQtyText.get(), std::to_string(qty));
}

// ---- countdown of a timed shift ----

void UIHandlerGP::StartCountDown() {
  StartRoutine(CountDown());
}

Routine UIHandlerGP::CountDown() {
  // The first second counts real time, so a slowed or stopped game clock does not hold it.
  co_await WaitRealSeconds{1.0f};
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) co_return;
  timerCount = seconds = static_cast<float>(lm->countDown);
  if (timerFGImage) timerFGImage->SetFillAmount(1);
  log::Debug("Timer started");
  while ((lm = LevelManager::Instance.get()) && lm->countDown > 0) {
    if (!GameManager::isGameFinishOrPause) {
      seconds -= world().time().deltaTime * MyConstants::gameplayTimerMultiplier;
      lm->countDown = RoundHalfEven(seconds);
      SetText(countDownText.get(), std::to_string(lm->countDown));
      if (timerFGImage) timerFGImage->SetFillAmount(timerCount > 0 ? seconds / timerCount : 0);
    }
    if (lm->countDown > 0) co_await NextFrame{};
  }
  log::Debug("timer Khatam!");
  if (timerFGImage) timerFGImage->SetFillAmount(0);
  lm = LevelManager::Instance.get();
  if (lm && lm->countDown <= 0 && lm->type == MyConstants::TimerType)
    OnLevelComplete.Raise(false, false);
}

// ---- pause and leaving ----

void UIHandlerGP::Update() {
  if (!KeyInput::Of(world()).WasPressed(Key::Escape)) return;
  KeyInput::Of(world()).Consume(Key::Escape);  // the interface's focus does not act on it again
  GameObject* pause = PausePopupGO.get();
  if (pause && pause->activeSelf()) {
    ClosePop();
  } else if (!GameManager::isGameFinishOrPause) {
    PauseClick();  // a judged shift shows its result popup: Esc leaves it be
  }
}

void UIHandlerGP::PauseClick() {
  PlayTapSound();
  GameManager::isGameFinishOrPause = true;
  MoveIn(PausePopupGO.get());
}

void UIHandlerGP::ClosePop() {
  PlayTapSound();
  GameManager::isGameFinishOrPause = false;
  OnCheckBoostConsumption.Raise();
  MoveOut(PausePopupGO.get());
}

void UIHandlerGP::HomeClicked() {
  PlayTapSound();
  if (homeButton) homeButton->interactable = false;
  CheckBoost();
  if (LevelManager* lm = LevelManager::Instance.get()) lm->ConsumeEnergy();
  LeaveKitchen();
}

void UIHandlerGP::CloseClick() {
  PlayTapSound();
  OnReset.Raise();
}

void UIHandlerGP::CheckBoost() {
  OnCheckBoostConsumption.Raise();
}

void UIHandlerGP::LeaveKitchen() {
  if (!changeScene.empty()) {
    changeScene.Invoke();
    return;
  }
  if (GameServices::Of(world()).scenes->ChangeTo(world(), homeScene)) return;
  log::Warn("UIHandlerGP: no scene to go back to ('{}')", homeScene);
}

// ---- offers ----

void UIHandlerGP::UseAdd3CustomerBoostClick() {
  PlayTapSound();
  if (CurrentAdd3CustomersCount() <= 0) return;
  if (UseAdd3CustomersButton) UseAdd3CustomersButton->interactable = false;
  const int count = CurrentAdd3CustomersCount() - 1;
  SetCurrentAdd3CustomersCount(count);
  SetText(Add3CustomersCountText.get(), std::to_string(count));
  if (LevelManager* lm = LevelManager::Instance.get()) {
    lm->countDown += MyConstants::AdditionalCustomersCount;
    lm->customerGoneCount += MyConstants::AdditionalCustomersCount;
    lm->isAdd3CustomersBoostUsed = true;
  }
  GameManager::isGameFinishOrPause = false;
  if (LevelManager* lm = LevelManager::Instance.get()) lm->RunOn();
  if (CustomerController* cc = CustomerController::instance.get()) cc->GenerateCustomers();
  StartRoutine(EnableButtonClick(UseAdd3CustomersButton));
}

void UIHandlerGP::UseAdd30SecondsBoostClick() {
  PlayTapSound();
  if (CurrentAdd30SecondsCount() <= 0) return;
  if (UseAdd30SecondsButton) UseAdd30SecondsButton->interactable = false;
  const int count = CurrentAdd30SecondsCount() - 1;
  SetCurrentAdd30SecondsCount(count);
  SetText(Add30SecondsCountText.get(), std::to_string(count));
  if (LevelManager* lm = LevelManager::Instance.get()) {
    lm->countDown += MyConstants::AdditionalTimerCount;
    lm->customerGoneCount += MyConstants::AdditionalTimerCount;
    lm->isAdd30SecondsBoostUsed = true;
  }
  GameManager::isGameFinishOrPause = false;
  if (LevelManager* lm = LevelManager::Instance.get()) lm->RunOn();
  if (CustomerController* cc = CustomerController::instance.get()) cc->GenerateCustomers();
  StartCountDown();
  StartRoutine(EnableButtonClick(UseAdd30SecondsButton));
}

void UIHandlerGP::UseSecondChanceBoostClick() {
  PlayTapSound();
  if (CurrentSecondChanceBoostCount() <= 0) return;
  if (UseSecondChanceButton) UseSecondChanceButton->interactable = false;
  const int count = CurrentSecondChanceBoostCount() - 1;
  SetCurrentSecondChanceBoostCount(count);
  SetText(SecondChanceBoostCountText.get(), std::to_string(count));
  GameManager::isGameFinishOrPause = false;
  if (LevelManager* lm = LevelManager::Instance.get()) lm->RunOn();
  StartRoutine(EnableButtonClick(UseSecondChanceButton));
}

Routine UIHandlerGP::EnableButtonClick(Ref<Button> b) {
  co_await WaitRealSeconds{1.0f};
  if (b) b->interactable = true;
}

// ---- results ----

void UIHandlerGP::StopMusic() {
  GameServices::Of(world()).sound->StopAllBackgroundMusic();
}

void UIHandlerGP::SendAnalytics(std::string_view event, std::string_view parameter,
                                std::string_view value) {
  GameServices::Of(world()).analytics->LogEvent(event, parameter, value);
}

void UIHandlerGP::UpdateUIOnLevelComplete(bool isSuccess) {
  Invoke("AdsShow", 1.5f);
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  if (isSuccess) {
    GameObject* card = nullptr;
    if (lm->isCommentCardLevel) {
      SetTexts(CoinsEarnedTextCard3L_S.get(), ComboEarnedTextCard3L_S.get(),
               GemEarnedTextCard3L_S.get());
      card = At(CardsGOArray, 2);
    } else {
      SetTexts(CoinsEarnedTextCard2L_S.get(), ComboEarnedTextCard2L_S.get(),
               GemEarnedTextCard2L_S.get());
      card = At(CardsGOArray, 1);
    }
    StartRoutine(EnableCards(card));
    lm->SetCurrentTotalGems(
        SaturatingAdd(lm->CurrentTotalGems(), MyConstants::GemRewardOnLevelSuccess));
    if (HappyChefAnimator) HappyChefAnimator->SetTrigger("happyEntry");
    StopMusic();
    GameServices::Of(world()).sound->PlayLevelCompleteSound();
    return;
  }
  int achieved = 0;
  if (lm->coins)
    achieved = lm->temporaryCoins;
  else if (lm->dish || lm->likes)
    achieved = lm->dishOrLikeCount;
  SetText(goalsAchievedText.get(), MyConstants::Format("{0} / {1}", achieved, lm->target));
  const float fraction =
      lm->target > 0 ? static_cast<float>(achieved) / static_cast<float>(lm->target) : 1;
  if (GameObject* bar = barFillGOLevelFail.get())
    bar->transform().localScale =
        fraction <= 1 && fraction >= 0 ? Vec3{fraction, 1, 1} : Vec3{1, 1, 1};
  log::Debug("Level Complete UIHandlerGP");
  lm->ConsumeEnergy();
  CheckForConditionIconEnable(goalsConditionIcon.get());
  if (SadChefAnimator) SadChefAnimator->SetTrigger("sad");
  MyConstants::lastLevelWasFailed = true;
  StopMusic();
  GameServices::Of(world()).sound->PlayLevelFailedSound();
  log::Debug("LevelProgression ___ FailedTier{} ___ Level{}", lm->currentTierNo + 1,
             lm->currentLevel);
  SendAnalytics(
      "LevelProgression", "FailedTier",
      "Level" + std::to_string(lm->currentLevel) + "Tier" + std::to_string(lm->currentTierNo + 1));
}

void UIHandlerGP::MoveInSPRwithCallback(GameObject* popup) {
  MoveInSPR(popup);
  UpdateUIOnLevelComplete(false);
}

void UIHandlerGP::AdsShow() {
  GameServices::Of(world()).ads->ShowInterstitial();
}

void UIHandlerGP::SetTexts(Text* coinsText, Text* comboText, Text* gemsText) {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  SetText(coinsText, std::to_string(lm->temporaryCoins));
  SetText(comboText, MyConstants::Format(MyConstants::comboText, lm->ComboCoins));
  if (gemsText) SetText(gemsText, std::to_string(MyConstants::GemRewardOnLevelSuccess));
}

void UIHandlerGP::SetTexts(Text* coinsText, Text* comboText, Text* gemsText, int multiplier) {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  SetText(coinsText, std::to_string(multiplier * lm->temporaryCoins));
  SetText(comboText, MyConstants::Format(MyConstants::comboText, lm->ComboCoins));
  if (gemsText)
    SetText(gemsText, std::to_string(multiplier * MyConstants::GemRewardOnLevelSuccess));
}

Routine UIHandlerGP::EnableCards(Ref<GameObject> cardPanel) {
  co_await WaitRealSeconds{MyConstants::PopMoveInTime + 0.5f};
  if (cardPanel) cardPanel->SetActive(true);
  StartRoutine(EnableRewardSpin());
}

Routine UIHandlerGP::EnableRewardSpin() {
  co_await WaitRealSeconds{2.0f};
  if (RewardSpin) RewardSpin->SetActive(true);
}

void UIHandlerGP::EnableCardsGlow(GameObject* firstGlow, GameObject* secondGlow) {
  if (firstGlow) firstGlow->SetActive(true);
  if (secondGlow) secondGlow->SetActive(true);
}

void UIHandlerGP::ShowRewardedVideoWithDelay(float delay) {
  if (coins2xButton) coins2xButton->interactable = false;
  Invoke("ShowRewardedVideo_Coins2x", delay);
}

void UIHandlerGP::ShowRewardedVideo_Coins2x() {
  Ref<UIHandlerGP> self(this);
  GameServices::Of(world()).ads->ShowRewardedVideo(
      [self] {
        UIHandlerGP* hud = self.get();
        if (!hud) return;
        hud->isRewardedWatched = true;
        hud->GiveReward_Coins2x();
        hud->SendAnalytics("PurchaseEvents", "Coins2xRewVideo", "AdShown");
      },
      [self] {
        UIHandlerGP* hud = self.get();
        if (!hud) return;
        if (hud->noRewardedVideoAvailablePanel)
          hud->MoveIn(hud->noRewardedVideoAvailablePanel.get());
        if (hud->coins2xButton) hud->coins2xButton->interactable = true;
        if (hud->rewardArrowRotation && hud->rewardArrowRotation->glow)
          hud->rewardArrowRotation->glow->SetActive(false);
        hud->SendAnalytics("PurchaseEvents", "Coins2xRewVideo", "AdFailed");
      });
}

void UIHandlerGP::GiveReward_Coins2x() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  int m = rewardArrowRotation ? rewardArrowRotation->currentMultiplierValue : 0;
  if (m < 1) {
    // The arrow was never stopped: paying "times 0" would take the shift's coins and gem back.
    log::Warn("GiveReward_Coins2x: no multiplier chosen, the reward stays single");
    m = 1;
  }
  if (GameObject* c = At(CardsGOArray, 1)) c->SetActive(false);
  if (GameObject* c = At(CardsGOArray, 2)) c->SetActive(false);
  GameObject* card = nullptr;
  if (lm->isCommentCardLevel) {
    SetTexts(CoinsEarnedTextCard3L_S.get(), ComboEarnedTextCard3L_S.get(),
             GemEarnedTextCard3L_S.get(), m);
    card = At(CardsGOArray, 2);
  } else {
    SetTexts(CoinsEarnedTextCard2L_S.get(), ComboEarnedTextCard2L_S.get(),
             GemEarnedTextCard2L_S.get(), m);
    card = At(CardsGOArray, 1);
  }
  StartRoutine(EnableCards(card));
  SaveStore::Batch reward;  // the coins and the gems reach the file together
  lm->AddCoins(lm->temporaryCoins * (m - 1));
  lm->SetCurrentTotalGems(SaturatingAdd(lm->CurrentTotalGems(), m - 1));
  if (coins2xButton) coins2xButton->gameObject().SetActive(false);
}

// ---- the shift's calls ----

void UIHandlerGP::ShowPopup(ShiftPopup popup) {
  switch (popup) {
    case ShiftPopup::LevelSuccess:
      MoveInSPR(LevelSuccessPopupGO.get());
      break;
    case ShiftPopup::LevelFail:
      MoveInSPR(LevelFailPopupGO.get());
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
  Animator* anim = which == OfferAnimator::Customer ? customerAnim.get() : timeClockAnim.get();
  if (anim) anim->SetEnabled(true);
}

}  // namespace ks
