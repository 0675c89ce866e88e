#pragma once
// The controller of the map screen: its counters, the level target popup that primes and
// starts a shift, the restaurant's upgrade store, the first-time flows and tutorial starts, and
// the out-of-energy popup with its rewarded video. The events of the pins, store items and
// boosts end here as popups and counter refreshes. The boost shop's handlers sit beside it
// (BoostShop), with the shop's popups.
#include <string>
#include <vector>

#include "game/screen_events.h"
#include "game/ui_handler.h"
#include "meta/boost.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"
#include "platform/presentation/ui.h"
#include "shift/shift_events.h"

namespace ks {

class EnergyController;
class LevelInfo;
class NewCategoryUnlock;

/// The map screen's controller is the game's screen service while it is enabled.
class UIHandlerSelection : public UIHandler,
                           public ScreenService,
                           public UIHandlerSelectionEvents,
                           public UIHandlerSelectionBoostEvents {
  KS_COMPONENT(UIHandlerSelection)
 public:
  using SetInfoEvent = Event<const LevelPin&>::Handler;
  using CheckBoostConsumption = Event<>::Handler;
  using LevelTargetBoostUpdateUI = Event<>::Handler;

  // ---- counters ----
  Ref<Text> TotalCoins, TotalGems, BurnProoferQtyText, DazzlerQtyText, TimerQtyText,
      CustomerQtyText, PriceDoublerQtyText, InstaCookQtyText, SecondChanceQtyText,
      InstantServeQtyText, cupcakeQtyText;
  // ---- energy ----
  Ref<GameObject> noRewardedVideoAvailablePanel;
  Ref<EnergyController> energyController;
  Ref<GameObject> OutOfEnergyPopup;
  // ---- target popup ----
  Ref<GameObject> TargetPopupGO, TargetPanelGO, FindAJobPanelGO;
  Ref<Text> levelNoText, targetText;
  Ref<GameObject> dontTrashConstraint, dontBurnConstraint, dontLoosecustConstraint, timerConstraint;
  std::vector<Ref<GameObject>> Dishes;  ///< one marker per tier number
  Ref<Image> targetTypeImage;
  /// Optional: the goal in words with its time or guests ("Earn 120 coins in 01:30"; in a
  /// likes tier also what earns a like), and the shift's duration beside the clock marker.
  Ref<Text> goalHintText, timerConstraintText;
  Ref<GameObject> lastLevelFailedHelp;
  // ---- map ----
  std::vector<SpriteRef> pinSprites;        ///< pin look by tiers won (at least 4)
  std::vector<Ref<GameObject>> levelsPins;  ///< entry i is level i + 1
  // ---- chosen level ----
  std::string sceneName;
  Ref<GameObject> store;
  int storeId = 0;
  // ---- store lock ----
  Ref<NewCategoryUnlock> donutRestaurant;
  // ---- settings and help ----
  Ref<GameObject> SettingPanel, SupportPanel, SettingPanelImage, SupportPanelImage;
  Ref<Button> settingButton, supportButton;
  Ref<GameObject> settingBtnImage, supportBtnImage;  ///< a tab's face while its panel is hidden
  Ref<Text> settingBtnText, supportBtnText;
  Ref<GameObject> settingTagTransform, supportTagTransform;  ///< the two tabs
  Ref<GameObject> HelpPanel;
  bool isSettingTabOpen = false;  ///< run-time state: false while the settings tab shows
  Color White_Color = Color::White(), Clay_Color = Color::White();
  Ref<GameObject> HelpDescriptionPanel;
  std::vector<Ref<GameObject>> HelpItemPanels;
  Ref<Toggle> fullscreenToggle;    ///< the settings tab's fullscreen switch
  Ref<InputField> feedbackInput;   ///< the support tab's feedback text
  Ref<Dropdown> feedbackSubjects;  ///< what the feedback is about (the mail's subject)
  Ref<GameObject> feedbackHint;    ///< shown over the empty feedback text

  // ---- progress, read from and written through the game data ----
  int EnergyCount() const;
  int CurrentCommentCardCount() const;
  int CommentCardCount() const { return CurrentCommentCardCount(); }
  int CurrentTotalCoins() const;
  void SetCurrentTotalCoins(int value);
  int CurrentTotalGems() const;
  void SetCurrentTotalGems(int value);
  int CurrentCupcakeCount() const;
  /// The country's highest unlocked level.
  int CurrentLevelNo() const;

  /// Seconds the target popup takes to clear after closing.
  static constexpr float kResetClearSeconds = 0.6f;

  void UpdateUI();
  void DisplayInfo(LevelInfo* levelInfo);
  void Reset();
  void PlayClicked();
  void UpgradeClicked();
  void LoadLevel1ForFirstTime();
  void CheckForTutorials();
  void StartNewLevelPinAnimation();
  void MoveIn(GameObject* popup) override;
  void MoveOut(GameObject* popup) { UIHandler::MoveOut(popup); }
  void ShowRewardedVideo_OneEnergy();
  void GiveReward_OneEnergy();

  /// Tap sound; the settings give way to the help topics (the settings tab stays inert).
  void HelpClicked();
  /// Tap sound; flips isSettingTabOpen and shows the tab it now names (false: settings, true:
  /// support), with both tabs' faces, texts and order; the help topics close.
  void OnSettingPopTabClicked();
  /// Tap sound; shows the help page `panel` over the popup.
  void OnHelpItemClicked(GameObject* panel);
  /// Tap sound; closes the help page.
  void OnCloseHelpClicked();
  /// The popup as it opens, and the help topics' way back: the settings tab shown, the support
  /// tab and help closed, the fullscreen switch as the window is.
  void ShowSettingTab();
  /// The fullscreen switch was flipped: the window follows it.
  void FullscreenToggled();
  /// Support tab: the next subject of the feedback (after the last, the first again).
  void NextFeedbackSubject();
  /// The hint over the feedback text shows while it is empty.
  void FeedbackTextChanged();
  /// Support tab: tap sound, then the game's store page, the maker's other games or the privacy
  /// page opens outside the game. (The feedback mail is the panel's FeedbackForm.)
  void RateClicked();
  void MoreGamesClicked();
  void PrivacyClicked();

  /// The LevelInfo of level `n`'s pin (on the pin or a child), or nullptr.
  LevelInfo* PinInfo(int n) const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  // The settings popup's fields and handlers (ui_handler_selection_settings.cpp).
  void DeclareSettingsFields(FieldVisitor& v);
  void DeclareSettingsMethods(MethodTable& t);
  void ShowTab(bool support);
  void TapPin(int n);
  void HideAds();
  Routine ClearTargetPopup();
  WaitUntil WaitUntilScreenFree();
  Routine Level2FirstTime();
  Routine OpenPinThenTutorial(int pin, int tutorial);
  Routine TutorialAfter(float seconds, int tutorial);
};

}  // namespace ks
