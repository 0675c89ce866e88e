#pragma once
// Serving: a tapped plate goes to the first seated customer, in serving priority, who ordered
// exactly its dish. SingleOrderServe sits on one plate (a quick second tap throws the plate's
// contents away); MultipleOrderServe is one tap area over a group of holders (side items).
#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "shift/shift_events.h"

namespace ks {

class Customer;
class HolderInfo;

/// Its events (OnOrderServed, OnPriceDoubler, OnComboExecute) are those of OrderServingEvents.
class OrderServing : public Component, public OrderServingEvents, public ServeTarget {
  KS_COMPONENT(OrderServing)
 public:
  void Serve() override {}
  /// Gives the holder's dish to the first customer who ordered it; true when one took it.
  virtual bool CorrectOrder(HolderInfo* holderInfo);
  void CheckPriceDoublerBoost(int32_t amount) { OnPriceDoubler.Raise(amount); }
  void CheckCombo() { OnComboExecute.Raise(); }
};

/// On one plate of a serving tray; the same object carries the plate's HolderInfo and tap area.
/// OnLevelComplete (a trash in a tier that forbids it), OnCheckDishServe, OnPicked and
/// OnTrashed come from SingleOrderServeEvents.
class SingleOrderServe : public OrderServing, public SingleOrderServeEvents {
  KS_COMPONENT(SingleOrderServe)
 public:
  Ref<HolderInfo> holderInfo;
  bool tapping = false;  ///< the next press within tapTime trashes
  float lastTap = 0;     ///< seconds since start of the last press
  float tapTime = 0.3f;
  bool isClicked = false;

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void OnPointerDown() override;
  void OnPointerUp() override { isClicked = false; }

  /// Serves the plate to the first customer who ordered its dish. Called for a press on the
  /// plate, it throws the contents away instead when a first press is under `tapTime` ago; called
  /// otherwise (the waiter boost), it only tries to serve.
  void Serve() override;
  bool CorrectOrder(HolderInfo* holder) override;
  /// Throws the plate's contents away (a second quick press, or the trash can); false when the
  /// plate holds nothing.
  bool Trash();
  Routine DestroyGO(HolderInfo* h);
  Routine SingleTap();

 private:
  bool pressing_ = false;       // Serve() runs for a press on this plate
  bool pressedBefore_ = false;  // lastTap holds a press of this plate
};

/// One tap area over a group of holders: serves the first one whose dish a customer takes.
class MultipleOrderServe : public OrderServing, public MultipleOrderServeEvents {
  KS_COMPONENT(MultipleOrderServe)
 public:
  std::vector<Ref<HolderInfo>> Holders;
  Ref<GameObject> boxColl;  ///< its own tap area, taken when it starts

  void Start() override { boxColl = &gameObject(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override {
    t.Add("Serve", [this] { Serve(); });
  }
  void OnPointerDown() override;

  void Serve() override;
  bool CorrectOrder(HolderInfo* holder) override;
  /// Destroys the served plate base after its flight.
  Routine DestroyGO(Ref<GameObject> servedBase);
};

}  // namespace ks
