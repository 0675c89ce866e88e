// The content check of the map's pins, carousels and pin sprites.
#include "meta/map_content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/game_data_asset.h"
#include "platform/base/files.h"
#include "test_world.h"

namespace ks::test {
namespace {

// Runs the map's content check over the shipped content, which must pass, and over small JSON
// files written to temporary folders. Each bad file carries one faulty component, and the error
// must name the file, the object, the component and the field. A correct pin in a template file
// must pass.
TEST(MapContentCheck, ShippedContentPasses) {
  std::string error;
  EXPECT_TRUE(CheckMapContent(ContentFolder(), error)) << error;
}

struct BadCase {
  const char* label;
  const char* component;
  const char* fields;
  const char* expected;
};

// Only the field, without enclosing braces, because it is spliced between other fields. The badge
// case and the good pin share it, so the tier count cannot be what decides either of them.
constexpr const char* kThreeTiers = R"("_Tiers": [{"goal": 1}, {"goal": 2}, {"goal": 3}])";

TEST(MapContentCheck, BadPinsAndCarouselsAreReportedWithFileObjectAndField) {
  // Each case breaks one rule and keeps the other fields valid, so the expected message has one
  // possible cause. A list that is left out counts as 0 entries, and a badge set to null is
  // treated like one that is absent. For the carousel, the length of Resturents sets the length
  // needed of the other three lists.
  for (BadCase c : {
           BadCase{"two tiers", "LevelInfo",
                   R"("id": 1, "commentCardImg": 1, "_Tiers": [{"goal": 1}, {"goal": 2}])",
                   "component LevelInfo: field '_Tiers': 2 tiers, 3 needed"},
           BadCase{"no tiers", "LevelInfo", R"("id": 1, "commentCardImg": 1)",
                   "field '_Tiers': 0 tiers, 3 needed"},
           BadCase{"no badge", "LevelInfo", kThreeTiers,
                   "component LevelInfo: field 'commentCardImg': no badge"},
           BadCase{"badge set to nothing", "LevelInfo",
                   R"("commentCardImg": null, "_Tiers": [{}, {}, {}])",
                   "field 'commentCardImg': no badge"},
           BadCase{"three panels for four restaurants", "SelectionHandlerForNew",
                   R"("Resturents": [1, 1, 1, 1], "Panals": [1, 1, 1],
                      "RotatingPoints": [0, 90, 180, 270], "TextMeshpro": [1, 1, 1, 1])",
                   "component SelectionHandlerForNew: field 'Panals': 3 entries for 4 "
                   "restaurants in 'Resturents'"},
           BadCase{"five angles", "SelectionHandlerForNew",
                   R"("Resturents": [1, 1, 1, 1], "Panals": [1, 1, 1, 1],
                      "RotatingPoints": [0, 90, 180, 270, 360], "TextMeshpro": [1, 1, 1, 1])",
                   "field 'RotatingPoints': 5 entries for 4"},
           BadCase{"no labels", "SelectionHandlerForNew",
                   R"("Resturents": [1, 1], "Panals": [1, 1], "RotatingPoints": [0, 180])",
                   "field 'TextMeshpro': 0 entries for 2"},
           BadCase{"three pin sprites", "UIHandlerSelection", R"("pinSprites": ["a", "b", "c"])",
                   "component UIHandlerSelection: field 'pinSprites': 3 sprites, at least 4"},
       }) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("scenes"));
    // The text opens with a comment line, so the case also needs the reader to accept comments in
    // content files. The pin is a child of Map, which makes the reported path Map/Pin1.
    const std::string text = std::string(R"(// a map
{"objects": [{"name": "Map", "children": [{"name": "Pin1",
        "components": [{"type": ")") +
                             c.component + R"(", "fields": {)" + c.fields + "}}]}]}]}";
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/Map.json"), text));
    std::string error;
    // The message is examined only if the check failed; otherwise the label says which case
    // slipped through.
    ASSERT_FALSE(CheckMapContent(dir.path(), error)) << c.label;
    EXPECT_NE(error.find("content/scenes/Map.json: object 'Map/Pin1': component "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
  }
}

TEST(MapContentCheck, GoodPinPasses) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("templates"));
  // A template holds a single object at its root instead of a list of objects as in a scene.
  const std::string text = std::string(R"({"name": "Pin", "components": [{"type": "LevelInfo",
      "fields": {"commentCardImg": 1, )") +
                           kThreeTiers + "}}]}";
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("templates/Pin.json"), text));
  std::string error;
  EXPECT_TRUE(CheckMapContent(dir.path(), error)) << error;
}

}  // namespace
}  // namespace ks::test
