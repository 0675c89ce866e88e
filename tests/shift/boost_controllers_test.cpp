// The cupcake and dazzler buttons of the kitchen HUD, on seated customers of the test kitchen.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "platform/base/log.h"
#include "platform/core/singleton.h"
#include "platform/presentation/particles.h"
#include "shift/cupcake_boost_controller.h"
#include "shift/dazzler_boost_controller.h"

namespace ks::test {
namespace {

// Seats real customers first, then the tests overwrite patience and boost counts directly and tap
// the HUD, so each expectation compares the state before and after a tap.
class BoostButtonsTest : public HudTest {
 protected:
  /// A customer tier whose customers wait long; `seated` of them in the restaurant.
  void OpenWithCustomers(size_t seated) {
    Open(MakeTier(Tiers::Type::Customer, 50, 6), 60, {1});
    stats().SetBoostCount(BoostKind::CupCake, 3);
    stats().SetBoostCount(BoostKind::Dazzler, 2);
    // The counts are written straight into the stats after Open has already run a frame, so the
    // HUD is asked to redraw with them.
    hud_gp_->UpdateUI();
    // Being in the list is not enough, since a customer is listed before sitting down. At 60
    // frames a second the wait gives up after 1800 frames.
    ASSERT_TRUE(RunUntil(
        [&] {
          size_t n = 0;
          for (auto& c : cc_->CustomersInsideList)
            n += c && c->isOnSeat;
          return n >= seated;
        },
        30));
  }
  // Uses at(), so an index beyond the customers present throws instead of reading past the list.
  Customer* Inside(size_t i) { return cc_->CustomersInsideList.at(i).get(); }
  DazzlerBoostController* Dazzler() { return Singleton<DazzlerBoostController>::Instance(); }
};

TEST_F(BoostButtonsTest, DazzlerFreezesPatienceForTenSecondsAndLocksItsButton) {
  OpenWithCustomers(1);
  Customer* c = Inside(0);
  c->currentPatience = 0.31f * c->patience;
  // One frame runs with the new patience before the bar is sampled as the reference value.
  tw_.Frames(1);
  const float fill = c->PatienceBarFill();
  TapHud("TopBar/DazzlerButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::Dazzler), 1);
  EXPECT_EQ(TextOf("TopBar/DazzlerButton/Qty"), "1");
  EXPECT_TRUE(LevelManager::Instance->isDazzlerUsed);
  Button* button = Hud("TopBar/DazzlerButton")->GetComponent<Button>();
  EXPECT_FALSE(button->interactable);
  TapHud("TopBar/DazzlerButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::Dazzler), 1) << "locked while it runs";
  // Stops just short of the ten seconds, where the bar and the patience must still hold their
  // values from before the tap.
  tw_.Seconds(9.8);
  EXPECT_NEAR(c->PatienceBarFill(), fill, 0.01f);
  EXPECT_NEAR(c->currentPatience, 0.31f * c->patience, 0.02f);
  // Brings the total to 11.3 seconds, about 1.3 past the end of the freeze. That leaves room for
  // the loss of more than 1.0 expected below.
  tw_.Seconds(1.5);
  EXPECT_FALSE(Dazzler()->isDazzlerActive);
  EXPECT_TRUE(button->interactable);
  EXPECT_LT(c->currentPatience, 0.31f * c->patience - 1.0f) << "falls again";
}

TEST_F(BoostButtonsTest, DazzlerWithNoneLeftDoesNothing) {
  OpenWithCustomers(1);
  stats().SetBoostCount(BoostKind::Dazzler, 0);
  TapHud("TopBar/DazzlerButton");
  EXPECT_FALSE(Dazzler()->isDazzlerActive);
  EXPECT_EQ(stats().BoostCount(BoostKind::Dazzler), 0);
}

TEST_F(BoostButtonsTest, CupcakeIsRefusedWhileTheDazzlerRuns) {
  OpenWithCustomers(1);
  TapHud("TopBar/DazzlerButton");
  Customer* c = Inside(0);
  c->currentPatience = 1;
  TapHud("TopBar/CupcakeButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::CupCake), 3);
  // An exact comparison works here because the running dazzler stops the drain; the other cupcake
  // tests need a tolerance.
  EXPECT_FLOAT_EQ(c->currentPatience, 1);
}

TEST_F(BoostButtonsTest, CupcakeRefillsTheFirstOfTheLeastPatient) {
  OpenWithCustomers(3);
  Inside(0)->currentPatience = 12;
  // Customers 1 and 2 tie at 4, so the refill must go to the earlier one in the list, and customer
  // 2 must stay near 4.
  Inside(1)->currentPatience = 4;
  Inside(2)->currentPatience = 4;
  // Starts at a value no count can have, so a notification that never arrives cannot pass for one.
  int shown = -1;
  auto ui = CupCakeBoostController::OnUpdateUI.Subscribe([&](int n) { shown = n; });
  // The kitchen's sparkles, which play over the customer who gets the cupcake.
  GameObject* fx = world().CreateObject("CupcakeFX");
  auto* sparkles = fx->AddComponent<ParticleSystem>();
  // With automatic play off, the IsPlaying check below can only be met by the cupcake starting the
  // effect.
  sparkles->playOnAwake = false;
  sparkles->emitter.name = "CupcakeSparkle";
  world().FindObjectOfType<CupCakeBoostController>()->effect = Ref<ParticleSystem>(sparkles);
  log::Capture lines;
  TapHud("TopBar/CupcakeButton");
  EXPECT_EQ(lines.Count(log::Level::Error), 0u) << "a cupcake is normal play, not an error";
  // The tap's frame drains everyone a little after the refill.
  EXPECT_NEAR(Inside(1)->currentPatience, Inside(1)->patience, 0.05f);
  EXPECT_NEAR(Inside(2)->currentPatience, 4, 0.05f);
  EXPECT_NEAR(Inside(0)->currentPatience, 12, 0.05f);
  EXPECT_EQ(stats().BoostCount(BoostKind::CupCake), 2);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(TextOf("TopBar/CupcakeButton/Qty"), "2");
  EXPECT_TRUE(sparkles->IsPlaying());
  EXPECT_NEAR(fx->transform().position().x, Inside(1)->transform().position().x, 0.01f)
      << "over the refilled customer";
  // The achievement constant counts from 1 and the list from 0, hence the subtraction.
  EXPECT_EQ(data().achievement.at(MyConstants::SweetVictory - 1).CurrentCount(), 1);
}

TEST_F(BoostButtonsTest, CupcakeWithNobodyInTheRestaurantKeepsItsCount) {
  Open(MakeTier(Tiers::Type::Customer, 50, 6), 60, {1});
  stats().SetBoostCount(BoostKind::CupCake, 3);
  // Open runs a single frame, too short for anyone to come in; this makes sure of it before the
  // tap.
  ASSERT_TRUE(cc_->CustomersInsideList.empty());
  TapHud("TopBar/CupcakeButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::CupCake), 3);
}

TEST_F(BoostButtonsTest, CupcakeWithNoneLeftDoesNothing) {
  OpenWithCustomers(1);
  stats().SetBoostCount(BoostKind::CupCake, 0);
  Inside(0)->currentPatience = 2;
  TapHud("TopBar/CupcakeButton");
  EXPECT_EQ(stats().BoostCount(BoostKind::CupCake), 0);
  // Patience may only have drained from 2 since it was set, so an upper bound is enough to rule
  // out a refill.
  EXPECT_LT(Inside(0)->currentPatience, 2.01f);
}

}  // namespace
}  // namespace ks::test
