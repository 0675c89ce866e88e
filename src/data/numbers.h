#pragma once
// Countdown texts: second counts written as clock texts.
#include <cstdint>
#include <string>

namespace ks {

struct Numbers {
  /// Minutes and seconds of the duration, "MM:SS"; whole hours are dropped (3725 gives 02:05).
  static std::string SecToString(int32_t sec);
  /// "Hh MMm SSs" with hours 0 to 23; whole days are dropped (14400 gives 4h 00m 00s).
  static std::string HoursToString(int32_t sec);
  /// "DD:HH:MM:SS" with days, hours, minutes and seconds.
  static std::string FormatTime(int64_t t);
  /// A compact form without padding: 1D1H, 1:2, 2:5, 00:7.
  static std::string SecToString2(int32_t sec);
};

}  // namespace ks
