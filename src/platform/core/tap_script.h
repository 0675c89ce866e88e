#pragma once
// Timed taps and key presses replayed into a running game, for screenshots, demos and tests.
//
//   {"taps": [
//     {"frame": 30, "target": "Kitchen/Bins/Donut"},   aimed at an object (no hit test)
//     {"frame": 40, "viewport": [0.5, 0.25]},          0..1 from the bottom-left of the game view
//     {"frame": 50, "screen": [640, 180]},             game-view pixels, y up
//     {"time": 2.5, "world": [-3.2, -1.5]},            world units, through the main camera
//     {"frame": 90, "key": "Escape"}
//   ]}
//
// Each entry fires once, at its `frame` (frames completed) or at its `time` (seconds of real
// time); `action` is "tap" (press, then release one frame later; the default), "press" or
// "release". A bad file is reported with its name, the entry and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/key_input.h"

namespace ks {

struct ScriptedInput {
  enum class Where { Target, Viewport, Screen, World, Key };
  enum class Action { Tap, Press, Release };
  int64_t frame = -1;  ///< fire when this many frames have completed (-1: use `time`)
  double time = -1;    ///< fire at this real time in seconds
  Where where = Where::Screen;
  Action action = Action::Tap;
  std::string target;  ///< Target: object path
  Vec2 position;       ///< Viewport / Screen / World
  Key key = Key::Unknown;
};

struct TapScript {
  std::vector<ScriptedInput> inputs;  ///< in file order

  /// Reads a script file. nullopt with `error` naming the file, the entry and the field.
  static std::optional<TapScript> Load(const std::string& path, std::string& error);
  static std::optional<TapScript> Parse(const std::string& text, const std::string& fileName,
                                        std::string& error);
  /// The entries due at `frame` / `seconds` that have not fired yet; marks them fired.
  std::vector<ScriptedInput> TakeDue(int64_t frame, double seconds);
  bool Finished() const { return inputs.empty() || (next_.size() == inputs.size() && AllFired()); }
  /// The last frame an entry names (or -1), so a screenshot run can check it ran far enough.
  int64_t LastFrame() const;

 private:
  bool AllFired() const;
  std::vector<bool> next_;  // fired flags, sized on first TakeDue
};

/// "Escape", "F11", "A", "Num1"... -> Key (Unknown when not a known name).
Key KeyFromName(const std::string& name);

}  // namespace ks
