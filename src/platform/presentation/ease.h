#pragma once
// Ease curves of the tween service: Robert Penner's equations plus linear, spring and punch.
//
// Every curve maps progress t in [0, 1] to a factor: 0 at t = 0 and 1 at t = 1 (punch starts and
// ends at 0 and swings around it). Back and elastic curves overshoot that range on the way.
#include <optional>
#include <string_view>

#include "platform/core/fields.h"

namespace ks {

/// The curve names, numbered as designers pick them in tween settings.
enum class EaseType {
  easeInQuad = 0,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear = 21,
  spring = 22,
  easeInBounce = 23,
  easeOutBounce,
  easeInOutBounce,
  easeInBack = 26,
  easeOutBack = 27,
  easeInOutBack = 28,
  easeInElastic = 29,
  easeOutElastic,
  easeInOutElastic,
  punch = 32,
};
inline constexpr int kEaseTypeCount = 33;

KS_ENUM_NAMES(EaseType, {{"easeInQuad", EaseType::easeInQuad},
                         {"easeOutQuad", EaseType::easeOutQuad},
                         {"easeInOutQuad", EaseType::easeInOutQuad},
                         {"easeInCubic", EaseType::easeInCubic},
                         {"easeOutCubic", EaseType::easeOutCubic},
                         {"easeInOutCubic", EaseType::easeInOutCubic},
                         {"easeInQuart", EaseType::easeInQuart},
                         {"easeOutQuart", EaseType::easeOutQuart},
                         {"easeInOutQuart", EaseType::easeInOutQuart},
                         {"easeInQuint", EaseType::easeInQuint},
                         {"easeOutQuint", EaseType::easeOutQuint},
                         {"easeInOutQuint", EaseType::easeInOutQuint},
                         {"easeInSine", EaseType::easeInSine},
                         {"easeOutSine", EaseType::easeOutSine},
                         {"easeInOutSine", EaseType::easeInOutSine},
                         {"easeInExpo", EaseType::easeInExpo},
                         {"easeOutExpo", EaseType::easeOutExpo},
                         {"easeInOutExpo", EaseType::easeInOutExpo},
                         {"easeInCirc", EaseType::easeInCirc},
                         {"easeOutCirc", EaseType::easeOutCirc},
                         {"easeInOutCirc", EaseType::easeInOutCirc},
                         {"linear", EaseType::linear},
                         {"spring", EaseType::spring},
                         {"easeInBounce", EaseType::easeInBounce},
                         {"easeOutBounce", EaseType::easeOutBounce},
                         {"easeInOutBounce", EaseType::easeInOutBounce},
                         {"easeInBack", EaseType::easeInBack},
                         {"easeOutBack", EaseType::easeOutBack},
                         {"easeInOutBack", EaseType::easeInOutBack},
                         {"easeInElastic", EaseType::easeInElastic},
                         {"easeOutElastic", EaseType::easeOutElastic},
                         {"easeInOutElastic", EaseType::easeInOutElastic},
                         {"punch", EaseType::punch}})

/// The eased factor at progress `t` (clamped to [0, 1]).
float Ease(EaseType type, float t);

/// The punch curve scaled by `amplitude`: a decaying swing that starts and ends at 0.
float PunchCurve(float amplitude, float t);

/// The curve of that name ("easeInOutBack"), or nullopt.
std::optional<EaseType> EaseByName(std::string_view name);

}  // namespace ks
