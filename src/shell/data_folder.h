#pragma once
// The program's hold on its data folder: one copy of the game per folder, and the clean-up of
// what killed writes left behind there.
#include <string>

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

}  // namespace ks
