// The content tables read below any drawing backend: backdrops, art and the picture sources
// they name. Every bad value is one line naming the file, the entry and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/core/fields.h"
#include "platform/presentation/art_source.h"
#include "platform/presentation/art_table.h"
#include "platform/presentation/backdrop_table.h"
#include "platform/presentation/presentation_content.h"
#include "test_world.h"

namespace ks {
namespace {

TEST(BackdropTable, ReadsLayersAndFallsBackToTheDefault) {
  std::string error;
  auto table = BackdropTable::Parse(R"({"backdrops": [
      {"scene": "*", "layers": [{"color": "#102030"}]},
      // comments are allowed, as in scene files
      {"scene": "DonutGP", "layers": [
        {"shape": "band", "from": 0, "to": 0.4, "color": "#F9D9C6", "pattern": "stripes",
         "patternColor": "#F3C8AF80"},
        {"shape": "panel", "rect": [0.1, 0.1, 0.2, 0.1], "color": "#FFFFFF", "outline": "#000000",
         "shadow": true}]}]})",
                                    "backdrops.json", error);
  ASSERT_TRUE(table) << error;
  const Backdrop* donut = table->For("DonutGP");
  ASSERT_NE(donut, nullptr);
  ASSERT_EQ(donut->layers.size(), 2u);
  EXPECT_EQ(donut->layers[0].pattern, BackdropLayer::Pattern::Stripes);
  EXPECT_NEAR(donut->layers[0].patternColor.a, 128 / 255.0f, 1e-4);
  EXPECT_EQ(donut->layers[1].shape, BackdropLayer::Shape::Panel);
  EXPECT_FLOAT_EQ(donut->layers[1].rect.width, 0.2f);
  EXPECT_TRUE(donut->layers[1].outline.has_value());
  EXPECT_FALSE(donut->layers[0].outline.has_value());
  EXPECT_EQ(table->For("SteakGP")->scene, "*");
}

TEST(BackdropTable, BadFilesNameTheFieldAndTheLayer) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[", "backdrops.json: bad JSON: parse error"},
      {R"({"backdrop": []})", "backdrops.json: field 'backdrops': missing"},
      {R"({"backdrops": [{"layers": []}]})", "backdrops.json: backdrop 0: field 'scene': missing"},
      {R"({"backdrops": [{"scene": "A", "layers": [{"color": "red"}]}]})",
       "backdrops.json: backdrop 'A': layer 0: field 'color': expected"},
      {R"({"backdrops": [{"scene": "A", "layers": [{"color": "#FFFFFF", "pattern": "waves"}]}]})",
       "backdrop 'A': layer 0: field 'pattern': unknown value 'waves': expected one of none, "
       "stripes, checker, tiles, planks, dots"},
      {R"({"backdrops": [{"scene": "A", "layers": [{}, {"shape": "panel", "color": "#FFFFFF"}]}]})",
       "backdrop 'A': layer 0: field 'color': missing"},
      {R"({"backdrops": [{"scene": "A", "layers": [{"shape": "panel", "color": "#FFFFFF"}]}]})",
       "backdrop 'A': layer 0: field 'rect': missing"},
      {R"({"backdrops": [{"scene": "A", "layers": [{"color": "#FFFFFF", "from": 0.5, "to": 0.2}]}]})",
       "backdrop 'A': layer 0: field 'to': must not be above 'from'"},
      // A shape that is not text once aborted the window build.
      {R"({"backdrops": [{"scene": "A", "layers": [{"shape": ["band"], "color": "#FFFFFF"}]}]})",
       "backdrop 'A': layer 0: field 'shape': expected one of band, panel, circle"},
      {R"({"backdrops": [{"scene": "A", "layers": [{"shape": "circle", "color": "#FFFFFF",
           "rect": [0, 0, 1e300, 1]}]}]})",
       "backdrop 'A': layer 0: field 'rect[2]': 1e+300 is out of range"},
      {R"({"backdrops": [{"scene": "A", "layers": [{"color": "#FFFFFF", "shadow": 1}]}]})",
       "backdrop 'A': layer 0: field 'shadow': expected true or false"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(BackdropTable::Parse(c.text, "backdrops.json", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(ArtSource, ShapesTakeTheirNumberInRangeAndNothingElse) {
  auto ring = art_source::ParseShape("ring:0.2:flat");
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->kind, art_source::Shape::Kind::Ring);
  EXPECT_FLOAT_EQ(ring->param, 0.2f);
  EXPECT_TRUE(ring->flat);
  auto circle = art_source::ParseShape("circle");
  ASSERT_TRUE(circle);
  EXPECT_LT(circle->param, 0);
  EXPECT_FALSE(circle->flat);
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"star", "unknown shape 'star'"},
      {"rounded:wide", "'wide' is not a number"},
      {"rounded:1e300", "rounded 1e+300 is out of range (0 to 0.5 of the short side)"},
      {"ring:-0.1", "out of range"},
      {"rounded:inf", "'inf' is not a number"},
      {"circle:0.3", "unexpected '0.3'"},
      {"rect:flat:flat", "unexpected 'flat'"},
      {"", "unknown shape ''"},
  };
  for (const Bad& b : bad) {
    std::string error;
    EXPECT_FALSE(art_source::ParseShape(b.text, &error)) << b.text;
    EXPECT_NE(error.find(b.error), std::string::npos) << b.text << ": " << error;
  }
}

TEST(ArtSource, EmojiAreGlyphsOrTheirCodePoints) {
  for (const char* good :
       {"1F369", "U+1F369", "1F469-1F3FD-200D-1F373", "\xF0\x9F\x8D\xA9", "0023-FE0F-20E3"}) {
    std::string error;
    EXPECT_TRUE(art_source::CheckEmoji(good, error)) << good << ": " << error;
  }
  for (const char* bad : {"ZZZZ", "", "1F369-", "110000", "41", "donut", "\xF0\x9F", "D800"}) {
    std::string error;
    EXPECT_FALSE(art_source::CheckEmoji(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string error;
  EXPECT_TRUE(art_source::CheckSource("kitchen/plate.png", error)) << error;  // an image file
  EXPECT_FALSE(art_source::CheckSource("emoji:ZZZZ", error));
  error.clear();
  EXPECT_FALSE(art_source::CheckSource("shape:rounded:0.9", error));
  EXPECT_FALSE(error.empty()) << "a bad shape says why";
}

TEST(ArtTable, ReadsLooksAndRefusesUnknownSprites) {
  std::string error;
  auto table = ParseArtTable(R"({"art": [{"sprite": "Coin", "emoji": "1FA99"},
      {"sprite": "Plate", "shape": "circle", "tint": "#FFF6EC"}]})",
                             "art.json", error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->at("Coin").source, "emoji:1FA99");
  EXPECT_EQ(table->at("Plate").source, "shape:circle");
  EXPECT_NEAR(table->at("Plate").tint.b, 0xEC / 255.0f, 1e-4);

  PresentationContent sprites;
  sprites.AddSprite(Sprite{"Coin", "emoji:1FA99"});
  EXPECT_FALSE(CheckArtTable(*table, sprites, "art.json", error));
  EXPECT_EQ(error, "art.json: sprite 'Plate': field 'sprite': no such sprite in the sprite tables");

  EXPECT_FALSE(ParseArtTable(R"({"art": [{"sprite": "A", "shape": "circle"},
      {"sprite": "A", "shape": "rect"}]})",
                             "art.json", error));
  EXPECT_EQ(error, "art.json: sprite 'A': given twice");
  EXPECT_FALSE(ParseArtTable(R"({"art": [{"sprite": "A"}]})", "art.json", error));
  EXPECT_EQ(error,
            "art.json: sprite 'A': field 'emoji': give exactly one of 'emoji', 'shape' or 'svg'");
  EXPECT_FALSE(ParseArtTable(R"({"art": [{"sprite": "A", "shape": "rect", "svg": "a.svg"}]})",
                             "art.json", error));
  EXPECT_EQ(error,
            "art.json: sprite 'A': field 'svg': give exactly one of 'emoji', 'shape' or 'svg'");
}

// Vector art named by the tables: each reference is checked headless for the file being there,
// parsing, being an <svg> and asking for a sane size; the line names the table, the entry and
// the field, then the picture and its problem.
TEST(SvgArt, EveryReferenceIsCheckedWithTheTableEntryAndField) {
  test::TempDir dir;
  const std::string good =
      R"(<!-- a comment first -->
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 60"><rect width="120" height="60"/></svg>)";
  struct Case {
    const char* file;
    std::string text;     // "" leaves the file out
    const char* problem;  // "" for a good picture
  };
  const Case cases[] = {
      {"good.svg", good, ""},
      {"sized.svg", R"(<svg width="64px" height="32"></svg>)", ""},
      {"missing.svg", "", "art/missing.svg: not found"},
      {"broken.svg", "<svg viewBox='0 0 1 1'><rect></svg>", "art/broken.svg: not XML"},
      {"html.svg", "<html viewBox='0 0 1 1'/>", "art/html.svg: the root element is not <svg>"},
      {"nosize.svg", "<svg/>", "art/nosize.svg: needs a 'viewBox' or a 'width' and 'height'"},
      {"box.svg", "<svg viewBox='0 0 wide 10'/>",
       "art/box.svg: attribute 'viewBox': '0 0 wide 10' is not four numbers"},
      {"flat.svg", "<svg viewBox='0 0 100 0'/>", "art/flat.svg: size 100 x 0 is out of range"},
      {"huge.svg", "<svg width='100000' height='10'/>",
       "art/huge.svg: size 100000 x 10 is out of range"},
      {"heavy.svg",
       "<svg viewBox='0 0 1 1'>" + std::string(art_source::kMaxSvgBytes, ' ') + "</svg>",
       "art/heavy.svg: larger than 2 MB"},
      {"../outside.svg", "", "art/../outside.svg: must be a path inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!c.text.empty()) {
      ASSERT_TRUE(files::WriteAllAtomic(dir.File(std::string("art/") + c.file), c.text));
    }
    std::string error;
    // Through the art table, as --check-content reads kitchen-art.json.
    ArtTable table{{"Fryer", ArtOverride{c.file, Color::White()}}};
    const bool ok = CheckArtFiles(table, dir.path(), "kitchen-art.json", error);
    if (!*c.problem) {
      EXPECT_TRUE(ok) << error;
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(
        error.rfind(std::string("kitchen-art.json: sprite 'Fryer': field 'svg': ") + c.problem, 0),
        0u)
        << error;
    // Through the backdrops, as --check-content reads backdrops.json.
    auto backdrops = BackdropTable::Parse(
        std::string(R"({"backdrops": [{"scene": "DonutGP", "svg": ")") + c.file + R"("}]})",
        "backdrops.json", error);
    ASSERT_TRUE(backdrops) << error;
    EXPECT_FALSE(backdrops->CheckFiles(dir.path(), "backdrops.json", error));
    EXPECT_EQ(error.rfind(
                  std::string("backdrops.json: backdrop 'DonutGP': field 'svg': ") + c.problem, 0),
              0u)
        << error;
  }
  std::string why;
  auto size = art_source::CheckSvgFile(dir.path(), "good.svg", why);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 120);
  EXPECT_EQ(size->height, 60);
}

TEST(SvgArt, TablesTakeOnlySvgFilesAndABackdropNeedsLayersOrAPicture) {
  std::string error;
  auto table = ParseArtTable(R"({"art": [{"sprite": "Fryer", "svg": "kitchen/fryer.svg"}]})",
                             "kitchen-art.json", error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->at("Fryer").source, "kitchen/fryer.svg");
  EXPECT_FALSE(ParseArtTable(R"({"art": [{"sprite": "Fryer", "svg": "kitchen/fryer.png"}]})",
                             "kitchen-art.json", error));
  EXPECT_EQ(
      error,
      "kitchen-art.json: sprite 'Fryer': field 'svg': 'kitchen/fryer.png' is not an .svg file");

  auto backdrops = BackdropTable::Parse(
      R"({"backdrops": [{"scene": "A", "svg": "backdrops/a.svg"},
                         {"scene": "B", "svg": "backdrops/b.svg", "layers": [{"color": "#FFFFFF"}]}]})",
      "backdrops.json", error);
  ASSERT_TRUE(backdrops) << error;
  EXPECT_EQ(backdrops->For("A")->svg, "backdrops/a.svg");
  EXPECT_TRUE(backdrops->For("A")->layers.empty());
  EXPECT_EQ(backdrops->For("B")->layers.size(), 1u);
  EXPECT_FALSE(BackdropTable::Parse(R"({"backdrops": [{"scene": "A"}]})", "backdrops.json", error));
  EXPECT_EQ(error,
            "backdrops.json: backdrop 'A': field 'layers': missing: give the layers, an 'svg' "
            "picture or both");
  EXPECT_FALSE(BackdropTable::Parse(R"({"backdrops": [{"scene": "A", "svg": "a.jpg"}]})",
                                    "backdrops.json", error));
  EXPECT_EQ(error, "backdrops.json: backdrop 'A': field 'svg': 'a.jpg' is not an .svg file");
}

TEST(ArtTable, TheKitchensLooksAreASecondTableWithSpritesOfTheirOwn) {
  test::TempDir dir;
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("art.json"),
                                    R"({"art": [{"sprite": "Coin", "emoji": "1FA99"}]})"));
  ASSERT_TRUE(files::WriteAllAtomic(dir.File("kitchen-art.json"),
                                    R"(// Generated by a tool: do not edit; run it again.
    {"art": [{"sprite": "Donut", "shape": "ring:0.3", "tint": "#D98E45"}]})"));
  std::string error;
  auto table = LoadArtTable(dir.path(), error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->at("Coin").source, "emoji:1FA99");
  EXPECT_EQ(table->at("Donut").source, "shape:ring:0.3");

  ASSERT_TRUE(files::WriteAllAtomic(dir.File("kitchen-art.json"),
                                    R"({"art": [{"sprite": "Coin", "shape": "circle"}]})"));
  EXPECT_FALSE(LoadArtTable(dir.path(), error));
  EXPECT_EQ(error, dir.File("kitchen-art.json") +
                       ": sprite 'Coin': field 'sprite': also listed in art.json");
}

// The visitor's own rules that the tables lean on: ranges, required fields, named entries.
TEST(FieldVisitorRules, RangesRequiredFieldsAndNamedEntries) {
  struct Entry {
    std::string name;
    float size = 1;
    void Fields(FieldVisitor& v) {
      v.Required("name", name);
      v("size", size, Range{1, 10});
    }
  };
  struct Table {
    std::vector<Entry> entries;
    void Fields(FieldVisitor& v) { v("entries", entries, EntryNames{"entry", "name"}); }
  };
  auto errorOf = [](const char* text) {
    nlohmann::json j = nlohmann::json::parse(text);
    Table t;
    FieldVisitor v(FieldVisitor::Mode::Read, j);
    t.Fields(v);
    v.Finish();
    return v.error();
  };
  EXPECT_EQ(errorOf(R"({"entries": [{"name": "A", "size": 3}]})"), "");
  EXPECT_EQ(errorOf(R"({"entries": [{"name": "A", "size": 30}]})"),
            "entry 'A': field 'size': 30 is out of range (1 to 10)");
  EXPECT_EQ(errorOf(R"({"entries": [{"name": "A"}, {"size": 2}]})"),
            "entry 1: field 'name': missing");
  EXPECT_EQ(errorOf(R"({"entries": [{"name": "B", "colour": 2}]})"),
            "entry 'B': unknown field 'colour'");
  EXPECT_EQ(errorOf(R"({"entries": [{"name": "B", "size": 1e300}]})"),
            "entry 'B': field 'size': 1e+300 is out of range");
}

}  // namespace
}  // namespace ks
