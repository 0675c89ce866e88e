/*
 * Parses scripted input from JSON, plays it against a moving frame and time, and checks key state
 * across a frame boundary. TakeDue consumes what it returns, so the calls in the first test build
 * on each other and cannot be reordered. Malformed scripts must fail with an error that locates
 * the fault.
 */
#include "platform/core/tap_script.h"

#include <gtest/gtest.h>

#include "platform/core/key_input.h"

namespace ks {
namespace {

TEST(TapScript, ReadsEveryKindOfEntryAndFiresEachOnceWhenDue) {
  std::string error;
  auto s = TapScript::Parse(R"({"taps": [
      {"frame": 2, "target": "Kitchen/Bin"},
      {"frame": 5, "viewport": [0.5, 0.25], "action": "press"},
      {"time": 1.0, "screen": [10, 20], "action": "release"},
      {"frame": 3, "world": [-1.5, 2]},
      {"frame": 4, "key": "F11"}]})",
                            "taps.json", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->inputs.size(), 5u);
  EXPECT_EQ(s->inputs[0].where, ScriptedInput::Where::Target);
  EXPECT_EQ(s->inputs[1].action, ScriptedInput::Action::Press);
  EXPECT_EQ(s->inputs[2].time, 1.0);
  EXPECT_EQ(s->inputs[3].position, Vec2(-1.5f, 2));
  EXPECT_EQ(s->inputs[4].key, Key::F11);
  // The highest frame of the entries, not that of the last one listed, which is 4.
  EXPECT_EQ(s->LastFrame(), 5);
  EXPECT_TRUE(s->TakeDue(1, 0).empty());
  EXPECT_EQ(s->TakeDue(3, 0).size(), 2u);  // frames 2 and 3 (a late check still fires them)
  EXPECT_TRUE(s->TakeDue(3, 0).empty());   // once only
  // Frames 4 and 5 have passed, but 0.5 is short of the timed entry's 1.0, so that one stays
  // pending.
  EXPECT_EQ(s->TakeDue(9, 0.5).size(), 2u);
  EXPECT_FALSE(s->Finished());
  // A time equal to the entry's own counts as due.
  EXPECT_EQ(s->TakeDue(9, 1.0).size(), 1u);
  EXPECT_TRUE(s->Finished());
}

TEST(TapScript, BadEntriesNameTheFileTheEntryAndTheField) {
  // The error is a fragment searched for in the message, so a row may omit the file name. Entries
  // count from zero: "tap 1" is the second.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "taps.json: not valid JSON"},
      {R"({"tap": []})", "taps.json: field 'taps' must be a list"},
      {R"({"taps": [{"target": "A"}]})", "tap 0: needs a field 'frame' or 'time'"},
      {R"({"taps": [{"frame": -1, "target": "A"}]})", "tap 0: field 'frame'"},
      {R"({"taps": [{"frame": 1, "target": "A"}, {"frame": 2}]})", "tap 1: needs exactly one"},
      {R"({"taps": [{"frame": 1, "target": "A", "screen": [1, 2]}]})", "needs exactly one"},
      {R"({"taps": [{"frame": 1, "screen": [1]}]})", "field 'screen' must be two numbers"},
      {R"({"taps": [{"frame": 1, "key": "Hyper"}]})", "unknown key 'Hyper'"},
      {R"({"taps": [{"frame": 1, "target": "A", "action": "hold"}]})", "field 'action'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(TapScript::Parse(c.text, "taps.json", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(TapScript::Load("/no/such/taps.json", error));
  EXPECT_NE(error.find("/no/such/taps.json"), std::string::npos);
}

TEST(KeyInput, APressLastsOneFrameAndAHoldUntilRelease) {
  KeyInput keys;
  keys.Press(Key::Escape);
  EXPECT_TRUE(keys.WasPressed(Key::Escape));
  EXPECT_TRUE(keys.IsHeld(Key::Escape));
  // A new frame ends the press but leaves the hold, which only Release clears here.
  keys.BeginFrame();
  EXPECT_FALSE(keys.WasPressed(Key::Escape));
  EXPECT_TRUE(keys.IsHeld(Key::Escape));
  keys.Release(Key::Escape);
  EXPECT_FALSE(keys.IsHeld(Key::Escape));
  // Lower case and the short form "Esc" resolve too; an unsupported name yields Key::Unknown.
  EXPECT_EQ(KeyFromName("a"), Key::A);
  EXPECT_EQ(KeyFromName("Num7"), Key::Num7);
  EXPECT_EQ(KeyFromName("Esc"), Key::Escape);
  EXPECT_EQ(KeyFromName("F13"), Key::Unknown);
}

}  // namespace
}  // namespace ks
