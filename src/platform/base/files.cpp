/*
 * Reads, writes, appends, lists and moves files, and works out which folders hold the game's data.
 * A whole-file write goes through a temporary file that is flushed and then renamed, so the target
 * name shows either the old contents or the complete new ones. MoveFile falls back on that same
 * path when a hard link cannot be made, and RemoveStaleTemporaries clears the temporaries that
 * interrupted writes left behind. Failures come back as false, -1, an empty optional or a shorter
 * list, some with a line of text for the caller. The folder set and the write observer are
 * process-wide, each behind its own mutex.
 */
#include "platform/base/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace ks::files {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// Callers may pass a null pointer when they don't want the text.
void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

// Environment values that are unset or empty count as absent.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string{} : std::string{value};
}

// HOME wins over the account database, so a run can be pointed elsewhere by its environment; with
// neither, paths become relative to the working directory.
std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return ".";
}

// Writes every byte, retrying short writes and interrupted calls.
bool WriteFully(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::mutex gFoldersMutex;
std::optional<DataFolders> gFolders;

std::mutex gObserverMutex;
WriteObserver gWriteObserver;

// The name mkstemp gives the temporary file of a whole-file write: the target's name, this
// suffix and six letters or digits.
constexpr std::string_view kTempInfix = ".tmp.";
// Must equal the number of X characters in the mkstemp template in WriteAllAtomic; otherwise
// RemoveStaleTemporaries would skip the files that function leaves.
constexpr size_t kTempRandomLength = 6;

// Copies the observer under the lock and calls it after the lock is released. The mutex is not
// recursive, so an observer that writes a file or replaces itself would otherwise deadlock.
void NotifyWritten(const std::string& path) {
  WriteObserver observer;
  {
    std::lock_guard lock(gObserverMutex);
    observer = gWriteObserver;
  }
  if (observer) observer(path);
}

}  // namespace

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// An empty file gives an empty string, while a missing one, a folder or a read error gives no
// value; callers can tell the two apart.
std::optional<std::string> ReadAll(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(buffer).str();
}

namespace {

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
  // Seconds are widened to 64 bits before the multiplication: 5 s and 250 ns give 5000000250.
  s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

}  // namespace

std::optional<FileStamp> Stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOf(st);
}

namespace {
std::atomic<bool> flushes{true};
std::atomic<int64_t> flushDelayMs{0};

// With flushing off this reports success at once and skips the delay too. WriteAllAtomic comes
// here for the file and again for its folder, so a 20 ms delay adds about 40 ms to a successful
// write.
int FlushToDisk(int fd) {
  if (!flushes.load()) return 0;
  const int result = ::fsync(fd);
  if (const int64_t ms = flushDelayMs.load(); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return result;
}
}  // namespace

void SetFlushes(bool flush, std::chrono::milliseconds delay) {
  flushes = flush;
  flushDelayMs = delay.count();
}

// Missing parent folders are created. When `written` is given it is set only on success, and holds
// a default stamp if the new file could not be examined.
bool WriteAllAtomic(const std::string& path, std::string_view data, std::string* error,
                    FileStamp* written) {
  if (path.empty()) {
    SetError(error, "empty file path");
    return false;
  }
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    SetError(error, "cannot create folder " + folder.string() + ": " + ec.message());
    return false;
  }

  // The temporary file sits beside the target so the final rename never crosses file systems.
  // mkstemp creates it exclusively, so a link planted under its name is never followed, and the
  // rename replaces whatever the target name is (a link included) without writing through it.
  std::string tempName =
      (folder / (target.filename().string() + std::string(kTempInfix) + "XXXXXX")).string();
  // mkstemp replaces the X characters in place, so it needs a writable, null-terminated buffer;
  // the chosen name is read back from it.
  std::vector<char> tempBuf(tempName.begin(), tempName.end());
  tempBuf.push_back('\0');
  int fd = ::mkstemp(tempBuf.data());
  if (fd < 0) {
    SetError(error, ErrnoText("cannot create a temporary file in " + folder.string(), errno));
    return false;
  }
  const std::string tempPath(tempBuf.data());

  // The error number arrives by value, before close and unlink can overwrite errno. The target
  // still has its old contents at each point where this is used.
  auto fail = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    SetError(error, ErrnoText(what, err));
    return false;
  };

  if (!WriteFully(fd, data)) return fail("cannot write " + tempPath, errno);
  // The data must reach the disk before the rename; in the other order a crash could leave the
  // target name on a file whose contents were never stored.
  if (FlushToDisk(fd) != 0) return fail("cannot flush " + tempPath, errno);
  // mkstemp makes the file private (0600); a save should carry the usual file mode.
  ::fchmod(fd, 0644);
  // The rename keeps the inode and the modification time, so this is the stamp of the result.
  struct stat st {};
  const bool stamped = written && ::fstat(fd, &st) == 0;
  // Some file systems report a failed write only at close, so the result is checked before the
  // target is replaced.
  int closeResult = ::close(fd);
  // Keeps `fail` from closing the number again, which another thread may have been given by then.
  fd = -1;
  if (closeResult != 0) return fail("cannot close " + tempPath, errno);
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    return fail("cannot rename " + tempPath + " to " + path, errno);
  }
  // Make the rename itself durable; failing here loses nothing that was there before.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    FlushToDisk(dirFd);
    ::close(dirFd);
  }
  if (written) *written = stamped ? StampOf(st) : FileStamp{};
  NotifyWritten(path);
  return true;
}

// The caller owns the returned descriptor and must close it. A missing file is created, a missing
// folder is not.
int OpenForAppend(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                  0644);
  if (fd < 0) {
    // Saved first, since building the message may change errno.
    const int err = errno;
    SetError(error, err == ELOOP ? "cannot open " + path + ": it is a symbolic link"
                                 : ErrnoText("cannot open " + path, err));
    return -1;
  }
  struct stat st {};
  // Checks the descriptor rather than the path, so the answer is about the very file that was
  // opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetError(error, "cannot open " + path + ": it is not a regular file");
    return -1;
  }
  // O_NONBLOCK only kept the open from waiting on a pipe; a regular file never blocks anyway.
  ::fcntl(fd, F_SETFL, O_APPEND);
  return fd;
}

// Not all-or-nothing: after a failure the bytes already written stay in the file. Nothing is
// flushed here and the write observer is not told.
bool AppendAll(const std::string& path, std::string_view data, std::string* error) {
  const int fd = OpenForAppend(path, error);
  if (fd < 0) return false;
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetError(error, ErrnoText("cannot write " + path, errno));
      ::close(fd);
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

uint64_t SizeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size);
}

void SetWriteObserver(WriteObserver observer) {
  std::lock_guard lock(gObserverMutex);
  gWriteObserver = std::move(observer);
}

// A folder that cannot be read gives an empty list, and an empty prefix matches every name.
// Sorting makes the result repeatable, as directory order is unspecified.
std::vector<std::string> NamesStartingWith(const std::string& folder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// For "save.dat", "save.dat.tmp.a1B2c3" is removed while "save.dat.tmp.old" stays, its ending
// being three characters long. Must not run during a write of the same file, whose live temporary
// looks just the same. Returns bare names, not paths.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder,
                                                std::string_view fileName) {
  const std::string prefix = std::string(fileName) + std::string(kTempInfix);
  std::vector<std::string> removed;
  for (const std::string& name : NamesStartingWith(folder, prefix)) {
    const std::string_view random = std::string_view(name).substr(prefix.size());
    if (random.size() != kTempRandomLength) continue;
    if (!std::all_of(random.begin(), random.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; }))
      continue;
    const std::string path = Join(folder, name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(name);
  }
  return removed;
}

// A file already at the new name is replaced. An empty suffix is refused because renaming a file
// to itself succeeds without moving anything.
bool MoveAside(const std::string& path, const std::string& suffix) {
  if (path.empty() || suffix.empty()) return false;
  return ::rename(path.c_str(), (path + suffix).c_str()) == 0;
}

// Joins with exactly one slash: "/a//" and "/b" give "/a/b", and "/" with "b" gives "/b". An
// absolute name therefore still lands under the folder.
std::string Join(std::string_view folder, std::string_view name) {
  while (folder.size() > 1 && folder.back() == '/')
    folder.remove_suffix(1);
  while (!name.empty() && name.front() == '/')
    name.remove_prefix(1);
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

namespace {

std::string TrimTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// $variable/kitchen-shift, or HOME/fallback/kitchen-shift when the variable is unset, empty or
// relative (the XDG rules ignore a relative value).
std::string XdgFolder(const char* variable, const char* fallback) {
  std::string base = EnvOrEmpty(variable);
  // With HOME at "/home/u" and XDG_CACHE_HOME unset, the cache becomes
  // "/home/u/.cache/kitchen-shift".
  if (base.empty() || base.front() != '/') base = Join(HomeFolder(), fallback);
  return TrimTrailingSlashes(Join(base, "kitchen-shift"));
}

}  // namespace

// The argument beats the environment variable, which beats the XDG folders. A single root of
// "/tmp/ks/" puts persistent data, config and state in "/tmp/ks/files", application data and cache
// in "/tmp/ks/data". Only paths are computed; no folder is created.
DataFolders ResolveDataFolders(const std::string& explicitRoot) {
  std::string root = explicitRoot;
  if (root.empty()) root = EnvOrEmpty("KITCHEN_SHIFT_DATA_DIR");
  DataFolders folders;
  folders.oneFolder = !root.empty();
  if (folders.oneFolder) {
    folders.root = TrimTrailingSlashes(root);
    folders.persistentData = Join(folders.root, "files");
    folders.applicationData = Join(folders.root, "data");
    folders.config = folders.persistentData;
    folders.state = folders.persistentData;
    folders.cache = folders.applicationData;
    return folders;
  }
  folders.root = XdgFolder("XDG_DATA_HOME", ".local/share");
  folders.persistentData = Join(folders.root, "files");
  folders.applicationData = Join(folders.root, "data");
  folders.config = XdgFolder("XDG_CONFIG_HOME", ".config");
  folders.cache = XdgFolder("XDG_CACHE_HOME", ".cache");
  folders.state = XdgFolder("XDG_STATE_HOME", ".local/state");
  return folders;
}

const DataFolders& CurrentDataFolders() {
  std::lock_guard lock(gFoldersMutex);
  // Resolved on first use, so folders set earlier keep the environment from being consulted at
  // all.
  if (!gFolders) gFolders = ResolveDataFolders();
  return *gFolders;
}

void SetCurrentDataFolders(DataFolders folders) {
  std::lock_guard lock(gFoldersMutex);
  gFolders = std::move(folders);
}

std::string CacheFolder() {
  return CurrentDataFolders().cache;
}

// Never replaces a file found at `to`, and refuses to move a symbolic link.
bool MoveFile(const std::string& from, const std::string& to, std::string* error) {
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, from + ": not a regular file");
    return false;
  }
  // lstat also sees a dangling link as taken. A missing parent folder reports ENOENT as well, so
  // it passes here and is created below.
  if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) {
    SetError(error, to + ": already there");
    return false;
  }
  const std::string folder = fs::path(to).parent_path().string();
  if (!folder.empty() && !MakeFolders(folder)) {
    SetError(error, "cannot create the folder " + folder);
    return false;
  }
  // A hard link never replaces an existing name, unlike rename.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) {
    SetError(error, to + ": already there");
    return false;
  }
  // Another file system (or one without hard links): a whole copy first.
  std::optional<std::string> bytes = ReadAll(from);
  if (!bytes) {
    SetError(error, ErrnoText("cannot read " + from, errno));
    return false;
  }
  if (!WriteAllAtomic(to, *bytes, error)) return false;
  // The copy is complete by now, so a failure here leaves the file under both names and still
  // returns false.
  if (::unlink(from.c_str()) != 0) {
    SetError(error, ErrnoText("copied to " + to + " but cannot remove " + from, errno));
    return false;
  }
  return true;
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // The answer depends on what is there afterwards: a folder that already existed counts as
  // success, a regular file in its place does not.
  return fs::is_directory(path, ec);
}

}  // namespace ks::files
