/*
 * Turns the customer table's JSON text into level and tier records and hands them out by number.
 * The data goes from file to text, through the content-table parser into a vector, then through a
 * check of every tier, so a caller gets either a whole valid table or nullopt with an error. The
 * component runs that chain in Awake, after claiming the static instance pointer. Later lookups
 * return pointers into its vector, so they stay valid only while that vector is unchanged.
 */
#include "shift/customer_order_data.h"

#include "data/game_data_asset.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/content_table.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(CustomerOrderData);

namespace {

// Gives the parser a root object with the single field "levels"; the reference makes it fill the
// caller's vector directly.
struct TableFields {
  std::vector<Levels>& levels;
  void Fields(FieldVisitor& v) { v("levels", levels); }
};

// Stops at the first problem and names its place by zero-based indices, for example
// 'levels[0].subLevel[2].customerPatience'. The prefixes carry the opening quote and each message
// adds the closing one, so a new check must do the same.
bool CheckLevels(const std::vector<Levels>& levels, std::string& error) {
  if (levels.empty()) return Fail(error, "field 'levels': no levels");
  for (size_t l = 0; l < levels.size(); ++l) {
    const std::string at = "field 'levels[" + std::to_string(l) + "]";
    if (levels[l].subLevel.empty()) return Fail(error, at + ".subLevel': no tiers");
    for (size_t t = 0; t < levels[l].subLevel.size(); ++t) {
      const SubLevels& tier = levels[l].subLevel[t];
      const std::string tat = at + ".subLevel[" + std::to_string(t) + "]";
      if (tier.customerPatience <= 0)
        return Fail(error, tat + ".customerPatience': must be above 0");
      if (tier.difficulty != Difficulty::Easy && tier.difficulty != Difficulty::Normal &&
          tier.difficulty != Difficulty::Hard)
        return Fail(error, tat + ".difficulty': unknown difficulty " +
                               std::to_string(static_cast<int>(tier.difficulty)));
      if (tier.customerCount.empty())
        return Fail(error, tat + ".customerCount': empty (no customer to send)");
      for (size_t c = 0; c < tier.customerCount.size(); ++c) {
        const auto& order = tier.customerCount[c].order;
        const std::string cat = tat + ".customerCount[" + std::to_string(c) + "].order";
        if (order.empty()) return Fail(error, cat + "': empty (the customer orders nothing)");
        for (size_t i = 0; i < order.size(); ++i)
          if (order[i].item.empty())
            return Fail(error,
                        cat + "[" + std::to_string(i) + "].item': no ordered-product template");
      }
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<Levels>> ParseCustomerOrders(std::string_view text,
                                                       const std::string& label,
                                                       std::string& error) {
  std::vector<Levels> levels;
  TableFields fields{levels};
  if (!content_table::ParseInto(text, label, fields, error)) return std::nullopt;
  // The check knows only field paths, so its message goes into a separate string and gets the file
  // label in front here.
  if (std::string bad; !CheckLevels(levels, bad)) {
    error = label + ": " + bad;
    return std::nullopt;
  }
  return levels;
}

std::optional<std::vector<Levels>> LoadCustomerOrders(const std::string& path, std::string& error) {
  auto text = files::ReadAll(path);
  if (!text) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return ParseCustomerOrders(*text, path, error);
}

void CustomerOrderData::Awake() {
  // A duplicate leaves before it loads anything. Its own OnDestroy later finds that the pointer is
  // not its own and leaves the first instance registered.
  if (Instance && Instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  world().KeepAlive(&gameObject());
  if (!levels.empty() || ordersFile.empty()) return;  // filled in by hand (tests)
  std::string error;
  if (auto loaded = LoadCustomerOrders(files::Join(ContentFolder(), ordersFile), error))
    levels = std::move(*loaded);
  else
    log::Error("No customers can come: {}", error);
}

void CustomerOrderData::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Levels count from 1 and tiers from 0, so Tier(3, 0) reads levels[2].subLevel[0]. Both ranges are
// tested while still signed, before the casts could turn a negative number into a huge index.
// After a failed load the table is empty and each lookup gives nullptr.
const SubLevels* CustomerOrderData::Tier(int level, int tierNo) const {
  if (level < 1 || level > static_cast<int>(levels.size())) return nullptr;
  const auto& subs = levels[static_cast<size_t>(level - 1)].subLevel;
  if (tierNo < 0 || tierNo >= static_cast<int>(subs.size())) return nullptr;
  return &subs[static_cast<size_t>(tierNo)];
}

}  // namespace ks
