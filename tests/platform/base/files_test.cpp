/*
 * Checks the file helpers against the real file system: path joining, the choice of data folders,
 * whole-file writes, moves, appends and the clearing of leftover temporaries. Tests that touch
 * files work in a TempDir of their own and read the results back, often counting folder entries or
 * checking a second file to show that nothing else changed. Two guards change process-wide state,
 * the environment and the file size limit, and put it back when their scope ends. The write
 * observer and the current data folders are process-wide as well, so the tests that set them reset
 * them before returning.
 */
#include "platform/base/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using ks::test::TempDir;

// Sets (or unsets, with nullopt) an environment variable for one test and restores it after.
class EnvVar {
 public:
  // The old value is copied into a string before the change, because setenv and unsetenv may
  // invalidate the pointer getenv returned.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was not set before is removed again rather than left empty.
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the callers pass string
  // literals.
  const char* name_;
  // nullopt means the variable was not set, which is not the same as set to an empty string.
  std::optional<std::string> old_;
};

// Caps the size of any file this process writes, so a write fails the way it does on a full
// disk. Works for root as well, unlike a read-only folder.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, so keep the guard's scope down to the one write under
  // test.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without privileges.
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

// Counts the direct entries, hidden ones included, without going into subfolders.
// directory_iterator throws when the folder is missing.
int CountEntries(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
    ++n;
  return n;
}

TEST(Files, JoinPutsExactlyOneSlash) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  };
  // A slash on either side is not doubled, and an empty folder gives the bare name, with no slash
  // that would make it absolute.
  const Case cases[] = {
      {"/a/b", "c.txt", "/a/b/c.txt"},  {"/a/b/", "c.txt", "/a/b/c.txt"},
      {"/a/b", "/c.txt", "/a/b/c.txt"}, {"/", "c.txt", "/c.txt"},
      {"", "c.txt", "c.txt"},           {"rel", "c.txt", "rel/c.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ks::files::Join(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
  }
}

TEST(Files, ResolveDataFoldersFollowsThePrecedence) {
  struct Case {
    const char* what;
    std::string explicitRoot;
    // nullopt leaves the variable unset while "" sets it to nothing; the cases need both to show
    // that they resolve alike.
    std::optional<std::string> dataDir, xdg, home;
    std::string expectedRoot;
  };
  // An explicit root or KITCHEN_SHIFT_DATA_DIR is used as it stands, while the XDG and HOME
  // folders get "kitchen-shift" added: "/xdg" becomes "/xdg/kitchen-shift".
  const Case cases[] = {
      {"explicit root wins", "/explicit", "/env", "/xdg", "/home/u", "/explicit"},
      {"KITCHEN_SHIFT_DATA_DIR next", "", "/env", "/xdg", "/home/u", "/env"},
      {"then XDG_DATA_HOME", "", std::nullopt, "/xdg", "/home/u", "/xdg/kitchen-shift"},
      {"empty variables count as unset", "", "", "", "/home/u",
       "/home/u/.local/share/kitchen-shift"},
      {"a relative XDG_DATA_HOME is ignored", "", std::nullopt, "rel/xdg", "/home/u",
       "/home/u/.local/share/kitchen-shift"},
      {"trailing slash trimmed", "/explicit/", std::nullopt, std::nullopt, "/home/u", "/explicit"},
  };
  for (const Case& c : cases) {
    // The guards live for one pass of the loop, so each case starts from the real environment
    // again.
    EnvVar dataDir("KITCHEN_SHIFT_DATA_DIR", c.dataDir);
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    ks::files::DataFolders folders = ks::files::ResolveDataFolders(c.explicitRoot);
    EXPECT_EQ(folders.root, c.expectedRoot) << c.what;
    // Both folders hang off the root: for "/explicit/" the trimmed root gives "/explicit/files"
    // and "/explicit/data", without a double slash.
    EXPECT_EQ(folders.persistentData, c.expectedRoot + "/files") << c.what;
    EXPECT_EQ(folders.applicationData, c.expectedRoot + "/data") << c.what;
  }
}

// Each kind of file has its XDG place, with the XDG default when its variable is unset, empty
// or relative; one explicit folder keeps them all under it, as the tests and tools expect.
TEST(Files, EachKindOfFileHasItsXdgPlaceUnlessOneFolderIsGiven) {
  struct Case {
    const char* what;
    std::optional<std::string> dataDir, config, cache, state;
    std::string expectedConfig, expectedCache, expectedState;
    bool oneFolder;
  };
  // With one folder given, the three XDG variables are set but have no effect: config and state
  // share "/one/files" and the cache goes to "/one/data".
  const Case cases[] = {
      {"the variables", std::nullopt, "/c", "/k", "/s", "/c/kitchen-shift", "/k/kitchen-shift",
       "/s/kitchen-shift", false},
      {"unset: the defaults", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       "/home/u/.config/kitchen-shift", "/home/u/.cache/kitchen-shift",
       "/home/u/.local/state/kitchen-shift", false},
      {"empty or relative: the defaults", std::nullopt, "", "rel", "",
       "/home/u/.config/kitchen-shift", "/home/u/.cache/kitchen-shift",
       "/home/u/.local/state/kitchen-shift", false},
      {"one folder", "/one", "/c", "/k", "/s", "/one/files", "/one/data", "/one/files", true},
  };
  for (const Case& c : cases) {
    EnvVar dataDir("KITCHEN_SHIFT_DATA_DIR", c.dataDir);
    // Unset so that a value from the machine running the test cannot influence the result.
    EnvVar xdgData("XDG_DATA_HOME", std::nullopt);
    EnvVar config("XDG_CONFIG_HOME", c.config);
    EnvVar cache("XDG_CACHE_HOME", c.cache);
    EnvVar state("XDG_STATE_HOME", c.state);
    EnvVar home("HOME", "/home/u");
    const ks::files::DataFolders folders = ks::files::ResolveDataFolders();
    EXPECT_EQ(folders.config, c.expectedConfig) << c.what;
    EXPECT_EQ(folders.cache, c.expectedCache) << c.what;
    EXPECT_EQ(folders.state, c.expectedState) << c.what;
    EXPECT_EQ(folders.oneFolder, c.oneFolder) << c.what;
  }
}

// A move never leaves a name without its whole file, and never replaces what is there. Across
// file systems (a rename cannot) it copies first; that case runs when /dev/shm is another one.
TEST(Files, MoveFileKeepsTheBytesAndNeverReplaces) {
  TempDir dir;
  const std::string bytes(300000, 'k');
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("a"), bytes));
  // "new/place" does not exist yet, so the move has to create the folders on the way.
  ASSERT_TRUE(ks::files::MoveFile(dir.File("a"), dir.File("new/place/a")));
  EXPECT_FALSE(fs::exists(dir.File("a")));
  EXPECT_EQ(ks::files::ReadAll(dir.File("new/place/a")), bytes);

  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("b"), "other"));
  std::string error;
  // The name is taken, so the move must fail with a reason and leave both files as they were.
  EXPECT_FALSE(ks::files::MoveFile(dir.File("b"), dir.File("new/place/a"), &error));
  EXPECT_NE(error.find("already there"), std::string::npos) << error;
  EXPECT_EQ(ks::files::ReadAll(dir.File("b")), "other");
  EXPECT_EQ(ks::files::ReadAll(dir.File("new/place/a")), bytes);

  fs::create_symlink(dir.File("b"), dir.File("link"));
  EXPECT_FALSE(ks::files::MoveFile(dir.File("link"), dir.File("moved-link")));
  // symlink_status looks at the name itself. A plain exists would follow a moved link and answer
  // for its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("moved-link"))));

  // The keyword struct is needed because stat is also the name of a function.
  struct stat here {
  }, shm{};
  // Differing device numbers mean two file systems, where a rename fails. The case is passed over
  // when /dev/shm is missing, not writable or on the same device.
  if (::stat(dir.path().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
      here.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0) {
    // The process id keeps test runs going on at the same time from using the same name.
    const std::string far = "/dev/shm/ks-move-test-" + std::to_string(::getpid());
    ASSERT_TRUE(ks::files::MoveFile(dir.File("new/place/a"), far, &error)) << error;
    EXPECT_FALSE(fs::exists(dir.File("new/place/a")));
    EXPECT_EQ(ks::files::ReadAll(far), bytes);
    EXPECT_TRUE(ks::files::NamesStartingWith("/dev/shm",
                                             "ks-move-test-" + std::to_string(::getpid()) + ".tmp")
                    .empty())
        << "no temporary file left beside it";
    // This file lies outside the TempDir, so the test has to delete it itself.
    fs::remove(far);
  }
}

// Working out the paths must leave the disk alone; folders appear only when something is written.
TEST(Files, ResolveDataFoldersCreatesNothing) {
  TempDir dir;
  ks::files::ResolveDataFolders(dir.File("root"));
  EXPECT_FALSE(fs::exists(dir.File("root")));
}

TEST(Files, AtomicWriteCreatesFoldersAndReplacesTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("a/b/save.dat");
  std::string error;
  ASSERT_TRUE(ks::files::WriteAllAtomic(path, "first", &error)) << error;
  EXPECT_EQ(ks::files::ReadAll(path), "first");
  // The length is given because the text holds a zero byte, at which the plain constructor would
  // stop after "x". The four bytes are x, zero, y and newline.
  const std::string binary("x\0y\n", 4);
  ASSERT_TRUE(ks::files::WriteAllAtomic(path, binary, &error)) << error;
  EXPECT_EQ(ks::files::ReadAll(path), binary);
  EXPECT_EQ(CountEntries(dir.File("a/b")), 1) << "no temporary file is left behind";
}

TEST(Files, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("save.dat");
  ASSERT_TRUE(ks::files::WriteAllAtomic(path, "old contents"));
  std::string error;
  bool ok = true;
  {
    // 4096 bytes cannot fit under a limit of 16, so the write fails partway. The inner block lifts
    // the limit before the checks, whose own output may be going to a file.
    FileSizeLimit limit(16);
    ok = ks::files::WriteAllAtomic(path, std::string(4096, 'n'), &error);
  }
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ks::files::ReadAll(path), "old contents");
  // One entry, the old file: the failed write has removed its temporary.
  EXPECT_EQ(CountEntries(dir.path()), 1);
}

TEST(Files, WriteIntoAFolderThatCannotExistFails) {
  TempDir dir;
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("plain"), "a file, not a folder"));
  std::string error;
  // "plain" is a file, so it cannot serve as a folder on the path, whoever runs the test.
  EXPECT_FALSE(ks::files::WriteAllAtomic(dir.File("plain/save.dat"), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ks::files::ReadAll(dir.File("plain")), "a file, not a folder");
}

TEST(Files, WriteIntoAReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempDir dir;
  const std::string folder = dir.File("ro");
  ASSERT_TRUE(ks::files::WriteAllAtomic(folder + "/save.dat", "old"));
  // Read and execute still let the folder be listed and entered, but without the write permission
  // no entry can be created or renamed in it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(ks::files::WriteAllAtomic(folder + "/save.dat", "new"));
  // Write permission comes back before the checks, so the folder's contents can be deleted
  // afterwards.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(ks::files::ReadAll(folder + "/save.dat"), "old");
}

TEST(Files, ReadAllAndExistsOnMissingOrFolder) {
  TempDir dir;
  EXPECT_FALSE(ks::files::ReadAll(dir.File("missing")).has_value());
  EXPECT_FALSE(ks::files::Exists(dir.File("missing")));
  // A folder counts as neither readable nor existing here, although the path is there.
  EXPECT_FALSE(ks::files::ReadAll(dir.path()).has_value());
  EXPECT_FALSE(ks::files::Exists(dir.path()));
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("empty"), ""));
  EXPECT_TRUE(ks::files::Exists(dir.File("empty")));
  // An empty file gives an empty string, not nullopt, so callers can tell it from a missing one.
  EXPECT_EQ(ks::files::ReadAll(dir.File("empty")), "");
}

TEST(Files, MoveAsideReplacesAnOlderCopy) {
  TempDir dir;
  const std::string path = dir.File("prefs.json");
  ASSERT_TRUE(ks::files::WriteAllAtomic(path + ".bad", "older"));
  ASSERT_TRUE(ks::files::WriteAllAtomic(path, "newer"));
  // The suffix is added to the full name, and the older "prefs.json.bad" gives way to the newer
  // file.
  EXPECT_TRUE(ks::files::MoveAside(path, ".bad"));
  EXPECT_FALSE(ks::files::Exists(path));
  EXPECT_EQ(ks::files::ReadAll(path + ".bad"), "newer");
  EXPECT_FALSE(ks::files::MoveAside(path, ".bad")) << "nothing left to move";
}

TEST(Files, MakeFolders) {
  TempDir dir;
  EXPECT_TRUE(ks::files::MakeFolders(dir.File("x/y/z")));
  EXPECT_TRUE(fs::is_directory(dir.File("x/y/z")));
  EXPECT_TRUE(ks::files::MakeFolders(dir.File("x/y/z"))) << "already there";
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("f"), "x"));
  // "f" is a file, so no folder can be made beneath it.
  EXPECT_FALSE(ks::files::MakeFolders(dir.File("f/sub")));
}

TEST(Files, CurrentDataFoldersCanBeSet) {
  // The setting is shared by the whole process, so it is saved here and put back at the end. The
  // check in between is an EXPECT, which lets the restoring line run even when it fails.
  const ks::files::DataFolders saved = ks::files::CurrentDataFolders();
  ks::files::SetCurrentDataFolders(ks::files::ResolveDataFolders("/somewhere"));
  EXPECT_EQ(ks::files::CurrentDataFolders().persistentData, "/somewhere/files");
  ks::files::SetCurrentDataFolders(saved);
}

// A link where the game writes: the write lands in the game's own file, and the file the link
// points to keeps its bytes.
TEST(Files, WritesNeverGoThroughALinkAtTheName) {
  TempDir dir;
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("victim"), "precious"));
  fs::create_symlink(dir.File("victim"), dir.File("save.dat"));
  fs::create_symlink(dir.File("victim"), dir.File("game.log"));

  EXPECT_TRUE(ks::files::WriteAllAtomic(dir.File("save.dat"), "progress"));
  EXPECT_FALSE(fs::is_symlink(dir.File("save.dat"))) << "the link is replaced, not followed";
  EXPECT_EQ(ks::files::ReadAll(dir.File("save.dat")), "progress");

  std::string error;
  // A refused open returns -1 with a reason; nothing is appended to the link's target, as the last
  // read of "victim" confirms.
  EXPECT_EQ(ks::files::OpenForAppend(dir.File("game.log"), &error), -1);
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(ks::files::ReadAll(dir.File("victim")), "precious");

  // A folder (or a pipe) under the name is refused too; a plain name is created and appended.
  fs::create_directory(dir.File("folder.log"));
  EXPECT_EQ(ks::files::OpenForAppend(dir.File("folder.log"), &error), -1);
  // The file is opened anew for each line, so the second write shows that existing text is kept.
  // Both lines are 4 bytes long.
  for (const char* line : {"one\n", "two\n"}) {
    const int fd = ks::files::OpenForAppend(dir.File("plain.log"));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, line, 4), 4);
    ::close(fd);
  }
  EXPECT_EQ(ks::files::ReadAll(dir.File("plain.log")), "one\ntwo\n");
}

TEST(Files, WriteObserverSeesEveryCompletedWrite) {
  TempDir dir;
  std::vector<std::string> seen;
  // Reading the file inside the callback shows that the new contents are already in place when the
  // observer is told; "?" would mean the file could not be read.
  ks::files::SetWriteObserver([&](const std::string& path) {
    seen.push_back(path + "=" + ks::files::ReadAll(path).value_or("?"));
  });
  ks::files::WriteAllAtomic(dir.File("a"), "1");
  ks::files::WriteAllAtomic(dir.File("a"), "2");
  // An empty path cannot be written, and a failed write must not be reported.
  ks::files::WriteAllAtomic("", "never");
  // The observer refers to local variables, so it has to be removed before the test returns. The
  // write after it shows that removal takes effect.
  ks::files::SetWriteObserver(nullptr);
  ks::files::WriteAllAtomic(dir.File("a"), "3");
  EXPECT_EQ(seen, (std::vector<std::string>{dir.File("a") + "=1", dir.File("a") + "=2"}));
}

// Only what a killed whole-file write of that very file leaves behind goes.
TEST(Files, RemoveStaleTemporariesTakesOnlyTheirOwnPattern) {
  TempDir dir;
  struct Entry {
    const char* name;
    bool removed;
  };
  // Only the full file name, ".tmp." and exactly six letters or digits match. Five, seven or a
  // hyphen do not, nor does another file's temporary or a longer name that merely ends the same
  // way.
  const Entry entries[] = {
      {"GameData.dat.tmp.Ab3xY9", true},           {"GameData.dat.tmp.000000", true},
      {"GameData.dat.tmp.Ab3xY", false},           {"GameData.dat.tmp.Ab3xY9z", false},
      {"GameData.dat.tmp.Ab-xY9", false},          {"GameData.dat", false},
      {"GameData.dat.bad-20260101-000000", false}, {"prefs.json.tmp.Ab3xY9", false},
      {"XGameData.dat.tmp.Ab3xY9", false},
  };
  for (const Entry& e : entries)
    ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File(e.name), e.name));
  // A folder and a link with the pattern are not temporaries of a write; the link's target stays.
  fs::create_directory(dir.File("GameData.dat.tmp.Folder"));
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("target"), "kept"));
  // "Linked" and "Folder" both have six letters, so the names fit the pattern and only the kind of
  // entry spares them.
  fs::create_symlink(dir.File("target"), dir.File("GameData.dat.tmp.Linked"));

  const auto removed = ks::files::RemoveStaleTemporaries(dir.path(), "GameData.dat");
  // The names come back without their folder and in sorted order, "000000" before "Ab3xY9", unlike
  // the order in which they were created.
  EXPECT_EQ(removed,
            (std::vector<std::string>{"GameData.dat.tmp.000000", "GameData.dat.tmp.Ab3xY9"}));
  for (const Entry& e : entries)
    EXPECT_EQ(fs::exists(dir.File(e.name)), !e.removed) << e.name;
  EXPECT_TRUE(fs::is_directory(dir.File("GameData.dat.tmp.Folder")));
  EXPECT_TRUE(fs::is_symlink(dir.File("GameData.dat.tmp.Linked")));
  EXPECT_EQ(ks::files::ReadAll(dir.File("target")), "kept");
  // A missing folder yields an empty list instead of an exception.
  EXPECT_TRUE(ks::files::RemoveStaleTemporaries(dir.File("missing"), "GameData.dat").empty());
}

}  // namespace
