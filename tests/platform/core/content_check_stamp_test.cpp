// The note that lets a start skip the content check: its key follows every byte and every name
// of the content folder, and only a note of the same key lets the check be skipped.
#include "platform/core/content_check_stamp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/files.h"
#include "test_world.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;
namespace stamp = content_check_stamp;

void Put(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ContentCheckStamp : public ::testing::Test {
 protected:
  void SetUp() override {
    Put(content_.File("scenes/Kitchen.json"), R"({"objects": [{"name": "Fryer"}]})");
    Put(content_.File("art/fryer.svg"), "<svg viewBox='0 0 10 10'/>");
    Put(content_.File("sprites.json"), R"({"sprites": []})");
  }
  TempDir content_;
  TempDir data_;
};

TEST_F(ContentCheckStamp, KeyFollowsEveryFileAndName) {
  const uint64_t key = stamp::Key(content_.path());
  ASSERT_NE(key, 0u);
  EXPECT_EQ(stamp::Key(content_.path()), key) << "the same content gives the same key";

  struct Case {
    const char* label;
    void (*edit)(const std::string& folder);
  };
  const Case cases[] = {
      // One byte changed, the size and the modification time kept: a copy or a quick edit
      // must not pass as checked.
      {"same size and time",
       [](const std::string& folder) {
         const std::string path = folder + "/scenes/Kitchen.json";
         const auto time = fs::last_write_time(path);
         Put(path, R"({"objects": [{"name": "Fryar"}]})");
         fs::last_write_time(path, time);
       }},
      {"file added", [](const std::string& folder) { Put(folder + "/art/grill.svg", "<svg/>"); }},
      {"file removed", [](const std::string& folder) { fs::remove(folder + "/sprites.json"); }},
      {"file renamed",
       [](const std::string& folder) {
         fs::rename(folder + "/art/fryer.svg", folder + "/art/fryer2.svg");
       }},
      // Each name goes with its own bytes: the texts of two files swapped is other content.
      {"bytes swapped between files",
       [](const std::string& folder) {
         const std::string a = folder + "/scenes/Kitchen.json", b = folder + "/sprites.json";
         const std::string textA = *files::ReadAll(a), textB = *files::ReadAll(b);
         Put(a, textB);
         Put(b, textA);
       }},
  };
  for (const Case& c : cases) {
    TempDir copy;
    fs::copy(content_.path(), copy.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const uint64_t unchanged = stamp::Key(copy.path());
    c.edit(copy.path());
    EXPECT_NE(stamp::Key(copy.path()), unchanged) << c.label;
  }
}

TEST_F(ContentCheckStamp, OnlyANoteOfTheSameKeyMatches) {
  const std::string note = data_.File(std::string("data/") + stamp::kFile);
  const uint64_t key = stamp::Key(content_.path());
  EXPECT_FALSE(stamp::Matches(note, key)) << "no note yet";
  stamp::Write(note, key);
  EXPECT_TRUE(stamp::Matches(note, key));
  EXPECT_FALSE(stamp::Matches(note, key ^ 1)) << "a note of other content";

  const std::string text = *files::ReadAll(note);
  for (const std::string& damaged : {text.substr(0, text.size() - 2), std::string(), text + "x",
                                     std::string("content checked\n")}) {
    Put(note, damaged);
    EXPECT_FALSE(stamp::Matches(note, key)) << "damaged note: '" << damaged << "'";
  }
}

TEST_F(ContentCheckStamp, NoKeyNoNote) {
  EXPECT_EQ(stamp::Key(data_.File("no-such-folder")), 0u);
  const std::string note = data_.File(stamp::kFile);
  stamp::Write(note, 0);
  EXPECT_FALSE(fs::exists(note)) << "an unknown key leaves no note";
  Put(note, "content checked 0000000000000000\n");
  EXPECT_FALSE(stamp::Matches(note, 0)) << "a note never stands for an unknown key";
}

}  // namespace
}  // namespace ks::test
