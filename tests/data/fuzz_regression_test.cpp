// Every input of the fuzz corpus (fuzz/corpus/save, fuzz/corpus/legacy), including each crash
// the fuzzers ever found, goes through the same checks as in the fuzz targets.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../fuzz/fuzz_support.h"
#include "data/legacy_import.h"
#include "data/save_store.h"
#include "save_fixture.h"

namespace {

namespace fs = std::filesystem;
using ks::test::ShippedData;

// Lists the regular files of one corpus folder, which is found relative to the content folder. The
// order is whatever the file system gives, and a missing folder throws.
std::vector<fs::path> Inputs(const char* kind) {
  std::vector<fs::path> out;
  const fs::path folder = fs::path(ks::ContentFolder()) / ".." / "fuzz" / "corpus" / kind;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) out.push_back(entry.path());
  return out;
}

TEST(FuzzCorpus, SaveFilesReadAndWrittenFilesReadBack) {
  ks::log::Capture quiet;
  auto inputs = Inputs("save");
  // Without this an empty folder would pass with nothing checked.
  ASSERT_FALSE(inputs.empty());
  for (const auto& path : inputs) {
    ks::Data data = ShippedData();
    // The result is not checked, because an input may be damaged. Whatever the read leaves in the
    // model must still write to a text that reads back without error and writes out again byte for
    // byte the same.
    ks::ReadSaveText(data, ks::files::ReadAll(path.string()).value_or(""), path.string());
    const std::string written = ks::WriteSaveText(data);
    ks::Data again = ShippedData();
    EXPECT_TRUE(ks::ReadSaveText(again, written, "written").ok) << path;
    EXPECT_EQ(ks::WriteSaveText(again), written) << path;
  }
}

TEST(FuzzCorpus, LegacyFilesKeepTheListsWhole) {
  ks::log::Capture quiet;
  auto inputs = Inputs("legacy");
  ASSERT_FALSE(inputs.empty());
  for (const auto& path : inputs) {
    const std::string bytes = ks::files::ReadAll(path.string()).value_or("");
    // A file that is empty or cannot be read gives the import nothing to work on.
    if (bytes.empty()) continue;
    ks::Data data = ShippedData();
    ks::fuzz::ImportLegacyInput(data, bytes);
    // The import may change values but must not add or remove entries, so the sizes are compared
    // with a fresh copy of the shipped data.
    EXPECT_EQ(data.worlds.countries[0].levels.size(),
              ShippedData().worlds.countries[0].levels.size())
        << path;
    EXPECT_EQ(data.achievement.size(), ShippedData().achievement.size()) << path;
  }
}

}  // namespace
