#pragma once
// One pre-shift boost of the inventory: its owned count, lock and toggle. On the level's target
// popup the toggle switches the boost on for the coming shift; in the kitchen the same item shows
// the boosts that came along as on and locked (and the others as off and locked), and pays for
// each once per shift, at the kitchen's first boost-consumption check.
#include "data/boost_kind.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/ui.h"

namespace ks {

/// Events of the selection screen that the boost inventory and shop use. The screen controller
/// takes them by deriving from this holder, as its other events.
struct UIHandlerSelectionBoostEvents {
  /// Boost items take their selection from the stock (the selection screen never raises it).
  static inline Event<> OnCheckBoostConsumption;
  /// A boost was bought: every item redraws its count and may become selectable.
  static inline Event<> OnLevelTargetBoostUpdateUI;
};

class Boost : public Component {
  KS_COMPONENT(Boost)
 public:
  /// The kind of the item (boost_kind.h); the inventory holds the five chosen before a shift,
  /// PriceDoubler = 0 to EasyCombo = 4.
  using BoostName = BoostKind;
  using BoostLockEvent = Event<int>::Handler;

  /// A locked item's lock was tapped: its unlock level.
  static inline Event<int> OnBoostLockClick;

  int id = 0;
  int unlockInLevel = 0;
  int boostCount = 0;  ///< owned count as last read
  Ref<GameObject> lockGO;
  Ref<GameObject> boostGO;
  Ref<Text> qtyText;
  Ref<GameObject> qtyBadge;  ///< optional: the disc behind the count, shown and hidden with it
  BoostName boostName = BoostName::PriceDoubler;
  Ref<Toggle> toggle;

  /// The owned count of this item's kind, and the shift's flag of it (a kind that is not chosen
  /// before a shift has no flag: it reads false and setting it does nothing).
  int OwnedCount() const;
  void SetOwnedCount(int value);
  bool ShiftFlag() const;
  void SetShiftFlag(bool on);

  void UpdateUI();
  /// Bound to the toggle: runs after it changed.
  void OnClick();
  void OnLockClick(int b_id);
  /// The shift was cleared: switched off, and the next shift pays again.
  void Reset();
  /// In a kitchen: on when the shift has this boost, and never switchable there.
  void UpdateUIForGP();
  /// With the toggle on, takes one from the stock, once per shift however often it is raised.
  void ConsumeBoost();

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void Start() override;
  void OnEnable() override;

 private:
  int HighestLevel() const;
  bool paidThisShift_ = false;  // charged since the shift was last reset
};

}  // namespace ks
