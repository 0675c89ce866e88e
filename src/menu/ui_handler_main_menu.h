#pragma once
// The main menu: the play button (inert for the first 6 s, a ring on it filling meanwhile), the
// menu music, the links to the
// game's store page, the maker's other games and the privacy page, the feedback form, the quit
// confirmation, the game-update popup the version check brings up, and the gift box.
//
// The gift box grants `rewardGems` gems, once a day (UTC): its button shows only while today's
// gift has not been taken, and opening it adds the gems at once.
#include <cstdint>
#include <string>

#include "game/ui_handler.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"

namespace ks {

class Animator;
class Button;
class Dropdown;
class Image;
class InputField;
class ParticleSystem;
class Text;

/// Sits on the gift box: raises OnCheckRewardAnimFinish once the box's animator has shown
/// `finishState` (the open box) for `holdSeconds`, so the reward panel can close.
class DisableRewardPanel : public Component {
  KS_COMPONENT(DisableRewardPanel)
 public:
  static inline Event<> OnCheckRewardAnimFinish;

  std::string finishState = "Open";
  float holdSeconds = 2.5f;

  void OnEnable() override { raised_ = false; }
  void Update() override;
  void DeclareFields(FieldVisitor& v) override;

 private:
  bool raised_ = false;
};

class UIHandlerMainMenu : public UIHandler {
  KS_COMPONENT(UIHandlerMainMenu)
 public:
  static constexpr float kPlayInertSeconds = 6;
  static constexpr std::string_view kMapScene = "SelectionScreen";
  /// Where older builds kept the day (days since 1970, UTC) of the last gift taken; the save's
  /// GiftBoxDay holds it now, written with the gift's gems.
  static constexpr std::string_view kGiftDayKey = "GiftBoxDay";

  Ref<GameObject> RewardPanel;
  Ref<Animator> boxAnimator;   ///< triggers "getReward" and "rewardGot"
  Ref<Animator> chefAnimator;  ///< trigger "happyEntry"
  Ref<Text> descText;
  Ref<Text> descTapText;
  Ref<Text> rewardText;
  Ref<ParticleSystem> fireworkParticlesGO;
  Ref<Dropdown> feedbackDropdown;
  Ref<InputField> feedbackInput;
  std::string feedbackEmail;
  std::string feedbackSubject;
  std::string feedbackBody;
  Ref<GameObject> GameUpdatePop;
  Ref<Animator> splashAnimator;  ///< the menu's own animation; code leaves it alone
  Ref<Button> playButton;
  /// The ring on Play that fills while it gets ready (hidden once Play works).
  Ref<Image> playReadyRing;
  /// The quit confirmation, which Esc (the phone's back button) also brings up.
  Ref<GameObject> QuitPopup;
  /// The gift box's button, shown while today's gift is there.
  Ref<GameObject> giftBoxButton;
  int32_t rewardGems = 10;

  int32_t CurrentTotalGems() const;
  void SetCurrentTotalGems(int32_t gems);
  float CurrentServerVersion() const;
  void SetCurrentServerVersion(float version);

  void MoveIn(GameObject* popup) { UIHandler::MoveIn(popup); }
  void MoveOut(GameObject* popup) { UIHandler::MoveOut(popup); }
  /// The version check found a newer version.
  void BringUpdatePanel();
  /// Play (interactable 6 s after the menu starts): the map, through the loading screen.
  void PlayClicked();
  /// The quit confirmation's yes.
  void YesClicked();
  void SendEmail();
  void DropDownValueChanged();
  void ResetFeedback() {}
  void MoreClicked();
  void RateClicked();
  void PrivacyClicked();
  /// Whether today's gift is still there.
  bool GiftBoxAvailable() const;
  /// Opens the reward panel and grants today's gift (nothing when it was taken already).
  void EnableRewardPanel();
  void GetRewardClicked();
  void DisableReward();

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Routine EnablePlayLater();
  float startedAt_ = 0;
  int64_t Today() const;
  void Open(const std::string& url);
};

}  // namespace ks
