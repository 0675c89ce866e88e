#include "data/numbers.h"

#include <fmt/format.h>

namespace ks {
namespace {

// A number padded with zeros to at least `width` digits, the sign in front of the padding
// (-5 at width 2 reads -05), as the countdown texts were first written.
std::string Padded(int64_t n, int width) {
  if (n < 0) return fmt::format("-{:0{}}", -n, width);
  return fmt::format("{:0{}}", n, width);
}

}  // namespace

// Components of a duration keep the sign of the duration, as with truncating division; negative
// inputs only occur for a single frame while an offline catch-up runs, and any text is fine then.
std::string Numbers::SecToString(int32_t sec) {
  const int64_t s = sec;
  return Padded((s / 60) % 60, 2) + ":" + Padded(s % 60, 2);
}

std::string Numbers::HoursToString(int32_t sec) {
  const int64_t s = sec;
  return Padded((s / 3600) % 24, 1) + "h " + Padded((s / 60) % 60, 2) + "m " + Padded(s % 60, 2) +
         "s";
}

std::string Numbers::FormatTime(int64_t t) {
  const int64_t days = t / 86400;
  const int64_t hours = t / 3600 - days * 24;
  const int64_t minutes = t / 60 - (t / 3600) * 60;
  const int64_t seconds = t % 60;
  return Padded(days, 2) + ":" + Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" +
         Padded(seconds, 2);
}

std::string Numbers::SecToString2(int32_t sec) {
  const int32_t days = sec / 86400;
  const int32_t r = sec < 86400 ? sec : sec % 86400;
  const int32_t hours = r / 3600;
  const int32_t q = r < 3600 ? r : r % 3600;
  const int32_t minutes = q / 60;
  const int32_t seconds = q < 60 ? q : q % 60;

  if (sec >= 86400) {
    return hours != 0 ? fmt::format("{}D{}H", days, hours) : fmt::format("{}D", days);
  }
  if (r >= 3600)
    return minutes != 0 ? fmt::format("{}:{}", hours, minutes) : fmt::format("{}:", hours);
  if (q >= 60) {
    return seconds != 0 ? fmt::format("{}:{}", minutes, seconds) : fmt::format("{}:", minutes);
  }
  return fmt::format("00:{}", seconds);
}

}  // namespace ks
