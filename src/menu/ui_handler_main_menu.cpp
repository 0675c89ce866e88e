/*
 * Runs the main menu: it holds Play back for a few seconds, answers the buttons, and pays and
 * animates the daily gift. The gift is a chain: EnableRewardPanel stores the day and the gems and
 * starts the box animation, GetRewardClicked only plays the celebration, and DisableRewardPanel
 * watches the box's animator and raises a static event that brings DisableReward to close the
 * panel. Payment therefore never depends on the animation finishing. Progress is reached through
 * DataManager, whose absence is tolerated by the accessors.
 */
#include "menu/ui_handler_main_menu.h"

#include <algorithm>
#include <cmath>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/save_store.h"
#include "game/feedback_mail.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/key_input.h"
#include "platform/core/world.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/particles.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"

namespace ks {

KS_REGISTER_COMPONENT(DisableRewardPanel);
KS_REGISTER_COMPONENT(UIHandlerMainMenu);

// Polls the animator and raises the event once per stay in the finish state. raised_ blocks
// repeats while the box remains there, and leaving the state clears it so the next opening can
// raise again. With the default hold of 2.5, a state time of 2.4 still waits.
void DisableRewardPanel::Update() {
  const Animator* box = gameObject().GetComponent<Animator>();
  if (!box || !box->IsInState(finishState)) {
    raised_ = false;
    return;
  }
  if (raised_ || box->StateTime() < holdSeconds) return;
  raised_ = true;
  OnCheckRewardAnimFinish.Raise();
}

void DisableRewardPanel::DeclareFields(FieldVisitor& v) {
  v("finishState", finishState);
  v("holdSeconds", holdSeconds);
}

// Reads 0 when there is no DataManager, and the matching setter then does nothing.
int32_t UIHandlerMainMenu::CurrentTotalGems() const {
  DataManager* dm = DataManager::Instance.get();
  return dm ? dm->data.myUserStats.Gems() : 0;
}

void UIHandlerMainMenu::SetCurrentTotalGems(int32_t gems) {
  if (DataManager* dm = DataManager::Instance.get()) dm->data.myUserStats.SetGems(gems);
}

float UIHandlerMainMenu::CurrentServerVersion() const {
  DataManager* dm = DataManager::Instance.get();
  return dm ? dm->data.version.ConfigVersion() : 0;
}

void UIHandlerMainMenu::SetCurrentServerVersion(float version) {
  if (DataManager* dm = DataManager::Instance.get()) dm->data.version.SetConfigVersion(version);
}

// startedAt_ must be taken in the same step that starts EnablePlayLater, since the ring's fill and
// the moment Play wakes up are measured separately and should end together.
void UIHandlerMainMenu::Start() {
  if (Button* play = playButton.get()) play->interactable = false;
  startedAt_ = world().time().time;
  if (Image* ring = playReadyRing.get()) {
    ring->SetFillAmount(0);
    ring->gameObject().SetActive(true);
  }
  StartRoutine(EnablePlayLater());
  SoundService& sound = GameServices::Of(world()).sound.get();
  sound.StopAllBackgroundMusic();
  sound.PlayMenuMusic();
  if (giftBoxButton) giftBoxButton->SetActive(GiftBoxAvailable());
}

// Hiding the ring also ends its filling, because Update skips a ring that is not active.
Routine UIHandlerMainMenu::EnablePlayLater() {
  co_await WaitSeconds{kPlayInertSeconds};
  if (Button* play = playButton.get()) play->interactable = true;
  if (Image* ring = playReadyRing.get()) ring->gameObject().SetActive(false);
}

// The event is static, so the menu needs no reference to the gift box to hear it. The base call
// comes along because this override replaces UIHandler's own.
void UIHandlerMainMenu::OnEnable() {
  UIHandler::OnEnable();
  Listen(DisableRewardPanel::OnCheckRewardAnimFinish, &UIHandlerMainMenu::DisableReward);
}

// The ring's fill is elapsed time over kPlayInertSeconds: 1.5 s after Start it stands at 1.5 / 6 =
// 0.25.
void UIHandlerMainMenu::Update() {
  // Play says it is getting ready: its ring fills over the seconds it is inert.
  if (Image* ring = playReadyRing.get(); ring && ring->gameObject().activeSelf())
    ring->SetFillAmount((world().time().time - startedAt_) / kPlayInertSeconds);
  // Esc, or a phone's back button, asks before the game closes; asked twice, it stays open.
  if (!KeyInput::Of(world()).WasPressed(Key::Escape) || !QuitPopup) return;
  // Another popup open (feedback, rating, update): Esc closes that one first, through its way
  // back (the interface's focus presses it).
  if (!IsShown(QuitPopup.get()) && FocusNavigator::Of(world()).WayBack()) return;
  // Reached only when the press belongs to the quit question: either it is already up, or no other
  // popup offers a way back.
  KeyInput::Of(world()).Consume(Key::Escape);
  if (IsShown(QuitPopup.get()))
    MoveOut(QuitPopup.get());
  else
    MoveIn(QuitPopup.get());
}

void UIHandlerMainMenu::BringUpdatePanel() {
  MoveIn(GameUpdatePop.get());
}

void UIHandlerMainMenu::PlayClicked() {
  PlayTapSound();
  GameServices::Of(world()).scenes->ChangeTo(world(), std::string(kMapScene));
}

void UIHandlerMainMenu::YesClicked() {
  PlayTapSound();
  log::Info("Main menu: quit");
  Application::Of(world()).Quit();
}

// The composed mail is also copied into the feedback fields, so they hold what was last sent to
// Open rather than what the form shows later.
void UIHandlerMainMenu::SendEmail() {
  PlayTapSound();
  FeedbackMail mail = FeedbackMail::Compose(world(), feedbackDropdown.get(), feedbackInput.get());
  feedbackEmail = mail.email;
  feedbackSubject = mail.subject;
  feedbackBody = mail.body;
  mail.Open(world());
}

void UIHandlerMainMenu::DropDownValueChanged() {
  feedbackSubject = FeedbackSubjectOf(feedbackDropdown.get());
}

// Shared by the three link buttons, so the tap sound and the network check apply alike to each.
// The sound plays even when the page can't open.
void UIHandlerMainMenu::Open(const std::string& url) {
  PlayTapSound();
  // A web page needs the network: offline, the connectivity panel says so instead.
  if (!GameServices::Of(world()).connectivity->NeedsNetwork()) return;
  Application::Of(world()).OpenURL(url);
}

void UIHandlerMainMenu::MoreClicked() {
  Open(MyConstants::MORE_APP_URL);
}

void UIHandlerMainMenu::RateClicked() {
  Open(MyConstants::RATE_APP_URL);
}

void UIHandlerMainMenu::PrivacyClicked() {
  Open(MyConstants::PRIVACY_URL);
}

// Whole days of UTC, rounded down: 172799 s gives day 1 and 172800 s gives day 2. The gift thus
// renews at midnight UTC, not 24 hours after the last one.
int64_t UIHandlerMainMenu::Today() const {
  return static_cast<int64_t>(std::floor(world().utc().NowSeconds() / 86400.0));
}

// The later of the two stored days decides. If the clock is set back, the stored day lies ahead of
// today and the gift stays unavailable until the date passes it. Without a DataManager there is
// nowhere to store the gift, so none is offered.
bool UIHandlerMainMenu::GiftBoxAvailable() const {
  DataManager* dm = DataManager::Instance.get();
  if (!dm) return false;
  // The day lives in the save beside the gems; older builds kept it in the preferences, and a
  // gift taken there today counts too.
  const int64_t taken =
      std::max<int64_t>(dm->data.myUserStats.GiftBoxDay(), MyUtils::GetInt(kGiftDayKey, 0));
  return taken < Today();
}

void UIHandlerMainMenu::EnableRewardPanel() {
  // Tested again here because the button's visibility was settled earlier, in Start, and a second
  // press could still arrive.
  if (!GiftBoxAvailable()) {
    log::Info("Main menu: today's gift was taken already");
    if (giftBoxButton) giftBoxButton->SetActive(false);
    return;
  }
  log::Debug("Activate Reward Got Panel");
  if (DataManager* dm = DataManager::Instance.get()) {
    SaveStore::Batch gift;  // the day and the gems: one write, so the gift is paid once
    dm->data.myUserStats.SetGiftBoxDay(static_cast<int32_t>(Today()));
    // The saturating add holds the balance at the type's limit instead of wrapping to a negative
    // one.
    SetCurrentTotalGems(SaturatingAdd(CurrentTotalGems(), rewardGems));
  }
  if (giftBoxButton) giftBoxButton->SetActive(false);
  if (RewardPanel) RewardPanel->SetActive(true);
  for (Text* t : {descText.get(), descTapText.get(), rewardText.get()})
    if (t) t->gameObject().SetActive(true);
  // Playing "Closed" first puts the box back to its start, so the trigger opens it from there even
  // if it was left open.
  if (Animator* box = boxAnimator.get()) {
    box->Play("Closed");
    box->SetTrigger("getReward");
  }
  log::Debug("Reward Panel Activated");
}

// Pays nothing: the gems were added when the panel opened. The texts hidden here are shown again
// by EnableRewardPanel.
void UIHandlerMainMenu::GetRewardClicked() {
  PlayTapSound();
  if (ParticleSystem* fireworks = fireworkParticlesGO.get()) {
    fireworks->gameObject().SetActive(true);
    fireworks->Play();
  }
  GameServices::Of(world()).sound->StartFireworks();
  if (Animator* box = boxAnimator.get()) box->SetTrigger("rewardGot");
  for (Text* t : {descText.get(), descTapText.get(), rewardText.get()})
    if (t) t->gameObject().SetActive(false);
  if (Animator* chef = chefAnimator.get()) {
    chef->gameObject().SetActive(true);
    chef->SetTrigger("happyEntry");
  }
}

// Ends what GetRewardClicked began, both the particles and the fireworks sound; also callable by
// name through the method table.
void UIHandlerMainMenu::DisableReward() {
  if (RewardPanel) RewardPanel->SetActive(false);
  if (ParticleSystem* fireworks = fireworkParticlesGO.get()) fireworks->Stop();
  GameServices::Of(world()).sound->StopFireworks();
}

void UIHandlerMainMenu::DeclareFields(FieldVisitor& v) {
  v("RewardPanel", RewardPanel);
  v("boxAnimator", boxAnimator);
  v("chefAnimator", chefAnimator);
  v("descText", descText);
  v("descTapText", descTapText);
  v("rewardText", rewardText);
  v("fireworkParticlesGO", fireworkParticlesGO);
  v("feedbackDropdown", feedbackDropdown);
  v("feedbackInput", feedbackInput);
  v("feedbackEmail", feedbackEmail);
  v("feedbackSubject", feedbackSubject);
  v("feedbackBody", feedbackBody);
  v("GameUpdatePop", GameUpdatePop);
  v("splashAnimator", splashAnimator);
  v("playButton", playButton);
  v("playReadyRing", playReadyRing);
  v("QuitPopup", QuitPopup);
  v("giftBoxButton", giftBoxButton);
  v("rewardGems", rewardGems, Range{0, 1000});
}

// popupArg wraps a handler that takes a popup. An argument that is not a GameObject reaches the
// handler as null, since the dynamic_cast fails.
void UIHandlerMainMenu::DeclareMethods(MethodTable& t) {
  auto popupArg = [this](void (UIHandlerMainMenu::*fn)(GameObject*)) {
    return [this, fn](Ref<Object> o) { (this->*fn)(dynamic_cast<GameObject*>(o.get())); };
  };
  t.Add("MoveIn", popupArg(&UIHandlerMainMenu::MoveIn));
  t.Add("MoveOut", popupArg(&UIHandlerMainMenu::MoveOut));
  t.Add("BringUpdatePanel", [this] { BringUpdatePanel(); });
  t.Add("PlayClicked", [this] { PlayClicked(); });
  t.Add("YesClicked", [this] { YesClicked(); });
  t.Add("SendEmail", [this] { SendEmail(); });
  t.Add("DropDownValueChanged", [this] { DropDownValueChanged(); });
  t.Add("ResetFeedback", [this] { ResetFeedback(); });
  t.Add("MoreClicked", [this] { MoreClicked(); });
  t.Add("RateClicked", [this] { RateClicked(); });
  t.Add("PrivacyClicked", [this] { PrivacyClicked(); });
  t.Add("EnableRewardPanel", [this] { EnableRewardPanel(); });
  t.Add("GetRewardClicked", [this] { GetRewardClicked(); });
  t.Add("DisableReward", [this] { DisableReward(); });
}

}  // namespace ks
