// The program's hold on its data folder and the clean-up it does under that hold.
#include "shell/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace ks
