#include "shift/shift_link.h"

#ifdef KS_SHIFT_SESSION
#include "data/my_constants.h"
#include "data/singleton.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#endif

namespace ks::shift {

#ifdef KS_SHIFT_SESSION
namespace {
LevelManager* Level() {
  return Singleton<LevelManager>::Instance();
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
#else
// Without a shift session in the build the stations run as in an unpaused, boost-free tier.
bool IsGameFinishOrPause() {
  return false;
}
bool IsInstaCook() {
  return false;
}
bool IsBurnProofer() {
  return false;
}
bool DontBurn() {
  return false;
}
bool DontTrash() {
  return false;
}
bool IsCustomerType() {
  return false;
}
bool IsLikesTarget() {
  return false;
}
void CheckAchievement(int32_t, int32_t) {}
void CheckLikeAchievement() {}
#endif

}  // namespace ks::shift
