/*
 * Checks the easing function three ways: against fixed sample values, at and beyond the ends of
 * its range, and through the lookup from names to enum numbers. The cases share no state, so they
 * can run in any order.
 */
#include "platform/presentation/ease.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// In-out curves are sampled at 0.25 or 0.75 because symmetric ones pass through 0.5 at the
// midpoint whatever their power. For easeInOutQuad at 0.25, 2 * 0.25^2 = 0.125.
TEST(Ease, MatchesTheStandardEquationsAtSamplePoints) {
  struct Case {
    EaseType type;
    float t;
    // May lie outside 0..1: the back and spring curves overshoot.
    float expected;
  };
  const Case cases[] = {
      {EaseType::linear, 0.3f, 0.3f},
      {EaseType::easeInQuad, 0.5f, 0.25f},
      {EaseType::easeOutQuad, 0.5f, 0.75f},
      {EaseType::easeInOutQuad, 0.25f, 0.125f},
      {EaseType::easeInOutQuad, 0.75f, 0.875f},
      {EaseType::easeInCubic, 0.5f, 0.125f},
      {EaseType::easeOutCubic, 0.5f, 0.875f},
      {EaseType::easeInOutCubic, 0.25f, 0.0625f},
      {EaseType::easeInQuart, 0.5f, 0.0625f},
      {EaseType::easeOutQuart, 0.5f, 0.9375f},
      {EaseType::easeInOutQuart, 0.75f, 0.96875f},
      {EaseType::easeInQuint, 0.5f, 0.03125f},
      {EaseType::easeOutQuint, 0.5f, 0.96875f},
      {EaseType::easeInOutQuint, 0.25f, 0.015625f},
      {EaseType::easeInSine, 0.5f, 0.29289322f},
      {EaseType::easeOutSine, 0.5f, 0.70710678f},
      {EaseType::easeInOutSine, 0.25f, 0.14644661f},
      {EaseType::easeInExpo, 0.5f, 0.03125f},
      {EaseType::easeOutExpo, 0.5f, 0.96875f},
      {EaseType::easeInOutExpo, 0.25f, 0.015625f},
      {EaseType::easeInCirc, 0.5f, 0.1339746f},
      {EaseType::easeOutCirc, 0.5f, 0.8660254f},
      {EaseType::easeInOutCirc, 0.75f, 0.9330127f},
      {EaseType::spring, 0.5f, 1.0510158f},
      {EaseType::easeInBounce, 0.5f, 0.234375f},
      {EaseType::easeOutBounce, 0.5f, 0.765625f},
      {EaseType::easeInOutBounce, 0.25f, 0.1171875f},
      {EaseType::easeInBack, 0.5f, -0.0876975f},
      {EaseType::easeOutBack, 0.5f, 1.0876975f},
      {EaseType::easeInOutBack, 0.25f, -0.0996818f},
      {EaseType::easeInElastic, 0.7f, 0.125f},
      {EaseType::easeOutElastic, 0.3f, 0.875f},
      {EaseType::punch, 0.1f, 0.4330127f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-5f) << EnumName(c.type) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExceptPunch) {
  // Relies on enum values running from 0 without gaps.
  for (int i = 0; i < kEaseTypeCount; ++i) {
    auto type = static_cast<EaseType>(i);
    // The bare exponential 2^(10(t-1)) gives about 0.001 at 0, far beyond this tolerance, so such
    // a curve must still land on 0.
    EXPECT_NEAR(Ease(type, 0), 0, 1e-5f) << EnumName(type);
    // Punch swings out and returns to 0.
    EXPECT_NEAR(Ease(type, 1), type == EaseType::punch ? 0 : 1, 1e-5f) << EnumName(type);
    // Progress outside 0..1 is clamped.
    EXPECT_EQ(Ease(type, -2), Ease(type, 0)) << EnumName(type);
    EXPECT_EQ(Ease(type, 3), Ease(type, 1)) << EnumName(type);
  }
}

// Pins the integer values: an enumerator inserted before linear would shift 21 to 22 and fail
// here.
TEST(Ease, NamesAreTheDesignerNumbers) {
  ASSERT_EQ(EnumNamesOf<EaseType>()->size(), 33u);
  EXPECT_EQ(EaseByName("easeInOutBack"), EaseType::easeInOutBack);
  EXPECT_EQ(static_cast<int>(*EaseByName("linear")), 21);
  EXPECT_EQ(static_cast<int>(*EaseByName("easeOutBack")), 27);
  EXPECT_EQ(static_cast<int>(*EaseByName("punch")), 32);
  // An unknown name yields an empty result, not a default curve.
  EXPECT_FALSE(EaseByName("easeInOutWobble"));
}

}  // namespace
}  // namespace ks
