/*
 * Keeps one mutex-guarded folder name and, on each call while it is empty, falls back to a
 * non-empty environment value and then to a path fixed at compile time.
 */
#include "platform/base/content_folder.h"

#include <cstdlib>
#include <mutex>

namespace ks::content_folder {

namespace {
std::mutex gMutex;
std::string gFolder;  // empty: not set
}  // namespace

std::string Current() {
  {
    std::lock_guard lock(gMutex);
    if (!gFolder.empty()) return gFolder;
  }
  if (const char* env = std::getenv("KITCHEN_SHIFT_CONTENT_DIR"); env && *env) return env;
#ifdef KS_SOURCE_CONTENT_DIR
  return KS_SOURCE_CONTENT_DIR;
#else
  return "content";
#endif
}

void SetCurrent(std::string dir) {
  std::lock_guard lock(gMutex);
  gFolder = std::move(dir);
}

}  // namespace ks::content_folder
