/*
 * Exposes a slot's record to scene data and to calls by name, and returns that record to its free
 * state.
 */
#include "shift/holder_info.h"

#include "platform/core/component_registry.h"

namespace ks {

void HolderInfo::DeclareFields(FieldVisitor& v) {
  v("isOccupied", isOccupied);
  v("occupiedBy", occupiedBy);
  v("sortingOrder", sortingOrder);
  v("sortingOrderAdder", sortingOrderAdder);
  v("upperBun", upperBun);
  v("emptyGO", emptyGO);
  v("productCreated", productCreated);
  v("currentlyHoldingList", currentlyHoldingList);
  v("totalCost", totalCost);
  v("c_id", c_id);
}

void HolderInfo::DeclareMethods(MethodTable& t) {
  t.Add("ResetHolder", [this] { ResetHolder(); });
  t.Add("TutorialHelper_SetEmptyGO",
        [this](Ref<Object> g) { TutorialHelper_SetEmptyGO(dynamic_cast<GameObject*>(g.get())); });
}

// Start calls this too, so values loaded for these five fields do not survive the start of the
// scene, while the draw orders and object references do.
void HolderInfo::ResetHolder() {
  occupiedBy = std::string(kEmpty);
  isOccupied = false;
  currentlyHoldingList.clear();
  totalCost = 0;
  c_id = -1;
}

KS_REGISTER_COMPONENT(HolderInfo);

}  // namespace ks
