#pragma once
// Shortens large amounts with thousand units: 1500 reads 1.5K, 1234567 reads 1.23M.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace ks {

/// Also a small diagnostic component: it writes the shortened form of its `value` to the log
/// every frame (a designer's way to eyeball the units).
class Currency : public Component {
  KS_COMPONENT(Currency)
 public:
  /// The character code of 'a', the first letter of the two-letter units past T.
  static constexpr int32_t charA = 'a';
  /// Unit text by thousand power: none, K, M, B, T.
  static constexpr std::array<std::string_view, 5> units = {"", "K", "M", "B", "T"};

  /// The amount in its largest thousand unit, rounded down to two decimals without trailing
  /// zeros ("950", "1.5K", "2B"); past T the units run aa, ab, ... Zero and below give "0".
  static std::string FormatNumber(int64_t value);

  int64_t value = 0;  ///< the amount logged each frame

  void DeclareFields(FieldVisitor& v) override;
  void Update() override;
};

}  // namespace ks
