#pragma once
// One card of the shop's boost section: a kind of boost sold for gems in packs of `quantity`,
// locked until the player reaches its level.
#include <string>

#include "data/game_data.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/ui.h"

namespace ks {

class ShopBoostInfo : public Component {
  KS_COMPONENT(ShopBoostInfo)
 public:
  /// The kind sold (boost_kind.h): in the shop the nine boosts, PriceDoubler = 0 to
  /// SecondChance = 8.
  using BoostName = BoostKind;

  int BoostUnlockInLevel = 0;
  int cost = 0;
  int quantity = 0;
  Ref<GameObject> LockGO;
  Ref<GameObject> BoostPanelGO;
  Ref<Text> qtyText;
  Ref<Text> costText;
  Ref<Text> currentQtyText;
  BoostName boostName = BoostName::PriceDoubler;
  /// The boost's name as players read it ("Price doubler"), for the confirmation.
  std::string title;

  void UpdateBoostPanelLayOut();
  void updateBoostQuantity();

  void DeclareFields(FieldVisitor& v) override;
  void Start() override;
};

namespace boosts {
/// The user stats of the run, or null without a DataManager.
Data::MyUserStats* Stats();
/// The country's highest unlocked level, or 0.
int HighestUnlockedLevel();
}  // namespace boosts

}  // namespace ks
