#pragma once
// Scene objects and their components.
//
// A GameObject has a name, a tag, an active flag, a Transform (parent, ordered children, local
// position / rotation / scale) and components. Components are where behaviour lives; they get
// the lifecycle hooks below from the World, which owns every object.
//
// Lifecycle of a component on an object that is active in the hierarchy:
//   Awake -> OnEnable (both at once, when created or first activated) -> Start (before its first
//   Update) -> Update / LateUpdate each frame -> OnDisable (disabled or deactivated) ->
//   OnDestroy (when the object or component is destroyed).
// Awake of a component on an inactive object waits until the object is first activated.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ks {

class World;
class GameObject;
class Component;
class FieldVisitor;

/// Rotation as a unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  /// From Euler degrees, applied z first, then x, then y.
  static Quat FromEuler(Vec3 degrees);
  Vec3 ToEuler() const;
  Quat operator*(const Quat& o) const;
  Vec3 Rotate(Vec3 v) const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale = Vec3::One();

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  /// Reparents; with `worldPositionStays` the world position is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// A descendant by a path of child names separated by '/', or nullptr.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 worldDegrees);
  /// Product of the scales up the chain (exact without rotation).
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  /// TransformPoint of each point in place, with one look up the chain for all of them (and
  /// position() into `position` when given).
  void TransformPoints(std::span<Vec3> points, Vec3* position = nullptr) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  friend class World;
  // The world position, rotation and scale as last worked out, with what they came from: the
  // local values (bit for bit), the parent and the parent's version. A query checks these up
  // the chain and works out again only what changed, with the same arithmetic as from scratch,
  // so a point costs a walk of comparisons instead of a rotation per ancestor per ancestor.
  struct WorldCache {
    Vec3 localPosition, localEulerAngles, localScale;
    const Transform* parent = nullptr;
    uint64_t parentVersion = 0;
    uint64_t version = 0;  // 0: never worked out
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const WorldCache& World() const;
  /// Brings this link's cache up to date, its parent's (`parent`, null at a root) being so.
  void Refresh(const WorldCache* parent) const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldCache world_;
};

/// Argument of a method called by name (designer event lists, Invoke).
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;
enum class MethodArgKind { None, Int, Float, Bool, Text, Object };

/// What a component lets designers and Invoke call by name.
class MethodTable {
 public:
  struct Method {
    MethodArgKind kind = MethodArgKind::None;
    std::function<void(const MethodArg&)> call;
  };
  /// Adds a callable by name; its parameter (none, int, float, bool, text or object reference)
  /// is taken from the callable's signature.
  template <class F>
  void Add(std::string name, F fn) {
    AddFn(std::move(name), std::function{std::move(fn)});
  }
  /// A routine that can be started by name.
  void AddRoutine(std::string name, std::function<Routine()> fn);

  const Method* Find(std::string_view name) const;
  const std::function<Routine()>* FindRoutine(std::string_view name) const;
  const std::map<std::string, Method, std::less<>>& methods() const { return methods_; }

 private:
  void AddFn(std::string name, std::function<void()> fn);
  void AddFn(std::string name, std::function<void(int)> fn);
  void AddFn(std::string name, std::function<void(float)> fn);
  void AddFn(std::string name, std::function<void(bool)> fn);
  void AddFn(std::string name, std::function<void(std::string)> fn);
  void AddFn(std::string name, std::function<void(const std::string&)> fn);
  void AddFn(std::string name, std::function<void(Ref<Object>)> fn);
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, std::function<Routine()>, std::less<>> routines_;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const { return *world_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// The type name used in scene files.
  virtual std::string_view TypeName() const = 0;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  /// Which of Update and LateUpdate the component's class overrides (FrameHook bits). The
  /// world calls each hook only on components that have it, so the frame costs nothing for
  /// the many that have neither. KS_COMPONENT works it out; the default (both) is always safe.
  virtual unsigned FrameHooks() const { return kUpdateHook | kLateUpdateHook; }
  static constexpr unsigned kUpdateHook = 1;
  static constexpr unsigned kLateUpdateHook = 2;
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// A pointer press landed on this object.
  virtual void OnPointerDown() {}
  /// A press that began on this object was released (anywhere).
  virtual void OnPointerUp() {}
  /// A press that began on this object was released over it: a tap.
  virtual void OnPointerUpAsButton() {}

  /// Designer fields, declared once for the scene loader: `v("speed", speed);`.
  virtual void DeclareFields(FieldVisitor& /*v*/) {}
  /// Methods callable by name: `t.Add("Play", [this] { Play(); });`.
  virtual void DeclareMethods(MethodTable& /*t*/) {}

  // Routines owned by this component.
  RoutineId StartRoutine(Routine routine);
  /// Starts a routine declared with MethodTable::AddRoutine; an empty id (and an error log
  /// line) when there is none by that name.
  RoutineId StartRoutine(std::string_view name);
  void StopRoutine(RoutineId id);
  /// Stops routines started by name.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;

  // Calls by name, on game time.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float firstDelay, float interval);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  /// Calls a declared method by name with an argument. False (and an error log line) when the
  /// method is missing or takes another kind of argument.
  bool CallMethod(std::string_view name, const MethodArg& arg = {});
  const MethodTable& methods();

  // Shorthands that ask the object.
  template <class T>
  T* GetComponent() const;

  /// How many event subscriptions made with Listen this component holds.
  size_t ListenerCount() const { return subscriptions_.size(); }

 protected:
  /// Subscribes this component's `fn` to `event` until the component is disabled (or
  /// destroyed): call it in OnEnable, and the engine drops the subscription right after
  /// OnDisable, so every subscription is written once and none can be left behind.
  template <class C, class... Args>
  void Listen(Event<Args...>& event, void (C::*fn)(Args...)) {
    subscriptions_.push_back(event.Subscribe(static_cast<C*>(this), fn));
  }

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  World* world_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called, OnDisable not yet
  std::unique_ptr<MethodTable> methods_;
  std::vector<Subscription> subscriptions_;  // made by Listen; dropped when disabled
};

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent up the chain (kept, not walked: see RefreshActiveInHierarchy).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// Creates a component of type T on this object and runs its Awake/OnEnable when active.
  /// Null when those hooks destroyed it (a second copy of a kept-alive singleton does).
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
  }
  /// Adds an already made component (the scene loader's path); null as for AddComponent.
  Component* Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  /// This object first, then descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Slash-separated names from the root, for error messages and tests.
  std::string Path() const;
  /// Index of the scene the object belongs to (the keep-alive scene is kKeptAliveScene).
  int scene() const { return scene_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  World& world_;
  /// Works out activeInHierarchy again for this object and, where it changed, its descendants
  /// (after its own flag or its parent changed).
  void RefreshActiveInHierarchy();

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and every ancestor
  int scene_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>())
    out.push_back(t);
  for (Transform* child : transform_.children()) {
    auto more = child->gameObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

/// Declares the type name of a component class: put it in the class body.
// FrameHooks: a class that does not override a hook names the base's member (Component's).
#define KS_COMPONENT(Type)                                                          \
 public:                                                                            \
  static constexpr std::string_view kTypeName = #Type;                              \
  std::string_view TypeName() const override {                                      \
    return kTypeName;                                                               \
  }                                                                                 \
  unsigned FrameHooks() const override {                                            \
    using Own = Type;                                                               \
    return (std::is_same_v<decltype(&Own::Update), void (::ks::Component::*)()>     \
                ? 0u                                                                \
                : ::ks::Component::kUpdateHook) |                                   \
           (std::is_same_v<decltype(&Own::LateUpdate), void (::ks::Component::*)()> \
                ? 0u                                                                \
                : ::ks::Component::kLateUpdateHook);                                \
  }

}  // namespace ks
