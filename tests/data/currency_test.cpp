/*
 * Pins how Currency turns an amount into short display text, and what it logs while doing so. The
 * first two tests call the static formatter directly, while the last lets a component run in a
 * test world and reads its debug lines.
 */
#include "data/currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/base/log.h"
#include "test_world.h"

namespace {

using ks::Currency;

TEST(Currency, FormatNumberShortensWithThousandUnits) {
  struct Case {
    int64_t value;
    const char* expected;
  };
  // Negative amounts give 0. Decimals are cut after two places and trailing zeros dropped: 1500
  // gives 1.5K, and 999999, which is 999.999 thousand, gives 999.99K.
  const Case cases[] = {
      {0, "0"},
      {-1, "0"},
      {std::numeric_limits<int64_t>::min(), "0"},
      {1, "1"},
      {950, "950"},
      {999, "999"},
      {1000, "1K"},
      {1500, "1.5K"},
      {1010, "1.01K"},
      {1999, "1.99K"},  // rounded down, never up to 2K
      {999999, "999.99K"},
      {1000000, "1M"},
      {1234567, "1.23M"},
      {2000000000, "2B"},
      {1'000'000'000'000LL, "1T"},
      {1'000'000'000'000'000LL, "1aa"},
      {1'000'000'000'000'000'000LL, "1ab"},
      {std::numeric_limits<int64_t>::max(), "9.22ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Currency::FormatNumber(c.value), c.expected) << c.value;
  }
}

TEST(Currency, TwoLetterUnitsAreLoggedAsDiagnostics) {
  ks::log::Capture capture;
  Currency::FormatNumber(1'000'000'000'000LL);
  EXPECT_TRUE(capture.Lines().empty());
  Currency::FormatNumber(1'000'000'000'000'000LL);
  EXPECT_TRUE(capture.Contains("aa"));
}

}  // namespace

namespace {
TEST(Currency, ComponentLogsItsValueShortenedEachFrame) {
  ks::test::TestWorld tw;
  auto* c = tw.world().CreateObject("Diag")->AddComponent<ks::Currency>();
  c->value = 1234567;
  // One debug line per frame, so two frames give two equal texts.
  tw.Frames(2);
  EXPECT_EQ(tw.log().Texts(ks::log::Level::Debug), (std::vector<std::string>{"1.23M", "1.23M"}));
}
}  // namespace
