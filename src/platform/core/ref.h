#pragma once
// Engine objects and weak references to them.
//
// Every GameObject and Component is an `Object` with a slot in a process-wide table. A slot has a
// generation that moves on when its object dies, so a `Ref<T>` (index + generation) tests empty
// once its target is destroyed, even if the memory is reused. Game code keeps Refs, never raw
// pointers, to scene objects.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/assert.h"

namespace ks {

/// Index plus generation; zero index is the null handle.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const Handle&) const = default;
};

class Object;

/// The table of live objects. Main thread only.
class ObjectTable {
 public:
  static Handle Acquire(Object* object);
  static void Release(Handle handle);
  /// The live object behind `handle`, or nullptr once it has been destroyed.
  static Object* Resolve(Handle handle);
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

/// Base of everything a scene holds. Not copyable: identity is the handle.
class Object {
 public:
  Object() : handle_(ObjectTable::Acquire(this)) {}
  virtual ~Object() { ObjectTable::Release(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }
  /// True from the moment Destroy was asked for (the object still exists until frame end).
  bool IsDestroying() const { return destroying_; }

 protected:
  friend class World;
  bool destroying_ = false;

 private:
  Handle handle_;
};

/// A weak reference to an Object of type T (or a subclass). Tests empty once the target is
/// destroyed. Compare with nullptr or use as a bool, exactly as a designer reference is tested.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit like a pointer
    if (target) {
      handle_ = static_cast<const Object*>(target)->handle();
      cached_ = target;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  /// The target, or nullptr when there is none or it has been destroyed.
  T* get() const {
    if (handle_.index == 0) return nullptr;
    return ObjectTable::Resolve(handle_) ? cached_ : nullptr;
  }
  /// Only on a set reference: test it first (`if (ref) ref->...`).
  T* operator->() const {
    T* target = get();
    KS_ASSERT(target, "an empty Ref is dereferenced");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  /// Two references are equal when they name the same live target (or are both empty).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { *this = Ref(); }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
  T* cached_ = nullptr;
};

/// Casts a reference down (or across) the component hierarchy; empty when the type differs.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace ks
