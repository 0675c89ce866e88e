/*
 * Answers the stations' questions from GameManager's static pause flag and the current
 * LevelManager, looked up anew on every call. Without a level manager, its queries return false
 * and achievement counts are dropped.
 */
#include "shift/shift_link.h"

#include "data/my_constants.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"

namespace ks::shift {

namespace {
// Null while no instance is set, so callers test it before use.
LevelManager* Level() {
  return LevelManager::Instance.get();
}
}  // namespace

bool IsGameFinishOrPause() {
  return GameManager::isGameFinishOrPause;
}
bool IsInstaCook() {
  return Level() && Level()->isInstaCook;
}
bool IsBurnProofer() {
  return Level() && Level()->isBurnProofer;
}
bool DontBurn() {
  return Level() && Level()->dontBurn;
}
bool DontTrash() {
  return Level() && Level()->dontTrash;
}
bool IsCustomerType() {
  return Level() && Level()->type == MyConstants::CustomerType;
}
bool IsLikesTarget() {
  return Level() && Level()->likes;
}
void CheckAchievement(int32_t id, int32_t amount) {
  if (LevelManager* l = Level()) l->CheckAchievement(id, amount);
}
void CheckLikeAchievement() {
  if (LevelManager* l = Level()) l->CheckLikeAchievement();
}

}  // namespace ks::shift
