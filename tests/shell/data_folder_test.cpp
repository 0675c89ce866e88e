// The program's hold on its data folder and the clean-up it does under that hold.
#include "shell/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "test_world.h"

namespace ks {
namespace {

// Takes the hold on a test world's data folder through FolderLock objects, checking that a second
// lock is refused while the first is held and that leftover temporary files are removed only once
// the lock passed in holds the folder.
TEST(DataFolder, SecondHolderIsRefusedWithAMessageNamingTheFolderAndTheHolder) {
  test::TestWorld tw;
  const files::DataFolders& folders = files::CurrentDataFolders();
  // Both locks live in this one process, so the refusal must work inside a process too, and the
  // holder named in the message is this test's own process id.
  files::FolderLock first, second;
  std::string message;
  ASSERT_TRUE(HoldDataFolder(folders, first, message));
  EXPECT_TRUE(message.empty());
  EXPECT_FALSE(HoldDataFolder(folders, second, message));
  EXPECT_NE(message.find("another copy of the game (process " + std::to_string(::getpid()) +
                         ") is using the data folder " + folders.root),
            std::string::npos)
      << message;
}

TEST(DataFolder, StaleTemporariesGoOnlyUnderTheHold) {
  test::TestWorld tw;
  const files::DataFolders& folders = files::CurrentDataFolders();
  // The second leftover goes in this folder, so it has to exist before the write.
  ASSERT_TRUE(files::MakeFolders(folders.persistentData));
  const std::string save = files::Join(folders.root, "GameData.dat.tmp.Ab3xY9");
  const std::string prefs = files::Join(folders.persistentData, "prefs.json.tmp.Zz9yX8");
  ASSERT_TRUE(files::WriteAllAtomic(save, "half"));
  ASSERT_TRUE(files::WriteAllAtomic(prefs, "half"));

  files::FolderLock lock;
  RemoveStaleTemporaries(folders, lock);  // not held: a live copy may be writing them
  EXPECT_TRUE(files::Exists(save));
  EXPECT_TRUE(files::Exists(prefs));

  std::string message;
  // The same lock object is now held, which is the only change between the two clean-up calls.
  ASSERT_TRUE(HoldDataFolder(folders, lock, message));
  RemoveStaleTemporaries(folders, lock);
  EXPECT_FALSE(files::Exists(save));
  EXPECT_FALSE(files::Exists(prefs));
  EXPECT_TRUE(tw.log().Contains(log::Level::Info, "Removed " + save));
}

// The folders of a desktop player (each kind in its own place) under one temporary folder.
files::DataFolders XdgFoldersUnder(const std::string& base) {
  files::DataFolders f;
  f.root = files::Join(base, "share/kitchen-shift");
  f.persistentData = files::Join(f.root, "files");
  f.applicationData = files::Join(f.root, "data");
  f.config = files::Join(base, "config/kitchen-shift");
  f.cache = files::Join(base, "cache/kitchen-shift");
  f.state = files::Join(base, "state/kitchen-shift");
  return f;
}

// An older version's folder moves to the new places whole; what the new place already holds
// is never replaced, and a move cut short (both copies the same) finishes.
TEST(DataFolder, AnOlderVersionsFilesMoveToTheirPlacesOnce) {
  test::TempDir dir;
  const files::DataFolders f = XdgFoldersUnder(dir.path());
  struct OldFile {
    std::string from, to, bytes;
  };
  const OldFile files_[] = {
      {"files/prefs.json", files::Join(f.config, "prefs.json"), R"({"CoinCount":{"i":120}})"},
      {"files/addresses.json", files::Join(f.config, "addresses.json"), R"({"server":"x"})"},
      {"files/kitchen-shift.log", files::Join(f.state, "kitchen-shift.log"), "[info] a line\n"},
      {"data/art-cache.bin", files::Join(f.cache, "art-cache.bin"), std::string(5000, '\1')},
      {"data/backdrop-Map.bin", files::Join(f.cache, "backdrop-Map.bin"), "pixels"},
      {"data/content-check.txt", files::Join(f.cache, "content-check.txt"), "1234\n"},
  };
  for (const OldFile& o : files_)
    ASSERT_TRUE(files::WriteAllAtomic(files::Join(f.root, o.from), o.bytes));
  ASSERT_TRUE(files::WriteAllAtomic(files::Join(f.root, "GameData.dat"), "<save/>"));
  ASSERT_TRUE(files::WriteAllAtomic(files::Join(f.persistentData, "analytics-events.jsonl"), "{}"));

  files::FolderLock lock;
  EXPECT_TRUE(MoveToCurrentPlaces(f, lock).empty()) << "nothing moves without the hold";
  std::string message;
  ASSERT_TRUE(HoldDataFolder(f, lock, message));
  const std::vector<std::string> lines = MoveToCurrentPlaces(f, lock);
  EXPECT_EQ(lines.size(), std::size(files_));
  for (const OldFile& o : files_) {
    EXPECT_EQ(files::ReadAll(o.to), o.bytes) << o.to;
    EXPECT_FALSE(std::filesystem::exists(files::Join(f.root, o.from))) << o.from;
  }
  EXPECT_FALSE(std::filesystem::exists(f.applicationData)) << "the emptied cache folder goes";
  EXPECT_EQ(files::ReadAll(files::Join(f.root, "GameData.dat")), "<save/>") << "the save stays";
  EXPECT_TRUE(files::Exists(files::Join(f.persistentData, "analytics-events.jsonl")));
  EXPECT_TRUE(MoveToCurrentPlaces(f, lock).empty()) << "a second start has nothing to move";

  // An older version run again wrote its preferences in the old place: the new ones win, the
  // old file stays for the player. Its log, the same bytes as the moved one, goes.
  ASSERT_TRUE(files::WriteAllAtomic(files::Join(f.persistentData, "prefs.json"), "{}"));
  ASSERT_TRUE(
      files::WriteAllAtomic(files::Join(f.persistentData, "kitchen-shift.log"), "[info] a line\n"));
  const std::vector<std::string> again = MoveToCurrentPlaces(f, lock);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[0].find("Kept " + files::Join(f.persistentData, "prefs.json")), std::string::npos)
      << again[0];
  EXPECT_EQ(files::ReadAll(files::Join(f.config, "prefs.json")), files_[0].bytes);
  EXPECT_EQ(files::ReadAll(files::Join(f.persistentData, "prefs.json")), "{}");
  EXPECT_FALSE(std::filesystem::exists(files::Join(f.persistentData, "kitchen-shift.log")));
}

TEST(DataFolder, OneFolderKeepsItsLayout) {
  test::TestWorld tw;
  const files::DataFolders& folders = files::CurrentDataFolders();
  ASSERT_TRUE(folders.oneFolder);
  ASSERT_TRUE(files::WriteAllAtomic(files::Join(folders.persistentData, "prefs.json"), "{}"));
  files::FolderLock lock;
  std::string message;
  ASSERT_TRUE(HoldDataFolder(folders, lock, message));
  EXPECT_TRUE(MoveToCurrentPlaces(folders, lock).empty());
  EXPECT_TRUE(files::Exists(files::Join(folders.persistentData, "prefs.json")));
}

}  // namespace
}  // namespace ks
