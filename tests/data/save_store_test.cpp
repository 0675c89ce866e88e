// The save file store: first run, restart, the write-through forms, bad files and the rule that
// a damaged file is never overwritten.
#include "data/save_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
  EXPECT_EQ(first.Attribute("name"), ShippedData()._Achievement[0].tagline);
  EXPECT_EQ(first.AttributeNames(),
            (std::vector<std::string_view>{"id", "name", "currentLevel", "currentCount",
                                           "fullyUpgraded", "gotReward", "isSingleUpgrade"}));

  EXPECT_EQ(ks::MyUtils::GetInt("loadfirsttime"), 1);
  EXPECT_TRUE(log_.Contains("First Time"));
  EXPECT_TRUE(log_.Contains("Old Data"));
  // The first run's own file has become the save; nothing is left beside it.
  EXPECT_FALSE(ks::files::Exists(SavePath() + ".firstrun"));
  // The file is exactly a full save of the model (the second full save of the first run).
  EXPECT_EQ(SaveText(), ks::WriteSaveText(store->_Data));
  EXPECT_EQ(store->_Data._Achievement[4].name, "Achievement 5");
}

TEST_F(SaveStoreTest, RestartRestoresProgressButNotTheVersionRecord) {
  {
    auto store = LoadedStore();
    Data& d = store->_Data;
    auto& s = d._MyUserStats;
    s.SetEnergy(2);
    s.SetGems(77);
    s.SetAdd30SecondsBoostCount(4);
    s.SetAdd3CustomersBoostCount(5);
    s.SetCupCakeBoostCount(6);
    s.SetCupCakeBoostCurrentLevel(2);
    s.SetDazzlerBoostCount(7);
    s.SetPriceDoublerBoostCount(8);
    s.SetInstaCookBoostCount(9);
    s.SetBurnProoferBoostCount(10);
    s.SetWaiterBoostCount(11);
    s.SetEasyComboBoostCount(12);
    s.SetSecondChanceBoostCount(13);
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
    d._Version.SetConfigVersion(3.5f);
    d._Version.SetRewardGiven(true);
  }
  auto store = LoadedStore();
  EXPECT_FALSE(store->firstRun);
  ASSERT_FALSE(store->LoadFailed());
  const Data& d = store->_Data;
  const auto& s = d._MyUserStats;
  EXPECT_EQ(s.Energy(), 2);
  EXPECT_EQ(s.Gems(), 77);
  EXPECT_EQ(s.Add30SecondsBoostCount(), 4);
  EXPECT_EQ(s.Add3CustomersBoostCount(), 5);
  EXPECT_EQ(s.CupCakeBoostCount(), 6);
  EXPECT_EQ(s.CupCakeBoostCurrentLevel(), 2);
  EXPECT_EQ(s.DazzlerBoostCount(), 7);
  EXPECT_EQ(s.PriceDoublerBoostCount(), 8);
  EXPECT_EQ(s.InstaCookBoostCount(), 9);
  EXPECT_EQ(s.BurnProoferBoostCount(), 10);
  EXPECT_EQ(s.WaiterBoostCount(), 11);
  EXPECT_EQ(s.EasyComboBoostCount(), 12);
  EXPECT_EQ(s.SecondChanceBoostCount(), 13);
  EXPECT_TRUE(s.IsCupCakeTimerOn());
  EXPECT_EQ(save::FormatDateTime(s.LastEnergyTimeSaved()), "03/04/2026 05:06:07");
  EXPECT_EQ(save::FormatDateTime(s.LastCupCakeTimeSaved()), "12/31/2026 23:59:59");
  const auto* c = d.CurrentCountry();
  EXPECT_EQ(c->Coins(), 1234);
  EXPECT_EQ(c->CurrentLevelNo(), 17);
  EXPECT_EQ(c->CommentCardCount(), 9);
  EXPECT_EQ(c->_Levels[2].CurrentTierLevel(), 2);
  EXPECT_TRUE(c->_Levels[2].GotCommentCard());
  EXPECT_TRUE(c->_Levels[109].IsExtraShift());
  EXPECT_EQ(c->_Stores[3]._StoreItem[15].CurrentUpgradeLevel(), 3);
  EXPECT_TRUE(c->_Stores[3]._StoreItem[15].Locked());
  EXPECT_EQ(d._Achievement[17].CurrentCount(), 40);
  EXPECT_EQ(d._Achievement[17].CurrentAchievementLevel(), 2);
  EXPECT_TRUE(d._Achievement[17].FullyUpgraded());
  EXPECT_TRUE(d._Achievement[0].GotReward());
  EXPECT_TRUE(d._Achievement[0].IsSingleUpgrade());
  // The version record keeps its shipped values; names and taglines too.
  EXPECT_EQ(d._Version.ConfigVersion(), ShippedData()._Version.configVersion);
  EXPECT_EQ(d._Version.RewardGiven(), ShippedData()._Version.rewardGiven);
  EXPECT_EQ(d._Achievement[4].name, ShippedData()._Achievement[4].name);
}

TEST_F(SaveStoreTest, StoresAreFoundByIdNotPosition) {
  WriteSave(
      R"(<root><World><Countries><Country id="1" name="Elsewhere" currentLevel="4" coins="9" commentcardCount="2">
    <StoresRoot>
      <Store id="3" name="Third"><StoreItem id="2" name="x" locked="false" currentLevel="5"/></Store>
      <Store id="1" name="First"><StoreItem id="9" name="y" locked="TRUE" currentLevel="1"/></Store>
    </StoresRoot></Country></Countries></World></root>)");
  auto store = LoadedStore();
  ASSERT_FALSE(store->LoadFailed());
  auto* c = store->_Data.CurrentCountry();
  EXPECT_EQ(c->name, "Elsewhere");  // the country's and stores' names are read back
  EXPECT_EQ(c->_Stores[2].name, "Third");
  EXPECT_EQ(c->_Stores[0].name, "First");
  EXPECT_EQ(c->_Stores[2]._StoreItem[1].CurrentUpgradeLevel(), 5);
  EXPECT_FALSE(c->_Stores[2]._StoreItem[1].Locked());
  EXPECT_EQ(c->_Stores[0]._StoreItem[8].CurrentUpgradeLevel(), 1);
  EXPECT_TRUE(c->_Stores[0]._StoreItem[8].Locked());
  EXPECT_EQ(c->_Stores[0]._StoreItem[8].name,
            ShippedData().CurrentCountry()->_Stores[0]._StoreItem[8].name);
}

TEST_F(SaveStoreTest, TopLevelConfigVersionSetsTheFileVersion) {
  WriteSave(
      R"(<root><ConfigVersion value="7"/><Version><ConfigVersion value="9"/></Version></root>)");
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

  store->_Data._MyUserStats.SetEnergy(1);
  store->_Data.CurrentCountry()->SetCoins(999);
  store->Save();
  {
    SaveStore::Batch batch(store.get());
    store->_Data._MyUserStats.SetGems(5);
  }
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(store->_Data._MyUserStats.Energy(), 1);  // memory still changes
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
  EXPECT_EQ(store->_Data._MyUserStats.Gems(), 40);
  EXPECT_EQ(store->_Data._MyUserStats.Energy(), ShippedData()._MyUserStats.energy);
  EXPECT_EQ(store->_Data._MyUserStats.WaiterBoostCount(),
            ShippedData()._MyUserStats._waiterBoostCount);
}

TEST_F(SaveStoreTest, WriteThroughWhileLoadingLeavesTheFileByteForByte) {
  auto store = LoadedStore();
  const std::string before = SaveText();
  store->inLoading = true;
  store->_Data._MyUserStats.SetGems(500);
  store->_Data.CurrentCountry()->LevelById(1)->SetCurrentTierLevel(3);
  ks::MyConstants::StoreId = 2;
  store->_Data.CurrentCountry()->Store(2)->Item(1)->SetCurrentUpgradeLevel(4);
  store->Save();
  EXPECT_EQ(SaveText(), before);
}

TEST_F(SaveStoreTest, SettersWriteTheirOwnAttribute) {
  auto store = LoadedStore();
  Data& d = store->_Data;
  d._MyUserStats.SetPriceDoublerBoostCount(4);
  EXPECT_EQ(Stat("PrizeDoublerBoostCount"), "4");

  d._MyUserStats.SetCupCakeBoostCurrentLevel(2);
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
  d._Version.SetRewardGiven(true);
  EXPECT_EQ(SaveAttr("Version", "ConfigVersion", "rewardGiven"), "True");
  d._Version.SetConfigVersion(0.3f);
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
  auto* item = store->_Data.CurrentCountry()->Store(1)->Item(1);
  item->SetLocked(false);
  item->SetCurrentQuantityValue(4);
  item->SetCurrentTimerValue(4);
  item->SetCurrentBurnTimerValue(4);
  item->SetCurrentCoinValue(4);
  item->SetUnlockInLevel(4);
  store->_Data.CurrentCountry()->_Stars[0].SetCurrentStarLevel(2);
  store->_Data._MyUserStats.SetEnergyTimerCountDown(12.5);
  EXPECT_EQ(SaveText(), before);
}

TEST_F(SaveStoreTest, MissingElementOrParent) {
  WriteSave(
      R"(<root><UserStats><Gems value="1"/></UserStats><World><StoresRoot><Store id="1"/></StoresRoot></World></root>)");
  auto store = LoadedStore();
  ASSERT_FALSE(store->LoadFailed());
  // No "Energy" element: memory changes, the file is written back with nothing changed.
  store->_Data._MyUserStats.SetEnergy(4);
  EXPECT_EQ(store->_Data._MyUserStats.Energy(), 4);
  EXPECT_FALSE(Stat("Energy"));
  EXPECT_EQ(Stat("Gems"), "1");
  EXPECT_EQ(log_.Count(ks::log::Level::Error), 0u);
  // The store exists but has no item 2: written back unchanged, no error.
  ks::MyConstants::StoreId = 1;
  store->_Data.CurrentCountry()->Store(1)->Item(2)->SetCurrentUpgradeLevel(3);
  EXPECT_EQ(log_.Count(ks::log::Level::Error), 0u);
  // No store 3, and no "LevelsRoot" at all: the write is abandoned with an error.
  const std::string before = SaveText();
  ks::MyConstants::StoreId = 3;
  store->_Data.CurrentCountry()->Store(3)->Item(1)->SetCurrentUpgradeLevel(3);
  store->_Data.CurrentCountry()->LevelById(1)->SetCurrentTierLevel(3);
  EXPECT_EQ(log_.Count(ks::log::Level::Error), 2u);
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(store->_Data.CurrentCountry()->LevelById(1)->CurrentTierLevel(), 3);
}

TEST_F(SaveStoreTest, SaveFileDeletedMeansFirstRunAgain) {
  {
    auto store = LoadedStore();
    store->_Data._MyUserStats.SetGems(99);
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
  EXPECT_EQ(SaveText(), ks::WriteSaveText(store->_Data));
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
  auto& s = store_->_Data._MyUserStats;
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
  auto& s = store_->_Data._MyUserStats;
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
    store_->_Data._MyUserStats.SetGems(9);  // no current store: memory only
  }
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(Stat("Gems"), "10");
}

TEST_F(SaveStoreBatch, StoreGoneBeforeTheBatchEndsStillWritesWhatItGathered) {
  auto batch = std::make_unique<SaveStore::Batch>(store_.get());
  store_->_Data._MyUserStats.SetGems(77);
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
    store->_Data._MyUserStats.SetGems(4321);
    const bool ok = store->_Data._MyUserStats.Gems() == 4321 &&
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
    store->_Data._MyUserStats.SetGems(0);
    store->_Data._MyUserStats.SetEnergy(0);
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
      auto& s = store->_Data._MyUserStats;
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
    const auto& s = store->_Data._MyUserStats;
    const int gems = s.Gems();
    const int energy = s.Energy();
    EXPECT_TRUE(gems - energy == 0 || gems - energy == 1) << gems << " " << energy;
    EXPECT_GE(gems, lastGems);
    lastGems = gems;
    // Everything else is as before.
    ks::Data copy = store->_Data;
    copy._MyUserStats.gems = 0;
    copy._MyUserStats.energy = 0;
    copy._Version.configVersion = 1;  // not read back; the baseline has the first-run values
    copy._Version.rewardGiven = false;
    EXPECT_EQ(ks::WriteSaveText(copy), baseline) << "round " << round;
  }
  EXPECT_GT(lastGems, 0);  // the child did get to write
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
