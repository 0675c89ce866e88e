// Tap scripts replayed headless: taps aimed at objects arrive as a press and a release one
// frame later; screen taps go through the hit tester; keys reach the key state.
#include "platform/backends/headless/script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/key_input.h"
#include "test_world.h"

namespace {

struct Tappable : ks::Component {
  KS_COMPONENT(Tappable)
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown() override { log->push_back("down@" + Frame()); }
  void OnPointerUpAsButton() override { log->push_back("click@" + Frame()); }
  std::string Frame() { return std::to_string(world().time().frameCount); }
};

TEST(ScriptPlayer, ReplaysTargetScreenAndKeyEntries) {
  std::vector<std::string> log;
  ks::test::TestWorld tw;
  auto* bin = tw.world().CreateObject("Kitchen")->AddComponent<Tappable>();
  bin->log = &log;
  tw.world().SetHitTester([bin](ks::Vec2 at) {
    return at.x > 100 ? ks::Ref<ks::GameObject>(&bin->gameObject()) : ks::Ref<ks::GameObject>();
  });
  std::string error;
  auto script = ks::TapScript::Parse(R"({"taps": [
      {"frame": 2, "target": "Kitchen"},
      {"frame": 5, "screen": [50, 10]},
      {"frame": 6, "screen": [150, 10]},
      {"frame": 8, "key": "Escape"}]})",
                                     "taps.json", error);
  ASSERT_TRUE(script) << error;
  ks::ScriptPlayer player(tw.world(), std::move(*script));
  bool escapeSeen = false;
  for (int i = 0; i < 12; ++i) {
    player.BeforeFrame();
    tw.Frames(1);
    escapeSeen = escapeSeen || ks::KeyInput::Of(tw.world()).WasPressed(ks::Key::Escape);
  }
  // The tap aimed at frame 2 presses in frame 3 and releases in frame 4; the tap beside the
  // bin (x 50) reaches nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"down@3", "click@4", "down@7", "click@8"}));
  EXPECT_TRUE(escapeSeen);
  EXPECT_TRUE(player.Finished());
}

}  // namespace
