/*
 * Animates an object's position, rotation or scale, or a plain number, one step per frame. The
 * functions in namespace tween turn away null or dying objects and forward to the world's
 * TweenService, where Start and ValueTo build a Tween and queue it through Add. Tick then drives
 * it: Advance uses up the delay, Begin fixes the duration and any endpoints still open, and Apply
 * writes the value for the current progress. Stopping only marks a tween as done, and Tick prunes
 * the list after its loop, so callbacks may stop or start tweens freely.
 */
#include "platform/presentation/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/base/engine_log.h"
#include "platform/core/world.h"
#include "platform/presentation/accessibility.h"

namespace ks {

namespace {
// The signed shortest turn from `from` to `to`, in (-180, 180].
float ShortestTurn(float from, float to) {
  // fmod leaves a value between -360 and 360 with the sign of the difference, so one correction is
  // enough. From 350 to 10 the difference is -340, which becomes 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

bool IsShake(TweenKind k) {
  return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation ||
         k == TweenKind::ShakeScale;
}
bool IsPunch(TweenKind k) {
  return k == TweenKind::PunchPosition || k == TweenKind::PunchRotation ||
         k == TweenKind::PunchScale;
}
// The part of the transform a kind works on. None stands for Value, which touches no transform.
enum class Channel { Position, Rotation, Scale, None };
Channel ChannelOf(TweenKind k) {
  switch (k) {
    case TweenKind::MoveTo:
    case TweenKind::MoveFrom:
    case TweenKind::ShakePosition:
    case TweenKind::PunchPosition:
      return Channel::Position;
    case TweenKind::RotateTo:
    case TweenKind::RotateFrom:
    case TweenKind::ShakeRotation:
    case TweenKind::PunchRotation:
      return Channel::Rotation;
    case TweenKind::ScaleTo:
    case TweenKind::ScaleFrom:
    case TweenKind::ShakeScale:
    case TweenKind::PunchScale:
      return Channel::Scale;
    case TweenKind::Value:
      break;
  }
  return Channel::None;
}

Vec3 Read(const Transform& t, Channel c, bool local) {
  switch (c) {
    case Channel::Position:
      return local ? t.localPosition : t.position();
    case Channel::Rotation:
      return local ? t.localEulerAngles : t.eulerAngles();
    case Channel::Scale:
      return t.localScale;
    case Channel::None:
      break;
  }
  return {};
}

void Write(Transform& t, Channel c, bool local, Vec3 v) {
  switch (c) {
    case Channel::Position:
      if (local)
        t.localPosition = v;
      else
        t.SetPosition(v);
      break;
    case Channel::Rotation:
      if (local)
        t.localEulerAngles = v;
      else
        t.SetEulerAngles(v);
      break;
    case Channel::Scale:
      t.localScale = v;
      break;
    case Channel::None:
      break;
  }
}
}  // namespace

// Held through unique_ptr in tweens_, so a Tween& in use by Tick or Advance stays valid when a
// callback starts another tween and the vector reallocates.
struct TweenService::Tween {
  TweenId id;
  TweenKind kind = TweenKind::MoveTo;
  Ref<GameObject> target;
  TweenSettings settings;
  Vec3 value;       // target or amount
  Vec3 start, end;  // resolved when the tween begins (From kinds: when made)
  Vec3 punchDone;   // the part of a punch already applied
  float fromValue = 0, toValue = 0;
  std::function<void(float)> apply;
  float duration = 0;
  // Refilled from the settings at the end of each cycle of a looping tween.
  float delayLeft = 0;
  float elapsed = 0;
  int64_t madeInFrame = 0;
  bool begun = false;
  bool backwards = false;
  bool done = false;
};

// The system is registered together with the service, so it is hooked in once per service made
// here. The raw pointer is taken first because the shared pointer is moved away.
TweenService& TweenService::Of(World& world) {
  if (auto* s = world.Service<TweenService>()) return *s;
  auto service = std::make_shared<TweenService>(world);
  TweenService* raw = service.get();
  world.SetService(std::move(service));
  world.AddSystem(FramePhase::AfterLateUpdate, "tweens", [](World& w) {
    if (auto* s = w.Service<TweenService>()) s->Tick();
  });
  return *raw;
}

TweenService::TweenService(World& world) : world_(world) {}
// Defined here because destroying the unique_ptr elements needs the complete Tween type, which the
// header only declares.
TweenService::~TweenService() = default;

namespace {
bool IsShakeOrPunch(TweenKind k) {
  return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation ||
         k == TweenKind::ShakeScale || k == TweenKind::PunchPosition ||
         k == TweenKind::PunchRotation || k == TweenKind::PunchScale;
}
}  // namespace

// Ids count up from 1, which leaves 0 for the empty TweenId that means no tween was made. A
// negative delay counts as none.
TweenId TweenService::Add(std::unique_ptr<Tween> t) {
  t->id = TweenId{nextId_++};
  t->madeInFrame = world_.time().frameCount;
  t->delayLeft = std::max(t->settings.delay, 0.0f);
  TweenId id = t->id;
  tweens_.push_back(std::move(t));
  return id;
}

// The refusals come before Stop, so a refused call leaves running tweens alone. To kinds only
// store the value here; their start is read in Begin, after the delay.
TweenId TweenService::Start(TweenKind kind, GameObject& object, Vec3 value,
                            const TweenSettings& settings) {
  if (kind == TweenKind::Value) return {};
  const bool reduced = accessibility::ReducedMotion();
  if (reduced && IsShakeOrPunch(kind)) return {};  // the player asked for less motion
  Stop(object, kind);
  auto t = std::make_unique<Tween>();
  t->kind = kind;
  t->target = Ref<GameObject>(&object);
  t->settings = settings;
  // A speed is divided where a duration is multiplied, because time is distance over speed; both
  // change the running time by the same factor. Only the tween's own copy of the settings is
  // altered.
  if (reduced) {
    // Moves, turns and scalings still end where they would, sooner.
    if (settings.durationIsSpeed)
      t->settings.duration /= accessibility::kReducedTweenTime;
    else
      t->settings.duration *= accessibility::kReducedTweenTime;
  }
  t->value = value;
  Channel c = ChannelOf(kind);
  bool local = settings.isLocal;
  if (kind == TweenKind::MoveFrom || kind == TweenKind::RotateFrom ||
      kind == TweenKind::ScaleFrom) {
    // A From tween puts the object at the given value at once and heads back to where it was.
    Vec3 back = Read(object.transform(), c, local);
    Write(object.transform(), c, local, value);
    // Takes the start from what the transform reports after the write rather than from the value
    // passed in.
    t->start = Read(object.transform(), c, local);
    t->end = back;
  }
  return Add(std::move(t));
}

// Unlike Start, this does not stop earlier tweens, so one owner can have several numbers running
// at once. Reduced motion does not change it either.
TweenId TweenService::ValueTo(GameObject& owner, float from, float to,
                              const TweenSettings& settings, std::function<void(float)> apply) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::Value;
  t->target = Ref<GameObject>(&owner);
  t->settings = settings;
  t->fromValue = from;
  t->toValue = to;
  t->apply = std::move(apply);
  return Add(std::move(t));
}

// The entries stay in the list until the next Tick erases them, but IsRunning and the counts leave
// them out at once.
void TweenService::Stop(const GameObject& object) {
  for (auto& t : tweens_)
    if (t->target.get() == &object) t->done = true;
}

void TweenService::Stop(const GameObject& object, TweenKind kind) {
  for (auto& t : tweens_)
    if (t->kind == kind && t->target.get() == &object) t->done = true;
}

void TweenService::Stop(TweenId id) {
  for (auto& t : tweens_)
    if (t->id == id) t->done = true;
}

// An id that is not in the list, whether finished and pruned or never given out, yields false.
bool TweenService::IsRunning(TweenId id) const {
  for (auto& t : tweens_)
    if (t->id == id) return !t->done && t->target;
  return false;
}

size_t TweenService::CountOf(const GameObject& object) const {
  size_t n = 0;
  for (auto& t : tweens_)
    if (!t->done && t->target.get() == &object) ++n;
  return n;
}

size_t TweenService::ActiveCount() const {
  size_t n = 0;
  for (auto& t : tweens_)
    if (!t->done && t->target) ++n;
  return n;
}

void TweenService::Tick() {
  const Time& clock = world_.time();
  size_t n = tweens_.size();  // tweens made by callbacks wait for the next frame
  // Goes by index because a callback may append to tweens_ and invalidate iterators. Nothing is
  // erased inside the loop, so every index below n stays valid.
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.done) continue;
    GameObject* g = t.target.get();
    if (!g || g->IsDestroying()) {
      t.done = true;  // the object is gone: end without a word
      continue;
    }
    // A skipped tween keeps its delay and elapsed time, so it resumes exactly where it paused.
    if (clock.frameCount <= t.madeInFrame || !g->activeInHierarchy()) continue;
    Advance(t, t.settings.ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

// Runs once per tween, after the first delay, so a To tween starts from wherever the object is by
// then. MoveFrom and ScaleFrom already have both ends from Start, and position and rotation
// punches need none because they add steps.
void TweenService::Begin(Tween& t, GameObject& g) {
  Channel c = ChannelOf(t.kind);
  bool local = t.settings.isLocal;
  Transform& tr = g.transform();
  switch (t.kind) {
    case TweenKind::MoveTo:
    case TweenKind::ScaleTo:
      t.start = Read(tr, c, local);
      t.end = t.value;
      break;
    case TweenKind::RotateTo:
      t.start = Read(tr, c, local);
      // The end is rewritten as start plus the shortest turn, so the plain Lerp in Apply goes the
      // short way round: from 350 to 10 it ends at 370.
      t.end = t.start + Vec3{ShortestTurn(t.start.x, t.value.x), ShortestTurn(t.start.y, t.value.y),
                             ShortestTurn(t.start.z, t.value.z)};
      break;
    case TweenKind::RotateFrom:
      // The same for the way back: a start of 10 and a return to 350 end at -10.
      t.end = t.start + Vec3{ShortestTurn(t.start.x, t.end.x), ShortestTurn(t.start.y, t.end.y),
                             ShortestTurn(t.start.z, t.end.z)};
      break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeRotation:
    case TweenKind::ShakeScale:
    case TweenKind::PunchScale:
      t.start = Read(tr, c, local);
      break;
    default:
      break;
  }
  t.duration = std::max(t.settings.duration, 0.0f);
  if (t.settings.durationIsSpeed) {
    float distance = t.kind == TweenKind::Value ? std::fabs(t.toValue - t.fromValue)
                                                : (t.end - t.start).Length();
    if (t.settings.duration <= 0) {
      engine_log::Warn("tween on '" + g.Path() +
                       "' has a speed of zero or less; it jumps to its end");
      t.duration = 0;
    } else {
      // A move over 6 units at speed 2 takes 3 seconds.
      t.duration = distance / t.settings.duration;
    }
  }
  t.begun = true;
}

// Takes raw progress from 0 to 1. Easing is applied here, and only to Value tweens and the To and
// From kinds; shakes and punches follow their own curves.
void TweenService::Apply(Tween& t, GameObject& g, float p) {
  Transform& tr = g.transform();
  Channel c = ChannelOf(t.kind);
  bool local = t.settings.isLocal;
  if (t.kind == TweenKind::Value) {
    if (t.apply) t.apply(t.fromValue + (t.toValue - t.fromValue) * Ease(t.settings.ease, p));
    return;
  }
  if (IsShake(t.kind)) {
    // The last step writes the exact start, so no jitter is left behind.
    if (p >= 1) {
      Write(tr, c, local, t.start);
      return;
    }
    Random& r = world_.random();
    // The range shrinks evenly with progress: an amount of 4 at progress 0.25 gives jitter between
    // -3 and 3. It is added to the stored start, so it cannot pile up, and fabs keeps the bounds
    // in order for negative amounts.
    Vec3 a = t.value * (1 - p);
    Vec3 jitter{r.Range(-std::fabs(a.x), std::fabs(a.x)), r.Range(-std::fabs(a.y), std::fabs(a.y)),
                r.Range(-std::fabs(a.z), std::fabs(a.z))};
    Write(tr, c, local, t.start + jitter);
    return;
  }
  if (IsPunch(t.kind)) {
    Vec3 offset{PunchCurve(t.value.x, p), PunchCurve(t.value.y, p), PunchCurve(t.value.z, p)};
    if (t.kind == TweenKind::PunchScale) {
      // Computed from the stored start, so other scale changes made during the punch are
      // overwritten.
      tr.localScale = t.start + offset;
      return;
    }
    // Position and rotation punches add only the change since last frame, so the object may
    // move in other ways meanwhile.
    Vec3 step = offset - t.punchDone;
    // Remembers the total so far: offsets of 0.5 and then 0.75 add 0.5 and then 0.25.
    t.punchDone = offset;
    if (t.kind == TweenKind::PunchPosition) {
      if (local)
        tr.SetPosition(tr.position() + tr.rotation().Rotate(step));
      else
        tr.SetPosition(tr.position() + step);
    } else if (local) {
      tr.localEulerAngles += step;
    } else {
      tr.SetEulerAngles(tr.eulerAngles() + step);
    }
    return;
  }
  Write(tr, c, local, Lerp(t.start, t.end, Ease(t.settings.ease, p)));
}

// Expects a live target, which Tick has checked.
void TweenService::Advance(Tween& t, float dt) {
  GameObject* g = t.target.get();
  if (t.delayLeft > 0) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    // With 0.25 seconds of delay left and a frame of 0.5, delayLeft becomes -0.25 and the tween
    // moves by 0.25.
    dt = -t.delayLeft;  // the part of this frame after the delay
    t.delayLeft = 0;
  }
  // Tested after the callbacks below, since one of them may destroy the object that g points to.
  Ref<GameObject> keep = t.target;
  if (!t.begun) {
    Begin(t, *g);
    if (t.settings.onStart) t.settings.onStart();
    if (t.done || !keep) return;
  }
  t.elapsed += dt;
  // Frame steps summed in floats fall a hair short of the duration; that hair is no frame.
  float p = t.duration > 0 && t.elapsed < t.duration - 1e-4f ? t.elapsed / t.duration : 1.0f;
  // On a backwards pass the progress given to Apply falls from 1 to 0, while the end test below
  // still goes by p.
  Apply(t, *g, t.backwards ? 1 - p : p);
  if (t.settings.onUpdate) t.settings.onUpdate();
  if (t.done || !keep || p < 1) return;

  auto onComplete = t.settings.onComplete;  // the callback may replace this tween
  switch (t.settings.loop) {
    case LoopType::none:
      t.done = true;
      break;
    // Puts the object back at the start before the repeat delay, so it waits there and not at the
    // end. begun stays true, so Begin and onStart do not run again and the old endpoints are
    // reused.
    case LoopType::loop:
      t.elapsed = 0;
      t.punchDone = {};
      Apply(t, *g, 0);
      t.delayLeft = std::max(t.settings.delay, 0.0f);
      break;
    // Only the direction changes, and the object waits out the delay at the end it has reached. A
    // full round trip is two cycles.
    case LoopType::pingPong:
      t.elapsed = 0;
      t.punchDone = {};
      t.backwards = !t.backwards;
      t.delayLeft = std::max(t.settings.delay, 0.0f);
      break;
  }
  // Called last, when the state is settled: for a tween that does not loop, IsRunning already
  // gives false inside the callback.
  if (onComplete) onComplete();
}

namespace tween {
namespace {
// The common gate of the shorthands that work on transforms: a null or dying object gives the
// empty id.
TweenId Go(TweenKind kind, GameObject* object, Vec3 v, const TweenSettings& s) {
  if (!object || object->IsDestroying()) return {};
  return TweenService::Of(object->world()).Start(kind, *object, v, s);
}
}  // namespace
TweenId MoveTo(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::MoveTo, o, v, s);
}
TweenId MoveFrom(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::MoveFrom, o, v, s);
}
TweenId RotateTo(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::RotateTo, o, v, s);
}
TweenId RotateFrom(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::RotateFrom, o, v, s);
}
TweenId ScaleTo(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::ScaleTo, o, v, s);
}
TweenId ScaleFrom(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::ScaleFrom, o, v, s);
}
TweenId ShakePosition(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::ShakePosition, o, v, s);
}
TweenId ShakeRotation(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::ShakeRotation, o, v, s);
}
TweenId ShakeScale(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::ShakeScale, o, v, s);
}
TweenId PunchPosition(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::PunchPosition, o, v, s);
}
TweenId PunchRotation(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::PunchRotation, o, v, s);
}
TweenId PunchScale(GameObject* o, Vec3 v, const TweenSettings& s) {
  return Go(TweenKind::PunchScale, o, v, s);
}
TweenId ValueTo(GameObject* owner, float from, float to, const TweenSettings& s,
                std::function<void(float)> apply) {
  if (!owner || owner->IsDestroying()) return {};
  return TweenService::Of(owner->world()).ValueTo(*owner, from, to, s, std::move(apply));
}
void Stop(GameObject* object) {
  if (!object) return;
  // Looks the service up without Of, so stopping in a world that has no tweens does not create
  // one.
  if (auto* s = object->world().Service<TweenService>()) s->Stop(*object);
}
size_t Count(GameObject* object) {
  if (!object) return 0;
  auto* s = object->world().Service<TweenService>();
  return s ? s->CountOf(*object) : 0;
}
}  // namespace tween

}  // namespace ks
