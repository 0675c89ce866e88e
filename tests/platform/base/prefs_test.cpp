/*
 * Checks the preference store: typed values under text keys, kept in memory and written to
 * prefs.json on each change. Most tests change one store, open a second on the same folder and
 * read back, so they see what reached the disk and not what the first store remembers. Others feed
 * it damaged or out-of-range files, make a write fail, or use the in-memory kind that has no file.
 * The last ones cover the process-wide current store and the stamp that tells one state of a store
 * from another.
 */
#include "platform/base/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;
using ks::test::TempDir;

// Each test gets its own folder for prefs.json.
class Prefs : public ::testing::Test {
 protected:
  std::string PrefsFile() const { return dir_.File("prefs.json"); }
  std::string BadFile() const { return dir_.File("prefs.json.bad"); }
  // Each call builds a new store from the file. There is no save or close step, so a change must
  // be on disk when the setter returns: several tests reopen while the first store is still alive.
  std::unique_ptr<ks::Prefs> Reopen() const { return ks::Prefs::Open(dir_.path()); }

  TempDir dir_;
};

TEST_F(Prefs, ValuesSurviveAReopenWithTheirKinds) {
  {
    auto prefs = Reopen();
    EXPECT_TRUE(prefs->SetInt("coins", 1250));
    EXPECT_TRUE(prefs->SetInt("min", std::numeric_limits<int32_t>::min()));
    EXPECT_TRUE(prefs->SetFloat("MusicVolume", 0.3f));
    EXPECT_TRUE(prefs->SetFloat("whole", 2.0f));
    // The quotes, the newline and the two-byte UTF-8 character need correct escaping in JSON, and
    // the braces must not be taken for a format placeholder.
    EXPECT_TRUE(prefs->SetString("name", "Chef \"Ana\" \xC3\xB1 {0}\n"));
    EXPECT_TRUE(prefs->SetString("empty", ""));
  }
  auto prefs = Reopen();
  EXPECT_EQ(prefs->Size(), 6u);
  EXPECT_EQ(prefs->GetInt("coins"), 1250);
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int32_t>::min());
  // 0.3f has no exact binary form, so the exact comparison holds only if the file keeps enough
  // digits to rebuild the same float.
  EXPECT_EQ(prefs->GetFloat("MusicVolume"), 0.3f) << "a float comes back bit for bit";
  EXPECT_EQ(prefs->GetFloat("whole"), 2.0f);
  // Written as a bare number, 2.0 could come back as the integer 2; the kind has to survive as
  // well as the value.
  EXPECT_EQ(prefs->GetInt("whole", -1), -1) << "a whole float stays a float";
  EXPECT_EQ(prefs->GetString("name"), "Chef \"Ana\" \xC3\xB1 {0}\n");
  EXPECT_TRUE(prefs->HasKey("empty"));
  // A stored empty text counts as a value, so the default is not used.
  EXPECT_EQ(prefs->GetString("empty", "default"), "");
}

TEST_F(Prefs, MissingKeysAndOtherKindsReadAsTheDefault) {
  auto prefs = Reopen();
  prefs->SetString("text", "7");
  prefs->SetInt("number", 7);
  EXPECT_EQ(prefs->GetInt("missing"), 0);
  EXPECT_EQ(prefs->GetInt("missing", 5), 5);
  EXPECT_EQ(prefs->GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(prefs->GetString("missing"), "");
  // Kinds are not converted: the text "7" is not parsed as 7, and below the integer 7 is not
  // widened to a float. The default comes back in each case.
  EXPECT_EQ(prefs->GetInt("text", -1), -1);
  EXPECT_EQ(prefs->GetString("number", "none"), "none");
  EXPECT_EQ(prefs->GetFloat("number", 0.25f), 0.25f);
}

TEST_F(Prefs, SettingAnotherKindReplacesTheValue) {
  {
    auto prefs = Reopen();
    prefs->SetInt("k", 1);
    // The old integer has to go, not just be hidden. Left in the file, "k" would stand in two
    // sections, which the reader treats as corruption.
    prefs->SetString("k", "now text");
  }
  auto prefs = Reopen();
  EXPECT_EQ(prefs->GetString("k"), "now text");
  EXPECT_EQ(prefs->GetInt("k", -1), -1);
  EXPECT_EQ(prefs->Size(), 1u);
}

TEST_F(Prefs, DeletesAreWrittenAtOnce) {
  {
    auto prefs = Reopen();
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
    EXPECT_TRUE(prefs->DeleteKey("a"));
    // Deleting an absent key counts as success, since the key is gone either way.
    EXPECT_TRUE(prefs->DeleteKey("never there"));
  }
  {
    auto prefs = Reopen();
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_TRUE(prefs->HasKey("b"));
    EXPECT_TRUE(prefs->DeleteAll());
  }
  EXPECT_EQ(Reopen()->Size(), 0u);
  // DeleteAll leaves a file without values behind; it does not remove the file.
  EXPECT_TRUE(ks::files::Exists(PrefsFile()));
}

TEST_F(Prefs, OpeningAMissingFolderCreatesItOnFirstChange) {
  const std::string folder = dir_.File("not/yet");
  auto prefs = ks::Prefs::Open(folder);
  EXPECT_EQ(prefs->Size(), 0u);
  EXPECT_FALSE(fs::exists(folder)) << "opening alone writes nothing";
  // The folder is two levels deep, so the first change has to create "not" as well as "not/yet".
  EXPECT_TRUE(prefs->SetInt("x", 3));
  EXPECT_EQ(ks::Prefs::Open(folder)->GetInt("x"), 3);
}

TEST_F(Prefs, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  const char* cases[] = {
      "{\"ints\": {\"a\": 1",                               // cut short
      "not json at all",                                    // not JSON
      "[1, 2, 3]",                                          // wrong top level
      "{\"ints\": []}",                                     // section not an object
      "{\"ints\": {\"a\": \"one\"}}",                       // wrong kind
      "{\"ints\": {\"a\": 1.5}}",                           // not an integer
      "{\"ints\": {\"a\": 4294967296}}",                    // beyond 32 bits
      "{\"floats\": {\"v\": null}}",                        // not a number
      "{\"texts\": {\"s\": 3}}",                            // not a text
      "{\"bools\": {}}",                                    // unknown section
      "{\"ints\": {\"a\": 1}, \"texts\": {\"a\": \"1\"}}",  // one key in two sections
  };
  // The rounds share one folder, so from the second on a .bad file from the round before already
  // exists and the newer corrupt file has to replace it.
  for (const char* contents : cases) {
    SCOPED_TRACE(contents);
    ASSERT_TRUE(ks::files::WriteAllAtomic(PrefsFile(), contents));
    ks::log::Capture capture;
    auto prefs = Reopen();
    EXPECT_EQ(prefs->Size(), 0u);
    // The log must name both paths: the file that could not be read and the place where it can now
    // be found.
    EXPECT_TRUE(capture.Contains(ks::log::Level::Error, PrefsFile()));
    EXPECT_TRUE(capture.Contains(ks::log::Level::Error, BadFile()));
    EXPECT_FALSE(ks::files::Exists(PrefsFile()));
    EXPECT_EQ(ks::files::ReadAll(BadFile()), contents) << "the bad file is kept as it was";

    // The store works normally afterwards and leaves the copy alone.
    EXPECT_TRUE(prefs->SetInt("fresh", 1));
    // The reopened store finds a readable file, so the .bad copy must stay as it is; the next
    // check compares it again.
    EXPECT_EQ(Reopen()->GetInt("fresh"), 1);
    EXPECT_EQ(ks::files::ReadAll(BadFile()), contents);
  }
}

TEST_F(Prefs, FailedWriteKeepsTheOldFileAndTheValueInMemory) {
  {
    auto prefs = Reopen();
    ASSERT_TRUE(prefs->SetInt("coins", 10));
  }
  const std::string before = *ks::files::ReadAll(PrefsFile());
  auto prefs = Reopen();
  ks::log::Capture capture;
  // Declared outside the block so that it can be checked after the limit is lifted. While the
  // limit holds, other file output of this process would fail too.
  bool ok = true;
  {
    // Nothing bigger than a few bytes can be written: a full disk.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the oversized write
    // returns an error instead, which is the path under test.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Only the soft limit is lowered, because a process may raise that again up to its hard limit
    // without special rights.
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    ok = prefs->SetString("long", std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(capture.Contains(ks::log::Level::Error, PrefsFile()));
  EXPECT_EQ(prefs->GetString("long"), std::string(1000, 'x')) << "kept for this run";
  // The old content must be there byte for byte, so a failed write may not have truncated or
  // partly overwritten prefs.json.
  EXPECT_EQ(ks::files::ReadAll(PrefsFile()), before);
  EXPECT_EQ(Reopen()->GetInt("coins"), 10);
}

TEST_F(Prefs, NonFiniteFloatsAreRefused) {
  auto prefs = Reopen();
  ks::log::Capture capture;
  // JSON has no notation for NaN or infinity, so a stored one would spoil the file. The refusal
  // comes before the value is kept in memory, as HasKey shows, and logs one error per call.
  EXPECT_FALSE(prefs->SetFloat("v", std::nanf("")));
  EXPECT_FALSE(prefs->SetFloat("v", std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(prefs->HasKey("v"));
  EXPECT_EQ(capture.Count(ks::log::Level::Error), 2u);
  EXPECT_TRUE(prefs->SetFloat("v", 1.0f));
  EXPECT_EQ(Reopen()->GetFloat("v"), 1.0f) << "the file still reads back";
}

// A hand-edited float beyond a float's range is refused on reading and named in the log; the
// rest of the file stays, and the next change writes a file that the start after reads.
TEST_F(Prefs, AFloatBeyondItsRangeIsRefusedAndTheFileStaysReadable) {
  // 1e39 and -1e300 are valid JSON numbers and fit a double, but a float ends near 3.4e38. They
  // pass the parser and have to be caught when narrowed to float.
  ASSERT_TRUE(ks::files::WriteAllAtomic(
      PrefsFile(), R"({"ints": {"level1Done": 1}, "floats": {"MusicVolume": 1e39, )"
                   R"("SoundsVolume": -1e300, "Kept": 0.5}, "texts": {}})"));
  {
    ks::log::Capture capture;
    auto prefs = Reopen();
    EXPECT_FALSE(prefs->HasKey("MusicVolume"));
    EXPECT_FALSE(prefs->HasKey("SoundsVolume"));
    EXPECT_EQ(prefs->GetFloat("MusicVolume", 0.7f), 0.7f);
    EXPECT_EQ(prefs->GetFloat("Kept"), 0.5f);
    EXPECT_EQ(prefs->GetInt("level1Done"), 1);
    EXPECT_TRUE(capture.Contains(ks::log::Level::Warn, "MusicVolume"));
    // One unusable value costs a warning and that key only. Treating it as corruption would move
    // the whole file aside and lose level1Done and Kept with it.
    EXPECT_EQ(capture.Count(ks::log::Level::Error), 0u) << "the file is not corrupt";
    EXPECT_TRUE(prefs->SetFloat("Other", 0.25f));  // the next change writes the file
  }
  ks::log::Capture capture;
  auto prefs = Reopen();
  EXPECT_EQ(capture.Count(ks::log::Level::Error), 0u);
  EXPECT_FALSE(fs::exists(BadFile()));
  EXPECT_EQ(prefs->GetInt("level1Done"), 1);
  EXPECT_EQ(prefs->GetFloat("Kept"), 0.5f);
  EXPECT_EQ(prefs->GetFloat("Other"), 0.25f);
}

TEST_F(Prefs, InMemoryStoreWritesNothing) {
  auto prefs = ks::Prefs::InMemory();
  EXPECT_TRUE(prefs->SetInt("a", 1));
  EXPECT_EQ(prefs->GetInt("a"), 1);
  EXPECT_TRUE(prefs->FilePath().empty());
  // Counts the entries of the fixture's own folder, which must still be empty after the change.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 0);
}

TEST_F(Prefs, CurrentIsInMemoryUntilSetAndScopedCurrentRestores) {
  // Takes the store that was current out and keeps it, because the current store is shared by the
  // whole process; the last line of the test puts it back.
  std::unique_ptr<ks::Prefs> saved = ks::Prefs::SetCurrent(nullptr);
  EXPECT_TRUE(ks::Prefs::Current().FilePath().empty());
  // Current has to give the same in-memory store on each call, or this value could not be read
  // again after the scope.
  ks::Prefs::Current().SetInt("outer", 1);
  {
    TempDir dir;
    // Declared after dir, so it is destroyed first: the outer store is current again before the
    // temporary folder goes away.
    ks::Prefs::ScopedCurrent scoped(ks::Prefs::Open(dir.path()));
    EXPECT_EQ(ks::Prefs::Current().FilePath(), dir.File("prefs.json"));
    EXPECT_FALSE(ks::Prefs::Current().HasKey("outer"));
    scoped->SetInt("inner", 2);
  }
  EXPECT_EQ(ks::Prefs::Current().GetInt("outer"), 1);
  EXPECT_FALSE(ks::Prefs::Current().HasKey("inner"));
  ks::Prefs::SetCurrent(std::move(saved));
}

}  // namespace

namespace {

TEST(PrefsStamp, ChangesWithEveryChangeAndDiffersBetweenStores) {
  auto a = ks::Prefs::InMemory();
  auto b = ks::Prefs::InMemory();
  // Two stores that are both empty still differ, so a reader that remembers a stamp also notices
  // when another store has taken the place of the first.
  EXPECT_NE(a->Stamp(), b->Stamp());
  const uint64_t before = a->Stamp();
  a->SetInt("TextSize", 125);
  const uint64_t set = a->Stamp();
  EXPECT_NE(set, before);
  a->DeleteKey("TextSize");
  // The store is empty again, as it was at the start, but the stamp still moves on from the one
  // taken after the set: it follows changes, not just content.
  EXPECT_NE(a->Stamp(), set);
  const uint64_t deleted = a->Stamp();
  a->DeleteKey("TextSize");  // nothing to delete: nothing changed
  EXPECT_EQ(a->Stamp(), deleted);
}

}  // namespace
