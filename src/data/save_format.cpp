/*
 * Turns integers, flags, floats and times into save-file text and back. The parsers ignore blanks
 * at both ends, must use up the whole remaining text, and give nullopt for anything else, so a
 * caller can tell a bad value from a real zero or false. Dates are read left to right by two small
 * helpers that share one position, each step continuing where the last one stopped.
 */
#include "data/save_format.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace ks::save {
namespace {

std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Folds only A to Z, independent of the locale; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// Reads 1 to `maxDigits` digits at `pos`, moving it on.
std::optional<int> Digits(std::string_view s, size_t& pos, size_t maxDigits) {
  // Stopping at maxDigits leaves further digits for the next step to refuse: "123/" with a limit
  // of 2 reads 12, and then Expect finds '3' instead of '/'. The callers ask for at most 4 digits,
  // so the value cannot overflow.
  size_t start = pos;
  int value = 0;
  while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
    value = value * 10 + (s[pos++] - '0');
  if (pos == start) return std::nullopt;
  return value;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string FormatInt(int32_t value) {
  return std::to_string(value);
}

std::string FormatBool(bool value) {
  return value ? "True" : "False";
}

std::string FormatFloat(float value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 0.1f becomes "0.1" in any locale. It adds no terminating zero, hence the string is built up to
  // `end`.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string FormatDateTime(DateTime value) {
  using namespace std::chrono;
  // floor goes to the earlier midnight, even before the epoch: one second before it gives the
  // previous day at 23:59:59. Truncation would give a negative time of day.
  const sys_days day = floor<days>(value);
  const year_month_day ymd(day);
  const hh_mm_ss<seconds> time(value - day);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                     static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                     time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<int32_t> ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading '+', so it is removed first and "+5" reads as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The error code catches values out of range, such as 2147483648; the end test catches
  // leftovers, as in "12a".
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", so the finite test is what turns them away.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  using namespace std::chrono;
  const std::string_view s = Trim(text);
  size_t pos = 0;
  auto month = Digits(s, pos, 2);
  if (!month || !Expect(s, pos, '/')) return std::nullopt;
  auto dayOfMonth = Digits(s, pos, 2);
  if (!dayOfMonth || !Expect(s, pos, '/')) return std::nullopt;
  size_t yearStart = pos;
  auto yearNumber = Digits(s, pos, 4);
  // Digits would accept a shorter year, so the count is checked: "24" must not read as the year
  // 24.
  if (!yearNumber || pos - yearStart != 4 || !Expect(s, pos, ' ')) return std::nullopt;
  auto hour = Digits(s, pos, 2);
  if (!hour || !Expect(s, pos, ':')) return std::nullopt;
  auto minute = Digits(s, pos, 2);
  if (!minute || !Expect(s, pos, ':')) return std::nullopt;
  auto second = Digits(s, pos, 2);
  // The position must have reached the end, so text after the seconds is refused.
  if (!second || pos != s.size()) return std::nullopt;
  // Month and day are left to ok() below, which knows the month lengths and leap years and refuses
  // February 30.
  if (*hour > 23 || *minute > 59 || *second > 59 || *yearNumber < 1) return std::nullopt;
  const year_month_day ymd{year{*yearNumber}, std::chrono::month{static_cast<unsigned>(*month)},
                           std::chrono::day{static_cast<unsigned>(*dayOfMonth)}};
  if (!ymd.ok()) return std::nullopt;
  return DateTime(sys_days(ymd)) + hours(*hour) + minutes(*minute) + seconds(*second);
}

}  // namespace ks::save
