#pragma once
// What a player sees of a kitchen at one moment: the seated customers with their order icons
// and patience bars, each plate and what sits on it, each stove with its items and rings, the
// side machines and their holders, and which holders are still locked. Also the recipe book a
// player learns from the order icons and the bins: which station puts what on which plate.
//
// Nothing here reads what the screen does not show (arrivals still to come, the order table,
// timers' hidden values): the bot decides from this picture alone.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/ref.h"

namespace ks {

class World;
class GameObject;
class Customer;
class HolderInfo;
class CookingTray;
class CookingIngredient;
class SideOrder;
class BinController;

namespace sim {

/// One step of a recipe: a station that takes a plate named `needs` and leaves it named
/// `leaves` with dish code `code`.
struct RecipeStep {
  enum class Kind { Stove, Bin, SideToPlate };
  Kind kind = Kind::Bin;
  std::string station;     ///< the object's name, for accounts
  Ref<GameObject> tap;     ///< what to tap: the bin (stove: its bin), or the send-to-plate area
  Ref<CookingTray> stove;  ///< Stove: the stove
  Ref<SideOrder> machine;  ///< SideToPlate: the machine that makes the item
  std::string needs;       ///< the plate name required ("empty" for a first item)
  std::string leaves;      ///< the plate name afterwards
  int32_t code = 0;        ///< the plate's dish code afterwards
  int32_t factoryId = 0;   ///< the kind placed (a plate takes a bin's kind once)
};

/// A machine whose items are served straight from its holders by a serving area.
struct DirectMachine {
  Ref<SideOrder> machine;
  Ref<GameObject> serve;   ///< the serving area to tap
  bool tapToMake = false;  ///< a tap machine (else it refills on its own)
  int32_t code = -1;       ///< the dish it makes, once seen in a holder (-1: not seen yet)
};

/// The stations of the open kitchen, and the recipe of every dish they can make.
class RecipeBook {
 public:
  /// Reads the stations of the kitchen in `world` (after its first frame).
  void Read(World& world);
  /// The steps of dish `code` from an empty plate to the dish, first first; empty when no
  /// recipe of this kitchen makes it.
  std::vector<const RecipeStep*> Chain(int32_t code) const;
  /// Position of plate name `name` in a chain: -1 for an empty plate, the index of the step
  /// that leaves it, or -2 when the chain never has a plate of that name.
  static int PositionOf(const std::vector<const RecipeStep*>& chain, const std::string& name);

  std::vector<RecipeStep> steps;
  std::vector<DirectMachine> direct;
  std::vector<Ref<BinController>> bins;  ///< every bin, for a distracted player's wrong pick
  /// The machine that serves dish `code`, or nullptr.
  DirectMachine* DirectFor(int32_t code);
  /// Notes the dish each direct machine shows in its holders.
  void LearnDirectCodes();
};

struct SeenCustomer {
  Ref<Customer> customer;
  float patience = 1;           ///< the bar's fill, 0..1
  std::vector<int32_t> orders;  ///< codes of the order icons still shown
  Vec3 position;
};

struct SeenPlate {
  Ref<HolderInfo> plate;
  std::string name;  ///< the plate's name: "empty" or the last item's
  int32_t code = -1;
  bool ready = true;  ///< not on its way to a customer (its tap area is on)
  std::vector<int32_t> kinds;
};

struct SeenItem {
  Ref<CookingIngredient> item;
  std::string status;  ///< "", "cooked" or "burned"
  bool burning = false;
  float ring = 0;  ///< the ring's fill, 0..1, of the phase shown
  std::string preReq;
};

struct SeenStove {
  Ref<CookingTray> stove;
  int freeHolders = 0;  ///< unlocked and empty
  int unlocked = 0;
  std::vector<SeenItem> items;
};

struct SeenMachine {
  Ref<SideOrder> machine;
  int filled = 0;
  int unlocked = 0;
  bool running = false;  ///< its ring is showing
};

/// One look at the kitchen.
struct KitchenSight {
  std::vector<SeenCustomer> customers;  ///< seated and waiting
  std::vector<SeenPlate> plates;        ///< in the tray's order
  std::vector<SeenStove> stoves;
  std::vector<SeenMachine> machines;

  static KitchenSight Look(World& world, const RecipeBook& book);
  const SeenStove* Stove(const CookingTray* stove) const;
  const SeenMachine* Machine(const SideOrder* machine) const;
};

/// The screen position (pixels, y up) where a player taps to hit `object`, through the main
/// camera; false without a camera.
bool ScreenPositionOf(World& world, const GameObject* object, Vec2& screen);

}  // namespace sim
}  // namespace ks
