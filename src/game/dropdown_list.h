#pragma once
// The open list of a drop-down: an object of option buttons shown while the drop-down is
// expanded (a tap on the drop-down opens and closes it). Each button calls Pick with its
// option's index, which selects it and closes the list.
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class Dropdown;

class DropdownList : public Component {
  KS_COMPONENT(DropdownList)
 public:
  Ref<Dropdown> dropdown;
  Ref<GameObject> list;  ///< the option buttons, shown while the drop-down is open

  void Pick(int index);
  void LateUpdate() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
