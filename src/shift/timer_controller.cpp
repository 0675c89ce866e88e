/*
 * Fills a ring over the length of a run and acts when it is full. An event from a stove or a side
 * machine reaches TimerSet, InitTimer lets one start through, TimerStart picks the length and
 * launches TimerStartIE, and that routine ends in the virtual ScaleDown, where the subclasses do
 * their work. A cooking timer chains a burning run from its first ScaleDown; a processing timer
 * clears isTimerStarted there so that it can run again.
 */
#include "shift/timer_controller.h"

#include "data/my_constants.h"
#include "game/kitchen_view.h"
#include "game/services.h"
#include "game/upgrade_readers.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"
#include "shift/ingredient.h"
#include "shift/shift_link.h"
#include "shift/side_order.h"
#include "shift/tray.h"

namespace ks {

// ---- TimerController ----

void TimerController::DeclareFields(FieldVisitor& v) {
  v("timerBG", timerBG);
  v("timerFG", timerFG);
  v("burnSpriteBG", burnSpriteBG);
  v("burnSpriteFG", burnSpriteFG);
  v("isTimerStarted", isTimerStarted);
  v("_UpgradeTimer", upgradeTimer);
}

UpgradeTimer* TimerController::Times() {
  if (!upgradeTimer) upgradeTimer = gameObject().GetComponentInParent<UpgradeTimer>();
  return upgradeTimer.get();
}

void TimerController::InitTimer() {
  // CookingTray::OnStartTimer reaches every listening cooking timer, so without this test an item
  // placed later would start a second run on rings already filling.
  if (isTimerStarted) return;
  isTimerStarted = true;
  UpgradeTimer* times = Times();
  TimerStart(static_cast<float>(times ? times->CurrentTimerValue() : 0));
}

void TimerController::TimerSet(CookingIngredient*) {
  InitTimer();
}
void TimerController::TimerSet(int32_t) {
  InitTimer();
}

void TimerController::TimerStart(float time) {
  log::Debug("TimerStart");
  StartRoutine(TimerStartIE(time));
}

Routine TimerController::TimerStartIE(float time) {
  log::Debug("TimerStart2");
  view::TweenLocalScale(&gameObject(), Vec3::One(), 0.3f, view::Ease::OutBack);
  float t = 0;
  progress_ = 0;
  while (t < 1) {
    // A pause freezes the ring without ending the routine: t keeps its value and goes on from
    // there. With a time of 4 s and frames of 0.02 s, each unpaused frame adds 0.005.
    if (!shift::IsGameFinishOrPause()) {
      // A time of 0 (InstaCook) fills the ring at once and ends the run on the next frame.
      t = time > 0 ? t + world().time().deltaTime / time : 1.0f;
      progress_ = t < 1 ? t : 1;
      view::SetFill(timerFG.get(), progress_);
      TintRing();
    }
    co_await NextFrame{};
  }
  ScaleDown();
}

void TimerController::TintRing() {
  Image* ring = timerFG ? timerFG->GetComponent<Image>() : nullptr;
  if (!ring) return;
  // Taken once, before the first tint overwrites it; read later, it could be the palette's tint
  // instead of the ring's own colour.
  if (!ringColor_) ringColor_ = ring->color;
  ring->color =
      accessibility::ColourBlindPalette() ? accessibility::RingTint(RingBurning()) : *ringColor_;
}

void TimerController::ScaleDown() {
  view::TweenLocalScale(&gameObject(), Vec3::Zero(), 0.3f, view::Ease::InBack, 0.1f);
}

// ---- TimerForCooking ----

void TimerForCooking::DeclareFields(FieldVisitor& v) {
  TimerController::DeclareFields(v);
  v("_SetSprite", setSprite);
  v("count", count);
  v("statusArray", statusArray);
  v("cookedSprites", cookedSprites);
  v("burnedSprites", burnedSprites);
  v("_Ingredient", ingredient);
  v("burnWarnAt", burnWarnAt);
}

void TimerForCooking::OnEnable() {
  Listen(CookingTray::OnStartTimer, &TimerForCooking::OnStartTimer);
}

void TimerForCooking::TimerSet(CookingIngredient* i) {
  // The first item is kept, because the shared event also brings the items of other holders here.
  if (!ingredient) ingredient = i;
  InitTimer();
}

void TimerForCooking::TimerStart(float time) {
  // A count of 0 marks the cooking run, so InstaCook leaves the burn run's length alone.
  if (shift::IsInstaCook() && count <= 0) time = 0;
  if (count <= 0) GameServices::Of(world()).sound->PlayCookingSound();  // not the burn run
  TimerController::TimerStart(time);
}

int32_t TimerForCooking::Level() {
  if (!setSprite) setSprite = gameObject().GetComponentInParent<SetSprite>();
  return setSprite ? setSprite->currentLevel() : 0;
}

// Ends both runs, with count choosing the phase: 0 sets the first status and the cooked sprite,
// then leads on to burning; 1 sets the second status and the burned sprite, and stops the warning.
// Indexes are checked, so a short array leaves the item's status or sprite as it was.
void TimerForCooking::ScaleDown() {
  TimerController::ScaleDown();
  log::Debug("DOWN MINE");
  const size_t phase = count <= 0 ? 0 : 1;
  CookingIngredient* item = ingredient.get();
  if (item && phase < statusArray.size()) item->status = statusArray[phase];
  const int32_t level = Level();
  const auto& sprites = phase == 0 ? cookedSprites : burnedSprites;
  if (item && level >= 0 && static_cast<size_t>(level) < sprites.size())
    view::SetSprite(&item->gameObject(), sprites[static_cast<size_t>(level)]);
  if (phase == 0) {
    // Must change before the burn run starts: TimerStart, RingBurning and the next ScaleDown read
    // it to tell burning from cooking.
    ++count;
    GameServices::Of(world()).sound->PlayDoneSound();
    StartRoutine(ChangeSprites());
    return;
  }
  StopWarning();
  if (shift::DontBurn()) OnLevelComplete.Raise(shift::IsCustomerType(), true);
}

Routine TimerForCooking::ChangeSprites() {
  // Gives the shrink begun in ScaleDown time to finish, so the ring changes its sprites while it
  // is scaled to nothing.
  co_await WaitSeconds{0.4f};
  view::SetSprite(timerBG.get(), burnSpriteBG);
  view::SetSprite(timerFG.get(), burnSpriteFG);
  co_await WaitSeconds{0.1f};
  UpgradeTimer* times = Times();
  const int32_t burnTime = times ? times->CurrentBurnTimerValue() : 0;
  log::Debug("CurrentBurnTimerValue :{}", burnTime);
  if (!shift::IsBurnProofer() && !MyConstants::stopBurnTimer) {
    // Calls TimerStart directly, because isTimerStarted is still set from the cooking run and
    // InitTimer would return at once.
    TimerStart(static_cast<float>(burnTime));
    if (burnWarnAt > 0) StartRoutine(WarnBeforeBurning());
  }
}

Routine TimerForCooking::WarnBeforeBurning() {
  co_await NextFrame{};  // the burn run has begun and set its progress back to 0
  while (progress() < burnWarnAt)
    co_await NextFrame{};
  // A long frame can carry the progress from below the mark straight to 1, and then no time is
  // left to warn.
  if (progress() >= 1) co_return;
  SpriteRenderer* item = ingredient ? ingredient->GetComponent<SpriteRenderer>() : nullptr;
  if (!item) co_return;
  // The tween belongs to the timer, so it ends with the item; ScaleDown ends it at the burn.
  TweenSettings s;
  s.duration = 0.22f;
  s.ease = EaseType::easeInOutSine;
  s.loop = LoopType::pingPong;
  Ref<SpriteRenderer> target(item);
  ShowBurnCue(true);
  // The tint swings between white at t = 0 and {1, 0.45, 0.35} at t = 1.
  warning_ = tween::ValueTo(&gameObject(), 0, 1, s, [target](float t) {
    if (target) target->color = {1, 1 - 0.55f * t, 1 - 0.65f * t, 1};
  });
}

void TimerForCooking::TintRing() {
  TimerController::TintRing();
  // The palette switched off mid-warning takes its sign away at once.
  if (burnCue_ && burnCue_->activeSelf() && !accessibility::ColourBlindPalette())
    burnCue_->SetActive(false);
}

void TimerForCooking::ShowBurnCue(bool show) {
  // Not colour alone: a warning sign over the item says it is about to burn.
  show = show && accessibility::ColourBlindPalette() && ingredient;
  if (!show) {
    if (burnCue_) burnCue_->SetActive(false);
    return;
  }
  // The sign is made once, as a child of the item, and afterwards only switched on and off.
  if (!burnCue_) {
    GameObject* cue = world().CreateObject("BurnCue");
    cue->transform().SetParent(&ingredient->transform(), false);
    cue->transform().localPosition = {0.0f, 0.45f, -0.2f};
    auto* r = cue->AddComponent<SpriteRenderer>();
    r->SetSprite("CueBurnSoon");
    if (auto* item = ingredient->GetComponent<SpriteRenderer>()) {
      r->sortingLayerName = item->sortingLayerName;
      r->sortingOrder = item->sortingOrder + 20;
    }
    burnCue_ = Ref<GameObject>(cue);
  }
  burnCue_->SetActive(true);
}

void TimerForCooking::StopWarning() {
  ShowBurnCue(false);
  if (!warning_) return;
  TweenService::Of(world()).Stop(warning_);
  warning_ = {};
  // The tween can stop at any point of the blink, so the item's colour is put back to white.
  if (ingredient)
    if (auto* item = ingredient->GetComponent<SpriteRenderer>()) item->color = Color::White();
}

// ---- TimerForProcessing ----

void TimerForProcessing::DeclareFields(FieldVisitor& v) {
  TimerController::DeclareFields(v);
  v("_SideOrder", sideOrder);
  v("t_id", t_id);
  v("animator", animator);
}

void TimerForProcessing::OnEnable() {
  Listen(SideOrder::OnStartTimer, &TimerForProcessing::OnStartTimer);
}

void TimerForProcessing::TimerSet(int32_t id) {
  // All processing timers hear the same event; the id picks the one that belongs to the machine.
  if (id == t_id) InitTimer();
}

// Ignores its argument and reads the length again, so that InstaCook can make it 0.
void TimerForProcessing::TimerStart(float) {
  UpgradeTimer* times = Times();
  const float time =
      shift::IsInstaCook() ? 0.0f : static_cast<float>(times ? times->CurrentTimerValue() : 0);
  GameServices::Of(world()).sound->StartPouring();
  TimerController::TimerStart(time);
}

void TimerForProcessing::ScaleDown() {
  TimerController::ScaleDown();
  // AutoSideOrder asks for a run on each Update, and InitTimer drops those requests while this
  // flag is set. Left set, it would allow the machine a single run.
  isTimerStarted = false;
  GameServices::Of(world()).sound->StopPouring();
  GameServices::Of(world()).sound->PlayDoneSound();
  if (sideOrder) sideOrder->GenerateSideOrder();
}

KS_REGISTER_COMPONENT(TimerController);
KS_REGISTER_COMPONENT(TimerForCooking);
KS_REGISTER_COMPONENT(TimerForProcessing);

}  // namespace ks
