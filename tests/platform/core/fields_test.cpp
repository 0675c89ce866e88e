/*
 * Runs one FieldVisitor through the Fields method of plain structs, which names each member once
 * and so serves writing, reading and validating alike. Values go from a struct to JSON and back,
 * or from hand-written JSON into a struct whose defaults show what was left alone. Errors are
 * compared as whole strings, including the path to a nested field. For a read, the order is: make
 * the visitor, call Fields, call Finish, then look at the error.
 */
#include "platform/core/fields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ks {
namespace {

using nlohmann::json;

// The values start at 1, so 0 and 7 are both undeclared numbers.
enum class Difficulty { Easy = 1, Normal = 2, Hard = 3 };
// Has to stand in the enum's own namespace, where the lookup finds it. The order of the names is
// the order in which the error messages list them.
KS_ENUM_NAMES(Difficulty, {{"Easy", Difficulty::Easy},
                           {"Normal", Difficulty::Normal},
                           {"Hard", Difficulty::Hard}})
enum class Unnamed { Zero, One, Two };

// Holds a list of its own type, which std::vector allows inside the unfinished struct. That gives
// paths of any depth, such as 'tier.steps[0].goal'. The tests fill it by position, so the order
// goal, name, steps matters.
struct Tier {
  int32_t goal = 10;
  std::string name = "first";
  std::vector<Tier> steps;
  void Fields(FieldVisitor& v) {
    v("goal", goal);
    v("name", name);
    v("steps", steps);
  }
  bool operator==(const Tier&) const = default;
};

// Every field kind that needs no scene.
struct Everything {
  bool flag = false;
  int32_t count = 1;
  int64_t big = 2;
  uint8_t small = 3;
  float speed = 1.5f;
  double precise = 2.25;
  std::string text = "hello";
  Difficulty difficulty = Difficulty::Normal;
  Unnamed unnamed = Unnamed::One;
  Vec2 at2{1, 2};
  Vec3 at3{1, 2, 3};
  Color tint = Color::White();
  std::vector<int32_t> numbers{1, 2};
  // The elements of a std::vector<bool> are proxies and not bool references, so this list cannot
  // be visited the way the other lists can.
  std::vector<bool> flags{true};
  std::vector<std::string> words;
  std::vector<Difficulty> levels;
  Tier tier;
  std::vector<Tier> tiers;
  TemplateRef prefab;
  SpriteRef icon;

  // A member added to the struct needs a line here too. Without it operator== would still compare
  // the member, but no value of it would be written or read.
  void Fields(FieldVisitor& v) {
    v("flag", flag);
    v("count", count);
    v("big", big);
    v("small", small);
    v("speed", speed);
    v("precise", precise);
    v("text", text);
    v("difficulty", difficulty);
    v("unnamed", unnamed);
    v("at2", at2);
    v("at3", at3);
    v("tint", tint);
    v("numbers", numbers);
    v("flags", flags);
    v("words", words);
    v("levels", levels);
    v("tier", tier);
    v("tiers", tiers);
    v("prefab", prefab);
    v("icon", icon);
  }
  bool operator==(const Everything&) const = default;
};

// Finish comes after Fields because a key can only be called unknown once every field has been
// visited. The result is empty when all went well.
std::string Read(const json& j, Everything& e, FieldVisitor::Mode mode = FieldVisitor::Mode::Read) {
  FieldVisitor v(mode, j);
  e.Fields(v);
  v.Finish();
  return v.error();
}

TEST(FieldVisitor, WriteThenReadGivesBackEveryKind) {
  Everything e;
  e.flag = true;
  e.count = -40000;
  // Needs more than 32 bits, so a pass through int32_t would lose it. In the same way 200 lies
  // above what a signed byte holds.
  e.big = 1LL << 40;
  e.small = 200;
  // Neither 0.1f nor 1.0 / 3.0 is exact in binary, and the final comparison allows no tolerance,
  // so the text form must keep every bit.
  e.speed = 0.1f;
  e.precise = 1.0 / 3.0;
  e.text = "caf\u00e9 \"quoted\"";
  e.difficulty = Difficulty::Hard;
  e.unnamed = Unnamed::Two;
  e.at2 = {-1.25f, 3};
  e.at3 = {0.1f, 0.2f, 0.3f};
  e.tint = {0.1f, 0.2f, 0.3f, 0.4f};
  // The default is {1, 2}, and the reading side starts from it. The empty list must therefore
  // replace what is there, not be skipped or added to it.
  e.numbers = {};
  e.flags = {false, true, true};
  e.words = {"a", ""};
  e.levels = {Difficulty::Easy, Difficulty::Hard};
  e.tier = {5, "nested", {{1, "inner", {}}}};
  e.tiers = {{1, "a", {}}, {2, "b", {}}};
  e.prefab = {"Donut"};
  e.icon = {"chef"};

  json out;
  FieldVisitor w(out);
  e.Fields(w);
  ASSERT_TRUE(w.ok()) << w.error();
  EXPECT_EQ(out["difficulty"], "Hard");  // enums with names are written by name
  EXPECT_EQ(out["unnamed"], 2);          // and by number otherwise

  Everything back;
  EXPECT_EQ(Read(out, back), "");
  EXPECT_EQ(back, e);
}

TEST(FieldVisitor, ReadsTheFormsDesignersWrite) {
  Everything e;
  json j = json::parse(R"({
    "count": 3.0, "difficulty": 3, "unnamed": 2, "tint": "#FF000080",
    "at3": [4, 5], "levels": ["Easy", 2], "tier": {"goal": 99},
    "tiers": [{}, {"name": "second"}]
  })");
  ASSERT_EQ(Read(j, e), "");
  EXPECT_EQ(e.count, 3);
  EXPECT_EQ(e.difficulty, Difficulty::Hard);
  EXPECT_EQ(e.unnamed, Unnamed::Two);
  // The last two hex digits are the alpha: 80 is 128, giving 128 / 255, about 0.5.
  EXPECT_EQ(e.tint, Color(1, 0, 0, 128 / 255.0f));
  // The list had only x and y. The z becomes 0 and does not keep its default of 3: a field that is
  // present is replaced as a whole.
  EXPECT_EQ(e.at3, Vec3(4, 5, 0));
  EXPECT_EQ(e.levels, (std::vector<Difficulty>{Difficulty::Easy, Difficulty::Normal}));
  // Fields missing from the file keep their defaults, at every depth.
  EXPECT_EQ(e.tier.goal, 99);
  EXPECT_EQ(e.tier.name, "first");
  ASSERT_EQ(e.tiers.size(), 2u);
  // An empty object still makes an entry, with every member at its default.
  EXPECT_EQ(e.tiers[0], Tier{});
  EXPECT_EQ(e.tiers[1].name, "second");
  EXPECT_EQ(e.speed, 1.5f);
  EXPECT_EQ(e.numbers, (std::vector<int32_t>{1, 2}));
}

TEST(FieldVisitor, RejectsBadValuesNamingTheField) {
  struct Case {
    const char* fields;
    const char* error;
  };
  // Numbers are checked against the field's own type: -1 in a uint8_t is reported, not wrapped to
  // 255, and 3000000000 is refused for an int32_t. A declared enum refuses numbers outside its
  // values, so 7 fails where 3 is accepted.
  const Case cases[] = {
      {R"({"flag": "yes"})", "field 'flag': expected true or false"},
      {R"({"count": 1.5})", "field 'count': expected a whole number"},
      {R"({"count": "3"})", "field 'count': expected a whole number"},
      {R"({"count": 3000000000})",
       "field 'count': 3000000000 is out of range (-2147483648 to 2147483647)"},
      {R"({"small": -1})", "field 'small': -1 is out of range (0 to 255)"},
      {R"({"speed": "fast"})", "field 'speed': expected a number"},
      {R"({"text": 5})", "field 'text': expected text"},
      {R"({"difficulty": "Medium"})",
       "field 'difficulty': unknown value 'Medium': expected one of Easy, Normal, Hard"},
      {R"({"difficulty": 7})",
       "field 'difficulty': 7 is not a declared value: expected one of Easy, Normal, Hard"},
      {R"({"unnamed": "One"})", "field 'unnamed': expected a number"},
      {R"({"at2": [1]})", "field 'at2': expected [x, y]"},
      {R"({"at3": {"x": 1, "w": 2}})", "field 'at3': expected [x, y, z]"},
      {R"({"tint": "#GG0000"})", "field 'tint': expected [r, g, b, a] (0 to 1) or \"#RRGGBBAA\""},
      {R"({"tint": [255, 0, 0]})", "field 'tint': expected [r, g, b, a] (0 to 1) or \"#RRGGBBAA\""},
      {R"({"numbers": 3})", "field 'numbers': expected a list"},
      {R"({"numbers": [1, "two"]})", "field 'numbers[1]': expected a whole number"},
      {R"({"tier": 5})", "field 'tier': expected an object"},
      {R"({"tier": {"steps": [{"goal": true}]}})",
       "field 'tier.steps[0].goal': expected a whole number"},
      {R"({"tiers": [{}, {"colour": 1}]})", "unknown field 'tiers[1].colour'"},
      {R"({"colour": 1})", "unknown field 'colour'"},
      {R"({"prefab": 3})", "field 'prefab': expected a template name"},
      {R"({"icon": false})", "field 'icon': expected the name of a sprite"},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so values set before an earlier row failed do not carry over.
    Everything e;
    EXPECT_EQ(Read(json::parse(c.fields), e), c.error) << c.fields;
  }
}

TEST(FieldVisitor, ValidatingChangesNothing) {
  Everything e;
  json j =
      json::parse(R"({"count": 9, "tiers": [{"goal": 1}], "flags": [false], "tint": "#000000"})");
  EXPECT_EQ(Read(j, e, FieldVisitor::Mode::Validate), "");
  // The JSON was valid and differed from the defaults in four fields, yet none of them was stored.
  EXPECT_EQ(e, Everything{});
  EXPECT_EQ(Read(json::parse(R"({"count": "x"})"), e, FieldVisitor::Mode::Validate),
            "field 'count': expected a whole number");
}

TEST(FieldVisitor, ReferencesNeedASceneContext) {
  struct Holder {
    Ref<GameObject> target;
    void Fields(FieldVisitor& v) { v("target", target); }
  } h;
  json none = json::parse(R"({"target": null})");
  FieldVisitor empty(FieldVisitor::Mode::Read, none);
  h.Fields(empty);
  // A null reference names no object, so it reads without a scene; the id 3 below cannot be
  // resolved without one.
  EXPECT_TRUE(empty.Finish());
  json some = json::parse(R"({"target": 3})");
  FieldVisitor v(FieldVisitor::Mode::Read, some);
  h.Fields(v);
  EXPECT_EQ(v.error(), "field 'target': references can only be set in scene and template files");
}

TEST(FieldVisitor, EnumNamesAreFoundFromTheEnumsNamespace) {
  EXPECT_EQ(EnumName(Difficulty::Normal), "Normal");
  // An enum with no declared names falls back to its number as text, and its name table is null,
  // which callers must check for.
  EXPECT_EQ(EnumName(Unnamed::Two), "2");
  EXPECT_EQ(EnumNamesOf<Unnamed>(), nullptr);
}

}  // namespace
}  // namespace ks
