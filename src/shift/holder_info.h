#pragma once
// One slot that can carry an item: a cooking holder on a stove, a plate on a serving tray, or a
// holder of a side machine. Besides the objects shown, it keeps a small record of what it holds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class HolderInfo : public Component {
  KS_COMPONENT(HolderInfo)
 public:
  static constexpr std::string_view kEmpty = "empty";

  bool isOccupied = false;
  /// The name the slot answers to: "empty" when free; on a stove the raw item's object name; on
  /// a plate the `ing_name` of the last item placed.
  std::string occupiedBy = std::string(kEmpty);
  int32_t sortingOrder = 0;                   ///< base draw order of sprites placed here
  int32_t sortingOrderAdder = 0;              ///< extra offset for the upper bun of side items
  Ref<GameObject> upperBun;                   ///< the top bun lifted as items are stacked
  Ref<GameObject> emptyGO;                    ///< the plate base under which the plate's items hang
  Ref<GameObject> productCreated;             ///< side holders: the object the side machine made
  std::vector<int32_t> currentlyHoldingList;  ///< factoryId of every item placed, in order
  int32_t totalCost = 0;                      ///< coin value of the plate
  int32_t c_id = -1;                          ///< the plate's dish code

  void Start() override { ResetHolder(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  /// Clears the record; the object references are left (they test empty once destroyed).
  void ResetHolder();
  void TutorialHelper_SetEmptyGO(GameObject* g) { emptyGO = g; }
};

}  // namespace ks
