/*
 * Opens and closes popups through PopupAnimation and checks where they stand, how big they are,
 * what is dimmed behind them and which sounds are asked for. Opening puts a popup off to the left
 * and slides it to x 0; closing shrinks it, then parks it on the left again at its former scale.
 * Canvas popups start from x -1337 and dim the Image on their parent, while the SPR methods use x
 * -15 and a backdrop passed in.
 */
#include "game/popup_animation.h"

#include <gtest/gtest.h>

#include "game/popup_sounds.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"
#include "test_world.h"

namespace ks {
namespace {

class FakeSounds : public Component, public PopupSoundPlayer {
  KS_COMPONENT(FakeSounds)
 public:
  // Keeps the sounds in call order with their unscaled time, so a test can check both the order
  // and the gap between two of them.
  std::vector<std::pair<std::string, double>> played;
  void TapSound() override { played.emplace_back("tap", world().time().unscaledTime); }
  void PopupMoveIn() override { played.emplace_back("popup", world().time().unscaledTime); }
};

class PopupAnimationTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  World& w = tw.world();
  PopupAnimation* anim = nullptr;
  FakeSounds* sounds = nullptr;
  Image* dimmer = nullptr;
  GameObject* popup = nullptr;

  void SetUp() override {
    presentation::Install(w);
    anim = w.CreateObject("PopupAnimation")->AddComponent<PopupAnimation>();
    sounds = w.CreateObject("SoundController")->AddComponent<FakeSounds>();
    GameObject* parent = w.CreateObject("TargetPanel");
    dimmer = parent->AddComponent<Image>();
    dimmer->SetEnabled(false);
    popup = w.CreateObject("TargetPopup", parent);
    // Both coordinates differ from every value the animation sets, so a kept height (80) can be
    // told from a replaced one (-10).
    popup->transform().localPosition = {120, 80, 0};
  }
};

TEST_F(PopupAnimationTest, ATargetPopupAlwaysSlidesInAtMinusTen) {
  popup->tag = "targetPop";
  anim->PopUpMoveIn(popup);
  EXPECT_EQ(popup->transform().localPosition, Vec3(-1337, -10, 0));
  EXPECT_TRUE(dimmer->enabled());
  EXPECT_EQ(anim->localPosY, -10);
  ASSERT_EQ(sounds->played.size(), 2u);
  EXPECT_EQ(sounds->played[0].first, "tap");
  EXPECT_EQ(sounds->played[1].first, "popup");
  EXPECT_TRUE(tw.log().Contains("popUpLocalScale :(1.0, 1.0, 1.0)TargetPopup"));
  tw.Seconds(0.25);
  EXPECT_GT(popup->transform().localPosition.x, -1337);
  tw.Seconds(0.3);
  EXPECT_NEAR(popup->transform().localPosition.x, 0, 1e-3);
  EXPECT_EQ(popup->transform().localPosition.y, -10);
}

TEST_F(PopupAnimationTest, AnOrdinaryPopupKeepsItsHeightAndSlidesInWhilePaused) {
  // With timeScale at 0 scaled time stands still, so the popup arrives only if its slide runs on
  // unscaled time.
  w.time().timeScale = 0;
  anim->PopUpMoveIn(popup);
  EXPECT_EQ(popup->transform().localPosition, Vec3(-1337, 80, 0));
  tw.Seconds(0.6);
  EXPECT_NEAR(popup->transform().localPosition.x, 0, 1e-3);
}

TEST_F(PopupAnimationTest, ClosingShrinksParksAndRestoresTheScale) {
  popup->transform().localScale = {1.2f, 1.2f, 1};
  anim->PopUpMoveIn(popup);
  tw.Seconds(0.6);
  // Drops the two sounds of the opening so that the counts below belong to the close alone.
  sounds->played.clear();
  double start = w.time().unscaledTime;
  anim->StartPopUpScaleOut(popup);
  EXPECT_TRUE(tw.log().Contains("Popup :TargetPopup"));
  // Ease-in-back at 0.5 gives 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0877, so the scale is 1.2 *
  // 1.0877, about 1.305, instead of shrinking yet.
  tw.Seconds(0.5);
  // Half-way through the shrink, which first swells a little (ease-in-back).
  EXPECT_NEAR(popup->transform().localScale.x, 1.2f * (1 + 0.0877f), 0.01f);
  tw.Seconds(0.5);
  EXPECT_EQ(popup->transform().localPosition, Vec3(-1337, 80, 0));
  EXPECT_EQ(popup->transform().localScale, Vec3(1.2f, 1.2f, 1));
  EXPECT_FALSE(dimmer->enabled());
  EXPECT_EQ(tween::Count(popup), 0u);
  ASSERT_EQ(sounds->played.size(), 2u);
  EXPECT_EQ(sounds->played[0].first, "tap");
  EXPECT_EQ(sounds->played[1].first, "popup");
  EXPECT_NEAR(sounds->played[1].second - start, 0.25, 0.02);

  // Opened again, it shows at full size.
  anim->PopUpMoveIn(popup);
  EXPECT_EQ(popup->transform().localScale, Vec3(1.2f, 1.2f, 1));
}

TEST_F(PopupAnimationTest, APopupOpenedDuringAnotherCloseDoesNotLendItsSize) {
  GameObject* other = w.CreateObject("Small", &popup->transform().parent()->gameObject());
  other->transform().localScale = {0.5f, 0.5f, 1};
  anim->StartPopUpScaleOut(popup);
  tw.Seconds(0.3);
  // Opens a half-size popup 0.3 seconds into the other's close. A single remembered scale shared
  // by both would be overwritten with 0.5, and the closing popup would come back at that size.
  anim->PopUpMoveIn(other);
  tw.Seconds(1);
  EXPECT_EQ(popup->transform().localScale, Vec3::One());
}

TEST_F(PopupAnimationTest, WorldSpacePopupsParkAtMinusFifteenAndToggleTheirBackdrop) {
  GameObject* shade = w.CreateObject("Transparent");
  auto* shadeSprite = shade->AddComponent<SpriteRenderer>();
  shadeSprite->SetEnabled(false);
  GameObject* result = w.CreateObject("LevelSuccess");
  result->transform().localPosition = {0, 1.5f, 0};
  anim->PopUpMoveInSPR(result, shade);
  EXPECT_EQ(result->transform().localPosition, Vec3(-15, 1.5f, 0));
  EXPECT_TRUE(shadeSprite->enabled());
  EXPECT_TRUE(tw.log().Contains("Transparent Img Enabled"));
  // Unlike PopUpMoveIn, the SPR variant asks for no sounds.
  EXPECT_TRUE(sounds->played.empty());
  tw.Seconds(0.6);
  EXPECT_NEAR(result->transform().localPosition.x, 0, 1e-3);
  anim->StartPopUpScaleOutSPR(result, shade);
  tw.Seconds(1);
  EXPECT_EQ(result->transform().localPosition, Vec3(-15, 1.5f, 0));
  EXPECT_EQ(result->transform().localScale, Vec3::One());
  EXPECT_FALSE(shadeSprite->enabled());
}

TEST_F(PopupAnimationTest, MissingPopupsAndSoundPlayerAreHarmless) {
  w.Destroy(&sounds->gameObject());
  anim->PopUpMoveIn(nullptr);
  anim->StartPopUpScaleOut(nullptr);
  anim->PopUpMoveIn(popup);
  anim->StartPopUpScaleOut(popup);
  w.Destroy(popup);  // gone while closing
  // Runs past the one-second close, so whatever is due at its end comes up after the popup has
  // been destroyed.
  tw.Seconds(1.2);
  EXPECT_TRUE(tw.log().Contains("PopUpMoveIn: no popup given"));
}

}  // namespace
}  // namespace ks
