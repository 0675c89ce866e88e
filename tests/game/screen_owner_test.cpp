// The owner of the screen: stacked popups share one dimmer and the newest is drawn on top, a
// popup on its way out takes no more taps, what opens by itself waits until nothing is up and
// no press is under way, and covers are named until they go.
#include "game/screen_owner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/popup_animation.h"
#include "game/ui_handler.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"
#include "test_world.h"

namespace ks {
namespace {

class Screen : public UIHandler {
  KS_COMPONENT(Screen)
};

class ScreenOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presentation::Install(w);
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    screen = canvas->AddComponent<Screen>();
    canvas->AddComponent<PopupAnimation>();
    for (const char* name : {"Quit", "Rate"}) {
      GameObject* layer = w.CreateObject(std::string(name) + "Layer", canvas);
      layer->AddComponent<RectTransform>();
      Image* dim = layer->AddComponent<Image>();
      dim->SetEnabled(false);
      dims.push_back(dim);
      GameObject* popup = w.CreateObject(std::string(name) + "Popup", layer);
      popup->AddComponent<RectTransform>()->sizeDelta = {400, 300};
      popup->AddComponent<Image>();
      GameObject* yes = w.CreateObject("YesButton", popup);
      yes->AddComponent<RectTransform>()->sizeDelta = {100, 60};
      yes->AddComponent<Image>();
      yes->AddComponent<Button>();
      popup->SetActive(false);
      popups.push_back(popup);
    }
    tw.Frames(1);
  }
  ScreenOwner& owner() { return ScreenOwner::Of(w); }

  test::TestWorld tw;
  World& w = tw.world();
  Screen* screen = nullptr;
  std::vector<Image*> dims;
  std::vector<GameObject*> popups;
};

TEST_F(ScreenOwnerTest, StackedPopupsShareOneDimmerAndTheNewestIsDrawnOnTop) {
  screen->MoveIn(popups[1]);  // the rating prompt's layer comes later in the canvas
  tw.Frames(1);
  screen->MoveIn(popups[0]);
  tw.Frames(1);
  EXPECT_FALSE(dims[1]->enabled());
  EXPECT_TRUE(dims[0]->enabled());
  EXPECT_GT(popups[0]->transform().parent()->GetSiblingIndex(),
            popups[1]->transform().parent()->GetSiblingIndex())
      << "the newest popup's layer is drawn after the other";
  EXPECT_EQ(owner().OpenPopups(), (std::vector<GameObject*>{popups[1], popups[0]}));
  // The top one leaves: it takes no more taps at once, and the one under has the dimmer again.
  screen->MoveOut(popups[0]);
  EXPECT_FALSE(popups[0]->GetComponent<Image>()->raycastTarget);
  EXPECT_FALSE(dims[0]->raycastTarget);
  EXPECT_TRUE(dims[1]->enabled());
  EXPECT_FALSE(dims[0]->enabled());
  EXPECT_EQ(owner().OpenPopups(), std::vector<GameObject*>{popups[1]});
  tw.Seconds(1.2);
  EXPECT_FALSE(popups[0]->activeSelf());
  // Parked, its controls take taps again for the next time it shows.
  EXPECT_TRUE(popups[0]->GetComponent<Image>()->raycastTarget);
  EXPECT_TRUE(dims[0]->raycastTarget);
}

TEST_F(ScreenOwnerTest, WhatOpensByItselfWaitsForThePopupAndThePressAndRunsInTurn) {
  std::vector<std::string> opened;
  owner().WhenFree(screen, [&] { opened.push_back("at once"); });
  EXPECT_EQ(opened, std::vector<std::string>{"at once"});
  screen->MoveIn(popups[0]);
  owner().WhenFree(screen, [&] { opened.push_back("prompt"); });
  owner().WhenFree(screen, [&] { opened.push_back("update"); });
  tw.Seconds(2);
  EXPECT_EQ(opened.size(), 1u);
  screen->MoveOut(popups[0]);
  tw.Seconds(0.5);
  EXPECT_EQ(opened.size(), 1u) << "not over a popup still leaving";
  tw.PressAt({5, 5});
  tw.Seconds(1);
  EXPECT_EQ(opened.size(), 1u) << "not under a press";
  tw.ReleaseAt({5, 5});
  tw.Frames(1);
  EXPECT_EQ(opened, (std::vector<std::string>{"at once", "prompt"}));
  tw.Frames(1);
  EXPECT_EQ(opened, (std::vector<std::string>{"at once", "prompt", "update"}));
  // A cover holds them as a popup does; an opener whose owner is gone is dropped.
  int key = 0;
  owner().Cover(&key, "an ad card");
  EXPECT_TRUE(owner().Covered());
  EXPECT_EQ(owner().CoveredBy(), "an ad card");
  GameObject* gone = w.CreateObject("Gone");
  owner().WhenFree(gone->AddComponent<Screen>(), [&] { opened.push_back("gone"); });
  w.Destroy(gone);
  tw.Frames(2);
  owner().Uncover(&key);
  tw.Frames(2);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(owner().Waiting(), 0u);
}

TEST_F(ScreenOwnerTest, TheFocusGoesToTheMainActionAndBack) {
  GameObject* behind = w.CreateObject("UpgradeButton", &screen->gameObject());
  behind->AddComponent<RectTransform>()->sizeDelta = {100, 60};
  behind->AddComponent<Image>();
  auto* upgrade = behind->AddComponent<Button>();
  behind->transform().SetAsFirstSibling();
  FocusNavigator& focus = FocusNavigator::Of(w);
  focus.Focus(upgrade);
  screen->MoveIn(popups[0]);
  Selectable* yes = popups[0]->transform().GetChild(0)->gameObject().GetComponent<Button>();
  EXPECT_EQ(ScreenOwner::MainActionOf(*popups[0]), yes);
  EXPECT_EQ(focus.wanted(), yes) << "Enter no longer reaches the card behind";
  tw.Seconds(1);
  EXPECT_EQ(focus.focused(), yes);
  screen->MoveOut(popups[0]);
  tw.Seconds(1.2);
  EXPECT_EQ(focus.focused(), upgrade);
}

}  // namespace
}  // namespace ks
