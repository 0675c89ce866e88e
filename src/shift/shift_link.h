#pragma once
// What the kitchen's stations read from the shift in progress: the pause flag, the pre-shift
// boosts, the constraints of the tier and the achievement counter. One place so that every
// station asks the same way.
#include <cstdint>

namespace ks::shift {

/// GameManager::isGameFinishOrPause: the shift is judged or paused.
bool IsGameFinishOrPause();
/// The InstaCook boost is on for this shift.
bool IsInstaCook();
/// The BurnProofer boost is on for this shift.
bool IsBurnProofer();
/// The tier ends as failed when an item burns.
bool DontBurn();
/// The tier ends as failed when a plate is thrown away.
bool DontTrash();
/// The tier's type is the customer-count type ("Customer").
bool IsCustomerType();
/// The tier's target is likes.
bool IsLikesTarget();
/// Counts `amount` on achievement `id` for this shift.
void CheckAchievement(int32_t id, int32_t amount);
/// Counts a like toward the TopChef achievement on likes levels.
void CheckLikeAchievement();

}  // namespace ks::shift
