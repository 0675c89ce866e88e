#include "platform/base/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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
  // (the data folder's lock among them). Its own lines (xdg-open and the browsers it tries say
  // a lot when none works) stay off the game's terminal.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program_.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    log::Warn("open URL: cannot start {}: {}", program_, std::strerror(rc));
    return false;
  }
  log::Info("open URL: {} {}", program_, url);
  running_.push_back({pid, url});
  return true;
}

void DesktopUrlOpener::Ended(const Child& child, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  log::Warn("open URL: {} could not open {} ({} {})", program_, child.url,
            WIFEXITED(status) ? "exit status" : "signal",
            WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
  unopened_.push_back(child.url);
}

void DesktopUrlOpener::ReapEnded() {
  std::erase_if(running_, [this](const Child& c) {
    int status = 0;
    const pid_t r = waitpid(c.pid, &status, WNOHANG);
    if (r == c.pid) Ended(c, status);
    return r == c.pid || (r < 0 && errno == ECHILD);
  });
}

std::vector<std::string> DesktopUrlOpener::TakeUnopened() {
  ReapEnded();
  return std::exchange(unopened_, {});
}

void DesktopUrlOpener::WaitForAll() {
  for (const Child& c : running_) {
    int status = 0;
    pid_t r = 0;
    while ((r = waitpid(c.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r == c.pid) Ended(c, status);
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
