#pragma once
// ResetProcessState(): puts back what the game keeps for the whole process rather than in a
// world, so that no test sees what the one before it left behind. Fixtures call it in SetUp
// (and in TearDown where a test changes it on purpose).
//
// What a world holds (its objects, its services, the Instance references into it) goes with
// the world; only these outlive it:
//   - the runtime values of MyConstants (the current level and store, the debug multipliers,
//     "the last level was failed");
//   - GameManager's pause flag, which freezes a shift;
//   - whether kitchens start without their lessons.
#include "data/my_constants.h"
#include "game/tutorial_manager.h"
#include "shift/game_manager.h"

namespace ks::test {

inline void ResetProcessState() {
  MyConstants::ResetRuntimeState();
  GameManager::isGameFinishOrPause = false;
  TutorialManager::lessonsOff = false;
}

}  // namespace ks::test
