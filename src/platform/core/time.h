#pragma once
// Clocks of a world: game time (scaled, per-frame delta capped), real time, the UTC wall clock,
// and the world's seeded random source.
#include <chrono>
#include <cstdint>
#include <random>

namespace ks {

/// Per-world frame clock. Game time runs at `timeScale`; real time ignores it.
struct Time {
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  float time = 0;               ///< game seconds since the world started
  float deltaTime = 0;          ///< game seconds of this frame (scaled, capped)
  double unscaledTime = 0;      ///< real seconds since the world started
  float unscaledDeltaTime = 0;  ///< real seconds of this frame (capped)
  float timeScale = 1;          ///< 0 pauses game time
  int64_t frameCount = 0;       ///< frames completed
};

/// The UTC wall clock, as seconds since the Unix epoch with millisecond precision. Tests set it.
class UtcClock {
 public:
  virtual ~UtcClock() = default;
  virtual int64_t NowMillis() const = 0;
  double NowSeconds() const { return static_cast<double>(NowMillis()) / 1000.0; }
};

class SystemUtcClock final : public UtcClock {
 public:
  int64_t NowMillis() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

/// A clock that moves only when told to.
class ManualUtcClock final : public UtcClock {
 public:
  explicit ManualUtcClock(int64_t startMillis = 1'767'225'600'000)  // 2026-01-01 00:00:00
      : now_(startMillis) {}
  int64_t NowMillis() const override { return now_; }
  void Set(int64_t millis) { now_ = millis; }
  void AdvanceSeconds(double s) { now_ += static_cast<int64_t>(s * 1000.0); }

 private:
  int64_t now_;
};

/// The world's random source. One per world, seeded, so a seeded run repeats exactly.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  /// Integer in [min, max); returns min when max <= min.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }
  /// Float in [min, max].
  float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
  }
  /// Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace ks
