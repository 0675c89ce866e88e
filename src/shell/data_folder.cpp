/*
 * Guards the data folder with a lock and tidies up what earlier runs left. HoldDataFolder has to
 * come first, since RemoveStaleTemporaries and MoveToCurrentPlaces do nothing with a lock that is
 * not held. Both work on the paths of the same DataFolders: one deletes the leftovers of
 * interrupted writes, the other passes old files through MoveOne, which adds a line of text for a
 * file it finds instead of logging it.
 */
#include "shell/data_folder.h"

#include <filesystem>

#include "data/my_constants.h"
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
      if (lock.holderPid() > 0) message += " (process " + std::to_string(lock.holderPid()) + ")";
      message += " is using the data folder " + folders.root +
                 "; close it first, or start this one with another --data-dir";
      return false;
    case files::FolderLock::Result::Failed:
      // A lock that failed does not stop the start, but while held() is false the clean-up and the
      // move skip their work.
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
  // The preferences' old place too, for a write an older version was killed in.
  std::vector<Place> places{{saveFolder, SaveStore::saveFileName},
                            {folders.config, Prefs::kFileName}};
  // Equal paths would put the same folder in the list twice, so there are two places then and
  // three otherwise.
  if (folders.persistentData != folders.config)
    places.push_back({folders.persistentData, Prefs::kFileName});
  for (const Place& p : places) {
    for (const std::string& name : files::RemoveStaleTemporaries(p.folder, p.file))
      log::Info("Removed {}, left by a write that was interrupted", files::Join(p.folder, name));
  }
}

namespace {

// One file of the old layout, with its line.
void MoveOne(const std::string& from, const std::string& to, std::vector<std::string>& lines) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status does not follow links, so a link at the old place is left alone without a line,
  // as are folders and missing files.
  if (!fs::is_regular_file(fs::symlink_status(from, ec))) return;
  // The link itself is looked at here too, so even a dangling one counts as a file already in the
  // new place.
  if (fs::exists(fs::symlink_status(to, ec))) {
    if (files::ReadAll(from) == files::ReadAll(to)) {
      fs::remove(from, ec);
      lines.push_back("Removed " + from + ", already moved to " + to);
    } else {
      lines.push_back("Kept " + from + " where it is: " + to + " is already there");
    }
    return;
  }
  std::string error;
  if (files::MoveFile(from, to, &error))
    lines.push_back("Moved " + from + " to " + to);
  else
    lines.push_back("Could not move " + from + " to " + to + ": " + error);
}

}  // namespace

std::vector<std::string> MoveToCurrentPlaces(const files::DataFolders& folders,
                                             const files::FolderLock& lock) {
  namespace fs = std::filesystem;
  std::vector<std::string> lines;
  if (!lock.held() || folders.oneFolder) return lines;
  const std::string& old = folders.persistentData;
  MoveOne(files::Join(old, Prefs::kFileName), files::Join(folders.config, Prefs::kFileName), lines);
  MoveOne(files::Join(old, MyConstants::kAddressOverridesFile),
          files::Join(folders.config, MyConstants::kAddressOverridesFile), lines);
  MoveOne(files::Join(old, log::kFileName), files::Join(folders.state, log::kFileName), lines);
  // Everything the older version kept in "data" was made again when missing: the caches.
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(folders.applicationData, ec))) {
    // The names are gathered before anything moves, because it is unspecified whether a
    // directory_iterator still sees entries removed during its walk. A subfolder is listed too,
    // but MoveOne passes over it, and it then keeps the old folder from being removed.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folders.applicationData, ec))
      names.push_back(entry.path().filename().string());
    for (const std::string& name : names)
      MoveOne(files::Join(folders.applicationData, name), files::Join(folders.cache, name), lines);
    // Only when empty: a file that stayed keeps its folder.
    fs::remove(folders.applicationData, ec);
  }
  return lines;
}

}  // namespace ks
