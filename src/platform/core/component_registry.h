#pragma once
// Creates components by the type names scene files use.
//
// Each component registers itself in its own .cpp file:
//
//   KS_REGISTER_COMPONENT(Spinner);
//
// The class must carry KS_COMPONENT(Spinner) (which gives it its type name) and be default
// constructible. Registration happens while the program starts; the layers build as object
// libraries so no registration is dropped by the linker.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace ks {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  /// Registers a type name. A second registration of the same name is refused (false) and
  /// remembered, so that content checks can report it.
  static bool Register(std::string_view typeName, Factory factory);
  /// A new component of that type, or nullptr when the name is unknown.
  static std::unique_ptr<Component> Create(std::string_view typeName);
  static bool Has(std::string_view typeName);
  /// Every registered type name, sorted.
  static std::vector<std::string> Names();
  /// Names that were registered more than once.
  static std::vector<std::string> Duplicates();
};

#define KS_REGISTRY_CONCAT_(a, b) a##b
#define KS_REGISTRY_CONCAT(a, b) KS_REGISTRY_CONCAT_(a, b)

/// Registers component class `Type` under its KS_COMPONENT type name. Use at namespace scope in
/// the component's .cpp file.
#define KS_REGISTER_COMPONENT(Type)                                                \
  namespace {                                                                      \
  [[maybe_unused]] const bool KS_REGISTRY_CONCAT(ksRegistered_, __COUNTER__) =     \
      ::ks::ComponentRegistry::Register(Type::kTypeName,                           \
                                        []() -> std::unique_ptr<::ks::Component> { \
                                          return std::make_unique<Type>();         \
                                        });                                        \
  }                                                                                \
  static_assert(true, "")

}  // namespace ks
