// Content checks of the shift's designer data. The shift itself trusts its data (a tier with no
// customers, an order longer than the bubble, more seats than exit layers would misbehave at
// run time), so every such mistake is caught here, naming the file and the field.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "data/my_constants.h"
#include "game/tiers.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"
#include "shift/customer_order_data.h"
#include "shift/shift_content_check.h"

namespace ks {

namespace {

// Checks the level pins, customer orders and kitchen scenes against one another and stops at the
// first mistake, whose text is left in `error`. CheckShiftData loads pins and orders, compares
// their levels and tiers, looks for a template behind each ordered item, then goes through the
// scene files. For a scene it finds the kitchen by file name and the longest order played there,
// which CheckCustomers holds against the customer templates. The check joins ContentCheckers under
// "shift" during static initialization.
constexpr size_t kExitLayers = 4;  // "CustomerExitLayer1" to "CustomerExitLayer4"

// Only builds the path; whether the file exists is left to the caller to test.
std::string TemplateFile(const std::string& contentDir, const std::string& name) {
  return files::Join(files::Join(contentDir, "templates"), name + ".json");
}

// The longest order list of the levels played in `kitchen` (every level when None).
size_t LongestOrder(const std::vector<Levels>& orders, const LevelPinTable& pins, Kitchen kitchen) {
  // Stays 0 when no order matches, and then every bubble is long enough, because the slot test is
  // `slots < longest`.
  size_t longest = 0;
  for (size_t l = 0; l < orders.size(); ++l) {
    // Level ids count from 1 and the vector from 0, so entry 0 is looked up as level 1.
    const LevelPin* pin = pins.Find(static_cast<int>(l) + 1);
    // Only a level pinned to another kitchen is left out. One without a pin counts for every
    // kitchen, so its orders must fit everywhere.
    if (kitchen != Kitchen::None && pin && pin->kitchen != kitchen) continue;
    for (const auto& tier : orders[l].subLevel)
      for (const auto& customer : tier.customerCount)
        longest = std::max(longest, customer.order.size());
  }
  return longest;
}

// Any scene that is not one of the four kitchens gives None, which makes LongestOrder take in
// every level, the strictest demand.
Kitchen KitchenOfScene(const std::string& scene) {
  for (Kitchen k : {Kitchen::DonutGP, Kitchen::BurgerGP, Kitchen::BreakfastGP, Kitchen::SteakGP})
    if (KitchenSceneName(k) == scene) return k;
  return Kitchen::None;
}

// A CustomerController's seats, exit layers and figures, whose order bubbles must hold the
// longest order of the kitchen's levels.
bool CheckCustomers(const std::string& contentDir, const content_walk::Node& f, size_t longest,
                    const std::string& ordersPath, std::string& error) {
  const size_t seats = f["availableSeatForCustomers"].size();
  // With at least one seat proven here, the size tests below also rule out an empty figure list.
  if (seats == 0) return f["availableSeatForCustomers"].Fail(error, "no seats");
  if (f["seatPositions"].size() != seats)
    return f["seatPositions"].Fail(error, std::to_string(f["seatPositions"].size()) +
                                              " positions for " + std::to_string(seats) + " seats");
  if (seats > kExitLayers)
    return f["availableSeatForCustomers"].Fail(
        error,
        std::to_string(seats) + " seats but only " + std::to_string(kExitLayers) + " exit layers");
  const content_walk::Node list = f["CustomerList"];
  // More figures than seats is fine; 2 figures for 3 seats is refused.
  if (list.size() < seats)
    return list.Fail(
        error, std::to_string(list.size()) + " figures for " + std::to_string(seats) + " seats");
  for (size_t i = 0; i < list.size(); ++i) {
    const content_walk::Node entry = list[i];
    if (!entry.value().is_string()) return entry.Fail(error, "expected a template name");
    const std::string name = entry.Text();
    auto figure = content_walk::Document::Open(contentDir, "templates/" + name + ".json");
    if (!figure) return entry.Fail(error, "no template \"" + name + "\"");
    const auto roots = figure->Roots();
    // Only the first root is asked for the component. A template with no roots ends in the same
    // failure as one without a Customer.
    const auto customer = roots.empty() ? std::nullopt : roots[0].FindComponent("Customer");
    if (!customer) return entry.Fail(error, "template \"" + name + "\" has no Customer");
    const int64_t id = customer->fields["id"].Int(0);
    // Entry 0 must have id 1, entry 1 id 2, and so on. A template listed twice therefore fails,
    // because its single id cannot match both places.
    if (id != static_cast<int64_t>(i) + 1)
      return entry.Fail(error, "its Customer id is " + std::to_string(id) + ", not " +
                                   std::to_string(i + 1) +
                                   " (ids are positions in the list from 1)");
    const size_t slots = customer->fields["OrderedProductHolders"].size();
    // With a longest order of 4, a figure with 3 holders is refused and one with 4 passes.
    if (slots < longest)
      return entry.Fail(error, "template \"" + name + "\" has " + std::to_string(slots) +
                                   " order slots (field 'OrderedProductHolders') but an order of " +
                                   std::to_string(longest) + " items is in " + ordersPath);
  }
  const content_walk::Node outside = f["CustomersOutsideList"];
  const nlohmann::json& figures = list.value();
  // Each name must also stand in CustomerList, whose templates were checked above, so these
  // figures need no template check of their own.
  for (size_t i = 0; i < outside.size(); ++i)
    if (!outside[i].value().is_string() ||
        std::find(figures.begin(), figures.end(), outside[i].value()) == figures.end())
      return outside[i].Fail(error, "not a figure of CustomerList");
  return true;
}

bool CheckShiftData(const std::string& contentDir, std::string& error) {
  auto pins = LevelPinTable::Load(contentDir, error);
  if (!pins) return false;
  const std::string ordersPath = files::Join(contentDir, CustomerOrderData::kDefaultFile);
  auto orders = LoadCustomerOrders(ordersPath, error);
  if (!orders) return false;

  // Every tier a pin can offer needs its customers.
  for (const LevelPin& pin : pins->levels) {
    // The quoted field path is left open so that each message can finish it: for level 7 it holds
    // `levels[6]`, then either closes or goes on with `.subLevel'`.
    const std::string at = ordersPath + ": field 'levels[" + std::to_string(pin.id - 1) + "]";
    // Has to come before the indexing below: level 8 reads entry 7, so at least 8 entries are
    // needed.
    if (pin.id > static_cast<int>(orders->size()))
      return Fail(error, at + "': missing; level " + std::to_string(pin.id) + " has a pin in " +
                             std::string(LevelPinTable::kFile));
    const auto& subs = (*orders)[static_cast<size_t>(pin.id - 1)].subLevel;
    // Extra tiers in the orders are accepted; only fewer than the pin has is a mistake.
    if (subs.size() < pin.tiers.size())
      return Fail(error, at + ".subLevel': " + std::to_string(subs.size()) +
                             " tiers where the pin has " + std::to_string(pin.tiers.size()));
  }
  // Every ordered item is a template that exists.
  for (size_t l = 0; l < orders->size(); ++l)
    for (size_t t = 0; t < (*orders)[l].subLevel.size(); ++t) {
      const auto& counts = (*orders)[l].subLevel[t].customerCount;
      for (size_t c = 0; c < counts.size(); ++c)
        for (size_t i = 0; i < counts[c].order.size(); ++i) {
          // The loops run over the orders themselves, so items of levels without a pin are checked
          // too.
          const std::string& item = counts[c].order[i].item.name;
          if (!files::Exists(TemplateFile(contentDir, item)))
            return Fail(error, ordersPath + ": field 'levels[" + std::to_string(l) + "].subLevel[" +
                                   std::to_string(t) + "].customerCount[" + std::to_string(c) +
                                   "].order[" + std::to_string(i) + "].item': no template \"" +
                                   item + "\"");
        }
    }

  // Kitchen scenes: seats, exit layers, figures and their order bubbles.
  std::error_code ec;
  std::vector<std::string> sceneFiles;
  // With the error code passed in, a folder that cannot be opened gives an empty range instead of
  // an exception.
  for (const auto& entry :
       std::filesystem::directory_iterator(files::Join(contentDir, "scenes"), ec))
    if (entry.path().extension() == ".json") sceneFiles.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the same mistake come up first on every machine.
  std::sort(sceneFiles.begin(), sceneFiles.end());
  for (const std::string& name : sceneFiles) {
    // A scene that is not JSON is the scene checks' to report.
    auto scene = content_walk::Document::Open(contentDir, "scenes/" + name);
    if (!scene) continue;
    const Kitchen kitchen = KitchenOfScene(std::filesystem::path(name).stem().string());
    const size_t longest = LongestOrder(*orders, *pins, kitchen);
    // An object without a CustomerController counts as sound, so a scene that has none passes.
    const bool sound = scene->Walk([&](const content_walk::Object& object) {
      auto controller = object.FindComponent("CustomerController");
      return !controller ||
             CheckCustomers(contentDir, controller->fields, longest, ordersPath, error);
    });
    if (!sound) return false;
  }
  return true;
}

}  // namespace

void RegisterShiftContentChecks() {
  ContentCheckers::Add("shift", CheckShiftData);
}

namespace {
// The comma expression runs the registration and yields true, so initialising this constant is
// what adds the check.
[[maybe_unused]] const bool kRegistered = (RegisterShiftContentChecks(), true);
}

}  // namespace ks
