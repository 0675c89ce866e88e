// The result popups of a judged shift: the win cards, the multiplier wheel and its rewarded
// video, the failure summary.
#include "shift/ui_handler_gp.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "data/data_manager.h"
#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "data/save_store.h"
#include "game/tiers.h"
#include "platform/base/log.h"
#include "platform/core/world.h"
#include "shift/customer_order_data.h"
#include "shift/level_manager.h"
#include "shift/reward_arrow_rotation.h"

namespace ks {

namespace {

// A shift still to win: its star faded beside the gold of those won.
constexpr Color kStarToWin{1, 1, 1, 0.45f};

// An index past the end gives null just as an unassigned slot does, so callers need one test for
// both.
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

// Fills and starts the result of a judged shift. A win prepares its card, schedules it, pays the
// gems and shows the stars; a loss shows how near the goal was, takes the energy and reports the
// failure. The advertisement is scheduled before the level manager is looked up, so it comes even
// when there is no manager to fill the popup from.
void UIHandlerGP::UpdateUIOnLevelComplete(bool isSuccess) {
  Invoke("AdsShow", 1.5f);
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  if (isSuccess) {
    // Texts and card must be chosen as a pair: the Card3 texts sit with slot 2, the Card2 texts
    // with slot 1. A missing card stays null, and EnableCards then goes straight on to the wheel.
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
    // The single gem reward is paid here at once, whether or not the wheel is used later, and the
    // sum saturates instead of overflowing.
    lm->SetCurrentTotalGems(
        SaturatingAdd(lm->CurrentTotalGems(), MyConstants::GemRewardOnLevelSuccess));
    if (HappyChefAnimator) HappyChefAnimator->SetTrigger("happyEntry");
    ShowTierProgress(winTierText.get(), winTierStars, true);
    // The button is hidden, not greyed, when NextShift finds nothing to play.
    if (nextButton) nextButton->gameObject().SetActive(NextShift().has_value());
    StopMusic();
    GameServices::Of(world()).sound->PlayLevelCompleteSound();
    return;
  }
  // Coin shifts are measured in coins, dish and like shifts by their shared counter. With none of
  // the three flags set the figure stays 0.
  int achieved = 0;
  if (lm->coins)
    achieved = lm->temporaryCoins;
  else if (lm->dish || lm->likes)
    achieved = lm->dishOrLikeCount;
  SetText(goalsAchievedText.get(), MyConstants::Format("{0} / {1}", achieved, lm->target));
  // 30 of 40 gives 0.75 of the bar's width. A target of 0 counts as reached, which also avoids a
  // division by zero; a fraction outside 0 to 1, such as 50 of 40, draws the full bar.
  const float fraction =
      lm->target > 0 ? static_cast<float>(achieved) / static_cast<float>(lm->target) : 1;
  if (GameObject* bar = barFillGOLevelFail.get())
    bar->transform().localScale =
        fraction <= 1 && fraction >= 0 ? Vec3{fraction, 1, 1} : Vec3{1, 1, 1};
  log::Debug("Level Complete UIHandlerGP");
  // The loss is charged while its popup is filled, so a count read before this line is still the
  // old one.
  lm->ConsumeEnergy();
  CheckForConditionIconEnable(goalsConditionIcon.get());
  if (SadChefAnimator) SadChefAnimator->SetTrigger("sad");
  ShowTierProgress(failTierText.get(), failTierStars, false);
  MyConstants::lastLevelWasFailed = true;
  StopMusic();
  GameServices::Of(world()).sound->PlayLevelFailedSound();
  log::Debug("LevelProgression ___ FailedTier{} ___ Level{}", lm->currentTierNo + 1,
             lm->currentLevel);
  // Tiers count from 0 inside and from 1 in reports: level 3 with tier index 1 is sent as
  // "Level3Tier2".
  SendAnalytics(
      "LevelProgression", "FailedTier",
      "Level" + std::to_string(lm->currentLevel) + "Tier" + std::to_string(lm->currentTierNo + 1));
}

// The order matters: UpdateUIOnLevelComplete takes the energy of the loss, and ShowRetryCost works
// out its figures from what is left.
void UIHandlerGP::MoveInSPRwithCallback(GameObject* popup) {
  MoveInSPR(popup);
  UpdateUIOnLevelComplete(false);
  ShowRetryCost();
}

// Reached by its name through Invoke in UpdateUIOnLevelComplete, so a rename has to change that
// string too.
void UIHandlerGP::AdsShow() {
  GameServices::Of(world()).ads->ShowInterstitial();
}

void UIHandlerGP::SetTexts(Text* coinsText, Text* comboText, Text* gemsText) {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  SetText(coinsText, std::to_string(lm->temporaryCoins));
  SetText(comboText, MyConstants::Format(MyConstants::comboText, lm->ComboCoins));
  // A shift without a combo earns no combo coins: the card does not speak of them.
  if (comboText) comboText->gameObject().SetActive(lm->ComboCoins > 0);
  if (gemsText) SetText(gemsText, std::to_string(MyConstants::GemRewardOnLevelSuccess));
}

// The multiplier applies to coins and gems, not to the combo line: 120 coins at 3 show as 360,
// while the combo coins keep their single value. This only writes the card; GiveReward_Coins2x
// does the paying.
void UIHandlerGP::SetTexts(Text* coinsText, Text* comboText, Text* gemsText, int multiplier) {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  SetText(coinsText, std::to_string(multiplier * lm->temporaryCoins));
  SetText(comboText, MyConstants::Format(MyConstants::comboText, lm->ComboCoins));
  if (comboText) comboText->gameObject().SetActive(lm->ComboCoins > 0);
  if (gemsText)
    SetText(gemsText, std::to_string(multiplier * MyConstants::GemRewardOnLevelSuccess));
}

// The wait outlasts the popup's move-in by half a second, so the card does not appear on a panel
// still travelling. It runs again after a paid video to bring the card back with its new figures.
Routine UIHandlerGP::EnableCards(Ref<GameObject> cardPanel) {
  co_await WaitRealSeconds{MyConstants::PopMoveInTime + 0.5f};
  if (cardPanel) cardPanel->SetActive(true);
  StartRoutine(EnableRewardSpin());
}

// Started by EnableCards, so the wheel follows the card by two seconds of real time.
Routine UIHandlerGP::EnableRewardSpin() {
  co_await WaitRealSeconds{2.0f};
  if (RewardSpin) RewardSpin->SetActive(true);
}

void UIHandlerGP::EnableCardsGlow(GameObject* firstGlow, GameObject* secondGlow) {
  if (firstGlow) firstGlow->SetActive(true);
  if (secondGlow) secondGlow->SetActive(true);
}

// The button is locked before the delay begins, so a second tap cannot queue another video. It
// becomes usable again only if the video fails.
void UIHandlerGP::ShowRewardedVideoWithDelay(float delay) {
  if (coins2xButton) coins2xButton->interactable = false;
  // A video asked for while the arrow still swings stops it where it is: the player is paid
  // that sector's multiplier, never the single reward of an unstopped wheel.
  if (RewardArrowRotation* arrow = rewardArrowRotation.get();
      arrow && arrow->currentMultiplierValue < 1) {
    // The arrow must stop first, because WheelStopped reads the multiplier and returns early while
    // it is below 1.
    arrow->StopRotation();
    WheelStopped();
  }
  Invoke("ShowRewardedVideo_Coins2x", delay);
}

void UIHandlerGP::ShowRewardedVideo_Coins2x() {
  // The answer may come after the HUD is gone, so both callbacks hold a reference and look the
  // object up again instead of capturing the bare pointer.
  Ref<UIHandlerGP> self(this);
  // Each video pays at most once, whatever its service calls back.
  auto answered = std::make_shared<bool>(false);
  // The first callback handles a watched video, the second a failed one. They share one flag, so
  // whichever answers first shuts out the other as well as its own repeats.
  GameServices::Of(world()).ads->ShowRewardedVideo(
      [self, answered] {
        UIHandlerGP* hud = self.get();
        // The exchange sets the flag and returns its old value: false on the first answer, which
        // goes on, and true on later ones, which stop here.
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
        // A failed video costs the player nothing: the button works again, and the multiplier
        // already chosen is kept for the next try.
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
  // Set before anything is paid, so a second call cannot pay again. The early return for a missing
  // level manager comes before it and leaves the reward still payable.
  coins2xPaid_ = true;
  // Without a wheel the multiplier reads as 0 and takes the same fallback to 1 as an arrow that
  // was never stopped.
  int m = rewardArrowRotation ? rewardArrowRotation->currentMultiplierValue : 0;
  if (m < 1) {
    // The arrow was never stopped: paying "times 0" would take the shift's coins and gem back.
    log::Warn("GiveReward_Coins2x: no multiplier chosen, the reward stays single");
    m = 1;
  }
  // Both cards are hidden so that EnableCards can show the right one afresh, now with multiplied
  // figures.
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
  // Only the part beyond the single reward is added: 120 coins at 3 add 240, and at 1 they add
  // nothing.
  lm->AddCoins(lm->temporaryCoins * (m - 1));
  lm->SetCurrentTotalGems(SaturatingAdd(lm->CurrentTotalGems(), m - 1));
  if (coins2xButton) coins2xButton->gameObject().SetActive(false);
  if (stopButton) stopButton->gameObject().SetActive(false);
  SetText(spinHintText.get(), MyConstants::Format("Coins and gems x{0}!", m));
}

// Called when the video request stops the arrow as well as when the player does. Without a chosen
// multiplier the Stop button and the hint stay as they are.
void UIHandlerGP::WheelStopped() {
  const int m = rewardArrowRotation ? rewardArrowRotation->currentMultiplierValue : 0;
  if (m < 1) return;
  if (stopButton) stopButton->gameObject().SetActive(false);
  SetText(spinHintText.get(), "x" + std::to_string(m) + "! Watch a video for " + std::to_string(m) +
                                  " times the coins and gems");
}

// Two similar values are used here: currentTierNo is the index of the shift just played,
// CurrentTierNo() the number won. After winning the second of three, the text says shift 2 and two
// stars are lit; after losing it, the text still says 2 but one star is lit.
void UIHandlerGP::ShowTierProgress(Text* text, const std::vector<Ref<Image>>& stars, bool won) {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  const int tiers = MyConstants::maxTierCount;
  SetText(text, MyConstants::Format("Level {0}: shift {1} of {2} {3}", lm->currentLevel,
                                    lm->currentTierNo + 1, tiers, won ? "won" : "lost"));
  // The level's shifts won so far (a win is already counted when its result shows).
  const int done = std::clamp(lm->CurrentTierNo(), 0, tiers);
  for (size_t i = 0; i < stars.size(); ++i) {
    const bool earned = static_cast<int>(i) < done;
    SetSprite(stars[i].get(), tierStarSprites, earned ? 1 : 0);
    if (Image* star = stars[i].get()) star->color = earned ? Color::White() : kStarToWin;
  }
}

void UIHandlerGP::ShowRetryCost() {
  // The loss has taken its energy (two when the shift ran out, one when an offer was declined);
  // another try needs some left, as the map's pins do, and takes as much if it is lost too.
  const int energy = CurrentEnergyCount();
  // Energy of 5 at the start and 3 now gives a cost of 2. Energy gained meanwhile can bring the
  // difference to 0 or below, and the floor of 1 keeps the popup from promising a free retry.
  const int cost = std::max(1, energyAtStart_ - energy);
  if (retryButton) retryButton->interactable = energy > 0;
  SetText(retryCostFigure.get(), std::to_string(cost));
  SetText(retryCostText.get(), energy > 0
                                   ? "A lost shift takes " + std::to_string(cost) +
                                         " energy. You have " + std::to_string(energy) + " left."
                                   : "No energy left: it comes back with time.");
}

// Looks at this level first, then at the one after it, and no further. Without energy there is no
// next shift, even if one is open.
std::optional<std::pair<int, int>> UIHandlerGP::NextShift() const {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm || CurrentEnergyCount() <= 0) return std::nullopt;
  const int tiers = MyConstants::maxTierCount;
  // The number of shifts won doubles as the index of the next one: with 2 won, index 2 is the
  // third shift.
  const int won = lm->CurrentTierNo();
  if (won < tiers) return std::make_pair(lm->currentLevel, won);
  // Every shift of this level is won: the next level's next shift, once it is open.
  const int next = lm->currentLevel + 1;
  // The level manager's CurrentLevelNo() is the upper bound of what is open, unlike currentLevel,
  // which is the level being played.
  if (next > lm->CurrentLevelNo()) return std::nullopt;
  auto* country =
      DataManager::Instance.get() ? DataManager::Instance->data.CurrentCountry() : nullptr;
  auto* level = country ? country->LevelById(next) : nullptr;
  // A next level missing from the data and one with all its shifts won give the same answer:
  // nothing to play.
  if (!level || level->CurrentTierLevel() >= tiers) return std::nullopt;
  return std::make_pair(next, level->CurrentTierLevel());
}

// The level's pin, tier and orders are checked before anything is touched, so a failed check
// leaves the shown shift as it was. Failures after the reset also return false, and both callers
// respond to false by resetting and leaving the kitchen.
bool UIHandlerGP::StartShift(int level, int tier) {
  std::string error;
  auto table = LevelPinTable::Load(ContentFolder(), error);
  const LevelPin* pin = table ? table->Find(level) : nullptr;
  CustomerOrderData* orders = CustomerOrderData::Instance.get();
  LevelManager* lm = LevelManager::Instance.get();
  // The tier is tested for being negative before the cast to size_t, which would turn -1 into a
  // huge index.
  if (!pin || tier < 0 || static_cast<size_t>(tier) >= pin->tiers.size() || !orders ||
      !orders->Tier(level, tier) || !lm) {
    log::Warn("UIHandlerGP: no shift {} of level {} to start{}{}", tier + 1, level,
              error.empty() ? "" : ": ", error);
    return false;
  }
  OnReset.Raise();  // the shift just shown is cleared, as Continue clears it
  MyConstants::CurrentLevelNo = level;
  MyConstants::lastLevelWasFailed = false;
  // SetInfo primes the level manager before the scene changes, so the kitchen opens on the new
  // shift. The scene comes from the level's pin, as another level may use another kitchen.
  if (!lm->SetInfo(*pin, tier)) return false;
  const std::string scene(KitchenSceneName(pin->kitchen));
  log::Info("UIHandlerGP: level {} shift {} next, in {}", level, tier + 1, scene);
  if (GameServices::Of(world()).scenes->ChangeTo(world(), scene)) return true;
  log::Warn("UIHandlerGP: no scene '{}' to play", scene);
  return false;
}

void UIHandlerGP::NextClicked() {
  PlayTapSound();
  if (nextButton) nextButton->interactable = false;  // one start, however often it is tapped
  // The next shift is worked out again at the tap, because energy may have changed since the
  // button was shown.
  const auto next = NextShift();
  if (next && StartShift(next->first, next->second)) return;
  OnReset.Raise();
  LeaveKitchen();
}

void UIHandlerGP::RetryClicked() {
  PlayTapSound();
  LevelManager* lm = LevelManager::Instance.get();
  // Without energy the popup simply stays open, so the player can still leave by its other
  // controls.
  if (!lm || CurrentEnergyCount() <= 0) return;
  if (retryButton) retryButton->interactable = false;
  // Level and tier are passed by value, so the reset inside StartShift cannot change which shift
  // is retried.
  if (StartShift(lm->currentLevel, lm->currentTierNo)) return;
  OnReset.Raise();
  LeaveKitchen();
}

}  // namespace ks
