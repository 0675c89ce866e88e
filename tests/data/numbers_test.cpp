/*
 * Pins the text Numbers makes from a count of seconds, using a table of inputs and expected
 * strings for each formatter. A last test feeds negative and extreme values, where mostly just a
 * non-empty result is required.
 */
#include "data/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using ks::Numbers;

// The input is 64-bit so that FormatTime can share the type; the 32-bit formatters get a cast.
struct Case {
  int64_t input;
  const char* expected;
};

TEST(Numbers, SecToStringShowsMinutesAndSecondsOnly) {
  const Case cases[] = {
      {125, "02:05"}, {3725, "02:05"}, {0, "00:00"},    {59, "00:59"},
      {60, "01:00"},  {3599, "59:59"}, {3600, "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::SecToString(static_cast<int32_t>(c.input)), c.expected) << c.input;
  }
}

TEST(Numbers, HoursToStringDropsWholeDays) {
  const Case cases[] = {
      {14400, "4h 00m 00s"},  {3599, "0h 59m 59s"},   {0, "0h 00m 00s"},
      {36000, "10h 00m 00s"}, {86399, "23h 59m 59s"}, {86400 + 3661, "1h 01m 01s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::HoursToString(static_cast<int32_t>(c.input)), c.expected) << c.input;
  }
}

// Days are not capped or wrapped: 5,000,000,000 is 57870 days plus 32,000 seconds, which is
// 08:53:20.
TEST(Numbers, FormatTimeShowsDaysHoursMinutesSeconds) {
  const Case cases[] = {
      {0, "00:00:00:00"},
      {59, "00:00:00:59"},
      {86399, "00:23:59:59"},
      {86400 + 3600 + 60 + 1, "01:01:01:01"},
      {100LL * 86400, "100:00:00:00"},
      {5'000'000'000LL, "57870:08:53:20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Numbers::FormatTime(c.input), c.expected) << c.input;
}

// From a day up the text is days and hours, below that hours:minutes, then minutes:seconds. A zero
// second part is left out but its colon stays, so 3600 gives "1:".
TEST(Numbers, SecToString2TakesTheFirstMatchingRule) {
  const Case cases[] = {
      {90000, "1D1H"}, {86400, "1D"}, {86400 + 59, "1D"}, {172800 + 7200, "2D2H"},
      {3725, "1:2"},   {3600, "1:"},  {7199, "1:59"},     {125, "2:5"},
      {120, "2:"},     {7, "00:7"},   {0, "00:0"},        {59, "00:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::SecToString2(static_cast<int32_t>(c.input)), c.expected) << c.input;
  }
}

TEST(Numbers, NegativeAndExtremeInputsGiveSomeText) {
  // The energy countdown can pass a negative value for one frame; it must not crash or trap.
  for (int32_t sec :
       {-1, -3725, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    EXPECT_FALSE(Numbers::SecToString(sec).empty()) << sec;
    EXPECT_FALSE(Numbers::HoursToString(sec).empty()) << sec;
    EXPECT_FALSE(Numbers::SecToString2(sec).empty()) << sec;
    EXPECT_FALSE(Numbers::FormatTime(sec).empty()) << sec;
  }
  // Minutes read 00 and the sign lands on the seconds, matching division that truncates towards
  // zero: -5 / 60 is 0, remainder -5.
  EXPECT_EQ(Numbers::SecToString(-5), "00:-05");
  EXPECT_FALSE(Numbers::FormatTime(std::numeric_limits<int64_t>::min()).empty());
}

}  // namespace
