// The bot plays through the screen like a player: what it taps replays as a tap script to the
// same save file, and it cannot serve what a locked station makes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "platform/base/files.h"
#include "platform/core/tap_script.h"
#include "sim/bot_player.h"
#include "sim/shift_run.h"
#include "test_world.h"

namespace ks::test {
namespace {

sim::ShiftSetup ShiftOf(const std::string& dataDir, int level, int tier, uint64_t seed) {
  sim::ShiftSetup s;
  s.contentDir = TestWorld::ContentDir();
  s.dataDir = dataDir;
  s.level = level;
  s.tier = tier;
  s.seed = seed;
  return s;
}

std::string SaveText(const std::string& dataDir) {
  auto text = files::ReadAll(files::Join(dataDir, "GameData.dat"));
  return text ? *text : std::string();
}

TEST(BotPlayer, ARecordedRunReplayedAsATapScriptGivesTheSameSave) {
  TempDir played, replayed, idle;
  const sim::ShiftOutcome bot = sim::RunShift(ShiftOf(played.path(), 1, 1, 5));
  ASSERT_TRUE(bot.error.empty()) << bot.error;
  ASSERT_TRUE(bot.judged);
  ASSERT_GT(bot.served, 3) << "the bot served too little for the comparison to mean much";
  std::string error;
  auto script = TapScript::Parse(bot.tapScript, "bot run", error);
  ASSERT_TRUE(script) << error;
  // Only screen positions: the bot never aims at an object the way a test can.
  for (const ScriptedInput& in : script->inputs)
    ASSERT_EQ(in.where, ScriptedInput::Where::Screen);

  sim::ShiftSetup again = ShiftOf(replayed.path(), 1, 1, 5);
  again.replayScript = bot.tapScript;
  const sim::ShiftOutcome replay = sim::RunShift(again);
  ASSERT_TRUE(replay.error.empty()) << replay.error;
  EXPECT_EQ(replay.served, bot.served);
  EXPECT_EQ(replay.coins, bot.coins);
  EXPECT_EQ(replay.won, bot.won);
  const std::string saved = SaveText(played.path());
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(SaveText(replayed.path()), saved);

  // Without the taps the same seed ends another way: the save tells the runs apart.
  sim::ShiftSetup none = ShiftOf(idle.path(), 1, 1, 5);
  none.replayScript = "{\"taps\": []}";
  const sim::ShiftOutcome nothing = sim::RunShift(none);
  EXPECT_EQ(nothing.served, 0);
  EXPECT_NE(SaveText(idle.path()), saved);
}

TEST(BotPlayer, SameSeedSameRunAndProfilesDiffer) {
  TempDir a, b, c;
  const sim::ShiftOutcome first = sim::RunShift(ShiftOf(a.path(), 2, 0, 11));
  const sim::ShiftOutcome second = sim::RunShift(ShiftOf(b.path(), 2, 0, 11));
  ASSERT_TRUE(first.error.empty()) << first.error;
  EXPECT_EQ(first.tapScript, second.tapScript);
  EXPECT_EQ(first.coins, second.coins);
  sim::ShiftSetup slow = ShiftOf(c.path(), 2, 0, 11);
  slow.profile = "distracted";
  const sim::ShiftOutcome third = sim::RunShift(slow);
  EXPECT_NE(third.tapScript, first.tapScript);
  ASSERT_GT(first.seconds, 0);
  ASSERT_GT(third.seconds, 0);
  EXPECT_LT(third.actions / third.seconds, first.actions / first.seconds)
      << "a distracted player acts less often";
}

// Level 1 with every customer wanting coffee, whose machine opens at a later level: the bot sees
// the machine locked, cannot serve a single cup, and the simulator names the order as content
// that cannot work.
TEST(BotPlayer, FailsATierWhoseCustomersNeedALockedStation) {
  TempDir folder;
  namespace fs = std::filesystem;
  const std::string content = folder.File("content");
  fs::copy(TestWorld::ContentDir(), content, fs::copy_options::recursive);
  const std::string ordersPath = files::Join(content, "data/customer-orders.json");
  auto text = files::ReadAll(ordersPath);
  ASSERT_TRUE(text);
  auto doc = nlohmann::json::parse(*text, nullptr, false, true);
  ASSERT_FALSE(doc.is_discarded());
  for (auto& customer : doc["levels"][0]["subLevel"][0]["customerCount"])
    customer["order"] = nlohmann::json::array({{{"item", "Order_201"}}});
  ASSERT_TRUE(files::WriteAllAtomic(ordersPath, doc.dump(1)));

  TempDir data;
  sim::ShiftSetup s = ShiftOf(data.path(), 1, 0, 3);
  s.contentDir = content;
  s.profile = "expert";
  s.checkContent = true;
  const sim::ShiftOutcome out = sim::RunShift(s);
  ASSERT_TRUE(out.error.empty()) << out.error;
  EXPECT_TRUE(out.judged);
  EXPECT_FALSE(out.won);
  EXPECT_EQ(out.served, 0);
  EXPECT_GT(out.lost, 0);
  ASSERT_EQ(out.contentErrors.size(), 1u);
  EXPECT_NE(out.contentErrors[0].find("data/customer-orders.json: level 1 tier 1 customer 1 "
                                      "order 1: field 'item': 'Order_201' needs CoffeeMachine"),
            std::string::npos)
      << out.contentErrors[0];
}

}  // namespace
}  // namespace ks::test
