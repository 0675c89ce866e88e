// The content check of the map's bakery, star badges and achievement rows.
#include "meta/rewards_content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/game_data_asset.h"
#include "platform/base/files.h"
#include "test_world.h"

namespace ks::test {
namespace {

// Runs the check over the real content folder. The error text is printed on failure, so a broken
// scene names its own object and field.
TEST(RewardsContentCheck, ShippedContentPasses) {
  std::string error;
  EXPECT_TRUE(CheckRewardsContent(ContentFolder(), error)) << error;
}

struct BadCase {
  const char* label;
  const char* components;  ///< the object's components, as the file holds them
  const char* expected;
};

// Five entries are exactly what the check needs, so a case built on this list can fail only for
// its other field.
constexpr const char* kFiveDetails = R"("_CupCakeDetails": [{}, {}, {}, {}, {}])";
constexpr const char* kTimer = R"({"type": "CupCakeTimer"})";

// Builds the component list of a bakery object from the inside of its fields block. The timer is a
// second component after a comma; passing false leaves it out, which is how the missing timer case
// is made.
std::string Bakery(const std::string& fields, bool timer = true) {
  return R"({"type": "CupCakeInfo", "fields": {)" + fields + "}}" +
         (timer ? std::string(", ") + kTimer : std::string());
}
std::string Badge(const std::string& fields) {
  return R"({"type": "StarInfo", "fields": {)" + fields + "}}";
}
std::string Row(const std::string& fields) {
  return R"({"type": "AchievementInfo", "fields": {)" + fields + "}}";
}
// The three lists of a row at the shortest length that passes. The case that uses them is
// therefore refused for its id and not for a list.
constexpr const char* kRowParts =
    R"("stars": [1, 1, 1], "trophies": ["a", "b", "c"], "upgrade": [{}, {}, {}])";

// Each case is one object of a scene in a content folder whose map has the shipped 110 levels.
TEST(RewardsContentCheck, ShortListsAndRunsOutsideTheMapAreReportedWithFileObjectAndField) {
  const std::string rows = std::string(kRowParts);
  // Each row holds a label for failure output, the JSON of the components and a part of the
  // expected message.
  const std::string cases[][3] = {
      {"four levels of details", Bakery(R"("_CupCakeDetails": [{}, {}, {}, {}])"),
       "component CupCakeInfo: field '_CupCakeDetails': 4 levels of details, 5 needed"},
      {"no details", Bakery(""), "field '_CupCakeDetails': 0 levels of details, 5 needed"},
      {"no timer beside the bakery", Bakery(kFiveDetails, false),
       "field '_CupCakeTimer': no CupCakeTimer on the bakery"},
      {"negative cards", Bakery(std::string(kFiveDetails) + R"(, "cardsNeeded": -1)"),
       "field 'cardsNeeded': must not be negative"},
      {"a run past the last level", Badge(R"("levelNoStart": 101, "levelNoEnd": 111)"),
       "component StarInfo: field 'levelNoEnd': 111 is outside the levels 101 to 110"},
      {"a run from level 0", Badge(R"("levelNoStart": 0, "levelNoEnd": 10)"),
       "field 'levelNoStart': 0 is outside the levels 1 to 110"},
      {"a run that ends before it starts", Badge(R"("levelNoStart": 20, "levelNoEnd": 11)"),
       "field 'levelNoEnd': 11 is outside the levels 20 to 110"},
      {"a level needed past the map",
       Badge(R"("levelNoStart": 1, "levelNoEnd": 10, "levelNeeded": 200)"),
       "field 'levelNeeded': 200 is outside the levels 1 to 110"},
      {"two star pictures",
       R"({"type": "StarPopups", "fields": {"starSpr": ["a", "b"], "pinSpr": ["a", "b", "c"]}})",
       "component StarPopups: field 'starSpr': 2 sprites, at least 3 needed"},
      {"no pin pictures", R"({"type": "StarPopups", "fields": {"starSpr": ["a", "b", "c"]}})",
       "field 'pinSpr': 0 sprites, at least 3 needed"},
      {"achievement 19", Row(R"("id": 19, )" + rows),
       "component AchievementInfo: field 'id': 19 names no achievement (1 to 18)"},
      {"two levels",
       Row(R"("id": 4, "stars": [1, 1, 1], "trophies": ["a", "b", "c"], "upgrade": [{}, {}])"),
       "field 'upgrade': 2 levels, at least 3 needed"},
      {"two stars",
       Row(R"("id": 4, "stars": [1, 1], "trophies": ["a", "b", "c"], "upgrade": [{}, {}, {}])"),
       "field 'stars': 2 stars, at least 3 needed"},
      {"a star naming nothing",
       Row(R"("id": 4, "stars": [1, null, 1], "trophies": ["a", "b", "c"], "upgrade": [{}, {}, {}])"),
       "field 'stars': an entry names no star"},
      {"one trophy",
       Row(R"("id": 4, "stars": [1, 1, 1], "trophies": ["a"], "upgrade": [{}, {}, {}])"),
       "field 'trophies': 1 trophies, at least 3 needed"},
  };
  // Every case gets a fresh folder, so nothing from the case before can cause or hide an error.
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("scenes"));
    std::filesystem::create_directories(dir.File("levels"));
    // The run cases are measured against the number of levels, so the real pin file is copied in
    // beside the made-up scene.
    std::filesystem::copy_file(ContentFolder() + "/levels/level-pins.json",
                               dir.File("levels/level-pins.json"));
    // The components land on a child called Thing under Map, which gives the path 'Map/Thing' that
    // the message must name.
    const std::string text = R"({"objects": [{"name": "Map", "children": [{"name": "Thing",
        "components": [)" + c[1] +
                             "]}]}]}";
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/Map.json"), text));
    std::string error;
    // Stops at a case that passes the check, since there would be no message to compare.
    ASSERT_FALSE(CheckRewardsContent(dir.path(), error)) << c[0];
    // The place is checked apart from the reason, so the cases need not repeat the file and
    // object.
    EXPECT_NE(error.find("content/scenes/Map.json: object 'Map/Thing': component "),
              std::string::npos)
        << error;
    // A search and not an equality: some cases give the component name, others start at the field.
    EXPECT_NE(error.find(c[2]), std::string::npos) << c[0] << ": " << error;
  }
}

}  // namespace
}  // namespace ks::test
