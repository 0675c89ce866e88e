// The save file keeps its bytes: tests/data/golden/GameData.dat was written by the game before
// its boost counts became one table, from the old version's files beside it and the game data
// in golden/game-data.json (its two time stamps set to 01/01/2026 00:00:00). The same first run
// today must write the same bytes, and reading the file and writing it again must too.
#include <gtest/gtest.h>

#include "data/boost_kind.h"
#include "data/save_store.h"
#include "save_fixture.h"

namespace {

using ks::BoostKind;
using ks::Data;
using ks::SaveStore;

std::string Golden(std::string_view name) {
  return ks::files::Join(ks::ContentFolder(), "../tests/data/golden/" + std::string(name));
}

// The game data the golden file was written from (a copy, so that content changes do not
// move it).
const Data& GoldenData() {
  static const Data data = [] {
    Data d;
    std::string error;
    EXPECT_TRUE(ks::LoadGameDataAsset(Golden("game-data.json"), d, &error)) << error;
    return d;
  }();
  return data;
}

std::string GoldenSave() {
  return ks::files::ReadAll(Golden("GameData.dat")).value_or("");
}

class SaveGolden : public ks::test::SaveFixture {};

TEST_F(SaveGolden, FirstRunFromTheOldFilesWritesTheSameBytes) {
  for (const char* name :
       {"CurrencyConfig.dat", "LevelsConfig.dat", "StoreItemConfig.dat", "AchievementConfig.dat"})
    WriteFile(name, ks::files::ReadAll(Golden(name)).value_or(""));
  SaveStore store(GoldenData());
  store.SetClock([] { return kStartMillis; });
  SaveStore::SetCurrent(&store);
  store.Load();
  ASSERT_FALSE(store.LoadFailed());
  ASSERT_FALSE(GoldenSave().empty());
  EXPECT_EQ(SaveText(), GoldenSave());
}

TEST_F(SaveGolden, ReadAndWrittenAgainIsTheSameBytes) {
  Data data = GoldenData();
  const ks::SaveReadResult read = ks::ReadSaveText(data, GoldenSave(), "GameData.dat");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_TRUE(read.added.empty());
  EXPECT_EQ(ks::WriteSaveText(data), GoldenSave());

  // Each count came from its own element (the old currency file gave every kind its own
  // number; the waiter has no old tag and kept the first-run 3).
  struct Owned {
    BoostKind kind;
    int32_t count;
  };
  for (const Owned& o : {Owned{BoostKind::BurnProofer, 11}, Owned{BoostKind::PriceDoubler, 12},
                         Owned{BoostKind::InstaCook, 13}, Owned{BoostKind::EasyCombo, 14},
                         Owned{BoostKind::Dazzler, 15}, Owned{BoostKind::CupCake, 16},
                         Owned{BoostKind::Add30Seconds, 17}, Owned{BoostKind::Add3Customers, 18},
                         Owned{BoostKind::SecondChance, 19}, Owned{BoostKind::Waiter, 3}})
    EXPECT_EQ(data.myUserStats.BoostCount(o.kind), o.count) << ks::EnumName(o.kind);
  EXPECT_EQ(data.myUserStats.Gems(), 77);
  EXPECT_EQ(data.CurrentCountry()->Coins(), 1234);
}

}  // namespace
