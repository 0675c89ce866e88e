#pragma once
// Typed wrappers over the stored preferences, and the rule for where data files live.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

struct MyUtils {
  /// A missing key reads as 0 (or `defaultValue`).
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);

  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);

  /// A missing key reads as the empty text (or `defaultValue`).
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  /// A stored flag is the integer 1 or 0.
  static void SetBool(std::string_view key, bool value);
  /// True exactly when the key holds the integer 1 (2 reads false); `defaultValue` when missing.
  static bool GetBool(std::string_view key, bool defaultValue);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  enum class Platform { Android, IPhone, Other };

  /// What the path rule depends on: the platform and its two folders.
  struct PathContext {
    Platform platform = Platform::Other;
    std::string persistentDataPath;  ///< the app's persistent data folder
    std::string dataPath;            ///< the folder that holds the game's assets
  };

  /// Where the data file `filename` lives: on Android, beside the persistent data folder (in its
  /// parent); on iOS, inside it; elsewhere, beside the application data folder. On this desktop
  /// build the application data folder is <root>/data, so files land in <root>.
  static std::string pathForDocumentsFile(std::string_view filename);
  static std::string pathForDocumentsFile(std::string_view filename, const PathContext& context);

  /// The context in use: the one set by SetPathContext, else this desktop build (Other, with the
  /// folders of files::CurrentDataFolders()).
  static PathContext CurrentPathContext();
  /// Replaces the context (tests); nullopt goes back to the desktop default.
  static void SetPathContext(std::optional<PathContext> context);
};

}  // namespace ks
