#pragma once
// The content checks of the shift's designer data.

namespace ks {

/// Registers the content checks of the shift's designer data (level pins, customer orders,
/// kitchen scenes and customer figures). Safe to call more than once.
void RegisterShiftContentChecks();

}  // namespace ks
