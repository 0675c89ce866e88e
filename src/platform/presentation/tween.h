#pragma once
// The tween service: moves, rotates, scales, shakes and punches objects over time.
//
//   ks::TweenSettings s;
//   s.duration = 0.5f;
//   s.ease = ks::EaseType::easeInOutBack;
//   s.isLocal = true;
//   s.ignoreTimeScale = true;
//   s.onComplete = [this] { Parked(); };
//   ks::tween::MoveTo(popup, {0, y, 0}, s);
//   ks::tween::Stop(popup);                   // every tween of the object, no callbacks
//
// A tween starts advancing on the frame after it was made (so a zero duration completes on the
// next frame), runs in the frame phase after LateUpdate, pauses while its object is inactive and
// ends silently, without callbacks, when its object is destroyed. A new tween of one kind on an
// object replaces a running tween of the same kind there (a second MoveTo cancels the first).
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/presentation/ease.h"

namespace ks {

class World;
class GameObject;

enum class LoopType { none = 0, loop = 1, pingPong = 2 };
KS_ENUM_NAMES(LoopType, {{"none", LoopType::none},
                         {"loop", LoopType::loop},
                         {"pingPong", LoopType::pingPong}})

enum class TweenKind {
  MoveTo,
  MoveFrom,
  RotateTo,
  RotateFrom,
  ScaleTo,
  ScaleFrom,
  ShakePosition,
  ShakeRotation,
  ShakeScale,
  PunchPosition,
  PunchRotation,
  PunchScale,
  Value,
};

struct TweenSettings {
  /// Seconds, or units (degrees for rotations) per second when `durationIsSpeed`.
  float duration = 1;
  bool durationIsSpeed = false;
  /// Seconds before the tween starts (and before every repeat of a looping tween).
  float delay = 0;
  EaseType ease = EaseType::easeOutExpo;
  LoopType loop = LoopType::none;
  /// Parent-relative position and rotation; world coordinates otherwise. Scale is always local.
  /// Punches move along the object's own axes when set.
  bool isLocal = false;
  /// Run on real time, so a paused game (time scale 0) still animates.
  bool ignoreTimeScale = false;
  std::function<void()> onStart;     ///< once, when the delay is over
  std::function<void()> onUpdate;    ///< every frame the tween moves
  std::function<void()> onComplete;  ///< at the end of the tween (of each cycle when looping)
};

struct TweenId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  constexpr bool operator==(const TweenId&) const = default;
};

class TweenService {
 public:
  /// The service of `world`, made (and hooked into the frame) on first use.
  static TweenService& Of(World& world);

  explicit TweenService(World& world);
  ~TweenService();
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  /// Move/rotate/scale towards `value` (To) or from `value` back to where the object is now
  /// (From: the object jumps to `value` at once). Shakes and punches take `value` as an amount.
  TweenId Start(TweenKind kind, GameObject& object, Vec3 value, const TweenSettings& settings);
  /// A plain number from `from` to `to`, handed to `apply` every frame (fills, fades). The tween
  /// belongs to `owner` and ends with it.
  TweenId ValueTo(GameObject& owner, float from, float to, const TweenSettings& settings,
                  std::function<void(float)> apply);

  /// Stops every tween of the object where it stands; no callbacks run.
  void Stop(const GameObject& object);
  /// Stops tweens of one kind on the object.
  void Stop(const GameObject& object, TweenKind kind);
  void Stop(TweenId id);
  bool IsRunning(TweenId id) const;
  size_t CountOf(const GameObject& object) const;
  size_t ActiveCount() const;

  /// Advances every tween by one frame of the world's clocks (the frame system calls it).
  void Tick();

 private:
  struct Tween;
  void Advance(Tween& t, float dt);
  void Begin(Tween& t, GameObject& g);
  void Apply(Tween& t, GameObject& g, float p);
  TweenId Add(std::unique_ptr<Tween> t);

  World& world_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  uint64_t nextId_ = 1;
};

/// Null-safe shorthands that find the service of the object's world.
namespace tween {
TweenId MoveTo(GameObject* object, Vec3 position, const TweenSettings& s = {});
TweenId MoveFrom(GameObject* object, Vec3 position, const TweenSettings& s = {});
TweenId RotateTo(GameObject* object, Vec3 degrees, const TweenSettings& s = {});
TweenId RotateFrom(GameObject* object, Vec3 degrees, const TweenSettings& s = {});
TweenId ScaleTo(GameObject* object, Vec3 scale, const TweenSettings& s = {});
TweenId ScaleFrom(GameObject* object, Vec3 scale, const TweenSettings& s = {});
TweenId ShakePosition(GameObject* object, Vec3 amount, const TweenSettings& s = {});
TweenId ShakeRotation(GameObject* object, Vec3 amount, const TweenSettings& s = {});
TweenId ShakeScale(GameObject* object, Vec3 amount, const TweenSettings& s = {});
TweenId PunchPosition(GameObject* object, Vec3 amount, const TweenSettings& s = {});
TweenId PunchRotation(GameObject* object, Vec3 amount, const TweenSettings& s = {});
TweenId PunchScale(GameObject* object, Vec3 amount, const TweenSettings& s = {});
TweenId ValueTo(GameObject* owner, float from, float to, const TweenSettings& s,
                std::function<void(float)> apply);
void Stop(GameObject* object);
size_t Count(GameObject* object);
}  // namespace tween

}  // namespace ks
