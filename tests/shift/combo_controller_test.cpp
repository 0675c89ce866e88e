/*
 * Checks how plates served close together are counted into one combo, reported and paid. A test
 * loads a kitchen, raises OnComboExecute once for each plate and lets frames run until the
 * controller's time window closes. The result comes back through OnComboAchievementEvent, whose
 * reports Serve collects with their times, and through the coins in the level manager and the bars
 * of the meter.
 */
#include "shift/combo_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shift_fixture.h"

namespace ks::test {
namespace {

using ComboControllerTest = ShiftTest;

// Serves plates at the given game times (from the kitchen's start) and returns the combos
// reported (non-zero ids) with the time of each report.
std::vector<std::pair<int, float>> Serve(TestWorld& tw, World& w, std::vector<float> times,
                                         float until) {
  std::vector<std::pair<int, float>> combos;
  auto token = ComboController::OnComboAchievementEvent.Subscribe([&](int id) {
    if (id != 0) combos.emplace_back(id, w.time().time);
  });
  const float start = w.time().time;
  size_t next = 0;
  while (w.time().time - start < until) {
    // The small tolerance keeps a plate from slipping a frame when the float difference falls just
    // short of its time. Plates that are due together are all served before the next frame.
    while (next < times.size() && w.time().time - start >= times[next] - 1e-4f) {
      OrderServingEvents::OnComboExecute.Raise();
      ++next;
    }
    tw.Frames(1);
  }
  for (auto& c : combos)
    c.second -= start;
  return combos;
}

TEST_F(ComboControllerTest, WindowsAtTheListedServeTimes) {
  struct Case {
    bool easy;
    std::vector<float> times;
    std::vector<int> combos;
    int coins;
  };
  // With the 2 second window, plates at 0, 0.5 and 1.9 make one combo of 3. Plates at 0, 1, 2.5
  // and 3 fall into two windows, 0 to 2 and 2.5 to 4.5, and give two unpaid pairs. The easy window
  // of 4 seconds holds the same four plates together. Seven quick plates are reported as 5.
  for (const Case& k :
       {Case{false, {0.0f, 0.5f, 1.9f}, {3}, 10}, Case{false, {0.0f, 1.0f, 2.5f, 3.0f}, {2, 2}, 0},
        Case{true, {0.0f, 1.0f, 2.5f, 3.0f}, {4}, 10},
        Case{false, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {5}, 15}}) {
    Choose(MakeTier(Tiers::Type::Timer, 100, 300));
    lm_->isEasyCombo = k.easy;
    SetOrders(MakeOrders(60, Difficulty::Easy, {1}));
    LoadKitchen();
    tw_.Frames(1);
    auto* combo = world().FindObjectOfType<ComboController>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ComboDuration(), k.easy ? 4.0f : 2.0f);
    auto combos = Serve(tw_, world(), k.times, 6);
    std::vector<int> ids;
    for (auto& c : combos)
      ids.push_back(c.first);
    EXPECT_EQ(ids, k.combos) << "plate at " << k.times.back();
    EXPECT_EQ(lm_->ComboCoins, k.coins);
    if (k.times.size() == 3) {
      ASSERT_EQ(combos.size(), 1u);
      EXPECT_NEAR(combos[0].second, 2.0, 0.05);  // closes about 2 s after the first plate
    }
  }
}

TEST_F(ComboControllerTest, SevenPlatesLightFiveBars) {
  Choose(MakeTier(Tiers::Type::Timer, 100, 300));
  SetOrders(MakeOrders(60, Difficulty::Easy, {1}));
  LoadKitchen();
  tw_.Frames(1);
  auto* combo = world().FindObjectOfType<ComboController>();
  // The meter's multiplier counts the plates with the bars.
  GameObject* count = world().CreateObject("ComboCount");
  combo->countText = Ref<Text>(count->AddComponent<Text>());
  OrderServingEvents::OnComboExecute.Raise();
  OrderServingEvents::OnComboExecute.Raise();
  EXPECT_EQ(combo->countText->text, "x2");
  for (int i = 0; i < 5; ++i)
    OrderServingEvents::OnComboExecute.Raise();
  EXPECT_EQ(combo->ComboCount(), 5);
  EXPECT_EQ(combo->countText->text, "x5") << "no multiplier past the fifth bar";
  int shown = 0;
  for (auto& bar : combo->bars)
    shown += bar->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 5);
  // One second is half of the 2 second window, so the circle stands at 0.5. The further 1.1
  // seconds pass its end, and the meter is cleared.
  tw_.Seconds(1);
  EXPECT_NEAR(combo->circleImage->fillAmount(), 0.5f, 0.02f);
  tw_.Seconds(1.1);
  EXPECT_EQ(combo->ComboCount(), 0);
  EXPECT_EQ(combo->circleImage->fillAmount(), 0.0f);
  for (auto& bar : combo->bars)
    EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(combo->countText->text, "") << "an idle meter shows no multiplier";
}

}  // namespace
}  // namespace ks::test
