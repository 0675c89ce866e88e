#pragma once
// The screen and the orthographic camera that maps world positions onto it.
//
// World units: the camera shows `orthographicSize` units from its centre to the top edge of the
// screen, and as many to the sides as the screen's aspect allows. Viewport positions run from
// (0, 0) at the bottom-left corner to (1, 1) at the top-right one.
#include <optional>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class World;

/// The size of the game's screen in pixels; a world service (the window sets it).
struct Display {
  float width = 1920;
  float height = 1080;
  /// The display of `world`, made with the default size on first use.
  static Display& Of(World& world);
  Vec2 size() const { return {width, height}; }
};

/// Whether the window fills the screen; a world service. The window keeps `fullscreen`
/// current and makes a `request` of the game on its next frame (with no window nothing
/// happens).
struct WindowMode {
  bool fullscreen = false;
  std::optional<bool> request;
  static WindowMode& Of(World& world);
};

/// A ray from the camera through a screen point (straight into the screen: +z).
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
};

class Camera : public Component {
  KS_COMPONENT(Camera)
 public:
  Camera();
  ~Camera() override;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  /// The active camera tagged "MainCamera", else the first active camera, else nullptr. Asked
  /// every frame by every world-space canvas and collider test: it walks the cameras only,
  /// never the scene's components.
  static Camera* Main(World& world);

  /// Half the visible height and width in world units.
  Vec2 HalfExtents() const;
  /// x, y in pixels; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// z of the input is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  /// The world rectangle the camera shows.
  Rect WorldView() const;

  void DeclareFields(FieldVisitor& v) override;

 private:
  Vec2 ScreenSize() const;
};

}  // namespace ks
