// The result popups of a judged shift: the win cards, the multiplier wheel and its rewarded
// video, the failure summary.
#include "shift/ui_handler_gp.h"

#include <memory>
#include <string>
#include <utility>

#include "data/my_constants.h"
#include "data/save_store.h"
#include "platform/base/log.h"
#include "platform/core/world.h"
#include "shift/level_manager.h"
#include "shift/reward_arrow_rotation.h"

namespace ks {

namespace {

GameObject* At(const std::vector<Ref<GameObject>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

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
  // Each video pays at most once, whatever its service calls back.
  auto answered = std::make_shared<bool>(false);
  GameServices::Of(world()).ads->ShowRewardedVideo(
      [self, answered] {
        UIHandlerGP* hud = self.get();
        if (!hud || std::exchange(*answered, true)) return;
        hud->isRewardedWatched = true;
        hud->GiveReward_Coins2x();
        hud->SendAnalytics("PurchaseEvents", "Coins2xRewVideo", "AdShown");
      },
      [self, answered] {
        UIHandlerGP* hud = self.get();
        if (!hud || std::exchange(*answered, true)) return;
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
  // The multiplied reward is paid once per result.
  if (coins2xPaid_) {
    log::Warn("GiveReward_Coins2x: the multiplied reward was paid already");
    return;
  }
  coins2xPaid_ = true;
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

}  // namespace ks
