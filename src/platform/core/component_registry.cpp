/*
 * Keeps one process-wide map from type name to factory, which Register fills and the other calls
 * read. The first registration of a name wins; a later one is refused and its name goes to a
 * separate list.
 */
#include "platform/core/component_registry.h"

#include <algorithm>
#include <map>

namespace ks {

namespace {
struct Registry {
  // std::less<> lets the lookups take a string_view without building a string.
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  std::vector<std::string> duplicates;
};
// Built on first use: registrations run during static initialisation, in any order.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

bool ComponentRegistry::Register(std::string_view typeName, Factory factory) {
  Registry& r = TheRegistry();
  if (r.factories.contains(typeName)) {
    // One entry per refusal: a name registered three times is listed twice.
    r.duplicates.emplace_back(typeName);
    return false;
  }
  r.factories.emplace(std::string(typeName), std::move(factory));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  Registry& r = TheRegistry();
  auto it = r.factories.find(typeName);
  if (it == r.factories.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) {
  return TheRegistry().factories.contains(typeName);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  // std::map iterates in key order, so the names need no sort.
  for (auto& [name, f] : TheRegistry().factories)
    names.push_back(name);
  return names;
}

std::vector<std::string> ComponentRegistry::Duplicates() {
  return TheRegistry().duplicates;
}

}  // namespace ks
