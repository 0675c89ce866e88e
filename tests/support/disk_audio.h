#pragma once
// What the mixer really plays: SDL's disk audio driver writes the mix (44.1 kHz, float stereo,
// the mixer's own format) to a file as it plays; sound tests point it at a file of their own
// and read back what was written.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ks::test {

class DiskAudioFile {
 public:
  static constexpr size_t kFrameBytes = 8;  // float stereo
  static constexpr double kRate = 44100;

  /// Sends the next opened audio device to `path` (and lets the mixer find its own sound font).
  void Start(const std::string& path) {
    path_ = path;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    unsetenv("SDL_SOUNDFONTS");
  }
  static void Stop() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  /// Bytes of whole frames written so far.
  size_t Written() const {
    std::error_code ec;
    auto n = std::filesystem::file_size(path_, ec);
    return ec ? 0 : static_cast<size_t>(n) / kFrameBytes * kFrameBytes;
  }
  /// The samples written from byte `from` to byte `to` (to 0: the end).
  std::vector<float> Samples(size_t from = 0, size_t to = 0) const {
    if (!to) to = Written();
    std::vector<float> s(to > from ? (to - from) / sizeof(float) : 0);
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    in.read(reinterpret_cast<char*>(s.data()),
            static_cast<std::streamsize>(s.size() * sizeof(float)));
    return s;
  }
  /// Root mean square, 0 to 1 (0 for no samples).
  static double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
      sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
  }

 private:
  std::string path_;
};

}  // namespace ks::test
