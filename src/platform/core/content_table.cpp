/*
 * Reads JSON into whatever the caller's callback binds. Load passes the file's text to Parse with
 * the path as label; Parse runs the callback once over the document, then asks Finish for the
 * outcome. Failures return false with the label before the reason.
 */
#include "platform/core/content_table.h"

#include <nlohmann/json.hpp>

#include "platform/base/files.h"

namespace ks::content_table {

namespace {
// Text without a leading bracket or a "] " stays whole; the 2 covers the bracket and the blank.
std::string WithoutJsonPrefix(std::string what) {
  // "[json.exception.parse_error.101] parse error at line 2, ..." -> "parse error at line 2, ..."
  if (!what.empty() && what.front() == '[')
    if (size_t close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
  return what;
}
}  // namespace

std::string Error(std::string_view label, std::string_view what) {
  return std::string(label) + ": " + std::string(what);
}

bool ParseJson(std::string_view text, const std::string& label, nlohmann::json& doc,
               std::string& error) {
  try {
    // The true before the comment flag makes bad input throw, which the catch relies on.
    doc = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    error = Error(label, "bad JSON: " + WithoutJsonPrefix(e.what()));
    return false;
  }
  return true;
}

bool Parse(std::string_view text, const std::string& label,
           const std::function<void(FieldVisitor&)>& fields, std::string& error) {
  nlohmann::json doc;
  if (!ParseJson(text, label, doc, error)) return false;
  // Valid JSON such as [1, 2] gets this far and is refused before the callback runs.
  if (!doc.is_object()) {
    error = Error(label, "expected an object at the top level");
    return false;
  }
  FieldVisitor v(FieldVisitor::Mode::Read, doc);
  fields(v);
  // The callback has already run, so its effects remain even when this returns false.
  if (!v.Finish()) {
    error = Error(label, v.error());
    return false;
  }
  return true;
}

bool Load(const std::string& path, const std::function<void(FieldVisitor&)>& fields,
          std::string& error) {
  auto text = files::ReadAll(path);
  if (!text) {
    error = Error(path, "cannot be read");
    return false;
  }
  return Parse(*text, path, fields, error);
}

}  // namespace ks::content_table
