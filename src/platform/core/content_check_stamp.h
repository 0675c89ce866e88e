#pragma once
// The note a start leaves in the cache folder once the content check has passed, so the next
// start on the same content skips the check, also a player's first start in a new data folder
// (parsing every scene and template is most of a warm start). The note holds a key of everything
// the check reads: the path and the bytes of every file under the content folder, the registered
// checks and component types, and the running program's identity (path, size, modification time).
// An edited, added or removed file, another content folder or a rebuilt program gives another key,
// and the check runs again.
#include <cstdint>
#include <string>

namespace ks::content_check_stamp {

/// The note's file name.
inline constexpr const char* kFile = "content-check.txt";

/// Where the note is kept: kFile in the cache folder (files::CacheFolder(): the user's
/// $XDG_CACHE_HOME/kitchen-shift, shared by every data folder there; with --data-dir, the one
/// folder's). The key says what was checked, so a player's new data folder uses the note too.
std::string NotePath();

/// The key of the content folder as it is now, for the running program; 0 when it cannot be
/// made (a file that cannot be read, no program identity): no note matches 0, so the check runs.
uint64_t Key(const std::string& contentDir);

/// True when the note at `path` says content of this key passed the check.
bool Matches(const std::string& path, uint64_t key);

/// Leaves the note for a key that passed the check (nothing for 0; a failed write is a warning
/// and only costs the next start a check).
void Write(const std::string& path, uint64_t key);

}  // namespace ks::content_check_stamp
