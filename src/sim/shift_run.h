#pragma once
// One kitchen shift played by a bot from start to judgement, in a fresh world over its own data
// folder, with the upgrades a player would have bought by that level.
//
// The shift's parts keep process-wide state (the pause flag, the static events, the current
// level and restaurant), so a process runs one shift at a time; the balance simulator runs each
// shift in a process of its own.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ks {
class World;
}

namespace ks::sim {

struct ShiftSetup {
  std::string contentDir;
  std::string dataDir;  ///< an empty folder for the save file and preferences
  int level = 1;
  int tier = 0;
  std::string profile = "steady";
  uint64_t seed = 1;
  bool upgrades = true;       ///< buy what the modelled coin budget affords first
  bool useBoosts = false;     ///< leave the save's boost counts (else none are owned)
  double maxSeconds = 900;    ///< game seconds before giving up on a judgement
  bool checkContent = false;  ///< also report the tier's content errors
  /// When set, this tap script plays the shift instead of the bot (a recorded run replayed).
  std::string replayScript;
  /// Called with a short line as the shift goes: a customer served, coins, the result.
  std::function<void(const std::string&)> account;
  /// Called on the shift's fresh world before its scene loads (a test puts a real mixer in).
  std::function<void(World&)> onWorld;
  /// Called after each frame of the shift (a test paces the frames to a real clock).
  std::function<void(World&)> onFrame;
  /// Called once the shift is read, before its world goes (a test takes its mixer back).
  std::function<void(World&)> onDone;
};

struct ShiftOutcome {
  bool judged = false;
  bool won = false;
  int coins = 0;                           ///< coins earned in the shift
  double reached = 0;                      ///< share of the target reached, 0..1
  int burnt = 0;                           ///< items that burned on a stove
  int lost = 0;                            ///< customers who left with an order open
  int served = 0;                          ///< plates served
  int budget = 0;                          ///< coins the model gave the player before the shift
  int upgrades = 0;                        ///< upgrade levels bought with it
  int actions = 0;                         ///< the bot's taps
  double seconds = 0;                      ///< game time until the judgement
  std::string tapScript;                   ///< the bot's inputs as a tap script
  std::vector<std::string> contentErrors;  ///< "file: where: field '...': what"
  std::string error;                       ///< why the shift could not be played
};

/// Plays one shift; see the header comment about process-wide state.
ShiftOutcome RunShift(const ShiftSetup& setup);

/// The coins the model says a player holds before `level` / `tier`: the starting coins plus
/// what every earlier tier pays when won (its coins goal; tiers with another goal pay their
/// level's coins goal, or the starting coins when it has none), spent at the start of every
/// level from the store's opening level (StoreManager::kOpensAtLevel) on the cheapest upgrades
/// of that level's restaurant. `buy(store, level, coins)`
/// performs the purchases and returns the coins left.
int ModelledBudget(const std::string& contentDir, int level, int tier, int startCoins,
                   const std::function<int(int store, int level, int coins)>& buy);

}  // namespace ks::sim
