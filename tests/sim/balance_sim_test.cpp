// The balance simulator: its level lists, its figures on a sample of the shipped levels (the
// targets the content is tuned to), and the content errors it reports.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "meta/store_manager.h"
#include "platform/base/files.h"
#include "sim/balance_sim.h"
#include "sim/shift_run.h"
#include "test_world.h"

namespace ks::test {
namespace {

TEST(BalanceSimulator, ReadsLevelLists) {
  struct Case {
    const char* text;
    std::vector<int> want;  // empty: an error
  };
  const Case cases[] = {
      {"1-3", {1, 2, 3}}, {"7", {7}}, {"5,1-2,2", {1, 2, 5}}, {"3-1", {}}, {"0-2", {}},
      {"1-111", {}},      {"a", {}},  {"1,,2", {}},           {"", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto got = sim::ParseNumberList(c.text, 1, 110, error);
    if (c.want.empty()) {
      EXPECT_FALSE(got) << c.text;
      EXPECT_FALSE(error.empty()) << c.text;
    } else {
      ASSERT_TRUE(got) << c.text << ": " << error;
      EXPECT_EQ(*got, c.want) << c.text;
    }
  }
}

// The modelled player spends nothing before the map opens the store: the coins of levels 1 to 3
// wait and are spent at level 4.
TEST(BalanceSimulator, BuysNoUpgradeBeforeTheStoreOpens) {
  std::vector<int> buyLevels;
  int coinsAtFirstBuy = -1;
  const int start = 50;
  const int budget = sim::ModelledBudget(TestWorld::ContentDir(), 5, 0, start,
                                         [&](int /*store*/, int level, int coins) {
                                           if (buyLevels.empty()) coinsAtFirstBuy = coins;
                                           buyLevels.push_back(level);
                                           return coins;  // buys nothing: the coins carry on
                                         });
  EXPECT_EQ(buyLevels, (std::vector<int>{StoreManager::kOpensAtLevel, 5, 5}));
  EXPECT_EQ(coinsAtFirstBuy, sim::ModelledBudget(TestWorld::ContentDir(),
                                                 StoreManager::kOpensAtLevel, 0, start, nullptr));
  EXPECT_GT(coinsAtFirstBuy, start);
  EXPECT_GE(budget, coinsAtFirstBuy);
}

// A level of every restaurant with a few seeds: the steady player wins nine in
// ten of every tier, the expert every one, and past level 10 the distracted player wins at
// most six in ten.
TEST(BalanceSimulator, TargetsHoldOnASampleOfTheLevels) {
  sim::SimulateOptions o;
  o.levels = "3,20,55,90";
  o.runs = 2;
  o.jobs = 4;
  o.progress = false;
  sim::SimulateReport report;
  std::string error;
  ASSERT_TRUE(sim::Simulate(o, TestWorld::ContentDir(), report, error)) << error;
  EXPECT_TRUE(report.failures.empty()) << report.failures.front();
  EXPECT_TRUE(report.contentErrors.empty()) << report.contentErrors.front();
  int distractedTiers = 0;
  double distractedWins = 0;
  std::map<std::string, int> rows;
  for (const sim::TierFigures& f : report.tiers) {
    ++rows[f.profile];
    const std::string at =
        f.profile + " level " + std::to_string(f.level) + " tier " + std::to_string(f.tier);
    if (f.profile == "steady") {
      EXPECT_GE(f.WinRate(), 0.9) << at;
    }
    if (f.profile == "expert") {
      EXPECT_EQ(f.wins, f.runs) << at;
    }
    if (f.profile == "distracted" && f.level > 10) {
      ++distractedTiers;
      distractedWins += f.WinRate();
    }
  }
  EXPECT_EQ(rows["steady"], 12);
  EXPECT_EQ(rows["expert"], 12);
  ASSERT_GT(distractedTiers, 0);
  EXPECT_LE(distractedWins / distractedTiers, 0.6);

  // The report files: one CSV row per tier and profile, the same figures in JSON, the curve.
  TempDir out;
  ASSERT_TRUE(sim::WriteReport(report, out.path(), error)) << error;
  auto csv = files::ReadAll(out.File("balance.csv"));
  ASSERT_TRUE(csv);
  EXPECT_EQ(std::count(csv->begin(), csv->end(), '\n'), 1 + 36);
  auto json = nlohmann::json::parse(*files::ReadAll(out.File("balance.json")));
  EXPECT_EQ(json["tiers"].size(), 36u);
  auto svg = files::ReadAll(out.File("balance.svg"));
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->rfind("<svg", 0), 0u);
  for (const char* profile : {"steady", "distracted", "expert"})
    EXPECT_NE(svg->find(std::string(">") + profile + "<"), std::string::npos) << profile;
}

// A dish tier whose customers cannot order enough dishes: neither the expert can win it nor is
// the count right, and both are reported with file and field.
TEST(BalanceSimulator, ReportsAGoalNoPlayerCanReach) {
  namespace fs = std::filesystem;
  TempDir folder;
  const std::string content = folder.File("content");
  fs::copy(TestWorld::ContentDir(), content, fs::copy_options::recursive);
  const std::string pinsPath = files::Join(content, "levels/level-pins.json");
  auto doc = nlohmann::json::parse(*files::ReadAll(pinsPath), nullptr, false, true);
  ASSERT_FALSE(doc.is_discarded());
  auto& tier = doc["levels"][0]["_Tiers"][1];
  ASSERT_TRUE(tier.value("dish", false));
  tier["goal"] = 40;
  ASSERT_TRUE(files::WriteAllAtomic(pinsPath, doc.dump(1)));

  sim::SimulateOptions o;
  o.levels = "1";
  o.tiers = "2";
  o.runs = 2;
  o.profiles = {"expert"};
  o.progress = false;
  sim::SimulateReport report;
  std::string error;
  ASSERT_TRUE(sim::Simulate(o, content, report, error)) << error;
  ASSERT_EQ(report.tiers.size(), 1u);
  EXPECT_EQ(report.tiers[0].wins, 0);
  ASSERT_EQ(report.contentErrors.size(), 2u);
  EXPECT_NE(report.contentErrors[0].find(
                "levels/level-pins.json: level 1 tier 2: field 'countDown': 6 customers order"),
            std::string::npos)
      << report.contentErrors[0];
  EXPECT_NE(report.contentErrors[1].find("levels/level-pins.json: level 1 tier 2: field 'goal': "
                                         "40 dishes is never reached by the expert bot in 2 runs"),
            std::string::npos)
      << report.contentErrors[1];

  const sim::SimulateOptions bad = [&] {
    sim::SimulateOptions b = o;
    b.levels = "0-3";
    return b;
  }();
  EXPECT_FALSE(sim::Simulate(bad, content, report, error));
  EXPECT_NE(error.find("--levels"), std::string::npos) << error;
}

}  // namespace
}  // namespace ks::test
