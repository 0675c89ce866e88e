#pragma once
// The gameplay HUD: the top bar (target progress, the countdown of customers or seconds, the
// target-kind and constraint icons), the countdown of timed shifts and the event that ends them,
// pause, home and close, the in-shift boost counts and offers, and the result popups of a judged
// shift (cards, the multiplier wheel and its rewarded video, the failure summary). One class,
// one file per job: ui_handler_gp.cpp (lifetime, fields, the shift's calls), _top_bar.cpp,
// _pause.cpp, _offers.cpp and _results.cpp.
//
// It is the game's HUD service (game/services.h): the judgement opens its popups and raises its
// boost check through it while it lives.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/boost_kind.h"
#include "game/services.h"
#include "game/ui_handler.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/ui.h"
#include "shift/shift_events.h"

namespace ks {

class RewardArrowRotation;

class UIHandlerGP : public UIHandler, public UIHandlerGPEvents, public HudService {
  KS_COMPONENT(UIHandlerGP)
 public:
  using LevelCompleteEvent = Event<bool, bool>::Handler;
  using CheckBoostConsumption = Event<>::Handler;
  using Reset = Event<>::Handler;

  // OnLevelComplete (the countdown of a timed tier ran out) and OnReset come from
  // UIHandlerGPEvents.
  /// The pre-shift boosts that are on must be taken from the stock.
  static inline Event<> OnCheckBoostConsumption;

  Ref<GameObject> noRewardedVideoAvailablePanel;
  Ref<Text> targetText;
  Ref<Text> countDownText;
  Ref<Image> countDownImage;
  Ref<Image> conditionIconImage;
  Ref<GameObject> barFillGO;                    ///< horizontal scale = target progress
  std::vector<SpriteRef> countDownTypeSprites;  ///< [0] customers, [1] clock
  std::vector<SpriteRef> conditionIconSprites;  ///< not read
  Ref<GameObject> timerFGGO;
  Ref<Image> timerFGImage;  ///< the clock's fill: time left as a fraction
  Ref<GameObject> conditionIconGO;
  Ref<Image> targetTypeImage;
  std::vector<SpriteRef> targetTypeSprite;  ///< [0] coins, [1] dishes, [2] likes
  Ref<GameObject> LevelFailPopupBG;         ///< not read
  Ref<GameObject> LevelFailPopupGO;
  Ref<Text> goalsAchievedText;
  Ref<Image> goalsConditionIcon;
  Ref<GameObject> barFillGOLevelFail;
  std::vector<SpriteRef> conditionsSprite;  ///< [0] don't burn, [1] don't lose, [2] don't trash
  Ref<Animator> SadChefAnimator;
  bool isRewardedWatched = false;
  Ref<GameObject> LevelSuccessPopupBG;  ///< not read
  Ref<GameObject> LevelSuccessPopupGO;
  Ref<GameObject> RewardSpin;
  Ref<Button> coins2xButton;
  std::vector<Ref<GameObject>> CardsGOArray;  ///< [1] normal win, [2] comment-card win
  std::vector<Ref<GameObject>> CardsGlowArray;
  Ref<Text> CoinsEarnedTextCard1L_S, ComboEarnedTextCard1L_S;  ///< not written
  Ref<Text> CoinsEarnedTextCard2L_S, ComboEarnedTextCard2L_S, GemEarnedTextCard2L_S;
  Ref<Text> CoinsEarnedTextCard3L_S, ComboEarnedTextCard3L_S, GemEarnedTextCard3L_S;
  Ref<Animator> HappyChefAnimator;
  Ref<RewardArrowRotation> rewardArrowRotation;
  Ref<GameObject> Add3CustomersPopupGO;
  Ref<Text> Add3CustomersCountText;
  Ref<GameObject> Add30SecondsPopupGO;
  Ref<Text> Add30SecondsCountText;
  Ref<Button> UseAdd30SecondsButton, UseAdd3CustomersButton;
  Ref<Animator> customerAnim, timeClockAnim;
  Ref<GameObject> SecondChancePopupGO;
  Ref<Text> SecondChanceBoostCountText;
  Ref<Button> UseSecondChanceButton;
  Ref<GameObject> PausePopupGO;
  Ref<Button> homeButton;
  Ref<Text> leaveCostText;  ///< the pause popup's line on what leaving by Home costs
  Ref<Text> cupCakeQtyText, dazzlerQtyText;
  /// How the home and result controls leave the kitchen: the scene changer's call. Left empty,
  /// the HUD loads `homeScene` itself when that scene exists.
  EventList changeScene;
  std::string homeScene = "SelectionScreen";
  // The result popups' further parts: the level's shift just won or lost with its three shifts
  // as stars, what the multiplier wheel is for and what it chose, and another shift at once
  // (Next after a win, Retry after a loss, with what a retry costs).
  Ref<Text> winTierText, failTierText;  ///< "Level 3: shift 2 of 3 won"
  std::vector<Ref<Image>> winTierStars, failTierStars;
  std::vector<SpriteRef> tierStarSprites;  ///< [0] a shift still to win, [1] one won
  Ref<Text> spinHintText;
  Ref<Button> stopButton;
  Ref<Button> nextButton;
  Ref<Button> retryButton;
  Ref<Text> retryCostText;
  Ref<Text> retryCostFigure;  ///< the energy figure on the Retry button

  // Per run of the countdown routine.
  float timerCount = 0;  ///< seconds at the start of the count
  float seconds = 0;     ///< seconds left

  // ---- progress, read from and written through the game data ----
  int CurrentLevelNo() const;
  int CurrentEnergyCount() const;
  void SetCurrentEnergyCount(int value);
  int CurrentAdd3CustomersCount() const { return boosts::Owned(BoostKind::Add3Customers); }
  void SetCurrentAdd3CustomersCount(int value) {
    boosts::SetOwned(BoostKind::Add3Customers, value);
  }
  int CurrentAdd30SecondsCount() const { return boosts::Owned(BoostKind::Add30Seconds); }
  void SetCurrentAdd30SecondsCount(int value) { boosts::SetOwned(BoostKind::Add30Seconds, value); }
  int CurrentCupcakeBoostCount() const { return boosts::Owned(BoostKind::CupCake); }
  int CurrentDazzlerBoostCount() const { return boosts::Owned(BoostKind::Dazzler); }
  int CurrentSecondChanceBoostCount() const { return boosts::Owned(BoostKind::SecondChance); }
  void SetCurrentSecondChanceBoostCount(int value) {
    boosts::SetOwned(BoostKind::SecondChance, value);
  }

  // ---- top bar and countdown ----
  void SetUpTopbar();
  void UpdateUI();
  void UpdateCountDownUI();
  void UpdateTargetUI(int amount);
  void UpdateCupCakeUI(int qty);
  void UpdateDazzlerUI(int qty);
  void SetTargetTypeSpriteIcon();
  /// The constraint icon of the shift on `image` (hidden without a constraint).
  void CheckForConditionIconEnable(Image* image);
  /// The countdown of a timed shift (1 s real-time wait, then one step per frame).
  Routine CountDown();
  void StartCountDown();

  // ---- pause and leaving ----
  /// Pauses the shift and opens the pause popup, which says what leaving by Home costs: the
  /// unit of energy a leaving player spends and the boosts switched on for this shift.
  void PauseClick();
  /// The pause popup's cost line (LeaveCostText of the shift as it stands).
  std::string LeaveCost() const;
  void ClosePop();
  void HomeClicked();
  void CloseClick();
  void CheckBoost() override;
  /// Leaves the kitchen through the scene changer (the result popups' continue and home).
  void LeaveKitchen();

  // ---- offers ----
  void UseAdd3CustomerBoostClick();
  void UseAdd30SecondsBoostClick();
  void UseSecondChanceBoostClick();
  /// After 1 s of real time the button is interactive again.
  Routine EnableButtonClick(Ref<Button> b);

  // ---- results ----
  void UpdateUIOnLevelComplete(bool isSuccess);
  void MoveInSPRwithCallback(GameObject* popup);
  void AdsShow();
  void SetTexts(Text* coinsText, Text* comboText, Text* gemsText);
  void SetTexts(Text* coinsText, Text* comboText, Text* gemsText, int multiplier);
  /// Shows the card after the popup has moved in, then the wheel.
  Routine EnableCards(Ref<GameObject> cardPanel);
  Routine EnableRewardSpin();
  void EnableCardsGlow(GameObject* firstGlow, GameObject* secondGlow);
  void ShowRewardedVideoWithDelay(float delay);
  void ShowRewardedVideo_Coins2x();
  void GiveReward_Coins2x();
  /// The wheel's arrow was stopped: its Stop goes, and the hint says what a video pays now.
  void WheelStopped();
  /// After a win: the level's next shift (or the next level's) at once; the map when there is
  /// none to play.
  void NextClicked();
  /// After a loss: the same shift again at once, while there is energy to play it.
  void RetryClicked();
  /// The shift Next plays: level and tier, or nullopt when every shift open to the player is
  /// won (or there is no energy to play).
  std::optional<std::pair<int, int>> NextShift() const;

  // ---- HudService ----
  void ShowPopup(ShiftPopup popup) override;
  void EnableOfferAnimator(OfferAnimator which) override;

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void Awake() override;
  void Start() override;
  /// Esc opens the pause popup during play, and closes it again.
  void Update() override;
  void OnEnable() override;

 private:
  /// Primes the shift (level, tier) as the map's level popup does and changes to its kitchen;
  /// false, with a log line, when the level, its tier or its orders are missing.
  bool StartShift(int level, int tier);
  void ShowTierProgress(Text* text, const std::vector<Ref<Image>>& stars, bool won);
  void ShowRetryCost();
  int energyAtStart_ = 0;  // energy when the kitchen opened: what a loss took is the difference
  static void SetText(Text* t, const std::string& s);
  /// `sprites`[index] on `image`; a missing sprite is an error line naming the image.
  static void SetSprite(Image* image, const std::vector<SpriteRef>& sprites, size_t index);
  static void SetScaleFraction(GameObject* bar, float fraction);
  void SendAnalytics(std::string_view event, std::string_view parameter, std::string_view value);
  void StopMusic();
  bool coins2xPaid_ = false;  // the result's multiplied reward has been paid
};

}  // namespace ks
