/*
 * Changes scene only when the world's source has the name; for a kitchen it first refreshes the
 * store and sets StoreId.
 */
#include "meta/selection_services.h"

#include "data/my_constants.h"
#include "meta/store_manager.h"
#include "shift/tiers.h"

namespace ks::selection {

bool ChangeScene(World& world, const std::string& name) {
  SceneSource* source = world.sceneSource();
  if (!source || !source->Exists(name)) {
    log::Error("no scene '{}' to change to", name);
    return false;
  }
  for (Kitchen k : {Kitchen::DonutGP, Kitchen::BurgerGP, Kitchen::BreakfastGP, Kitchen::SteakGP}) {
    if (KitchenSceneName(k) != name) continue;
    if (auto* store = world.FindObjectOfType<StoreManager>(/*includeInactive=*/true))
      store->UpdateInfo();
    // Written after UpdateInfo, so the kitchen's own id is the value that stands when the scene
    // loads.
    MyConstants::StoreId = static_cast<int32_t>(k);
  }
  world.LoadScene(name);
  return true;
}

}  // namespace ks::selection
