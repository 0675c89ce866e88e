// The limiter on the whole mix: several loud voices summed never pass its ceiling, a quiet mix
// passes untouched, and after a loud moment the level comes back.
#include "platform/presentation/mix_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ks {
namespace {

constexpr int kRate = 44100;

/// `seconds` of stereo frames: the sum of sines at `amplitude` each (a chord of voices).
std::vector<float> Chord(double seconds, const std::vector<double>& hz, float amplitude) {
  const size_t frames = static_cast<size_t>(seconds * kRate);
  std::vector<float> out(frames * 2);
  for (size_t f = 0; f < frames; ++f) {
    float v = 0;
    for (double h : hz)
      v += amplitude * static_cast<float>(std::sin(2 * M_PI * h * f / kRate));
    out[2 * f] = v;
    out[2 * f + 1] = -v;
  }
  return out;
}

float Peak(const std::vector<float>& s, size_t from = 0) {
  float p = 0;
  for (size_t i = from; i < s.size(); ++i)
    p = std::max(p, std::fabs(s[i]));
  return p;
}

TEST(MixLimiter, SeveralFullVoicesTogetherStayUnderTheCeiling) {
  // Four effects at full scale at once: the raw sum goes to about 4.
  std::vector<float> mix = Chord(0.5, {440, 554, 659, 880}, 0.99f);
  ASSERT_GT(Peak(mix), 3.0f);
  MixLimiter limiter(kRate);
  // In the mixer's small blocks, as the device asks for them.
  for (size_t at = 0; at < mix.size(); at += 2048)
    limiter.Process(mix.data() + at, std::min<size_t>(1024, (mix.size() - at) / 2), 2);
  EXPECT_LE(Peak(mix), MixLimiter::kCeiling);
  EXPECT_GT(Peak(mix), MixLimiter::kCeiling * 0.95f) << "turned down far more than needed";
}

TEST(MixLimiter, AQuietMixPassesUntouchedAndTheLevelComesBackAfterALoudOne) {
  const std::vector<float> quiet = Chord(0.2, {440}, 0.5f);
  std::vector<float> mix = quiet;
  MixLimiter limiter(kRate);
  limiter.Process(mix.data(), mix.size() / 2, 2);
  EXPECT_EQ(mix, quiet);
  EXPECT_FLOAT_EQ(limiter.gain(), 1);

  std::vector<float> loud = Chord(0.1, {440, 660}, 0.9f);
  limiter.Process(loud.data(), loud.size() / 2, 2);
  EXPECT_LT(limiter.gain(), 0.7f);
  // Quiet music afterwards, over five release times: back to full.
  std::vector<float> after = Chord(0.8, {440}, 0.5f);
  limiter.Process(after.data(), after.size() / 2, 2);
  EXPECT_GT(limiter.gain(), 0.99f);
  // Both channels take one gain: the stereo picture holds while it is turned down.
  for (size_t f = 0; f < loud.size() / 2; ++f)
    ASSERT_FLOAT_EQ(loud[2 * f], -loud[2 * f + 1]);
}

}  // namespace
}  // namespace ks
