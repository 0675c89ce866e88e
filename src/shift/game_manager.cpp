#include "shift/game_manager.h"

#include <exception>
#include <string>

#include "data/my_utils.h"
#include "data/strings_manager.h"
#include "platform/component_registry.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/world.h"
#include "shift/level_manager.h"
#include "shift/shift_hooks.h"

namespace ks {

KS_REGISTER_COMPONENT(GameManager);

namespace {

// "Level7Tier2": the analytics value of a level and a 0-based tier.
std::string TierLabel(int level, int tierIndex) {
  return "Level" + std::to_string(level) + "Tier" + std::to_string(tierIndex + 1);
}

void SendProgression(World& world, std::string_view parameter, const std::string& value) {
  ShiftAnalytics* analytics = ShiftHook<ShiftAnalytics>(world);
  if (!analytics) return;
  // The analytics service may fail in any way; a shift never stops for it.
  try {
    analytics->LogEvent("LevelProgression", parameter, value);
  } catch (const std::exception& e) {
    log::Warn("Analytics event LevelProgression failed: {}", e.what());
  } catch (...) {
    log::Warn("Analytics event LevelProgression failed");
  }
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
  LevelManager::OnLevelComplete.Add(this, &GameManager::LevelComplete);
}

void GameManager::OnDisable() {
  LevelManager::OnLevelComplete.Remove(this, &GameManager::LevelComplete);
}

void GameManager::Start() {
  isGameFinishOrPause = false;
  OnBoostCheck.Raise();
  LevelManager* lm = LevelManager::Instance;
  const Kitchen kitchen = lm ? lm->kitchen : Kitchen::None;
  if (auto* sound = ShiftHook<ShiftSound>(world())) {
    sound->StopAllBackgroundMusic();
    if (kitchen != Kitchen::None) sound->PlayKitchenMusic(kitchen);
  }
  CheckForTutorials();
  if (auto* ads = ShiftHook<ShiftAds>(world())) {
    ads->HideBanner();
    ads->HideMediumRectangle();
  }
  const int level = lm ? lm->currentLevel : 0;
  const int tier = lm ? lm->currentTierNo : 0;
  log::Info("LevelProgression ___ StartedTier{} ___ Level{}", tier + 1, level);
  SendProgression(world(), "StartedTier", TierLabel(level, tier));
}

void GameManager::CheckForTutorials() {
  LevelManager* lm = LevelManager::Instance;
  if (!lm) return;
  int index = -1;
  if (lm->currentLevel == 1 || lm->currentLevel == 11)
    index = 0;
  else if (lm->currentLevel == 13)
    index = 1;
  if (index >= 0 && lm->currentTierNo == 0) StartRoutine(StartTutorial(index, 0));
}

Routine GameManager::StartTutorial(int index, float delay) {
  co_await WaitSeconds{delay};
  if (auto* tutorials = ShiftHook<ShiftTutorials>(world())) tutorials->StartTutorial(index);
}

void GameManager::LevelComplete(bool isSuccess) {
  log::Info("isSuccess :{}", isSuccess);
  if (!isSuccess) return;
  LevelManager* lm = LevelManager::Instance;
  const int level = lm ? lm->currentLevel : 0;
  const int tier = lm ? lm->currentTierNo : 0;
  if (level == 1) MyUtils::SetBool(StringsManager::level1Done, true);
  log::Info("LevelProgression ___ CompletedTier{} ___ Level{}", tier + 1, level);
  SendProgression(world(), "CompletedTier", TierLabel(level, tier));
}

void GameManager::HomeClicked() {
  if (auto* sound = ShiftHook<ShiftSound>(world())) sound->PlayTapSound();
  OnReset.Raise();
}

}  // namespace ks
