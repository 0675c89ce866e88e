#include "platform/presentation/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace ks {

MixLimiter::MixLimiter(int sampleRate)
    : release_(1 - std::exp(-1.0f / (kRelease * static_cast<float>(std::max(1, sampleRate))))) {}

void MixLimiter::Process(float* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<size_t>(channels);
    float peak = 0;
    for (int c = 0; c < channels; ++c)
      peak = std::max(peak, std::fabs(frame[c]));
    gain_ += (1 - gain_) * release_;
    // The frame's own peak sets the gain at once: the ceiling holds on every sample, the
    // stereo image stays (both channels take the same gain).
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    if (gain_ < 1)
      for (int c = 0; c < channels; ++c)
        frame[c] = std::clamp(frame[c] * gain_, -kCeiling, kCeiling);
  }
}

}  // namespace ks
