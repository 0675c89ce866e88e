/*
 * Shows one achievement and moves it through its three levels. Its count, level and flags live in
 * the progress record found by id, so this component keeps only scene references and texts. An
 * upgrade event or a fresh badge count raises the count, UpdateInfo turns a full count into a
 * level and a waiting reward, and ClaimReward pays that reward and clears the flag. UpdateInfo
 * must run after a change to the count, because it does both the level step and the redraw.
 */
#include "meta/achievement_info.h"

#include <algorithm>

#include "data/data_manager.h"
#include "data/my_constants.h"
#include "data/save_store.h"
#include "game/kitchen_view.h"
#include "game/services.h"
#include "meta/star_info.h"
#include "meta/store_item_info.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/tween.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(AchievementInfo);

namespace {
void Show(const Ref<GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}
}  // namespace

void AchievementInfo::Upgrade::Fields(FieldVisitor& v) {
  v("target", target, Range{1, 1000000000});
  v("reward", reward, Range{0, 1000000});
  v("rewardType", rewardType);
}

void AchievementInfo::DeclareFields(FieldVisitor& v) {
  v("id", id);
  v("trophyGO", trophyGO);
  v("stars", stars);
  v("takeRewardGO", takeRewardGO);
  v("rewardNoteGO", rewardNoteGO);
  v("rewardNoteText", rewardNoteText);
  v("trophies", trophies);
  v("barFillamountImg", barFillamountImg);
  v("descriptionText", descriptionText);
  v("description", description);
  v("descriptionHelper", descriptionHelper);
  v("targetTxt", targetTxt);
  v("upgrade", upgrade);
}

void AchievementInfo::DeclareMethods(MethodTable& t) {
  t.Add("ClaimReward", [this] { ClaimReward(); });
  t.Add("UpdateInfo", [this] { UpdateInfo(); });
}

// Looked up again on each call, and null without a DataManager or a matching id. The getters below
// then give 0 or false and the setters do nothing.
Data::Achievement* AchievementInfo::Record() const {
  return DataManager::Instance ? DataManager::Instance->data.AchievementById(id) : nullptr;
}

int32_t AchievementInfo::CurrentCount() const {
  const Data::Achievement* a = Record();
  return a ? a->CurrentCount() : 0;
}
void AchievementInfo::SetCurrentCount(int32_t value) {
  if (Data::Achievement* a = Record()) a->SetCurrentCount(value);
}
// Clamped to 0..3, where 0 means no level reached and 3 means all passed. Level n reached
// corresponds to upgrade[n - 1], while upgrade[n] is the one being worked on.
int32_t AchievementInfo::CurrentLevel() const {
  const Data::Achievement* a = Record();
  return a ? std::clamp(a->CurrentAchievementLevel(), 0, 3) : 0;
}
void AchievementInfo::SetCurrentLevel(int32_t value) {
  if (Data::Achievement* a = Record()) a->SetCurrentAchievementLevel(value);
}
bool AchievementInfo::FullyUpgraded() const {
  const Data::Achievement* a = Record();
  return a && a->FullyUpgraded();
}
void AchievementInfo::SetFullyUpgraded(bool value) {
  if (Data::Achievement* a = Record()) a->SetFullyUpgraded(value);
}
bool AchievementInfo::GotReward() const {
  const Data::Achievement* a = Record();
  return a && a->GotReward();
}
void AchievementInfo::SetGotReward(bool value) {
  if (Data::Achievement* a = Record()) a->SetGotReward(value);
}
bool AchievementInfo::IsSingleUpgrade() const {
  const Data::Achievement* a = Record();
  return a && a->IsSingleUpgrade();
}

void AchievementInfo::Start() {
  // The scene's text must be saved before UpdateInfo overwrites it. Each redraw builds on this
  // saved prefix, so targets don't pile up in the label.
  if (descriptionText) description = descriptionText->text;
  UpdateInfo();
}

void AchievementInfo::OnEnable() {
  Listen(StoreItemInfoDisplay::onStoreItemUpgrade, &AchievementInfo::UpdateUI);
}

// The event goes out for all achievements, so other ids are dropped first. While a LevelManager
// exists the amount is handed to it; otherwise it is added to the record here.
void AchievementInfo::UpdateUI(int32_t achId, int32_t amount) {
  if (achId != id) return;
  if (LevelManager* lm = LevelManager::Instance.get())
    lm->CheckAchievement(id, amount);
  else
    SetCurrentCount(SaturatingAdd(CurrentCount(), amount));
  UpdateInfo();
}

void AchievementInfo::CountGoldBadges() {
  // The gold star badges won so far, from the progress itself: a badge is gold once every
  // level of its run has every tier won. What the achievement has counted so far is its count
  // plus the targets of the levels it has passed; only badges beyond that are added, so a
  // second look never counts a badge twice.
  int32_t gold = 0;
  for (StarInfo* badge : world().FindObjectsOfType<StarInfo>(/*includeInactive=*/true))
    if (badge->Checking(MyConstants::maxTierCount)) ++gold;
  // CurrentCount holds only progress towards the next level, so the targets already passed are
  // added back. With a first target of 5, level 1 and a count of 2, 7 were counted; 9 gold badges
  // then raise the count by 2, to 4.
  int32_t counted = CurrentCount();
  for (int32_t k = 0; k < CurrentLevel() && static_cast<size_t>(k) < upgrade.size(); ++k)
    counted = SaturatingAdd(counted, upgrade[static_cast<size_t>(k)].target);
  if (gold > counted) SetCurrentCount(SaturatingAdd(CurrentCount(), gold - counted));
}

void AchievementInfo::UpdateInfo() {
  if (!Record()) {
    log::Error("AchievementInfo on '{}': no achievement {}", gameObject().Path(), id);
    return;
  }
  // The code below indexes upgrade up to 2, so a shorter list stops here.
  if (upgrade.size() < 3) {
    log::Error("AchievementInfo on '{}': {} upgrade levels, 3 needed", gameObject().Path(),
               upgrade.size());
    return;
  }
  if (id == MyConstants::BestOfBest && !FullyUpgraded()) CountGoldBadges();
  int32_t level = CurrentLevel();
  // Passes at most one level per call and carries the surplus over: a count of 12 against a target
  // of 10 leaves 2 for the next level. At level 3 the count is no longer reduced.
  if (level <= 2 && CurrentCount() >= upgrade[static_cast<size_t>(level)].target) {
    SaveStore::Batch levelUp;  // count, level and flags reach the file together
    SetCurrentCount(CurrentCount() - upgrade[static_cast<size_t>(level)].target);
    level += 1;
    SetCurrentLevel(level);
    SetGotReward(true);
    // A single-step achievement jumps straight to level 3, so all the stars show and ClaimReward
    // pays the third entry.
    if (IsSingleUpgrade()) {
      level = 3;
      SetCurrentLevel(level);
    }
    if (level >= 3) SetFullyUpgraded(true);
  }
  if (GotReward()) Show(takeRewardGO, true);
  const auto shown = [this](int32_t target) {
    if (descriptionText)
      descriptionText->text = description + " " + std::to_string(target) + " " + descriptionHelper;
  };
  if (FullyUpgraded()) {
    const int32_t top = upgrade.back().target;
    if (barFillamountImg) barFillamountImg->SetFillAmount(1);
    if (targetTxt) targetTxt->text = std::to_string(top) + "/" + std::to_string(top);
    shown(top);
  } else {
    // The min keeps the index valid if the record says level 3 without the fully upgraded flag.
    const int32_t target = upgrade[static_cast<size_t>(std::min(level, 2))].target;
    if (barFillamountImg)
      barFillamountImg->SetFillAmount(
          target > 0 ? static_cast<float>(CurrentCount()) / static_cast<float>(target) : 1.0f);
    if (targetTxt) targetTxt->text = std::to_string(CurrentCount()) + "/" + std::to_string(target);
    shown(target);
  }
  // Stars are only switched on here, one per level reached. Trophy pictures start at level 1, so
  // level 2 uses trophies[1]; with too few pictures the trophy keeps its current one.
  if (level >= 1) {
    for (size_t i = 0; i < stars.size() && i < static_cast<size_t>(level); ++i)
      Show(stars[i], true);
    if (trophyGO) {
      if (auto* picture = trophyGO->GetComponent<Image>();
          picture && static_cast<size_t>(level) <= trophies.size())
        picture->sprite = trophies[static_cast<size_t>(level - 1)];
      trophyGO->SetActive(true);
    }
  }
}

void AchievementInfo::ClaimReward() {
  GameServices::Of(world()).sound->PlayTapSound();
  const int32_t level = CurrentLevel();
  // Nothing waits (a second tap on the same reward) or no level reached: nothing is paid.
  if (!GotReward() || level < 1 || static_cast<size_t>(level) > upgrade.size()) {
    Show(takeRewardGO, false);
    return;
  }
  const Upgrade& e = upgrade[static_cast<size_t>(level - 1)];
  {
    // DataManager::Instance needs no check inside this block: GotReward was true, which requires a
    // record and therefore an instance.
    SaveStore::Batch claim;  // the flag and the payment reach the file together
    SetGotReward(false);
    // Coins belong to the current country, gems to the player as a whole.
    if (e.rewardType == RewardType::Coins) {
      if (auto* c = DataManager::Instance->data.CurrentCountry())
        c->SetCoins(SaturatingAdd(c->Coins(), e.reward));
    } else {
      Data::MyUserStats& s = DataManager::Instance->data.myUserStats;
      s.SetGems(SaturatingAdd(s.Gems(), e.reward));
    }
  }
  Show(takeRewardGO, false);
  if (GameObject* note = rewardNoteGO.get()) {
    // Says what the tap paid, with a punch, for a moment.
    view::SetText(rewardNoteText.get(),
                  MyConstants::Format(
                      e.rewardType == RewardType::Coins ? "+{0} coins" : "+{0} gems", e.reward));
    note->SetActive(true);
    // An earlier punch may have been cut off at an odd scale, so it is stopped and the scale reset
    // to 1 before the next one starts.
    tween::Stop(note);
    note->transform().localScale = Vec3::One();
    TweenSettings s;
    s.duration = 0.5f;
    tween::PunchScale(note, {0.4f, 0.4f, 0}, s);
    StartRoutine(HideRewardNoteLater());
  }
  GameServices::Of(world()).sound->PlayTakeRewardSound();
  OnAchievementRewardClaim.Raise();
}

Routine AchievementInfo::HideRewardNoteLater() {
  co_await WaitSeconds{kRewardNoteSeconds};
  Show(rewardNoteGO, false);
}

}  // namespace ks
