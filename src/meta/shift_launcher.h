#pragma once
// Running a kitchen straight from the command line: primes the shift exactly as a tap on the
// level's pin and the target popup would, so that the kitchen scene then finds it described.
#include <string>

#include "platform/core/world.h"

namespace ks {

/// Primes the shift for level `level`, tier `tier` (a negative tier means the level's next tier,
/// as the map would offer it) from the pins in the content folder: stores the level as the
/// one chosen on the map, makes sure the run's LevelManager and CustomerOrderData exist (kept
/// alive) and calls SetInfo. On failure nothing is primed, `error` says why and the result is
/// false. `scene` receives the name of the level's kitchen scene.
bool PrimeShift(World& world, int level, int tier, std::string& scene, std::string& error);

}  // namespace ks
