#pragma once
// Hooks the presentation model into a world's frame: the tween service, canvas placement and
// grid layout, animators, particles, audio and the pointer hit test (interface first, then
// world colliders). Components make the parts they need on first use; calling Install once
// after making a world does it all up front and sets the hit test.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ref.h"
#include "platform/world.h"

namespace ks {

/// The enabled components of one kind in a world, in the order they were enabled: what the
/// frame systems walk instead of searching every component each frame.
template <class T>
class LiveList {
 public:
  static LiveList& Of(World& world) {
    if (auto* l = world.Service<LiveList>()) return *l;
    auto l = std::make_shared<LiveList>();
    LiveList* raw = l.get();
    world.SetService(std::move(l));
    return *raw;
  }
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), Ref<T>(item)) == items_.end())
      items_.emplace_back(item);
  }
  void Remove(T* item) {
    std::erase_if(items_, [item](const Ref<T>& r) { return r.get() == item || !r; });
  }
  /// The live ones, active and enabled.
  std::vector<T*> Items() const {
    std::vector<T*> out;
    out.reserve(items_.size());
    for (auto& r : items_)
      if (T* t = r.get(); t && !t->IsDestroying() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
  }

 private:
  std::vector<Ref<T>> items_;
};

namespace presentation {
/// Everything below, at once.
void Install(World& world);
/// The per-frame systems (made once per world; later calls do nothing).
void EnsureSystems(World& world);
}  // namespace presentation

}  // namespace ks
