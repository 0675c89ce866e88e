/*
 * Turns the JSON of a tap script into a list of timed inputs and hands them out as the game's
 * clock reaches them. Parsing checks the entries in file order and gives up at the first bad one,
 * so a caller gets a whole script or an error line. Replay keeps one fired flag beside each input;
 * the owner polls with the current frame and seconds.
 */
#include "platform/core/tap_script.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

#include "platform/base/files.h"

namespace ks {

namespace {

// Searched before the letter and digit rules. Several names may share a key: Esc and Back both
// give Escape. The Unknown entry gives the same value as a failed lookup, so Parse rejects it too.
constexpr std::array<std::pair<const char*, Key>, 26> kNamedKeys{{
    {"Escape", Key::Escape},   {"Enter", Key::Enter},
    {"Space", Key::Space},     {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},         {"Shift", Key::Shift},
    {"Left", Key::Left},       {"Right", Key::Right},
    {"Up", Key::Up},           {"Down", Key::Down},
    {"F1", Key::F1},           {"F2", Key::F2},
    {"F3", Key::F3},           {"F4", Key::F4},
    {"F5", Key::F5},           {"F6", Key::F6},
    {"F7", Key::F7},           {"F8", Key::F8},
    {"F9", Key::F9},           {"F10", Key::F10},
    {"F11", Key::F11},         {"F12", Key::F12},
    {"Unknown", Key::Unknown}, {"Esc", Key::Escape},
    {"Return", Key::Enter},    {"Back", Key::Escape},
}};

// Writes to out only when the value is exactly two numbers.
bool ReadVec2(const nlohmann::json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

}  // namespace

Key KeyFromName(const std::string& name) {
  for (const auto& [n, k] : kNamedKeys)
    if (name == n) return k;
  // Letters are offsets from Key::A, so the enumerators A to Z must stay consecutive: "C" and "c"
  // both give Key::A + 2.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
  // The digits need Num0 to Num9 consecutive in the same way: "Num7" gives Num0 + 7.
  if (name.size() == 4 && name.rfind("Num", 0) == 0 && name[3] >= '0' && name[3] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (name[3] - '0'));
  return Key::Unknown;
}

std::optional<TapScript> TapScript::Load(const std::string& path, std::string& error) {
  auto text = files::ReadAll(path);
  if (!text) {
    error = path + ": cannot read the file";
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

std::optional<TapScript> TapScript::Parse(const std::string& text, const std::string& fileName,
                                          std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = fileName + ": not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("taps") || !doc["taps"].is_array()) {
    error = fileName + ": field 'taps' must be a list";
    return std::nullopt;
  }
  TapScript script;
  size_t index = 0;
  for (const auto& entry : doc["taps"]) {
    auto fail = [&](const std::string& what) {
      error = fileName + ": tap " + std::to_string(index) + ": " + what;
      return std::nullopt;
    };
    if (!entry.is_object()) return fail("must be an object");
    ScriptedInput in;
    // When both fields are present, frame wins and time is not read. A timed entry keeps frame at
    // -1, which is how TakeDue tells the two apart.
    if (entry.contains("frame")) {
      if (!entry["frame"].is_number_integer() || entry["frame"].get<int64_t>() < 0)
        return fail("field 'frame' must be a whole number of at least 0");
      in.frame = entry["frame"].get<int64_t>();
    } else if (entry.contains("time")) {
      if (!entry["time"].is_number() || entry["time"].get<double>() < 0)
        return fail("field 'time' must be a number of at least 0");
      in.time = entry["time"].get<double>();
    } else {
      return fail("needs a field 'frame' or 'time'");
    }
    if (entry.contains("action")) {
      const auto& a = entry["action"];
      if (a == "tap")
        in.action = ScriptedInput::Action::Tap;
      else if (a == "press")
        in.action = ScriptedInput::Action::Press;
      else if (a == "release")
        in.action = ScriptedInput::Action::Release;
      else
        return fail("field 'action' must be \"tap\", \"press\" or \"release\"");
    }
    // Counts the places an entry names, so that none and several are both refused below: a target
    // together with a key makes 2.
    int places = 0;
    if (entry.contains("target")) {
      ++places;
      if (!entry["target"].is_string() || entry["target"].get<std::string>().empty())
        return fail("field 'target' must be an object path");
      in.where = ScriptedInput::Where::Target;
      in.target = entry["target"].get<std::string>();
    }
    for (auto [field, where] : {std::pair{"viewport", ScriptedInput::Where::Viewport},
                                std::pair{"screen", ScriptedInput::Where::Screen},
                                std::pair{"world", ScriptedInput::Where::World}}) {
      if (!entry.contains(field)) continue;
      ++places;
      if (!ReadVec2(entry[field], in.position))
        return fail(std::string("field '") + field + "' must be two numbers");
      in.where = where;
    }
    if (entry.contains("key")) {
      ++places;
      if (!entry["key"].is_string()) return fail("field 'key' must be a key name");
      in.key = KeyFromName(entry["key"].get<std::string>());
      if (in.key == Key::Unknown)
        return fail("field 'key': unknown key '" + entry["key"].get<std::string>() + "'");
      in.where = ScriptedInput::Where::Key;
    }
    if (places != 1)
      return fail("needs exactly one of 'target', 'viewport', 'screen', 'world' or 'key'");
    script.inputs.push_back(std::move(in));
    ++index;
  }
  return script;
}

std::vector<ScriptedInput> TapScript::TakeDue(int64_t frame, double seconds) {
  // Runs on the first call, and again if the number of inputs has changed, which clears every
  // flag.
  if (next_.size() != inputs.size()) next_.assign(inputs.size(), false);
  std::vector<ScriptedInput> due;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (next_[i]) continue;
    const auto& in = inputs[i];
    // Reaching or passing the moment is enough: an entry for frame 30 still fires if the first
    // poll after it comes at frame 32.
    bool ready = in.frame >= 0 ? frame >= in.frame : seconds >= in.time;
    if (!ready) continue;
    next_[i] = true;
    due.push_back(in);
  }
  return due;
}

bool TapScript::AllFired() const {
  // True for an empty flag list, so Finished compares the sizes first; otherwise a script not yet
  // polled would count as done.
  for (bool fired : next_)
    if (!fired) return false;
  return true;
}

int64_t TapScript::LastFrame() const {
  // Timed entries hold -1 and so never raise the result.
  int64_t last = -1;
  for (const auto& in : inputs)
    if (in.frame > last) last = in.frame;
  return last;
}

}  // namespace ks
