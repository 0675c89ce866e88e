// The content check of the HUDs and multiplier wheels.
#include "shift/hud_content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/game_data_asset.h"
#include "platform/base/files.h"
#include "test_world.h"

namespace ks::test {
namespace {

// The checker's message is printed on failure and names the offending file and field.
TEST(HudContentCheck, ShippedContentPasses) {
  std::string error;
  EXPECT_TRUE(CheckHudContent(ContentFolder(), error)) << error;
}

struct BadCase {
  const char* label;
  const char* component;
  // Raw JSON members without the surrounding braces, pasted into the template below.
  const char* fields;
  const char* expected;
};

TEST(HudContentCheck, ShortTablesAreReportedWithFileObjectAndField) {
  for (BadCase c : {
           // The wheel's tables need exactly five entries, so both four and six fail, while the
           // HUD's arrays only have a minimum. In each case the other arrays have a valid length,
           // leaving one field to report. Null entries count towards the length, and an absent
           // array counts as 0 entries.
           BadCase{"four angles", "RewardArrowRotation",
                   R"("boundaryAngles": [1, 2, 3, 4], "multiplierValues": [1, 2, 3, 4, 5],
                      "multiplierTexts": [null, null, null, null, null])",
                   "field 'boundaryAngles': needs 5 entries, has 4"},
           BadCase{"six multipliers", "RewardArrowRotation",
                   R"("boundaryAngles": [1, 2, 3, 4, 5], "multiplierValues": [1, 2, 3, 4, 5, 6],
                      "multiplierTexts": [null, null, null, null, null])",
                   "field 'multiplierValues': needs 5 entries, has 6"},
           BadCase{"two target icons", "UIHandlerGP",
                   R"("countDownTypeSprites": ["a", "b"], "targetTypeSprite": ["a", "b"],
                      "conditionsSprite": ["a", "b", "c"], "CardsGOArray": [null, null, null])",
                   "field 'targetTypeSprite': needs at least 3 entries, has 2"},
           BadCase{"no cards", "UIHandlerGP",
                   R"("countDownTypeSprites": ["a", "b"], "targetTypeSprite": ["a", "b", "c"],
                      "conditionsSprite": ["a", "b", "c"])",
                   "field 'CardsGOArray': needs at least 3 entries, has 0"},
       }) {
    // A fresh folder for each case, so no earlier template can cause the error.
    TempDir dir;
    std::filesystem::create_directories(dir.File("templates"));
    // The component sits on a child object so that the reported path has to be the nested
    // 'Hud/Wheel'. The comment inside the JSON also checks that the parser accepts comments.
    const std::string text = std::string(R"({"name": "Hud", "children": [{"name": "Wheel",
        // comments are allowed in content files
        "components": [{"type": ")") +
                             c.component + R"(", "fields": {)" + c.fields + "}}]}]}";
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("templates/Hud.json"), text));
    std::string error;
    ASSERT_FALSE(CheckHudContent(dir.path(), error)) << c.label;
    // The path is reported from "content/" and not from the temporary folder.
    EXPECT_NE(error.find("content/templates/Hud.json: object 'Hud/Wheel': component "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ks::test
