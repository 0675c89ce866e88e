/*
 * Turns a fetched version file into a float in three layers: FromResponse sorts out failed fetches
 * and does the logging, ReadVersion takes the "version" value out of the JSON, and ReadNumber
 * parses its text. Text goes the other way, from float to string. Malformed input comes back as
 * nullopt.
 */
#include "shell/version_file.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/core/http.h"

namespace ks::version_file {

std::optional<float> ReadNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // from_chars accepts a minus sign but no plus, so a leading plus is dropped here and "+1.6"
  // reads as 1.6.
  if (text.front() == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The whole text must be used up: "1.6.2" stops after "1.6" and "1e3" after "1", so both are
  // refused. The isfinite test is needed because from_chars accepts "inf" and "nan".
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<float> ReadVersion(const std::string& body, std::string& error) {
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "the version file is not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the version file is not a JSON object";
    return std::nullopt;
  }
  auto version = doc.find("version");
  if (version == doc.end()) {
    error = "the version file has no \"version\"";
    return std::nullopt;
  }
  // The title is any value; only its text would be read.
  std::string text;
  // A JSON number is turned back into text so that both spellings share ReadNumber: 1.6 and "1.6"
  // give the same float.
  if (version->is_string())
    text = version->get<std::string>();
  else if (version->is_number())
    text = version->dump();
  else {
    error = "\"version\" is neither a text nor a number: " + version->dump();
    return std::nullopt;
  }
  std::optional<float> value = ReadNumber(text);
  if (!value) error = "\"version\" does not read as a number: \"" + text + "\"";
  return value;
}

std::string Text(float version) {
  return fmt::format("{}", version);
}

std::optional<float> FromResponse(const HttpResponse& r) {
  if (!r.ok()) {
    if (r.unreachable()) {
      log::Debug("ERROR: {}", r.error);
      log::Info(
          "The update server cannot be reached ({}); the update check waits for the next visit",
          r.error);
    } else
      log::Error("ERROR: {}", r.error);
    return std::nullopt;
  }
  std::string error;
  std::optional<float> version = ReadVersion(r.body, error);
  if (!version) log::Error("ERROR: {}", error);
  return version;
}

}  // namespace ks::version_file
