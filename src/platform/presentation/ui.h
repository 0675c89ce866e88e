#pragma once
// The interface model: screen-space canvases of rectangles, graphics and controls.
//
// A Canvas is a root object. It scales its reference resolution to the screen (matching width,
// height or a blend) and places itself so that world coordinates under it are screen pixels:
// the canvas centre sits at the screen centre and its scale is the scale factor. Every element
// below it carries a RectTransform: anchors (fractions of the parent rectangle), a pivot, a size
// and the object's local position, which is the pivot's offset from the parent's pivot (the
// anchored position is derived from it). Sibling order is draw order: later siblings draw on
// top and are hit first.
//
// Taps on the interface go through the EventSystem: its hit test finds the topmost graphic
// that is a raycast target under the pointer and gives the tap to the nearest object at or
// above it that handles taps (a control, or a component deriving from UiPointerHandler).
// A press on the interface never reaches world colliders. A click fires on release over the
// element that was pressed.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/pointer_drag.h"

namespace ks {

class Canvas;
class Graphic;
class World;

/// A designer event list plus listeners added by code, called in that order.
template <class... A>
class UiEvent {
 public:
  EventList persistent;
  void AddListener(std::function<void(A...)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size() + persistent.size(); }
  void Invoke(A... args) {
    persistent.Invoke();
    auto snapshot = listeners_;
    for (auto& fn : snapshot)
      fn(args...);
  }

 private:
  std::vector<std::function<void(A...)>> listeners_;
};

class RectTransform : public Component {
  KS_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Size minus the part the anchors give (with both anchors together it is the size).
  Vec2 sizeDelta{100, 100};

  /// The pivot's offset from the point between the anchors (weighted by the pivot).
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  /// The size in canvas units.
  Vec2 size() const;
  /// Sets sizeDelta so the size becomes `s` with the current anchors.
  void SetSize(Vec2 s);
  /// The rectangle around the pivot in the object's local units.
  Rect rect() const;
  /// Corners in world space (screen pixels under a canvas): bottom-left, bottom-right,
  /// top-right, top-left.
  std::array<Vec3, 4> WorldCorners() const;
  /// The axis-aligned box of the corners, in screen pixels.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  /// The point of the rectangle at (u, v) in 0..1 from its bottom-left corner, in local units.
  Vec2 LocalPointAt(Vec2 uv) const;
  /// The canvas above (or on) this object, or nullptr.
  Canvas* canvas() const;
  /// The parent's RectTransform, or nullptr.
  RectTransform* parentRect() const;

  void Awake() override;
  void DeclareFields(FieldVisitor& v) override;

 private:
  Vec2 AnchorReference() const;
  // The parent's rectangle, looked up again when the parent changes or it is gone.
  mutable Transform* parentSeen_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
  Vec2 loadedAnchoredPosition_;
  bool positionLoaded_ = false;
};

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };
KS_ENUM_NAMES(RenderMode, {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                           {"WorldSpace", RenderMode::WorldSpace}})

class Canvas : public Component {
  KS_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1920, 1080};
  /// 0 matches the width, 1 the height, between blends the two.
  float matchWidthOrHeight = 0.5f;
  /// Canvases with a higher order draw on top and are hit first.
  int sortingOrder = 0;
  /// "ScreenSpaceOverlay" (the default): laid over the screen. "WorldSpace": the canvas keeps
  /// its place in the world (its units are local units of its object, seen through the main
  /// camera), for bars and rings that sit on kitchen objects; it is drawn but never hit, so
  /// taps go through it to the objects below.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }
  /// Screen pixels per world unit of the main camera (1 without a camera).
  float CameraPixelsPerUnit() const;
  /// A world point of a world-space canvas on the screen (other canvases: the point itself).
  Vec2 ToScreen(Vec3 point) const;

  /// Screen pixels per canvas unit (as of the last Refresh).
  float scaleFactor() const;
  /// The canvas size in canvas units (as of the last Refresh).
  Vec2 size() const;
  /// Measures the screen and places the canvas over it (every frame before drawing, and when
  /// enabled).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void DeclareFields(FieldVisitor& v) override;

 private:
  void Measure() const;
  mutable float scale_ = 1;
  mutable Vec2 size_;
  mutable bool measured_ = false;
};

/// Marks a component that takes taps on the interface element it sits on (or above).
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
};

/// Something drawn on a canvas.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// Whether a tap at the screen point hits this graphic (inside, and not transparent there).
  virtual bool IsRaycastLocationValid(Vec2 screen) const;
  /// The colour drawn: `color` tinted by a control on the same object.
  Color DrawColor() const;
  void DeclareFields(FieldVisitor& v) override;

 private:
  mutable Ref<RectTransform> rect_;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
KS_ENUM_NAMES(ImageType, {{"Simple", ImageType::Simple},
                          {"Sliced", ImageType::Sliced},
                          {"Tiled", ImageType::Tiled},
                          {"Filled", ImageType::Filled}})
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
KS_ENUM_NAMES(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                           {"Vertical", FillMethod::Vertical},
                           {"Radial90", FillMethod::Radial90},
                           {"Radial180", FillMethod::Radial180},
                           {"Radial360", FillMethod::Radial360}})
/// Fill origins by method: Horizontal 0 left, 1 right. Vertical 0 bottom, 1 top.
/// Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
/// Radial180 0 bottom, 1 left, 2 top, 3 right. Radial360 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
  KS_COMPONENT(Image)
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  /// A tap counts only where the picture's alpha reaches this (0 = the whole rectangle). The
  /// model treats a sprite as opaque inside its filled part and transparent outside it, and a
  /// hole picture ("shape:hole", art_source.h) as transparent in its middle disc.
  float alphaHitTestMinimumThreshold = 0;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1; not-a-number reads as 0.
  void SetFillAmount(float amount);
  void SetSprite(std::string name) { sprite.name = std::move(name); }

  /// The visible part as a polygon in 0..1 of the rectangle (x from the left, y from the
  /// bottom): four corners when not filled, the filled part when filled (may be empty).
  std::vector<Vec2> FillPolygon() const;
  bool IsRaycastLocationValid(Vec2 screen) const override;
  void DeclareFields(FieldVisitor& v) override;

 private:
  /// The see-through disc of the sprite's picture (fraction of the short side), or 0.
  float HoleRadius() const;
  float fillAmount_ = 1;
};

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
KS_ENUM_NAMES(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                           {"UpperCenter", TextAnchor::UpperCenter},
                           {"UpperRight", TextAnchor::UpperRight},
                           {"MiddleLeft", TextAnchor::MiddleLeft},
                           {"MiddleCenter", TextAnchor::MiddleCenter},
                           {"MiddleRight", TextAnchor::MiddleRight},
                           {"LowerLeft", TextAnchor::LowerLeft},
                           {"LowerCenter", TextAnchor::LowerCenter},
                           {"LowerRight", TextAnchor::LowerRight}})

class Text : public Graphic {
  KS_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 32;
  FontRef font;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  /// The lines of the text ("\n" breaks a line).
  std::vector<std::string> Lines() const;
  void DeclareFields(FieldVisitor& v) override;
};

/// Clips the graphics below it (scroll views) for drawing and for taps.
class RectMask2D : public Component {
  KS_COMPONENT(RectMask2D)
};

/// A control: interactable, tinted while pressed or disabled, and tappable.
class Selectable : public Component, public UiPointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  ///< the graphic tinted; default: the Image on the same object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable, and enabled on an active object.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  /// The tint of `g` when it is this control's graphic, else white.
  Color TintFor(const Graphic& g) const;
  Graphic* TargetGraphic() const;

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDisable() override { pressed_ = false; }
  void DeclareFields(FieldVisitor& v) override;

 protected:
  bool pressed_ = false;
};

class Button : public Selectable {
  KS_COMPONENT(Button)
 public:
  UiEvent<> onClick;
  /// What a tap does: the click list, when interactable.
  void Press();
  void OnPointerUpAsButton() override { Press(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

class Toggle : public Selectable {
  KS_COMPONENT(Toggle)
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  ///< shown while on (the check mark)

  bool isOn() const { return isOn_; }
  /// Changes the state and calls onValueChanged when it changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerUpAsButton() override;
  void Awake() override { UpdateGraphic(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  void UpdateGraphic();
  bool isOn_ = true;
};

class Slider : public Selectable {
  KS_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;
  Ref<RectTransform> fillRect;    ///< stretched from the left to the value
  Ref<RectTransform> handleRect;  ///< placed at the value

  float value() const { return value_; }
  /// Clamped into the range (and rounded with wholeNumbers); calls onValueChanged on change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }
  /// A press sets the value under the pointer (left to right).
  void OnPointerDown() override;
  void Awake() override { UpdateVisuals(); }
  void DeclareFields(FieldVisitor& v) override;

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  float value_ = 0;
};

struct DropdownOption {
  std::string text;
  SpriteRef image;
  void Fields(FieldVisitor& v) {
    v("text", text);
    v("image", image);
  }
};

class Dropdown : public Selectable {
  KS_COMPONENT(Dropdown)
 public:
  std::vector<DropdownOption> options;
  UiEvent<int> onValueChanged;
  Ref<Text> captionText;

  int value() const { return value_; }
  /// Clamped to the options; refreshes the caption; calls onValueChanged on change.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  bool IsExpanded() const { return expanded_; }
  void Show() { expanded_ = IsInteractable(); }
  void Hide() { expanded_ = false; }
  /// Picks an option from the open list (the list closes).
  void Choose(int index);
  void OnPointerUpAsButton() override;
  void Awake() override { RefreshShownValue(); }
  void DeclareFields(FieldVisitor& v) override;

 private:
  int value_ = 0;
  bool expanded_ = false;
};

class InputField : public Selectable {
  KS_COMPONENT(InputField)
 public:
  int characterLimit = 0;  ///< 0: no limit
  Ref<Text> textComponent;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  /// Cut to the character limit; shows it and calls onValueChanged on change.
  void SetText(std::string t);
  bool isFocused() const { return focused_; }
  /// Typing while focused (the window backend forwards text input here).
  void Type(std::string_view chars);
  void Backspace();
  /// Ends editing: the field loses focus and onEndEdit runs.
  void Submit();
  void OnPointerUpAsButton() override;
  void Awake() override;
  void DeclareFields(FieldVisitor& v) override;

 private:
  std::string text_;
  bool focused_ = false;
};

/// A scroll view: `content` moves inside `viewport` (which usually carries a RectMask2D). A drag
/// anywhere on it (its buttons included) moves the content with the pointer, and the mouse wheel
/// moves it `scrollSensitivity` units a notch (the wheel turns a view that only scrolls sideways
/// sideways); the content always stays within its bounds.
class ScrollRect : public Component,
                   public UiPointerHandler,
                   public DragHandler,
                   public ScrollHandler {
  KS_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< default: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  float scrollSensitivity = 60;  ///< canvas units per wheel notch

  void OnDrag(const PointerDrag& drag) override;
  void OnScroll(Vec2 position, Vec2 wheel) override;

  /// 0..1 along each axis: (0, 0) shows the bottom-left end, (0, 1) the top.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  /// Moves the content by a drag of `delta` canvas units, kept inside its bounds.
  void ScrollBy(Vec2 delta);
  void DeclareFields(FieldVisitor& v) override;

 private:
  Vec2 Overflow() const;
  RectTransform* View() const;
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  void Fields(FieldVisitor& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
KS_ENUM_NAMES(GridConstraint, {{"Flexible", GridConstraint::Flexible},
                               {"FixedColumnCount", GridConstraint::FixedColumnCount},
                               {"FixedRowCount", GridConstraint::FixedRowCount}})

/// Lays active children out in cells, row by row from the top-left corner.
class GridLayoutGroup : public Component {
  KS_COMPONENT(GridLayoutGroup)
 public:
  RectOffset padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  /// Grow or shrink this rectangle's height to fit the rows (a scroll view's content).
  bool fitHeight = false;

  int ColumnCount() const;
  /// Places the children now (also done every frame before drawing).
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;
  void DeclareFields(FieldVisitor& v) override;
};

namespace layout {
/// Refreshes every grid at or below `root` (after adding or removing children).
void Refresh(GameObject* root);
/// Refreshes every canvas and grid of the world (the frame system calls it before drawing).
void RefreshAll(World& world);
}  // namespace layout

/// Pointer state and the interface hit test; a world service.
class EventSystem {
 public:
  /// The event system of `world`, made on first use.
  static EventSystem& Of(World& world);
  explicit EventSystem(World& world) : world_(world) {}

  /// Graphics under the screen point that take taps, topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 screen) const;
  Graphic* Raycast(Vec2 screen) const;
  bool IsPointerOverUI(Vec2 screen) const { return Raycast(screen) != nullptr; }
  /// Whether the last pointer position is over an interface element.
  bool IsPointerOverGameObject() const { return IsPointerOverUI(pointerPosition_); }
  Vec2 pointerPosition() const { return pointerPosition_; }
  void SetPointerPosition(Vec2 p) { pointerPosition_ = p; }
  /// The object that receives a tap on `g`: the nearest at or above it with a tap handler,
  /// else the graphic's own object.
  static GameObject* HandlerOf(Graphic& g);
  /// What a tap at the screen point lands on: the interface first, then world colliders
  /// through the main camera. Records the pointer position.
  Ref<GameObject> HitTest(Vec2 screen);
  /// Every graphic of every active canvas in draw order (back to front), with its clip rect.
  struct DrawnGraphic {
    Graphic* graphic;
    Canvas* canvas;
    std::optional<Rect> clip;  ///< screen rect from RectMask2D parents
  };
  std::vector<DrawnGraphic> GraphicsInDrawOrder() const;

 private:
  World& world_;
  Vec2 pointerPosition_{-1, -1};
};

/// Sets the world's pointer hit test to the EventSystem's (interface, then colliders).
void InstallPointerHitTest(World& world);

}  // namespace ks
