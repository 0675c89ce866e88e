/*
 * Moves values between C++ fields and a JSON tree, in either direction through the same calls. A
 * stack of frames marks the current node: EnterField and EnterIndex push, LeaveField and
 * LeaveIndex pop, and the Value overloads act on the top. The first failure is kept with its field
 * path and later Value calls do nothing, so a caller may test for errors at the end. EndRecord
 * must follow the record's last field, as it reports keys that no field asked for. Event lists and
 * the catalogue of asset names are handled here too.
 */
#include "platform/core/fields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/base/engine_log.h"

namespace ks {

using nlohmann::json;

// ---- AssetCatalog ----

namespace {
std::map<std::string, AssetCatalog::Lister, std::less<>>& AssetKinds() {
  static std::map<std::string, AssetCatalog::Lister, std::less<>> kinds;
  return kinds;
}
}  // namespace

void AssetCatalog::RegisterKind(std::string kind, Lister lister) {
  AssetKinds()[std::move(kind)] = std::move(lister);
}

// Wraps a fixed list as a lister: the closure owns the names, ignores the content folder and
// returns a copy on each call.
void AssetCatalog::RegisterNames(std::string kind, std::vector<std::string> names) {
  RegisterKind(std::move(kind), [names = std::move(names)](const std::string&) { return names; });
}

void AssetCatalog::UnregisterKind(std::string_view kind) {
  auto& kinds = AssetKinds();
  if (auto it = kinds.find(kind); it != kinds.end()) kinds.erase(it);
}

bool AssetCatalog::HasKind(std::string_view kind) {
  return AssetKinds().contains(kind);
}

// Runs the lister anew on each call. No value means the kind is unknown or its lister is empty; an
// empty vector means a known kind that has no names.
std::optional<std::vector<std::string>> AssetCatalog::Names(std::string_view kind,
                                                            const std::string& contentDir) {
  auto& kinds = AssetKinds();
  auto it = kinds.find(kind);
  if (it == kinds.end() || !it->second) return std::nullopt;
  return it->second(contentDir);
}

// ---- EventList ----

Component* EventList::FindReceiver(const EventCall& call) {
  // With a component name, the receiver is the first component of that type not being destroyed,
  // even if it lacks the method. Without one, it is the first such component whose method table
  // has the method.
  GameObject* target = call.target.get();
  if (!target) return nullptr;
  for (auto& c : target->components()) {
    if (c->IsDestroying()) continue;
    if (!call.component.empty()) {
      if (c->TypeName() == call.component) return c.get();
    } else if (c->methods().Find(call.method)) {
      return c.get();
    }
  }
  return nullptr;
}

void EventList::Invoke() const {
  // A call may destroy the list's owner or edit the list: walk a copy.
  std::vector<EventCall> snapshot = calls;
  for (const EventCall& call : snapshot) {
    // Tested when its turn comes, as an earlier call of this walk may have destroyed the target. A
    // bad entry is logged and passed over; those after it still run.
    if (!call.target) {
      engine_log::Warn("event list: the target of '" + call.method + "' is gone; skipped");
      continue;
    }
    Component* receiver = FindReceiver(call);
    if (!receiver) {
      engine_log::Error("event list: no component of '" + call.target->Path() + "' takes '" +
                        call.method + "'");
      continue;
    }
    receiver->CallMethod(call.method, call.argument);
  }
}

// ---- FieldVisitor ----

struct FieldVisitor::State {
  // One level of the walk: the JSON node it stands on and how an error names it. The root frame
  // has an empty label.
  struct Frame {
    json* node = nullptr;  // const while reading
    std::string label;     // "speed", "[2]", ...
    bool record = false;
    std::vector<std::string> seen;  // record keys declared so far (reading)
    std::string entry;              // a named list entry: "sprite 'Donut'"
  };
  std::vector<Frame> stack;
  std::string error;
  bool failed = false;

  Frame& top() { return stack.back(); }
  // The field path after the innermost named entry ("items[2].name").
  std::string Path() const {
    std::string path;
    // Starts at 1 to pass over the root. With the frames "sprites", "[0]" (entry "sprite 'Donut'")
    // and "size", the entry clears "sprites" and the path is just "size".
    for (size_t i = 1; i < stack.size(); ++i) {
      if (!stack[i].entry.empty()) {
        path.clear();
        continue;
      }
      const std::string& l = stack[i].label;
      if (!path.empty() && l.front() != '[') path += '.';
      path += l;
    }
    return path;
  }
  // The named entries around the current place ("backdrop 'DonutGP': layer 2: "), or "".
  std::string Entries() const {
    std::string out;
    for (size_t i = 1; i < stack.size(); ++i)
      if (!stack[i].entry.empty()) out += stack[i].entry + ": ";
    return out;
  }
  // Only the first failure is kept. Inside a named entry the text reads "sprite 'Donut': field
  // 'size': expected a number"; with an empty path the field part is left out.
  void Fail(std::string message) {
    if (failed) return;
    failed = true;
    std::string path = Path();
    error = Entries() + (path.empty() ? std::move(message) : "field '" + path + "': " + message);
  }
};

// A const source cannot be written, so Write turns into Read. The const_cast below depends on it:
// WriteNull and the writing branches must not run on this tree.
FieldVisitor::FieldVisitor(Mode mode, const json& source, FieldContext* context)
    : mode_(mode == Mode::Write ? Mode::Read : mode),
      context_(context),
      state_(std::make_unique<State>()) {
  state_->stack.push_back({const_cast<json*>(&source), {}, true, {}, {}});
  // Null passes as a record without fields: EnterField finds nothing in it and the targets keep
  // their values.
  if (!source.is_object() && !source.is_null()) Fail("fields: expected an object");
}

FieldVisitor::FieldVisitor(json& out, FieldContext* context)
    : mode_(Mode::Write), context_(context), state_(std::make_unique<State>()) {
  // An object handed in keeps its keys, and fields written later replace only their own.
  if (!out.is_object()) out = json::object();
  state_->stack.push_back({&out, {}, true, {}, {}});
}

FieldVisitor::~FieldVisitor() = default;

bool FieldVisitor::ok() const {
  return !state_->failed;
}
const std::string& FieldVisitor::error() const {
  return state_->error;
}

void FieldVisitor::Fail(std::string message) {
  state_->Fail(std::move(message));
}

// Does not mark the name as seen, so a key that is only tested here still counts as unknown in
// EndRecord.
bool FieldVisitor::Has(std::string_view name) const {
  const json* node = state_->stack.back().node;
  return node && node->is_object() && node->contains(name);
}

// Reports against a field that is not entered at the moment: a frame with its name but no node is
// pushed just long enough for Fail to build the path.
void FieldVisitor::FailField(std::string_view name, std::string message) {
  if (state_->failed) return;
  state_->stack.push_back({nullptr, std::string(name), false, {}, {}});
  state_->Fail(std::move(message));
  state_->stack.pop_back();
}

void FieldVisitor::CheckNumber(std::string_view name, double value, Range range,
                               std::string_view part) {
  // The bounds are inclusive, and NaN fails both comparisons, so it is refused as well.
  if (state_->failed || (value >= range.min && value <= range.max)) return;
  auto text = [](double d) { return fmt::format("{}", d); };
  FailField(std::string(name) + std::string(part),
            text(value) + " is out of range (" + text(range.min) + " to " + text(range.max) + ")");
}

bool FieldVisitor::IsNull(const json* node) {
  return !node || node->is_null();
}

void FieldVisitor::WriteNull() {
  if (!state_->failed) *state_->top().node = nullptr;
}

const json* FieldVisitor::Current() const {
  return state_->stack.empty() ? nullptr : state_->stack.back().node;
}
json* FieldVisitor::CurrentOut() {
  return writing() ? state_->top().node : nullptr;
}

// True means a frame was pushed and the caller owes a LeaveField. After false it must not call
// that, or the enclosing frame would be popped. While reading, false without a failure means the
// key is absent and the target keeps its value.
bool FieldVisitor::EnterField(std::string_view name) {
  if (state_->failed) return false;
  State::Frame& f = state_->top();
  if (writing()) {
    // Makes the key when missing. The child's address holds while siblings are added, because json
    // keeps its objects in a std::map.
    json& child = (*f.node)[std::string(name)];
    state_->stack.push_back({&child, std::string(name), false, {}, {}});
    return true;
  }
  // Noted before the lookup: the list holds what the record declares, whether or not the file has
  // it.
  f.seen.emplace_back(name);
  if (!f.node->is_object()) return false;
  auto it = f.node->find(name);
  if (it == f.node->end()) return false;
  state_->stack.push_back({&*it, std::string(name), false, {}, {}});
  return true;
}

void FieldVisitor::LeaveField() {
  if (state_->stack.size() > 1) state_->stack.pop_back();
}

// While writing, whatever the node held gives way to an empty object. While reading, the seen
// names start afresh, so EndRecord judges by the fields entered after this call.
bool FieldVisitor::BeginRecord() {
  if (state_->failed) return false;
  State::Frame& f = state_->top();
  if (writing()) {
    *f.node = json::object();
  } else if (!f.node->is_object()) {
    Fail("expected an object");
    return false;
  }
  f.record = true;
  f.seen.clear();
  return true;
}

void FieldVisitor::EndRecord() {
  if (state_->failed || writing()) return;
  State::Frame& f = state_->top();
  if (!f.node->is_object()) return;
  // Stops at the first key that was never entered. Keys are walked in sorted order, so with
  // several unknown ones the alphabetically first is reported.
  for (auto it = f.node->begin(); it != f.node->end(); ++it) {
    if (std::find(f.seen.begin(), f.seen.end(), it.key()) != f.seen.end()) continue;
    std::string path = state_->Path();
    // Set here and not through Fail, because the key joins the path: "unknown field
    // 'items[2].sise'" instead of "field 'items[2]': ...".
    state_->failed = true;
    state_->error =
        state_->Entries() + "unknown field '" + (path.empty() ? "" : path + ".") + it.key() + "'";
    return;
  }
}

// The root record gets no BeginRecord or EndRecord from the caller, so its unknown keys are
// checked here, once each entered level has been left.
bool FieldVisitor::Finish() {
  if (state_->stack.size() == 1) EndRecord();
  return ok();
}

// The count goes in while writing and comes out while reading. Writing fills the array to full
// length with nulls first, so the element pointers taken by EnterIndex are not moved by later
// growth.
bool FieldVisitor::BeginArray(size_t& count) {
  if (state_->failed) return false;
  json& node = *state_->top().node;
  if (writing()) {
    node = json::array();
    for (size_t i = 0; i < count; ++i)
      node.push_back(nullptr);
    return true;
  }
  if (!node.is_array()) {
    Fail("expected a list");
    return false;
  }
  count = node.size();
  return true;
}

// The index must be below the count from BeginArray. Given a kind, the frame also gets a name for
// messages: "sprite 0" by position, or "sprite 'Donut'" when the element being read has text under
// the key. While writing, the position is used, as the element is not filled yet.
void FieldVisitor::EnterIndex(size_t i, EntryNames names) {
  json& node = *state_->top().node;
  std::string entry;
  if (!names.kind.empty()) {
    entry = std::string(names.kind) + " " + std::to_string(i);
    if (!writing() && !names.key.empty() && node[i].is_object())
      if (auto it = node[i].find(names.key); it != node[i].end() && it->is_string())
        entry = std::string(names.kind) + " '" + it->get<std::string>() + "'";
  }
  state_->stack.push_back({&node[i], "[" + std::to_string(i) + "]", false, {}, std::move(entry)});
}

void FieldVisitor::LeaveIndex() {
  LeaveField();
}

// ---- values ----

void FieldVisitor::Value(bool& v) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = v;
  } else if (node.is_boolean()) {
    v = node.get<bool>();
  } else {
    Fail("expected true or false");
  }
}

// The range applies to reading only. The target is assigned after every test has passed, so a
// refused value leaves it as it was.
void FieldVisitor::IntValue(int64_t& v, int64_t min, int64_t max) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = v;
    return;
  }
  int64_t n = 0;
  // Tested first because is_number_integer is true for unsigned numbers too. A value above the
  // int64_t maximum would turn negative in the cast.
  if (node.is_number_unsigned()) {
    uint64_t u = node.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      Fail(std::to_string(u) + " is out of range");
      return;
    }
    n = static_cast<int64_t>(u);
  } else if (node.is_number_integer()) {
    n = node.get<int64_t>();
  } else if (node.is_number_float()) {
    // The limit of 9.2e18 lies just under 2^63 (about 9.223e18), so the cast below stays in range.
    // 3.0 becomes 3, while 3.5 and 1e19 are refused.
    double d = node.get<double>();
    // 3.0 is a whole number as far as a designer is concerned.
    if (!std::isfinite(d) || std::floor(d) != d || d < -9.2e18 || d > 9.2e18) {
      Fail("expected a whole number");
      return;
    }
    n = static_cast<int64_t>(d);
  } else {
    Fail("expected a whole number");
    return;
  }
  if (n < min || n > max) {
    Fail(std::to_string(n) + " is out of range (" + std::to_string(min) + " to " +
         std::to_string(max) + ")");
    return;
  }
  v = n;
}

namespace {
// A number a float can hold (a designer's 1e300 is a slip, not infinity).
std::optional<std::string> FloatProblem(double d) {
  if (std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return fmt::format("{} is out of range", d);
}

bool ReadNumber(const json& node, double& out) {
  if (!node.is_number()) return false;
  out = node.get<double>();
  return std::isfinite(out);
}
}  // namespace

void FieldVisitor::Value(double& v) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = v;
  } else if (!ReadNumber(node, v)) {
    Fail("expected a number");
  }
}

void FieldVisitor::Value(float& v) {
  // Uses the double overload for the kind check and narrows afterwards. While writing, the float
  // is stored widened to double, so reading it back gives the same float.
  double d = v;
  Value(d);
  if (reading() && ok()) {
    if (auto problem = FloatProblem(d)) {
      Fail(*problem);
      return;
    }
    v = static_cast<float>(d);
  }
}

void FieldVisitor::Value(std::string& v) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = v;
  } else if (node.is_string()) {
    v = node.get<std::string>();
  } else {
    Fail("expected text");
  }
}

namespace {
// [x, y, z] (fewer entries than `n` are allowed down to `min`; missing ones are 0), or
// {"x": .., "y": ..}. False when the shape is wrong; `problem` is set when a number is too
// large for a float.
bool ReadFloats(const json& node, float* out, size_t n, size_t min, const char* const* names,
                std::optional<std::string>& problem) {
  // False means a wrong kind; true with `problem` set means a number too large for a float. The
  // caller words the two differently, and only the first such number is kept.
  auto read = [&](const json& value, float& into) {
    double d;
    if (!ReadNumber(value, d)) return false;
    if (auto bad = FloatProblem(d)) {
      if (!problem) problem = bad;
      return true;
    }
    into = static_cast<float>(d);
    return true;
  };
  if (node.is_array()) {
    if (node.size() < min || node.size() > n) return false;
    for (size_t i = 0; i < node.size(); ++i)
      if (!read(node[i], out[i])) return false;
    // With n 3 and min 2, [1, 2] gives z 0 whatever z was before.
    for (size_t i = node.size(); i < n; ++i)
      out[i] = 0;
    return true;
  }
  // An object sets only the keys it names: {"z": 4} on (1, 2, 3) gives (1, 2, 4), because the
  // caller fills `out` with the current value first. Names past the first n are refused, so a Vec2
  // takes no "z".
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      size_t i = 0;
      while (i < n && it.key() != names[i])
        ++i;
      if (i == n) return false;
      if (!read(*it, out[i])) return false;
    }
    return true;
  }
  return false;
}
const char* const kXyz[] = {"x", "y", "z"};
}  // namespace

void FieldVisitor::Value(Vec2& v) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = json::array({v.x, v.y});
    return;
  }
  // Read into a local array, so v changes only once the whole value is accepted.
  float f[2] = {v.x, v.y};
  std::optional<std::string> problem;
  if (!ReadFloats(node, f, 2, 2, kXyz, problem)) {
    Fail("expected [x, y]");
    return;
  }
  if (problem) {
    Fail(*problem);
    return;
  }
  v = {f[0], f[1]};
}

void FieldVisitor::Value(Vec3& v) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = json::array({v.x, v.y, v.z});
    return;
  }
  float f[3] = {v.x, v.y, v.z};
  std::optional<std::string> problem;
  if (!ReadFloats(node, f, 3, 2, kXyz, problem)) {
    Fail("expected [x, y, z]");
    return;
  }
  if (problem) {
    Fail(*problem);
    return;
  }
  v = {f[0], f[1], f[2]};
}

namespace {
// Writes `out` only on full success. "#FF8000" gives the bytes 255, 128, 0 and the preset 255, so
// r is 1, g about 0.502, b 0 and a 1.
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned bytes[4] = {0, 0, 0, 255};
  // Each round takes the digit pair at i + 1 and i + 2, behind the '#'. Seven characters give
  // three rounds and nine give four; i / 2 is the channel.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    unsigned b = 0;
    for (size_t k = 1; k <= 2; ++k) {
      char c = s[i + k];
      unsigned d;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d = static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
      b = b * 16 + d;
    }
    bytes[i / 2] = b;
  }
  out = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
  return true;
}
}  // namespace

void FieldVisitor::Value(Color& v) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    // Floats, not "#RRGGBBAA": a copied object keeps its exact colour.
    node = json::array({v.r, v.g, v.b, v.a});
    return;
  }
  const char* expected = "expected [r, g, b, a] (0 to 1) or \"#RRGGBBAA\"";
  if (node.is_string()) {
    if (!ParseHexColor(node.get<std::string>(), v)) Fail(expected);
    return;
  }
  if (!node.is_array() || node.size() < 3 || node.size() > 4) {
    Fail(expected);
    return;
  }
  // A list of three leaves alpha at this 1, not at the alpha v had before.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < node.size(); ++i) {
    double d;
    if (!ReadNumber(node[i], d) || d < 0 || d > 1) {
      Fail(expected);
      return;
    }
    c[i] = static_cast<float>(d);
  }
  v = {c[0], c[1], c[2], c[3]};
}

// A null `names` means that only numbers are written and read. With names, the file may hold a
// name or the number of a declared value.
void FieldVisitor::EnumValue(int64_t& v, const EnumNameList* names) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    if (names)
      for (auto& [name, value] : *names)
        if (value == v) {
          node = name;
          return;
        }
    node = v;
    return;
  }
  // Reads `names` without a null test, so call it only where names is set.
  auto choices = [&] {
    std::string list;
    for (auto& [name, value] : *names)
      list += (list.empty() ? "" : ", ") + name;
    return list;
  };
  if (node.is_string()) {
    std::string text = node.get<std::string>();
    if (names)
      for (auto& [name, value] : *names)
        if (name == text) {
          v = value;
          return;
        }
    Fail(names ? "unknown value '" + text + "': expected one of " + choices()
               : "expected a number");
    return;
  }
  if (names && !node.is_number()) {
    Fail("expected one of " + choices());
    return;
  }
  int64_t n = v;
  // The full range is passed to reuse the whole-number rules (2.0 counts as 2); the list below
  // decides which values are allowed.
  IntValue(n, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  if (!ok()) return;
  if (names && std::none_of(names->begin(), names->end(), [&](auto& p) { return p.second == n; })) {
    Fail(std::to_string(n) + " is not a declared value: expected one of " + choices());
    return;
  }
  v = n;
}

// An empty name is written as null, and null is read as an empty name. Names are checked only when
// there is a context to ask, and a refused one leaves v unchanged.
void FieldVisitor::Value(TemplateRef& v) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = v.name.empty() ? json(nullptr) : json(v.name);
    return;
  }
  if (node.is_null()) {
    v.name.clear();
    return;
  }
  if (!node.is_string()) {
    Fail("expected a template name");
    return;
  }
  std::string name = node.get<std::string>();
  std::string error;
  if (!name.empty() && context_ && !context_->CheckTemplate(name, error)) {
    Fail(error);
    return;
  }
  v.name = std::move(name);
}

void FieldVisitor::AssetValue(std::string& v, std::string_view kind) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    node = v.empty() ? json(nullptr) : json(v);
    return;
  }
  if (node.is_null()) {
    v.clear();
    return;
  }
  if (!node.is_string()) {
    Fail("expected the name of a " + std::string(kind));
    return;
  }
  std::string name = node.get<std::string>();
  std::string error;
  if (!name.empty() && context_ && !context_->CheckAsset(kind, name, error)) {
    Fail(error);
    return;
  }
  v = std::move(name);
}

// Objects need a context in both directions, since it does the conversion to and from JSON. Null
// does not: without a context it can still be written and read.
void FieldVisitor::RefValue(Object*& target, const RefQuery& query) {
  if (state_->failed) return;
  json& node = *state_->top().node;
  if (writing()) {
    if (context_)
      context_->WriteRef(target, node);
    else if (target)
      Fail("references can only be copied within a scene");
    else
      node = nullptr;
    return;
  }
  if (node.is_null()) {
    target = nullptr;
    return;
  }
  if (!context_) {
    Fail("references can only be set in scene and template files");
    return;
  }
  Object* found = nullptr;
  std::string error;
  if (!context_->ReadRef(node, query, found, error)) {
    Fail(error);
    return;
  }
  target = found;
}

namespace {
// What an event list entry's target and object argument accept.
const RefQuery& EventTargetQuery() {
  static const RefQuery query{RefQuery::Kind::GameObject, "GameObject", +[](const Object* o) {
                                return dynamic_cast<const GameObject*>(o) != nullptr;
                              }};
  return query;
}
const RefQuery& EventObjectQuery() {
  static const RefQuery query{RefQuery::Kind::Any, "object", +[](const Object*) { return true; }};
  return query;
}
}  // namespace

void FieldVisitor::Value(EventList& v) {
  if (state_->failed) return;
  // Lets both directions share the loop below. The pointers lead into v.calls, which must not
  // change size until the loop is done.
  std::vector<EventCall*> items;
  if (writing()) {
    // Entries whose target is gone are skipped when called: a copy leaves them out.
    for (EventCall& c : v.calls)
      if (c.target && !c.target->IsDestroying()) items.push_back(&c);
  }
  size_t n = writing() ? items.size() : v.calls.size();
  if (!BeginArray(n)) return;
  if (reading()) {
    // The list from the file replaces the old one; entries are not merged.
    v.calls.assign(n, EventCall{});
    for (EventCall& c : v.calls)
      items.push_back(&c);
  }
  for (size_t i = 0; i < n && ok(); ++i) {
    EnterIndex(i);
    if (!BeginRecord()) {
      LeaveIndex();
      break;
    }
    if (writing())
      WriteEventCall(*items[i]);
    else
      ReadEventCall(*items[i]);
    EndRecord();
    LeaveIndex();
  }
}

// Has to run inside a record. The component key is left out when empty, and the argument key when
// the call holds none.
void FieldVisitor::WriteEventCall(EventCall& call) {
  Object* t = call.target.get();
  if (EnterField("target")) {
    RefValue(t, EventTargetQuery());
    LeaveField();
  }
  if (!call.component.empty()) (*this)("component", call.component);
  (*this)("method", call.method);
  json& out = *state_->top().node;
  // An object argument goes through RefValue, as the context has to write it. The plain kinds are
  // assigned directly and keep their JSON type.
  std::visit(
      [&](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>) {
        } else if constexpr (std::is_same_v<A, Ref<Object>>) {
          Object* o = a.get();
          if (EnterField("argument")) {
            RefValue(o, EventObjectQuery());
            LeaveField();
          }
        } else {
          out["argument"] = a;
        }
      },
      call.argument);
}

// Reading: the target, then the receiving component, then the argument its method takes.
void FieldVisitor::ReadEventCall(EventCall& call) {
  Object* targetObject = nullptr;
  bool hasTarget = false;
  if (EnterField("target")) {
    // Kept apart from targetObject: a target that is given but leads to no live object is not an
    // error here, while a missing or null one is.
    hasTarget = !Current()->is_null();
    RefValue(targetObject, EventTargetQuery());
    LeaveField();
  }
  // The list itself is already a scratch copy while validating: read straight into it.
  for (auto [key, text] : {std::pair{"component", &call.component}, {"method", &call.method}})
    if (EnterField(key)) {
      Value(*text);
      LeaveField();
    }
  if (ok() && !hasTarget) Fail("expected a target");
  if (ok() && call.method.empty()) Fail("expected a method name");
  auto* target = dynamic_cast<GameObject*>(targetObject);
  call.target = target;
  std::optional<MethodArgKind> kind;
  // Only a live target can tell what the method takes. Otherwise the kind stays empty and the
  // argument is judged by its own JSON type.
  if (ok() && target) kind = EventMethodKind(call, *target);
  ReadEventArgument(call, kind);
}

std::optional<MethodArgKind> FieldVisitor::EventMethodKind(const EventCall& call,
                                                           GameObject& target) {
  // A throwaway call without an argument, so the receiver is picked by the same rule Invoke uses.
  EventCall probe{Ref<GameObject>(&target), call.component, call.method, {}};
  Component* receiver = EventList::FindReceiver(probe);
  if (!receiver) {
    Fail(call.component.empty()
             ? "no component of '" + target.Path() + "' has a method '" + call.method + "'"
             : "'" + target.Path() + "' has no component " + call.component);
  } else if (const MethodTable::Method* m = receiver->methods().Find(call.method)) {
    return m->kind;
  } else {
    // Reached only with a named component; without one, FindReceiver has already matched on the
    // method.
    Fail("no method '" + call.method + "' on " + call.component + " of '" + target.Path() + "'");
  }
  return std::nullopt;
}

// `kind` is what the method takes, or empty when it could not be looked up.
void FieldVisitor::ReadEventArgument(EventCall& call, std::optional<MethodArgKind> kind) {
  bool hasArgument = false;
  if (ok() && EnterField("argument")) {
    const json& a = *Current();
    // Null counts as no argument: it passes for a method that takes none and becomes a null
    // reference for one that takes an object.
    hasArgument = !a.is_null();
    if (!kind && hasArgument) {
      // Not checkable here (validation without live objects): keep what the file says.
      if (a.is_boolean())
        kind = MethodArgKind::Bool;
      else if (a.is_number_integer())
        kind = MethodArgKind::Int;
      else if (a.is_number())
        kind = MethodArgKind::Float;
      else
        kind = MethodArgKind::Text;
    }
    // The kind is still empty here only when the argument is null, which then passes as None.
    switch (kind.value_or(MethodArgKind::None)) {
      case MethodArgKind::None:
        if (hasArgument) Fail("method '" + call.method + "' takes no argument");
        break;
      case MethodArgKind::Int: {
        int32_t x = 0;
        Value(x);
        call.argument = static_cast<int>(x);
        break;
      }
      case MethodArgKind::Float: {
        float x = 0;
        Value(x);
        call.argument = x;
        break;
      }
      case MethodArgKind::Bool: {
        bool x = false;
        Value(x);
        call.argument = x;
        break;
      }
      case MethodArgKind::Text: {
        std::string x;
        Value(x);
        call.argument = x;
        break;
      }
      case MethodArgKind::Object: {
        Object* o = nullptr;
        RefValue(o, EventObjectQuery());
        call.argument = Ref<Object>(o);
        break;
      }
    }
    LeaveField();
  }
  // Deals with a missing key; a null for a plain kind has already failed in Value above. Without a
  // known kind nothing is checked and the call keeps its empty argument.
  if (ok() && !hasArgument && kind && *kind != MethodArgKind::None) {
    switch (*kind) {
      case MethodArgKind::Int:
      case MethodArgKind::Float:
      case MethodArgKind::Bool:
      case MethodArgKind::Text:
        Fail("method '" + call.method + "' needs an argument");
        break;
      case MethodArgKind::Object:
        call.argument = Ref<Object>();  // an unset object argument is a null reference
        break;
      case MethodArgKind::None:
        break;
    }
  }
}

}  // namespace ks
