#pragma once
// The restaurant chooser of the map: a ring of the four restaurants, turned one step by a
// sideways drag (or the arrow buttons), the front one emphasised; a tap on a restaurant opens
// its panel of levels.
//
// The ring is flat: `RotatingObject` holds the ring's turn as its rotation about the vertical
// axis (degrees), and the carousel places every restaurant around it from that angle, the front
// one lowest, largest and drawn on top, the back one highest, smallest and behind. A
// restaurant's first child is its model, which the emphasis grows and shrinks. Presses and
// drags reach the carousel on its own object (a collider over its stage) and on the restaurants
// (through a CarouselInput beside their colliders).
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/pointer_drag.h"
#include "platform/core/routine.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"

namespace ks {

class SelectionHandlerForNew : public Component, public DragHandler {
  KS_COMPONENT(SelectionHandlerForNew)
 public:
  std::vector<Ref<GameObject>> Resturents;  ///< the four restaurants, in carousel order
  std::vector<Ref<GameObject>> Panals;      ///< each restaurant's level panel
  Ref<GameObject> trans_layer;              ///< shown behind an open panel
  Ref<GameObject> ClickBlocker;
  Ref<GameObject> MainPanal;  ///< holds the panels; slides in from where it is placed
  Ref<Camera> camera;
  Ref<GameObject> RotatingObject;
  std::vector<int> RotatingPoints;  ///< ring angle that brings restaurant i to the front
  int Currentpoint = 0;
  float startPosition = 0;
  float EndPosition = 0;
  float difference = 0;
  bool swipeHogya = true;
  Ref<SpriteRenderer> BGLayer;
  std::vector<Ref<Canvas>> TextMeshpro;  ///< each restaurant's name label
  float speed = 5;
  Ref<GameObject> hit;  ///< what the last tap test hit
  Ref<RectTransform> contentPanel;
  Ref<ScrollRect> Scroll;

  // ---- the flat ring ----
  Vec2 ringRadius{2.4f, 0.6f};  ///< half width and half depth of the ring, world units
  float backScale = 0.55f;      ///< size of the restaurant at the back against the front one
  float emphasisScale = 1.15f;  ///< the front restaurant's model grows to this
  Vec3 mainPanalShown;          ///< where MainPanal rests while a panel is open

  /// Pixels a drag must go beyond (sideways) to turn the ring.
  static constexpr float kSwipePixels = 5;
  /// Seconds of a turn, with a back-out ease.
  static constexpr float kTurnSeconds = 1.3f;

  // ---- input, from the pointer hooks of the stage and the restaurants ----
  void PointerDown();
  /// The held pointer moved to screen x `x`.
  void PointerMoved(float x);
  void PointerUp();

  void Swipe(int direction);
  void TweenRotateOnY(int direction);
  /// Emphasises the front restaurant.
  void scale();
  void ObejctClick();
  void Close();
  void ClosePanal(GameObject* g);
  void OpenPanal(GameObject* g);
  void Swifehogaya() { swipeHogya = true; }
  void SnapTo(GameObject* target);

  /// The ring's current angle in degrees.
  float RingAngle() const { return angle_; }
  bool IsHeld() const { return held_; }

  void Awake() override;
  void Start() override;
  void OnPointerDown() override { PointerDown(); }
  void OnPointerUp() override { PointerUp(); }
  void OnDrag(const PointerDrag& drag) override { PointerMoved(drag.position.x); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  float PointerX() const;
  void SetAngle(float degrees);
  void PlaceRestaurants();
  void SlidePanel(bool in);
  Routine CloseLater();

  float angle_ = 0;
  bool held_ = false;
  Vec3 mainPanalHidden_;
  std::vector<std::vector<int>> baseOrders_;  // each restaurant's renderers' placed orders
};

/// Hands the presses on a restaurant's collider to the carousel.
class CarouselInput : public Component, public DragHandler {
  KS_COMPONENT(CarouselInput)
 public:
  Ref<SelectionHandlerForNew> carousel;
  void OnPointerDown() override {
    if (carousel) carousel->PointerDown();
  }
  void OnPointerUp() override {
    if (carousel) carousel->PointerUp();
  }
  void OnDrag(const PointerDrag& drag) override {
    if (carousel) carousel->PointerMoved(drag.position.x);
  }
  void DeclareFields(FieldVisitor& v) override { v("carousel", carousel); }
};

}  // namespace ks
