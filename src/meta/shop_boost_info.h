#pragma once
// One card of the shop's boost section: a kind of boost sold for gems in packs of `quantity`,
// locked until the player reaches its level.
#include <optional>

#include "data/game_data.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ks {

class ShopBoostInfo : public Component {
  KS_COMPONENT(ShopBoostInfo)
 public:
  enum class BoostName {
    PriceDoubler = 0,
    InstaCook = 1,
    BurnProofer = 2,
    Waiter = 3,
    EasyCombo = 4,
    Add3Customers = 5,
    Add30Seconds = 6,
    Dazzler = 7,
    SecondChance = 8,
  };

  int BoostUnlockInLevel = 0;
  int cost = 0;
  int quantity = 0;
  Ref<GameObject> LockGO;
  Ref<GameObject> BoostPanelGO;
  Ref<Text> qtyText;
  Ref<Text> costText;
  Ref<Text> currentQtyText;
  BoostName boostName = BoostName::PriceDoubler;

  void UpdateBoostPanelLayOut();
  void updateBoostQuantity();

  void DeclareFields(FieldVisitor& v) override;
  void Start() override;
};
KS_ENUM_NAMES(ShopBoostInfo::BoostName, {{"PriceDoubler", ShopBoostInfo::BoostName::PriceDoubler},
                                         {"InstaCook", ShopBoostInfo::BoostName::InstaCook},
                                         {"BurnProofer", ShopBoostInfo::BoostName::BurnProofer},
                                         {"Waiter", ShopBoostInfo::BoostName::Waiter},
                                         {"EasyCombo", ShopBoostInfo::BoostName::EasyCombo},
                                         {"Add3Customers", ShopBoostInfo::BoostName::Add3Customers},
                                         {"Add30Seconds", ShopBoostInfo::BoostName::Add30Seconds},
                                         {"Dazzler", ShopBoostInfo::BoostName::Dazzler},
                                         {"SecondChance", ShopBoostInfo::BoostName::SecondChance}})

namespace boosts {
/// The owned count of a kind in the user stats; 0 for a name outside the table.
int32_t OwnedCount(const Data::MyUserStats& stats, ShopBoostInfo::BoostName name);
/// Writes the owned count of a kind (saved at once); false for a name outside the table.
bool SetOwnedCount(Data::MyUserStats& stats, ShopBoostInfo::BoostName name, int32_t value);
/// The user stats of the run, or null without a DataManager.
Data::MyUserStats* Stats();
/// The country's highest unlocked level, or 0.
int HighestUnlockedLevel();
}  // namespace boosts

}  // namespace ks
