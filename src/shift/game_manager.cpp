/*
 * Sets up a kitchen shift when its scene starts, then watches each frame for a cover over the
 * kitchen and reports finished tiers. Level, tier and kitchen are read from LevelManager::Instance
 * at the moment of use, and its OnLevelComplete event leads back to LevelComplete. The pause flag
 * is static and shared with code outside this class, so Update keeps a private note of whether the
 * current pause is its own.
 */
#include "shift/game_manager.h"
#include "shift/kitchen_keys.h"

#include <string>

#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "game/screen_owner.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "shift/level_manager.h"

namespace ks {

KS_REGISTER_COMPONENT(GameManager);

namespace {

// "Level7Tier2": the analytics value of a level and a 0-based tier.
std::string TierLabel(int level, int tierIndex) {
  return "Level" + std::to_string(level) + "Tier" + std::to_string(tierIndex + 1);
}

void SendProgression(World& world, std::string_view parameter, const std::string& value) {
  GameServices::Of(world).analytics->LogEvent("LevelProgression", parameter, value);
}

}  // namespace

void GameManager::DeclareFields(FieldVisitor& v) {
  v("canvas", canvas);
}

void GameManager::DeclareMethods(MethodTable& t) {
  t.Add("HomeClicked", [this] { HomeClicked(); });
  t.Add("CheckForTutorials", [this] { CheckForTutorials(); });
}

void GameManager::OnEnable() {
  Listen(LevelManager::OnLevelComplete, &GameManager::LevelComplete);
}

void GameManager::Start() {
  // Static, so the value survives a scene change: a shift left paused or decided would otherwise
  // freeze the next one from its first frame.
  isGameFinishOrPause = false;
  // Every kitchen plays by keys as well as taps.
  if (!GetComponent<KitchenKeys>()) gameObject().AddComponent<KitchenKeys>();
  OnBoostCheck.Raise();
  LevelManager* lm = LevelManager::Instance.get();
  // Without a LevelManager the start still goes through: no kitchen music, no tutorial, and
  // analytics get level 0, tier 0, sent as "Level0Tier1".
  const Kitchen kitchen = lm ? lm->kitchen : Kitchen::None;
  GameServices& services = GameServices::Of(world());
  services.sound->StopAllBackgroundMusic();
  if (kitchen != Kitchen::None) services.sound->PlayKitchenMusic(kitchen);
  CheckForTutorials();
  services.ads->HideBanner();
  services.ads->HideMediumRectangle();
  const int level = lm ? lm->currentLevel : 0;
  const int tier = lm ? lm->currentTierNo : 0;
  log::Debug("LevelProgression ___ StartedTier{} ___ Level{}", tier + 1, level);
  // TierLabel adds the 1 itself, so it takes the 0-based tier, unlike the log line above.
  SendProgression(world(), "StartedTier", TierLabel(level, tier));
}

void GameManager::Update() {
  const ScreenOwner& owner = ScreenOwner::Of(world());
  const bool covered = owner.Covered();
  // A pause that is already on was set elsewhere: pausedByCover_ then stays false, and lifting the
  // cover leaves that pause alone. If it ends while the cover is still up, the next frame pauses
  // here.
  if (covered && !pausedByCover_ && !isGameFinishOrPause) {
    log::Info("Shift paused: {} covers the kitchen", owner.CoveredBy());
    isGameFinishOrPause = true;
    pausedByCover_ = true;
  } else if (!covered && pausedByCover_) {
    log::Info("Shift runs again");
    isGameFinishOrPause = false;
    pausedByCover_ = false;
  }
}

void GameManager::CheckForTutorials() {
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  int index = -1;
  // Each restaurant's first level teaches its first shift.
  if (lm->currentLevel == 1 || lm->currentLevel == 11 || lm->currentLevel == 41 ||
      lm->currentLevel == 76)
    index = 0;
  else if (lm->currentLevel == 13)
    index = 1;
  // Only the first tier teaches: level 13 at tier 0 starts sequence 1, at tier 1 nothing. Levels
  // not listed keep -1 and start none.
  if (index >= 0 && lm->currentTierNo == 0) StartRoutine(StartTutorial(index, 0));
}

Routine GameManager::StartTutorial(int index, float delay) {
  co_await WaitSeconds{delay};
  GameServices::Of(world()).tutorials->StartTutorial(index);
}

void GameManager::LevelComplete(bool isSuccess) {
  log::Debug("isSuccess :{}", isSuccess);
  // A failed shift reports no progression and leaves level1Done as it was.
  if (!isSuccess) return;
  LevelManager* lm = LevelManager::Instance.get();
  const int level = lm ? lm->currentLevel : 0;
  const int tier = lm ? lm->currentTierNo : 0;
  if (level == 1) MyUtils::SetBool(StringsManager::level1Done, true);
  log::Debug("LevelProgression ___ CompletedTier{} ___ Level{}", tier + 1, level);
  SendProgression(world(), "CompletedTier", TierLabel(level, tier));
}

void GameManager::HomeClicked() {
  GameServices::Of(world()).sound->PlayTapSound();
  OnReset.Raise();
}

}  // namespace ks
