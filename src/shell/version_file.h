#pragma once
// The server's version file ({"title": ..., "version": "1.6"}) and the version numbers of the
// update check: a decimal number with "." as its separator, as text or as a JSON number.
#include <optional>
#include <string>
#include <string_view>

namespace ks {
struct HttpResponse;
}

namespace ks::version_file {

/// `text` (blanks around it allowed) as a decimal number; nullopt when it is anything else
/// ("", "1.6.2", "one", "1,6", "inf").
std::optional<float> ReadNumber(std::string_view text);

/// The "version" of a version file's body. nullopt, with the reason in `error`, when the body
/// is not a JSON object, has no "version", or its version is neither a number nor a text that
/// reads as one. "title" is read when present and not used.
std::optional<float> ReadVersion(const std::string& body, std::string& error);

/// The version of a fetched version file; nullopt, with the reason logged as "ERROR: ...", when
/// the fetch failed or the body is no version file. A server that cannot be reached (offline, no
/// such host, too slow) is part of normal play: one information line in words for the log file
/// (the fetch routine's own "ERROR: " line at debug); a
/// server that answers with a fault, or with a bad file, is an error.
std::optional<float> FromResponse(const HttpResponse& r);

/// A version as the reward key writes it: the shortest text that reads back as the same float
/// (1.6 for 1.6f, 2 for 2.0f).
std::string Text(float version);

}  // namespace ks::version_file
