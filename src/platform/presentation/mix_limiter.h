#pragma once
// The limiter on the game's whole mix (music and every effect together): the mixer adds its
// voices without a ceiling, and the limiter turns the sum down wherever it would pass
// kCeiling, at once (no sample ever passes it), and lets the level back up over kRelease
// seconds. A mix under the ceiling passes untouched, so one effect alone plays as written.
#include <cstddef>

namespace ks {

class MixLimiter {
 public:
  /// -1 dBFS: a sample's largest size after the limiter.
  static constexpr float kCeiling = 0.8912509f;
  /// Seconds for the level to come back most of the way (1/e) after a loud moment.
  static constexpr float kRelease = 0.15f;

  explicit MixLimiter(int sampleRate);
  /// Limits `frames` interleaved frames of `channels` float samples in place; the level carries
  /// over from one call to the next.
  void Process(float* samples, size_t frames, int channels);
  /// The gain applied to the last frame (1: untouched).
  float gain() const { return gain_; }

 private:
  float release_;  // per frame: how much of the way back to 1 the gain goes
  float gain_ = 1;
};

}  // namespace ks
