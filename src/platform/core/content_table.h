#pragma once
// Content tables (sprites, art, backdrops, the game data, level pins, orders...) are read by the
// same field visitor as scene files, so a bad value gets the same kind of line wherever it is:
//
//   content/sprites.json: sprite 'Donut': field 'size': 0 is out of range (1 to 4096)
//
// A table is a record (a struct with `void Fields(FieldVisitor&)`) over the file's top-level
// object. Comments (`//`, `/* */`) are allowed, as in scene files.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/fields.h"

namespace ks::content_table {

/// Parses `text` and reads it through `fields`; `label` (the file) starts every error line.
/// False with `error` set on bad JSON, a value of the wrong kind, an unknown key, or a rule a
/// record reports.
bool Parse(std::string_view text, const std::string& label,
           const std::function<void(FieldVisitor&)>& fields, std::string& error);

/// Reads the file at `path` (named `path` in errors) and parses it as above.
bool Load(const std::string& path, const std::function<void(FieldVisitor&)>& fields,
          std::string& error);

/// Parses a table into a record of type T.
template <class T>
bool ParseInto(std::string_view text, const std::string& label, T& record, std::string& error) {
  return Parse(
      text, label, [&record](FieldVisitor& v) { record.Fields(v); }, error);
}
template <class T>
bool LoadInto(const std::string& path, T& record, std::string& error) {
  return Load(
      path, [&record](FieldVisitor& v) { record.Fields(v); }, error);
}

/// Parses the JSON text of a content file (comments allowed), the one way content is parsed.
/// False with "label: bad JSON: parse error at line 2, ..." in `error` when it is not JSON.
bool ParseJson(std::string_view text, const std::string& label, nlohmann::json& doc,
               std::string& error);

/// "label: " + what, the shape of every table error.
std::string Error(std::string_view label, std::string_view what);

}  // namespace ks::content_table
