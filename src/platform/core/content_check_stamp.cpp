/*
 * Folds the program, the registered names and the content files into one 64-bit key, kept as a
 * line of text. Key builds it, Matches compares it with a stored note, and Write stores it. Zero
 * means "no key" in all three, so a failure while building it can neither match a note nor leave
 * one. Matches and Write must format the line alike, or no note would match.
 */
#include "platform/core/content_check_stamp.h"

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/engine_log.h"
#include "platform/base/files.h"
#include "platform/core/component_registry.h"
#include "platform/core/scene_loader.h"

namespace ks::content_check_stamp {

namespace {

namespace fs = std::filesystem;

// Bump when the note's key is made differently.
constexpr uint64_t kStampVersion = 1;
constexpr std::string_view kHeader = "content checked ";

struct Key64 {
  uint64_t h = 0x6A09E667F3BCC908ull ^ kStampVersion;
  void Add(uint64_t v) {
    // One multiply-xorshift step per value: every input bit reaches every bit of the key.
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    // Multiplication carries only upwards; the shift brings high bits back down.
    h ^= h >> 31;
  }
  void Add(std::string_view text) {
    Add(static_cast<uint64_t>(text.size()));
    Add(static_cast<uint64_t>(std::hash<std::string_view>{}(text)));
  }
};

// The running program, told apart from any other build by its size and modification time.
bool AddProgram(Key64& key) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  struct stat st {};
  // Linux adds " (deleted)" to the link's target once the running file is removed or replaced, so
  // stat then normally fails and no key is made.
  if (::stat(self.c_str(), &st) != 0) return false;
  key.Add(self.string());
  key.Add(static_cast<uint64_t>(st.st_size));
  key.Add(static_cast<uint64_t>(st.st_mtim.tv_sec));
  key.Add(static_cast<uint64_t>(st.st_mtim.tv_nsec));
  return true;
}

}  // namespace

uint64_t Key(const std::string& contentDir) {
  Key64 key;
  if (!AddProgram(key)) return 0;
  // The folder counts as spelled: "content" and "./content" give different keys.
  key.Add(contentDir);
  for (const std::string& name : ContentCheckers::Names())
    key.Add(name);
  for (const std::string& name : ComponentRegistry::Names())
    key.Add(name);
  std::vector<std::string> paths;
  std::error_code ec;
  // Linked folders are followed: a scene behind a link is content as much as any other.
  for (auto it = fs::recursive_directory_iterator(
           contentDir, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file(ec))
      paths.push_back(it->path().lexically_relative(contentDir).string());
  if (ec || paths.empty()) return 0;
  // Directory order is unspecified and each step depends on the one before, so unsorted paths
  // could change the key of unchanged content.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    auto bytes = files::ReadAll(files::Join(contentDir, path));
    if (!bytes) return 0;
    key.Add(path);
    key.Add(*bytes);
  }
  // A computed key of 0 becomes 1, since 0 is taken.
  return key.h == 0 ? 1 : key.h;
}

bool Matches(const std::string& path, uint64_t key) {
  if (key == 0) return false;
  auto text = files::ReadAll(path);
  if (!text || !text->starts_with(kHeader)) return false;
  char expected[32];
  std::snprintf(expected, sizeof expected, "%016" PRIx64 "\n", key);
  // The rest must match to the newline: key 255 needs "00000000000000ff" and a line end, so a cut
  // or longer note fails.
  return std::string_view(*text).substr(kHeader.size()) == expected;
}

std::string NotePath() {
  return files::Join(files::CacheFolder(), kFile);
}

void Write(const std::string& path, uint64_t key) {
  if (key == 0 || path.empty()) return;
  files::MakeFolders(fs::path(path).parent_path().string());
  char line[48];
  // Needs 34 bytes: 16 of header, 16 digits, newline and terminator.
  std::snprintf(line, sizeof line, "%.*s%016" PRIx64 "\n", static_cast<int>(kHeader.size()),
                kHeader.data(), key);
  std::string why;
  if (!files::WriteAllAtomic(path, line, &why))
    engine_log::Warn("content check note " + path + " not written: " + why);
}

}  // namespace ks::content_check_stamp
