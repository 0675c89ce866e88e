/*
 * Keeps preferences as one map from key to a whole number, a float or a text, backed by a JSON
 * file. Open reads the file once through Load; after that the getters answer from memory, and each
 * real change goes through Persist, which rewrites the whole file. A store without a path works
 * the same way but writes nothing. One slot holds the store the process currently uses, and
 * SetCurrent or ScopedCurrent exchange it.
 */
#include "platform/base/prefs.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/base/log.h"

namespace ks {
namespace {

using nlohmann::json;

// On disk: {"ints": {key: n}, "floats": {key: x}, "texts": {key: "..."}}. Keeping the kinds in
// separate sections means a float that happens to be whole still reads back as a float.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kTexts = "texts";

// Made on first use, so it is ready even for code that runs before main.
std::unique_ptr<Prefs>& CurrentSlot() {
  static std::unique_ptr<Prefs> current;
  return current;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::Open(const std::string& folder) {
  std::unique_ptr<Prefs> prefs(new Prefs(files::Join(folder, kFileName)));
  prefs->Load();
  return prefs;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
  return std::unique_ptr<Prefs>(new Prefs({}));
}

// Falls back to a store in memory when none was set, so callers get a usable one, though its
// values end with it. The reference is good only while that store stays alive; SetCurrent hands
// its ownership to the caller.
Prefs& Prefs::Current() {
  std::unique_ptr<Prefs>& slot = CurrentSlot();
  if (!slot) slot = InMemory();
  return *slot;
}

std::unique_ptr<Prefs> Prefs::SetCurrent(std::unique_ptr<Prefs> prefs) {
  // The old store is moved out first; assigning straight over the slot would destroy it.
  std::unique_ptr<Prefs> previous = std::move(CurrentSlot());
  CurrentSlot() = std::move(prefs);
  return previous;
}

Prefs::ScopedCurrent::ScopedCurrent(std::unique_ptr<Prefs> prefs)
    : previous_(SetCurrent(std::move(prefs))) {}

// Puts back what was there before, even an empty slot. Nested scopes must therefore end in reverse
// order.
Prefs::ScopedCurrent::~ScopedCurrent() {
  SetCurrent(std::move(previous_));
}

// Accepts the file as a whole or not at all, apart from a float out of range, which costs only its
// own key. A missing file is no error and leaves the store empty.
void Prefs::Load() {
  stamp_ = NextStamp();
  if (path_.empty() || !files::Exists(path_)) return;
  std::optional<std::string> text = files::ReadAll(path_);

  // Filled on the side and moved into values_ only after the last check, so a problem found
  // halfway leaves no half-loaded store.
  std::map<std::string, Value, std::less<>> loaded;
  std::string problem;
  json doc = text ? json::parse(*text, nullptr, /*allow_exceptions=*/false) : json();
  if (!text) {
    problem = "it cannot be read";
  } else if (doc.is_discarded()) {
    problem = "it is not valid JSON";
  } else if (!doc.is_object()) {
    problem = "the top level is not an object";
  } else {
    for (auto it = doc.begin(); it != doc.end() && problem.empty(); ++it) {
      const std::string& section = it.key();
      if (section != kInts && section != kFloats && section != kTexts) {
        problem = "unknown section \"" + section + "\"";
        break;
      }
      if (!it->is_object()) {
        problem = "section \"" + section + "\" is not an object";
        break;
      }
      for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const std::string& key = entry.key();
        const json& v = entry.value();
        // All kinds share one map, so a key found in two sections would have two competing values.
        if (loaded.count(key) != 0) {
          problem = "key \"" + key + "\" appears in more than one section";
        } else if (section == kInts) {
          // Nothing is clamped or rounded: 2147483648 is one too many and 3.0 is not an integer,
          // and either one condemns the file.
          if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
              v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            loaded.emplace(key, static_cast<int32_t>(v.get<int64_t>()));
          } else {
            problem = "\"" + section + "\": key \"" + key + "\" is not a 32-bit integer";
          }
        } else if (section == kFloats) {
          if (v.is_number()) {
            // A number beyond a float's range (a hand-edited 1e39) would read as infinity and
            // be written back as null, which no later start could read: the key is refused,
            // the rest of the file is kept.
            const double d = v.get<double>();
            if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max())
              loaded.emplace(key, static_cast<float>(d));
            else
              log::Warn(
                  "Preferences file {}: \"{}\": key \"{}\" = {} is outside the range of a "
                  "float; it is ignored and its default used",
                  path_, section, key, v.dump());
          } else {
            problem = "\"" + section + "\": key \"" + key + "\" is not a number";
          }
        } else if (v.is_string()) {
          loaded.emplace(key, v.get<std::string>());
        } else {
          problem = "\"" + section + "\": key \"" + key + "\" is not a text";
        }
        if (!problem.empty()) break;
      }
    }
  }

  if (problem.empty()) {
    values_ = std::move(loaded);
    return;
  }
  const std::string aside = path_ + std::string(kBadSuffix);
  // Moving the file keeps its content for a look by hand, since the next successful Persist would
  // put a new file in its place.
  if (files::MoveAside(path_, std::string(kBadSuffix))) {
    log::Error(
        "Preferences file {} is corrupt ({}); moved it aside to {} and started with empty "
        "preferences",
        path_, problem, aside);
  } else {
    log::Error(
        "Preferences file {} is corrupt ({}) and could not be moved aside to {}; started "
        "with empty preferences",
        path_, problem, aside);
  }
}

bool Prefs::Persist() const {
  if (path_.empty()) return true;
  // The three sections are written even when empty.
  json doc = {{kInts, json::object()}, {kFloats, json::object()}, {kTexts, json::object()}};
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      doc[kInts][key] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      // Widening to double is exact, so a float survives the round trip: 0.1f is written as
      // 0.10000000149011612 and narrows back to the same float.
      doc[kFloats][key] = *f;
    } else {
      doc[kTexts][key] = std::get<std::string>(value);
    }
  }
  // Keys are stored as given; replace bad UTF-8 rather than fail to write the whole store.
  const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string error;
  if (!files::WriteAllAtomic(path_, text, &error)) {
    log::Error("Cannot write the preferences file {}: {}", path_, error);
    return false;
  }
  return true;
}

// One counter serves all stores, so two stores never share a stamp drawn here, and a reader that
// compares stamps also notices a store being exchanged.
uint64_t Prefs::NextStamp() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Setting an equal value draws a new stamp but skips the disk write. False means the file could
// not be written; the new value is still in memory and the getters return it.
bool Prefs::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  stamp_ = NextStamp();
  if (it != values_.end()) {
    // The comparison includes the kind: a float 1 over an integer 1 is a change, and the key moves
    // to the other section.
    if (it->second == value) return true;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  return Persist();
}

bool Prefs::SetInt(std::string_view key, int32_t value) {
  return Set(key, value);
}

// A refused value never reaches Set, so the old value and the stamp stay as they were.
bool Prefs::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    // JSON has no NaN or infinity; storing one would leave a file that cannot be read back.
    log::Error("Preference \"{}\" not stored: {} is not a finite number", key, value);
    return false;
  }
  return Set(key, value);
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  return Set(key, std::string(value));
}

// A key stored as another kind gives the default, with no conversion; the other getters do the
// same. HasKey ignores the kind, so it can be true where this returns the default.
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

// A missing key counts as success and touches neither stamp nor file.
bool Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return true;
  values_.erase(it);
  stamp_ = NextStamp();
  return Persist();
}

// Clears everything with a single write, which leaves a file with three empty sections.
bool Prefs::DeleteAll() {
  if (values_.empty()) return true;
  values_.clear();
  stamp_ = NextStamp();
  return Persist();
}

}  // namespace ks
