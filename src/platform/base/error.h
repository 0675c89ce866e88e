#pragma once
// The one way loaders and checks report a failure: they return false (or an empty optional, or
// a null pointer) and write one line naming the file, the object and the field into their
// `std::string& error` parameter.
#include <string>
#include <utility>

namespace ks {

/// Sets `error` to `line` and returns false, for `return Fail(error, "file: field 'x': ...");`.
inline bool Fail(std::string& error, std::string line) {
  error = std::move(line);
  return false;
}

}  // namespace ks
