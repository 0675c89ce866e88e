/*
 * Keeps two running copies of the game off one data folder and clears the leftovers of interrupted
 * writes. HoldDataFolder has to come first, because RemoveStaleTemporaries does nothing unless the
 * lock is held. The lock object belongs to the caller and carries the result from one to the
 * other.
 */
#include "shell/data_folder.h"

#include <filesystem>

#include "data/save_store.h"
#include "platform/base/log.h"
#include "platform/base/prefs.h"

namespace ks {

bool HoldDataFolder(const files::DataFolders& folders, files::FolderLock& lock,
                    std::string& message) {
  switch (lock.Acquire(folders.root)) {
    case files::FolderLock::Result::Taken:
      return true;
    case files::FolderLock::Result::Busy:
      message = "another copy of the game";
      // The process number joins the message when the lock knows one, that is when it is above 0.
      if (lock.holderPid() > 0) message += " (process " + std::to_string(lock.holderPid()) + ")";
      message += " is using the data folder " + folders.root +
                 "; close it first, or start this one with another --data-dir";
      return false;
    // The game may run here although the lock was not obtained, so a true result does not prove
    // that the folder is locked; later steps have to ask lock.held().
    case files::FolderLock::Result::Failed:
      log::Warn("{}; a second copy of the game on this data folder would not be noticed",
                lock.error());
      return true;
  }
  return true;
}

void RemoveStaleTemporaries(const files::DataFolders& folders, const files::FolderLock& lock) {
  if (!lock.held()) return;
  const std::string save = SaveStore::PathForDocumentsFile(SaveStore::saveFileName);
  const std::string saveFolder = std::filesystem::path(save).parent_path().string();
  struct Place {
    std::string folder;
    std::string_view file;
  };
  // The save's folder is derived from its own path, so the clean-up follows the save even if that
  // is not persistentData.
  for (const Place& p : {Place{saveFolder, SaveStore::saveFileName},
                         Place{folders.persistentData, Prefs::kFileName}}) {
    for (const std::string& name : files::RemoveStaleTemporaries(p.folder, p.file))
      log::Info("Removed {}, left by a write that was interrupted", files::Join(p.folder, name));
  }
}

}  // namespace ks
