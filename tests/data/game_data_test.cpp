// The progress model, the shipped game data asset and the value encodings of the save file.
#include "data/game_data.h"

#include <gtest/gtest.h>

#include <set>

#include "data/game_data_asset.h"
#include "data/save_format.h"
#include "save_fixture.h"

namespace {

using ks::Data;
namespace save = ks::save;

TEST(GameDataAsset, ShipsTheListsTheGameNeeds) {
  const Data& d = ks::test::ShippedData();
  ASSERT_EQ(d.worlds.countries.size(), 1u);
  const auto& c = d.worlds.countries[0];
  EXPECT_FALSE(c.name.empty());
  ASSERT_EQ(c.stores.size(), 4u);
  // Items per store in list order, 55 in all; the legacy import tests rely on the same sizes.
  const size_t items[] = {9, 15, 15, 16};
  std::set<std::string> storeNames;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(c.stores[i].storeItem.size(), items[i]);
    // Ids are one-based positions, so stores[0] has id 1.
    EXPECT_EQ(c.stores[i].id, static_cast<int>(i + 1));
    storeNames.insert(c.stores[i].name);
    for (const auto& item : c.stores[i].storeItem) {
      // An item must unlock at a level that exists, from 1 to the number of levels.
      EXPECT_GE(item.unlockInLevel, 1) << item.name;
      EXPECT_LE(item.unlockInLevel, static_cast<int>(c.levels.size())) << item.name;
    }
  }
  EXPECT_EQ(storeNames.size(), 4u);
  EXPECT_GE(c.levels.size(), 110u);
  EXPECT_FALSE(c.stars.empty());
  ASSERT_EQ(d.achievement.size(), 18u);
  std::set<std::string> taglines;
  for (const auto& a : d.achievement) {
    EXPECT_FALSE(a.name.empty());
    // A repeated tagline would leave the set smaller than the 18 achievements.
    taglines.insert(a.tagline);
  }
  EXPECT_EQ(taglines.size(), 18u);
  // BestOfBest is a one-based id, so one is taken off to get the index; it names the last of the
  // 18.
  EXPECT_EQ(d.achievement[ks::MyConstants::BestOfBest - 1].id, 18);
}

// One way to break the shipped asset. Each case makes a single edit to the good text, so the error
// can be traced to that edit; the label gives the test its name.
struct BadAsset {
  const char* label;
  std::string (*edit)(std::string);  // turns the shipped text into a bad one
  const char* field;                 // the error names this
};

// Changes the first match only. When nothing matches, the text comes back as it was, the parse
// then succeeds, and the test fails, which shows that an edit no longer fits the shipped file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class GameDataAssetBad : public ::testing::TestWithParam<BadAsset> {};

TEST_P(GameDataAssetBad, NamesTheFileAndTheField) {
  const std::string path = ks::files::Join(ks::ContentFolder(), ks::kGameDataAssetPath);
  const std::string good = ks::files::ReadAll(path).value_or("");
  ASSERT_FALSE(good.empty());
  Data out;
  // A mark to show that a failed parse leaves the caller's data alone instead of filling it
  // half-way.
  out.gameTitle = "untouched";
  std::string error;
  EXPECT_FALSE(ks::ParseGameDataAsset(GetParam().edit(good), "game-data.json", out, &error));
  EXPECT_EQ(out.gameTitle, "untouched");
  EXPECT_NE(error.find("game-data.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, GameDataAssetBad,
    ::testing::Values(
        BadAsset{"truncated", [](std::string json) { return json.substr(0, json.size() / 2); },
                 "parse"},
        BadAsset{"tagline missing",
                 [](std::string json) { return Replace(json, "\"tagline\"", "\"slogan\""); },
                 "field '_Achievement[0].tagline': missing"},
        BadAsset{"unlock level as text",
                 [](std::string json) {
                   // The first match in the file is the first item of the first store, hence the
                   // zeros in the expected field path.
                   return Replace(json, "\"unlockInLevel\": 1", "\"unlockInLevel\": \"1\"");
                 },
                 "field '_Worlds._Countries[0]._Stores[0]._StoreItem[0].unlockInLevel': expected a "
                 "whole number"},
        BadAsset{"id not its position",
                 [](std::string json) {
                   // The following line is part of the search text so that a level's id is matched
                   // and not, say, a store's. It depends on the exact line break and indent of the
                   // shipped file. Id 2 belongs at index 1, so the error names _Levels[1].
                   return Replace(json, "\"id\": 2,\n            \"currentTierLevel\"",
                                  "\"id\": 7,\n            \"currentTierLevel\"");
                 },
                 "_Levels[1].id"},
        BadAsset{
            "locked not a flag",
            [](std::string json) { return Replace(json, "\"locked\": true", "\"locked\": 3"); },
            "locked': expected true or false"},
        BadAsset{"no worlds",
                 [](std::string json) { return Replace(json, "\"_Worlds\"", "\"_Planets\""); },
                 "field '_Worlds': missing"},
        BadAsset{"top level list", [](std::string) { return std::string("[1, 2]"); }, "top level"}),
    ks::test::LabelName<BadAsset>);

TEST(GameDataAsset, ChecksTheShapeAndAMissingFile) {
  std::string error;
  Data out;
  EXPECT_FALSE(ks::LoadGameDataAsset("/nonexistent/game-data.json", out, &error));
  EXPECT_NE(error.find("/nonexistent/game-data.json"), std::string::npos);

  // Valid JSON with the expected sections, but with an empty store list: the parser checks the
  // contents of the lists, not just that they are there.
  const std::string small = R"({"_Worlds": {"_Countries": [{"name": "A", "id": 1, "_Stores": [],
      "_Stars": [], "_Levels": []}]}, "_Achievement": []})";
  EXPECT_FALSE(ks::ParseGameDataAsset(small, "small.json", out, &error));
  EXPECT_NE(error.find("_Stores"), std::string::npos) << error;
}

// Without a store (tests of other parts, tools) the setters change memory only.
TEST(Data, SettersWithoutAStoreChangeMemoryOnly) {
  // The current store is process-wide, so one left by an earlier test would otherwise receive
  // these changes.
  ks::SaveStore::SetCurrent(nullptr);
  Data d = ks::test::ShippedData();
  d.myUserStats.SetGems(12);
  d.CurrentCountry()->SetCoins(30);
  // Lookups take one-based ids, so Store(4) and Item(16) are stores[3] and storeItem[15] below.
  d.CurrentCountry()->Store(4)->Item(16)->SetCurrentUpgradeLevel(2);
  EXPECT_EQ(d.myUserStats.Gems(), 12);
  EXPECT_EQ(d.CurrentCountry()->Coins(), 30);
  EXPECT_EQ(d.CurrentCountry()->stores[3].storeItem[15].CurrentUpgradeLevel(), 2);
}

TEST(Data, LookupsByIdStayInsideTheLists) {
  Data d = ks::test::ShippedData();
  auto* c = d.CurrentCountry();
  ASSERT_NE(c, nullptr);
  // Id 0 and the id just past the end both give null. The first store has 9 items, so item 10 is
  // the first one outside it.
  EXPECT_EQ(c->Store(0), nullptr);
  EXPECT_EQ(c->Store(5), nullptr);
  EXPECT_EQ(c->Store(1)->Item(10), nullptr);
  EXPECT_EQ(c->Store(4)->Item(16)->id, 16);
  EXPECT_EQ(c->LevelById(110)->id, 110);
  EXPECT_EQ(c->LevelById(static_cast<int>(c->levels.size()) + 1), nullptr);
  EXPECT_EQ(d.AchievementById(19), nullptr);
  // CurrentCountry looks up the static CountryId, and the data has one country, so 2 finds
  // nothing. The value is put back afterwards because later tests in this process use it.
  ks::MyConstants::CountryId = 2;
  EXPECT_EQ(d.CurrentCountry(), nullptr);
  ks::MyConstants::CountryId = 1;
}

TEST(SaveFormat, WritesAndReadsValues) {
  EXPECT_EQ(save::FormatBool(true), "True");
  EXPECT_EQ(save::FormatBool(false), "False");
  EXPECT_EQ(save::FormatInt(-42), "-42");
  // Floats are written in their shortest form: 1.0 has no decimal point, and 0.3f gives 0.3, not
  // 0.300000012. Exponents have at least two digits.
  EXPECT_EQ(save::FormatFloat(1.0f), "1");
  EXPECT_EQ(save::FormatFloat(0.3f), "0.3");
  EXPECT_EQ(save::FormatFloat(1.5e-7f), "1.5e-07");
  // Flags are read in any letter case and with blanks around them, though they are written only as
  // True and False.
  for (const char* t : {"True", "true", "TRUE", " tRuE "})
    EXPECT_EQ(save::ParseBool(t), true) << t;
  for (const char* t : {"False", "false", "FALSE"})
    EXPECT_EQ(save::ParseBool(t), false) << t;
  // Numbers and other words are no value at all, which is different from false.
  for (const char* t : {"", "1", "yes", "Truee"})
    EXPECT_EQ(save::ParseBool(t), std::nullopt) << t;
  EXPECT_EQ(save::ParseInt(" -12 "), -12);
  EXPECT_EQ(save::ParseInt("+7"), 7);
  EXPECT_EQ(save::ParseInt("2147483647"), 2147483647);
  // 2147483648 is one more than an int holds; it gives no value instead of wrapping to a negative
  // number. Trailing characters and a sign without digits are refused too.
  for (const char* t : {"", "abc", "2147483648", "1.5", "3x", "--1", "+"})
    EXPECT_EQ(save::ParseInt(t), std::nullopt) << t;
  EXPECT_EQ(save::ParseFloat("0.3"), 0.3f);
  // Refused although common float parsers accept it; a nan in the model would compare false with
  // everything.
  EXPECT_EQ(save::ParseFloat("nan"), std::nullopt);
}

TEST(SaveFormat, DateTimesUseTheInvariantForm) {
  // Midnight of 1 January 2026 UTC plus 13 hours, 4 minutes and 9.999 seconds. The text shows 09
  // because part seconds are cut off, not rounded, and t still equals the value parsed back from
  // that text.
  const ks::DateTime t =
      ks::DateTimeFromMillis(1'767'225'600'000 + 13 * 3600'000 + 4 * 60'000 + 9'999);
  EXPECT_EQ(save::FormatDateTime(t), "01/01/2026 13:04:09");
  EXPECT_EQ(save::ParseDateTime("01/01/2026 13:04:09"), t);
  EXPECT_EQ(save::ParseDateTime("1/1/2026 13:04:09"), t);  // single digits read too
  // 2028 is a leap year, so 29 February is a real date; the 30th in the list below never is.
  EXPECT_EQ(save::FormatDateTime(*save::ParseDateTime("02/29/2028 00:00:00")),
            "02/29/2028 00:00:00");
  // Besides dates and times out of range, the list has a two-digit year, a time without seconds,
  // an added PM and the year-first order, none of which are accepted.
  for (const char* bad : {"", "02/30/2026 00:00:00", "13/01/2026 00:00:00", "01/01/26 00:00:00",
                          "01/01/2026 24:00:00", "01/01/2026 10:60:00", "01/01/2026 10:00",
                          "01/01/2026 10:00:00 PM", "2026-01-01 10:00:00"})
    EXPECT_EQ(save::ParseDateTime(bad), std::nullopt) << bad;
}

}  // namespace
