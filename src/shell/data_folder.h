#pragma once
// The program's hold on its data folder: one copy of the game per folder, the clean-up of what
// killed writes left behind there, and the move of an older version's files to their places.
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/folder_lock.h"

namespace ks {

/// Takes the lock of the data folder for this process (the folder's root must exist). False
/// when another copy of the game holds it: `message` then says so, naming the folder, and the
/// caller leaves every file there alone. A lock that cannot be taken for another reason (a file
/// system without locks) is a warning only, and the game runs as before.
bool HoldDataFolder(const files::DataFolders& folders, files::FolderLock& lock,
                    std::string& message);

/// Removes the temporary files that killed writes left beside the save and the preferences,
/// with a log line each. Only while `lock` holds the folder (a live copy's temporary file is
/// never taken for a stale one); without the lock it removes nothing.
void RemoveStaleTemporaries(const files::DataFolders& folders, const files::FolderLock& lock);

/// Moves the files an older version kept under the data folder ("files/prefs.json",
/// "files/addresses.json", "files/kitchen-shift.log" and the caches in "data/") to the folders
/// they belong in now (config, state, cache). Only while `lock` holds the folder, and only when
/// the folders are not one folder (`--data-dir`). Each file moves whole (files::MoveFile); one
/// whose new place already holds a file stays where it is, unless both are the same bytes (a
/// move cut short), when the old copy goes. The "data" folder goes once it is empty. Returns
/// one line per file moved or kept, for the log (which may itself be among the files moved, so
/// the caller writes them once the log is open).
std::vector<std::string> MoveToCurrentPlaces(const files::DataFolders& folders,
                                             const files::FolderLock& lock);

}  // namespace ks
