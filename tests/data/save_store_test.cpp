// The save file store: first run, restart, the write-through forms, bad files and the rule that
// a damaged file is never overwritten.
#include "data/save_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "data/my_utils.h"
#include "data/save_format.h"
#include "save_fixture.h"

namespace {

using ks::Data;
using ks::SaveStore;
using ks::test::SaveFixture;
using ks::test::ShippedData;
namespace save = ks::save;

class SaveStoreTest : public SaveFixture {};

TEST_F(SaveStoreTest, FirstStartWritesTheDefaults) {
  auto store = LoadedStore();
  EXPECT_TRUE(store->firstRun);
  EXPECT_FALSE(store->inLoading);
  EXPECT_FALSE(store->LoadFailed());

  EXPECT_EQ(Stat("Energy"), "5");
  EXPECT_EQ(Stat("Gems"), "10");
  for (const char* boost :
       {"Add30SecondsBoostCount", "Add3CustomersBoostCount", "DazzlerBoostCount",
        "CupCakeBoostCount", "BurnProoferBoostCount", "PrizeDoublerBoostCount",
        "InstaCookBoostCount", "WaiterBoostCount", "EasyComboBoostCount", "SecondChanceBoostCount"})
    EXPECT_EQ(Stat(boost), "3") << boost;
  EXPECT_EQ(Stat("CupCakeBoostCount", "currentLevel"), "0");
  EXPECT_EQ(Stat("IsCupCakeTimerOn"), "False");
  EXPECT_EQ(Stat("LastEnergyTimeSaved"), "01/01/2026 00:00:00");
  EXPECT_EQ(SaveAttr("Version", "ConfigVersion", "value"), "1");
  EXPECT_EQ(SaveAttr("Version", "rewardGiven", "value"), "False");
  EXPECT_EQ(SaveAttr("Countries", "Country", "coins", 1), "50");
  EXPECT_EQ(SaveAttr("Countries", "Country", "currentLevel", 1), "1");
  EXPECT_EQ(SaveAttr("Countries", "Country", "commentcardCount", 1), "0");

  ks::xml::Document doc;
  ASSERT_TRUE(doc.Parse(SaveText()));
  std::vector<std::string_view> top;
  for (auto e : doc.Root().Children())
    top.push_back(e.Name());
  EXPECT_EQ(doc.Root().Name(), "root");
  EXPECT_EQ(top, (std::vector<std::string_view>{"Version", "UserStats", "World"}));
  int items = 0;
  for (auto store_ : doc.FindFirst("StoresRoot").Children())
    for (auto item : store_.Children()) {
      ++items;
      EXPECT_EQ(item.Attribute("locked"), "True");
      EXPECT_EQ(item.Attribute("currentLevel"), "0");
      EXPECT_EQ(item.AttributeNames(),
                (std::vector<std::string_view>{"id", "name", "locked", "currentLevel"}));
    }
  EXPECT_EQ(items, 9 + 15 + 15 + 16);
  // Achievements carry their tagline as "name" in the file.
  auto first = doc.FindFirst("Achievement");
  EXPECT_EQ(first.Attribute("name"), ShippedData().achievement[0].tagline);
  EXPECT_EQ(first.AttributeNames(),
            (std::vector<std::string_view>{"id", "name", "currentLevel", "currentCount",
                                           "fullyUpgraded", "gotReward", "isSingleUpgrade"}));

  EXPECT_EQ(ks::MyUtils::GetInt("loadfirsttime"), 1);
  EXPECT_TRUE(log_.Contains("First Time"));
  EXPECT_TRUE(log_.Contains("Old Data"));
  // The first run's own file has become the save; nothing is left beside it.
  EXPECT_FALSE(ks::files::Exists(SavePath() + ".firstrun"));
  // The file is exactly a full save of the model (the second full save of the first run).
  EXPECT_EQ(SaveText(), ks::WriteSaveText(store->data));
  EXPECT_EQ(store->data.achievement[4].name, "Achievement 5");
}

TEST_F(SaveStoreTest, RestartRestoresProgressButNotTheVersionRecord) {
  {
    auto store = LoadedStore();
    Data& d = store->data;
    auto& s = d.myUserStats;
    s.SetEnergy(2);
    s.SetGems(77);
    s.SetBoostCount(ks::BoostKind::Add30Seconds, 4);
    s.SetBoostCount(ks::BoostKind::Add3Customers, 5);
    s.SetBoostCount(ks::BoostKind::CupCake, 6);
    s.SetCupCakeBoostCurrentLevel(2);
    s.SetBoostCount(ks::BoostKind::Dazzler, 7);
    s.SetBoostCount(ks::BoostKind::PriceDoubler, 8);
    s.SetBoostCount(ks::BoostKind::InstaCook, 9);
    s.SetBoostCount(ks::BoostKind::BurnProofer, 10);
    s.SetBoostCount(ks::BoostKind::Waiter, 11);
    s.SetBoostCount(ks::BoostKind::EasyCombo, 12);
    s.SetBoostCount(ks::BoostKind::SecondChance, 13);
    s.SetIsCupCakeTimerOn(true);
    s.SetLastEnergyTimeSaved(*save::ParseDateTime("03/04/2026 05:06:07"));
    s.SetLastCupCakeTimeSaved(*save::ParseDateTime("12/31/2026 23:59:59"));
    auto* c = d.CurrentCountry();
    c->SetCoins(1234);
    c->SetCurrentLevelNo(17);
    c->SetCommentCardCount(9);
    c->LevelById(3)->SetCurrentTierLevel(2);
    c->LevelById(3)->SetGotCommentCard(true);
    c->LevelById(110)->SetIsExtraShift(true);
    ks::MyConstants::StoreId = 4;
    c->Store(4)->Item(16)->SetCurrentUpgradeLevel(3);
    d.AchievementById(18)->SetCurrentCount(40);
    d.AchievementById(18)->SetCurrentAchievementLevel(2);
    d.AchievementById(18)->SetFullyUpgraded(true);
    d.AchievementById(1)->SetGotReward(true);
    d.AchievementById(1)->SetIsSingleUpgrade(true);
    d.version.SetConfigVersion(3.5f);
    d.version.SetRewardGiven(true);
  }
  auto store = LoadedStore();
  EXPECT_FALSE(store->firstRun);
  ASSERT_FALSE(store->LoadFailed());
  const Data& d = store->data;
  const auto& s = d.myUserStats;
  EXPECT_EQ(s.Energy(), 2);
  EXPECT_EQ(s.Gems(), 77);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Add30Seconds), 4);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Add3Customers), 5);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::CupCake), 6);
  EXPECT_EQ(s.CupCakeBoostCurrentLevel(), 2);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Dazzler), 7);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::PriceDoubler), 8);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::InstaCook), 9);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::BurnProofer), 10);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::Waiter), 11);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::EasyCombo), 12);
  EXPECT_EQ(s.BoostCount(ks::BoostKind::SecondChance), 13);
  EXPECT_TRUE(s.IsCupCakeTimerOn());
  EXPECT_EQ(save::FormatDateTime(s.LastEnergyTimeSaved()), "03/04/2026 05:06:07");
  EXPECT_EQ(save::FormatDateTime(s.LastCupCakeTimeSaved()), "12/31/2026 23:59:59");
  const auto* c = d.CurrentCountry();
  EXPECT_EQ(c->Coins(), 1234);
  EXPECT_EQ(c->CurrentLevelNo(), 17);
  EXPECT_EQ(c->CommentCardCount(), 9);
  EXPECT_EQ(c->levels[2].CurrentTierLevel(), 2);
  EXPECT_TRUE(c->levels[2].GotCommentCard());
  EXPECT_TRUE(c->levels[109].IsExtraShift());
  EXPECT_EQ(c->stores[3].storeItem[15].CurrentUpgradeLevel(), 3);
  EXPECT_TRUE(c->stores[3].storeItem[15].Locked());
  EXPECT_EQ(d.achievement[17].CurrentCount(), 40);
  EXPECT_EQ(d.achievement[17].CurrentAchievementLevel(), 2);
  EXPECT_TRUE(d.achievement[17].FullyUpgraded());
  EXPECT_TRUE(d.achievement[0].GotReward());
  EXPECT_TRUE(d.achievement[0].IsSingleUpgrade());
  // The version record keeps its shipped values; names and taglines too.
  EXPECT_EQ(d.version.ConfigVersion(), ShippedData().version.configVersion);
  EXPECT_EQ(d.version.RewardGiven(), ShippedData().version.rewardGiven);
  EXPECT_EQ(d.achievement[4].name, ShippedData().achievement[4].name);
}

TEST_F(SaveStoreTest, StoresAreFoundByIdNotPosition) {
  // The first run's file with its stores, and the items of each, listed last to first.
  const Data& shipped = ShippedData();
  std::string stores = "<StoresRoot>";
  const auto& list = shipped.CurrentCountry()->stores;
  for (size_t si = list.size(); si-- > 0;) {
    const std::string name = si == 2 ? "Third" : si == 0 ? "First" : "Other";
    stores += fmt::format("<Store id=\"{}\" name=\"{}\">", si + 1, name);
    for (size_t ii = list[si].storeItem.size(); ii-- > 0;) {
      const bool changed = (si == 2 && ii == 1) || (si == 0 && ii == 8);
      stores += fmt::format("<StoreItem id=\"{}\" name=\"x\" locked=\"{}\" currentLevel=\"{}\"/>",
                            ii + 1, si == 2 && ii == 1 ? "false" : "TRUE",
                            !changed  ? 0
                            : si == 2 ? 5
                                      : 1);
    }
    stores += "</Store>";
  }
  stores += "</StoresRoot>";
  std::string text = Cut(FirstRunSave(), "<StoresRoot>", "</StoresRoot>", stores);
  WriteSave(Cut(text, "<Country id=\"1\" name=\"", "\"", "<Country id=\"1\" name=\"Elsewhere\""));

  auto store = LoadedStore();
  ASSERT_FALSE(store->LoadFailed());
  auto* c = store->data.CurrentCountry();
  EXPECT_EQ(c->name, "Elsewhere");  // the country's and stores' names are read back
  EXPECT_EQ(c->stores[2].name, "Third");
  EXPECT_EQ(c->stores[0].name, "First");
  EXPECT_EQ(c->stores[2].storeItem[1].CurrentUpgradeLevel(), 5);
  EXPECT_FALSE(c->stores[2].storeItem[1].Locked());
  EXPECT_EQ(c->stores[0].storeItem[8].CurrentUpgradeLevel(), 1);
  EXPECT_TRUE(c->stores[0].storeItem[8].Locked());
  EXPECT_EQ(c->stores[0].storeItem[7].CurrentUpgradeLevel(), 0);
  EXPECT_EQ(c->stores[0].storeItem[8].name, shipped.CurrentCountry()->stores[0].storeItem[8].name);
}

TEST_F(SaveStoreTest, TopLevelConfigVersionSetsTheFileVersion) {
  WriteSave(Cut(FirstRunSave(), "<root>", "", "<root><ConfigVersion value=\"7\"/>"));
  auto store = LoadedStore();
  EXPECT_EQ(store->saveFileVersion, 7);
  EXPECT_FALSE(store->LoadFailed());
}

// Each bad file stops loading with one error line, keeps what came before, and from then on no
// change reaches the file.
struct BadSave {
  const char* label;
  const char* text;
  const char* mentions;  // the error line names this
};

class SaveStoreBadFile : public SaveFixture, public ::testing::WithParamInterface<BadSave> {};

TEST_P(SaveStoreBadFile, StopsLoadingAndNeverOverwrites) {
  const BadSave& bad = GetParam();
  WriteSave(bad.text);
  const std::string before = SaveText();
  auto store = LoadedStore();
  EXPECT_TRUE(store->LoadFailed());
  EXPECT_TRUE(store->inLoading);
  ASSERT_EQ(log_.Count(ks::log::Level::Error), 1u) << bad.label;
  EXPECT_TRUE(log_.Contains(ks::log::Level::Error, bad.mentions))
      << log_.Texts(ks::log::Level::Error)[0];
  EXPECT_TRUE(log_.Contains(ks::log::Level::Error, SavePath()));
  // A copy of the damaged bytes sits beside it, named after the start's UTC time.
  const std::string copy = SavePath() + ".bad-20260101-000000";
  EXPECT_EQ(store->DamagedCopyPath(), copy);
  EXPECT_EQ(ks::files::ReadAll(copy), before);
  EXPECT_TRUE(log_.Contains(ks::log::Level::Error, copy));

  store->data.myUserStats.SetEnergy(1);
  store->data.CurrentCountry()->SetCoins(999);
  store->Save();
  {
    SaveStore::Batch batch(store.get());
    store->data.myUserStats.SetGems(5);
  }
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(store->data.myUserStats.Energy(), 1);  // memory still changes
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreBadFile,
    ::testing::Values(
        BadSave{"not xml", "this is not a save file", "not well-formed"},
        BadSave{"unclosed", "<root><UserStats><Energy value=\"3\"/></root>", "not well-formed"},
        BadSave{"energy abc",
                "<root><UserStats><Gems value=\"40\"/><Energy value=\"abc\"/></UserStats></root>",
                "Energy"},
        BadSave{"bool", "<root><UserStats><IsCupCakeTimerOn value=\"yes\"/></UserStats></root>",
                "IsCupCakeTimerOn"},
        BadSave{"date",
                "<root><UserStats><LastEnergyTimeSaved value=\"13/01/2026 "
                "00:00:00\"/></UserStats></root>",
                "LastEnergyTimeSaved"},
        BadSave{"missing attribute",
                "<root><UserStats><CupCakeBoostCount value=\"2\"/></UserStats></root>",
                "currentLevel"},
        BadSave{
            "level id past the end",
            "<root><World><Countries><Country id=\"1\" name=\"a\" currentLevel=\"1\" coins=\"1\" "
            "commentcardCount=\"1\"><LevelsRoot><Level id=\"111\" currentLevel=\"1\" "
            "gotCommentCard=\"False\" "
            "isExtraShift=\"False\"/></LevelsRoot></Country></Countries></World></root>",
            "outside the list"},
        BadSave{"country id 0",
                "<root><World><Countries><Country id=\"0\"/></Countries></World></root>",
                "Country"},
        BadSave{"achievement overflow",
                "<root><World><AchievementsRoot><Achievement "
                "id=\"99999999999\"/></AchievementsRoot></World></root>",
                "Achievement"}),
    ks::test::LabelName<BadSave>);

TEST_F(SaveStoreTest, BadEnergyKeepsWhatWasReadBeforeIt) {
  WriteSave(
      R"(<root><UserStats><Gems value="40"/><Energy value="abc"/><WaiterBoostCount value="9"/></UserStats></root>)");
  auto store = LoadedStore();
  EXPECT_EQ(store->data.myUserStats.Gems(), 40);
  EXPECT_EQ(store->data.myUserStats.Energy(), ShippedData().myUserStats.energy);
  EXPECT_EQ(store->data.myUserStats.BoostCount(ks::BoostKind::Waiter),
            ShippedData().myUserStats.BoostCount(ks::BoostKind::Waiter));
}

TEST_F(SaveStoreTest, WriteThroughWhileLoadingLeavesTheFileByteForByte) {
  auto store = LoadedStore();
  const std::string before = SaveText();
  store->inLoading = true;
  store->data.myUserStats.SetGems(500);
  store->data.CurrentCountry()->LevelById(1)->SetCurrentTierLevel(3);
  ks::MyConstants::StoreId = 2;
  store->data.CurrentCountry()->Store(2)->Item(1)->SetCurrentUpgradeLevel(4);
  store->Save();
  EXPECT_EQ(SaveText(), before);
}

TEST_F(SaveStoreTest, SettersWriteTheirOwnAttribute) {
  auto store = LoadedStore();
  Data& d = store->data;
  d.myUserStats.SetBoostCount(ks::BoostKind::PriceDoubler, 4);
  EXPECT_EQ(Stat("PrizeDoublerBoostCount"), "4");

  d.myUserStats.SetCupCakeBoostCurrentLevel(2);
  EXPECT_EQ(Stat("CupCakeBoostCount", "currentLevel"), "2");
  EXPECT_EQ(Stat("CupCakeBoostCount"), "3");
  EXPECT_TRUE(log_.Contains("Setting Cup Cake Boost Count 2"));

  // The store-item setter writes into the store of the current kitchen.
  ks::MyConstants::StoreId = 2;
  d.CurrentCountry()->Store(2)->Item(3)->SetCurrentUpgradeLevel(5);
  ks::xml::Document doc;
  ASSERT_TRUE(doc.Parse(SaveText()));
  auto stores = doc.FindFirst("StoresRoot").Children();
  EXPECT_EQ(stores[1].Children()[2].Attribute("currentLevel"), "5");
  EXPECT_EQ(stores[0].Children()[2].Attribute("currentLevel"), "0");

  // The write-through may add "rewardGiven" to the element the full writer leaves without it.
  d.version.SetRewardGiven(true);
  EXPECT_EQ(SaveAttr("Version", "ConfigVersion", "rewardGiven"), "True");
  d.version.SetConfigVersion(0.3f);
  EXPECT_EQ(SaveAttr("Version", "ConfigVersion", "value"), "0.3");

  d.AchievementById(2)->SetFullyUpgraded(true);
  EXPECT_EQ(SaveAttr("AchievementsRoot", "Achievement", "fullyUpgraded", 2), "True");
  EXPECT_EQ(SaveAttr("AchievementsRoot", "Achievement", "fullyUpgraded", 1), "False");
  d.CurrentCountry()->SetCommentCardCount(-3);
  EXPECT_EQ(SaveAttr("Countries", "Country", "commentcardCount", 1), "-3");
}

TEST_F(SaveStoreTest, MemoryOnlySettersLeaveTheFileAlone) {
  auto store = LoadedStore();
  const std::string before = SaveText();
  auto* item = store->data.CurrentCountry()->Store(1)->Item(1);
  item->SetLocked(false);
  item->SetCurrentQuantityValue(4);
  item->SetCurrentTimerValue(4);
  item->SetCurrentBurnTimerValue(4);
  item->SetCurrentCoinValue(4);
  item->SetUnlockInLevel(4);
  store->data.CurrentCountry()->stars[0].SetCurrentStarLevel(2);
  store->data.myUserStats.SetEnergyTimerCountDown(12.5);
  EXPECT_EQ(SaveText(), before);
}

// A save lacking what a setter writes to is refused at load (below); a file that loses it
// afterwards still gets the write-through rules.
TEST_F(SaveStoreTest, WriteThroughToAFileThatLostAnElement) {
  auto store = LoadedStore();
  ASSERT_FALSE(store->LoadFailed());
  WriteSave(
      R"(<root><UserStats><Gems value="1"/></UserStats><World><StoresRoot><Store id="1"/></StoresRoot></World></root>)");
  // No "Energy" element: memory changes, the file is written back with nothing changed.
  store->data.myUserStats.SetEnergy(4);
  EXPECT_EQ(store->data.myUserStats.Energy(), 4);
  EXPECT_FALSE(Stat("Energy"));
  EXPECT_EQ(Stat("Gems"), "1");
  EXPECT_EQ(log_.Count(ks::log::Level::Error), 0u);
  // The store exists but has no item 2: written back unchanged, no error.
  ks::MyConstants::StoreId = 1;
  store->data.CurrentCountry()->Store(1)->Item(2)->SetCurrentUpgradeLevel(3);
  EXPECT_EQ(log_.Count(ks::log::Level::Error), 0u);
  // No store 3, and no "LevelsRoot" at all: the write is abandoned with an error.
  const std::string before = SaveText();
  ks::MyConstants::StoreId = 3;
  store->data.CurrentCountry()->Store(3)->Item(1)->SetCurrentUpgradeLevel(3);
  store->data.CurrentCountry()->LevelById(1)->SetCurrentTierLevel(3);
  EXPECT_EQ(log_.Count(ks::log::Level::Error), 2u);
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(store->data.CurrentCountry()->LevelById(1)->CurrentTierLevel(), 3);
}

// A save with an element twice (a change would go to the first copy, the next start would read
// the second) or without one a setter writes to (the change would go nowhere) is damaged: it is
// refused like any other, naming the element, and never overwritten.
struct Damage {
  const char* label;
  const char* from;  // the part of a first run's file from here...
  const char* to;    // ...to the end of this (empty: only `from`)...
  const char* with;  // ...becomes this
  const char* mentions;
};

class SaveStoreDamaged : public SaveFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(SaveStoreDamaged, IsRefusedNamingTheElement) {
  const Damage& d = GetParam();
  WriteSave(Cut(FirstRunSave(), d.from, d.to, d.with));
  const std::string before = SaveText();
  auto store = LoadedStore();
  EXPECT_TRUE(store->LoadFailed());
  ASSERT_EQ(log_.Count(ks::log::Level::Error), 1u) << d.label;
  EXPECT_TRUE(log_.Contains(ks::log::Level::Error, d.mentions))
      << log_.Texts(ks::log::Level::Error)[0];
  EXPECT_TRUE(log_.Contains(ks::log::Level::Error, SavePath()));
  store->data.myUserStats.SetGems(3);
  store->data.CurrentCountry()->SetCoins(999);
  EXPECT_EQ(SaveText(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreDamaged,
    ::testing::Values(
        Damage{"second Gems", "<Gems", "", "<Gems value=\"900\" /><Gems",
               "UserStats/Gems appears twice"},
        Damage{"second Gems with a prefix", "<Gems", "", "<p:Gems value=\"900\" /><Gems",
               "UserStats/Gems appears twice"},
        Damage{"second boost count", "<WaiterBoostCount", "",
               "<WaiterBoostCount value=\"1\" /><WaiterBoostCount",
               "UserStats/WaiterBoostCount appears twice"},
        Damage{"second country", "</Countries>", "",
               "<Country id=\"1\" name=\"x\" currentLevel=\"1\" coins=\"900\" "
               "commentcardCount=\"0\"/></Countries>",
               "Country[id=1] appears twice"},
        Damage{"second level", "</LevelsRoot>", "",
               "<Level id=\"5\" currentLevel=\"3\" gotCommentCard=\"False\" "
               "isExtraShift=\"False\"/></LevelsRoot>",
               "Level[id=5] appears twice"},
        Damage{"second store item", "<StoreItem id=\"2\"", "",
               "<StoreItem id=\"1\" name=\"x\" locked=\"True\" currentLevel=\"4\"/><StoreItem "
               "id=\"2\"",
               "Store[id=1]/StoreItem[id=1] appears twice"},
        Damage{"second achievement", "</AchievementsRoot>", "",
               "<Achievement id=\"2\" name=\"x\" currentLevel=\"0\" currentCount=\"1\" "
               "fullyUpgraded=\"False\" gotReward=\"False\" "
               "isSingleUpgrade=\"False\"/></AchievementsRoot>",
               "Achievement[id=2] appears twice"},
        Damage{"second user stats elsewhere", "<root>", "",
               "<root><Notes><UserStats><Gems value=\"900\"/></UserStats></Notes>",
               "\"UserStats\" appears 2 times"},
        Damage{"second levels root", "<StarsRoot>", "", "<Extra><LevelsRoot/></Extra><StarsRoot>",
               "\"LevelsRoot\" appears 2 times"},
        Damage{"second world", "</root>", "", "<World/></root>", "root/World appears twice"},
        Damage{"no energy", "<Energy", "/>", "", "UserStats has no \"Energy\" element"},
        Damage{"no version", "<Version>", "</Version>", "", "root has no \"Version\" element"},
        Damage{"no levels root", "<LevelsRoot>", "</LevelsRoot>", "",
               "Country[id=1] has no \"LevelsRoot\" element"},
        Damage{"no achievements", "<AchievementsRoot>", "</AchievementsRoot>", "",
               "World has no \"AchievementsRoot\" element"},
        Damage{"no country", "<Country id=\"1\"", "</Country>", "",
               "World/Countries has no \"Country\" with id 1"},
        Damage{"level gap", "<Level id=\"5\"", "/>", "", "has no \"Level\" with id 5"},
        Damage{"no levels at all", "<LevelsRoot>", "</LevelsRoot>", "<LevelsRoot></LevelsRoot>",
               "has no \"Level\" with id 1"},
        Damage{"store item gap", "<StoreItem id=\"2\"", "/>", "",
               "Store[id=1] has no \"StoreItem\" with id 2"}),
    ks::test::LabelName<Damage>);

// A newer game may ship more levels, items or achievements, or a new kind of boost: a save
// from before simply lacks them. They keep their shipped values and the file is written whole
// once, so changes to them are kept from then on.
TEST_F(SaveStoreTest, WhatANewerGameAddedIsTakenFromTheShippedData) {
  std::string text = FirstRunSave();
  text = Cut(text, "<Level id=\"110\"", "/>", "");
  text = Cut(text, "<Level id=\"109\"", "/>", "");
  text = Cut(text, "<WaiterBoostCount", "/>", "");
  text = Cut(text, "<Gems value=\"10\"", "", "<Gems value=\"44\"");
  WriteSave(text);
  auto store = LoadedStore();
  ASSERT_FALSE(store->LoadFailed()) << log_.Texts(ks::log::Level::Error)[0];
  EXPECT_EQ(store->data.myUserStats.Gems(), 44);
  EXPECT_EQ(store->data.myUserStats.BoostCount(ks::BoostKind::Waiter),
            ShippedData().myUserStats.BoostCount(ks::BoostKind::Waiter));
  EXPECT_TRUE(log_.Contains("Level 109 to 110"));
  EXPECT_TRUE(log_.Contains("UserStats/WaiterBoostCount"));
  EXPECT_EQ(SaveText(), ks::WriteSaveText(store->data));
  store->data.CurrentCountry()->LevelById(110)->SetCurrentTierLevel(2);
  store->data.myUserStats.SetBoostCount(ks::BoostKind::Waiter, 6);
  EXPECT_EQ(SaveAttr("LevelsRoot", "Level", "currentLevel", 110), "2");
  EXPECT_EQ(Stat("WaiterBoostCount"), "6");
}

// A number outside its field's range (an older build's overflow, or an edit) is read as the
// nearest end of the range, with a warning naming the element; the rest of the file still
// loads and saving goes on.
struct OutOfRange {
  const char* label;
  const char* from;
  const char* to;
  const char* with;
  int32_t (*read)(const Data&);
  int32_t expected;
  const char* mentions;
};

class SaveStoreOutOfRange : public SaveFixture, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(SaveStoreOutOfRange, IsReadAsTheNearestEnd) {
  const OutOfRange& c = GetParam();
  WriteSave(Cut(FirstRunSave(), c.from, c.to, c.with));
  auto store = LoadedStore();
  ASSERT_FALSE(store->LoadFailed());
  EXPECT_EQ(c.read(store->data), c.expected);
  EXPECT_TRUE(log_.Contains(ks::log::Level::Warn, c.mentions));
  store->data.myUserStats.SetGems(3);
  EXPECT_EQ(Stat("Gems"), "3");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SaveStoreOutOfRange,
    ::testing::Values(
        OutOfRange{"negative coins", "coins=\"50\"", "", "coins=\"-2147483596\"",
                   [](const Data& d) { return d.CurrentCountry()->Coins(); }, 0, "coins"},
        OutOfRange{"negative gems", "<Gems value=\"10\"", "", "<Gems value=\"-1\"",
                   [](const Data& d) { return d.myUserStats.Gems(); }, 0, "UserStats/Gems"},
        OutOfRange{"negative energy", "<Energy value=\"5\"", "", "<Energy value=\"-4\"",
                   [](const Data& d) { return d.myUserStats.Energy(); }, 0, "UserStats/Energy"},
        OutOfRange{"negative boost count", "<DazzlerBoostCount value=\"3\"", "",
                   "<DazzlerBoostCount value=\"-7\"",
                   [](const Data& d) { return d.myUserStats.BoostCount(ks::BoostKind::Dazzler); },
                   0, "UserStats/DazzlerBoostCount"},
        OutOfRange{"cupcake level past the top", "currentLevel=\"0\" />", "",
                   "currentLevel=\"9\" />",
                   [](const Data& d) { return d.myUserStats.CupCakeBoostCurrentLevel(); }, 5,
                   "UserStats/CupCakeBoostCount"},
        OutOfRange{"negative comment cards", "commentcardCount=\"0\"", "",
                   "commentcardCount=\"-3\"",
                   [](const Data& d) { return d.CurrentCountry()->CommentCardCount(); }, 0,
                   "commentcardCount"},
        OutOfRange{"current level past the levels", "<Country id=\"1\"", "currentLevel=\"1\"",
                   "<Country id=\"1\" currentLevel=\"5000\"",
                   [](const Data& d) { return d.CurrentCountry()->CurrentLevelNo(); }, 111,
                   "Country[id=1]"},
        OutOfRange{"current level 0", "<Country id=\"1\"", "currentLevel=\"1\"",
                   "<Country id=\"1\" currentLevel=\"0\"",
                   [](const Data& d) { return d.CurrentCountry()->CurrentLevelNo(); }, 1,
                   "Country[id=1]"},
        OutOfRange{"tier past the last", "<Level id=\"7\" currentLevel=\"0\"", "",
                   "<Level id=\"7\" currentLevel=\"4\"",
                   [](const Data& d) { return d.CurrentCountry()->levels[6].CurrentTierLevel(); },
                   3, "Level[id=7]"},
        OutOfRange{"negative upgrade level", "<StoreItem id=\"3\"", "currentLevel=\"0\"",
                   "<StoreItem id=\"3\" name=\"x\" locked=\"True\" currentLevel=\"-1\"",
                   [](const Data& d) {
                     return d.CurrentCountry()->stores[0].storeItem[2].CurrentUpgradeLevel();
                   },
                   0, "StoreItem[id=3]"},
        OutOfRange{"achievement tier past the last", "<Achievement id=\"4\"", "currentLevel=\"0\"",
                   "<Achievement id=\"4\" currentLevel=\"8\"",
                   [](const Data& d) { return d.achievement[3].CurrentAchievementLevel(); }, 3,
                   "Achievement[id=4]"},
        OutOfRange{"negative achievement count", "<Achievement id=\"4\"", "currentCount=\"0\"",
                   "<Achievement id=\"4\" currentLevel=\"0\" currentCount=\"-9\"",
                   [](const Data& d) { return d.achievement[3].CurrentCount(); }, 0,
                   "Achievement[id=4]"}),
    ks::test::LabelName<OutOfRange>);

// The reader's limits: the game's file is some 32 KB and seven elements deep. A deeply nested
// element used to be carried along and to grow with every rewrite of the file.
TEST_F(SaveStoreTest, DeepOrHugeFilesAreRefused) {
  struct Case {
    const char* label;
    std::string text;
    const char* mentions;
  };
  const std::string save = FirstRunSave();
  auto nested = [&](size_t depth) {
    std::string open, close;
    for (size_t i = 0; i < depth; ++i) {
      open += "<n>";
      close += "</n>";
    }
    return Cut(save, "</root>", "", open + close + "</root>");
  };
  std::string huge =
      Cut(save, "</root>", "", "<Notes>" + std::string(5 << 20, ' ') + "</Notes></root>");
  for (const Case& c : {Case{"depth 2,000", nested(2000), "deeper than a save can"},
                        Case{"depth 200,000", nested(200000), "deeper than a save can"},
                        Case{"5 MiB", huge, "more than a save can"}}) {
    log_.Clear();
    WriteSave(c.text);
    ks::SaveStore store(ShippedData());
    ks::SaveStore::SetCurrent(&store);
    store.Load();
    EXPECT_TRUE(store.LoadFailed()) << c.label;
    EXPECT_TRUE(log_.Contains(ks::log::Level::Error, c.mentions)) << c.label;
    EXPECT_TRUE(log_.Contains(ks::log::Level::Error, SavePath())) << c.label;
    store.data.myUserStats.SetGems(3);
    EXPECT_EQ(SaveText().size(), c.text.size()) << c.label;
  }
  // Nested a little deeper than the game's own elements is still a save.
  WriteSave(nested(20));
  auto store = LoadedStore();
  EXPECT_FALSE(store->LoadFailed());
}

TEST_F(SaveStoreTest, SaveFileDeletedMeansFirstRunAgain) {
  {
    auto store = LoadedStore();
    store->data.myUserStats.SetGems(99);
  }
  std::filesystem::remove(SavePath());
  auto store = LoadedStore();
  EXPECT_TRUE(store->firstRun);
  EXPECT_EQ(Stat("Gems"), "10");
}

TEST_F(SaveStoreTest, UnfinishedFirstRunIsNotTakenForASave) {
  // A first run that died half-way leaves only its side file; the next start runs it again.
  WriteFile("GameData.dat.firstrun", "<root><UserStats><Energy value=\"0\"/></UserStats></root>");
  auto store = LoadedStore();
  EXPECT_TRUE(store->firstRun);
  EXPECT_EQ(Stat("Energy"), "5");
  EXPECT_FALSE(ks::files::Exists(SavePath() + ".firstrun"));
}

// A damaged file found again at the next start keeps its one copy; another damaged file found in
// the same second gets a copy of its own.
TEST_F(SaveStoreTest, DamagedSaveIsCopiedOnceAndADifferentOneGetsItsOwnCopy) {
  WriteSave("<root><UserStats><Energy value=\"abc\"/></UserStats></root>");
  const std::string first = SaveText();
  const std::string copy = SavePath() + ".bad-20260101-000000";
  for (int start = 0; start < 2; ++start) {
    auto store = LoadedStore();
    EXPECT_EQ(store->DamagedCopyPath(), copy);
    EXPECT_NE(store->LoadError().find("Energy"), std::string::npos) << store->LoadError();
  }
  WriteSave("<root><UserStats><Gems value=\"-\"/></UserStats></root>");
  auto store = LoadedStore();
  EXPECT_EQ(store->DamagedCopyPath(), copy + "-2");
  EXPECT_EQ(ks::files::ReadAll(copy), first);
  EXPECT_EQ(ks::files::ReadAll(copy + "-2"), SaveText());
  EXPECT_EQ(ks::files::NamesStartingWith(dir_.path(), "GameData.dat.bad-").size(), 2u);
}

// The first run's file is built in memory and written once, so a link planted under the side
// name older builds staged it in is never written through.
TEST_F(SaveStoreTest, FirstRunWritesTheSaveOnceAndThroughNoLink) {
  WriteFile("victim", "precious");
  std::filesystem::create_symlink(dir_.File("victim"), SavePath() + ".firstrun");
  std::vector<std::string> writes;
  ks::files::SetWriteObserver([&](const std::string& path) { writes.push_back(path); });
  auto store = LoadedStore();
  ks::files::SetWriteObserver(nullptr);
  EXPECT_TRUE(store->firstRun);
  EXPECT_EQ(writes, std::vector<std::string>{SavePath()});
  EXPECT_EQ(ks::files::ReadAll(dir_.File("victim")), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(SavePath() + ".firstrun"));
  EXPECT_EQ(SaveText(), ks::WriteSaveText(store->data));
}

// A batch holds every write-through of one operation until it ends, then writes the file once.
class SaveStoreBatch : public SaveFixture {
 protected:
  void SetUp() override {
    store_ = LoadedStore();
    ks::files::SetWriteObserver([this](const std::string& path) {
      if (path == SavePath())
        seen_.push_back({Stat("Gems").value_or("?"), Stat("Energy").value_or("?")});
    });
  }
  void TearDown() override { ks::files::SetWriteObserver(nullptr); }

  using Seen = std::pair<std::string, std::string>;  // Gems, Energy as each write left them
  std::unique_ptr<SaveStore> store_;
  std::vector<Seen> seen_;
};

TEST_F(SaveStoreBatch, SettersInsideLandInOneWriteWhenTheOutermostEnds) {
  auto& s = store_->data.myUserStats;
  {
    SaveStore::Batch outer;
    s.SetGems(41);
    {
      SaveStore::Batch inner(store_.get());
      s.SetEnergy(2);
    }
    EXPECT_TRUE(seen_.empty()) << "the inner batch joins the outer one";
    EXPECT_EQ(Stat("Gems"), "10");
    s.SetGems(42);
  }
  EXPECT_EQ(seen_, (std::vector<Seen>{{"42", "2"}}));
  s.SetGems(43);  // outside a batch each setter writes at once again
  EXPECT_EQ(seen_.back(), (Seen{"43", "2"}));
}

TEST_F(SaveStoreBatch, FullSaveAndWriteThroughsTogether) {
  auto& s = store_->data.myUserStats;
  {
    SaveStore::Batch batch;
    s.energy = 4;  // memory only, reaches the file with the full save
    store_->Save();
    s.SetGems(7);
  }
  EXPECT_EQ(seen_, (std::vector<Seen>{{"7", "4"}}));
}

TEST_F(SaveStoreBatch, NothingChangedOrNoStoreWritesNothing) {
  { SaveStore::Batch batch; }
  {
    SaveStore::SetCurrent(nullptr);
    SaveStore::Batch none;
    store_->data.myUserStats.SetGems(9);  // no current store: memory only
  }
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(Stat("Gems"), "10");
}

TEST_F(SaveStoreBatch, StoreGoneBeforeTheBatchEndsStillWritesWhatItGathered) {
  auto batch = std::make_unique<SaveStore::Batch>(store_.get());
  store_->data.myUserStats.SetGems(77);
  store_.reset();
  EXPECT_EQ(seen_, (std::vector<Seen>{{"77", "5"}}));
  batch.reset();
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(SaveStoreTest, LoadRunsOnce) {
  auto store = LoadedStore();
  std::filesystem::remove(SavePath());
  store->Load();
  EXPECT_FALSE(ks::files::Exists(SavePath()));
}

// In a child process, since it limits the size of files the process may write.
TEST_F(SaveStoreTest, FailedWriteKeepsThePreviousFile) {
  { auto store = LoadedStore(); }
  const std::string before = SaveText();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    ks::log::Capture capture;
    auto store = NewStore();
    store->Load();
    store->data.myUserStats.SetGems(4321);
    const bool ok = store->data.myUserStats.Gems() == 4321 &&
                    capture.Contains(ks::log::Level::Error, "previous file is kept");
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(SaveText(), before);
}

// A child keeps changing two values, one write-through each, and is killed at random moments.
// After every kill the file loads and each value is the old or the new one: in step i the child
// sets Gems to i and then Energy to i (starting after the Energy it finds), so Gems - Energy is
// always 0 or 1, and everything else
// stays as it was.
TEST_F(SaveStoreTest, KilledWhileWritingLeavesALoadableFile) {
  std::string baseline;
  {
    auto store = LoadedStore();
    store->data.myUserStats.SetGems(0);
    store->data.myUserStats.SetEnergy(0);
    baseline = SaveText();
  }
  std::srand(12345);
  int lastGems = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = NewStore();
      store->Load();
      auto& s = store->data.myUserStats;
      for (int i = s.Energy() + 1;; ++i) {
        s.SetGems(i);
        s.SetEnergy(i);
      }
    }
    usleep(static_cast<useconds_t>(2000 + std::rand() % 20000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    log_.Clear();
    auto store = LoadedStore();
    ASSERT_FALSE(store->LoadFailed()) << "round " << round;
    ASSERT_FALSE(store->firstRun);
    const auto& s = store->data.myUserStats;
    const int gems = s.Gems();
    const int energy = s.Energy();
    EXPECT_TRUE(gems - energy == 0 || gems - energy == 1) << gems << " " << energy;
    EXPECT_GE(gems, lastGems);
    lastGems = gems;
    // Everything else is as before.
    ks::Data copy = store->data;
    copy.myUserStats.gems = 0;
    copy.myUserStats.energy = 0;
    copy.version.configVersion = 1;  // not read back; the baseline has the first-run values
    copy.version.rewardGiven = false;
    EXPECT_EQ(ks::WriteSaveText(copy), baseline) << "round " << round;
  }
  EXPECT_GT(lastGems, 0);  // the child did get to write
}

// The game's write-behind: what one frame changes reaches the file in one write, handed to the
// writer when the frame ends, and a kill at any moment leaves the file as it was after some
// frame: in frame i the child sets Gems and then Energy to i, so the two are always equal.
TEST_F(SaveStoreTest, WriteBehindWritesAFrameOnceAndAKillLeavesAWholeFrame) {
  {
    auto store = LoadedStore();
    store->data.myUserStats.SetGems(0);
    store->data.myUserStats.SetEnergy(0);
  }
  ks::SaveStore::SetWriteBehind(true);
  {
    std::atomic<int> writes{0};
    ks::files::SetWriteObserver([&](const std::string&) { ++writes; });
    auto store = LoadedStore();
    store->data.myUserStats.SetGems(3);
    store->data.myUserStats.SetEnergy(3);
    store->data.myUserStats.SetGems(4);
    // Gems and energy end equal, as every frame of the kill rounds below leaves them: a round
    // whose child is killed before its first write reads this state back.
    store->data.myUserStats.SetEnergy(4);
    EXPECT_EQ(writes.load(), 0) << "nothing is written before the frame ends";
    store->SubmitChanges();
    store->FlushWrites();
    EXPECT_EQ(writes.load(), 1);
    ks::files::SetWriteObserver(nullptr);
  }
  std::srand(54321);
  int lastGems = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = NewStore();
      store->Load();
      auto& s = store->data.myUserStats;
      for (int i = s.Energy() + 1;; ++i) {
        s.SetGems(i);
        s.SetEnergy(i);
        store->SubmitChanges();
      }
    }
    usleep(static_cast<useconds_t>(2000 + std::rand() % 20000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    auto store = LoadedStore();
    ASSERT_FALSE(store->LoadFailed()) << "round " << round;
    const auto& s = store->data.myUserStats;
    EXPECT_EQ(s.Gems(), s.Energy()) << "round " << round;
    EXPECT_GE(s.Gems(), lastGems);
    lastGems = s.Gems();
  }
  ks::SaveStore::SetWriteBehind(false);
  EXPECT_GT(lastGems, 4);  // the child did get to write
}

}  // namespace

namespace {

// A first run killed at any moment leaves either no save at all (the next start is a first run
// again) or the complete first-run file, never a half-built one.
TEST_F(SaveStoreTest, KilledDuringTheFirstRunLeavesNoHalfSave) {
  { auto store = LoadedStore(); }
  const std::string complete = SaveText();
  auto firstRunInAChild = [&] {
    std::filesystem::remove(SavePath());
    pid_t pid = fork();
    if (pid == 0) {
      auto store = NewStore();
      store->Load();
      _exit(0);
    }
    return pid;
  };
  // The kills are spread over twice the time a whole first run takes here, so about half of
  // them land inside it however fast the machine is.
  const auto started = std::chrono::steady_clock::now();
  const pid_t timed = firstRunInAChild();
  ASSERT_GE(timed, 0);
  int timedStatus = 0;
  waitpid(timed, &timedStatus, 0);
  const auto span = 2 * std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count() +
                    1;
  // Evenly spread kill points from the very start on: the first ones land inside the first run
  // even on a loaded machine, where a timed run is no promise of the next one's length.
  constexpr int kRounds = 16;
  int sawNone = 0, sawComplete = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t pid = firstRunInAChild();
    ASSERT_GE(pid, 0);
    usleep(static_cast<useconds_t>(span * round / kRounds));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (ks::files::Exists(SavePath())) {
      ++sawComplete;
      EXPECT_EQ(SaveText(), complete) << "round " << round;
    } else {
      ++sawNone;
    }
  }
  EXPECT_GT(sawNone, 0);  // some kills did land inside the first run
}

}  // namespace
