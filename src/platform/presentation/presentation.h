#pragma once
// Hooks the presentation model into a world's frame: the tween service, canvas placement and
// grid layout, animators, particles, audio and the pointer hit test (interface first, then
// world colliders). Components make the parts they need on first use; calling Install once
// after making a world does it all up front and sets the hit test.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world.h"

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
  /// The live ones, active and enabled, as of the call (a pass may enable or destroy others).
  class Snapshot {
   public:
    Snapshot(const LiveList& list, std::vector<T*> items)
        : list_(&list), items_(std::move(items)) {}
    ~Snapshot() {
      // The buffer goes back to the list for the next pass, so a steady frame allocates none.
      items_.clear();
      list_->spare_.push_back(std::move(items_));
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t i) const { return items_[i]; }

   private:
    const LiveList* list_;
    std::vector<T*> items_;
  };
  Snapshot Items() const {
    std::vector<T*> out;
    if (!spare_.empty()) {
      out = std::move(spare_.back());
      spare_.pop_back();
    }
    out.reserve(items_.size());
    for (auto& r : items_)
      if (T* t = r.get(); t && !t->IsDestroying() && t->isActiveAndEnabled()) out.push_back(t);
    return Snapshot(*this, std::move(out));
  }

 private:
  std::vector<Ref<T>> items_;
  // Buffers of finished snapshots (one per pass running at once, usually one).
  mutable std::vector<std::vector<T*>> spare_;
};

namespace presentation {
/// Everything below, at once.
void Install(World& world);
/// The per-frame systems (made once per world; later calls do nothing).
void EnsureSystems(World& world);
}  // namespace presentation

}  // namespace ks
