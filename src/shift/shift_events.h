#pragma once
// Events of the kitchen's stations and screens that the shift session, the customers and the
// combo counter listen to.
//
// They are declared here, beside their listeners, so that the shift runs (and is tested) with
// or without the stations and the HUD in the build. A publishing class takes its events by
// deriving from its holder below, which gives them the class's own name:
//
//   class OrderServing : public Component, public OrderServingEvents, public ServeTarget { ... };
//   OrderServing::OnPriceDoubler.Raise(plate->totalCost);
//
// Listeners subscribe while they are enabled and remove the same handlers when disabled.
#include "platform/core/event.h"

namespace ks {

class Customer;
class SingleOrderServe;
struct LevelPin;

/// The serve operation of a plate's serving component, as the waiter boost calls it.
class ServeTarget {
 public:
  virtual ~ServeTarget() = default;
  virtual void Serve() = 0;
};

/// Raised by the serving code for every plate served to a customer.
struct OrderServingEvents {
  /// A customer has just received the last dish of its order.
  static inline Event<Customer*> OnOrderServed;
  /// Once per served plate, with the plate's price.
  static inline Event<int> OnPriceDoubler;
  /// Once per served plate, after its price was paid.
  static inline Event<> OnComboExecute;
};

/// A single plate's serving component.
struct SingleOrderServeEvents {
  /// A plated item was trashed in a tier that forbids it: (isCustomerType, true).
  static inline Event<bool, bool> OnLevelComplete;
  /// Once per plate served.
  static inline Event<> OnCheckDishServe;
  /// A plate with food was pressed and no customer took it (the trash can's pick).
  static inline Event<SingleOrderServe*> OnPicked;
  /// A plate's contents were thrown away (by a second quick press or the trash can).
  static inline Event<SingleOrderServe*> OnTrashed;
};

/// The group serving area.
struct MultipleOrderServeEvents {
  /// Once per plate served.
  static inline Event<> OnCheckDishServe;
};

/// The cooking timers.
struct TimerForCookingEvents {
  /// An item burned in a tier that forbids it: (isCustomerType, true).
  static inline Event<bool, bool> OnLevelComplete;
};

/// The trays.
struct TrayEvents {
  /// An item was just placed on a plate; the plate's serving component (waiter boost).
  static inline Event<ServeTarget*> OnWaiter;
};

/// The gameplay HUD.
struct UIHandlerGPEvents {
  /// The countdown of a timed tier ran out: (false, false).
  static inline Event<bool, bool> OnLevelComplete;
  /// The shift must be cleared (close control).
  static inline Event<> OnReset;
};

}  // namespace ks
