#include "data/currency.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"

namespace ks {
namespace {

// "0.##": at most two decimals, no trailing zeros, no point for whole numbers.
std::string TwoDecimals(float x) {
  std::string text = fmt::format("{:.2f}", static_cast<double>(x));
  size_t end = text.find_last_not_of('0');
  if (end != std::string::npos && text[end] == '.') --end;
  text.resize(end + 1);
  return text == "-0" ? "0" : text;
}

}  // namespace

std::string Currency::FormatNumber(int64_t value) {
  if (value <= 0) return "0";
  const float a = static_cast<float>(value);
  // The power is computed in double, narrowed to float and truncated: narrowing rounds values a
  // hair below a whole power (log 1000000 / log 1000 is 1.99999...) up to it.
  const int n =
      static_cast<int>(static_cast<float>(std::log(static_cast<double>(a)) / std::log(1000.0)));
  const float q = a / static_cast<float>(std::pow(1000.0, n));

  std::string unit;
  if (n < static_cast<int>(units.size())) {
    unit = units[static_cast<size_t>(n)];
  } else {
    const int past = n - static_cast<int>(units.size());
    const char letters[2] = {static_cast<char>(charA + past / 26),
                             static_cast<char>(charA + past % 26)};
    unit.assign(letters, 2);
    log::Info("Currency: {} is past the named units (power {}), unit {}", value, n, unit);
  }
  const float rounded = std::floor(q * 100.0f) / 100.0f;
  return fmt::format("{}{}", TwoDecimals(rounded), unit);
}

KS_REGISTER_COMPONENT(Currency);

void Currency::DeclareFields(FieldVisitor& v) {
  v("value", value);
}

void Currency::Update() {
  log::Debug("{}", FormatNumber(value));
}

}  // namespace ks
