/*
 * Checks the typed preference access of MyUtils and its rule for where a document file goes. The
 * preference tests write through the static setters into a store opened on a temporary folder,
 * then read back through the getters or through a second store on the same folder. The path tests
 * first pass explicit contexts, then rely on process-wide state (environment variables, data
 * folders, context override), which the last test changes and puts back.
 */
#include "data/my_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "data/strings_manager.h"
#include "platform/base/files.h"
#include "platform/base/prefs.h"
#include "test_world.h"

namespace {

using ks::MyUtils;
using ks::test::TempDir;
using Platform = ks::MyUtils::Platform;

// A private preferences file as the current store for each test.
class MyUtilsPrefs : public ::testing::Test {
 protected:
  MyUtilsPrefs() : scoped_(ks::Prefs::Open(dir_.path())) {}
  // Must stay declared before scoped_: members are initialised in declaration order, and the
  // initialiser of scoped_ calls dir_.path().
  TempDir dir_;
  ks::Prefs::ScopedCurrent scoped_;
};

TEST_F(MyUtilsPrefs, GetBoolIsTrueOnlyForAStoredOne) {
  MyUtils::SetInt("one", 1);
  MyUtils::SetInt("zero", 0);
  MyUtils::SetInt("two", 2);
  MyUtils::SetInt("minus", -1);
  MyUtils::SetString("text", "1");
  struct Case {
    const char* key;
    bool defaultValue;
    bool expected;
  };
  // Each stored key is read with the default opposite to the expected result, so falling back to
  // the default would fail. Only a missing key yields the default; the string "1" is present but
  // reads as false.
  const Case cases[] = {
      {"one", false, true},      {"zero", true, false}, {"two", true, false},
      {"minus", true, false},    {"text", true, false}, {"missing", true, true},
      {"missing", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MyUtils::GetBool(c.key, c.defaultValue), c.expected)
        << c.key << " default " << c.defaultValue;
  }
}

TEST_F(MyUtilsPrefs, FreshInstallFlags) {
  EXPECT_TRUE(MyUtils::GetBool(ks::StringsManager::firstTimeSelection, true));
  EXPECT_FALSE(MyUtils::GetBool(ks::StringsManager::level1Done, false));
}

TEST_F(MyUtilsPrefs, SetBoolStoresOneOrZeroAndPersists) {
  MyUtils::SetBool(ks::StringsManager::level1Done, true);
  MyUtils::SetBool(ks::StringsManager::firstTimeSelection, false);
  // Opened while the first store is still current, with no explicit save in between. The default
  // of -1 tells a missing key from a stored 0.
  auto reopened = ks::Prefs::Open(dir_.path());
  EXPECT_EQ(reopened->GetInt(ks::StringsManager::level1Done, -1), 1);
  EXPECT_EQ(reopened->GetInt(ks::StringsManager::firstTimeSelection, -1), 0);
  EXPECT_TRUE(MyUtils::GetBool(ks::StringsManager::level1Done, false));
  EXPECT_FALSE(MyUtils::GetBool(ks::StringsManager::firstTimeSelection, true));
}

TEST_F(MyUtilsPrefs, MissingKeysReadAsZeroAndEmpty) {
  EXPECT_EQ(MyUtils::GetInt("totalGems"), 0);
  EXPECT_EQ(MyUtils::GetString("nothing"), "");
  EXPECT_FALSE(MyUtils::HasKey("totalGems"));
  MyUtils::SetInt("totalGems", 40);
  MyUtils::SetString("version", "1.2");
  MyUtils::SetFloat("MusicVolume", 0.75f);
  EXPECT_EQ(MyUtils::GetInt("totalGems"), 40);
  EXPECT_EQ(MyUtils::GetString("version"), "1.2");
  EXPECT_EQ(MyUtils::GetFloat("MusicVolume", 1.0f), 0.75f);
  MyUtils::DeleteKey("totalGems");
  EXPECT_FALSE(MyUtils::HasKey("totalGems"));
}

TEST(MyUtils, PathForDocumentsFileFollowsThePlatformRule) {
  struct Case {
    Platform platform;
    const char* persistent;
    const char* data;
    const char* expected;
  };
  // Android drops the last component of the persistent path, ignoring one trailing slash:
  // "/data/x/files/" gives "/data/x". Without a slash nothing is left, so the bare name results.
  // IPhone keeps the whole persistent path, and Other drops the last component of the data path.
  const Case cases[] = {
      {Platform::Android, "/data/x/files", "/apk/assets", "/data/x/GameData.dat"},
      {Platform::Android, "/data/x/files/", "/apk/assets", "/data/x/GameData.dat"},
      {Platform::Android, "/files", "", "/GameData.dat"},
      {Platform::Android, "files", "", "GameData.dat"},
      {Platform::IPhone, "/var/app/Documents", "/bundle/Data", "/var/app/Documents/GameData.dat"},
      {Platform::Other, "/ignored/files", "/home/u/.local/share/kitchen-shift/data",
       "/home/u/.local/share/kitchen-shift/GameData.dat"},
  };
  for (const Case& c : cases) {
    MyUtils::PathContext context{c.platform, c.persistent, c.data};
    EXPECT_EQ(MyUtils::pathForDocumentsFile("GameData.dat", context), c.expected)
        << c.persistent << " | " << c.data;
  }
}

TEST(MyUtils, DesktopFilesLandInTheDataRoot) {
  const ks::files::DataFolders saved = ks::files::CurrentDataFolders();
  TempDir dir;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because a later setenv or unsetenv may invalidate the pointer from getenv; nullopt
  // records that the variable was unset.
  const std::optional<std::string> savedXdg =
      oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
  const char* oldDataDir = std::getenv("KITCHEN_SHIFT_DATA_DIR");
  const std::optional<std::string> savedDataDir =
      oldDataDir ? std::optional<std::string>(oldDataDir) : std::nullopt;
  ::unsetenv("KITCHEN_SHIFT_DATA_DIR");
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);

  ks::files::SetCurrentDataFolders(ks::files::ResolveDataFolders());
  EXPECT_EQ(MyUtils::pathForDocumentsFile("GameData.dat"),
            dir.path() + "/kitchen-shift/GameData.dat");

  MyUtils::SetPathContext(MyUtils::PathContext{Platform::Android, "/data/x/files", ""});
  EXPECT_EQ(MyUtils::pathForDocumentsFile("GameData.dat"), "/data/x/GameData.dat");
  // Clears the override, otherwise the Android context would outlive this test.
  MyUtils::SetPathContext(std::nullopt);
  EXPECT_EQ(MyUtils::CurrentPathContext().platform, Platform::Other);

  if (savedXdg) {
    ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  // Needs no else branch, since the variable is already unset at this point.
  if (savedDataDir) ::setenv("KITCHEN_SHIFT_DATA_DIR", savedDataDir->c_str(), 1);
  ks::files::SetCurrentDataFolders(saved);
}

}  // namespace
