#pragma once
// The owner of the player's progress: the one Data object and the save file "GameData.dat".
//
// At start the save file is read into Data (or, on the first run, built from the shipped data,
// the first-run defaults and the old version's files). After that the whole file is never
// written again: every persisting setter of Data re-reads the file, changes one attribute and
// writes the file back (SaveAttributeValue...). Every write goes to a temporary file that is
// flushed and renamed over the save, so a crash never leaves half a file.
//
// SaveStore holds all of this and needs no engine; DataManager (data_manager.h) is the scene
// component that owns the process's store, survives scene changes, and is reached as
// DataManager::Instance.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/game_data.h"

namespace ks {

/// The whole save file as text, from `data` (ids written as positions + 1).
std::string WriteSaveText(const Data& data);

/// What reading a save file into Data gave.
struct SaveReadResult {
  bool ok = false;              ///< false: a value did not read; the walk stopped there
  int32_t saveFileVersion = 1;  ///< from a top-level "ConfigVersion", else 1
  std::string error;            ///< one line naming the file, the element and the attribute
};

/// Walks a save file's text into `data` through its setters (call it with writes switched off:
/// SaveStore does that with inLoading). Stops at the first value that does not read or id that
/// is outside its list; what was read before stays applied.
SaveReadResult ReadSaveText(Data& data, std::string_view text, std::string_view fileName);

class SaveStore {
 public:
  static constexpr std::string_view CurrencyConfigFileName = "CurrencyConfig.dat";
  static constexpr std::string_view LevelsConfigFileName = "LevelsConfig.dat";
  static constexpr std::string_view StoreConfigFileName = "StoreItemConfig.dat";
  static constexpr std::string_view AchievementsConfigFileName = "AchievementConfig.dat";
  static constexpr std::string_view saveFileName = "GameData.dat";
  /// The first run builds the save under this name beside it, and renames it when complete.
  static constexpr std::string_view kFirstRunSuffix = ".firstrun";

  Data _Data;                   ///< the progress model; filled from the shipped asset first
  int32_t saveFileVersion = 1;  ///< changed only by a top-level "ConfigVersion" element
  bool firstRun = false;        ///< this run created the save file
  bool inLoading = false;       ///< while true no write reaches the file

  SaveStore() = default;
  explicit SaveStore(Data shipped) : _Data(std::move(shipped)) {}
  virtual ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  /// The store the setters of Data write through (DataManager::Instance in the game).
  static SaveStore* Current();
  static void SetCurrent(SaveStore* store);

  /// Reads the save file into _Data, creating it first when there is none (first run: shipped
  /// data, LoadDataFirstTime, LoadOldData, full save). Runs once; later calls do nothing.
  void Load();
  /// Writes the whole file from _Data. Does nothing while inLoading.
  void Save();
  /// The first-run defaults (persisting setters write through as they go).
  void LoadDataFirstTime();
  /// Imports the old version's four files (legacy_import.h).
  void LoadOldData();

  /// Where a data file lives (the rule of MyUtils::pathForDocumentsFile).
  static std::string PathForDocumentsFile(std::string_view filename);
  /// The file the next write goes to: the save file, or during the first run the file being
  /// built beside it.
  std::string WritePath() const;

  /// One attribute of the first `nodeTag` child of the first `parentNodeTag` element.
  void SaveAttributeValue(std::string_view parentNodeTag, std::string_view nodeTag,
                          std::string_view attributeName, std::string_view attributeValue);
  /// One attribute of the `nodeTag` child with this "id" of the first `parentNodeTag` element.
  void SaveAttributeValueById(std::string_view parentNodeTag, std::string_view nodeTag, int32_t id,
                              std::string_view attributeName, std::string_view attributeValue);
  /// As above, one level deeper: the `betaTag` child with id `betaId` of that element.
  void SaveAttributeValueById(std::string_view parentNodeTag, std::string_view nodeTag, int32_t id,
                              std::string_view betaTag, int32_t betaId,
                              std::string_view attributeName, std::string_view attributeValue);

  /// True when loading stopped on a bad value or an unreadable file: writes are off for the run.
  bool LoadFailed() const { return loadFailed_; }
  /// The UTC clock used for the first-run time stamps (default: the system clock).
  void SetClock(std::function<int64_t()> nowMillis) { nowMillis_ = std::move(nowMillis); }

 private:
  struct Target {
    std::string_view tag;
    bool byId = false;
    int32_t id = 0;
  };
  void WriteThrough(std::string_view parentNodeTag, const Target& node, const Target* beta,
                    std::string_view attributeName, std::string_view attributeValue);
  bool WriteFile(const std::string& path, const std::string& text, std::string_view what);
  void ReadSaveFile(const std::string& path);
  int64_t NowMillis() const;

  std::string staging_;         // first run: the file being built; empty otherwise
  bool stagingBroken_ = false;  // the first-run file could not be written
  bool loaded_ = false;
  bool loadFailed_ = false;
  std::function<int64_t()> nowMillis_;
};

}  // namespace ks
