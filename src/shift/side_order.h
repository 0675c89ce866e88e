#pragma once
// Side machines: they fill their own holders with side items (drinks, fries, sauces) after a
// processing run. An automatic machine refills whenever a holder is free; a tap machine only
// when tapped. A produced item goes onto a plate when its tap area is pressed, or is served
// straight from its holder by a group serving area.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class HolderInfo;
class Ingredient;
class ServingTray;
class UpgradeQuantity;

class SideOrder : public Component {
  KS_COMPONENT(SideOrder)
 public:
  /// The machine wants to produce: its processing timer (same id) starts.
  static inline Event<int32_t> OnStartTimer;

  int32_t id = 0;
  std::vector<Ref<HolderInfo>> holders;  ///< in fill order
  TemplateRef emptyGO;                   ///< optional container made in the holder first
  TemplateRef productToIns;              ///< the side product
  Ref<GameObject> binNewDoor, binDefDoor, additionalSpr1;  ///< optional sprites of a tap machine
  bool isActive = false;
  bool DonutResturent = false;  ///< the body is the machine object of SetSprite on this object
  bool StakeResturent = false;  ///< the body is the machine object of upgradeQuantity
  bool ProductSended = false;   ///< the body was switched on (the machine is producing)
  Ref<UpgradeQuantity> upgradeQuantity;

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

  /// Raises OnStartTimer(id) when a holder is free and a timer listens.
  bool StartProcessing();
  /// True when a holder is free; switches the machine body "ON" or "OFF" on the way.
  bool CheckSideHolder();
  /// Fills every free holder at once (the processing timer calls it when its run ends).
  void GenerateSideOrder();
  /// Empties the holders one by one, 3 s apart.
  Routine DestroyGlass();

 private:
  void SwitchBody(std::string_view logText, std::string_view trigger);
};

class AutoSideOrder : public SideOrder {
  KS_COMPONENT(AutoSideOrder)
 public:
  void Update() override { StartProcessing(); }
};

class TapSideOrder : public SideOrder {
  KS_COMPONENT(TapSideOrder)
 public:
  void OnPointerDown() override;
};

/// The tap area that sends a produced side item to a plate.
class TapSideOrderIngredient : public Component {
  KS_COMPONENT(TapSideOrderIngredient)
 public:
  std::vector<Ref<HolderInfo>> sideHolders;
  TemplateRef productToInstantiate;
  Ref<Ingredient> ing;  ///< looked up when it starts
  std::string preReq;
  bool isCoreIngredient = false;
  Ref<ServingTray> servingTray;

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  void OnPointerDown() override;
  /// Offers the first occupied side holder's item to the plates; later holders are not tried.
  void SendToPlate();
};

}  // namespace ks
