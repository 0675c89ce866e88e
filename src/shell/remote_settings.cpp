/*
 * Holds the current ad settings in values_, which LoadDefaults, LoadCache and Apply each
 * overwrite, so the later call wins: defaults first, then the cache, then a live answer.
 * ReadAnswer judges both the cache and the live answer, so a body that Apply stored meets the same
 * rules when LoadCache reads it back.
 */
#include "shell/remote_settings.h"

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/content_table.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

// The server's answer: a JSON object; the known keys, when present, whole numbers.
bool ReadAnswer(const std::string& body, RemoteSettingValues& out, std::string& error) {
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the answer is not a JSON object";
    return false;
  }
  // Works on a copy of the current values, so a missing key keeps its value and an error leaves
  // out untouched. With a good appOpenStrategy but "x" as interstitialCooldown, neither changes.
  RemoteSettingValues v = out;
  const std::pair<const char*, int64_t*> keys[] = {
      {"appOpenStrategy", &v.appOpenStrategy}, {"interstitialCooldown", &v.interstitialCooldown}};
  for (auto& [key, target] : keys) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    // Only JSON integers pass: 5 is taken, while 5.0, "5" and null are refused.
    if (!it->is_number_integer()) {
      error = std::string("\"") + key + "\" is not a whole number: " + it->dump();
      return false;
    }
    *target = it->get<int64_t>();
  }
  out = v;
  return true;
}

}  // namespace

void RemoteSettingValues::Fields(FieldVisitor& v) {
  v("appOpenStrategy", appOpenStrategy, Range{-1, 2});
  v("interstitialCooldown", interstitialCooldown, Range{0, 3600});
}

bool RemoteSettings::LoadDefaults(const std::string& contentDir, std::string& error) {
  RemoteSettingValues v;
  if (!content_table::LoadInto(files::Join(contentDir, kDefaultsFile), v, error)) return false;
  values_ = v;
  return true;
}

bool RemoteSettings::CheckDefaults(const std::string& contentDir, std::string& error) {
  RemoteSettingValues v;
  return content_table::LoadInto(files::Join(contentDir, kDefaultsFile), v, error);
}

void RemoteSettings::LoadCache(const std::string& folder) {
  const std::string path = files::Join(folder, kCacheFile);
  std::optional<std::string> text = files::ReadAll(path);
  if (!text) return;
  std::string error;
  if (!ReadAnswer(*text, values_, error)) log::Warn("{}: {}; not used", path, error);
}

bool RemoteSettings::Apply(const std::string& body, const std::string& folder, std::string& error) {
  if (!ReadAnswer(body, values_, error)) return false;
  const std::string path = files::Join(folder, kCacheFile);
  std::string writeError;
  // The new values are already in use at this point, so a failed write costs only the copy for the
  // next start and the call still returns true.
  if (!files::WriteAllAtomic(path, body, &writeError))
    log::Warn("The remote settings are not kept for the next start: {}", writeError);
  return true;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (ContentCheckers::Add("shell.remote-settings", &RemoteSettings::CheckDefaults), true);
}  // namespace

}  // namespace ks
