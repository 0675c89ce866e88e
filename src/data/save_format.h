#pragma once
// How values are written as text in the save file and the old version's files, and read back.
//   integers: decimal, leading '-' when negative;
//   bools:    "True" / "False", read back in any letter case;
//   floats:   the shortest text that reads back to the same value ("1", "0.3");
//   date-times: month/day/year hours:minutes:seconds, 24-hour, two digits each except the
//             four-digit year ("01/05/2026 13:04:09"), a UTC value without a zone marker.
// The readers accept blanks around a value and nothing else; a value that does not read gives
// nullopt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/game_data.h"

namespace ks::save {

std::string FormatInt(int32_t value);
std::string FormatBool(bool value);
std::string FormatFloat(float value);
std::string FormatDateTime(DateTime value);

std::optional<int32_t> ParseInt(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace ks::save
