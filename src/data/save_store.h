#pragma once
// The owner of the player's progress: the one Data object and the save file "GameData.dat".
//
// At start the save file is read into Data (or, on the first run, built from the shipped data,
// the first-run defaults and the old version's files). After that the whole file is never
// written again from Data: every persisting setter of Data changes one attribute of the file
// and writes the file back (SaveAttributeValue...). The store keeps the file as it last read or
// wrote it, parsed and as text, and changes both in memory, so a change never reads the disk:
// while the game runs it holds the data folder's lock (FolderLock), so nothing else writes the
// save. Every write goes to a temporary file that is flushed and renamed over the save, so a
// crash never leaves half a file. An operation that
// changes several values at once (a judged shift, a purchase, a reward) holds a
// SaveStore::Batch, so its changes reach the file together in one such write.
//
// SaveStore holds all of this and needs no engine; DataManager (data_manager.h) is the scene
// component that owns the process's store, survives scene changes, and is reached as
// DataManager::Instance.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_data.h"

namespace ks {

namespace xml {
class Document;
}

/// The whole save file as text, from `data` (ids written as positions + 1).
std::string WriteSaveText(const Data& data);

/// What reading a save file into Data gave.
struct SaveReadResult {
  bool ok = false;              ///< false: a value did not read; the walk stopped there
  int32_t saveFileVersion = 1;  ///< from a top-level "ConfigVersion", else 1
  std::string error;            ///< one line naming the file, the element and the attribute
  /// Elements the file lacks because a newer game added them (boost kinds, list entries past
  /// the file's last one): they keep their shipped values. Anything else missing is damage.
  std::vector<std::string> added;
};

/// Walks a save file's text into `data` through its setters (call it with writes switched off:
/// SaveStore does that with inLoading). Stops at the first value that does not read, id that is
/// outside its list, element that occurs twice or element that is missing; what was read before
/// stays applied. A file larger than 4 MiB or nested deeper than 32 elements is refused whole.
/// A number outside its field's range is read as the nearest end of it, with a warning.
SaveReadResult ReadSaveText(Data& data, std::string_view text, std::string_view fileName);

class SaveStore {
 public:
  static constexpr std::string_view CurrencyConfigFileName = "CurrencyConfig.dat";
  static constexpr std::string_view LevelsConfigFileName = "LevelsConfig.dat";
  static constexpr std::string_view StoreConfigFileName = "StoreItemConfig.dat";
  static constexpr std::string_view AchievementsConfigFileName = "AchievementConfig.dat";
  static constexpr std::string_view saveFileName = "GameData.dat";
  /// Older builds staged the first run in a side file of this name beside the save; a first run
  /// removes one left behind (the name, never what a link there points to).
  static constexpr std::string_view kFirstRunSuffix = ".firstrun";
  /// A damaged save is kept as it is, and a copy of it is written beside it under this suffix
  /// followed by the UTC time of the start that found it ("GameData.dat.bad-20260101-120000").
  static constexpr std::string_view kDamagedCopySuffix = ".bad-";

  /// Gathers the write-throughs of one operation into one write of the file. While a Batch of
  /// a store lives, its setters change the file's text in memory only; when the outermost
  /// Batch ends the file is written once, atomically, with every change. Batches nest (the inner
  /// ones join the outer). Without a store (none current) a Batch does nothing.
  class Batch {
   public:
    Batch() : Batch(SaveStore::Current()) {}
    explicit Batch(SaveStore* store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SaveStore* store_ = nullptr;
    std::weak_ptr<bool> alive_;
  };

  Data data;                    ///< the progress model; filled from the shipped asset first
  int32_t saveFileVersion = 1;  ///< changed only by a top-level "ConfigVersion" element
  bool firstRun = false;        ///< this run created the save file
  bool inLoading = false;       ///< while true no write reaches the file

  SaveStore();
  explicit SaveStore(Data shipped);
  virtual ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  /// The store the setters of Data write through (DataManager::Instance in the game).
  static SaveStore* Current();
  static void SetCurrent(SaveStore* store);

  /// Reads the save file into data, creating it first when there is none (first run: shipped
  /// data, LoadDataFirstTime, LoadOldData, full save). Runs once; later calls do nothing.
  void Load();
  /// Writes the whole file from data. Does nothing while inLoading.
  void Save();
  /// The first-run defaults (persisting setters write through as they go).
  void LoadDataFirstTime();
  /// Imports the old version's four files (legacy_import.h).
  void LoadOldData();

  /// Where a data file lives (the rule of MyUtils::pathForDocumentsFile).
  static std::string PathForDocumentsFile(std::string_view filename);
  /// The file every write goes to: the save file. (The first run builds it in memory and
  /// writes it once, complete.)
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

  /// Write-behind, for the game's own run (tests and tools leave it off and find every change
  /// on disk when its setter returns): a change is made in the held file at once, and the file
  /// is handed to a writer thread when SubmitChanges is called (by DataManager at the end of
  /// every frame), so whatever one tap changes reaches the disk in one write and no frame waits
  /// for the disk. The writer writes the newest file handed to it, atomically as ever: a kill
  /// leaves the file as it was before or after. Set before the store is made.
  static void SetWriteBehind(bool on);
  static bool WriteBehind();
  /// Hands the changes since the last call to the writer (with write-behind; else nothing).
  void SubmitChanges();
  /// Hands over the changes and waits until the writer has written everything handed to it.
  void FlushWrites();

  /// True when loading stopped on a bad value or an unreadable file: writes are off for the run.
  bool LoadFailed() const { return loadFailed_; }
  /// Why loading failed (one line naming the file and what was wrong), empty when it did not.
  const std::string& LoadError() const { return loadError_; }
  /// Where the copy of a damaged save was written, empty when there is none. A later start
  /// that finds the same damaged bytes names the copy it made before instead of another one.
  const std::string& DamagedCopyPath() const { return damagedCopy_; }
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
  // The held file of `path` (read and parsed when none is held for it), or nullptr after an
  // error line about the change `what` names.
  struct Held;
  Held* HeldFile(const std::string& path, const std::function<std::string()>& what);
  void Hold(const std::string& path, xml::Document doc);
  const std::string& HeldText();
  bool WriteFile(const std::string& path, const std::string& text, std::string_view what);
  void ReadSaveFile(const std::string& path);
  void KeepDamagedCopy(const std::string& path, const std::string& text);
  int64_t NowMillis() const;
  void BeginBatch();
  void EndBatch();

  // The save file as last read or written (and as an open batch has changed it): the parsed
  // document, and its text as written (built again from the document only when a change
  // cannot be made in the text itself).
  std::unique_ptr<Held> held_;
  // Write-behind: the thread that writes the handed files, and whether the held file has
  // changes not handed to it yet (and what they are, for its error line).
  class Writer;
  std::unique_ptr<Writer> writer_;
  bool unsubmitted_ = false;
  std::string unsubmittedWhat_;
  // The open batch: whether it changed the file, and whether its last change was a full save.
  int batchDepth_ = 0;
  bool batchDirty_ = false;
  bool batchFull_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  bool loaded_ = false;
  bool loadFailed_ = false;
  std::string loadError_;
  std::string damagedCopy_;
  std::function<int64_t()> nowMillis_;
};

}  // namespace ks
