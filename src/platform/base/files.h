#pragma once
// File system access for the game: whole-file reads and crash-safe whole-file writes, and the
// folders where the game keeps its data. Game code never touches std::filesystem paths of its own
// choosing for saves; it asks here.
//
// Nothing here writes through a symbolic link at the last part of a path: a whole-file write
// renames a fresh file over the name (a link there is replaced, its target untouched), and a
// file opened for appending is refused when the name is a link.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks::files {

/// True when a regular file exists at `path`.
bool Exists(const std::string& path);

/// The whole file as bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadAll(const std::string& path);

/// What tells one version of a file from another: a file renamed over it is another inode, a
/// change in place another size or modification time.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path` (following links), or nullopt when there is none.
std::optional<FileStamp> Stamp(const std::string& path);

/// Writes `data` to a temporary file in the same folder, flushes it to disk and renames it over
/// `path`, so a crash or a full disk never leaves a half-written file behind. Creates missing
/// parent folders. On failure the old file is untouched, `error` (when given) says why, and the
/// function returns false. On success `written` (when given) is the new file's stamp.
bool WriteAllAtomic(const std::string& path, std::string_view data, std::string* error = nullptr,
                    FileStamp* written = nullptr);

/// How WriteAllAtomic flushes to disk, for the whole process: `flush` false skips both flushes
/// (for folders thrown away when the process ends, such as a simulated shift's: the write stays
/// atomic, only a power cut could lose it); `delay` is added to each flush (a benchmark's stand-in
/// for a slow disk).
void SetFlushes(bool flush, std::chrono::milliseconds delay = std::chrono::milliseconds(0));

/// Moves `path` aside to `path + suffix` (replacing an older one). Returns false on failure.
bool MoveAside(const std::string& path, const std::string& suffix);

/// Opens `path` for appending (creating it, mode 0644) and returns its descriptor, or -1 with
/// `error` set. Refuses a symbolic link and anything that is not a regular file.
int OpenForAppend(const std::string& path, std::string* error = nullptr);

/// Appends `data` to the file at `path` (created when missing, never through a symbolic link) in
/// one write. False, with `error` set, when it cannot.
bool AppendAll(const std::string& path, std::string_view data, std::string* error = nullptr);

/// The size of the file at `path` in bytes, 0 when there is none.
uint64_t SizeOf(const std::string& path);

/// Called with the path after every completed WriteAllAtomic (null to stop). For tests that
/// count writes or look at a file between two writes.
using WriteObserver = std::function<void(const std::string& path)>;
void SetWriteObserver(WriteObserver observer);

/// The names (not paths) of the entries of `folder` that begin with `prefix`, sorted. Empty when
/// the folder cannot be read.
std::vector<std::string> NamesStartingWith(const std::string& folder, std::string_view prefix);

/// Removes the temporary files that WriteAllAtomic leaves beside `fileName` in `folder` when the
/// process is killed mid-write ("GameData.dat.tmp.Ab3xY9"): regular files with exactly that
/// pattern, nothing else. Only for a folder no other process is writing (see FolderLock).
/// Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder,
                                                std::string_view fileName);

/// Joins a folder and a file name with one '/'.
std::string Join(std::string_view folder, std::string_view name);

/// Where the game keeps its files. On Linux each kind has its XDG place: the save in
/// $XDG_DATA_HOME/kitchen-shift, the preferences in $XDG_CONFIG_HOME/kitchen-shift, what can be
/// made again (art and backdrop caches, the content-check note) in $XDG_CACHE_HOME/kitchen-shift
/// and the log in $XDG_STATE_HOME/kitchen-shift, each with the XDG default (~/.local/share,
/// ~/.config, ~/.cache, ~/.local/state) when its variable is unset or not absolute.
/// `--data-dir` or KITCHEN_SHIFT_DATA_DIR keep everything in one folder instead: the save at its
/// root, preferences and log in "files", the caches in "data".
struct DataFolders {
  std::string root;             ///< the save and the lock, e.g. ~/.local/share/kitchen-shift
  std::string persistentData;   ///< root + "/files": the analytics queue, screenshots
  std::string applicationData;  ///< root + "/data"; the save lives beside it, at the root
  std::string config;           ///< the preferences and the network address overrides
  std::string cache;            ///< art and backdrop caches, the content-check note
  std::string state;            ///< the log
  bool oneFolder = false;       ///< true for an explicit root: everything lives under it
};

/// Resolves the folders from an explicit root (when not empty), else KITCHEN_SHIFT_DATA_DIR,
/// else the XDG variables, else HOME. Creates nothing.
DataFolders ResolveDataFolders(const std::string& explicitRoot = {});

/// The folders in use by this process (set once at start, and by tests).
const DataFolders& CurrentDataFolders();
void SetCurrentDataFolders(DataFolders folders);

/// Where this process keeps what it can make again (CurrentDataFolders().cache): anything kept
/// there may be deleted between two runs.
std::string CacheFolder();

/// Moves the regular file `from` to `to` (creating the folder of `to`) so that at every moment
/// one of the two names holds the whole file: a rename on one file system, else a flushed copy
/// renamed into place before `from` is removed. Never replaces an existing `to`. False, with
/// `error` set, when it cannot; `from` is then untouched.
bool MoveFile(const std::string& from, const std::string& to, std::string* error = nullptr);

/// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace ks::files
