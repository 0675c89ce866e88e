/*
 * Lays out rectangles, runs the controls placed on them and finds the object under the pointer. A
 * RectTransform gets its size from its anchors and its parent's size, up to a root Canvas that
 * takes its size from the display; layout::RefreshAll brings canvases and then grids up to date.
 * Controls change their state, then their visuals, and then tell their listeners. EventSystem
 * walks the canvases in draw order, tests graphics from front to back and climbs from the hit
 * graphic to the object that handles pointers. Screen canvases are placed so that world x and y
 * are pixels, which the hit tests rely on.
 */
#include "platform/presentation/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/art_source.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/collider.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"

namespace ks {

KS_REGISTER_COMPONENT(RectTransform);
KS_REGISTER_COMPONENT(Canvas);
KS_REGISTER_COMPONENT(Image);
KS_REGISTER_COMPONENT(Text);
KS_REGISTER_COMPONENT(RectMask2D);
KS_REGISTER_COMPONENT(Button);
KS_REGISTER_COMPONENT(Toggle);
KS_REGISTER_COMPONENT(Slider);
KS_REGISTER_COMPONENT(Dropdown);
KS_REGISTER_COMPONENT(InputField);
KS_REGISTER_COMPONENT(ScrollRect);
KS_REGISTER_COMPONENT(GridLayoutGroup);

namespace {
constexpr float kPi = 3.14159265358979f;

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Where a ray from `p` (inside the unit square or on its edge) at `degrees` leaves the square.
Vec2 EdgePoint(Vec2 p, float degrees) {
  float rad = degrees * kPi / 180;
  Vec2 d{std::cos(rad), std::sin(rad)};
  // Starts far away, then takes the nearer of the side the ray meets horizontally and the one it
  // meets vertically. A direction almost parallel to an axis skips that axis to avoid dividing by
  // nearly zero. From the middle at 0 degrees t is 0.5, which gives (1, 0.5).
  float t = 1e9f;
  if (std::fabs(d.x) > 1e-5f) t = std::min(t, ((d.x > 0 ? 1.0f : 0.0f) - p.x) / d.x);
  if (std::fabs(d.y) > 1e-5f) t = std::min(t, ((d.y > 0 ? 1.0f : 0.0f) - p.y) / d.y);
  t = std::max(t, 0.0f);
  return {std::clamp(p.x + d.x * t, 0.0f, 1.0f), std::clamp(p.y + d.y * t, 0.0f, 1.0f)};
}

// The part of the unit square swept by a hand at `pivot` turning `sweep` degrees from `start`
// (clockwise when `cw`).
std::vector<Vec2> RadialPolygon(Vec2 pivot, float start, float sweep, bool cw) {
  // The outline runs from the pivot to the first edge point, past the corners in the order the
  // hand meets them, to the last edge point. With pivot (0, 0), start 0 and a sweep of 45
  // counterclockwise it is (0, 0), (1, 0), (1, 1).
  std::vector<Vec2> out{pivot, EdgePoint(pivot, start)};
  float dir = cw ? -1.0f : 1.0f;
  struct Corner {
    float along;
    Vec2 p;
  };
  std::vector<Corner> corners;
  for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    // A corner lying on the pivot has no direction, so its angle would mean nothing.
    if (std::fabs(c.x - pivot.x) < 1e-6f && std::fabs(c.y - pivot.y) < 1e-6f) continue;
    float a = std::atan2(c.y - pivot.y, c.x - pivot.x) * 180 / kPi;
    // The angle travelled from the start to this corner in the sweep's own direction, brought into
    // 0 to 360.
    float along = std::fmod(dir * (a - start), 360.0f);
    if (along < 0) along += 360;
    // Corners at either end of the sweep are left out, because the edge points already supply
    // them.
    if (along > 1e-3f && along < sweep - 1e-3f) corners.push_back({along, c});
  }
  std::sort(corners.begin(), corners.end(),
            [](const Corner& a, const Corner& b) { return a.along < b.along; });
  for (auto& c : corners)
    out.push_back(c.p);
  out.push_back(EdgePoint(pivot, start + dir * sweep));
  return out;
}

bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
  if (poly.size() < 3) return false;
  // Points on an edge count as inside, like the edges of a rectangle.
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    Vec2 a = poly[i], b = poly[j];
    // A cross product near zero means p lies on the line through a and b; the range checks then
    // limit it to the segment between them.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (std::fabs(cross) < 1e-6f && p.x >= std::min(a.x, b.x) - 1e-6f &&
        p.x <= std::max(a.x, b.x) + 1e-6f && p.y >= std::min(a.y, b.y) - 1e-6f &&
        p.y <= std::max(a.y, b.y) + 1e-6f)
      return true;
    // Even-odd rule: each edge crossed to the right of p flips the result. The first condition
    // also guarantees that a.y and b.y differ, so the division is sound.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// Counts UTF-8 code points, so a limit never cuts a letter in half.
size_t CutPoint(const std::string& s, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a letter and are not counted. For a two-byte letter
    // followed by "a", a limit of 1 returns byte offset 2.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) return i;
    ++chars;
  }
  return s.size();
}
}  // namespace

// ---- RectTransform ----

RectTransform* RectTransform::parentRect() const {
  // The lookup is cached for as long as the parent stays the same. Moving to another parent, or
  // losing the cached rectangle, leads to a fresh search; a parent without a rectangle is searched
  // each time.
  Transform* p = transform().parent();
  if (!p) return nullptr;
  if (p == parentSeen_)
    if (RectTransform* cached = parentRect_.get()) return cached;
  RectTransform* r = p->gameObject().GetComponent<RectTransform>();
  parentSeen_ = p;
  parentRect_ = Ref<RectTransform>(r);
  return r;
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

// Climbs parent by parent to the root, where a Canvas on the same object gives the size. With a
// parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 10, the width is 110.
Vec2 RectTransform::size() const {
  RectTransform* p = parentRect();
  if (!p) {
    if (auto* c = GetComponent<Canvas>()) return c->size();
    return sizeDelta;
  }
  return Mul(p->size(), anchorMax - anchorMin) + sizeDelta;
}

// Solves size() for sizeDelta and leaves the anchors alone, so the result holds for the parent's
// present size and stretches with it later.
void RectTransform::SetSize(Vec2 s) {
  RectTransform* p = parentRect();
  sizeDelta = p ? s - Mul(p->size(), anchorMax - anchorMin) : s;
}

// In local units with the pivot at the origin: a width of 100 and a pivot of 0.5 give x = -50.
Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point in the parent's space from which the anchored position is measured. When the anchors
// span a range, the pivot picks the place within it: a parent from -100 to 100, anchors 0 and 1
// and pivot 0.25 give -50.
Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  Rect pr = p->rect();
  Vec2 a = anchorMin + Mul(anchorMax - anchorMin, pivot);
  return pr.min() + Mul(pr.size(), a);
}

Vec2 RectTransform::anchoredPosition() const {
  return transform().localPosition.xy() - AnchorReference();
}

// Uses the anchors, the pivot and the parent's size as they are now, so set those first. The local
// z is kept.
void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vec2 local = AnchorReference() + p;
  transform().localPosition.x = local.x;
  transform().localPosition.y = local.y;
}

Vec2 RectTransform::LocalPointAt(Vec2 uv) const {
  Rect r = rect();
  return {r.x + r.width * uv.x, r.y + r.height * uv.y};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x + r.width, r.y, 0}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0}),
          t.TransformPoint({r.x, r.y + r.height, 0})};
}

// The box around all four corners, since rotation can make any of them the outermost. It takes
// world x and y as they are, without a camera.
Rect RectTransform::ScreenRect() const {
  auto c = WorldCorners();
  Vec2 lo{c[0].x, c[0].y}, hi = lo;
  for (auto& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::FromMinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec3 s = transform().lossyScale();
  // A zero scale flattens the rectangle and cannot be inverted, so it contains no point.
  if (s.x == 0 || s.y == 0) return false;
  Vec3 local = transform().InverseTransformPoint({screen.x, screen.y, transform().position().z});
  return rect().Contains(local.xy());
}

void RectTransform::Awake() {
  if (positionLoaded_) {
    // Cleared so that a loaded position is applied once and cannot overwrite later moves.
    positionLoaded_ = false;
    SetAnchoredPosition(loadedAnchoredPosition_);
  }
}

void RectTransform::DeclareFields(FieldVisitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("sizeDelta", sizeDelta);
  // The file gives the anchored position; the object's local position follows from it once
  // every rectangle of the scene has its fields (at Awake).
  if (v.writing()) {
    Vec2 p = anchoredPosition();
    v("anchoredPosition", p);
  } else if (v.EnterField("anchoredPosition")) {
    Vec2 p;
    v.Value(p);
    v.LeaveField();
    // Other visitor modes and failed reads leave the pending position untouched.
    if (v.mode() == FieldVisitor::Mode::Read && v.ok()) {
      loadedAnchoredPosition_ = p;
      positionLoaded_ = true;
    }
  }
}

// ---- Canvas ----

float Canvas::CameraPixelsPerUnit() const {
  Camera* cam = Camera::Main(world());
  if (!cam) return 1;
  Vec3 a = cam->WorldToScreenPoint({0, 0, 0}), b = cam->WorldToScreenPoint({0, 1, 0});
  return std::fabs(b.y - a.y);
}

Vec2 Canvas::ToScreen(Vec3 point) const {
  if (!worldSpace()) return point.xy();
  Camera* cam = Camera::Main(world());
  if (!cam) return point.xy();
  return cam->WorldToScreenPoint(point).xy();
}

// Fills the cached scale and size. scaleFactor() and size() call it only the first time, so later
// changes to the display or the settings show up at the next Refresh.
void Canvas::Measure() const {
  if (worldSpace()) {
    // Pixels per canvas unit: the camera's pixels per world unit times the canvas's scale.
    const RectTransform* r = GetComponent<RectTransform>();
    scale_ = CameraPixelsPerUnit() * std::fabs(transform().lossyScale().y);
    size_ = r ? r->sizeDelta : Vec2{100, 100};
    measured_ = true;
    return;
  }
  const Display& d = Display::Of(world());
  float s = 1;
  if (referenceResolution.x > 0 && referenceResolution.y > 0 && d.width > 0 && d.height > 0) {
    // Blends the two ratios as powers of two, so doubling and halving balance: a display twice the
    // reference width and half its height at match 0.5 averages 1 and -1 to 0, a scale of 1.
    float lw = std::log2(d.width / referenceResolution.x);
    float lh = std::log2(d.height / referenceResolution.y);
    s = std::exp2(Lerp(lw, lh, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
  }
  scale_ = s;
  // The display in canvas units: 1920 pixels at scale 2 are 960 units.
  size_ = d.size() * (1 / s);
  measured_ = true;
}

float Canvas::scaleFactor() const {
  if (!measured_) Measure();
  return scale_;
}

Vec2 Canvas::size() const {
  if (!measured_) Measure();
  return size_;
}

void Canvas::Refresh() {
  Measure();
  if (worldSpace()) return;  // it stays where its object puts it
  const Display& d = Display::Of(world());
  float s = scale_;
  Transform& t = transform();
  // Centres the canvas on the display and scales it so that its units come out as pixels.
  // Position, scale and rotation set by others are overwritten at each refresh.
  t.SetPosition({d.width / 2, d.height / 2, 0});
  t.localScale = {s, s, 1};
  t.localEulerAngles = {};
}

void Canvas::OnEnable() {
  presentation::EnsureSystems(world());
  LiveList<Canvas>::Of(world()).Add(this);
  // Measured at once, so the size is right before the next RefreshAll.
  Refresh();
}

void Canvas::OnDisable() {
  LiveList<Canvas>::Of(world()).Remove(this);
}

void Canvas::DeclareFields(FieldVisitor& v) {
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("sortingOrder", sortingOrder);
  v("renderMode", renderMode);
}

// ---- graphics ----

RectTransform* Graphic::rectTransform() const {
  if (RectTransform* r = rect_.get()) return r;
  RectTransform* r = GetComponent<RectTransform>();
  rect_ = Ref<RectTransform>(r);
  return r;
}

bool Graphic::IsRaycastLocationValid(Vec2 screen) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

Color Graphic::DrawColor() const {
  Color c = color;
  // Each Selectable on this object multiplies in its tint. One that targets another graphic
  // answers white, which changes nothing.
  for (auto* s : gameObject().GetComponents<Selectable>())
    c = Mul(c, s->TintFor(*this));
  return c;
}

void Graphic::DeclareFields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

void Image::SetFillAmount(float amount) {
  // NaN is caught first because clamp would let it through.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// Gives the visible part in unit coordinates with (0, 0) at the lower left. It is empty at fill 0,
// and the whole square at fill 1 or for types other than Filled.
std::vector<Vec2> Image::FillPolygon() const {
  const std::vector<Vec2> full{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (type != ImageType::Filled || fillAmount_ >= 1) return full;
  float a = fillAmount_;
  if (a <= 0) return {};
  int o = fillOrigin;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the far side: an amount of 0.25 covers x from 0.75 to 1.
      if (o == 1) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
      return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    case FillMethod::Vertical:
      if (o == 1) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
      return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    case FillMethod::Radial90: {
      static const Vec2 pivots[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // For each origin, the lowest angle of the quarter circle that lies inside the square as
      // seen from that corner. A clockwise fill starts at the upper end, 90 degrees further on,
      // and sweeps back.
      static const float lows[] = {0, -90, 180, 90};
      int i = std::clamp(o, 0, 3);
      float start = fillClockwise ? lows[i] + 90 : lows[i];
      return RadialPolygon(pivots[i], start, 90 * a, fillClockwise);
    }
    case FillMethod::Radial180: {
      // Here the pivots are the middles of the sides, so each sees half a circle inside the
      // square; pivots and lows must keep the same order.
      static const Vec2 pivots[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float lows[] = {0, -90, 180, 90};
      int i = std::clamp(o, 0, 3);
      float start = fillClockwise ? lows[i] + 180 : lows[i];
      return RadialPolygon(pivots[i], start, 180 * a, fillClockwise);
    }
    case FillMethod::Radial360: {
      // Origins 0 to 3 start at the bottom, right, top and left.
      static const float starts[] = {-90, 0, 90, 180};
      return RadialPolygon({0.5f, 0.5f}, starts[std::clamp(o, 0, 3)], 360 * a, fillClockwise);
    }
  }
  return full;
}

// Refines the rectangle test only for a threshold above 0 and up to 1; above 1 nothing is hit. In
// between the test is geometric: a hole in the picture and the unfilled part let the pointer
// through.
bool Image::IsRaycastLocationValid(Vec2 screen) const {
  if (!Graphic::IsRaycastLocationValid(screen)) return false;
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  const float holeRadius = HoleRadius();
  if (type != ImageType::Filled && holeRadius <= 0) return true;
  RectTransform* rt = rectTransform();
  // rt cannot be null here, since the base test fails without a rectangle.
  Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return false;
  Vec3 local = transform().InverseTransformPoint({screen.x, screen.y, transform().position().z});
  if (holeRadius > 0) {
    // The see-through disc of a hole picture, in the middle of the rectangle.
    const float dx = local.x - (r.x + r.width / 2), dy = local.y - (r.y + r.height / 2);
    // The hole's radius is a fraction of the shorter side: 0.25 in a 200 by 100 rectangle gives
    // 25.
    const float radius = holeRadius * std::min(r.width, r.height);
    if (dx * dx + dy * dy < radius * radius) return false;
  }
  if (type != ImageType::Filled) return true;
  Vec2 uv{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
  return InsidePolygon(FillPolygon(), uv);
}

// Returns 0 for everything that is not a readable hole shape: an unset or unknown sprite, another
// kind of source, or a shape that does not parse.
float Image::HoleRadius() const {
  if (sprite.empty()) return 0;
  const Sprite* s = PresentationContent::Of(world()).FindSprite(sprite.name);
  constexpr std::string_view kShape = "shape:";
  if (!s || !std::string_view(s->source).starts_with(kShape)) return 0;
  const auto shape = art_source::ParseShape(std::string_view(s->source).substr(kShape.size()));
  if (!shape || shape->kind != art_source::Shape::Kind::Hole) return 0;
  return art_source::HoleRadius(*shape);
}

void Image::DeclareFields(FieldVisitor& v) {
  Graphic::DeclareFields(v);
  v("sprite", sprite);
  v("type", type);
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillAmount", fillAmount_);
  // The visitor writes the field directly, so the loaded number is passed through the setter to
  // bring it into range.
  if (v.reading()) SetFillAmount(fillAmount_);
  v("fillClockwise", fillClockwise);
  v("preserveAspect", preserveAspect);
  v("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

// Always gives at least one line, and a line break at the end adds an empty one: "a\n" becomes "a"
// and "".
std::vector<std::string> Text::Lines() const {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

void Text::DeclareFields(FieldVisitor& v) {
  Graphic::DeclareFields(v);
  v("text", text);
  v("fontSize", fontSize);
  v("font", font);
  v("alignment", alignment);
}

// ---- controls ----

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled();
}

Graphic* Selectable::TargetGraphic() const {
  // An unset or vanished target falls back to the Image on the same object.
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Image>();
}

Color Selectable::TintFor(const Graphic& g) const {
  if (TargetGraphic() != &g) return Color::White();
  // Disabled is checked before pressed, so a control switched off while held shows its disabled
  // colour.
  if (!IsInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  return normalColor;
}

void Selectable::OnPointerDown() {
  pressed_ = IsInteractable();
}

void Selectable::OnPointerUp() {
  pressed_ = false;
}

void Selectable::DeclareFields(FieldVisitor& v) {
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::DeclareFields(FieldVisitor& v) {
  Selectable::DeclareFields(v);
  v("onClick", onClick.persistent);
}

void Button::DeclareMethods(MethodTable& t) {
  t.Add("Press", [this] { Press(); });
}

// Setting the present value does nothing, so listeners hear only real changes. The graphic is
// updated before they run.
void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  UpdateGraphic();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerUpAsButton() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::DeclareFields(FieldVisitor& v) {
  Selectable::DeclareFields(v);
  v("isOn", isOn_);
  v("graphic", graphic);
  v("onValueChanged", onValueChanged.persistent);
}

void Toggle::DeclareMethods(MethodTable& t) {
  t.Add("SetIsOn", [this](bool on) { SetIsOn(on); });
}

float Slider::Clamp(float v) const {
  // The limits may be given in either order; std::clamp needs them sorted. NaN becomes the lower
  // limit.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  float nv = Clamp(v);
  if (nv == value_) {
    // Redrawn even when the value stays the same, because the limits may have changed and moved
    // its relative place.
    UpdateVisuals();
    return;
  }
  value_ = nv;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed range works as it stands: from 10 to 0, a
  // value of 2.5 gives 0.75.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  // The fill and the handle sit on their anchors: moving the anchors moves them.
  if (RectTransform* f = fillRect.get()) {
    // At 0.25 the fill spans the left quarter and the handle's anchors both sit at 0.25. The
    // anchors are set before SetAnchoredPosition, which measures from them.
    f->anchorMin = {0, 0};
    f->anchorMax = {n, 1};
    f->SetAnchoredPosition({0, 0});
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin = {n, 0};
    h->anchorMax = {n, 1};
    h->SetAnchoredPosition({0, 0});
  }
}

void Slider::OnPointerDown() {
  Selectable::OnPointerDown();
  if (!IsInteractable()) return;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // Reads the position that EventSystem::HitTest last recorded.
  Vec2 p = EventSystem::Of(world()).pointerPosition();
  if (!rt->ContainsScreenPoint(p)) return;  // a tap aimed at the object, not at a position
  Vec3 local = transform().InverseTransformPoint({p.x, p.y, 0});
  Rect r = rt->rect();
  // A press 25 units from the left edge of a slider 100 wide passes on 0.25.
  if (r.width > 0) SetNormalizedValue(std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::DeclareFields(FieldVisitor& v) {
  Selectable::DeclareFields(v);
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", value_);
  // Comes after the limits and wholeNumbers are read, since Clamp depends on them.
  if (v.reading()) value_ = Clamp(value_);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
  v("onValueChanged", onValueChanged.persistent);
}

void Dropdown::SetValueWithoutNotify(int v) {
  int last = static_cast<int>(options.size()) - 1;
  // With no options the value is 0; otherwise it is held to an existing index.
  value_ = last < 0 ? 0 : std::clamp(v, 0, last);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int before = value_;
  SetValueWithoutNotify(v);
  // Compares the values after clamping: with three options and 2 selected, asking for 9 stays at 2
  // and raises no event.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts)
    options.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text
                                                                             : std::string();
}

void Dropdown::Choose(int index) {
  if (!expanded_) return;
  // Closed before the value is set, so listeners already find the list closed.
  expanded_ = false;
  SetValue(index);
}

void Dropdown::OnPointerUpAsButton() {
  if (!IsInteractable()) return;
  if (expanded_)
    Hide();
  else
    Show();
}

void Dropdown::DeclareFields(FieldVisitor& v) {
  Selectable::DeclareFields(v);
  v("options", options);
  v("value", value_);
  v("captionText", captionText);
  v("onValueChanged", onValueChanged.persistent);
}

void InputField::SetText(std::string t) {
  // Cut before the comparison, so typing past the limit leaves the text equal and raises no event.
  if (characterLimit > 0) t.resize(CutPoint(t, static_cast<size_t>(characterLimit)));
  if (t == text_) return;
  text_ = std::move(t);
  if (Text* shown = textComponent.get()) shown->text = text_;
  onValueChanged.Invoke(text_);
}

void InputField::Type(std::string_view chars) {
  // Input counts only while the field is focused: a completed tap sets that and Submit clears it.
  if (!focused_ || !IsInteractable()) return;
  SetText(text_ + std::string(chars));
}

void InputField::Backspace() {
  if (!focused_ || !IsInteractable() || text_.empty()) return;
  size_t i = text_.size() - 1;
  // Steps back over continuation bytes to the first byte of the last letter, so a letter of
  // several bytes is removed whole.
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
    --i;
  SetText(text_.substr(0, i));
}

void InputField::Submit() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls Submit again has no effect.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerUpAsButton() {
  if (IsInteractable()) focused_ = true;
}

void InputField::Awake() {
  // Loaded text has not passed through SetText, so the limit is applied here, without raising an
  // event.
  if (characterLimit > 0) text_.resize(CutPoint(text_, static_cast<size_t>(characterLimit)));
  if (Text* shown = textComponent.get()) shown->text = text_;
}

void InputField::DeclareFields(FieldVisitor& v) {
  Selectable::DeclareFields(v);
  v("text", text_);
  v("characterLimit", characterLimit);
  v("textComponent", textComponent);
  v("onValueChanged", onValueChanged.persistent);
  v("onEndEdit", onEndEdit.persistent);
}

// ---- scroll views ----

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

// How far the content can travel on each axis: 300 in a view of 100 gives 200. Zero means the axis
// does not scroll, and callers check for it before dividing.
Vec2 ScrollRect::Overflow() const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {};
  Vec2 d = c->size() - v->size();
  return {std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
}

// 0 shows the left or lower end of the content and 1 the right or upper end. With the view
// starting at -50, the content at -100 and an overflow of 200, the result is 0.25.
Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {};
  // The content's lower-left corner in the viewport's units.
  Vec3 cmin = v->transform().InverseTransformPoint(c->WorldCorners()[0]);
  Rect vr = v->rect();
  Vec2 over = Overflow();
  auto axis = [](float viewMin, float contentMin, float overflow) {
    return overflow > 0 ? std::clamp((viewMin - contentMin) / overflow, 0.0f, 1.0f) : 0.0f;
  };
  return {axis(vr.x, cmin.x, over.x), axis(vr.y, cmin.y, over.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  Vec3 cmin = v->transform().InverseTransformPoint(c->WorldCorners()[0]);
  Rect vr = v->rect();
  Vec2 over = Overflow();
  Vec2 shift;
  // The inverse of normalizedPosition: finds where the content's corner should be and subtracts
  // where it is. Position 0.25 with an overflow of 200 and the view at -50 puts the corner at
  // -100.
  if (horizontal && over.x > 0) shift.x = (vr.x - std::clamp(p.x, 0.0f, 1.0f) * over.x) - cmin.x;
  if (vertical && over.y > 0) shift.y = (vr.y - std::clamp(p.y, 0.0f, 1.0f) * over.y) - cmin.y;
  // From the viewport's units to the content parent's.
  Transform* parent = c->transform().parent();
  // Converts the shift as the difference of two points, so the positions of the view and the
  // parent cancel out and only rotation and scale count.
  Vec3 a = v->transform().TransformPoint({0, 0, 0});
  Vec3 b = v->transform().TransformPoint({shift.x, shift.y, 0});
  Vec3 pa = parent ? parent->InverseTransformPoint(a) : a;
  Vec3 pb = parent ? parent->InverseTransformPoint(b) : b;
  c->transform().localPosition += Vec3{pb.x - pa.x, pb.y - pa.y, 0};
}

void ScrollRect::ScrollBy(Vec2 delta) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  Vec2 over = Overflow();
  Vec2 n = normalizedPosition();
  // Dragging the content up shows what lies below: the position falls.
  if (horizontal && over.x > 0) n.x -= delta.x / over.x;
  // With an overflow of 200, dragging up by 20 lowers the position by 0.1. SetNormalizedPosition
  // then clamps it at the ends.
  if (vertical && over.y > 0) n.y -= delta.y / over.y;
  SetNormalizedPosition(n);
}

void ScrollRect::OnDrag(const PointerDrag& drag) {
  RectTransform* v = View();
  if (!v) return;
  // Screen pixels to the view's canvas units.
  const Vec3 scale = v->transform().lossyScale();
  // A drag of 30 pixels at scale 2 moves the content 15 units. An axis with zero scale does not
  // move.
  ScrollBy({scale.x != 0 ? drag.delta.x / scale.x : 0, scale.y != 0 ? drag.delta.y / scale.y : 0});
}

void ScrollRect::OnScroll(Vec2 /*position*/, Vec2 wheel) {
  // Turning the wheel away shows what lies above; a sideways view takes it as "further left".
  Vec2 move{-wheel.x * scrollSensitivity, -wheel.y * scrollSensitivity};
  if (horizontal && !vertical) move = {(wheel.y - wheel.x) * scrollSensitivity, 0};
  ScrollBy(move);
}

void ScrollRect::DeclareFields(FieldVisitor& v) {
  v("content", content);
  v("viewport", viewport);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("scrollSensitivity", scrollSensitivity);
}

// ---- grid layout ----

int GridLayoutGroup::ColumnCount() const {
  int n = 0;
  // Counts the same children that Refresh places: active ones with a RectTransform. The two must
  // agree, or the columns would not fit the cells.
  for (Transform* t : transform().children())
    if (t->gameObject().activeSelf() && t->gameObject().GetComponent<RectTransform>()) ++n;
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return std::max(1, constraintCount);
    case GridConstraint::FixedRowCount: {
      int rows = std::max(1, constraintCount);
      // Rounds up: 7 cells in 3 rows need 3 columns.
      return std::max(1, (n + rows - 1) / rows);
    }
    case GridConstraint::Flexible:
      break;
  }
  RectTransform* rt = GetComponent<RectTransform>();
  float width = rt ? rt->size().x : 0;
  float step = cellSize.x + spacing.x;
  // A step of zero or less cannot divide the width, so all cells go into one row.
  if (step <= 0) return std::max(1, n);
  // One spacing is added because the last column has no gap after it, and 0.001 absorbs float
  // rounding. A width of 320 with padding 10 and 10, cells of 90 and spacing 10 gives 310 / 100,
  // so 3 columns.
  int cols = static_cast<int>(std::floor(
      (width - static_cast<float>(padding.left + padding.right) + spacing.x + 0.001f) / step));
  return std::max(1, cols);
}

void GridLayoutGroup::Refresh() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  std::vector<RectTransform*> cells;
  for (Transform* t : transform().children())
    if (t->gameObject().activeSelf())
      if (auto* c = t->gameObject().GetComponent<RectTransform>()) cells.push_back(c);
  int cols = ColumnCount();
  int count = static_cast<int>(cells.size());
  // Done before the cells are placed, because their positions hang from the top edge, which moves
  // with the height. Three rows of 40 with spacing 10 and padding 5 and 5 come to 150.
  if (fitHeight) {
    int rows = (count + cols - 1) / cols;
    float h = static_cast<float>(padding.top + padding.bottom) + rows * cellSize.y +
              std::max(0, rows - 1) * spacing.y;
    rt->SetSize({rt->size().x, h});
  }
  for (int i = 0; i < count; ++i) {
    RectTransform* c = cells[static_cast<size_t>(i)];
    int col = i % cols, row = i / cols;
    float x = static_cast<float>(padding.left) + col * (cellSize.x + spacing.x);
    float y = static_cast<float>(padding.top) + row * (cellSize.y + spacing.y);
    // With both anchors on the parent's upper left corner, sizeDelta is the whole size of the
    // cell.
    c->anchorMin = c->anchorMax = {0, 1};
    c->sizeDelta = cellSize;
    // Rows count downwards while y points up, hence the minus sign. A cell 40 high with pivot 0.5
    // in a row starting at 50 is placed at -70.
    c->SetAnchoredPosition({x + c->pivot.x * cellSize.x, -(y + (1 - c->pivot.y) * cellSize.y)});
  }
}

void GridLayoutGroup::OnEnable() {
  presentation::EnsureSystems(world());
  LiveList<GridLayoutGroup>::Of(world()).Add(this);
}

void GridLayoutGroup::OnDisable() {
  LiveList<GridLayoutGroup>::Of(world()).Remove(this);
}

void GridLayoutGroup::DeclareFields(FieldVisitor& v) {
  v("padding", padding);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
  v("fitHeight", fitHeight);
}

namespace layout {
// Lays out only the grids under root, for callers that cannot wait for RefreshAll. Disabled grids
// are skipped.
void Refresh(GameObject* root) {
  if (!root) return;
  for (auto* g : root->GetComponentsInChildren<GridLayoutGroup>())
    if (g->enabled()) g->Refresh();
}
void RefreshAll(World& world) {
  // Canvases come first, since the width a grid divides into columns can depend on its canvas.
  for (auto* c : LiveList<Canvas>::Of(world).Items())
    c->Refresh();
  for (auto* g : LiveList<GridLayoutGroup>::Of(world).Items())
    g->Refresh();
}
}  // namespace layout

// ---- event system ----

EventSystem& EventSystem::Of(World& world) {
  if (auto* e = world.Service<EventSystem>()) return *e;
  auto e = std::make_shared<EventSystem>(world);
  EventSystem* raw = e.get();
  world.SetService(std::move(e));
  return *raw;
}

// Lists graphics from back to front: canvases by sortingOrder, then depth first within each, so
// children and later siblings lie on top.
std::vector<EventSystem::DrawnGraphic> EventSystem::GraphicsInDrawOrder() const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : LiveList<Canvas>::Of(world_).Items()) {
    Transform* p = c->transform().parent();
    // A nested canvas is reached by the walk through the outer one, so starting from it as well
    // would list its graphics twice.
    if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;  // nested: drawn in place
    canvases.push_back(c);
  }
  // Stable, so canvases of equal order keep their place in the live list.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<DrawnGraphic> out;
  struct Walker {
    std::vector<DrawnGraphic>& out;
    Canvas* canvas;
    // The clip is passed by value, so a mask narrows it for its own object and descendants and not
    // for siblings.
    void Walk(GameObject& g, std::optional<Rect> clip) {
      if (!g.activeSelf()) return;
      if (auto* m = g.GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* rt = g.GetComponent<RectTransform>()) {
          Rect r = rt->ScreenRect();
          clip = clip ? clip->Intersect(r) : r;
        }
      for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled() && !gr->IsDestroying())
          out.push_back({gr, canvas, clip});
      for (Transform* child : g.transform().children())
        Walk(child->gameObject(), clip);
    }
  };
  for (Canvas* c : canvases) {
    if (!c->isActiveAndEnabled()) continue;
    Walker{out, c}.Walk(c->gameObject(), std::nullopt);
  }
  return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
  auto drawn = GraphicsInDrawOrder();
  std::vector<Graphic*> hits;
  // Goes backwards through the draw order, so the frontmost hit comes first and Raycast can take
  // it.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = it->graphic;
    // World-space canvases are left out, because the tests below read world x and y as pixels.
    if (!g->raycastTarget || it->canvas->worldSpace()) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    if (g->IsRaycastLocationValid(screen)) hits.push_back(g);
  }
  return hits;
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

// Finds the nearest object, from the graphic upwards, with an enabled pointer handler, so a tap on
// a button's label goes to the button. The canvas's own object is still checked before the climb
// stops; without any handler the graphic's object is returned.
GameObject* EventSystem::HandlerOf(Graphic& g) {
  for (Transform* t = &g.transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    for (auto& c : o.components())
      if (dynamic_cast<UiPointerHandler*>(c.get()) && c->enabled() && !c->IsDestroying()) return &o;
    if (o.GetComponent<Canvas>()) break;
  }
  return &g.gameObject();
}

// Records the position even when nothing is hit. Graphics win over colliders, which are tried only
// when no graphic is hit.
Ref<GameObject> EventSystem::HitTest(Vec2 screen) {
  pointerPosition_ = screen;
  if (Graphic* g = Raycast(screen)) return Ref<GameObject>(HandlerOf(*g));
  if (Collider2D* c = physics2d::HitTestScreen(world_, screen))
    return Ref<GameObject>(&c->gameObject());
  return {};
}

void InstallPointerHitTest(World& world) {
  World* w = &world;
  world.SetHitTester([w](Vec2 p) { return EventSystem::Of(*w).HitTest(p); });
}

}  // namespace ks
