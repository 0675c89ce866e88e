/*
 * Carries the player from a tapped pin on the map to a running shift. A tapped level ends in
 * DisplayInfo, which stores its scene name, store and store id in fields and fills the popup;
 * PlayClicked and UpgradeClicked later act on those fields, so they work on the level shown last.
 * Counts are not kept here: they are read from the DataManager at each refresh. Openings that
 * happen by themselves run as routines, which wait for a free screen and then tap a pin or start a
 * lesson just as the player's own steps would.
 */
#include "meta/ui_handler_selection.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/numbers.h"
#include "data/strings_manager.h"
#include "game/kitchen_view.h"
#include "game/screen_owner.h"
#include "game/services.h"
#include "meta/achievement_info.h"
#include "meta/energy_controller.h"
#include "meta/level_info.h"
#include "meta/restore_energy.h"
#include "meta/selection_manager.h"
#include "meta/store_item_info.h"
#include "meta/store_manager.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/presentation/presentation_content.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(UIHandlerSelection);

namespace {

// The goal's picture on the target popup fits a square of this many reference pixels.
constexpr float kTargetIconSize = 80;

// Points into the DataManager's own data, so a write through it changes the progress itself. It is
// null while there is no DataManager, hence the fallback to 0 in the getters below.
Data::MyUserStats* Stats() {
  return DataManager::Instance ? &DataManager::Instance->data.myUserStats : nullptr;
}
// Null without a DataManager, so callers test the result before they use it. Coins, comment cards
// and the level number come from here, while gems, energy and boosts come from Stats().
Data::WorldProgress::Country* Country() {
  return DataManager::Instance ? DataManager::Instance->data.CurrentCountry() : nullptr;
}

// An unset reference is skipped, so a scene may leave out a marker or panel without breaking the
// popup code.
void Show(const Ref<GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}

void Write(const Ref<Text>& t, int value) {
  if (t) t->text = std::to_string(value);
}

}  // namespace

// ---- progress ----

int UIHandlerSelection::EnergyCount() const {
  return Stats() ? Stats()->Energy() : 0;
}
int UIHandlerSelection::CurrentCommentCardCount() const {
  return Country() ? Country()->CommentCardCount() : 0;
}
int UIHandlerSelection::CurrentTotalCoins() const {
  return Country() ? Country()->Coins() : 0;
}
// Without a country the value is dropped silently. The counter on screen keeps its old text until
// UpdateUI runs.
void UIHandlerSelection::SetCurrentTotalCoins(int value) {
  if (auto* c = Country()) c->SetCoins(value);
}
int UIHandlerSelection::CurrentTotalGems() const {
  return Stats() ? Stats()->Gems() : 0;
}
void UIHandlerSelection::SetCurrentTotalGems(int value) {
  if (auto* s = Stats()) s->SetGems(value);
}
int UIHandlerSelection::CurrentCupcakeCount() const {
  return Stats() ? Stats()->BoostCount(BoostKind::CupCake) : 0;
}
int UIHandlerSelection::CurrentLevelNo() const {
  return Country() ? Country()->CurrentLevelNo() : 0;
}

// ---- lifetime ----

void UIHandlerSelection::DeclareFields(FieldVisitor& v) {
  // The strings are the names the visitor sees, independent of the C++ identifiers: renaming a
  // member does not rename its key.
  v("TotalCoins", TotalCoins);
  v("TotalGems", TotalGems);
  v("BurnProoferQtyText", BurnProoferQtyText);
  v("DazzlerQtyText", DazzlerQtyText);
  v("TimerQtyText", TimerQtyText);
  v("CustomerQtyText", CustomerQtyText);
  v("PriceDoublerQtyText", PriceDoublerQtyText);
  v("InstaCookQtyText", InstaCookQtyText);
  v("SecondChanceQtyText", SecondChanceQtyText);
  v("InstantServeQtyText", InstantServeQtyText);
  v("cupcakeQtyText", cupcakeQtyText);
  v("noRewardedVideoAvailablePanel", noRewardedVideoAvailablePanel);
  v("energyController", energyController);
  v("OutOfEnergyPopup", OutOfEnergyPopup);
  v("TargetPopupGO", TargetPopupGO);
  v("TargetPanelGO", TargetPanelGO);
  v("FindAJobPanelGO", FindAJobPanelGO);
  v("levelNoText", levelNoText);
  v("targetText", targetText);
  v("dontTrashConstraint", dontTrashConstraint);
  v("dontBurnConstraint", dontBurnConstraint);
  v("dontLoosecustConstraint", dontLoosecustConstraint);
  v("timerConstraint", timerConstraint);
  v("goalHintText", goalHintText);
  v("timerConstraintText", timerConstraintText);
  v("Dishes", Dishes);
  v("targetTypeImage", targetTypeImage);
  v("lastLevelFailedHelp", lastLevelFailedHelp);
  v("pinSprites", pinSprites);
  v("levelsPins", levelsPins);
  // DisplayInfo overwrites these three for the level it shows, so values given from outside last
  // only until then.
  v("sceneName", sceneName);
  v("store", store);
  v("storeId", storeId);
  v("donutRestaurant", donutRestaurant);
  DeclareSettingsFields(v);
}

// The wrapper turns a handler that takes a GameObject into one that takes a general object
// reference. An argument of another kind, or none, arrives as null through the dynamic_cast, so
// the handlers must accept null. The returned lambda copies `this` and the member pointer, and so
// does not depend on popupArg after this method ends.
void UIHandlerSelection::DeclareMethods(MethodTable& t) {
  auto popupArg = [this](void (UIHandlerSelection::*fn)(GameObject*)) {
    return [this, fn](Ref<Object> o) { (this->*fn)(dynamic_cast<GameObject*>(o.get())); };
  };
  t.Add("MoveIn", popupArg(&UIHandlerSelection::MoveIn));
  t.Add("MoveOut", popupArg(&UIHandlerSelection::MoveOut));
  t.Add("UpdateUI", [this] { UpdateUI(); });
  t.Add("Reset", [this] { Reset(); });
  t.Add("PlayClicked", [this] { PlayClicked(); });
  t.Add("UpgradeClicked", [this] { UpgradeClicked(); });
  t.Add("LoadLevel1ForFirstTime", [this] { LoadLevel1ForFirstTime(); });
  t.Add("CheckForTutorials", [this] { CheckForTutorials(); });
  t.Add("StartNewLevelPinAnimation", [this] { StartNewLevelPinAnimation(); });
  t.Add("ShowRewardedVideo_OneEnergy", [this] { ShowRewardedVideo_OneEnergy(); });
  t.Add("GiveReward_OneEnergy", [this] { GiveReward_OneEnergy(); });
  DeclareSettingsMethods(t);
}

void UIHandlerSelection::Awake() {
  HideAds();
}

// Runs in Awake and again in Start, so an ad put up between the two is hidden as well.
void UIHandlerSelection::HideAds() {
  AdService& ads = GameServices::Of(world()).ads.get();
  ads.HideBanner();
  ads.HideMediumRectangle();
}

void UIHandlerSelection::OnEnable() {
  UIHandler::OnEnable();
  GameServices::Of(world()).screen.Provide(this);
  // Four of these six events mean only that some count may have changed, and UpdateUI rereads them
  // all. The other two are the outcomes of tapping a pin: OnLevelClicked leads to the target
  // popup, OnOutOfEnergy passes the popup that MoveIn opens in its place.
  Listen(SelectionManager::OnUpdateUI, &UIHandlerSelection::UpdateUI);
  Listen(RestoreEnergy::OnUpdateUI, &UIHandlerSelection::UpdateUI);
  Listen(LevelInfo::OnLevelClicked, &UIHandlerSelection::DisplayInfo);
  Listen(LevelInfo::OnOutOfEnergy, &UIHandlerSelection::MoveIn);
  Listen(StoreItemInfo::OnUpdateUI, &UIHandlerSelection::UpdateUI);
  Listen(AchievementInfo::OnAchievementRewardClaim, &UIHandlerSelection::UpdateUI);
}

void UIHandlerSelection::OnDisable() {
  UIHandler::OnDisable();
  GameServices::Of(world()).screen.Withdraw(this);
}

void UIHandlerSelection::Start() {
  HideAds();
  // Every other track stops; the menu's goes on when the menu was playing it already.
  GameServices::Of(world()).sound->PlayMenuMusic();
  // The string must match the name added in DeclareMethods; a rename there has to be made here
  // too.
  Invoke("StartNewLevelPinAnimation", 1);
  CheckForTutorials();
}

// ---- counters ----

void UIHandlerSelection::UpdateUI() {
  // Coins and gems are written before the check for data because their getters fall back to 0. The
  // boost counters need the stats themselves and keep their old text without them.
  Write(TotalCoins, CurrentTotalCoins());
  Write(TotalGems, CurrentTotalGems());
  Data::MyUserStats* s = Stats();
  if (!s) return;
  // The easy-combo count has no counter on this screen.
  const std::pair<const Ref<Text>*, BoostKind> counters[] = {
      {&BurnProoferQtyText, BoostKind::BurnProofer},   {&DazzlerQtyText, BoostKind::Dazzler},
      {&TimerQtyText, BoostKind::Add30Seconds},        {&CustomerQtyText, BoostKind::Add3Customers},
      {&PriceDoublerQtyText, BoostKind::PriceDoubler}, {&InstaCookQtyText, BoostKind::InstaCook},
      {&SecondChanceQtyText, BoostKind::SecondChance}, {&InstantServeQtyText, BoostKind::Waiter},
      {&cupcakeQtyText, BoostKind::CupCake},
  };
  // The table holds the addresses of the member references, so none is copied, and Write skips a
  // counter the scene does not have.
  for (const auto& [text, kind] : counters)
    Write(*text, s->BoostCount(kind));
}

// ---- the target popup ----

void UIHandlerSelection::DisplayInfo(LevelInfo* levelInfo) {
  // The popup opens and the chosen level's fields are filled before its tier is examined. A level
  // with all tiers won returns early at the job panel, yet UpgradeClicked still finds the right
  // store and id.
  if (!levelInfo) return;
  MoveIn(TargetPopupGO.get());
  sceneName = std::string(KitchenSceneName(levelInfo->kitchen));
  store = levelInfo->store;
  Store* storeTab = store ? store->GetComponent<Store>() : nullptr;
  storeId = storeTab ? storeTab->id : 0;
  // Not to be confused with the method CurrentLevelNo(): this static holds the level on show, the
  // method gives the country's progress. With level 3 opened while level 9 is the highest
  // unlocked, the static is 3 and the method returns 9.
  MyConstants::CurrentLevelNo = levelInfo->id;
  // The tier number counts from 0 and serves as an index: t = 1 takes tiers[1] and lights
  // Dishes[1]. Reaching maxTierCount means no tier is left to play.
  const int t = levelInfo->CurrentTierNo();
  if (t >= MyConstants::maxTierCount) {
    Show(TargetPanelGO, false);
    Show(FindAJobPanelGO, true);
    return;
  }
  Show(TargetPanelGO, true);
  Show(FindAJobPanelGO, false);
  // Level data may hold fewer tiers than maxTierCount, so the index is checked against the list
  // itself before it is used.
  if (t < 0 || static_cast<size_t>(t) >= levelInfo->tiers.size()) {
    log::Error("UIHandlerSelection: level {} has no tier {}", levelInfo->id, t);
    return;
  }
  const Tiers& tier = levelInfo->tiers[static_cast<size_t>(t)];
  if (levelNoText)
    levelNoText->text = std::string(MyConstants::LevelStr) + " " + std::to_string(levelInfo->id);
  if (targetText) targetText->text = std::to_string(tier.goal);
  if (!levelInfo->GotCommentCard() && tier.commentCard) Show(levelInfo->commentCardImg, true);
  // Raised once sceneName, storeId and the static level number are set, so a listener that reads
  // them gets this level's values.
  OnSetInfoEvent.Raise(levelInfo->Pin());
  // From here the markers are only switched on, never off. ClearTargetPopup takes them away, so a
  // Reset belongs between two levels.
  if (static_cast<size_t>(t) < Dishes.size()) Show(Dishes[static_cast<size_t>(t)], true);
  if (tier.dontBurn) Show(dontBurnConstraint, true);
  if (tier.dontLooseCustomer) Show(dontLoosecustConstraint, true);
  if (tier.dontTrash) Show(dontTrashConstraint, true);
  if (tier.timer) Show(timerConstraint, true);
  // The tier's type decides how countDown is read: seconds in a Timer tier, a number of guests in
  // the others. The clock marker above follows the separate `timer` flag.
  const bool timed = tier.type == Tiers::Type::Timer;
  if (timerConstraintText)
    timerConstraintText->text = timed ? Numbers::SecToString(tier.countDown) : "";
  if (goalHintText) {
    // Likes take precedence over dishes, and coins are the goal when neither flag is set. A dish
    // tier with goal 5 and countDown 12 that is not timed reads "Serve 5 dishes from 12 guests".
    std::string hint = tier.likes  ? MyConstants::Format("Get {0} likes", tier.goal)
                       : tier.dish ? MyConstants::Format("Serve {0} dishes", tier.goal)
                                   : MyConstants::Format("Earn {0} coins", tier.goal);
    hint += timed ? " in " + Numbers::SecToString(tier.countDown)
                  : MyConstants::Format(" from {0} guests", tier.countDown);
    if (tier.likes) hint += "\nA guest served with half their patience left or more likes it";
    goalHintText->text = std::move(hint);
  }
  if (Image* image = targetTypeImage.get()) {
    image->sprite = tier.targetTypeSprite;
    // The picture keeps its shape inside the place made for it, clear of the goal's number.
    if (const Sprite* sprite =
            PresentationContent::Of(world()).FindSprite(tier.targetTypeSprite.name))
      if (auto* rect = image->rectTransform(); rect && sprite->size.x > 0 && sprite->size.y > 0) {
        // The smallest ratio wins, and the 1 keeps small pictures from being enlarged. A 160 by
        // 100 sprite gives min(1, 0.5, 0.8) = 0.5 and becomes 80 by 50; one of 40 by 20 stays as
        // it is. The size test above keeps both divisions away from zero.
        const float fit =
            std::min({1.0f, kTargetIconSize / sprite->size.x, kTargetIconSize / sprite->size.y});
        rect->sizeDelta = {sprite->size.x * fit, sprite->size.y * fit};
      }
  }
  // The level tested is the country's progress, not the level on show: the help appears over an
  // early level too once level 4 is unlocked.
  if (MyConstants::lastLevelWasFailed && CurrentLevelNo() >= 4) Show(lastLevelFailedHelp, true);
}

// The level manager is reset at once, but the popup keeps its content for kResetClearSeconds so
// that it does not empty while it is still closing.
void UIHandlerSelection::Reset() {
  if (LevelManager::Instance) LevelManager::Instance->Reset();
  StartRoutine(ClearTargetPopup());
}

Routine UIHandlerSelection::ClearTargetPopup() {
  co_await WaitSeconds{kResetClearSeconds};
  for (auto* g : {&dontBurnConstraint, &dontLoosecustConstraint, &dontTrashConstraint,
                  &timerConstraint, &TargetPanelGO, &FindAJobPanelGO})
    Show(*g, false);
  for (const auto& d : Dishes)
    Show(d, false);
  // Dropping the flag limits the help to the popup's first showing after a failure. PlayClicked
  // and UpgradeClicked drop it for the same reason.
  MyConstants::lastLevelWasFailed = false;
  Show(lastLevelFailedHelp, false);
}

void UIHandlerSelection::PlayClicked() {
  PlayTapSound();
  // Playing level 2 ends the first-time flow: CheckForTutorials no longer starts Level2FirstTime
  // once this preference is false.
  if (LevelManager::Instance && LevelManager::Instance->currentLevel == 2)
    MyUtils::SetBool(StringsManager::firstTimeSelection, false);
  MyConstants::lastLevelWasFailed = false;
  GameServices::Of(world()).tutorials->AdvanceTutorial("PlayLevelTutorial");
  if (!GameServices::Of(world()).scenes->ChangeTo(world(), sceneName))
    log::Error("UIHandlerSelection: no scene '{}' to play", sceneName);
}

void UIHandlerSelection::UpgradeClicked() {
  PlayTapSound();
  MyConstants::lastLevelWasFailed = false;
  Show(lastLevelFailedHelp, false);
  // Below the store's opening level the tap ends in the donut restaurant's notice. The store stays
  // closed and the upgrade lesson does not advance.
  if (CurrentLevelNo() < StoreManager::kOpensAtLevel) {
    if (NewCategoryUnlock* donut = donutRestaurant.get()) donut->UnderConstructionOnClick();
    return;
  }
  if (StoreManager* manager = Singleton<StoreManager>::Instance()) manager->UpdateInfo();
  MyConstants::StoreId = storeId;
  Show(store, true);
  GameServices::Of(world()).tutorials->AdvanceTutorial("StoreUpgradeTutorial");
}

// ---- popups ----

void UIHandlerSelection::MoveIn(GameObject* popup) {
  UIHandler::MoveIn(popup);
  // The popup is recognised by its object name, so renaming it in the scene would stop the lesson
  // here. UpgradeClicked advances the same lesson when the store opens; this is the step for the
  // item's popup.
  if (popup && popup->name == "StoreItemInfoPopup")
    GameServices::Of(world()).tutorials->AdvanceTutorial("StoreUpgradeTutorial");
}

// ---- first-time flows and tutorials ----

LevelInfo* UIHandlerSelection::PinInfo(int n) const {
  // Levels count from 1 and the list from 0, so level 1 is entry 0. Zero, negative numbers and
  // levels past the list give nullptr.
  if (n < 1 || static_cast<size_t>(n) > levelsPins.size()) return nullptr;
  GameObject* pin = levelsPins[static_cast<size_t>(n - 1)].get();
  return pin ? pin->GetComponentInChildren<LevelInfo>(/*includeInactive=*/true) : nullptr;
}

// Goes through the pin's own OnClick, so an automatic opening meets the same energy check as a tap
// and may end in the out-of-energy popup.
void UIHandlerSelection::TapPin(int n) {
  if (LevelInfo* info = PinInfo(n))
    info->OnClick();
  else
    log::Warn("UIHandlerSelection: no pin for level {}", n);
}

// The order matters: PlayClicked changes to sceneName, which the tap fills by way of DisplayInfo.
void UIHandlerSelection::LoadLevel1ForFirstTime() {
  TapPin(1);
  PlayClicked();
}

// Starts at most one flow per call, the earliest unfinished one first. On a fresh profile
// level1Done defaults to false, so the first-time object shows; after level 1, firstTimeSelection
// defaults to true and leads to level 2.
void UIHandlerSelection::CheckForTutorials() {
  TutorialService& tutorials = GameServices::Of(world()).tutorials.get();
  if (!MyUtils::GetBool(StringsManager::level1Done, false)) {
    tutorials.ShowFirstTimeObject();
    return;
  }
  if (MyUtils::GetBool(StringsManager::firstTimeSelection, true)) {
    StartRoutine(Level2FirstTime());
    return;
  }
  const int n = CurrentLevelNo();
  Data::WorldProgress::Country* c = Country();
  // Gives -1 for a missing country or level, which can never equal the 1 tested below.
  auto tiersOf = [c](int level) {
    auto* l = c ? c->LevelById(level) : nullptr;
    return l ? l->CurrentTierLevel() : -1;
  };
  // Lesson 0 needs progress of exactly 4, the later two only a minimum. With progress 11 and
  // levels 7 and 10 both at tier level 1, lesson 1 runs first, and lesson 2 gets its turn on a
  // check after lesson 1 is completed.
  if (n == 4 && !tutorials.IsSequenceCompleted(0))
    StartRoutine(OpenPinThenTutorial(4, 0));
  else if (n >= 7 && tiersOf(7) == 1 && !tutorials.IsSequenceCompleted(1))
    StartRoutine(TutorialAfter(0.75f, 1));
  else if (n >= 10 && tiersOf(10) == 1 && !tutorials.IsSequenceCompleted(2))
    StartRoutine(TutorialAfter(0.75f, 2));
}

// The half second after the tap gives the level's popup time to come in before the play highlight
// is shown.
Routine UIHandlerSelection::Level2FirstTime() {
  co_await WaitSeconds{0.75f};
  co_await WaitUntilScreenFree();
  TapPin(2);
  co_await WaitSeconds{0.5f};
  GameServices::Of(world()).tutorials->ShowFirstTimePlayHighlight();
}

Routine UIHandlerSelection::OpenPinThenTutorial(int pin, int tutorial) {
  co_await WaitSeconds{0.75f};
  co_await WaitUntilScreenFree();
  TapPin(pin);
  co_await WaitSeconds{0.75f};
  // Without energy the pin opened the out-of-energy popup, not the level: a lesson about the
  // level's popup would dim the screen over controls that are not there. It waits for the next
  // visit (its completion is not stored).
  if (!TargetPopupGO || !TargetPopupGO->activeInHierarchy()) {
    log::Info("UIHandlerSelection: level {} did not open; its lesson waits", pin);
    co_return;
  }
  GameServices::Of(world()).tutorials->StartTutorial(tutorial);
}

WaitUntil UIHandlerSelection::WaitUntilScreenFree() {
  // What opens by itself waits for the popup the player has open, and for a press under way.
  return WaitUntil{[this] { return !ScreenOwner::Of(world()).Busy() && !world().IsPointerHeld(); }};
}

// The screen is checked after the delay, so a popup the player opens during it also holds the
// lesson back.
Routine UIHandlerSelection::TutorialAfter(float seconds, int tutorial) {
  co_await WaitSeconds{seconds};
  co_await WaitUntilScreenFree();
  GameServices::Of(world()).tutorials->StartTutorial(tutorial);
}

// Without a country the level number is 0, so the range check covers missing data as well as a
// level that has no pin.
void UIHandlerSelection::StartNewLevelPinAnimation() {
  const int n = CurrentLevelNo();
  if (n < 1 || static_cast<size_t>(n) > levelsPins.size()) return;
  view::SetAnimatorEnabled(levelsPins[static_cast<size_t>(n - 1)].get(), true);
}

// ---- energy ----

void UIHandlerSelection::ShowRewardedVideo_OneEnergy() {
  // One video per showing of the popup: a second tap while the first video is asked for or
  // plays shows no second one and pays no second unit.
  if (!TakePress(OutOfEnergyPopup.get())) return;
  // The service may answer after this screen is gone, so the callbacks hold a Ref and test it
  // instead of capturing `this`.
  Ref<UIHandlerSelection> self(this);
  // Each video pays at most once, whatever its service calls back.
  auto answered = std::make_shared<bool>(false);
  // Both callbacks share one flag. std::exchange returns the old value, so the first answer sees
  // false and goes on, while later ones see true and return: a failure reported after the reward
  // opens no panel.
  GameServices::Of(world()).ads->ShowRewardedVideo(
      [self, answered] {
        UIHandlerSelection* s = self.get();
        if (!s || std::exchange(*answered, true)) return;
        s->GiveReward_OneEnergy();
      },
      [self, answered] {
        UIHandlerSelection* s = self.get();
        if (!s || std::exchange(*answered, true)) return;
        Release(s->OutOfEnergyPopup.get());  // no video: the button may be tried again
        s->MoveIn(s->noRewardedVideoAvailablePanel.get());
      });
}

// The popup closes even when no energy controller is set; the log then holds the only trace of the
// unpaid unit.
void UIHandlerSelection::GiveReward_OneEnergy() {
  if (EnergyController* energy = energyController.get())
    energy->AddOneEnergy();
  else
    log::Warn("UIHandlerSelection: no energy controller for the video's energy");
  UpdateUI();
  MoveOut(OutOfEnergyPopup.get());
}

}  // namespace ks
