// Import of the old version's four files on the first run, through real files beside the save.
#include "data/legacy_import.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "save_fixture.h"

namespace {

using ks::test::SaveFixture;

// Builds an old currency file with the given level and card count and a different number for each
// boost, so two boosts mixed up would show. It also has an unknown element, which must be skipped,
// and a second Coins entry after the first.
std::string Currency(int level, int cards) {
  return fmt::format(
      R"(<root><CurrentLevel value="{}"/><Coins value="700"/><CommentCardCount value="{}"/>
    <Spoons value="21"/><BurnProoferCount value="1"/><PriceDoublerCount value="2"/>
    <InstaCookCount value="4"/><EasyComboCount value="5"/><DazzlerCount value="6"/>
    <CupCakeCount value="7"/><ExtraTimerCount value="8"/><ExtraCustomerCount value="9"/>
    <SecondChanceCount value="10"/><Unknown value="x"/><Coins value="800"/></root>)",
      level, cards);
}

// `count` legacy levels; level n has n % 4 tiers and a card when n is even.
std::string Levels(int count) {
  // The values are chosen to reveal a level put in the wrong place: legacy 11 has 3 tiers and no
  // card, while legacy 16 has 0 tiers and a card.
  std::string text = "<root>";
  for (int n = 1; n <= count; ++n)
    text += fmt::format(R"(<Level LevelID="{}" SubLevelNo="{}" HaveGotCommentCard="{}"/>)", n,
                        n % 4, n % 2 == 0 ? "True" : "False");
  return text + "</root>";
}

// `count` legacy store entries; entry k has upgrade level k % 5 + 1.
std::string Stores(int count) {
  // Upgrade levels run 1 to 5 and start again, so entries next to each other differ.
  std::string text = "<root>";
  for (int k = 0; k < count; ++k)
    text += fmt::format(R"(<Store CurrentUpgradeLevel="{}"/>)", k % 5 + 1);
  return text + "</root>";
}

// The tests write the old files first and call LoadedStore afterwards, because the import runs
// during that first load; a file written later would not be seen.
class LegacyImport : public SaveFixture {
 protected:
  // The reference points into the store's own data, so it is good only while the store lives.
  const ks::Data::WorldProgress::Country& Country(const ks::SaveStore& s) {
    return s.data.worlds.countries[0];
  }
};

TEST_F(LegacyImport, CurrencyFileSetsCountryAndStats) {
  // Without a levels file there is no count of 115 to act on, so level 4 and 3 cards arrive
  // unchanged.
  WriteFile("CurrencyConfig.dat", Currency(4, 3));
  auto store = LoadedStore();
  const auto& s = store->data.myUserStats;
  EXPECT_EQ(Country(*store).CurrentLevelNo(), 4);
  EXPECT_EQ(Country(*store).Coins(), 800);  // the later of two takes
  EXPECT_EQ(Country(*store).CommentCardCount(), 3);
  EXPECT_EQ(s.Gems(), 21);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::BurnProofer), 1);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::PriceDoubler), 2);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::InstaCook), 4);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::EasyCombo), 5);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Dazzler), 6);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::CupCake), 7);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Add30Seconds), 8);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Add3Customers), 9);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::SecondChance), 10);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Waiter), 3);  // no old counterpart: keeps the default
  EXPECT_EQ(s.CupCakeBoostCurrentLevel(), 0);
  EXPECT_EQ(Stat("Gems"), "21");  // and it is in the file
}

// The level and cards in the old currency file, and what the import should make of them when the
// old game had 115 levels.
struct LevelCase {
  int level, cards;
  int wantLevel, wantCards;
};

class LegacyImport115 : public LegacyImport, public ::testing::WithParamInterface<LevelCase> {};

// Both files are needed: the level and cards come from the currency file, but the 115 entries in
// the levels file cause the adjustment.
TEST_P(LegacyImport115, AdjustsLevelAndCards) {
  const LevelCase& c = GetParam();
  WriteFile("CurrencyConfig.dat", Currency(c.level, c.cards));
  WriteFile("LevelsConfig.dat", Levels(115));
  auto store = LoadedStore();
  EXPECT_EQ(Country(*store).CurrentLevelNo(), c.wantLevel);
  EXPECT_EQ(Country(*store).CommentCardCount(), c.wantCards);
  EXPECT_EQ(SaveAttr("Countries", "Country", "currentLevel", 1), std::to_string(c.wantLevel));
}

// Levels up to 10 keep their number and cards. Levels 11 to 15 were dropped, so a player there
// lands on 11, and later levels move down by five, as 20 becomes 15. The cards lost depend on the
// level: 7 at level 13 (27 to 20), 5 at levels 15, 16 and 20.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyImport115,
                         ::testing::Values(LevelCase{13, 27, 11, 20}, LevelCase{20, 27, 15, 22},
                                           LevelCase{9, 27, 9, 27}, LevelCase{10, 27, 10, 27},
                                           LevelCase{11, 9, 11, 0}, LevelCase{15, 35, 11, 30},
                                           LevelCase{16, 27, 11, 22},
                                           // never below zero cards
                                           LevelCase{30, 3, 25, 0}));

TEST_F(LegacyImport, With115LevelsTheFiveDroppedLevelsAreSkipped) {
  WriteFile("LevelsConfig.dat", Levels(115));
  auto store = LoadedStore();
  const auto& levels = Country(*store).levels;
  // Legacy levels 1-10 fill 1-10, legacy 16 fills level 11, legacy 115 fills level 110.
  EXPECT_EQ(levels[9].CurrentTierLevel(), 10 % 4);
  // Had legacy 11 landed here instead, the tier would be 3 and there would be no card.
  EXPECT_EQ(levels[10].CurrentTierLevel(), 16 % 4);
  EXPECT_TRUE(levels[10].GotCommentCard());
  // Past the gap, legacy level n lands on level n - 5, so 115 fills the last place, index 109.
  EXPECT_EQ(levels[109].CurrentTierLevel(), 115 % 4);
  EXPECT_FALSE(levels[109].GotCommentCard());
  EXPECT_EQ(levels[10].id, 11);  // the walk of the new file sets ids back to positions
  EXPECT_TRUE(log_.Contains("K : 15"));
  EXPECT_FALSE(log_.Contains("K : 14"));
  EXPECT_EQ(SaveAttr("LevelsRoot", "Level", "currentLevel", 110), std::to_string(115 % 4));
}

TEST_F(LegacyImport, With110LevelsEveryLevelKeepsItsPlace) {
  // The same level and cards as the first case of the 115-level test, where they become 11 and 20.
  // With 110 levels nothing was dropped, so they stay.
  WriteFile("CurrencyConfig.dat", Currency(13, 27));
  WriteFile("LevelsConfig.dat", Levels(110));
  auto store = LoadedStore();
  EXPECT_EQ(Country(*store).CurrentLevelNo(), 13);
  EXPECT_EQ(Country(*store).CommentCardCount(), 27);
  const auto& levels = Country(*store).levels;
  for (int n = 1; n <= 110; ++n) {
    EXPECT_EQ(levels[n - 1].CurrentTierLevel(), n % 4) << n;
    EXPECT_EQ(levels[n - 1].GotCommentCard(), n % 2 == 0) << n;
  }
}

TEST_F(LegacyImport, StoreEntriesRunKitchenAfterKitchen) {
  // One entry more than the 55 items of the four kitchens.
  WriteFile("StoreItemConfig.dat", Stores(56));
  auto store = LoadedStore();
  const auto& stores = Country(*store).stores;
  // One running index k covers the kitchens of 9, 15, 15 and 16 items, so they start at k = 0, 9,
  // 24 and 39 and the last item is k = 54.
  EXPECT_EQ(stores[0].storeItem[0].CurrentUpgradeLevel(), 1);            // k = 0
  EXPECT_EQ(stores[0].storeItem[8].CurrentUpgradeLevel(), 8 % 5 + 1);    // k = 8
  EXPECT_EQ(stores[1].storeItem[0].CurrentUpgradeLevel(), 9 % 5 + 1);    // k = 9: burger item 1
  EXPECT_EQ(stores[2].storeItem[0].CurrentUpgradeLevel(), 24 % 5 + 1);   // k = 24
  EXPECT_EQ(stores[3].storeItem[0].CurrentUpgradeLevel(), 39 % 5 + 1);   // k = 39
  EXPECT_EQ(stores[3].storeItem[15].CurrentUpgradeLevel(), 54 % 5 + 1);  // k = 54
  EXPECT_TRUE(log_.Contains("List Count :56"));
  // The file has each kitchen's own values, whichever kitchen was current during the import.
  ks::xml::Document doc;
  ASSERT_TRUE(doc.Parse(SaveText()));
  auto files = doc.FindFirst("StoresRoot").Children();
  // These child lists count from zero, so files[1] is the second kitchen.
  EXPECT_EQ(files[1].Children()[0].Attribute("currentLevel"), std::to_string(9 % 5 + 1));
  EXPECT_EQ(files[3].Children()[15].Attribute("currentLevel"), std::to_string(54 % 5 + 1));
}

TEST_F(LegacyImport, FiftySixthStoreEntryIsIgnored) {
  // Entry 55 (k = 55) would be a 17th steak item; the kitchen has 16, and it is not read at all.
  std::string text = Stores(55);
  // The closing root tag is 7 characters long, so the entry goes in just before it. Its value is
  // not a number: if it were read there would be a warning, and the test expects none.
  text.insert(text.size() - 7, R"(<Store CurrentUpgradeLevel="not read"/>)");
  WriteFile("StoreItemConfig.dat", text);
  auto store = LoadedStore();
  EXPECT_EQ(log_.Count(ks::log::Level::Warn), 0u);
  EXPECT_EQ(Country(*store).stores[3].storeItem[15].CurrentUpgradeLevel(), 54 % 5 + 1);
}

TEST_F(LegacyImport, AchievementsFillInOrder) {
  // Some old names differ from the new fields: CurrentTarget becomes the current count,
  // IsNotifyAchievement the reward flag and IsSingleAchievement the single-upgrade flag. The mixed
  // letter case checks that flags are read in any case.
  WriteFile("AchievementConfig.dat", R"(<root>
    <Achievement CurrentLevel="2" CurrentTarget="30" FullyUpgraded="False" IsNotifyAchievement="True" IsSingleAchievement="False"/>
    <Achievement CurrentLevel="3" CurrentTarget="5" FullyUpgraded="true" IsNotifyAchievement="false" IsSingleAchievement="TRUE"/>
  </root>)");
  auto store = LoadedStore();
  const auto& a = store->data.achievement;
  EXPECT_EQ(a[0].CurrentAchievementLevel(), 2);
  EXPECT_EQ(a[0].CurrentCount(), 30);
  EXPECT_TRUE(a[0].GotReward());
  EXPECT_EQ(a[1].CurrentAchievementLevel(), 3);
  EXPECT_TRUE(a[1].FullyUpgraded());
  EXPECT_TRUE(a[1].IsSingleUpgrade());
  EXPECT_FALSE(a[1].GotReward());
  // The file has two entries, so the third achievement keeps its default.
  EXPECT_EQ(a[2].CurrentCount(), 0);
  EXPECT_EQ(SaveAttr("AchievementsRoot", "Achievement", "currentCount", 1), "30");
}

TEST_F(LegacyImport, NoLegacyFilesGivesTheDefaults) {
  auto withoutFiles = LoadedStore();
  const std::string imported = SaveText();
  // The same first run by hand, without the import.
  auto store = NewStore();
  // With no current store, setters called during the load below change memory only.
  ks::SaveStore::SetCurrent(nullptr);
  store->LoadDataFirstTime();
  EXPECT_EQ(ks::WriteSaveText(store->data), imported);
}

TEST_F(LegacyImport, BadFileStopsOnlyThatFile) {
  // Not XML at all: skipped with a warning, the next files are still read.
  WriteFile("CurrencyConfig.dat", "<root><Coins value=\"5\"></root>");
  // A bad value half-way: the levels before it stay.
  WriteFile("LevelsConfig.dat", R"(<root>
    <Level LevelID="1" SubLevelNo="3" HaveGotCommentCard="True"/>
    <Level LevelID="2" SubLevelNo="two" HaveGotCommentCard="True"/>
    <Level LevelID="3" SubLevelNo="3" HaveGotCommentCard="True"/></root>)");
  // More achievements than the game has: the first 18 are taken.
  std::string many = "<root>";
  // 20 entries for 18 achievements, so the last two have no place to go.
  for (int i = 0; i < 20; ++i)
    many +=
        R"(<Achievement CurrentLevel="1" CurrentTarget="1" FullyUpgraded="False" IsNotifyAchievement="False" IsSingleAchievement="False"/>)";
  WriteFile("AchievementConfig.dat", many + "</root>");
  WriteFile("StoreItemConfig.dat", Stores(3));

  auto store = LoadedStore();
  // Trouble in the old files gives warnings only; the first run still counts as a good load.
  EXPECT_FALSE(store->LoadFailed());
  // The default coins, not the 5 from the file that could not be parsed.
  EXPECT_EQ(Country(*store).Coins(), 50);
  const auto& levels = Country(*store).levels;
  EXPECT_EQ(levels[0].CurrentTierLevel(), 3);
  // Reading stops at the bad value, so level 3 keeps its default too, although its own entry is
  // good.
  EXPECT_EQ(levels[1].CurrentTierLevel(), 0);
  EXPECT_EQ(levels[2].CurrentTierLevel(), 0);
  // Entry k = 2 has upgrade level 3, which shows the store file was still imported despite the
  // trouble in the others.
  EXPECT_EQ(Country(*store).stores[0].storeItem[2].CurrentUpgradeLevel(), 3);
  EXPECT_EQ(store->data.achievement[17].CurrentAchievementLevel(), 1);
  // One warning each for the currency, levels and achievements files.
  EXPECT_EQ(log_.Count(ks::log::Level::Warn), 3u);
  EXPECT_TRUE(log_.Contains(ks::log::Level::Warn, "CurrencyConfig.dat"));
  EXPECT_TRUE(log_.Contains(ks::log::Level::Warn, "SubLevelNo"));
  EXPECT_TRUE(log_.Contains(ks::log::Level::Warn, "more achievements"));
  EXPECT_EQ(log_.Count(ks::log::Level::Error), 0u);
}

TEST_F(LegacyImport, TooManyLevelsStopAtTheEndOfTheList) {
  WriteFile("LevelsConfig.dat", Levels(130));  // not 110 or 115: levels 11-15 dropped, 125 left
  auto store = LoadedStore();
  // Legacy 115 fills the last of the 110 places, and the 15 levels from 116 to 130 are left out
  // with a warning.
  EXPECT_EQ(Country(*store).levels[109].CurrentTierLevel(), 115 % 4);
  EXPECT_TRUE(log_.Contains(ks::log::Level::Warn, "more levels"));
}

}  // namespace
