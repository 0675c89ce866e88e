#include "meta/shift_launcher.h"

#include "data/data_manager.h"
#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "game/tiers.h"
#include "meta/store_manager.h"
#include "platform/base/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "shift/customer_order_data.h"
#include "shift/level_manager.h"

namespace ks {

bool PrimeShift(World& world, int level, int tier, std::string& scene, std::string& error) {
  auto table = LevelPinTable::Load(ContentFolder(), error);
  if (!table) return false;
  const LevelPin* pin = table->Find(level);
  if (!pin) {
    error = "no level " + std::to_string(level) + " (levels are 1 to " +
            std::to_string(table->levels.size()) + ")";
    return false;
  }
  const int tierNo = tier >= 0 ? tier : pin->CurrentTierNo();
  if (tierNo >= static_cast<int>(pin->tiers.size())) {
    error = "level " + std::to_string(level) + " has no tier " + std::to_string(tierNo) +
            (tier < 0 ? " (every tier is won)" : "") + "; tiers are 0 to " +
            std::to_string(pin->tiers.size() - 1);
    return false;
  }
  if (!CustomerOrderData::Instance)
    world.CreateObject("CustomerOrderData")->AddComponent<CustomerOrderData>();
  if (!CustomerOrderData::Instance || !CustomerOrderData::Instance->Tier(level, tierNo)) {
    error = "no customer orders for level " + std::to_string(level) + " tier " +
            std::to_string(tierNo) + " in " + std::string(CustomerOrderData::kDefaultFile);
    return false;
  }
  // The kitchen opens the stations and bins of the levels reached: a save that has not reached
  // this level would lock them all. For this run the restaurant is primed as a player who
  // reached the level has it; the save keeps its own level (memory only).
  if (DataManager* dm = DataManager::Instance.get()) {
    if (Data::WorldProgress::Country* country = dm->data.CurrentCountry();
        country && country->CurrentLevelNo() < level) {
      log::Info("Shift primed: the save has reached level {}; level {} is played as reached",
                country->CurrentLevelNo(), level);
      country->currentLevelNo = level;
    }
  }
  if (!LevelManager::Instance) world.CreateObject("LevelManager")->AddComponent<LevelManager>();
  MyConstants::CurrentLevelNo = level;
  LevelManager::Instance->SetInfo(*pin, tierNo);
  scene = std::string(KitchenSceneName(pin->kitchen));
  // As the scene change into a kitchen does: every store's upgrade values are refreshed, then
  // the current restaurant is the kitchen's, so the stations read their cooking times, coins
  // and holder counts.
  // A store made here belongs to the scene being left, as the map's does, so it goes with the
  // scene change before its own start could refresh again and move the current restaurant.
  StoreManager* store = Singleton<StoreManager>::Instance();
  if (!store) {
    if (GameObject* g = Instantiate(world, std::string_view("UpgradeStore")))
      store = g->GetComponent<StoreManager>();
  }
  if (store) {
    store->UpdateInfo();
  } else {
    log::Warn("no upgrade store: the kitchen runs on the data asset's raw values");
  }
  MyConstants::StoreId = static_cast<int32_t>(pin->kitchen);
  log::Info("Shift primed: level {} tier {} in {}", level, tierNo, scene);
  return true;
}

}  // namespace ks
