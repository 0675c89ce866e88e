/*
 * Turns a tween's progress into an eased factor, one formula per curve. Ease limits the progress
 * to 0..1 and then picks the curve in a single switch. Short formulas sit in their case, while
 * bounce, elastic and punch go to helper functions. Nothing is stored between calls, so the same
 * input gives the same result in whatever order the calls come. EaseByName finds a curve from its
 * text name.
 */
#include "platform/presentation/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ks {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: easeInBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness. As 7.5625 is 2.75 squared, each arc reaches 1 where it
// meets the next: at t = 2 / 2.75 the second gives 0.25 + 0.75.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Elastic curves with the classic period (0.3 of the duration, 0.45 for in-out) and amplitude 1.
float InElastic(float t) {
  // The formula only comes near 0 at the start (about -0.0005), so the ends are returned exactly.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // s is a quarter period, which puts the sine at -1 when the shifted t is 0, so the curve arrives
  // at 1.
  const float p = 0.3f, s = p / 4;
  t -= 1;
  return -(std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}
float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float p = 0.3f, s = p / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}
float InOutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float p = 0.3f * 1.5f, s = p / 4;
  // Progress now runs from -1 to 1, and both halves give 0.5 where they meet at 0.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p);
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5f + 1;
}
}  // namespace

float PunchCurve(float amplitude, float t) {
  // At t = 1 the sine is not at a zero crossing, so without this the swing would end slightly off
  // 0.
  if (t <= 0 || t >= 1) return 0;
  const float period = 0.3f;
  return amplitude * std::pow(2.0f, -10 * t) * std::sin(t * (2 * kPi) / period);
}

float Ease(EaseType type, float t) {
  // The circ roots and the spring's power would give NaN for t above 1.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (type) {
    case EaseType::easeInQuad:
      return t * t;
    case EaseType::easeOutQuad:
      return t * (2 - t);
    case EaseType::easeInOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::easeInCubic:
      return t * t * t;
    case EaseType::easeOutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case EaseType::easeInOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case EaseType::easeInQuart:
      return t * t * t * t;
    case EaseType::easeOutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case EaseType::easeInOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = 2 * t - 2;
      return 1 - 0.5f * u * u * u * u;
    }
    case EaseType::easeInQuint:
      return t * t * t * t * t;
    case EaseType::easeOutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case EaseType::easeInOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    case EaseType::easeInSine:
      return 1 - std::cos(t * kPi / 2);
    case EaseType::easeOutSine:
      return std::sin(t * kPi / 2);
    case EaseType::easeInOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case EaseType::easeInExpo:
      // The power alone would start at 2^-10, about 0.001.
      return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case EaseType::easeOutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case EaseType::easeInOutExpo:
      if (t == 0 || t == 1) return t;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
    case EaseType::easeInCirc:
      return 1 - std::sqrt(1 - t * t);
    case EaseType::easeOutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case EaseType::easeInOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case EaseType::linear:
      return t;
    case EaseType::spring:
      // Passes 1 on the way: t = 0.5 gives about 1.05.
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
             (1 + 1.2f * (1 - t));
    case EaseType::easeInBounce:
      return 1 - OutBounce(1 - t);
    case EaseType::easeOutBounce:
      return OutBounce(t);
    case EaseType::easeInOutBounce:
      // Each half is a bounce at double speed and half height, the first one mirrored: t = 0.25
      // gives 0.5 * (1 - 0.765625), about 0.117.
      return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    case EaseType::easeInBack:
      return t * t * ((kBack + 1) * t - kBack);
    case EaseType::easeOutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case EaseType::easeInOutBack: {
      // Each half is scaled by 0.5, so the larger factor keeps the overshoot near 0.1.
      const float s = kBack * 1.525f;
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case EaseType::easeInElastic:
      return InElastic(t);
    case EaseType::easeOutElastic:
      return OutElastic(t);
    case EaseType::easeInOutElastic:
      return InOutElastic(t);
    case EaseType::punch:
      return PunchCurve(1, t);
  }
  // A value that matches no enumerator eases linearly.
  return t;
}

// Walks the enum's name table in order; the match is exact, including case.
std::optional<EaseType> EaseByName(std::string_view name) {
  for (auto& [n, v] : *EnumNamesOf<EaseType>())
    if (n == name) return static_cast<EaseType>(v);
  return std::nullopt;
}

}  // namespace ks
