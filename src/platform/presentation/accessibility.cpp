#include "platform/presentation/accessibility.h"

#include <algorithm>

#include "platform/base/prefs.h"

namespace ks::accessibility {

namespace {

// What the current store holds, read again only when it changed: bars, rings, particles and
// texts ask every frame, and a kitchen's frame is a few microseconds. One per thread (the
// balance simulator plays shifts on several).
struct Settings {
  uint64_t stamp = 0;
  bool palette = false;
  int32_t textSize = 100;
  bool reducedMotion = false;
};

const Settings& Read() {
  thread_local Settings s;
  const Prefs& prefs = Prefs::Current();
  if (s.stamp != prefs.Stamp()) {
    s.stamp = prefs.Stamp();
    s.palette = prefs.GetInt(kPaletteKey, 0) == 1;
    const int32_t p = prefs.GetInt(kTextSizeKey, 100);
    s.textSize = std::find(kTextSizes.begin(), kTextSizes.end(), p) != kTextSizes.end() ? p : 100;
    s.reducedMotion = prefs.GetInt(kReducedMotionKey, 0) == 1;
  }
  return s;
}

}  // namespace

bool ColourBlindPalette() {
  return Read().palette;
}

void SetColourBlindPalette(bool on) {
  Prefs::Current().SetInt(kPaletteKey, on ? 1 : 0);
}

int32_t TextSizePercent() {
  return Read().textSize;
}

void SetTextSizePercent(int32_t percent) {
  if (std::find(kTextSizes.begin(), kTextSizes.end(), percent) == kTextSizes.end()) percent = 100;
  Prefs::Current().SetInt(kTextSizeKey, percent);
}

float TextScale() {
  return static_cast<float>(TextSizePercent()) / 100.0f;
}

bool ReducedMotion() {
  return Read().reducedMotion;
}

void SetReducedMotion(bool on) {
  Prefs::Current().SetInt(kReducedMotionKey, on ? 1 : 0);
}

Color PatienceColor(Band band) {
  if (ColourBlindPalette()) {
    // Okabe and Ito's colours, apart in lightness as well as hue.
    switch (band) {
      case Band::High:
        return {0.0f, 0.447f, 0.698f, 1};  // blue
      case Band::Middle:
        return {0.941f, 0.894f, 0.259f, 1};  // yellow
      case Band::Low:
        return {0.835f, 0.369f, 0.0f, 1};  // vermilion
    }
  }
  switch (band) {
    case Band::High:
      return {0, 1, 0, 1};
    case Band::Middle:
      return {1, 0.92156863f, 0.015686275f, 1};
    case Band::Low:
      return {1, 0, 0, 1};
  }
  return Color::White();
}

Color RingTint(bool burning) {
  if (!ColourBlindPalette()) return Color::White();
  return burning ? Color{0.835f, 0.369f, 0.0f, 1} : Color{0.337f, 0.706f, 0.914f, 1};
}

}  // namespace ks::accessibility
