#include "platform/base/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/base/files.h"

namespace ks::files {

FolderLock::~FolderLock() {
  Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      holderPid_(other.holderPid_),
      error_(std::move(other.error_)),
      path_(std::move(other.path_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    holderPid_ = other.holderPid_;
    error_ = std::move(other.error_);
    path_ = std::move(other.path_);
  }
  return *this;
}

FolderLock::Result FolderLock::Acquire(const std::string& folder) {
  Release();
  holderPid_ = 0;
  error_.clear();
  path_ = Join(folder, kFileName);
  // Read and write: the holder writes its process id into the file for the message of the next.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error_ = "cannot open " + path_ + ": " + std::strerror(errno);
    return Result::Failed;
  }
  // flock, not fcntl locks: it belongs to this open file, so closing some other descriptor of
  // the same file elsewhere in the process never drops it, and it ends with the process.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    if (err == EWOULDBLOCK) {
      char buffer[32] = {};
      ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
      if (n > 0) holderPid_ = std::strtol(buffer, nullptr, 10);
      ::close(fd);
      return Result::Busy;
    }
    ::close(fd);
    error_ = "cannot lock " + path_ + ": " + std::strerror(err);
    return Result::Failed;
  }
  fd_ = fd;
  const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    // The id is only for the message another copy shows; a short write changes nothing else.
    [[maybe_unused]] ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
  }
  return Result::Taken;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace ks::files
