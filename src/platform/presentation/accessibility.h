#pragma once
// The player's accessibility settings, kept in the stored preferences and read where they
// apply, every time, so a change shows at once on every screen:
//
//   "ColourBlindPalette"  int flag: patience bars and cooking rings in colours that colour-blind
//                         players tell apart (blue, yellow, vermilion), with cues that are not
//                         colour (a frown when patience is low, a warning sign before a burn)
//   "TextSize"            int percent: 100, 125 or 150; texts grow into their boxes and wrap,
//                         and shrink back towards 100 % where a box has no room, never clipped
//   "ReducedMotion"       int flag: no shakes or punches, fewer particles, shorter tweens
#include <array>
#include <cstdint>

#include "platform/base/geometry.h"

namespace ks::accessibility {

inline constexpr const char* kPaletteKey = "ColourBlindPalette";
inline constexpr const char* kTextSizeKey = "TextSize";
inline constexpr const char* kReducedMotionKey = "ReducedMotion";
/// The text sizes offered, in percent.
inline constexpr std::array<int32_t, 3> kTextSizes{100, 125, 150};

bool ColourBlindPalette();
void SetColourBlindPalette(bool on);
/// The stored size, one of kTextSizes (anything else stored reads as 100).
int32_t TextSizePercent();
void SetTextSizePercent(int32_t percent);
float TextScale();
bool ReducedMotion();
void SetReducedMotion(bool on);

/// What reduced motion leaves of a tween's duration and of a particle emitter's rate.
inline constexpr float kReducedTweenTime = 0.5f;
inline constexpr float kReducedParticles = 0.3f;

/// The three bands of a patience bar (high, middle, low) and a cooking ring's two runs.
enum class Band { High, Middle, Low };
Color PatienceColor(Band band);
/// A cooking ring's tint: while it cooks (`burning` false) and while it burns.
Color RingTint(bool burning);

}  // namespace ks::accessibility
