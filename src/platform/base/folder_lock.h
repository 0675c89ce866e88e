#pragma once
// One process per data folder: a copy of the game holds an exclusive lock on a file in its data
// folder for as long as it runs, so a second copy on the same folder can tell and stay away from
// the save instead of overwriting the first copy's progress.
#include <string>

namespace ks::files {

class FolderLock {
 public:
  /// The lock file in the data folder.
  static constexpr const char* kFileName = "kitchen-shift.lock";

  enum class Result {
    Taken,  ///< this process holds the folder now
    Busy,   ///< another process holds it
    Failed  ///< the lock file cannot be opened or locked (see error())
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Tries once, without waiting, to take the lock on `folder` (which must exist). On Taken the
  /// lock is held until Release or destruction, and the lock file names this process. On Busy,
  /// holderPid() is the process id the holder wrote (0 when it cannot be read).
  Result Acquire(const std::string& folder);
  void Release();

  bool held() const { return fd_ >= 0; }
  long holderPid() const { return holderPid_; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  long holderPid_ = 0;
  std::string error_;
  std::string path_;
};

}  // namespace ks::files
