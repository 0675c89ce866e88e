#pragma once
// Events that one screen raises and another screen's objects hear.
#include "game/tiers.h"
#include "platform/core/event.h"

namespace ks {

/// The selection screen.
struct UIHandlerSelectionEvents {
  /// A pin was chosen: the shift copies its tier.
  static inline Event<const LevelPin&> OnSetInfoEvent;
};

}  // namespace ks
