// Content checks of the shift's designer data. The shift itself trusts its data (a tier with no
// customers, an order longer than the bubble, more seats than exit layers would misbehave at
// run time), so every such mistake is caught here, naming the file and the field.
#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/my_constants.h"
#include "game/tiers.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/scene_loader.h"
#include "shift/customer_order_data.h"
#include "shift/shift_content_check.h"

namespace ks {

namespace {

constexpr size_t kExitLayers = 4;  // "CustomerExitLayer1" to "CustomerExitLayer4"

// An unreadable file and malformed JSON both come back as nullopt, so callers cannot tell them
// apart. With exceptions off, the parser signals an error through a discarded value, which has to
// be tested before use.
std::optional<nlohmann::json> ReadJson(const std::string& path) {
  auto text = files::ReadAll(path);
  if (!text) return std::nullopt;
  auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false,
                                    /*ignore_comments=*/true);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

std::string TemplateFile(const std::string& contentDir, const std::string& name) {
  return files::Join(files::Join(contentDir, "templates"), name + ".json");
}

// Returns the first component of that type, or null. The pointer leads into `object`, so the
// parsed document must outlive it.
const nlohmann::json* FindComponent(const nlohmann::json& object, std::string_view type) {
  auto it = object.find("components");
  if (it == object.end() || !it->is_array()) return nullptr;
  for (const auto& c : *it)
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

const nlohmann::json& FieldsOf(const nlohmann::json& component) {
  // Static because the function returns a reference: a component without a "fields" object still
  // yields something valid to read, and its fields then count as absent.
  static const nlohmann::json empty = nlohmann::json::object();
  auto it = component.find("fields");
  return it != component.end() && it->is_object() ? *it : empty;
}

// Objects of a scene file that carry `type`, with their paths.
void CollectWith(const nlohmann::json& object, std::string_view type, const std::string& path,
                 std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
  if (!object.is_object()) return;
  // The path grows by one name per level, such as "Root/Room/Seats", and goes into error messages.
  // An object without a name shows as "?".
  const std::string here =
      path.empty() ? object.value("name", "?") : path + "/" + object.value("name", "?");
  // The stored pointers lead into the scene's JSON, so the caller keeps that document alive and
  // unchanged while it uses `out`.
  if (const nlohmann::json* c = FindComponent(object, type)) out.emplace_back(here, c);
  if (auto it = object.find("children"); it != object.end() && it->is_array())
    for (const auto& child : *it)
      CollectWith(child, type, here, out);
}

// A missing field and one that is not an array both count as 0, so the caller's size comparisons
// report them without a separate test.
size_t ArraySize(const nlohmann::json& fields, const char* name) {
  auto it = fields.find(name);
  return it != fields.end() && it->is_array() ? it->size() : 0;
}

// The longest order list of the levels played in `kitchen` (every level when None).
size_t LongestOrder(const std::vector<Levels>& orders, const LevelPinTable& pins, Kitchen kitchen) {
  size_t longest = 0;
  for (size_t l = 0; l < orders.size(); ++l) {
    // Pins are looked up by level number from 1, while the list counts from 0: index 6 is level 7.
    const LevelPin* pin = pins.Find(static_cast<int>(l) + 1);
    // A level without a pin has no known kitchen, so it counts for every kitchen rather than being
    // left out.
    if (kitchen != Kitchen::None && pin && pin->kitchen != kitchen) continue;
    for (const auto& tier : orders[l].subLevel)
      for (const auto& customer : tier.customerCount)
        longest = std::max(longest, customer.order.size());
  }
  return longest;
}

// A scene whose name matches none of the four kitchens gives None, and LongestOrder then measures
// the orders of all levels, the strictest demand on its figures.
Kitchen KitchenOfScene(const std::string& scene) {
  for (Kitchen k : {Kitchen::DonutGP, Kitchen::BurgerGP, Kitchen::BreakfastGP, Kitchen::SteakGP})
    if (KitchenSceneName(k) == scene) return k;
  return Kitchen::None;
}

// Stops at the first mistake and returns false with the text in `error`. The order matters: pins
// and orders are loaded first because the scene checks need both to know how many order slots a
// figure must have.
bool CheckShiftData(const std::string& contentDir, std::string& error) {
  auto pins = LevelPinTable::Load(contentDir, error);
  if (!pins) return false;
  const std::string ordersPath = files::Join(contentDir, CustomerOrderData::kDefaultFile);
  auto orders = LoadCustomerOrders(ordersPath, error);
  if (!orders) return false;

  // Every tier a pin can offer needs its customers.
  for (const LevelPin& pin : pins->levels) {
    // Messages use the position in the file, so the pin with id 7 is reported as levels[6].
    const std::string at = ordersPath + ": field 'levels[" + std::to_string(pin.id - 1) + "]";
    // This bound has to be tested before the list is indexed with pin.id - 1 below.
    if (pin.id > static_cast<int>(orders->size()))
      return Fail(error, at + "': missing; level " + std::to_string(pin.id) + " has a pin in " +
                             std::string(LevelPinTable::kFile));
    const auto& subs = (*orders)[static_cast<size_t>(pin.id - 1)].subLevel;
    // Only a shortage is a mistake; a level may hold more tiers than its pin offers.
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
          const std::string& item = counts[c].order[i].item.name;
          // Looks for the file templates/<item>.json under the content folder; only its existence
          // is tested here, not what it contains.
          if (!files::Exists(TemplateFile(contentDir, item)))
            return Fail(error, ordersPath + ": field 'levels[" + std::to_string(l) + "].subLevel[" +
                                   std::to_string(t) + "].customerCount[" + std::to_string(c) +
                                   "].order[" + std::to_string(i) + "].item': no template \"" +
                                   item + "\"");
        }
    }

  // Kitchen scenes: seats, exit layers, figures and their order bubbles.
  const std::string scenes = files::Join(contentDir, "scenes");
  std::error_code ec;
  std::vector<std::string> sceneFiles;
  // With the error code passed in, a scenes folder that cannot be opened gives an empty loop
  // instead of an exception, and no scene is then checked.
  for (const auto& entry : std::filesystem::directory_iterator(scenes, ec))
    if (entry.path().extension() == ".json") sceneFiles.push_back(entry.path().string());
  // Directory order is unspecified. Sorting makes the same content report the same first mistake
  // on every machine.
  std::sort(sceneFiles.begin(), sceneFiles.end());
  for (const std::string& path : sceneFiles) {
    auto scene = ReadJson(path);
    if (!scene || !scene->contains("objects")) continue;  // the scene checks report it
    std::vector<std::pair<std::string, const nlohmann::json*>> controllers;
    for (const auto& object : (*scene)["objects"])
      CollectWith(object, "CustomerController", "", controllers);
    // The scene's file name without its extension decides the kitchen, and so which levels' orders
    // its figures must be able to show.
    const Kitchen kitchen = KitchenOfScene(std::filesystem::path(path).stem().string());
    const size_t longest = LongestOrder(*orders, *pins, kitchen);
    for (const auto& [objectPath, component] : controllers) {
      const nlohmann::json& f = FieldsOf(*component);
      const std::string at = path + ": " + objectPath + ": CustomerController field '";
      const size_t seats = ArraySize(f, "availableSeatForCustomers");
      if (seats == 0) return Fail(error, at + "availableSeatForCustomers': no seats");
      // Seats and positions must match one to one, so a surplus of positions fails just as a
      // shortage does.
      if (ArraySize(f, "seatPositions") != seats)
        return Fail(error, at + "seatPositions': " + std::to_string(ArraySize(f, "seatPositions")) +
                               " positions for " + std::to_string(seats) + " seats");
      // Each seat needs an exit layer of its own: four seats pass, five fail.
      if (seats > kExitLayers)
        return Fail(error, at + "availableSeatForCustomers': " + std::to_string(seats) +
                               " seats but only " + std::to_string(kExitLayers) + " exit layers");
      const size_t figures = ArraySize(f, "CustomerList");
      // There must be at least as many figures as seats, so that every seat can have a different
      // one. Since seats is at least 1 here, CustomerList is also known to exist and not to be
      // empty from this point on.
      if (figures < seats)
        return Fail(error, at + "CustomerList': " + std::to_string(figures) + " figures for " +
                               std::to_string(seats) + " seats");
      for (size_t i = 0; i < figures; ++i) {
        const auto& name = f["CustomerList"][i];
        const std::string fat = at + "CustomerList[" + std::to_string(i) + "]': ";
        if (!name.is_string()) return Fail(error, fat + "expected a template name");
        // The figure's JSON lives for this pass of the loop only; `customer` and `cf` point into
        // it and must not be kept longer.
        auto figure = ReadJson(TemplateFile(contentDir, name.get<std::string>()));
        if (!figure) return Fail(error, fat + "no template \"" + name.get<std::string>() + "\"");
        const nlohmann::json* customer = FindComponent(*figure, "Customer");
        if (!customer)
          return Fail(error, fat + "template \"" + name.get<std::string>() + "\" has no Customer");
        const nlohmann::json& cf = FieldsOf(*customer);
        // The third figure, i = 2, must have id 3. A missing id reads as 0 and therefore always
        // fails, since positions start at 1.
        if (cf.value("id", 0) != static_cast<int>(i) + 1)
          return Fail(error, fat + "its Customer id is " + std::to_string(cf.value("id", 0)) +
                                 ", not " + std::to_string(i + 1) +
                                 " (ids are positions in the list from 1)");
        const size_t slots = ArraySize(cf, "OrderedProductHolders");
        // The longest order of this kitchen must fit every figure, because any of them may be
        // given it: with a longest order of 3, a figure with 2 slots fails and one with 4 passes.
        if (slots < longest)
          return Fail(error, fat + "template \"" + name.get<std::string>() + "\" has " +
                                 std::to_string(slots) +
                                 " order slots (field 'OrderedProductHolders') but an order of " +
                                 std::to_string(longest) + " items is in " + ordersPath);
      }
      // This list is optional. When present, each entry must be a string that also stands in
      // CustomerList; indexing that field on a const object is valid only because the figure count
      // above proved it is there.
      auto outside = f.find("CustomersOutsideList");
      if (outside != f.end() && outside->is_array())
        for (size_t i = 0; i < outside->size(); ++i)
          if (!(*outside)[i].is_string() ||
              std::find(f["CustomerList"].begin(), f["CustomerList"].end(), (*outside)[i]) ==
                  f["CustomerList"].end())
            return Fail(error, at + "CustomersOutsideList[" + std::to_string(i) +
                                   "]': not a figure of CustomerList");
    }
  }
  return true;
}

}  // namespace

void RegisterShiftContentChecks() {
  ContentCheckers::Add("shift", CheckShiftData);
}

namespace {
// Initialising this constant registers the checks at program start, with no call from elsewhere.
// The comma expression turns the void call into a value that can be stored.
[[maybe_unused]] const bool kRegistered = (RegisterShiftContentChecks(), true);
}

}  // namespace ks
