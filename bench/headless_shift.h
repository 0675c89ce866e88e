#pragma once
// A kitchen shift run headless in this process as `kitchen-shift --headless --level N` runs it:
// a fresh data folder (on tmpfs) whose save has reached level N, in-memory preferences, the
// presentation tables, the DataManager, the shift primed for the level's first tier, and the
// kitchen scene loaded. With `busy`, the
// kitchen's screenshot taps (tools/screenshots) are replayed every ten seconds, so stations
// cook, plates fill and customers are served through the shift.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/headless/script_player.h"
#include "platform/base/prefs.h"
#include "platform/core/tap_script.h"
#include "platform/core/world.h"

namespace ks::bench {

class HeadlessShift {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  HeadlessShift(int level, bool busy, uint64_t seed = 7);
  ~HeadlessShift();
  HeadlessShift(const HeadlessShift&) = delete;
  HeadlessShift& operator=(const HeadlessShift&) = delete;

  /// False when the shift could not start (`error` says why).
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  World& world() { return *world_; }

  /// One frame: the taps due, then the world's step.
  void Step() {
    if (busy_ && world_->time().frameCount >= nextRound_) NextRound();
    if (player_) player_->BeforeFrame();
    world_->Step(kStep);
  }

 private:
  static constexpr int64_t kRound = 600;  // frames between two rounds of the kitchen's taps
  void NextRound();

  std::string folder_;
  Prefs::ScopedCurrent prefs_;
  std::unique_ptr<World> world_;
  bool busy_ = false;
  TapScript taps_;
  int64_t nextRound_ = 0;
  std::optional<ScriptPlayer> player_;
  std::string error_;
};

/// The screenshot tap script of the kitchen of `level` ("donut" for 1, ...), or empty.
std::string KitchenTapsPath(int level);

}  // namespace ks::bench
