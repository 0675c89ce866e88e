#pragma once
// One slot of a customer's order bubble.
#include "platform/core/object.h"

namespace ks {

class CustomerHolderInfo : public Component {
  KS_COMPONENT(CustomerHolderInfo)
 public:
  Ref<GameObject> product;  ///< the copy of the ordered item shown in the slot
};

}  // namespace ks
