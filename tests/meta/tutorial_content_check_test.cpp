// The content check of the scenes' tutorials.
#include "meta/tutorial_content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/game_data_asset.h"
#include "platform/base/files.h"
#include "test_world.h"

namespace ks::test {
namespace {

// Runs the check over the real content folder, so a mistake in a shipped scene fails here with the
// checker's own message.
TEST(TutorialContentCheck, ShippedLessonsPass) {
  std::string error;
  EXPECT_TRUE(CheckTutorialContent(ContentFolder(), error)) << error;
}

// One faulty sequence. The label appears in failure messages, and expected is a part of the error
// text, not the whole of it.
struct BadCase {
  const char* label;
  const char* sequence;  // the fields of the one sequence
  const char* expected;
};

// A scene with a world spot, an interface spot and a manager holding one sequence.
std::string Scene(const std::string& sequence, const char* manager = R"("canvas": 2,
    "transparencyWithSuraakh": 3, "highlightCircle": 4)") {
  // The sequence text is pasted between the braces of the single sequence, so it must be a bare
  // list of fields. Objects 1 and 6 have no RectTransform and count as world spots, while 3, 4 and
  // 5 have one and count as interface elements. Only object 6 carries a BinUncookedItems, which
  // the timed step case relies on. The default manager fields point at 2, 3 and 4, so a sequence
  // fails for its own fault and not for a missing overlay.
  return std::string(R"({"objects": [
  {"id": 1, "name": "FryerBin"},
  {"id": 6, "name": "GlazeBin", "components": [{"type": "BinUncookedItems"}]},
  {"id": 2, "name": "TutorialCanvas", "components": [{"type": "RectTransform"},
    {"type": "TutorialManager", "fields": {)") +
         manager + R"(, "tutorialSequences": [{)" + sequence + R"(}]}}],
   "children": [
    {"id": 3, "name": "Overlay", "components": [{"type": "RectTransform"}]},
    {"id": 4, "name": "Ring", "components": [{"type": "RectTransform"}]},
    {"id": 5, "name": "PlayButton", "components": [{"type": "RectTransform"}]}]}]})";
}

// Each case breaks one rule and has to be refused with a message that leads to the exact spot.
// Sequences, parts and entries are counted from 0: a null second in enableObjects is reported as
// entry 1, and a fault after two empty parts as part 2.
TEST(TutorialContentCheck, BadPartsAreReportedWithFileSequencePartAndField) {
  for (BadCase c : {
           BadCase{"no spot", R"("tutorialTag": "MakeFood", "tutorialParts": [{},
                   {"useReferenceHighlight": true}])",
                   "sequence 0: part 1: field 'referenceTranform': no spot to highlight"},
           BadCase{"a world object said to be on the interface",
                   R"("tutorialTag": "MakeFood", "tutorialParts": [{"useReferenceHighlight": true,
                   "referenceTranform": "FryerBin", "referenceIsOnUI": true}])",
                   "part 0: field 'referenceIsOnUI': the spot is a world object"},
           BadCase{"a control said to be in the world",
                   R"("tutorialTag": "PlayLevelTutorial", "tutorialParts": [{
                   "useReferenceHighlight": true, "referenceTranform": 5}])",
                   "part 0: field 'referenceIsOnUI': the spot is an interface element"},
           BadCase{"a forgotten object to show", R"("tutorialTag": "MakeFood",
                   "tutorialParts": [{"enableObjects": [1, null]}])",
                   "part 0: field 'enableObjects': entry 1 names no object"},
           BadCase{"a forgotten object to hide", R"("tutorialTag": "MakeFood",
                   "tutorialParts": [{}, {}, {"disableObjects": [null]}])",
                   "part 2: field 'disableObjects': entry 0 names no object"},
           BadCase{"a call without a target", R"("tutorialTag": "MakeFood", "tutorialParts": [
                   {"MethodCalls": [{"target": null, "method": "TutorialHelper_PlaceItem"}]}])",
                   "part 0: field 'MethodCalls': call 0 has no target"},
           BadCase{"a timed step over a bin the sequence waits for",
                   R"("tutorialTag": "MakeFood", "tutorialParts": [{"useReferenceHighlight": true,
                   "referenceTranform": 6, "autoIncrementAfterTime": true}])",
                   "part 0: field 'autoIncrementAfterTime': the spot's BinUncookedItems "
                   "reports 'MakeFood' itself"},
           BadCase{"a misspelt tag", R"("tutorialTag": "MakeFod", "tutorialParts": [{}])",
                   "sequence 0: field 'tutorialTag': 'MakeFod' is no action"},
           BadCase{"no tag and a part that waits", R"("tutorialParts": [
                   {"autoIncrementAfterTime": true}, {}])",
                   "sequence 0: part 1: field 'autoIncrementAfterTime': the sequence has no tag"},
           BadCase{"completion without a key", R"("tutorialTag": "MakeFood",
                   "setPlayerPrefAfterDone": true, "tutorialParts": [{}])",
                   "sequence 0: field 'playerPrefKey': "},
       }) {
    // A new folder for each case keeps the scene of one from being checked again with the next.
    TempDir dir;
    std::filesystem::create_directories(dir.File("scenes"));
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/Kitchen.json"), Scene(c.sequence)));
    std::string error;
    // Stops at a case that passes by mistake, since its error text would then mean nothing.
    ASSERT_FALSE(CheckTutorialContent(dir.path(), error)) << c.label;
    // The message names the scene by its place under content, not by the temporary folder it was
    // read from. This common beginning is checked apart from the fault, so the table needs to hold
    // only what differs.
    EXPECT_NE(error.find("content/scenes/Kitchen.json: object 'TutorialCanvas': component "
                         "TutorialManager: sequence 0: "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
  }
}

// Leaves out one manager field at a time under a sequence that is otherwise good, then runs the
// same sequence with all the fields to show that the missing one was the cause.
TEST(TutorialContentCheck, AHighlightNeedsTheOverlayAndAWorldSpotTheCanvas) {
  // FryerBin is named rather than given by id, so a spot can be referred to either way. Having no
  // RectTransform, it is a world spot and brings in the need for the canvas.
  const std::string seq = R"("tutorialTag": "MakeFood", "tutorialParts": [{
      "useReferenceHighlight": true, "referenceTranform": "FryerBin"}])";
  // The first manager lacks the overlay, which a highlight needs, and the second has the overlay
  // but lacks the canvas, which a world spot needs as well.
  for (auto [manager, expected] :
       {std::pair{R"("canvas": 2, "highlightCircle": 4)", "has no 'transparencyWithSuraakh'"},
        std::pair{R"("transparencyWithSuraakh": 3, "highlightCircle": 4)",
                  "a world spot needs the manager's 'canvas'"}}) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("scenes"));
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/Kitchen.json"), Scene(seq, manager)));
    std::string error;
    EXPECT_FALSE(CheckTutorialContent(dir.path(), error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
  TempDir dir;
  std::filesystem::create_directories(dir.File("scenes"));
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/Kitchen.json"), Scene(seq)));
  std::string error;
  EXPECT_TRUE(CheckTutorialContent(dir.path(), error)) << error;
}

// A hint points by index at a sequence of the TutorialManager on the same object. That sequence
// has to exist and end by itself, the starting level has to be at least 1, and a rule has to be a
// known kind of tier.
TEST(TutorialContentCheck, BadHintsAreReportedWithTheHintAndField) {
  // Sequence 0 waits for an action, sequence 1 ends by itself.
  const auto scene = [](const std::string& hint) {
    // The hint text follows a description and its comma inside an open object, so it has to be a
    // bare list of fields too.
    return std::string(R"({"objects": [{"id": 2, "name": "TutorialCanvas", "components": [
      {"type": "RectTransform"},
      {"type": "TutorialManager", "fields": {"tutorialSequences": [
        {"tutorialTag": "MakeFood", "tutorialParts": [{}]},
        {"tutorialParts": [{"autoIncrementAfterTime": true}]}]}},
      {"type": "LessonHints", "fields": {"hints": [{"description": "The first cheese", )") +
           hint + "}]}}]}]}";
  };
  // With two sequences the valid indices are 0 and 1, so 4 is out of range. Index 0 exists but is
  // refused because its part waits for MakeFood. The last two cases use the good sequence 1, so
  // only the level or the rule can be at fault.
  for (auto [hint, expected] : {
           std::pair{R"("sequence": 4, "fromLevel": 13)", "no sequence 4 of the 2 beside it"},
           std::pair{R"("sequence": 0, "fromLevel": 13)", "a hint must end by itself"},
           std::pair{R"("sequence": 1, "fromLevel": 0)", "field 'fromLevel': must be 1 or more"},
           std::pair{R"("sequence": 1, "fromLevel": 4, "rule": "timed")",
                     "'timed' is no kind of tier"},
       }) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("scenes"));
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/Kitchen.json"), scene(hint)));
    std::string error;
    EXPECT_FALSE(CheckTutorialContent(dir.path(), error)) << hint;
    // The common beginning names LessonHints and hint 0, not the manager, although the first two
    // faults concern the manager's sequences.
    EXPECT_NE(error.find("content/scenes/Kitchen.json: object 'TutorialCanvas': component "
                         "LessonHints: hint 0: "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
  TempDir dir;
  std::filesystem::create_directories(dir.File("scenes"));
  // Differs from the last bad case in one word, \"timer\" for \"timed\", so the rule's name alone
  // decides between passing and failing.
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/Kitchen.json"),
                                    scene(R"("sequence": 1, "fromLevel": 4, "rule": "timer")")));
  std::string error;
  EXPECT_TRUE(CheckTutorialContent(dir.path(), error)) << error;
}

}  // namespace
}  // namespace ks::test
