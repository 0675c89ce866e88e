/*
 * Lays out interface elements on a test canvas, taps it at screen points and checks rectangles,
 * hits and callbacks. The canvas measures 1920 by 1080 with its origin at the bottom left and y
 * pointing up, so an element placed at {0, 0} is centred on {960, 540}. Most expected numbers are
 * offsets from that point. A tap is resolved to the topmost graphic there, which passes it to the
 * control that owns it, and only a point free of interface reaches colliders in the world. Layout
 * changes made by hand are followed by Refresh where the new rectangles are needed at once.
 */
#include "platform/presentation/ui.h"

#include <gtest/gtest.h>

#include "platform/presentation/collider.h"
#include "platform/presentation/presentation.h"
#include "presentation_support.h"
#include "test_world.h"

namespace ks {
namespace {

using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;
using test::TapCounter;

void ExpectRect(const Rect& r, Rect expected) {
  EXPECT_NEAR(r.x, expected.x, 1e-3);
  EXPECT_NEAR(r.y, expected.y, 1e-3);
  EXPECT_NEAR(r.width, expected.width, 1e-3);
  EXPECT_NEAR(r.height, expected.height, 1e-3);
}

// The shoelace sum over the polygon's edges, with j trailing i by one and starting at the last
// point to close the outline. For the unit square (0,0), (1,0), (1,1), (0,1) the terms add up to
// -2, giving an area of 1; the absolute value makes the winding irrelevant. An empty polygon gives
// 0, because the wrapped j is never used.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += (p[j].x + p[i].x) * (p[j].y - p[i].y);
  return std::abs(a) / 2;
}

class UiTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  // Refers into tw, which must therefore be declared before it.
  World& w = tw.world();
  Canvas* canvas = nullptr;
  void SetUp() override {
    presentation::Install(w);
    canvas = MakeCanvas(w);
  }
  GameObject* root() { return &canvas->gameObject(); }
  EventSystem& events() { return EventSystem::Of(w); }
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndTheCanvasScale) {
  RectTransform* centred = MakeRect(w, "Centred", root(), {0, 0}, {200, 100});
  ExpectRect(centred->ScreenRect(), {860, 490, 200, 100});

  // With the anchors on opposite corners the size is added to the parent's: 1920 - 20 by 1080 -
  // 20, leaving a margin of 10 on each side.
  RectTransform* stretched = MakeRect(w, "Stretched", root(), {0, 0}, {-20, -20});
  stretched->anchorMin = {0, 0};
  stretched->anchorMax = {1, 1};
  stretched->SetAnchoredPosition({0, 0});
  ExpectRect(stretched->ScreenRect(), {10, 10, 1900, 1060});

  RectTransform* corner = MakeRect(w, "Corner", root(), {0, 0}, {100, 50});
  // Anchor and pivot both sit at the top left, so {10, -10} puts the top edge at 1080 - 10 = 1070
  // and the bottom edge at 1020.
  corner->anchorMin = corner->anchorMax = {0, 1};
  corner->pivot = {0, 1};
  corner->SetAnchoredPosition({10, -10});
  ExpectRect(corner->ScreenRect(), {10, 1020, 100, 50});
  EXPECT_NEAR(corner->anchoredPosition().x, 10, 1e-4);

  // Half the pixels: the canvas scales by a half and keeps its layout.
  Display::Of(w) = {960, 540};
  canvas->Refresh();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectRect(centred->ScreenRect(), {430, 245, 100, 50});
}

TEST_F(UiTest, RaycastFindsTheTopmostTargetInDrawOrder) {
  Image* back = MakeImage(w, "Back", root(), {0, 0}, {400, 400});
  Image* front = MakeImage(w, "Front", root(), {0, 0}, {200, 200});
  Image* ghost = MakeImage(w, "Ghost", root(), {0, 0}, {200, 200});
  // Ghost is drawn last and would win, but as it is no raycast target it is left out of the
  // results altogether.
  ghost->raycastTarget = false;
  Vec2 centre{960, 540};
  EXPECT_EQ(events().Raycast(centre), front);
  ASSERT_EQ(events().RaycastAll(centre).size(), 2u);
  EXPECT_EQ(events().RaycastAll(centre)[1], back);
  // x = 1110 lies past Front's right edge at 1060 but within Back, which reaches 1160.
  EXPECT_EQ(events().Raycast({960 + 150, 540}), back);  // outside the front one
  // The first sibling is drawn first, so Front is now underneath Back.
  front->transform().SetAsFirstSibling();
  EXPECT_EQ(events().Raycast(centre), back);

  // A canvas drawn later (higher order) takes taps first even though it was made earlier.
  Canvas* top = MakeCanvas(w, "Overlay", 5);
  Image* overlay = MakeImage(w, "Shade", &top->gameObject(), {0, 0}, {50, 50});
  EXPECT_EQ(events().Raycast(centre), overlay);
  overlay->gameObject().SetActive(false);
  EXPECT_EQ(events().Raycast(centre), back);
  EXPECT_EQ(events().Raycast({5, 5}), nullptr);
}

TEST_F(UiTest, ClickFiresOnReleaseOverThePressedButtonOnly) {
  Image* aImage = MakeImage(w, "A", root(), {-300, 0}, {200, 100});
  Image* bImage = MakeImage(w, "B", root(), {300, 0}, {200, 100});
  auto* a = aImage->gameObject().AddComponent<Button>();
  auto* b = bImage->gameObject().AddComponent<Button>();
  int aClicks = 0, bClicks = 0;
  a->onClick.AddListener([&] { ++aClicks; });
  b->onClick.AddListener([&] { ++bClicks; });
  Vec2 atA{660, 540}, atB{1260, 540};

  tw.TapAt(atA);
  EXPECT_EQ(aClicks, 1);
  tw.PressAt(atA);
  // The queued press takes effect only when a frame runs, so IsPressed is read after it.
  tw.Frames(1);
  EXPECT_TRUE(a->IsPressed());
  tw.ReleaseAt(atB);  // slid off
  tw.Frames(1);
  EXPECT_EQ(aClicks, 1);
  EXPECT_EQ(bClicks, 0);
  EXPECT_FALSE(a->IsPressed());

  a->interactable = false;
  // A button that is not interactable ignores the tap and is drawn in its disabled colour.
  tw.TapAt(atA);
  EXPECT_EQ(aClicks, 1);
  EXPECT_EQ(aImage->DrawColor(), a->disabledColor);
}

// The icon is the topmost hit but has no button of its own, so the click has to climb to its
// parent.
TEST_F(UiTest, ATapOnAButtonsChildGraphicReachesTheButton) {
  Image* face = MakeImage(w, "Play", root(), {0, 0}, {300, 120});
  auto* button = face->gameObject().AddComponent<Button>();
  Image* icon = MakeImage(w, "Icon", &face->gameObject(), {0, 0}, {60, 60});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(events().Raycast({960, 540}), icon);
  tw.TapAt({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, APressOnTheInterfaceNeverReachesWorldColliders) {
  test::MakeCamera(w);
  GameObject* stove = w.CreateObject("Stove");
  stove->AddComponent<BoxCollider2D>()->size = {2, 2};
  auto* counter = stove->AddComponent<TapCounter>();

  tw.TapAtWorld({0, 0});
  EXPECT_EQ(counter->taps, 1);
  EXPECT_FALSE(events().IsPointerOverGameObject());

  // A panel over the stove takes the tap, even a disabled button.
  Image* panel = MakeImage(w, "Panel", root(), {0, 0}, {400, 400});
  panel->gameObject().AddComponent<Button>()->interactable = false;
  tw.TapAtWorld({0, 0});
  // Still the one press from the first tap. Counting downs as well as taps shows that not even the
  // press leaks through to the stove.
  EXPECT_EQ(counter->downs, 1);
  EXPECT_TRUE(events().IsPointerOverGameObject());
  EXPECT_TRUE(events().IsPointerOverUI({960, 540}));
  EXPECT_FALSE(events().IsPointerOverUI({100, 100}));
}

TEST_F(UiTest, FillAmountsShapeTheVisiblePart) {
  Image* ring = MakeImage(w, "Ring", root(), {0, 0}, {100, 100});
  ring->type = ImageType::Filled;
  ring->SetFillAmount(1.7f);
  EXPECT_EQ(ring->fillAmount(), 1);
  ring->SetFillAmount(-1);
  EXPECT_EQ(ring->fillAmount(), 0);
  EXPECT_TRUE(ring->FillPolygon().empty());
  // NaN fails every ordinary comparison, so a plain clamp could let it through; it must end up as
  // 0.
  ring->SetFillAmount(std::nanf(""));
  EXPECT_EQ(ring->fillAmount(), 0);

  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
  };
  // Each polygon lies in a unit square, so its area can be compared with the amount directly. The
  // radial amounts are picked where symmetry makes angle and area agree, such as an eighth of a
  // turn. Elsewhere they differ: a tenth of a turn about the centre covers about 0.091 of the
  // square, so such a case would not fit this check.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f}, {FillMethod::Horizontal, 1, true, 0.6f},
      {FillMethod::Vertical, 0, true, 0.25f},  {FillMethod::Radial360, 0, true, 0.25f},
      {FillMethod::Radial360, 2, false, 0.5f}, {FillMethod::Radial360, 1, true, 0.125f},
      {FillMethod::Radial180, 0, true, 0.5f},  {FillMethod::Radial90, 0, false, 0.5f},
  };
  for (const Case& c : cases) {
    ring->fillMethod = c.method;
    ring->fillOrigin = c.origin;
    ring->fillClockwise = c.clockwise;
    ring->SetFillAmount(c.amount);
    EXPECT_NEAR(Area(ring->FillPolygon()), c.amount, 1e-4)
        << EnumName(c.method) << " origin " << c.origin;
  }

  // A quarter from the bottom, clockwise, is the lower-left quarter.
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = 0;
  ring->fillClockwise = true;
  ring->SetFillAmount(0.25f);
  ring->alphaHitTestMinimumThreshold = 0.5f;
  // The three points are the middles of quarters of the ring's 100 by 100 square; only the
  // lower-left one lies in the filled part.
  EXPECT_TRUE(ring->IsRaycastLocationValid({960 - 25, 540 - 25}));
  EXPECT_FALSE(ring->IsRaycastLocationValid({960 + 25, 540 + 25}));
  EXPECT_FALSE(ring->IsRaycastLocationValid({960 + 25, 540 - 25}));
}

// In a width of 340, three columns need 10 + 3 * 100 + 2 * 10 = 330, and a fourth would need 440.
// With cell 1 hidden, cells 0, 2 and 3 fill the first row and cell 4 opens the second, its bottom
// at 5 + 50 + 10 + 50 = 115 below the top.
TEST_F(UiTest, GridPlacesCellsRowByRowFromTheTopLeft) {
  RectTransform* area = MakeRect(w, "Grid", root(), {0, 0}, {340, 400});
  auto* grid = area->gameObject().AddComponent<GridLayoutGroup>();
  grid->padding.left = 10;
  grid->padding.top = 5;
  grid->cellSize = {100, 50};
  grid->spacing = {10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(MakeRect(w, "Cell" + std::to_string(i), &area->gameObject(), {0, 0}, {1, 1}));
  cells[1]->gameObject().SetActive(false);  // hidden cells take no place
  grid->Refresh();
  EXPECT_EQ(grid->ColumnCount(), 3);
  Rect box = area->ScreenRect();
  float left = box.x, top = box.y + box.height;
  ExpectRect(cells[0]->ScreenRect(), {left + 10, top - 5 - 50, 100, 50});
  ExpectRect(cells[2]->ScreenRect(), {left + 120, top - 55, 100, 50});
  ExpectRect(cells[4]->ScreenRect(), {left + 10, top - 115, 100, 50});

  // The height now follows the two rows in use, replacing the 400 the area was made with.
  grid->fitHeight = true;
  grid->Refresh();
  EXPECT_NEAR(area->size().y, 5 + 50 + 10 + 50, 1e-4);
}

TEST_F(UiTest, TogglesSlidersDropdownsAndInputFields) {
  Image* boxImage = MakeImage(w, "Boost", root(), {0, 0}, {100, 100});
  Image* check = MakeImage(w, "Check", &boxImage->gameObject(), {0, 0}, {50, 50});
  auto* toggle = boxImage->gameObject().AddComponent<Toggle>();
  toggle->graphic = check;
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  // The toggle starts on, so the first tap turns it off and hides its check mark.
  tw.TapAt({960, 540});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  toggle->SetIsOn(false);  // no change: no call
  toggle->interactable = false;
  tw.TapAt({960, 540});
  // One entry only: neither setting the same value again nor tapping the disabled toggle may call
  // the listener.
  EXPECT_EQ(changes, std::vector<bool>{false});

  Image* track = MakeImage(w, "Volume", root(), {0, -300}, {400, 40});
  auto* slider = track->gameObject().AddComponent<Slider>();
  RectTransform* fill = MakeRect(w, "Fill", &track->gameObject(), {0, 0}, {0, 0});
  slider->fillRect = fill;
  float heard = -1;
  slider->onValueChanged.AddListener([&](float v) { heard = v; });
  slider->SetValue(3);  // louder than full plays at full
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(fill->anchorMax.x, 1);
  // The track runs from 760 to 1160, so x = 860 is 100 of its 400 units along, which is 0.25.
  tw.TapAt({960 - 100, 240});  // a quarter along the track
  EXPECT_NEAR(slider->value(), 0.25f, 1e-3);
  // The fill runs from the track's left end to the value, and the handle sits on the value.
  RectTransform* handle = MakeRect(w, "Knob", &track->gameObject(), {0, 0}, {20, 0});
  slider->handleRect = handle;
  // 0.75 of the 400-wide track is 300. The fill ends there, and the 20-wide handle is centred on
  // it and so begins at 290; both take their height of 40 from the track.
  slider->SetValue(0.75f);
  const Rect bar = track->GetComponent<RectTransform>()->ScreenRect();
  ExpectRect(fill->ScreenRect(), {bar.x, bar.y, 300, 40});
  ExpectRect(handle->ScreenRect(), {bar.x + 300 - 10, bar.y, 20, 40});

  GameObject* ddObject = w.CreateObject("Language", root());
  ddObject->AddComponent<RectTransform>();
  auto* dd = ddObject->AddComponent<Dropdown>();
  Text* caption = w.CreateObject("Label", ddObject)->AddComponent<Text>();
  dd->captionText = caption;
  dd->AddOptions({"English", "Deutsch"});
  int picked = -1;
  dd->onValueChanged.AddListener([&](int v) { picked = v; });
  // Past the end of the two options, so it is held to the last one, and the caption follows.
  dd->SetValue(7);
  EXPECT_EQ(dd->value(), 1);
  EXPECT_EQ(caption->text, "Deutsch");
  dd->Choose(0);  // closed: nothing to choose from
  EXPECT_EQ(dd->value(), 1);
  dd->Show();
  // Choosing from the open list sets the value, calls the listener and closes the list.
  dd->Choose(0);
  EXPECT_EQ(picked, 0);
  EXPECT_FALSE(dd->IsExpanded());

  GameObject* nameObject = w.CreateObject("Name", root());
  nameObject->AddComponent<RectTransform>();
  auto* field = nameObject->AddComponent<InputField>();
  field->characterLimit = 4;
  // The limit counts characters, not bytes: è takes two bytes in UTF-8, so a cut after four bytes
  // would leave only "Crè".
  field->SetText("Crème brûlée");
  EXPECT_EQ(field->text(), "Crèm");
  field->Type("x");  // not focused
  EXPECT_EQ(field->text(), "Crèm");
}

TEST_F(UiTest, MasksClipTapsAndScrollViewsMoveTheirContent) {
  RectTransform* view = MakeRect(w, "Scroll", root(), {0, 0}, {200, 200});
  view->gameObject().AddComponent<RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  RectTransform* content = MakeRect(w, "Content", &view->gameObject(), {0, 0}, {200, 600});
  // Hung from the top centre, the content starts with its top at the view's top, 640, and reaches
  // down to 40.
  content->anchorMin = content->anchorMax = {0.5f, 1};
  content->pivot = {0.5f, 1};
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  Image* item = MakeImage(w, "Item", &content->gameObject(), {0, 0}, {200, 600});
  EXPECT_EQ(events().Raycast({960, 540}), item);
  EXPECT_EQ(events().Raycast({960, 700}), nullptr);      // above the view: clipped
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4);  // at the top
  // Zero is the bottom of the range: the content has moved up by 600 - 200 = 400, from 40 to 440.
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->ScreenRect().y, 440, 1e-3);  // bottom of content at the view's bottom
  scroll->ScrollBy({0, -1000});                     // dragged far down: stops at the top
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4);
}

}  // namespace
}  // namespace ks
