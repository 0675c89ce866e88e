#pragma once
// Singleton<T>::Instance(): the one live component of type T among the loaded scenes.
//
// The reference is cached per type; when the cached component has been destroyed the loaded
// scenes are searched again for the first live one (active or not). Nothing is ever created.
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace ks {

template <class T>
class Singleton {
 public:
  static T* Instance() {
    if (T* cached = Cache().get()) return cached;
    World* world = World::Current();
    if (!world) return nullptr;
    T* found = world->FindObjectOfType<T>(/*includeInactive=*/true);
    Cache() = Ref<T>(found);
    return found;
  }

 private:
  static Ref<T>& Cache() {
    static Ref<T> cache;
    return cache;
  }
};

}  // namespace ks
