/*
 * Hands out, recycles and resolves the slots behind handles. Releasing a slot moves its generation
 * on, so handles from an earlier occupant stop resolving even after Acquire gives the same index
 * to a new object.
 */
#include "platform/core/ref.h"

namespace ks {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is the null handle
  return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

Handle ObjectTable::Acquire(Object* object) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  return Handle{index, slots[index].generation};
}

void ObjectTable::Release(Handle handle) {
  auto& slots = Slots();
  if (handle.index == 0 || handle.index >= slots.size()) return;
  Slot& slot = slots[handle.index];
  KS_ASSERT(slot.generation == handle.generation, "an object is released twice");
  if (slot.generation != handle.generation) return;
  slot.object = nullptr;
  ++slot.generation;
  // Wrap-around skips 0, the generation of a default Handle.
  if (slot.generation == 0) slot.generation = 1;
  FreeList().push_back(handle.index);
}

Object* ObjectTable::Resolve(Handle handle) {
  auto& slots = Slots();
  if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
  const Slot& slot = slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t ObjectTable::LiveCount() {
  // Apart from slot 0, a slot is either live or on the free list: 5 slots with 1 free give 3 live
  // objects.
  return Slots().size() - 1 - FreeList().size();
}

}  // namespace ks
