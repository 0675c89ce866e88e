#include "platform/base/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/log.h"

extern char** environ;

namespace ks {

bool UrlMayBeOpened(const std::string& url) {
  if (url.empty()) {
    log::Warn("open URL: no address to open");
    return false;
  }
  if (url.front() == '-') {
    log::Warn("open URL: refused '{}': it would be read as an option", url);
    return false;
  }
  return true;
}

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
  ReapEnded();
}

bool DesktopUrlOpener::Open(const std::string& url) {
  ReapEnded();
  if (!UrlMayBeOpened(url)) return false;
  // The argument vector is built by hand: no shell ever sees the url.
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // The opener may start a browser that outlives the game: it gets no file of the game's open
  // (the data folder's lock among them), only the terminal's three.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    log::Warn("open URL: cannot start {}: {}", program_, std::strerror(rc));
    return false;
  }
  log::Info("open URL: {} {}", program_, url);
  running_.push_back(pid);
  return true;
}

void DesktopUrlOpener::ReapEnded() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void DesktopUrlOpener::WaitForAll() {
  for (pid_t pid : running_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  running_.clear();
}

bool RecordingUrlOpener::Open(const std::string& url) {
  if (!UrlMayBeOpened(url)) return false;
  log::Info("open URL (not opened without a window): {}", url);
  opened_.push_back(url);
  return true;
}

}  // namespace ks
