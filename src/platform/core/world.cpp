/*
 * Runs a world of game objects: creation, component life cycle, input, routines, scene changes and
 * destruction, all driven by Step in a fixed order of phases. Components attached to an object
 * enter flat lists that Step walks by index, so removal nulls an entry and the lists shrink only
 * in FlushDestroys, outside a frame. Destroy queues handles during a frame or hook, and a scene
 * load asked for during a frame waits for its end. Hooks may create, destroy or disable nearly
 * anything, which is why loops here copy their lists into Refs and test them again after each
 * call.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/assert.h"
#include "platform/base/engine_log.h"
#include "platform/core/pointer_drag.h"

namespace ks {

namespace {
// Kept as a function-local static, so it is ready whenever the first world is constructed, even
// during static initialisation.
World*& CurrentWorld() {
  static World* current = nullptr;
  return current;
}
// Calls `fn` on `root` and every descendant, parents before children.
template <class Fn>
void ForEachInSubtree(GameObject& root, Fn fn) {
  // The last child pushed comes off first, so siblings are visited in reverse order. `fn` must
  // leave the object alive, because its children are read right after the call.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    fn(*g);
    for (Transform* c : g->transform().children())
      stack.push_back(&c->gameObject());
  }
}
}  // namespace

// ---- routine awaitables: each records what the routine waits for ----

using Promise = Routine::promise_type;
using WaitKind = Routine::Wait::Kind;

// The deadline counts from the game time of the current frame, not from the moment of the call: at
// time 4.0 a wait of 1.5 seconds is over in the first later frame whose time is at least 5.5. The
// frame number is stored as well, so even a wait of zero lasts until the next frame.
Promise::Awaiter Promise::await_transform(WaitSeconds w) {
  wait = {WaitKind::GameTime,
          world->time().time + static_cast<double>(w.seconds),
          world->time().frameCount,
          {},
          {}};
  return {};
}
// Measured on unscaledTime, so the wait goes on while timeScale is 0.
Promise::Awaiter Promise::await_transform(WaitRealSeconds w) {
  wait = {WaitKind::RealTime,
          world->time().unscaledTime + static_cast<double>(w.seconds),
          world->time().frameCount,
          {},
          {}};
  return {};
}
Promise::Awaiter Promise::await_transform(NextFrame) {
  wait = {WaitKind::Frame, 0, world->time().frameCount, {}, {}};
  return {};
}
// The condition is moved into the wait and polled by WaitOver once per frame, starting with the
// next frame.
Promise::Awaiter Promise::await_transform(WaitUntil w) {
  wait = {WaitKind::Until, 0, world->time().frameCount, std::move(w.condition), {}};
  return {};
}
Promise::Awaiter Promise::await_transform(WaitWhile w) {
  wait = {WaitKind::While, 0, world->time().frameCount, std::move(w.condition), {}};
  return {};
}
// Waits for a routine that is already running, known by its id; nothing is started here.
Promise::Awaiter Promise::await_transform(WaitRoutine w) {
  wait = {WaitKind::Routine, 0, world->time().frameCount, {}, w.id};
  return {};
}
// Takes the child's coroutine handle over from the Routine object. The child cannot start yet
// because the parent has not suspended; Resume starts it and fills in the empty routine id. Until
// then `pendingChild` is the sole holder of the handle.
Promise::Awaiter Promise::await_transform(Routine&& child) {
  pendingChild = child.release();
  wait = {WaitKind::Routine, 0, world->time().frameCount, {}, {}};
  return {};
}

// ---- World ----

// While a hook runs outside a frame (a component created from a test or from start-up code), a
// Destroy it asks for waits until the hook has returned, so no component is freed under its own
// running hook. Outside any hook, Destroy outside a frame takes effect at once.
struct World::HookScope {
  // Scopes nest, as one hook can trigger another; only the outermost one flushes, and inside a
  // frame it leaves the queue to Step.
  explicit HookScope(World& w) : world(w) { ++world.hookDepth_; }
  ~HookScope() {
    if (--world.hookDepth_ == 0 && !world.inFrame_) world.FlushDestroys();
  }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;
  World& world;
};

// Worlds can nest: the new one becomes current and remembers the one before it, which the
// destructor puts back. The "Untitled" scene gives objects created before any load a valid scene
// index.
World::World(uint64_t seed)
    : utc_(std::make_shared<SystemUtcClock>()), random_(seed), previousCurrent_(CurrentWorld()) {
  CurrentWorld() = this;
  BeginScene("Untitled");
}

World::~World() {
  // Objects get their disable and destroy hooks, as when the game quits. The world counts as
  // inside a frame meanwhile, so nothing compacts the lists being walked.
  inFrame_ = true;
  // Destroying a root resets its slots in place, so null entries appear during this walk and must
  // be skipped. Children go with their roots.
  for (auto& o : objects_)
    if (o && !o->transform().parent()) DisableAndDestroy(*o);
  // Coroutine handles do not free their frames by themselves, so each frame still held is
  // destroyed by hand before the records go.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  objects_.clear();
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  unstarted_.clear();
  // A world that is no longer the current one leaves the current pointer alone.
  if (CurrentWorld() == this) CurrentWorld() = previousCurrent_;
}

World* World::Current() {
  return CurrentWorld();
}

// The counter is shared by all worlds in the process, and a number handed out is not given out
// again.
size_t World::NextServiceSlot() {
  static size_t next = 0;
  return next++;
}

// The object gets the active scene's index, whatever scene its parent belongs to. ReplaceScene
// looks at the index of roots only, so a child stays or goes with its root.
GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->scene_ = activeScene_;
  objects_.push_back(std::move(obj));
  if (parent) raw->transform().SetParent(&parent->transform(), false);
  return raw;
}

// Marks the whole tree with the kept-alive scene index, which keeps ReplaceScene from matching its
// root against the scene being left. Called on a child, it climbs to the root and keeps the entire
// tree.
void World::KeepAlive(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->transform().parent())
    root = &root->transform().parent()->gameObject();
  if (root != object)
    engine_log::Warn("keep-alive applies to root objects; keeping '" + root->name + "' alive");
  ForEachInSubtree(*root, [](GameObject& g) { g.scene_ = kKeptAliveScene; });
}

// Returned in creation order. Slots of freed objects may still be null, and objects already marked
// for destruction are left out.
std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o && !o->transform().parent() && !o->IsDestroying()) roots.push_back(o.get());
  return roots;
}

// For "/Kitchen/Bins/Donut" the leading slash is dropped, "Kitchen" selects the root and
// "Bins/Donut" is looked up below it. Roots may share a name: when the rest of the path is missing
// under one, the next root of that name is tried. Inactive roots are searched too.
GameObject* World::FindByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : Roots()) {
    if (root->name != rootName) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

// ---- lifecycle ----

void World::Awaken(Component& c) {
  HookScope scope(*this);
  Ref<Component> ref(&c);
  if (!c.awoken_) {
    // Set before the hook runs, so an Awake that switches its own object off and on does not get a
    // second Awake.
    c.awoken_ = true;
    c.Awake();
  }
  // Everything is tested afresh because Awake may have destroyed or disabled the component, or
  // already made it live through OnEnabledChanged.
  if (ref && !c.IsDestroying() && c.enabled_ && !c.live_ && c.gameObject_->activeInHierarchy()) {
    c.live_ = true;
    startsDue_ = true;
    c.OnEnable();
  }
}

// Registers a new component in the lists of the hooks it declares through FrameHooks. Outside
// construction it gets Awake at once if its object is active; on an inactive object Awake waits
// until RefreshActive finds the object active.
void World::OnAttached(Component& c) {
  components_.push_back(&c);
  const unsigned hooks = c.FrameHooks();
  if (hooks & Component::kUpdateHook) updaters_.push_back(&c);
  if (hooks & Component::kLateUpdateHook) lateUpdaters_.push_back(&c);
  unstarted_.push_back(&c);
  startsDue_ = true;
  // While a scene is being built, Awake is held back until EndConstruction, so that it can find
  // objects built after its own.
  if (constructionDepth_ > 0) {
    constructed_.emplace_back(&c);
    return;
  }
  if (c.gameObject_->activeInHierarchy()) Awaken(c);
}

// Brackets may nest, and only the last one to close wakes the components, in the order they were
// attached. The enclosing HookScope holds back Destroy calls made by any Awake until all of them
// have run.
void World::EndConstruction() {
  KS_ASSERT(constructionDepth_ > 0, "EndConstruction without BeginConstruction");
  if (--constructionDepth_ > 0) return;
  HookScope scope(*this);
  // Moved out before the walk, since an Awake may attach further components or open another
  // construction bracket and so change `constructed_`.
  auto pending = std::move(constructed_);
  constructed_.clear();
  for (auto& ref : pending)
    if (Component* c = ref.get(); c && !c->IsDestroying() && c->gameObject_->activeInHierarchy())
      Awaken(*c);
}

// Every way a live component stops being live comes here: its OnDisable runs, then the event
// subscriptions it made with Listen are dropped.
void World::Disable(Component& c) {
  Ref<Component> ref(&c);
  // Cleared before OnDisable, so a hook that disables the component again finds nothing left to
  // do.
  c.live_ = false;
  c.OnDisable();
  if (ref) c.subscriptions_.clear();
}

// Before Awake the change needs no action, as Awaken reads `enabled_` itself. Disabling a
// component leaves its routines running; only deactivating the object or destroying the component
// stops them.
void World::OnEnabledChanged(Component& c) {
  if (!c.gameObject_->activeInHierarchy() || !c.awoken_) return;
  HookScope scope(*this);
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    startsDue_ = true;
    c.OnEnable();
  } else if (!c.enabled_ && c.live_) {
    Disable(c);
  }
}

// The parent's state is passed down so that an object switched on under an inactive parent stays
// inactive; a root counts as having an active parent.
void World::OnActiveChanged(GameObject& object) {
  HookScope scope(*this);
  RefreshActive(object, object.transform().parent()
                            ? object.transform().parent()->gameObject().activeInHierarchy()
                            : true);
}

// Applies an activity change to a subtree, parents first: components are woken or disabled, then
// each child is visited with the state worked out here. Both lists are copied because the hooks
// can add or remove entries.
void World::RefreshActive(GameObject& object, bool parentActive) {
  bool active = parentActive && object.activeSelf_;
  Ref<GameObject> self(&object);
  std::vector<Ref<Component>> comps;
  for (auto& c : object.components_)
    comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->IsDestroying()) continue;
    if (active) {
      if (constructionDepth_ > 0 && !c->awoken_) continue;  // awakened at EndConstruction
      Awaken(*c);
    } else if (c->live_) {
      Disable(*c);
      if (ref) StopRoutinesOf(*c);
    } else if (c->awoken_) {
      // A component that was disabled but has had Awake may still own routines, and these end when
      // the object goes inactive.
      StopRoutinesOf(*c);
    }
  }
  // A hook may have freed the object through DestroyImmediate, in which case its transform must
  // not be touched.
  if (!self) return;
  std::vector<Ref<GameObject>> children;
  for (Transform* t : object.transform().children())
    children.emplace_back(&t->gameObject());
  for (auto& child : children)
    if (child) RefreshActive(*child, active);
}

// ---- destroying ----

void World::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  object->destroying_ = true;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    // The whole subtree reads as going away from now on.
    ForEachInSubtree(*g, [](GameObject& at) { at.destroying_ = true; });
  }
  pendingDestroy_.push_back(object->handle());
  if (!inFrame_ && hookDepth_ == 0) FlushDestroys();
}

// Runs the hooks and frees the object before returning, even in the middle of a frame. The list
// entries become null and are compacted by the flush below, or by a later one when inside a frame
// or hook.
void World::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    DisableAndDestroy(*g);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  }
  if (!inFrame_ && hookDepth_ == 0) FlushDestroys();
}

// Order matters: OnDisable, then OnDestroy, then routines and invokes are stopped, then the lists
// forget the pointer, and only then is the memory freed. Either hook may free the component
// itself, hence the checks of `ref`. A component that never had Awake gets no OnDestroy.
void World::DestroyComponentNow(Component& c) {
  Ref<Component> ref(&c);
  c.destroying_ = true;
  if (c.live_) Disable(c);
  if (!ref) return;
  if (c.awoken_) c.OnDestroy();
  if (!ref) return;
  StopRoutinesOf(c);
  CancelInvokes(c);
  Forget(&c);
  auto& list = c.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);  // deletes the component
}

// Tears down a subtree in passes: collect it, mark every component as going away, run all
// OnDisable hooks, run all OnDestroy hooks, then free the objects. No OnDestroy in the subtree
// therefore runs before the OnDisable pass is complete.
void World::DisableAndDestroy(GameObject& root) {
  // Collect the subtree, parents first.
  std::vector<Ref<GameObject>> subtree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    subtree.emplace_back(g);
    auto& kids = g->transform().children();
    // Pushed in reverse so the first child is popped first and hooks run in sibling order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  for (auto& g : subtree) {
    if (!g) continue;
    for (auto& c : g->components_) {
      c->destroying_ = true;
    }
  }
  // Disable hooks for everything that was live, then destroy hooks, as the engine does on unload.
  for (auto& g : subtree) {
    if (!g) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : g->components_)
      comps.emplace_back(c.get());
    for (auto& ref : comps)
      if (Component* c = ref.get(); c && c->live_) Disable(*c);
  }
  for (auto& g : subtree) {
    if (!g) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : g->components_)
      comps.emplace_back(c.get());
    for (auto& ref : comps)
      if (Component* c = ref.get()) {
        if (c->awoken_) c->OnDestroy();
        if (Component* still = ref.get()) {
          StopRoutinesOf(*still);
          CancelInvokes(*still);
        }
      }
  }
  // Children are deleted before their parents so no transform points at freed memory.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    if (GameObject* g = it->get()) EraseObject(g);
}

// Frees one object after removing every pointer to it: component lists, the parent's child list
// and the children's parent links. Children still attached here, such as ones added by a hook
// after the subtree was collected, become roots.
void World::EraseObject(GameObject* object) {
  for (auto& c : object->components_)
    Forget(c.get());
  if (Transform* p = object->transform().parent()) std::erase(p->children_, &object->transform());
  for (Transform* child : object->transform().children_) {
    child->parent_ = nullptr;
    child->gameObject().RefreshActiveInHierarchy();
  }
  object->transform().children_.clear();
  for (auto& o : objects_)
    if (o.get() == object) {
      // The slot is emptied rather than removed, so a walk over `objects_` keeps its position;
      // `holes_` asks FlushDestroys to compact later.
      o.reset();
      holes_ = true;
      break;
    }
}

// Empties the queue in batches, because the destroy hooks can ask for more destruction; the loop
// ends when a batch adds nothing.
void World::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (Handle h : batch) {
      Object* o = ObjectTable::Resolve(h);
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o))
        DisableAndDestroy(*g);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
  }
  // Compaction shifts entries, which would make the index loops in Step skip components, so it
  // waits until the frame is over.
  if (!inFrame_ && holes_) {
    holes_ = false;
    std::erase(components_, nullptr);
    std::erase(updaters_, nullptr);
    std::erase(lateUpdaters_, nullptr);
    std::erase(unstarted_, nullptr);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  }
}

// ---- the frame ----

void World::Step(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  float capped = std::min(realDelta, Time::kMaximumDeltaTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = capped;
  time_.unscaledTime += capped;
  time_.deltaTime = capped * time_.timeScale;
  time_.time += time_.deltaTime;

  inFrame_ = true;
  // 1. Pointer input: presses and releases land before anything updates.
  DeliverPointers();
  // 2. Start for components that have not run yet, then Update.
  RunStarts();
  // The count is fixed before the loop, so components attached by an Update are left for the next
  // frame. Access is by index because attaching may reallocate the list.
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c && c->live_ && c->started_ && !c->destroying_) c->Update();
  }
  RunSystems(FramePhase::AfterUpdate);
  // 3. Calls by name and routines that are due.
  RunInvokes();
  RunRoutines();
  // 4. Late update.
  n = lateUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->live_ && c->started_ && !c->destroying_) c->LateUpdate();
  }
  // 5. Tweens and animators; 6. render.
  RunSystems(FramePhase::AfterLateUpdate);
  RunSystems(FramePhase::Render);
  // 7. Deferred destroys, then a scene change asked for during the frame.
  FlushDestroys();
  // The flush above ran while still inside the frame and only emptied slots; with the flag
  // cleared, the next one can compact the lists before any scene is replaced.
  inFrame_ = false;
  FlushDestroys();
  ApplyPendingSceneLoad();
}

void World::RunStarts() {
  // Nothing became live since the last pass: every component still waiting is on an inactive
  // object or disabled.
  if (!startsDue_) return;
  // Cleared before the pass, so that a Start which makes another component live can set it again
  // for the next frame.
  startsDue_ = false;
  // Components made by a Start are started in the same pass, as they are appended; one made
  // live by a Start before its place in the list is started next frame (startsDue_ again).
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (c && c->live_ && !c->started_ && !c->destroying_) {
      // A started component leaves the list for good, so switching it off and on later does not
      // bring a second Start.
      c->started_ = true;
      c->Start();
    }
  }
  // Destroyed ones are nulled and go with the other lists' nulls.
  std::erase_if(unstarted_, [](Component* c) { return c && c->started_; });
}

// Overwrites the pointer with null in place in each list, which keeps the index loops that may be
// running valid.
void World::Forget(Component* c) {
  holes_ = true;
  std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
  std::replace(updaters_.begin(), updaters_.end(), c, static_cast<Component*>(nullptr));
  std::replace(lateUpdaters_.begin(), lateUpdaters_.end(), c, static_cast<Component*>(nullptr));
  std::replace(unstarted_.begin(), unstarted_.end(), c, static_cast<Component*>(nullptr));
}

namespace {
// Calls `hook` on every live component of `g` (a copy of the list: a hook may add or remove).
template <class Fn>
void ForEachLive(GameObject* g, Fn fn) {
  std::vector<Ref<Component>> comps;
  for (auto& c : g->components())
    comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled() && !c->IsDestroying()) fn(*c);
}

// The nearest object at or above `g` with a live component that is a `Handler`.
template <class Handler>
GameObject* HandlerAbove(GameObject* g) {
  for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (!o.activeInHierarchy()) continue;
    for (auto& c : o.components())
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying())
        return &o;
  }
  return nullptr;
}

template <class Handler, class Fn>
void ToHandlers(GameObject* g, Fn fn) {
  if (!g) return;
  ForEachLive(g, [&](Component& c) {
    if (auto* h = dynamic_cast<Handler*>(&c)) fn(*h);
  });
}
}  // namespace

void World::DeliverPointers() {
  // The queue is taken whole, so input queued by a hook is delivered in the next frame.
  auto events = std::move(pointerQueue_);
  pointerQueue_.clear();
  auto deliver = [](GameObject* g, void (Component::*hook)()) {
    std::vector<Ref<Component>> comps;
    for (auto& c : g->components())
      comps.emplace_back(c.get());
    for (auto& ref : comps)
      if (Component* c = ref.get(); c && c->live_ && !c->destroying_) (c->*hook)();
  };
  for (auto& e : events) {
    if (e.kind == PointerEvent::Kind::Move) {
      DeliverMove(e.screen);
      continue;
    }
    if (e.kind == PointerEvent::Kind::Scroll) {
      pointerPosition_ = e.screen;
      Ref<GameObject> hit = e.target ? e.target : (hitTester_ ? hitTester_(e.screen) : nullptr);
      ToHandlers<ScrollHandler>(HandlerAbove<ScrollHandler>(hit.get()),
                                [&](ScrollHandler& h) { h.OnScroll(e.screen, e.wheel); });
      continue;
    }
    // A release away from the last move first moves there, so a drag ends where it was let go.
    if (e.kind == PointerEvent::Kind::Release && pointerHeld_ && !e.target) DeliverMove(e.screen);
    // Tested after the move above, so the result reflects whatever the drag hooks have just
    // changed. An event aimed at an object skips the hit test.
    Ref<GameObject> hit = e.target ? e.target : (hitTester_ ? hitTester_(e.screen) : nullptr);
    if (e.kind == PointerEvent::Kind::Press) {
      pressed_ = hit;
      pointerHeld_ = true;
      if (!e.target) pointerPosition_ = e.screen;  // a press aimed at an object has no place
      pressPosition_ = pointerPosition_;
      dragging_ = false;
      // The drag may belong to an ancestor of the pressed object, such as a list that holds a
      // button.
      dragTarget_ = Ref<GameObject>(HandlerAbove<DragHandler>(hit.get()));
      if (GameObject* g = hit.get(); g && g->activeInHierarchy())
        deliver(g, &Component::OnPointerDown);
    } else {
      pointerHeld_ = false;
      if (!e.target) pointerPosition_ = e.screen;
      if (dragging_) {
        dragging_ = false;
        const PointerDrag drag{pointerPosition_, pressPosition_, {}};
        ToHandlers<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.OnEndDrag(drag); });
      }
      dragTarget_.reset();
      // The press is cleared before its hooks run. OnPointerUpAsButton follows only when the
      // release is over the pressed object, and that object is tested again as OnPointerUp may
      // have freed it.
      Ref<GameObject> pressed = pressed_;
      pressed_.reset();
      if (GameObject* g = pressed.get()) {
        deliver(g, &Component::OnPointerUp);
        if (hit == pressed && pressed) deliver(g, &Component::OnPointerUpAsButton);
      }
    }
  }
}

// Turns movement of a held pointer into drag calls, once it has gone far enough from the press.
// With a threshold of 10, a press at x = 100 followed by a move to 106 does nothing; a move on to
// 112 sends OnBeginDrag and OnDrag with a delta of 12, and a further one to 115 sends OnDrag with
// 3. The deltas thus add up to the full distance.
void World::DeliverMove(Vec2 screen) {
  const Vec2 last = pointerPosition_;
  pointerPosition_ = screen;
  // The position is stored even when no drag follows, as later presses aimed at an object and
  // releases use it.
  if (!pointerHeld_ || !dragTarget_ || (dragging_ && screen == last)) return;
  Vec2 delta = screen - last;
  if (!dragging_) {
    if ((screen - pressPosition_).Length() < dragThreshold_) return;
    dragging_ = true;
    delta = screen - pressPosition_;
    const PointerDrag begin{screen, pressPosition_, delta};
    ToHandlers<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.OnBeginDrag(begin); });
    // Dragging something above the pressed object takes the press from it: no tap follows.
    if (pressed_ && pressed_ != dragTarget_) {
      Ref<GameObject> pressed = std::exchange(pressed_, {});
      // The pressed object gets OnPointerUp now, without the button call, and the later release
      // finds no press to complete.
      if (GameObject* g = pressed.get()) ForEachLive(g, [](Component& c) { c.OnPointerUp(); });
    }
  }
  const PointerDrag drag{screen, pressPosition_, delta};
  ToHandlers<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.OnDrag(drag); });
}

// Components attached by a hook are not told, as the count is taken first. The scope delays
// Destroy, so the list is not compacted during the walk.
void World::DeliverApplicationPause(bool paused) {
  HookScope scope(*this);
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->live_ && !c->destroying_)
      c->OnApplicationPause(paused);
}

void World::AddSystem(FramePhase phase, std::string name, std::function<void(World&)> tick) {
  systems_.push_back({phase, std::move(name), std::move(tick)});
}

// Removes all systems registered under the name, in whatever phase.
void World::RemoveSystem(std::string_view name) {
  std::erase_if(systems_, [&](const System& s) { return s.name == name; });
}

// Systems of a phase run in the order they were added. The size is read again on each turn, so one
// added by a running system for the same phase still runs in this pass.
void World::RunSystems(FramePhase phase) {
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].phase == phase) {
      // The copy also keeps the function alive while it runs if the vector reallocates.
      auto tick = systems_[i].tick;  // a system may remove itself
      tick(*this);
    }
}

// ---- invokes ----

void World::ScheduleInvoke(Component& owner, std::string_view method, float delay, float interval,
                           bool repeating) {
  if (!owner.methods().Find(method)) {
    engine_log::Error("cannot invoke '" + std::string(method) + "': no such method on " +
                      std::string(owner.TypeName()) + " of '" + owner.gameObject().Path() + "'");
    return;
  }
  invokes_.push_back({nextInvokeId_++, Ref<Component>(&owner), std::string(method),
                      time_.time + static_cast<double>(std::max(delay, 0.0f)), interval,
                      repeating});
}

// Records are only marked, since this can be called from a method that RunInvokes is running;
// RunInvokes erases them after its loop. An empty name matches every method.
void World::CancelInvokes(const Component& owner, std::string_view method) {
  for (auto& r : invokes_)
    if (r.owner.get() == &owner && (method.empty() || r.method == method)) r.cancelled = true;
}

bool World::IsInvoking(const Component& owner, std::string_view method) const {
  for (auto& r : invokes_)
    if (!r.cancelled && r.owner.get() == &owner && (method.empty() || r.method == method))
      return true;
  return false;
}

// Calls what is due, each record at most once per frame. A record is rescheduled or cancelled
// before its method runs, so the method can cancel its own repeat, and a one-shot call already
// reads as not pending.
void World::RunInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    Component* owner = invokes_[i].owner.get();
    if (!owner || owner->destroying_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (time_.time < invokes_[i].due) continue;
    std::string method = invokes_[i].method;
    if (invokes_[i].repeating) {
      // A repeat of zero or less would fire every frame; treat it as once per frame at most.
      invokes_[i].due += std::max(invokes_[i].interval, 0.0f);
      // Missed repeats are dropped rather than caught up: due at 2.0 with an interval of 0.1 and
      // the time now 2.35, the next due time would be 2.1, so it becomes 2.35 and the method runs
      // once in this frame.
      if (invokes_[i].due <= time_.time) invokes_[i].due = time_.time;
    } else {
      invokes_[i].cancelled = true;
    }
    owner->CallMethod(method);  // may add invokes: index access only from here
  }
  std::erase_if(invokes_, [](const InvokeRecord& r) { return r.cancelled; });
}

// ---- routines ----

RoutineId World::StartRoutine(Component& owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
    engine_log::Warn("routine not started: '" + owner.gameObject().Path() + "' is inactive");
    return {};
  }
  auto handle = routine.release();
  // The world must be set before the first resume, because every await reads the clocks through
  // it.
  handle.promise().world = this;
  handle.promise().owner = &owner;
  auto record = std::make_unique<RoutineRecord>();
  record->id = RoutineId{nextRoutineId_++};
  record->owner = Ref<Component>(&owner);
  record->handle = handle;
  record->name = std::move(name);
  RoutineRecord* raw = record.get();
  routines_.push_back(std::move(record));
  RoutineId id = raw->id;
  Resume(raw);
  return id;
}

// Runs a routine to its next wait or its end, then starts the child it may have asked for.
// `running` keeps the record and its coroutine frame from being freed by StopRoutinesOf while the
// routine is on the call stack.
void World::Resume(RoutineRecord* r) {
  r->running = true;
  r->handle.resume();
  r->running = false;
  auto& promise = r->handle.promise();
  if (r->handle.done()) {
    r->done = true;
    return;
  }
  if (promise.pendingChild) {
    auto child = std::exchange(promise.pendingChild, nullptr);
    Component* owner = r->owner.get();
    // The routine may have stopped itself or lost its owner while it ran; the child then has no
    // one to run it and its frame is freed here.
    if (!owner || r->done) {
      child.destroy();
      return;
    }
    // The child shares the owner and the name, so stopping by name ends parent and child together.
    // It runs to its own first wait right away.
    RoutineId childId = StartRoutine(*owner, Routine(child), r->name);
    promise.wait.routine = childId;  // `r` stays valid: records are heap-allocated
  }
}

// Decides whether a suspended routine may go on. A wait made in frame 10 is first considered in
// frame 11, even if its condition already holds. Until and While without a condition are over at
// once from then on.
bool World::WaitOver(const Routine::Wait& w) const {
  if (time_.frameCount <= w.frame) return false;  // never resume in the frame that waited
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::Frame:
      return true;
    case WaitKind::GameTime:
      return static_cast<double>(time_.time) >= w.until;
    case WaitKind::RealTime:
      return time_.unscaledTime >= w.until;
    case WaitKind::Until:
      return !w.condition || w.condition();
    case WaitKind::While:
      return !w.condition || !w.condition();
    case WaitKind::Routine:
      // A child's record stands after its parent's in the list, so when the child ends during
      // RunRoutines the parent has had its turn and resumes in the next frame.
      return !IsRoutineRunning(w.routine);
  }
  return true;
}

// Resumes the routines whose wait is over. The count is taken first, so routines started during
// the pass wait for the next one; each has already run to its first wait in StartRoutine. Routines
// whose owner is gone or on an inactive object end here.
void World::RunRoutines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRecord* r = routines_[i].get();
    if (r->done) continue;
    Component* owner = r->owner.get();
    if (!owner || owner->destroying_ || !owner->gameObject().activeInHierarchy()) {
      r->done = true;
      continue;
    }
    if (WaitOver(r->handle.promise().wait)) Resume(r);
  }
  // Finished and stopped routines are freed together after the loop, as erasing within it would
  // shift the indexes.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineRecord>& r) {
    if (!r->done || r->running) return false;
    if (r->handle) r->handle.destroy();
    return true;
  });
}

World::RoutineRecord* World::FindRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) return r.get();
  return nullptr;
}
const World::RoutineRecord* World::FindRoutine(RoutineId id) const {
  for (auto& r : routines_)
    if (r->id == id) return r.get();
  return nullptr;
}

// Marks the routine as done without freeing it, so a routine can stop itself. The frame is
// released by a later clean-up pass.
void World::StopRoutine(RoutineId id) {
  if (!id) return;
  if (RoutineRecord* r = FindRoutine(id)) {
    r->done = true;
    // Stopping a routine stops what it was waiting on as well.
    auto& w = r->handle.promise().wait;
    if (w.kind == WaitKind::Routine) StopRoutine(w.routine);
  }
}

// An empty name stops every routine of the owner. In a frame the records are only marked, because
// RunRoutines may be walking the list; outside one they are freed here, except any that are still
// running.
void World::StopRoutinesOf(const Component& owner, std::string_view name) {
  for (auto& r : routines_)
    if (!r->done && r->owner.get() == &owner && (name.empty() || r->name == name)) r->done = true;
  if (!inFrame_) {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineRecord>& r) {
      if (!r->done || r->running) return false;
      if (r->handle) r->handle.destroy();
      return true;
    });
  }
}

bool World::IsRoutineRunning(RoutineId id) const {
  const RoutineRecord* r = FindRoutine(id);
  return r && !r->done;
}

// ---- scenes ----

void World::BeginScene(const std::string& name) {
  activeScene_ = nextSceneIndex_++;
  activeSceneName_ = name;
}

// True means the request was accepted, not that the scene was built: a failed build shows in
// `lastSceneError_`. In a frame the change waits for the end of Step, and a later request in that
// frame replaces an earlier one; outside a frame it happens before this returns.
bool World::LoadScene(const std::string& name) {
  if (!sceneSource_ || !sceneSource_->Exists(name)) {
    engine_log::Error("scene '" + name + "' does not exist");
    return false;
  }
  if (inFrame_) {
    pendingScene_ = name;
  } else {
    ReplaceScene(name);
  }
  return true;
}

// Only records the request; the work is done one step per frame in ApplyPendingSceneLoad. A new
// request replaces one still in progress and starts again from step 0.
bool World::LoadSceneAsync(const std::string& name, bool activate) {
  if (!sceneSource_ || !sceneSource_->Exists(name)) {
    engine_log::Error("scene '" + name + "' does not exist");
    return false;
  }
  asyncScene_ = name;
  asyncStep_ = 0;
  lastSceneError_.clear();
  asyncProgress_ = 0;
  asyncActivate_ = activate;
  return true;
}

// Performs a waiting immediate load, then moves the background load on by one step. If there were
// four steps, progress would read 0.225, 0.45, 0.675 and 0.9 over four frames; the switch comes in
// a later frame, and only once activation is allowed. A failed step abandons the load and keeps
// the present scene.
void World::ApplyPendingSceneLoad() {
  if (!pendingScene_.empty()) {
    std::string name = std::exchange(pendingScene_, {});
    ReplaceScene(name);
  }
  if (!asyncScene_.empty()) {
    constexpr int steps = SceneSource::kPrepareSteps;
    if (asyncStep_ < steps) {
      std::string error;
      if (!sceneSource_->Prepare(asyncScene_, asyncStep_, error)) {
        lastSceneError_ = error.empty() ? "scene '" + asyncScene_ + "' failed to load" : error;
        engine_log::Error(lastSceneError_);
        asyncScene_.clear();
        return;
      }
      ++asyncStep_;
      // Read ahead in full is 0.9 exactly, as a loading screen divides by it to show 100%.
      asyncProgress_ = asyncStep_ == steps
                           ? 0.9f
                           : 0.9f * static_cast<float>(asyncStep_) / static_cast<float>(steps);
    } else if (asyncActivate_) {
      std::string name = std::exchange(asyncScene_, {});
      ReplaceScene(name);
      asyncProgress_ = 1.0f;
    }
  }
}

// Removes the old scene's roots with their subtrees, then builds the new scene. The old scene is
// already gone when the build starts, so a failure does not bring it back.
void World::ReplaceScene(const std::string& name) {
  int old = activeScene_;
  for (auto& o : objects_)
    if (o && !o->transform().parent() && o->scene_ == old) DisableAndDestroy(*o);
  FlushDestroys();
  // Must come before Build, since CreateObject stamps new objects with the active scene index.
  BeginScene(name);
  lastSceneError_.clear();
  BeginConstruction();
  std::string error;
  bool ok = sceneSource_->Build(*this, name, activeScene_, error);
  // Closed even when the build failed, so the construction depth stays balanced and the parts that
  // were built still get their Awake.
  EndConstruction();
  if (!ok) {
    lastSceneError_ = error.empty() ? "scene '" + name + "' failed to load" : error;
    engine_log::Error(lastSceneError_);
  }
}

}  // namespace ks
