// The interface's keyboard focus, headless: reading order, covered controls, presses, Esc, and
// the ring's coming and going; and the accessibility settings' effect on motion.
#include "platform/presentation/ui_focus.h"

#include <gtest/gtest.h>

#include "platform/core/key_input.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/tween.h"
#include "presentation_support.h"
#include "test_world.h"

namespace ks {
namespace {

using test::MakeCanvas;
using test::MakeImage;

// A world with the presentation installed and one canvas to put controls on. The tests press keys
// through Key and read the result from the navigator as the name of the focused object.
class FocusTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  // Bound to tw's world, so tw must be declared first.
  World& w = tw.world();
  Canvas* canvas = nullptr;
  void SetUp() override {
    presentation::Install(w);
    canvas = MakeCanvas(w);
  }
  FocusNavigator& focus() { return FocusNavigator::Of(w); }

  // Adds a 200 by 100 button centred on the given point of the canvas. The listener keeps the
  // clicks pointer, so the counter must outlive every frame that could press the button; with null
  // no listener is added.
  Button* MakeButton(const char* name, Vec2 at, int* clicks = nullptr) {
    Image* image = MakeImage(w, name, &canvas->gameObject(), at, {200, 100});
    auto* b = image->gameObject().AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  /// A key pressed for one frame, as the window delivers it.
  void Key(ks::Key k, bool withShift = false) {
    // Shift goes down before the key and comes up after it, so the one frame in between sees both
    // held.
    KeyInput& keys = KeyInput::Of(w);
    if (withShift) keys.Press(ks::Key::Shift);
    keys.Press(k);
    tw.Frames(1);
    keys.Release(k);
    if (withShift) keys.Release(ks::Key::Shift);
    keys.BeginFrame();
  }
  // Gives an empty name when nothing has the focus, so a comparison fails cleanly instead of
  // following a null pointer.
  std::string Focused() { return focus().focused() ? focus().focused()->gameObject().name : ""; }
};

// The buttons are made in the reverse of the expected order, which shows that position decides and
// not creation. The fourth Tab wraps to TopLeft, and Shift+Tab from there wraps back to Bottom.
TEST_F(FocusTest, TabWalksInReadingOrderAndWrapsShiftTabGoesBack) {
  MakeButton("Bottom", {0, -300});
  MakeButton("TopRight", {400, 300});
  MakeButton("TopLeft", {-400, 300});
  EXPECT_FALSE(focus().RingShown());
  const char* forward[] = {"TopLeft", "TopRight", "Bottom", "TopLeft"};
  for (const char* name : forward) {
    Key(ks::Key::Tab);
    EXPECT_EQ(Focused(), name);
  }
  EXPECT_TRUE(focus().RingShown());
  Key(ks::Key::Tab, /*withShift=*/true);
  EXPECT_EQ(Focused(), "Bottom");
}

// Direction counts for more than plain distance. From Left, Below is only about 300 away and
// slightly to the right, yet the Right arrow crosses 800 units to Right. From FarRightBelow, Left
// passes over the nearer Right, which lies 320 higher, and takes Below, almost level with it. The
// last step finds nothing further left and the focus stays.
TEST_F(FocusTest, ArrowsGoToTheNearestControlThatWay) {
  MakeButton("Left", {-400, 0});
  MakeButton("Right", {400, 0});
  MakeButton("Below", {-380, -300});
  MakeButton("FarRightBelow", {700, -320});
  Key(ks::Key::Tab);
  ASSERT_EQ(Focused(), "Left");
  struct Step {
    ks::Key key;
    const char* to;
  };
  // Right goes straight on rather than down-right; Down from Right takes the one below it.
  for (const Step& s :
       {Step{ks::Key::Right, "Right"}, Step{ks::Key::Down, "FarRightBelow"},
        Step{ks::Key::Left, "Below"}, Step{ks::Key::Up, "Left"}, Step{ks::Key::Left, "Left"}}) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.to);
  }
}

TEST_F(FocusTest, CoveredAndDisabledControlsAreOutOfReach) {
  MakeButton("Open", {-400, 0});
  MakeButton("Covered", {400, 0});
  MakeButton("Off", {0, -300})->interactable = false;
  Canvas* overlay = MakeCanvas(w, "Overlay", 5);
  // The dimmer has no button of its own, yet it hides what is under it: it spans x 200 to 600 and
  // so covers all of Covered (300 to 500), while Open at -500 to -300 stays clear.
  MakeImage(w, "Dimmer", &overlay->gameObject(), {400, 0}, {400, 300});
  std::vector<std::string> names;
  for (Selectable* s : focus().Reachable())
    names.push_back(s->gameObject().name);
  EXPECT_EQ(names, std::vector<std::string>{"Open"});
}

TEST_F(FocusTest, EnterAndSpacePressTheFocusedControlOnceEach) {
  int clicks = 0;
  MakeButton("Play", {0, 0}, &clicks);
  Key(ks::Key::Enter);  // the first key only shows where the focus is
  // The extra frames after each key give a late or repeated press time to show up in the count.
  tw.Frames(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Focused(), "Play");
  Key(ks::Key::Enter);
  tw.Frames(2);
  EXPECT_EQ(clicks, 1);
  Key(ks::Key::Space);
  tw.Frames(2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(FocusTest, EscPressesTheWayBackOfWhatIsOpen) {
  int closed = 0, other = 0;
  MakeButton("Confirm", {-300, 0}, &other);
  MakeButton("CloseButton", {300, 0}, &closed);
  // No Tab comes first, so Esc finds its button without the keyboard having chosen one.
  Key(ks::Key::Escape);
  tw.Frames(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(other, 0);
  // A part that already acted on Esc takes it: nothing is pressed twice.
  KeyInput::Of(w).Press(ks::Key::Escape);
  // Consumed before any frame runs, so the navigator meets a key that is already spent and the
  // close count stays at 1.
  KeyInput::Of(w).Consume(ks::Key::Escape);
  tw.Frames(2);
  KeyInput::Of(w).BeginFrame();
  EXPECT_EQ(closed, 1);
}

// Two kinds of focus are at work: the navigator's focused control and the field's own typing
// state. Tabbing onto the field does not start typing, which is why the second Tab can still move
// on to Send. After the tap the field takes the keys although the navigator still points at Send,
// so Space must not press it and Tab must not move away.
TEST_F(FocusTest, KeysTypedIntoATextFieldPressNothing) {
  int clicks = 0;
  MakeButton("Send", {0, -300}, &clicks);
  Image* box = MakeImage(w, "Feedback", &canvas->gameObject(), {0, 200}, {600, 120});
  auto* field = box->gameObject().AddComponent<InputField>();
  Key(ks::Key::Tab);
  ASSERT_EQ(Focused(), "Feedback");
  Key(ks::Key::Tab);
  ASSERT_EQ(Focused(), "Send");
  field->OnPointerUpAsButton();  // a tap on the field: typing begins
  ASSERT_TRUE(field->isFocused());
  Key(ks::Key::Space);
  Key(ks::Key::Tab);
  tw.Frames(2);
  EXPECT_EQ(clicks, 0) << "a space typed into the field pressed the focused button";
  EXPECT_EQ(Focused(), "Send");
}

TEST_F(FocusTest, ThePointerHidesTheRingUntilAKeyIsUsed) {
  MakeButton("A", {-300, 0});
  MakeButton("B", {300, 0});
  tw.Frames(1);
  Key(ks::Key::Tab);
  ASSERT_TRUE(focus().RingShown());
  // The move hides the ring but does not forget the place: the next Tab goes on from A to B
  // instead of starting over.
  w.QueuePointer({PointerEvent::Kind::Move, {50, 60}});
  tw.Frames(1);
  EXPECT_FALSE(focus().RingShown());
  EXPECT_FALSE(focus().KeyboardInUse());
  Key(ks::Key::Tab);
  EXPECT_TRUE(focus().RingShown());
  EXPECT_EQ(Focused(), "B");
}

TEST_F(FocusTest, AClaimingSceneKeepsArrowsAndEnterUntilTabShowsTheRing) {
  int clicks = 0;
  MakeButton("Pause", {0, 0}, &clicks);
  // Claims again before each key, as a scene would do frame by frame.
  auto claimed = [&](ks::Key k) {
    focus().ClaimKeys();
    Key(k);
  };
  claimed(ks::Key::Enter);
  // Two are needed: without the claim the first Enter would only show the focus and the second
  // would press Pause.
  claimed(ks::Key::Enter);
  tw.Frames(2);
  EXPECT_EQ(clicks, 0) << "Enter went to the interface while the scene claimed it";
  // Tab gets through the claim, and once the ring is shown Enter reaches the button although the
  // scene goes on claiming.
  claimed(ks::Key::Tab);
  EXPECT_TRUE(focus().RingShown());
  claimed(ks::Key::Enter);
  tw.Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FocusTest, AnArrowAtTheEdgeOfAScrollViewScrollsItToWhatLiesBeyond) {
  RectTransform* view = test::MakeRect(w, "Scroll", &canvas->gameObject(), {0, 0}, {200, 200});
  view->gameObject().AddComponent<RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  RectTransform* content = test::MakeRect(w, "Content", &view->gameObject(), {0, 0}, {200, 600});
  // Anchors and pivot at the top centre make position 0 line the content's top up with the view's
  // top. Top then lies inside the 200-high view, while Far lies 210 to 290 units below its lower
  // edge.
  content->anchorMin = content->anchorMax = {0.5f, 1};
  content->pivot = {0.5f, 1};
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  MakeImage(w, "Top", &content->gameObject(), {0, 250}, {180, 80})
      ->gameObject()
      .AddComponent<Button>();
  MakeImage(w, "Far", &content->gameObject(), {0, -150}, {180, 80})
      ->gameObject()
      .AddComponent<Button>();
  Key(ks::Key::Tab);
  ASSERT_EQ(Focused(), "Top") << "the clipped button took the focus";
  // One press may scroll only part of the way, so up to six are allowed.
  for (int i = 0; i < 6 && Focused() != "Far"; ++i)
    Key(ks::Key::Down);
  EXPECT_EQ(Focused(), "Far");
  // The content can travel 600 - 200 = 400 units, so a value below 0.9 means it moved by more than
  // 40.
  EXPECT_LT(scroll->normalizedPosition().y, 0.9f) << "the view did not scroll";
}

TEST(Accessibility, StoredValuesReadWithinTheirChoices) {
  test::TestWorld tw;
  EXPECT_EQ(accessibility::TextSizePercent(), 100);
  // Written straight to the store, past the setter, so it is the reading side that must cope with
  // a value that is not on offer.
  Prefs::Current().SetInt(accessibility::kTextSizeKey, 130);
  EXPECT_EQ(accessibility::TextSizePercent(), 100) << "a size not offered reads as 100";
  accessibility::SetTextSizePercent(150);
  EXPECT_FLOAT_EQ(accessibility::TextScale(), 1.5f);
  Prefs::Current().SetInt(accessibility::kPaletteKey, 2);
  EXPECT_FALSE(accessibility::ColourBlindPalette()) << "a flag is on only at 1";
  accessibility::SetColourBlindPalette(true);
  EXPECT_NE(accessibility::PatienceColor(accessibility::Band::High),
            accessibility::PatienceColor(accessibility::Band::Low));
  EXPECT_NE(accessibility::PatienceColor(accessibility::Band::High), (Color{0, 1, 0, 1}))
      << "the palette keeps the green a red-green colour-blind player cannot tell";
}

// Shakes and punches are refused and give back an empty id, while a move still runs but ends
// sooner. Code that keeps the id must therefore accept an empty one.
TEST(Accessibility, ReducedMotionDropsShakesAndPunchesAndShortensMoves) {
  test::TestWorld tw;
  World& w = tw.world();
  presentation::Install(w);
  GameObject* box = w.CreateObject("Box");
  TweenSettings s;
  s.duration = 1;
  accessibility::SetReducedMotion(true);
  EXPECT_FALSE(tween::ShakePosition(box, {1, 1, 0}, s)) << "a shake with reduced motion";
  EXPECT_FALSE(tween::PunchScale(box, {1, 1, 0}, s));
  TweenId move = tween::MoveTo(box, {10, 0, 0}, s);
  ASSERT_TRUE(move);
  // 0.6 seconds is well short of the one second asked for, so only a shortened move can be done
  // and standing at 10.
  tw.Seconds(0.6f);
  EXPECT_FALSE(TweenService::Of(w).IsRunning(move)) << "the move took its whole second";
  EXPECT_NEAR(box->transform().position().x, 10, 1e-3);
  accessibility::SetReducedMotion(false);
  EXPECT_TRUE(tween::ShakePosition(box, {1, 1, 0}, s));
}

}  // namespace
}  // namespace ks
