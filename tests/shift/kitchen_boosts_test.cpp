// The pre-shift boosts in the kitchen: the HUD's inventory row shows those that came along as
// on and locked, and the kitchen's boost check pays for them.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "meta/boost.h"
#include "platform/core/singleton.h"

namespace ks::test {
namespace {

TEST_F(HudTest, BoostsThatCameAlongShowOnAndLockedAndArePaidPerCheck) {
  stats().SetBoostCount(BoostKind::BurnProofer, 3);
  stats().SetBoostCount(BoostKind::Waiter, 3);
  Choose(MakeTier(Tiers::Type::Customer, 50, 6));
  lm_->isBurnProofer = true;  // chosen on the target popup
  SetOrders(MakeOrders(30, Difficulty::Hard, {1}));
  LoadKitchen();
  ASSERT_NE(Instantiate(world(), std::string_view(kHud)), nullptr);
  tw_.Frames(2);
  hud_gp_ = Singleton<UIHandlerGP>::Instance();
  Toggle* burn = Hud("BoostsOn/BurnProofer")->GetComponent<Toggle>();
  Toggle* waiter = Hud("BoostsOn/Waiter")->GetComponent<Toggle>();
  EXPECT_TRUE(burn->isOn());
  EXPECT_FALSE(burn->interactable);
  EXPECT_FALSE(waiter->isOn());
  EXPECT_TRUE(lm_->isBurnProofer);
  hud_gp_->CheckBoost();
  EXPECT_EQ(stats().BoostCount(BoostKind::BurnProofer), 2);
  EXPECT_EQ(stats().BoostCount(BoostKind::Waiter), 3);
}

// Boosts are chosen before the shift: in the kitchen, those that stayed home cannot be switched
// on, and one that came along is paid once however often the kitchen checks.
TEST_F(HudTest, KitchenBoostsAreFixedAndEachChosenOneIsPaidOncePerShift) {
  stats().SetBoostCount(BoostKind::BurnProofer, 3);
  stats().SetBoostCount(BoostKind::Waiter, 3);
  Tiers t = MakeTier(Tiers::Type::Timer, 50, 60);
  Choose(t);
  lm_->isBurnProofer = true;
  SetOrders(MakeOrders(30, Difficulty::Hard, {1}));
  LoadKitchen();
  ASSERT_NE(Instantiate(world(), std::string_view(kHud)), nullptr);
  tw_.Frames(2);
  hud_gp_ = Singleton<UIHandlerGP>::Instance();
  Toggle* waiter = Hud("BoostsOn/Waiter")->GetComponent<Toggle>();
  EXPECT_TRUE(Shown("BoostsOn/Waiter")) << "shown, with its count";
  EXPECT_FALSE(waiter->interactable);
  TapHud("BoostsOn/Waiter");
  EXPECT_FALSE(waiter->isOn());
  EXPECT_FALSE(lm_->isWaiter) << "a tap mid-shift switches nothing on";

  for (int pause = 0; pause < 2; ++pause) {
    TapHud("TopBar/PauseButton");
    tw_.Seconds(0.6);
    TapHud("PauseLayer/PausePopup/ResumeButton");
    tw_.Seconds(0.6);
  }
  EXPECT_EQ(stats().BoostCount(BoostKind::BurnProofer), 2) << "paid at the first check";
  hud_gp_->CheckBoost();  // the end of the shift
  EXPECT_EQ(stats().BoostCount(BoostKind::BurnProofer), 2) << "and never again in this shift";
  EXPECT_EQ(stats().BoostCount(BoostKind::Waiter), 3);
}

}  // namespace
}  // namespace ks::test
