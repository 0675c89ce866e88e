#pragma once
// A bot that plays a kitchen shift the way a person does: it looks at the kitchen (what the
// screen shows, see KitchenSight), takes a moment to react, decides one action, and taps the
// screen where that station is drawn. Its taps go through the world's pointer queue and hit
// test, exactly as a player's finger (or a replayed tap script) does, and it can write what it
// tapped as a tap script.
//
//   BotPlayer bot(world, BotProfile::Named("steady"), seed);
//   for (;;) { bot.BeforeFrame(); world.Step(1.0f / 60); }
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/ref.h"
#include "platform/core/tap_script.h"
#include "sim/kitchen_sight.h"

namespace ks {

class World;
class GameObject;
class CookingTray;

namespace sim {

/// How a kind of player plays.
struct BotProfile {
  std::string name;
  float reactMin = 0.4f;  ///< seconds from one action to the next decision, at least
  float reactMax = 0.7f;  ///< and at most
  float idleChance = 0;   ///< chance per decision of looking away
  float idleMin = 0, idleMax = 0;
  float wrongChance = 0;   ///< chance per bin tap of tapping the wrong bin
  float forgetChance = 0;  ///< chance per cooked item of forgetting its stove a while
  float forgetMin = 0, forgetMax = 0;
  int lookahead = 2;  ///< recipe steps ahead for which stoves are started early
  bool leastPatientFirst = true;
  bool useBoosts = false;  ///< leaves the pre-shift boosts as set; never toggles them itself

  /// "steady", "distracted" or "expert"; nullopt for another name.
  static std::optional<BotProfile> Named(const std::string& name);
  static const std::vector<std::string>& Names();
};

class BotPlayer {
 public:
  BotPlayer(World& world, BotProfile profile, uint64_t seed);

  /// Before each frame: releases last frame's press, and, when the bot is due to act, looks at
  /// the kitchen and presses where it decided.
  void BeforeFrame();

  /// Every press and release delivered, as a tap script (frames counted like ScriptPlayer's).
  const std::vector<ScriptedInput>& Inputs() const { return inputs_; }
  /// The inputs as tap script text, readable by TapScript::Parse.
  std::string ScriptText() const;

  int Actions() const { return actions_; }
  const BotProfile& profile() const { return profile_; }

 private:
  struct Tap {
    Vec2 screen;
    bool twice = false;  ///< a double tap (throwing a plate away)
  };
  /// What one step of a decision chose: empty when it leaves the choice to the next step, else
  /// the tap (itself empty when the object it aims at is off screen: no tap this glance).
  using Choice = std::optional<std::optional<Tap>>;
  /// An open order's plate and where it stands in the order's recipe.
  struct Job {
    std::vector<const RecipeStep*> chain;
    int at;  ///< position of the plate in the chain (-1: an empty plate)
    size_t plate;
  };
  /// What a stove already holds for the plates (items cooking or cooked, not burned).
  struct StoveStock {
    const CookingTray* stove;
    int items;
    int free;
  };
  /// The orders on show, in the order the bot takes them, and the plates given to them.
  struct Orders {
    std::vector<int32_t> demand;
    std::vector<bool> plateUsed;
    std::vector<Job> jobs;
  };

  std::optional<Tap> Decide(const KitchenSight& k);
  Orders ReadOrders(const KitchenSight& k) const;
  Choice ServeFinished(const KitchenSight& k, const Orders& o);
  Choice BinBurned(const KitchenSight& k);
  Choice RescueBurning(const KitchenSight& k);
  void GivePlates(const KitchenSight& k, Orders& o);
  Choice WorkOnPlates(const KitchenSight& k, const Orders& o, std::vector<StoveStock>& stock);
  Choice StartStovesEarly(const Orders& o, std::vector<StoveStock>& stock, int lookahead);
  Choice MakeDrinks(const KitchenSight& k, const Orders& o);
  Choice TrashUnwanted(const KitchenSight& k, const Orders& o, bool mayTrash);
  std::optional<Tap> TapOn(const GameObject* object, bool twice = false);
  bool Forgotten(const CookingTray* stove) const;
  float Uniform(float a, float b);
  bool Chance(float p);
  void Queue(bool press, Vec2 screen);

  World& world_;
  BotProfile profile_;
  std::mt19937_64 rng_;
  RecipeBook book_;
  bool bookRead_ = false;
  double nextDecision_ = 0;
  struct Pending {
    bool press;
    Vec2 screen;
    int64_t frame;  ///< due when this many frames have run
  };
  std::vector<Pending> pending_;
  struct Forget {
    const CookingTray* stove;
    double until;
  };
  std::vector<Forget> forgets_;
  std::vector<ScriptedInput> inputs_;
  int actions_ = 0;
};

}  // namespace sim
}  // namespace ks
