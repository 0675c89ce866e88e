#pragma once
// The designers' table of customers: for every level and tier, how patient its customers are,
// how fast they arrive and what each one orders. Read from content/data/customer-orders.json by
// the one instance, which lives for the whole run (a second copy destroys itself).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

/// How fast customers arrive (and, on Easy, that they all come in from the left).
enum class Difficulty { Easy = 1, Normal = 2, Hard = 3 };
KS_ENUM_NAMES(Difficulty, {{"Easy", Difficulty::Easy},
                           {"Normal", Difficulty::Normal},
                           {"Hard", Difficulty::Hard}})

struct Orders {
  TemplateRef item;  ///< the ordered-product template shown in the order bubble
  void Fields(FieldVisitor& v) { v("item", item); }
};

/// What one customer orders.
struct CustomerCount {
  std::vector<Orders> order;
  void Fields(FieldVisitor& v) { v("order", order); }
};

/// One tier of a level.
struct SubLevels {
  std::string name;
  int customerPatience = 0;  ///< seconds
  Difficulty difficulty = Difficulty::Easy;
  std::vector<CustomerCount> customerCount;  ///< order lists of successive customers, in rotation
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("customerPatience", customerPatience);
    v("difficulty", difficulty);
    v("customerCount", customerCount);
  }
};

struct Levels {
  std::string name;
  std::vector<SubLevels> subLevel;  ///< by tier number
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("subLevel", subLevel);
  }
};

/// Reads the table file ({"levels": [...]}) and checks that every tier can be played: a
/// positive patience, a known difficulty, at least one customer and every customer ordering
/// something. On failure nullopt with `error` naming the file and the field.
std::optional<std::vector<Levels>> ParseCustomerOrders(std::string_view text,
                                                       const std::string& label,
                                                       std::string& error);
std::optional<std::vector<Levels>> LoadCustomerOrders(const std::string& path, std::string& error);

class CustomerOrderData : public Component {
  KS_COMPONENT(CustomerOrderData)
 public:
  static constexpr std::string_view kDefaultFile = "data/customer-orders.json";
  static inline Ref<CustomerOrderData> Instance;

  std::vector<Levels> levels;  ///< entry n - 1 describes level n
  /// The table file, relative to the content folder; read when the instance is created.
  std::string ordersFile = std::string(kDefaultFile);

  /// The tier record of a level (from 1) and tier (from 0), or nullptr.
  const SubLevels* Tier(int level, int tierNo) const;

  void DeclareFields(FieldVisitor& v) override { v("ordersFile", ordersFile); }
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ks
