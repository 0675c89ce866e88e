#pragma once
// The World owns every scene object, runs the frame, and holds the clocks, the random source,
// scheduled calls, routines, input and the engine services. One world is current per process
// (the game's, or a test's).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace ks {

/// Where the phases of a frame run systems registered by engine services (tweens, animators,
/// renderer). The order of a frame is written once, in World::Step.
enum class FramePhase { AfterUpdate, AfterLateUpdate, Render };

/// Turns a scene name into objects in the world (the scene loader provides it).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// Builds scene `name` into `world` as scene index `sceneIndex`. On failure nothing of the
  /// scene remains, `error` says why (file, object path, field) and it returns false.
  virtual bool Build(World& world, const std::string& name, int sceneIndex, std::string& error) = 0;
  virtual bool Exists(const std::string& name) const = 0;

  /// An asynchronous load reads ahead in this many steps, one a frame, before the frame that
  /// builds the scene; its progress rises by an equal part with each.
  static constexpr int kPrepareSteps = 3;
  /// Step `step` (0 to kPrepareSteps - 1) of reading scene `name` ahead of its Build, so no
  /// single frame of a load does the whole work. False, with `error`, when the scene cannot be
  /// built; the current scene then stays. A source that reads nothing ahead keeps the default.
  virtual bool Prepare(const std::string& /*name*/, int /*step*/, std::string& /*error*/) {
    return true;
  }
};

/// A pointer event from the platform, in screen pixels, or aimed straight at an object (tests
/// and scripted taps). Move is the pointer moving (held or not); Scroll is a wheel turn of
/// `wheel` notches at `screen`.
struct PointerEvent {
  enum class Kind { Press, Release, Move, Scroll };
  PointerEvent() = default;
  PointerEvent(Kind k, Vec2 at, Ref<GameObject> aimedAt = {}, Vec2 turned = {})
      : kind(k), screen(at), target(std::move(aimedAt)), wheel(turned) {}
  Kind kind = Kind::Press;
  Vec2 screen;
  Ref<GameObject> target;  // when set, the hit test is skipped
  Vec2 wheel;
};

class World {
 public:
  static constexpr int kKeptAliveScene = -1;

  explicit World(uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world of this process (the most recently created one still alive).
  static World* Current();

  // ---- objects ----
  /// A new active root object in the active scene.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Destroys at the end of the frame (objects with their children and components).
  void Destroy(Object* object);
  /// Destroys now. Not during the object's own hook unless you know what you do.
  void DestroyImmediate(Object* object);
  /// Keeps a root object (and its children) alive across scene changes.
  void KeepAlive(GameObject* object);
  /// Root objects of every loaded scene and of the keep-alive scene, in creation order.
  std::vector<GameObject*> Roots() const;
  /// An object by slash path from a root ("Canvas/TopBar/Coins"), active or not.
  GameObject* FindByPath(std::string_view path) const;
  /// The first live component of type T among the loaded scenes (active objects only unless
  /// asked), in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c);
          t && !c->IsDestroying() && (includeInactive || c->isActiveAndEnabled()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c);
          t && !c->IsDestroying() && (includeInactive || c->isActiveAndEnabled()))
        out.push_back(t);
    return out;
  }
  size_t ObjectCount() const { return objects_.size(); }

  // ---- the frame ----
  /// Runs one frame of `realDelta` real seconds (game delta = real delta x time scale, both
  /// capped).
  void Step(float realDelta);
  void DeliverApplicationPause(bool paused);
  void QueuePointer(PointerEvent e) { pointerQueue_.push_back(std::move(e)); }
  /// Where the pointer was last seen (screen pixels) and whether it is held down.
  Vec2 PointerPosition() const { return pointerPosition_; }
  bool IsPointerHeld() const { return pointerHeld_; }
  /// Pixels a held pointer must move before its drag begins (a steadier tap stays a tap).
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
  float DragThreshold() const { return dragThreshold_; }
  /// Maps a screen position to the object under it (UI first, then world colliders).
  void SetHitTester(std::function<Ref<GameObject>(Vec2)> tester) { hitTester_ = std::move(tester); }
  /// Registers a per-frame system for a phase; systems run in registration order.
  void AddSystem(FramePhase phase, std::string name, std::function<void(World&)> tick);
  void RemoveSystem(std::string_view name);

  // ---- clocks and randomness ----
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  const UtcClock& utc() const { return *utc_; }
  void SetUtcClock(std::shared_ptr<UtcClock> clock) { utc_ = std::move(clock); }
  Random& random() { return random_; }

  // ---- scenes ----
  void SetSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
  SceneSource* sceneSource() const { return sceneSource_.get(); }
  /// Replaces the loaded scene with `name` at the end of this frame (at once outside a frame).
  /// Kept-alive objects stay. Returns false when the scene does not exist.
  bool LoadScene(const std::string& name);
  /// Loads over several frames: the scene source reads ahead one step a frame while the current
  /// scene runs on (a loading screen shows `LoadProgress()`, rising from 0 to 0.9), then the
  /// scene is built and replaces the current one (progress 1). A scene found bad while reading
  /// ahead is not loaded: `LastSceneError()` says why and the current scene stays.
  /// With `activate` false the load stops once read ahead (progress 0.9, still loading) until
  /// AllowSceneActivation: a loading screen reads the next scene while it shows something else.
  bool LoadSceneAsync(const std::string& name, bool activate = true);
  /// Lets a load started with `activate` false replace the current scene once read ahead.
  void AllowSceneActivation() { asyncActivate_ = true; }
  float LoadProgress() const { return asyncProgress_; }
  bool IsLoading() const { return !asyncScene_.empty(); }
  const std::string& ActiveSceneName() const { return activeSceneName_; }
  int ActiveSceneIndex() const { return activeScene_; }
  /// The last scene build error (empty when the last load worked).
  const std::string& LastSceneError() const { return lastSceneError_; }
  /// Starts an empty scene with this name (tests, and the loader's first step).
  void BeginScene(const std::string& name);

  // ---- services ----
  /// The service of type T set on this world, or nullptr. Each type has its own slot, found
  /// without a lookup: asking is as cheap as reading a pointer.
  template <class T>
  T* Service() const {
    const size_t slot = ServiceSlotOf<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
  }
  /// Sets (or, with nullptr, removes) the service of type T.
  template <class T>
  void SetService(std::shared_ptr<T> service) {
    const size_t slot = ServiceSlotOf<T>();
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(service);
  }

  // ---- for components (internal) ----
  RoutineId StartRoutine(Component& owner, Routine routine, std::string name = {});
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner, std::string_view name = {});
  bool IsRoutineRunning(RoutineId id) const;
  void ScheduleInvoke(Component& owner, std::string_view method, float delay, float interval,
                      bool repeating);
  void CancelInvokes(const Component& owner, std::string_view method = {});
  bool IsInvoking(const Component& owner, std::string_view method) const;
  void OnAttached(Component& c);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& c);
  bool InFrame() const { return inFrame_; }
  /// While constructing (scene build, template copy), Awake/OnEnable of new components wait
  /// until the outermost EndConstruction, so every designer field is set before any hook runs.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

 private:
  struct RoutineRecord {
    RoutineId id;
    Ref<Component> owner;
    std::coroutine_handle<Routine::promise_type> handle;
    std::string name;
    bool done = false;
    bool running = false;  // inside resume: its frame must not be destroyed now
  };
  struct InvokeRecord {
    uint64_t id;
    Ref<Component> owner;
    std::string method;
    double due;
    float interval;
    bool repeating;
    bool cancelled = false;
  };
  struct System {
    FramePhase phase;
    std::string name;
    std::function<void(World&)> tick;
  };

  void DeliverPointers();
  void DeliverMove(Vec2 screen);
  void RunStarts();
  void Forget(Component* c);  // a destroyed component leaves every list (nulled in place)
  void RunInvokes();
  void RunRoutines();
  void RunSystems(FramePhase phase);
  void FlushDestroys();
  void ApplyPendingSceneLoad();
  void ReplaceScene(const std::string& name);
  void Resume(RoutineRecord* r);
  void Awaken(Component& c);
  void Disable(Component& c);
  bool WaitOver(const Routine::Wait& w) const;
  void RefreshActive(GameObject& object, bool parentActive);
  void DisableAndDestroy(GameObject& object);
  void DestroyComponentNow(Component& c);
  void EraseObject(GameObject* object);
  RoutineRecord* FindRoutine(RoutineId id);
  const RoutineRecord* FindRoutine(RoutineId id) const;
  // Service slots: a number per type, handed out on first use, the same in every world.
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlotOf() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }

  std::vector<std::unique_ptr<GameObject>> objects_;  // every object, creation order
  std::vector<Component*> components_;                // every component, creation order
  // The components whose class has Update / LateUpdate, and those not started yet: subsets of
  // components_ in its order, so the frame walks only these (see docs/performance.md).
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> unstarted_;
  std::vector<Handle> pendingDestroy_;
  std::vector<std::unique_ptr<RoutineRecord>> routines_;  // stable while routines run
  std::vector<InvokeRecord> invokes_;
  std::vector<System> systems_;
  std::vector<PointerEvent> pointerQueue_;
  std::function<Ref<GameObject>(Vec2)> hitTester_;
  Ref<GameObject> pressed_;
  Ref<GameObject> dragTarget_;  // takes the held pointer's drag
  bool dragging_ = false;
  Vec2 pressPosition_;
  Vec2 pointerPosition_{-1, -1};
  bool pointerHeld_ = false;
  float dragThreshold_ = 3;
  std::vector<std::shared_ptr<void>> services_;  // by ServiceSlotOf<T>()
  std::shared_ptr<SceneSource> sceneSource_;
  std::shared_ptr<UtcClock> utc_;
  Time time_;
  Random random_;
  uint64_t nextRoutineId_ = 1;
  uint64_t nextInvokeId_ = 1;
  int activeScene_ = 0;
  int nextSceneIndex_ = 1;
  std::string activeSceneName_;
  std::string pendingScene_;
  std::string asyncScene_;
  int asyncStep_ = 0;
  float asyncProgress_ = 0;
  bool asyncActivate_ = true;
  std::string lastSceneError_;
  bool inFrame_ = false;
  // A component became live or was added since the last start pass (components of inactive
  // objects wait in unstarted_ without being walked every frame).
  bool startsDue_ = false;
  // A list holds the null left by a destroyed component or object (compacted outside a frame).
  bool holes_ = false;
  int hookDepth_ = 0;  // inside a lifecycle hook called outside a frame
  struct HookScope;
  int constructionDepth_ = 0;
  std::vector<Ref<Component>> constructed_;
  World* previousCurrent_ = nullptr;
};

/// Runs a world at a fixed step as fast as the machine allows (tests, the shift simulator,
/// headless runs). Real time and game time advance by the same step each frame.
class FrameDriver {
 public:
  explicit FrameDriver(World& world, float step = 1.0f / 60.0f) : world_(world), step_(step) {}
  void Frames(int64_t n) {
    for (int64_t i = 0; i < n; ++i)
      world_.Step(step_);
  }
  /// Steps until `seconds` of real time have passed (at least one frame).
  void Seconds(double seconds) {
    int64_t n = static_cast<int64_t>(seconds / step_ + 0.5);
    Frames(n < 1 ? 1 : n);
  }
  float step() const { return step_; }

 private:
  World& world_;
  float step_;
};

}  // namespace ks
