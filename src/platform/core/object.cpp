/*
 * Implements the object tree: transforms, components with methods and routines callable by name,
 * and the game objects that hold them. World placement is worked out on demand from the root down
 * and cached with version numbers, so local fields can be written directly without telling anyone.
 * Active state is instead pushed down to the children as soon as a flag or a parent changes.
 * Routines, timed invokes and reactions to active or enabled changes are passed on to the World,
 * which a component knows only after Attach.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/base/engine_log.h"
#include "platform/core/world.h"

namespace ks {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Brings an angle into 0 up to 360: -90 becomes 270 and 725 becomes 5. fmod keeps the sign of its
// input, hence the added turn.
float NormalizeDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;  // keep -0.0001 from reading as 359.9999
  return d;
}

// The axis must have length 1. A quaternion stores half the angle, so 90 degrees about y gives
// about (0, 0.707, 0, 0.707).
Quat AxisAngle(float ax, float ay, float az, float degrees) {
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {ax * s, ay * s, az * s, std::cos(h)};
}
}  // namespace

// ---- Quat ----

Quat Quat::FromEuler(Vec3 d) {
  // The rightmost factor acts first: z, then x, then y. ToEuler takes the rotation apart in this
  // same order, so the two must change together.
  return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

// The order of the factors matters: a * b turns by b first and then by a.
Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds for unit quaternions only. A turn of 90 degrees about y takes (0, 0, 1) to (1, 0, 0).
Vec3 Quat::Rotate(Vec3 v) const {
  // v' = v + w t + q x t, with t = 2 q x v
  Vec3 q{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Vec3 Quat::ToEuler() const {
  // Rotation matrix entries for R = Ry * Rx * Rz.
  float m12 = 2 * (y * z - w * x);
  float m10 = 2 * (x * y + w * z);
  float m11 = 1 - 2 * (x * x + z * z);
  float m02 = 2 * (x * z + w * y);
  float m22 = 1 - 2 * (x * x + y * y);
  // Rounding can push the entry slightly past 1, where asin gives NaN, hence the clamp. asin only
  // covers -90 to 90, so angles may come back in another form of the same rotation: (100, 0, 0)
  // reads as (80, 180, 180).
  float ex = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float ey = std::atan2(m02, m22);
  float ez = std::atan2(m10, m11);
  return {NormalizeDegrees(ex * kRadToDeg), NormalizeDegrees(ey * kRadToDeg),
          NormalizeDegrees(ez * kRadToDeg)};
}

// ---- Transform ----

namespace {

// Compares bytes, not values: a NaN still equals itself and does not force a refresh on every
// read, while 0 against -0 merely costs one extra refresh.
bool SameBits(const Vec3& a, const Vec3& b) {
  return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

}  // namespace

// The reference points into this transform's own cache, which a later refresh overwrites, so copy
// whatever must survive a change.
const Transform::WorldCache& Transform::World() const {
  // Root first, each link checked against its parent's result as just looked at. A loop, not a
  // recursion: a deep chain would otherwise cost a mispredicted return per level. The chain is
  // held on the stack; only a very deep one spills its upper part into a kept buffer.
  std::array<const Transform*, 32> near;
  size_t n = 0;
  const Transform* t = this;
  // Collects from this transform upwards and leaves t at the first ancestor that did not fit. With
  // 40 links, near holds the lowest 32 and far the upper 8; both are then walked from the back,
  // which is root first.
  for (; t && n < near.size(); t = t->parent_)
    near[n++] = t;
  const WorldCache* parent = nullptr;
  if (t) {
    // Kept between calls for its memory. Refresh never calls World, so no nested call can clear it
    // during the walk.
    thread_local std::vector<const Transform*> far;
    far.clear();
    for (; t; t = t->parent_)
      far.push_back(t);
    for (auto it = far.rbegin(); it != far.rend(); ++it) {
      (*it)->Refresh(parent);
      parent = &(*it)->world_;
    }
  }
  while (n > 0) {
    const Transform* link = near[--n];
    link->Refresh(parent);
    parent = &link->world_;
  }
  return world_;
}

// The parent must already be refreshed. A recomputed parent gets a new version, which no longer
// matches the parentVersion its children stored, so each child recomputes when it is next looked
// at. Version 0 never counts as valid, since the counter hands out 1 first.
void Transform::Refresh(const WorldCache* parent) const {
  WorldCache& c = world_;
  if (c.version != 0 && c.parent == parent_ && (!parent || c.parentVersion == parent->version) &&
      SameBits(c.localPosition, localPosition) && SameBits(c.localEulerAngles, localEulerAngles) &&
      SameBits(c.localScale, localScale))
    return;
  // As the recursive definitions: position = parent's TransformPoint(localPosition), rotation =
  // parent's rotation * local, scale = parent's scale scaled by the local one.
  const Quat local = Quat::FromEuler(localEulerAngles);
  if (parent) {
    // Scale, then rotate, then move. Under a parent at (10, 0, 0), scaled by 2 and turned 90
    // degrees about y, local (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), and ends at (12, 0, 0).
    c.position = parent->position + parent->rotation.Rotate(parent->scale.Scaled(localPosition));
    c.rotation = parent->rotation * local;
    c.scale = parent->scale.Scaled(localScale);
    c.parentVersion = parent->version;
  } else {
    c.position = localPosition;
    c.rotation = local;
    c.scale = localScale;
    c.parentVersion = 0;
  }
  // The inputs are stored beside the result; the next call compares against them to notice direct
  // writes to the local fields.
  c.parent = parent_;
  c.localPosition = localPosition;
  c.localEulerAngles = localEulerAngles;
  c.localScale = localScale;
  static uint64_t versions = 0;  // one counter for all, so a new parent never repeats a version
  c.version = ++versions;
}

Vec3 Transform::position() const {
  return World().position;
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  return World().rotation;
}

// World rotation is parent * local, so the local one is the parent's inverse * target. It is
// stored as angles, which may read back in a different but equivalent form.
void Transform::SetEulerAngles(Vec3 worldDegrees) {
  Quat target = Quat::FromEuler(worldDegrees);
  if (parent_) target = parent_->rotation().Inverse() * target;
  localEulerAngles = target.ToEuler();
}

// Scales are multiplied per axis without regard to rotation, so the skew of a turned child under
// an unevenly scaled parent is not represented.
Vec3 Transform::lossyScale() const {
  return World().scale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const WorldCache& w = World();
  return w.position + w.rotation.Rotate(w.scale.Scaled(local));
}

// Converts the points in place from local to world space. The parent chain is checked once for the
// whole batch, not once per point. `position` may be null.
void Transform::TransformPoints(std::span<Vec3> points, Vec3* position) const {
  const WorldCache& w = World();
  if (position) *position = w.position;
  for (Vec3& p : points)
    p = w.position + w.rotation.Rotate(w.scale.Scaled(p));
}

// Undoes TransformPoint in reverse order: move, rotation, scale. An axis with scale 0 has no
// inverse and yields 0, so no infinity reaches localPosition through SetPosition.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = rotation().Inverse().Rotate(world - position());
  Vec3 s = lossyScale();
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(p.x, s.x), div(p.y, s.y), div(p.z, s.z)};
}

// A transform counts as its own child here, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) {
    engine_log::Error("cannot parent '" + owner_.Path() + "' under its own descendant");
    return;
  }
  // Read before relinking, because afterwards these calls would resolve through the new parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = owner_.activeInHierarchy();

  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    owner_.scene_ = parent_->owner_.scene_;
  }
  // Comes after the relink because it reads the new parent's state. The world is told only at the
  // end, when the placement is settled too.
  owner_.RefreshActiveInHierarchy();

  if (worldPositionStays) {
    // Needs the new parent_ in place, since it converts through it. Without worldPositionStays the
    // local values stay as they are and the object takes its place relative to the new parent.
    SetPosition(worldPos);
    Quat local = parent_ ? parent_->rotation().Inverse() * worldRot : worldRot;
    localEulerAngles = local.ToEuler();
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // World scale 2 under a parent scale of 4 gives 0.5. Under a parent scale of 0 the world value
    // itself is kept as the local one.
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  if (wasActive != owner_.activeInHierarchy()) owner_.world().OnActiveChanged(owner_);
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<size_t>(std::find(c.begin(), c.end(), this) - c.begin());
}

// The index counts positions after the transform was taken out: in A, B, C, moving A to 1 gives B,
// A, C, and 2 or more puts it last. A root has no sibling list and is left alone.
void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  std::erase(c, this);
  index = std::min(index, c.size());
  c.insert(c.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

// Looks only at direct children for each part and takes the first with that name, without going
// back to try a later namesake. Inactive objects are found too, and an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->owner_.name == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// ---- MethodTable ----

void MethodTable::AddFn(std::string name, std::function<void()> fn) {
  // A method without parameters ignores whatever argument it is given. Adding a name again
  // replaces the earlier entry, whatever its kind.
  methods_[std::move(name)] = {MethodArgKind::None, [fn](const MethodArg&) { fn(); }};
}
void MethodTable::AddFn(std::string name, std::function<void(int)> fn) {
  // std::get throws when the argument holds another type, so the stored kind must be checked
  // before the call, as CallMethod does. The same goes for the overloads below.
  methods_[std::move(name)] = {MethodArgKind::Int,
                               [fn](const MethodArg& a) { fn(std::get<int>(a)); }};
}
void MethodTable::AddFn(std::string name, std::function<void(float)> fn) {
  methods_[std::move(name)] = {MethodArgKind::Float,
                               [fn](const MethodArg& a) { fn(std::get<float>(a)); }};
}
void MethodTable::AddFn(std::string name, std::function<void(bool)> fn) {
  methods_[std::move(name)] = {MethodArgKind::Bool,
                               [fn](const MethodArg& a) { fn(std::get<bool>(a)); }};
}
void MethodTable::AddFn(std::string name, std::function<void(const std::string&)> fn) {
  methods_[std::move(name)] = {MethodArgKind::Text,
                               [fn](const MethodArg& a) { fn(std::get<std::string>(a)); }};
}
void MethodTable::AddFn(std::string name, std::function<void(std::string)> fn) {
  methods_[std::move(name)] = {MethodArgKind::Text,
                               [fn](const MethodArg& a) { fn(std::get<std::string>(a)); }};
}
void MethodTable::AddFn(std::string name, std::function<void(Ref<Object>)> fn) {
  methods_[std::move(name)] = {MethodArgKind::Object,
                               [fn](const MethodArg& a) { fn(std::get<Ref<Object>>(a)); }};
}
// Stores a factory, not a routine, so each start by name gets a fresh one. Routines have their own
// table, so a method may share the name.
void MethodTable::AddRoutine(std::string name, std::function<Routine()> fn) {
  routines_[std::move(name)] = std::move(fn);
}
const MethodTable::Method* MethodTable::Find(std::string_view name) const {
  auto it = methods_.find(name);
  return it == methods_.end() ? nullptr : &it->second;
}
const std::function<Routine()>* MethodTable::FindRoutine(std::string_view name) const {
  auto it = routines_.find(name);
  return it == routines_.end() ? nullptr : &it->second;
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}

// The flag changes before the world is told, so the world sees the new value. A component not yet
// attached just keeps the flag.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (world_) world_->OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  return world_->StartRoutine(*this, std::move(routine));
}

// An unknown name is logged and gives an empty id. The name is passed on to the world, since
// StopRoutine(name) later asks it to stop by that name.
RoutineId Component::StartRoutine(std::string_view name) {
  const auto* fn = methods().FindRoutine(name);
  if (!fn) {
    engine_log::Error("no routine '" + std::string(name) + "' on " + std::string(TypeName()) +
                      " of '" + gameObject_->Path() + "'");
    return {};
  }
  return world_->StartRoutine(*this, (*fn)(), std::string(name));
}

void Component::StopRoutine(RoutineId id) {
  world_->StopRoutine(id);
}
void Component::StopRoutine(std::string_view name) {
  world_->StopRoutinesOf(*this, name);
}
void Component::StopAllRoutines() {
  world_->StopRoutinesOf(*this);
}
bool Component::IsRoutineRunning(RoutineId id) const {
  return world_->IsRoutineRunning(id);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  world_->ScheduleInvoke(*this, method, delaySeconds, 0, false);
}
void Component::InvokeRepeating(std::string_view method, float firstDelay, float interval) {
  world_->ScheduleInvoke(*this, method, firstDelay, interval, true);
}
void Component::CancelInvoke() {
  world_->CancelInvokes(*this);
}
void Component::CancelInvoke(std::string_view method) {
  world_->CancelInvokes(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
  return world_->IsInvoking(*this, method);
}

// The table is built on the first lookup and kept, so DeclareMethods runs once per component, and
// not at all if nothing is looked up by name.
const MethodTable& Component::methods() {
  if (!methods_) {
    methods_ = std::make_unique<MethodTable>();
    DeclareMethods(*methods_);
  }
  return *methods_;
}

// Returns false, after logging, when the name is unknown or the argument does not fit. The only
// conversion is int to float: 3 suits a float parameter as 3.0, but 3.0 is refused for an int.
bool Component::CallMethod(std::string_view name, const MethodArg& arg) {
  const auto* m = methods().Find(name);
  if (!m) {
    engine_log::Error("no method '" + std::string(name) + "' on " + std::string(TypeName()) +
                      " of '" + gameObject_->Path() + "'");
    return false;
  }
  MethodArg a = arg;
  // A whole number given to a float parameter is fine, as designers write it.
  if (m->kind == MethodArgKind::Float && std::holds_alternative<int>(a))
    a = static_cast<float>(std::get<int>(a));
  bool fits = (m->kind == MethodArgKind::None) ||
              (m->kind == MethodArgKind::Int && std::holds_alternative<int>(a)) ||
              (m->kind == MethodArgKind::Float && std::holds_alternative<float>(a)) ||
              (m->kind == MethodArgKind::Bool && std::holds_alternative<bool>(a)) ||
              (m->kind == MethodArgKind::Text && std::holds_alternative<std::string>(a)) ||
              (m->kind == MethodArgKind::Object && std::holds_alternative<Ref<Object>>(a));
  if (!fits) {
    engine_log::Error("method '" + std::string(name) + "' on " + std::string(TypeName()) + " of '" +
                      gameObject_->Path() + "' takes another kind of argument");
    return false;
  }
  m->call(a);
  return true;
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name_)
    : name(std::move(name_)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

// Trusts the parent's flag, so changes must run from the top down. An object whose own flag is on
// still becomes inactive under an inactive parent.
void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // the descendants follow from this one unchanged
  activeInHierarchy_ = active;
  for (Transform* child : transform_.children())
    child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool before = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Switching an object on under an inactive parent changes only its own flag, so nothing is
  // reported. Otherwise the world hears about this object alone, not about each descendant.
  if (before != activeInHierarchy_) world_.OnActiveChanged(*this);
}

// The back pointers and ownership are set before OnAttached, so the world gets a fully connected
// component. Returns null if the component did not survive that call, and no member may be touched
// after it.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->world_ = &world_;
  components_.push_back(std::move(component));
  Ref<Component> alive(raw);
  world_.OnAttached(*raw);  // may destroy the component, or this whole object
  return alive.get();
}

// Built from this object upwards by putting each ancestor in front, giving for example
// "Root/Panel/Button".
std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

}  // namespace ks
