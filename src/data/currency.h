#pragma once
// Shortens large amounts with thousand units: 1500 reads 1.5K, 1234567 reads 1.23M.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

struct Currency {
  /// The character code of 'a', the first letter of the two-letter units past T.
  static constexpr int32_t charA = 'a';
  /// Unit text by thousand power: none, K, M, B, T.
  static constexpr std::array<std::string_view, 5> units = {"", "K", "M", "B", "T"};

  /// The amount in its largest thousand unit, rounded down to two decimals without trailing
  /// zeros ("950", "1.5K", "2B"); past T the units run aa, ab, ... Zero and below give "0".
  static std::string FormatNumber(int64_t value);
};

}  // namespace ks
