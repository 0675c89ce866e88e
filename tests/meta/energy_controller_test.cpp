// The energy clock of the level map (regeneration, offline time, the slots), the gem refill and
// the real-time frame measure, with the save file in a temporary folder and a manual wall clock.
#include "meta/energy_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../shift/shift_fixture.h"
#include "data/numbers.h"
#include "data/save_store.h"
#include "meta/real_timer_controller.h"
#include "meta/restore_energy.h"
#include "platform/base/files.h"
#include "platform/base/xml.h"
#include "platform/core/singleton.h"
#include "platform/presentation/ui.h"

namespace ks::test {
namespace {

class EnergyTest : public ShiftTest {
 protected:
  Data::MyUserStats& stats() { return data().myUserStats; }
  DateTime Now() { return DateTimeFromMillis(tw_.utc().NowMillis()); }
  DateTime SecondsAgo(int s) { return Now() - std::chrono::seconds(s); }
  static double SecondsOf(DateTime t) { return static_cast<double>(t.time_since_epoch().count()); }

  /// The map's energy bar: five slots of `slotSeconds` with their bars hidden, two labels.
  /// Its Start runs on the next frame.
  EnergyController* Map(std::vector<float> slotSeconds = {600, 600, 600, 600, 600}) {
    GameObject* g = world().CreateObject("EnergyBar");
    // A test may build a second map, so the list is emptied first and then holds only the bars of
    // the newest one.
    bars_.clear();
    std::vector<Ref<Energy>> slots;
    for (size_t i = 0; i < slotSeconds.size(); ++i) {
      GameObject* s = world().CreateObject("Slot" + std::to_string(i), g);
      auto* e = s->AddComponent<Energy>();
      e->totalTime = slotSeconds[i];
      e->bar = world().CreateObject("Bar", s);
      e->bar->SetActive(false);
      bars_.push_back(e->bar.get());
      slots.emplace_back(e);
    }
    auto* c = g->AddComponent<EnergyController>();
    c->EnergyBars = slots;
    c->EnergyRemainText = world().CreateObject("Count", g)->AddComponent<Text>();
    c->timeText = world().CreateObject("Countdown", g)->AddComponent<Text>();
    return c;
  }
  // Reads the value from the file on disk, which shows that a change was saved and not only made
  // in memory. For Energy it looks for the element name followed directly by its value attribute,
  // so a longer name starting with Energy does not match. A missing file or element gives an empty
  // string.
  std::string SavedEnergyAttribute(std::string_view element) {
    auto text = files::ReadAll(SaveStore::PathForDocumentsFile(SaveStore::saveFileName));
    if (!text) return "";
    const std::string key = "<" + std::string(element) + " value=\"";
    size_t at = text->find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return text->substr(at, text->find('"', at) - at);
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (GameObject* b : bars_)
      out.push_back(b->activeSelf());
    return out;
  }

  // In slot order, so index 2 is the bar of the third unit. These are plain pointers: after a map
  // is destroyed they must not be used until Map() fills the list again.
  std::vector<GameObject*> bars_;
};

TEST_F(EnergyTest, OfflineTimeFillsOneSlotAFrameAndCarriesTheRemainder) {
  stats().SetEnergy(2);
  stats().SetLastEnergyTimeSaved(SecondsAgo(1300));
  EnergyController* c = Map();

  tw_.Frames(1);  // Start measures 1300 s since the stamp; the first frame applies them
  EXPECT_EQ(stats().Energy(), 3);
  EXPECT_NEAR(c->timeRemaining, -100, 0.1);
  // The stamp is where the next unit's time began: 700 s toward it are already earned (the
  // next frame completes it too).
  EXPECT_NEAR(SecondsOf(stats().LastEnergyTimeSaved()), SecondsOf(SecondsAgo(700)), 1);
  EXPECT_EQ(c->EnergyRemainText->text, "3 x");  // the label follows every unit gained
  // The two units held at start are lit when the map opens; the one gained lights its slot.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false}));

  tw_.Frames(1);
  EXPECT_EQ(stats().Energy(), 4);
  EXPECT_NEAR(c->timeRemaining, 500, 0.1);
  EXPECT_EQ(c->timeText->text, "08:20");
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(SavedEnergyAttribute("Energy"), "4");
  EXPECT_EQ(c->EnergyRemainText->text, "4 x");
  // The next start measures from that stamp: the 100 s toward the fifth unit are not lost.
  EXPECT_NEAR(SecondsOf(stats().LastEnergyTimeSaved()), SecondsOf(SecondsAgo(100)), 1);

  tw_.Frames(1);  // the remainder is positive now: no more units from the absence
  EXPECT_EQ(stats().Energy(), 4);
}

TEST_F(EnergyTest, TheLastSlotFillsTheBarAndStopsTheCountdown) {
  stats().SetEnergy(4);
  stats().SetLastEnergyTimeSaved(SecondsAgo(1000));
  tw_.AdvanceUtc(0.25);  // the stamp keeps whole seconds; the clock does not
  EnergyController* c = Map({600, 600, 600, 600, 900});
  tw_.Frames(1);
  EXPECT_EQ(stats().Energy(), 5);
  EXPECT_EQ(c->timeText->text, "00:00");
  EXPECT_FLOAT_EQ(c->timeRemaining, 900);  // no remainder carried past the cap
  EXPECT_EQ(c->EnergyRemainText->text, "5 x");
  tw_.Frames(3);
  EXPECT_EQ(stats().Energy(), 5);
}

TEST_F(EnergyTest, ALongAbsenceFillsTheBarOneUnitPerFrame) {
  stats().SetEnergy(0);
  // Exactly five slots of 600 s. The sixth frame is there to show that the count stays at 5.
  stats().SetLastEnergyTimeSaved(SecondsAgo(3000));
  Map();
  std::vector<int> energy;
  for (int i = 0; i < 6; ++i) {
    tw_.Frames(1);
    energy.push_back(stats().Energy());
  }
  EXPECT_EQ(energy, (std::vector<int>{1, 2, 3, 4, 5, 5}));
  EXPECT_EQ(Shown(), (std::vector<bool>(5, true)));
}

TEST_F(EnergyTest, OnTheOpenMapTheCountdownRunsOnFrameTime) {
  stats().SetEnergy(3);
  stats().SetLastEnergyTimeSaved(Now());
  EnergyController* c = Map({10, 10, 10, 10, 10});
  tw_.Frames(1);
  EXPECT_EQ(c->EnergyRemainText->text, "3 x");
  EXPECT_EQ(c->timeText->text, "00:10");  // 9.98 s left reads as a whole second up
  tw_.Seconds(9.5);
  EXPECT_EQ(stats().Energy(), 3);
  // One frame and 9.5 s have passed, so about 0.48 s is left, and the label rounds it up to 1.
  EXPECT_EQ(c->timeText->text, "00:01");
  tw_.Seconds(1);
  EXPECT_EQ(stats().Energy(), 4);
  EXPECT_NEAR(c->timeRemaining, 9.5, 0.1);  // the frame's overshoot went into the next slot
}

TEST_F(EnergyTest, AStampAheadOfTheClockRestartsTheSlotFromNow) {
  // The clock was moved back an hour after the last unit was saved.
  stats().SetEnergy(2);
  // Taken as a plain difference, this absence would be -3600 s and would stretch the countdown to
  // 4200 s instead of 600.
  stats().SetLastEnergyTimeSaved(Now() + std::chrono::seconds(3600));
  EnergyController* c = Map();
  tw_.Frames(1);
  EXPECT_EQ(stats().Energy(), 2);  // nothing handed out for the missing hour
  EXPECT_NEAR(c->timeRemaining, 600, 0.1);
  EXPECT_EQ(stats().LastEnergyTimeSaved(), Now());
  EXPECT_TRUE(tw_.log().Contains(log::Level::Warn, "ahead of the clock"));

  // The map is left and opened again after ten minutes away: the absence counts.
  world().DestroyImmediate(&c->gameObject());
  // The absence counts only because the stamp was reset to the current time. Had it stayed an hour
  // ahead, 601 s would not catch up with it and no unit would come.
  tw_.AdvanceUtc(601);
  Map();
  tw_.Frames(1);
  EXPECT_EQ(stats().Energy(), 3);
}

TEST_F(EnergyTest, AFullBarKeepsItsOfflineTimeUntilTheClockRuns) {
  stats().SetEnergy(5);
  stats().SetLastEnergyTimeSaved(SecondsAgo(700));
  // While the bar is full the countdown rests at zero and the 700 s are held back. Spending a unit
  // frees them: 600 - 700 is below zero, so the unit comes back on the next frame.
  EnergyController* c = Map();
  tw_.Frames(2);
  EXPECT_EQ(c->timeText->text, "00:00");
  c->Consume();  // a unit spent on the map itself: the stamp stays, the slot restarts
  EXPECT_EQ(stats().Energy(), 4);
  EXPECT_EQ(stats().LastEnergyTimeSaved(), SecondsAgo(700));
  EXPECT_FLOAT_EQ(c->timeRemaining, 600);
  tw_.Frames(1);  // the 700 s measured at start are applied now
  EXPECT_EQ(stats().Energy(), 5);
}

TEST_F(EnergyTest, ConsumeAndTheOneUnitReward) {
  stats().SetEnergy(3);
  stats().SetLastEnergyTimeSaved(Now());
  EnergyController* c = Map({100, 200, 300, 400, 500});
  tw_.Frames(1);
  for (GameObject* b : bars_)
    b->SetActive(true);
  const DateTime stamp = stats().LastEnergyTimeSaved();

  const float running = c->timeRemaining;
  c->Consume();
  EXPECT_EQ(stats().Energy(), 2);
  EXPECT_FALSE(bars_[2]->activeSelf());
  // Below the cap a spent unit leaves the running countdown and the stamp alone.
  EXPECT_FLOAT_EQ(c->timeRemaining, running);
  EXPECT_EQ(stats().LastEnergyTimeSaved(), stamp);
  EXPECT_EQ(c->EnergyRemainText->text, "2 x");

  stats().SetEnergy(0);
  c->Consume();  // nothing to spend
  EXPECT_EQ(stats().Energy(), 0);

  for (GameObject* b : bars_)
    b->SetActive(false);
  c->AddOneEnergy();
  c->AddOneEnergy();
  EXPECT_EQ(stats().Energy(), 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(c->EnergyRemainText->text, "2 x");  // the label keeps its form
  EXPECT_FLOAT_EQ(c->timeRemaining, running);

  stats().SetEnergy(5);
  c->AddOneEnergy();
  EXPECT_EQ(stats().Energy(), 5);
  EXPECT_EQ(c->EnergyRemainText->text, "5 x");

  // From full, a spent unit starts the emptied slot's countdown.
  c->Consume();
  EXPECT_FLOAT_EQ(c->timeRemaining, 500);
}

TEST_F(EnergyTest, AfterARefillEveryBoltIsLitAsTheLabelSays) {
  stats().SetEnergy(1);
  stats().SetLastEnergyTimeSaved(Now());
  EnergyController* c = Map();
  tw_.Frames(1);
  ASSERT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
  stats().SetEnergy(MyConstants::MaxEnergyCount);  // the refill's purchase
  RestoreEnergy::OnUpdateUI.Raise();
  EXPECT_EQ(c->EnergyRemainText->text, "5 x");
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true, true}));
}

// Three slots have indexes 0 to 2, but 4 units ask for index 4. The error is logged and the 5000 s
// away give nothing.
TEST_F(EnergyTest, TooFewSlotsAreReportedAndTheClockStaysStill) {
  stats().SetEnergy(4);
  stats().SetLastEnergyTimeSaved(SecondsAgo(5000));
  Map({600, 600, 600});
  tw_.Frames(2);
  EXPECT_EQ(stats().Energy(), 4);
  EXPECT_TRUE(tw_.log().Contains(log::Level::Error, "no energy slot 4"));
}

class RestoreEnergyTest : public EnergyTest {
 protected:
  // The panel is a separate root object and starts hidden, so closing the popup and opening the
  // panel can be checked independently.
  RestoreEnergy* Popup() {
    GameObject* g = world().CreateObject("RefillPopup");
    auto* r = g->AddComponent<RestoreEnergy>();
    r->OutOfGemPanel = world().CreateObject("OutOfGems");
    r->OutOfGemPanel->SetActive(false);
    return r;
  }
};

TEST_F(RestoreEnergyTest, FiftyGemsFillTheBarAndCloseThePopup) {
  stats().SetEnergy(1);
  // Exactly the price, so the refill must accept equality and leave 0 gems.
  stats().SetGems(50);
  const DateTime stamp = SecondsAgo(30);
  stats().SetLastEnergyTimeSaved(stamp);
  EnergyController* c = Map();
  RestoreEnergy* r = Popup();
  tw_.Frames(1);
  EXPECT_EQ(c->EnergyRemainText->text, "1 x");
  int raised = 0;
  Subscription s = RestoreEnergy::OnUpdateUI.Subscribe([&] { ++raised; });

  r->RestoreCompleteEnergy();
  EXPECT_EQ(stats().Gems(), 0);
  EXPECT_EQ(stats().Energy(), 5);
  EXPECT_EQ(SavedEnergyAttribute("Gems"), "0");
  EXPECT_EQ(SavedEnergyAttribute("Energy"), "5");
  // No frame has run since the refill, so the label must have been updated during the call, from 1
  // to 5.
  EXPECT_EQ(c->EnergyRemainText->text, "5 x");
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(r->gameObject().activeSelf());
  EXPECT_FALSE(r->OutOfGemPanel->activeSelf());
  EXPECT_EQ(stats().LastEnergyTimeSaved(), stamp);
}

TEST_F(RestoreEnergyTest, FewerGemsOpenTheOutOfGemsPopupAndChangeNothing) {
  stats().SetEnergy(1);
  stats().SetGems(49);
  RestoreEnergy* r = Popup();
  r->RestoreCompleteEnergy();
  EXPECT_EQ(stats().Gems(), 49);
  EXPECT_EQ(stats().Energy(), 1);
  EXPECT_TRUE(r->OutOfGemPanel->activeSelf());
  EXPECT_TRUE(r->gameObject().activeSelf());
}

TEST_F(EnergyTest, RealTimerAddsTheTimeAwayToTheNextFrameOnly) {
  world().CreateObject("RealTimer")->AddComponent<RealTimerController>();
  ASSERT_NE(Singleton<RealTimerController>::Instance(), nullptr);
  tw_.Frames(1);
  EXPECT_TRUE(RealTimerController::bInit);
  EXPECT_FLOAT_EQ(RealTimerController::deltaTime, TestWorld::kStep);
  world().DeliverApplicationPause(true);
  // Only the wall clock moves here; no frame is stepped, so the 42.5 s can reach deltaTime only
  // through the pause and resume calls.
  tw_.AdvanceUtc(42.5);
  world().DeliverApplicationPause(false);
  tw_.Frames(1);
  EXPECT_NEAR(RealTimerController::deltaTime, 42.5 + TestWorld::kStep, 1e-3);
  // A second frame shows that the time away is used up once and not added again.
  tw_.Frames(1);
  EXPECT_FLOAT_EQ(RealTimerController::deltaTime, TestWorld::kStep);
}

struct SlotCase {
  const char* label;
  const char* bars;
  const char* expected;
};

TEST(EnergyContentCheck, ShippedContentPassesAndShortBarsAreReported) {
  std::string shipped;
  EXPECT_TRUE(CheckEnergyContent(ContentFolder(), shipped)) << shipped;
  for (SlotCase c :
       {SlotCase{"four slots", "[1, 2, 3, 4]",
                 "field 'EnergyBars': needs at least 5 energy slots, has 4"},
        SlotCase{"none", "[]", "field 'EnergyBars': needs at least 5 energy slots, has 0"},
        SlotCase{"an empty slot", "[1, 2, null, 4, 5]",
                 "field 'EnergyBars': entry 2 names no energy slot"}}) {
    // Each case gets a new folder, so a file from an earlier case cannot cause the error.
    TempDir dir;
    std::filesystem::create_directories(dir.File("scenes"));
    // The component sits on a child object so that the message has to give the full path
    // Canvas/TopBar. The entry number it reports counts from 0, so the null in third place is
    // entry 2.
    const std::string text = std::string(R"({"objects": [{"name": "Canvas", "children": [
        {"name": "TopBar", "components": [{"type": "EnergyController", "fields": {
          "EnergyBars": )") + c.bars +
                             "}}]}]}]}";
    ASSERT_TRUE(files::WriteAllAtomic(dir.File("scenes/SelectionScreen.json"), text));
    std::string error;
    ASSERT_FALSE(CheckEnergyContent(dir.path(), error)) << c.label;
    EXPECT_NE(error.find("content/scenes/SelectionScreen.json: object 'Canvas/TopBar': "
                         "component EnergyController: "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ks::test
