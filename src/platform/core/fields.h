#pragma once
// Designer fields: how a component tells the scene loader what it can be set up with.
//
// A component declares every designer field once:
//
//   void DeclareFields(ks::FieldVisitor& v) override {
//     v("speed", speed);          // bool, integers, float, double, text, enums
//     v("items", items);          // std::vector<T> of anything supported
//     v("tier", tier);            // a nested record: a struct with void Fields(FieldVisitor&)
//     v("target", target);        // Ref<GameObject>, or Ref<T> of a component type
//     v("prefab", prefab);        // TemplateRef: a file in content/templates/
//     v("icon", icon);            // SpriteRef / AudioClipRef / FontRef: named assets
//     v("onClick", onClick);      // EventList: designer calls by method name
//   }
//
// The same declaration serves three passes: reading a scene file into the component, writing a
// live component out (to copy an object), and validating a file without touching the component.
// A field missing from the file keeps its C++ default. A key in the file that no field declares
// is an error, as is a value of the wrong kind.
//
// Enums are read by name or by number once their names are declared next to the enum, at
// namespace scope in the enum's own namespace:
//
//   enum class Difficulty { Easy = 1, Normal = 2, Hard = 3 };
//   KS_ENUM_NAMES(Difficulty, {{"Easy", Difficulty::Easy}, {"Normal", Difficulty::Normal},
//                              {"Hard", Difficulty::Hard}})
#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

// ---- enums ----

/// The declared names of an enum, as (name, value) pairs in declaration order.
using EnumNameList = std::vector<std::pair<std::string, int64_t>>;

template <class E>
EnumNameList MakeEnumNames(std::initializer_list<std::pair<std::string_view, E>> names) {
  EnumNameList out;
  for (auto& [name, value] : names)
    out.emplace_back(std::string(name), static_cast<int64_t>(value));
  return out;
}

/// Declares the names of an enum for the scene files (see the top of this file). The function
/// is found by argument-dependent lookup, so the macro goes in the enum's namespace.
#define KS_ENUM_NAMES(Enum, ...)                                                    \
  [[maybe_unused]] inline const ::ks::EnumNameList& KsEnumNames(Enum*) {            \
    static const ::ks::EnumNameList names = ::ks::MakeEnumNames<Enum>(__VA_ARGS__); \
    return names;                                                                   \
  }

namespace detail {
template <class E>
concept HasEnumNames = requires(E* e) {
  { KsEnumNames(e) } -> std::convertible_to<const EnumNameList&>;
};
}  // namespace detail

/// The declared names of enum E, or nullptr when none were declared (numbers only then).
template <class E>
const EnumNameList* EnumNamesOf() {
  if constexpr (detail::HasEnumNames<E>)
    return &KsEnumNames(static_cast<E*>(nullptr));
  else
    return nullptr;
}

/// The declared name of an enum value, or its number as text.
template <class E>
std::string EnumName(E value) {
  if (const EnumNameList* names = EnumNamesOf<E>())
    for (auto& [name, v] : *names)
      if (v == static_cast<int64_t>(value)) return name;
  return std::to_string(static_cast<int64_t>(value));
}

// ---- templates and named assets ----

/// A template object (a file content/templates/NAME.json), instantiated at run time. Empty when
/// the designer left it unset.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

/// Which names are valid assets of each kind ("sprite", "audio", "font", ...). The presentation
/// layer registers each kind with a function that lists the kind's names in a content folder;
/// a scene naming an asset that is not listed fails to load. Main thread only.
class AssetCatalog {
 public:
  using Lister = std::function<std::vector<std::string>(const std::string& contentDir)>;
  /// Registers (or replaces) how the names of `kind` are found in a content folder.
  static void RegisterKind(std::string kind, Lister lister);
  /// Registers a fixed set of names for `kind`, whatever the content folder (tests, built-ins).
  static void RegisterNames(std::string kind, std::vector<std::string> names);
  static void UnregisterKind(std::string_view kind);
  static bool HasKind(std::string_view kind);
  /// The names of `kind` in `contentDir`, or nullopt when the kind is not registered.
  static std::optional<std::vector<std::string>> Names(std::string_view kind,
                                                       const std::string& contentDir);
};

/// A named asset of kind `Kind` (a tag type with `static constexpr std::string_view kAssetKind`).
template <class Kind>
struct AssetRef {
  static constexpr std::string_view kKind = Kind::kAssetKind;
  std::string name;
  bool empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const AssetRef&) const = default;
};

struct SpriteAsset {
  static constexpr std::string_view kAssetKind = "sprite";
};
struct AudioClipAsset {
  static constexpr std::string_view kAssetKind = "audio";
};
struct FontAsset {
  static constexpr std::string_view kAssetKind = "font";
};
using SpriteRef = AssetRef<SpriteAsset>;
using AudioClipRef = AssetRef<AudioClipAsset>;
using FontRef = AssetRef<FontAsset>;

// ---- designer event lists ----

/// One call of a designer event list: a method by name on a component of the target object.
struct EventCall {
  Ref<GameObject> target;
  /// The component's type name; empty = the first component of the target declaring `method`.
  std::string component;
  std::string method;
  MethodArg argument;  ///< none, int, float, bool, text or an object reference
};

/// A designer event list (a button's click list, a tutorial step's calls), called in order.
/// Each method was checked to exist, with a fitting argument, when the scene loaded.
class EventList {
 public:
  std::vector<EventCall> calls;

  /// Calls every entry in order. An entry whose target has been destroyed is skipped. The list
  /// may change (or its owner die) during a call: the calls made are those listed at the start.
  void Invoke() const;
  void Add(EventCall call) { calls.push_back(std::move(call)); }
  bool empty() const { return calls.empty(); }
  size_t size() const { return calls.size(); }
  /// The component an entry would call now, or nullptr.
  static Component* FindReceiver(const EventCall& call);
};

// ---- the visitor ----

/// The range a number field accepts (each component of a Vec2, Vec3 or list of numbers).
struct Range {
  double min;
  double max;
};

/// How the entries of a list of records are named in errors: `kind` and the entry's `key`
/// text ("sprite 'Donut': field 'size': ..."), or its position when it has none ("layer 2").
struct EntryNames {
  std::string_view kind;
  std::string_view key;  ///< empty: entries are named by position
};

/// What a reference field accepts.
struct RefQuery {
  enum class Kind { GameObject, Component, Any } kind = Kind::Any;
  std::string_view typeName;                 ///< for messages: "GameObject", "Text", ...
  bool (*matches)(const Object*) = nullptr;  ///< whether an object fits the field's type
};

/// Resolves references, templates and assets for a visitor; the scene loader provides one per
/// file. Without a context, a visitor rejects non-empty references and accepts any template or
/// asset name.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// Reads a reference. On success sets `target` (it may stay null while only validating) and
  /// returns true; otherwise sets `error` ("no object with id 7 in the file").
  virtual bool ReadRef(const nlohmann::json& value, const RefQuery& query, Object*& target,
                       std::string& error) = 0;
  /// Writes a reference to a live object (null writes null).
  virtual void WriteRef(const Object* target, nlohmann::json& out) = 0;
  virtual bool CheckTemplate(const std::string& name, std::string& error) = 0;
  virtual bool CheckAsset(std::string_view kind, const std::string& name, std::string& error) = 0;
};

class FieldVisitor {
 public:
  enum class Mode {
    Read,      ///< set fields from JSON
    Write,     ///< write fields to JSON
    Validate,  ///< check JSON against the fields; the object is not changed
  };

  /// A reading or validating visitor over the JSON object `source`.
  FieldVisitor(Mode mode, const nlohmann::json& source, FieldContext* context = nullptr);
  /// The visitor keeps a pointer to its source: it must outlive the visitor.
  FieldVisitor(Mode mode, const nlohmann::json&& source, FieldContext* context = nullptr) = delete;
  /// A writing visitor that fills `out` with a JSON object.
  explicit FieldVisitor(nlohmann::json& out, FieldContext* context = nullptr);
  ~FieldVisitor();
  FieldVisitor(const FieldVisitor&) = delete;
  FieldVisitor& operator=(const FieldVisitor&) = delete;

  /// Declares one field. Validating works on a copy of the field, so the object is unchanged.
  template <class T>
  void operator()(std::string_view name, T& value) {
    if (!EnterField(name)) return;
    if constexpr (std::is_copy_constructible_v<T>) {
      if (mode_ == Mode::Validate) {
        T scratch = value;
        Value(scratch);
        LeaveField();
        return;
      }
    }
    Value(value);
    LeaveField();
  }

  /// Declares a number field (or a Vec2, Vec3 or list of numbers) that must lie in `range`.
  template <class T>
  void operator()(std::string_view name, T& value, Range range) {
    (*this)(name, value);
    if (reading() && ok()) CheckRange(name, value, range);
  }
  /// Declares a list of records whose entries errors name by `names`.
  template <class T>
  void operator()(std::string_view name, std::vector<T>& list, EntryNames names) {
    entryNames_ = names;
    (*this)(name, list);
    entryNames_ = {};
  }
  /// Declares a field the file must give ("field 'name': missing" when it does not).
  template <class T, class... Rule>
  void Required(std::string_view name, T& value, Rule... rule) {
    if (reading() && ok() && !Has(name)) FailField(name, "missing");
    (*this)(name, value, rule...);
  }
  /// Whether the record being read gives this field.
  bool Has(std::string_view name) const;
  /// Reports an error at a field of the current record (a rule between fields, a value out of
  /// what the game can use), in the same shape as a value of the wrong kind.
  void FailField(std::string_view name, std::string message);

  Mode mode() const { return mode_; }
  bool reading() const { return mode_ != Mode::Write; }
  bool writing() const { return mode_ == Mode::Write; }
  bool ok() const;
  /// The first error, as "field 'items[2].name': expected text".
  const std::string& error() const;
  /// Ends a read: reports keys of the source object that no field declared. Returns ok().
  bool Finish();
  FieldContext* context() const { return context_; }

  // ---- building blocks, for field types of your own ----
  /// Moves to the named field. Reading: false when it is absent (keep the default) or after an
  /// error. Writing: creates it.
  bool EnterField(std::string_view name);
  void LeaveField();
  /// Reports an error at the current field; the first error wins and stops the visit.
  void Fail(std::string message);

  void Value(bool& v);
  void Value(int8_t& v) { Integer(v); }
  void Value(int16_t& v) { Integer(v); }
  void Value(int32_t& v) { Integer(v); }
  void Value(int64_t& v) { Integer(v); }
  void Value(uint8_t& v) { Integer(v); }
  void Value(uint16_t& v) { Integer(v); }
  void Value(uint32_t& v) { Integer(v); }
  void Value(float& v);
  void Value(double& v);
  void Value(std::string& v);
  void Value(Vec2& v);
  void Value(Vec3& v);
  void Value(Color& v);
  void Value(TemplateRef& v);
  void Value(EventList& v);
  template <class Kind>
  void Value(AssetRef<Kind>& v) {
    AssetValue(v.name, AssetRef<Kind>::kKind);
  }
  template <class E>
  requires std::is_enum_v<E>
  void Value(E& v) {
    int64_t n = static_cast<int64_t>(v);
    EnumValue(n, EnumNamesOf<E>());
    if (reading()) v = static_cast<E>(n);
  }
  template <class U>
  void Value(Ref<U>& v) {
    RefQuery q;
    if constexpr (std::is_same_v<U, GameObject>) {
      q.kind = RefQuery::Kind::GameObject;
      q.typeName = "GameObject";
    } else if constexpr (std::is_base_of_v<Component, U>) {
      q.kind = RefQuery::Kind::Component;
      if constexpr (requires { U::kTypeName; })
        q.typeName = U::kTypeName;
      else
        q.typeName = "component";
    } else {
      q.kind = RefQuery::Kind::Any;
      q.typeName = "object";
    }
    q.matches = +[](const Object* o) { return dynamic_cast<const U*>(o) != nullptr; };
    Object* target = v.get();
    RefValue(target, q);
    if (reading()) v = Ref<U>(dynamic_cast<U*>(target));
  }
  template <class T>
  void Value(std::vector<T>& v) {
    const EntryNames names = std::exchange(entryNames_, EntryNames{});
    size_t n = v.size();
    if (!BeginArray(n)) return;
    if (reading()) {
      v.clear();
      v.resize(n);
    }
    for (size_t i = 0; i < n && ok(); ++i) {
      EnterIndex(i, names);
      if constexpr (std::is_same_v<T, bool>) {
        bool b = v[i];
        Value(b);
        v[i] = b;
      } else {
        Value(v[i]);
      }
      LeaveIndex();
    }
  }
  /// A nested record: any type with `void Fields(FieldVisitor&)`.
  template <class T>
  requires requires(T& t, FieldVisitor& fv) { t.Fields(fv); }
  void Value(T& v) {
    if (!BeginRecord()) return;
    v.Fields(*this);
    EndRecord();
  }
  /// A record whose fields are declared by a free function `void Fields(FieldVisitor&, T&)`
  /// in the type's namespace (a type that belongs to a part which does not know the visitor).
  template <class T>
  requires(!requires(T & t, FieldVisitor& fv) { t.Fields(fv); }) &&
      requires(T& t, FieldVisitor& fv) {
    Fields(fv, t);
  }
  void Value(T& v) {
    if (!BeginRecord()) return;
    Fields(*this, v);
    EndRecord();
  }
  /// An optional value: null or absent is none.
  template <class T>
  void Value(std::optional<T>& v) {
    const nlohmann::json* node = writing() ? nullptr : Current();
    if (writing()) {
      if (v) {
        Value(*v);
      } else {
        WriteNull();
      }
      return;
    }
    if (IsNull(node)) {
      v.reset();
      return;
    }
    T value = v.value_or(T{});
    Value(value);
    if (ok()) v = std::move(value);
  }

  /// Arrays: reading, `count` receives the length; writing, it gives it. False on error.
  bool BeginArray(size_t& count);
  void EnterIndex(size_t i, EntryNames names = {});
  void LeaveIndex();
  /// Records: the current value must be a JSON object (reading); unknown keys are reported at
  /// EndRecord.
  bool BeginRecord();
  void EndRecord();

  /// The JSON value at the current position (reading), or nullptr.
  const nlohmann::json* Current() const;
  /// The JSON value to fill at the current position (writing), or nullptr.
  nlohmann::json* CurrentOut();

 private:
  template <class I>
  void Integer(I& v) {
    int64_t n = static_cast<int64_t>(v);
    IntValue(n, static_cast<int64_t>(std::numeric_limits<I>::min()),
             static_cast<int64_t>(std::numeric_limits<I>::max()));
    if (reading()) v = static_cast<I>(n);
  }
  void IntValue(int64_t& v, int64_t min, int64_t max);
  void CheckNumber(std::string_view name, double value, Range range, std::string_view part);
  template <class T>
  void CheckRange(std::string_view name, const T& value, Range range) {
    if constexpr (std::is_arithmetic_v<T>) {
      CheckNumber(name, static_cast<double>(value), range, {});
    } else if constexpr (std::is_same_v<T, Vec2>) {
      CheckNumber(name, value.x, range, ".x");
      CheckNumber(name, value.y, range, ".y");
    } else if constexpr (std::is_same_v<T, Vec3>) {
      CheckNumber(name, value.x, range, ".x");
      CheckNumber(name, value.y, range, ".y");
      CheckNumber(name, value.z, range, ".z");
    } else {
      for (size_t i = 0; i < value.size() && ok(); ++i)
        CheckNumber(name, static_cast<double>(value[i]), range, "[" + std::to_string(i) + "]");
    }
  }
  static bool IsNull(const nlohmann::json* node);
  void WriteNull();
  void EnumValue(int64_t& v, const EnumNameList* names);
  void AssetValue(std::string& name, std::string_view kind);
  void RefValue(Object*& target, const RefQuery& query);
  // One entry of an event list (Value(EventList&)).
  void WriteEventCall(EventCall& call);
  void ReadEventCall(EventCall& call);
  std::optional<MethodArgKind> EventMethodKind(const EventCall& call, GameObject& target);
  void ReadEventArgument(EventCall& call, std::optional<MethodArgKind> kind);

  struct State;
  Mode mode_;
  FieldContext* context_;
  EntryNames entryNames_{};  // for the list being declared
  std::unique_ptr<State> state_;
};

}  // namespace ks
