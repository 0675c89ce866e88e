// `kitchen-shift --check-content` over broken copies of the shipped content: every table is read
// field by field, each bad edit is named by its own file, entry and field, and a broken table is
// reported as itself before any scene that uses its names.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/game_data_asset.h"
#include "platform/base/files.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/presentation_content.h"
#include "test_world.h"

namespace ks::test {
namespace {

namespace fs = std::filesystem;

// Runs CheckContent once for each hand-made edit and checks that the error points at the edited
// place. An edit is a plain text replacement in one file of a temporary copy of the content
// folder, described by a row of the table. The copy is made once for the suite and shared, so a
// test reads the good text, writes the bad one, runs the check and puts the good text back before
// judging the result. A file left broken would make later cases report the wrong error.
struct BrokenEdit {
  const char* label;
  const char* file;      // relative to the content folder
  // Matched as raw text including its spacing, so reformatting a content file can break a row. It
  // has to be specific enough that its first occurrence is the intended entry.
  const char* from;      // first occurrence replaced...
  // May be empty, which deletes the matched text, as the row that removes "Default" from the
  // sorting layers does.
  const char* to;        // ...by this
  // Only the start of the message is needed. Some rows stop early, for example after "sprite '",
  // where the entry's name is left open.
  const char* expected;  // the error line names the file, the entry and the field like this
};

// Each edit is one a designer could make by hand; the first nine drew nothing or drew wrong
// while the checker said the content was fine.
const BrokenEdit kEdits[] = {
    {"emoji_of_letters", "art.json", R"("emoji": "1FA99")", R"("emoji": "ZZZZ")",
     "art.json: sprite 'Coin': field 'emoji': 'ZZZZ' is not an emoji"},
    {"huge_corner_radius", "art.json", R"("shape": "rounded:0.08")", R"("shape": "rounded:1e300")",
     "art.json: sprite 'PopupBackground': field 'shape': rounded 1e+300 is out of range"},
    {"sprite_size_zero", "sprites.json", R"("size": [4, 4])", R"("size": [0, 4])",
     "sprites.json: sprite 'White': field 'size.x': 0 is out of range (1 to 4096)"},
    {"sprite_size_huge", "sprites.json", R"("size": [1200, 800])", R"("size": [1200, 100000])",
     "sprites.json: sprite 'PopupBackground': field 'size.y': 100000 is out of range"},
    {"pivot_far_away", "sprites.json", R"("pivot": [0, 0.5])", R"("pivot": [1e300, 0.5])",
     "sprites.json: sprite 'PatienceBar': field 'pivot': 1e+300 is out of range"},
    {"art_for_unknown_sprite", "art.json", R"({"sprite": "White")", R"({"sprite": "Whyte")",
     "art.json: sprite 'Whyte': field 'sprite': no such sprite in the sprite tables"},
    {"backdrop_shape_not_text", "backdrops.json", R"("shape": "band")", R"("shape": 7)",
     "backdrops.json: backdrop '*': layer 0: field 'shape': 7 is not a declared value"},
    {"emoji_source_of_letters", "sprites.json", R"("source": "emoji:23F0")",
     R"("source": "emoji:ZZZZ")", "sprites.json: sprite '"},
    {"shape_source_unknown", "kitchen-sprites.json", R"("source": "shape:capsule")",
     R"("source": "shape:star")",
     "kitchen-sprites.json: sprite 'PlateRim': field 'source': unknown shape 'star'"},
    {"kitchen_art_for_unknown_sprite", "kitchen-art.json", R"({"sprite": "OilVat")",
     R"({"sprite": "OilVet")",
     "kitchen-art.json: sprite 'OilVet': field 'sprite': no such sprite in the sprite tables"},
    {"sprite_in_both_tables", "kitchen-sprites.json", R"({"name": "PlateRim")",
     R"({"name": "Coin")",
     "kitchen-sprites.json: sprite 'Coin': field 'name': also listed in sprites.json"},
    {"shape_with_junk", "art.json", R"("shape": "rounded:0.08")", R"("shape": "rounded:0.08:x")",
     "art.json: sprite 'PopupBackground': field 'shape': unexpected 'x'"},
    {"art_with_both_looks", "art.json", R"({"sprite": "Coin", "emoji": "1FA99")",
     R"({"sprite": "Coin", "emoji": "1FA99", "shape": "circle")",
     "art.json: sprite 'Coin': field 'shape': give exactly one of 'emoji', 'shape' or 'svg'"},
    {"art_tint_not_a_colour", "art.json", R"("tint": "#FFF4E4")", R"("tint": "#FFF4E")",
     "art.json: sprite 'PopupBackground': field 'tint': expected"},
    {"art_unknown_key", "art.json", R"({"sprite": "White", )",
     R"({"sprite": "White", "emojj": 1, )", "art.json: sprite 'White': unknown field 'emojj'"},
    {"backdrop_colour_word", "backdrops.json", R"("color": "#FBEBD8")", R"("color": "beige")",
     "backdrops.json: backdrop '*': layer 0: field 'color': expected"},
    {"backdrop_radius_huge", "backdrops.json", R"("bottomColor": "#F3D5B5"})",
     R"("bottomColor": "#F3D5B5", "radius": 12})",
     "backdrops.json: backdrop '*': layer 0: field 'radius': 12 is out of range (0 to 0.5)"},
    {"backdrop_rect_short", "backdrops.json", R"({"shape": "band", "from": 0,)",
     R"({"shape": "panel", "rect": [0.06, 0.06, 0.22], "from": 0,)",
     "backdrops.json: backdrop '*': layer 0: field 'rect': expected [x, y, width, height]"},
    {"backdrop_layers_not_a_list", "backdrops.json", R"({"scene": "*", "layers": [)",
     R"({"scene": "*", "layers": 3, "old": [)",
     "backdrops.json: backdrop '*': field 'layers': "
     "expected a list"},
    {"clip_length_text", "audio-clips.json", R"("length": 73.85)", R"("length": "73.85")",
     "audio-clips.json: clip 'MenuMusic': field 'length': expected a number"},
    // A broken presentation table is reported as itself, not as an unknown name in a scene.
    {"sorting_layers_without_default", "sorting-layers.json", R"("Default",)", "",
     "sorting-layers.json: field 'layers': the first layer must be \"Default\""},
    {"sprites_not_a_list", "sprites.json", R"("sprites": [)", R"("sprites": 1, "x": [)",
     "sprites.json: field 'sprites': expected a list"},
    {"animator_unknown_default", "animators/Chef.json", R"("defaultState": "Hidden")",
     R"("defaultState": "Hiding")",
     "animators/Chef.json: field 'defaultState': unknown state 'Hiding'"},
    {"particle_rate_negative", "particles/CoinBurst.json", R"("rate": 0)", R"("rate": -5)",
     "particles/CoinBurst.json: field 'rate': -5 is out of range"},
    {"svg_reference_missing", "kitchen-art.json", R"("svg": "kitchen/trash-can.svg")",
     R"("svg": "kitchen/no-such.svg")",
     "kitchen-art.json: sprite 'TrashCan': field 'svg': art/kitchen/no-such.svg: not found"},
    {"svg_file_not_xml", "art/kitchen/trash-can.svg", "</svg>", "</sv>",
     "kitchen-art.json: sprite 'TrashCan': field 'svg': art/kitchen/trash-can.svg: not XML"},
    {"svg_file_without_size", "art/kitchen/pepper.svg",
     R"(viewBox="0 0 100 60" width="100" height="60")", "",
     "kitchen-art.json: sprite 'PepperGrains': field 'svg': art/kitchen/pepper.svg: needs a"},
    {"backdrop_svg_missing", "backdrops.json", R"("svg": "backdrops/SteakGP.svg")",
     R"("svg": "backdrops/Steak.svg")",
     "backdrops.json: backdrop 'SteakGP': field 'svg': art/backdrops/Steak.svg: not found"},
    {"clips_unknown_key", "audio-clips.json", R"("clips": [)", R"("clip": [)",
     "audio-clips.json: field 'clips': missing"},
    {"game_data_name_not_text", "data/game-data.json", R"("name": ")", R"("name": 5, "was": ")",
     "data/game-data.json: field '"},
};

class ContentCheck : public ::testing::TestWithParam<BrokenEdit> {
 protected:
  // Runs once before the first case. Copying the whole folder for each row would repeat the same
  // work, and the cases restore what they change.
  static void SetUpTestSuite() {
    // Registration comes before any CheckContent call so that the presentation tables are checked
    // along with the rest.
    PresentationContent::RegisterWithContentChecks();
    copy_ = new TempDir();
    // A real recursive copy, not links, because the cases overwrite files in place and the shipped
    // content must stay as it is.
    fs::copy(ContentFolder(), copy_->path(), fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    delete copy_;
    // Cleared after the delete so that a repeated run of the suite starts from null and not from a
    // dangling pointer.
    copy_ = nullptr;
  }
  // Static because the suite-level set-up has no fixture object to store it in; each case gets its
  // own fixture but uses this one folder.
  static TempDir* copy_;
};
TempDir* ContentCheck::copy_ = nullptr;

TEST_P(ContentCheck, NamesTheBrokenFileAndField) {
  const BrokenEdit& edit = GetParam();
  const std::string path = copy_->File(edit.file);
  // An unreadable file becomes an empty string, so the search below fails with its message instead
  // of an empty optional being used.
  const std::string good = files::ReadAll(path).value_or("");
  const size_t at = good.find(edit.from);
  // Guards the table against changes in the shipped content. Without the match there would be
  // nothing to replace, and the case would no longer test its edit.
  ASSERT_NE(at, std::string::npos) << edit.file << " no longer holds " << edit.from;
  std::string bad = good;
  // The length is that of the old text, so the replacement may be longer or shorter, as when
  // "emoji" gains a second "shape" field.
  bad.replace(at, std::string_view(edit.from).size(), edit.to);
  ASSERT_TRUE(files::WriteAllAtomic(path, bad));
  std::string error;
  // A check that wrongly passes would leave nothing useful in the error, so this text makes the
  // failure below explain itself.
  if (CheckContent(copy_->path(), error)) error = "content passed";
  // The good text goes back before the expectation, whatever the check returned, because the next
  // case reads the same folder.
  ASSERT_TRUE(files::WriteAllAtomic(path, good));
  // File puts the copy's folder in front of the expected text, so the file name has to match from
  // its beginning. Without that, "art.json: ..." would also be found inside "kitchen-art.json:
  // ...", and the wrong table could satisfy the case.
  EXPECT_NE(error.find(copy_->File(edit.expected)), std::string::npos) << error;
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. A single row can then be run by filtering on it.
INSTANTIATE_TEST_SUITE_P(Edits, ContentCheck, ::testing::ValuesIn(kEdits),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace ks::test
