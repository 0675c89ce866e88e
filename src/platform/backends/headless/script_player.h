#pragma once
// Replays a tap script into a headless world: the same taps the window build pushes as mouse
// events arrive here straight as pointer events (through the hit tester, or aimed at an object).
#include <optional>
#include <vector>

#include "platform/core/tap_script.h"

namespace ks {

class World;

class ScriptPlayer {
 public:
  ScriptPlayer(World& world, TapScript script) : world_(world), script_(std::move(script)) {}

  /// Queues what is due before the next frame: releases of last frame's taps, then the entries
  /// due at the frames completed so far.
  void BeforeFrame();
  bool Finished() const { return script_.Finished() && pendingReleases_.empty(); }

 private:
  void Deliver(const ScriptedInput& in, bool press);

  World& world_;
  TapScript script_;
  std::vector<ScriptedInput> pendingReleases_;
};

}  // namespace ks
