#pragma once
// The remote settings that steer the ads: the shipped defaults (content/config/
// remote-settings.json), replaced by the last good answer of the settings server, which is kept
// in the data folder ("remote-settings.json") for the next start. An answer that is not a JSON
// object of whole numbers for the known keys changes nothing. Unknown keys are ignored.
#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

class FieldVisitor;

struct RemoteSettingValues {
  int64_t appOpenStrategy = -1;
  int64_t interstitialCooldown = 5;
  void Fields(FieldVisitor& v);
};

class RemoteSettings {
 public:
  static constexpr std::string_view kDefaultsFile = "config/remote-settings.json";
  static constexpr std::string_view kCacheFile = "remote-settings.json";

  /// Reads the shipped defaults; false with the error (file and field) when they are bad.
  bool LoadDefaults(const std::string& contentDir, std::string& error);
  /// Takes the values of the last good answer kept in `folder`, when there is a good one.
  void LoadCache(const std::string& folder);
  /// Takes the values of a server's answer and keeps it in `folder`; false, with the reason,
  /// when the answer is not good (the values stay).
  bool Apply(const std::string& body, const std::string& folder, std::string& error);

  const RemoteSettingValues& values() const { return values_; }

  /// The content check of the defaults file.
  static bool CheckDefaults(const std::string& contentDir, std::string& error);

 private:
  RemoteSettingValues values_;
};

}  // namespace ks
