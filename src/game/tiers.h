#pragma once
// What a level pin of the map carries: its level number, its restaurant and its tiers (shifts).
// The designers keep the pins of every level in content/levels/level-pins.json; the map's pins
// and the kitchen launcher read the same table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

namespace ks {

/// A restaurant; the names are also the kitchen scene names.
enum class Kitchen { None = 0, DonutGP = 1, BurgerGP = 2, BreakfastGP = 3, SteakGP = 4 };
KS_ENUM_NAMES(Kitchen, {{"None", Kitchen::None},
                        {"DonutGP", Kitchen::DonutGP},
                        {"BurgerGP", Kitchen::BurgerGP},
                        {"BreakfastGP", Kitchen::BreakfastGP},
                        {"SteakGP", Kitchen::SteakGP}})

/// The scene name of a kitchen ("DonutGP", ...); empty for None.
std::string_view KitchenSceneName(Kitchen kitchen);

/// One tier (shift) of a level, as the designers describe it.
struct Tiers {
  /// What the countdown counts.
  enum class Type { Customer = 1, Timer = 2 };

  bool coins = false;  ///< the target counts coins earned in the shift
  bool likes = false;  ///< the target counts likes
  bool dish = false;   ///< the target counts plates served
  Type type = Type::Customer;
  int goal = 0;              ///< the amount to reach by the end of the shift
  int countDown = 0;         ///< customers that will come, or seconds of the shift
  bool commentCard = false;  ///< winning the tier awards the level's comment card
  bool timer = false;        ///< timer badge on the target popup
  SpriteRef targetTypeSprite;
  bool dontTrash = false;          ///< trashing a plated item ends the shift
  bool dontBurn = false;           ///< burning an item ends the shift
  bool dontLooseCustomer = false;  ///< a customer leaving with an open order ends the shift

  void Fields(FieldVisitor& v);
};
KS_ENUM_NAMES(Tiers::Type, {{"Customer", Tiers::Type::Customer}, {"Timer", Tiers::Type::Timer}})

/// "Customer" or "Timer": the text the shift keeps for a tier type.
std::string_view TypeText(Tiers::Type type);

/// The designer data of one level pin.
struct LevelPin {
  int id = 0;  ///< level number, from 1
  Kitchen kitchen = Kitchen::None;
  std::vector<Tiers> tiers;  ///< by tier number from 0

  void Fields(FieldVisitor& v);
  /// Tiers of this level won so far (the level's CurrentTierLevel in the game data), which is
  /// also the index of the tier to play next; 0 without game data.
  int CurrentTierNo() const;
};

/// Every level pin of the game, from content/levels/level-pins.json: {"levels": [pin, ...]}.
struct LevelPinTable {
  static constexpr std::string_view kFile = "levels/level-pins.json";

  std::vector<LevelPin> levels;  ///< entry n - 1 is level n

  /// Reads and checks the table. On failure nullopt, with `error` naming the file and field.
  static std::optional<LevelPinTable> Load(const std::string& contentDir, std::string& error);
  /// Parses table text; `label` names it in errors.
  static std::optional<LevelPinTable> Parse(std::string_view text, const std::string& label,
                                            std::string& error);
  /// The pin of level `id`, or nullptr.
  const LevelPin* Find(int id) const;
};

}  // namespace ks
