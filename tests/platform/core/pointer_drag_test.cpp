// Pointer moves, drags and the mouse wheel: who gets them, when a drag begins, what it takes
// from a tap, and scroll views that follow drags and the wheel within their bounds.
#include "platform/core/pointer_drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/presentation/presentation.h"
#include "platform/presentation/ui.h"
#include "presentation_support.h"
#include "test_world.h"

namespace ks {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;
using test::TapCounter;

/// Writes down every drag and wheel call it gets.
class DragProbe : public Component, public DragHandler, public ScrollHandler {
  KS_COMPONENT(DragProbe)
 public:
  std::vector<std::string> calls;
  Vec2 moved;  // sum of the drag deltas
  PointerDrag last;
  void OnBeginDrag(const PointerDrag& d) override {
    calls.push_back("begin");
    last = d;
  }
  void OnDrag(const PointerDrag& d) override {
    calls.push_back("drag");
    moved = moved + d.delta;
    last = d;
  }
  void OnEndDrag(const PointerDrag& d) override {
    calls.push_back("end");
    last = d;
  }
  void OnScroll(Vec2, Vec2 wheel) override { calls.push_back("wheel " + std::to_string(wheel.y)); }
};

class PointerDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dial = w.CreateObject("Dial");
    probe = dial->AddComponent<DragProbe>();
    knob = w.CreateObject("Knob", dial);
    taps = knob->AddComponent<TapCounter>();
    // Everything on screen is the knob.
    w.SetHitTester([this](Vec2) { return Ref<GameObject>(knob); });
  }
  test::TestWorld tw;
  World& w = tw.world();
  GameObject* dial = nullptr;
  GameObject* knob = nullptr;
  DragProbe* probe = nullptr;
  TapCounter* taps = nullptr;
};

TEST_F(PointerDragTest, ASteadyPressIsATapAndNoDrag) {
  tw.PressAt({100, 100});
  tw.Frames(1);
  EXPECT_TRUE(w.IsPointerHeld());
  tw.MoveAt({102, 101});  // under the engine's threshold: a hand's tremble
  tw.ReleaseAt({102, 101});
  tw.Frames(1);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_EQ(taps->taps, 1);
  EXPECT_FALSE(w.IsPointerHeld());
  EXPECT_EQ(w.PointerPosition(), (Vec2{102, 101}));
}

TEST_F(PointerDragTest, ADragGoesToTheHandlerAboveAndTakesThePressFromTheTappedChild) {
  tw.DragAt({100, 100}, {160, 90}, 3);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
  EXPECT_EQ(probe->moved, (Vec2{60, -10}));  // the first delta counts from the press
  EXPECT_EQ(probe->last.total(), (Vec2{60, -10}));
  EXPECT_EQ(probe->last.pressPosition, (Vec2{100, 100}));
  EXPECT_EQ(taps->downs, 1);
  EXPECT_EQ(taps->ups, 1);  // given up when the drag began
  EXPECT_EQ(taps->taps, 0);
}

TEST_F(PointerDragTest, AReleaseAwayFromTheLastMoveEndsTheDragWhereItWasLetGo) {
  tw.PressAt({100, 100});
  tw.MoveAt({110, 100});
  tw.ReleaseAt({130, 100});
  tw.Frames(1);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_EQ(probe->moved, (Vec2{30, 0}));
  EXPECT_EQ(probe->last.position, (Vec2{130, 100}));
}

TEST_F(PointerDragTest, MovesWithoutAPressAndPressesOnNothingDragNothing) {
  tw.MoveAt({50, 50});
  tw.MoveAt({250, 50});
  tw.Frames(1);
  EXPECT_EQ(w.PointerPosition(), (Vec2{250, 50}));
  w.SetHitTester([](Vec2) { return Ref<GameObject>(); });
  tw.DragAt({0, 0}, {300, 0});
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(PointerDragTest, TheWheelGoesToTheHandlerAboveWhatIsUnderThePointer) {
  tw.ScrollAt({10, 10}, {0, -2});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"wheel -2.000000"}));
  probe->SetEnabled(false);
  tw.ScrollAt({10, 10}, {0, 1});
  EXPECT_EQ(probe->calls.size(), 1u);
}

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presentation::Install(w);
    InstallPointerHitTest(w);
    canvas = MakeCanvas(w);
    view = MakeRect(w, "Map", &canvas->gameObject(), {0, 0}, {400, 200});
    view->gameObject().AddComponent<RectMask2D>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    content = MakeRect(w, "Content", &view->gameObject(), {0, 0}, {1200, 600});
    scroll->content = content;
    scroll->SetNormalizedPosition({0, 0.5f});
    // The map's picture and a pin on it.
    MakeImage(w, "Picture", &content->gameObject(), {0, 0}, {1200, 600});
    pin = MakeImage(w, "Pin", &content->gameObject(), {-500, 0}, {80, 80})
              ->gameObject()
              .AddComponent<Button>();
    pin->onClick.AddListener([this] { ++clicks; });
    tw.Frames(1);
  }
  Vec2 Pos() const { return scroll->normalizedPosition(); }

  test::TestWorld tw;
  World& w = tw.world();
  Canvas* canvas = nullptr;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  Button* pin = nullptr;
  int clicks = 0;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentWithThePointerWithinItsBounds) {
  const Vec3 before = content->transform().position();
  tw.DragAt({900, 500}, {800, 540});  // left and up, on the map's picture
  const Vec3 after = content->transform().position();
  EXPECT_NEAR(after.x - before.x, -100, 1e-3);
  EXPECT_NEAR(after.y - before.y, 40, 1e-3);
  EXPECT_NEAR(Pos().x, 100.0 / 800, 1e-4);
  EXPECT_NEAR(Pos().y, 0.5 - 40.0 / 400, 1e-4);  // dragged up: what lies below shows

  tw.DragAt({900, 500}, {-3000, 3000});  // far beyond the right and bottom ends
  EXPECT_NEAR(Pos().x, 1, 1e-4);
  EXPECT_NEAR(Pos().y, 0, 1e-4);
  tw.DragAt({900, 500}, {5000, -5000});
  EXPECT_NEAR(Pos().x, 0, 1e-4);
  EXPECT_NEAR(Pos().y, 1, 1e-4);
}

TEST_F(ScrollViewTest, AScrollViewDraggedFromAPinMovesAndThePinIsNotTapped) {
  const Rect r = pin->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  tw.TapAt(at);
  EXPECT_EQ(clicks, 1);
  const float x = Pos().x;
  tw.DragAt(at, at + Vec2{-60, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(Pos().x, x);
  EXPECT_FALSE(pin->IsPressed());
}

TEST_F(ScrollViewTest, TheWheelMovesTheContentANotchAtATime) {
  scroll->SetNormalizedPosition({0.5f, 0.5f});
  tw.ScrollAt({960, 540}, {0, 1});  // away from the player: what lies above comes into view
  EXPECT_NEAR(Pos().y, 0.5 + 60.0 / 400, 1e-4);
  tw.ScrollAt({960, 540}, {0, -1});
  EXPECT_NEAR(Pos().y, 0.5, 1e-4);
  tw.ScrollAt({960, 540}, {2, 0});  // sideways: what lies right
  EXPECT_NEAR(Pos().x, 0.5 + 120.0 / 800, 1e-4);

  scroll->vertical = false;  // a map that only scrolls sideways takes the wheel sideways
  scroll->SetNormalizedPosition({0.5f, 0.5f});
  tw.ScrollAt({960, 540}, {0, -1});
  EXPECT_NEAR(Pos().x, 0.5 + 60.0 / 800, 1e-4);
  EXPECT_NEAR(Pos().y, 0.5, 1e-4);
  tw.ScrollAt({100, 100}, {0, -1});  // off the view: nothing
  EXPECT_NEAR(Pos().x, 0.5 + 60.0 / 800, 1e-4);
}

}  // namespace
}  // namespace ks
