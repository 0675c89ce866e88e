/*
 * Puts items on holders and keeps each plate's record of the dish built on it. A stove copies a
 * raw item onto a free holder and raises OnStartTimer; CallGenerateIngredient later hands an item
 * to the linked ServingTray. There one overload takes stove items and another takes items from
 * bins and side machines. Both find a plate by its occupiedBy name, build the product through the
 * private overload, update the plate's dish code, held kinds and name, and finish with OnWaiter.
 * The new name decides which item fits next.
 */
#include "shift/tray.h"

#include <algorithm>

#include "data/my_constants.h"
#include "game/kitchen_view.h"
#include "game/upgrade_readers.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shift/holder_info.h"
#include "shift/ingredient.h"
#include "shift/order_serving.h"
#include "shift/shift_link.h"

namespace ks {

namespace {
OrderServing* ServingOf(HolderInfo* plate) {
  return plate ? plate->gameObject().GetComponent<OrderServing>() : nullptr;
}
// A missing product, or one without UpgradeCoins, counts as 0 coins.
int32_t CoinsOf(GameObject* product) {
  const UpgradeCoins* coins = product ? product->GetComponent<UpgradeCoins>() : nullptr;
  return coins ? coins->CurrentCoinsValue() : 0;
}
}  // namespace

// ---- Tray ----

void Tray::DeclareFields(FieldVisitor& v) {
  v("holders", holders);
}

GameObject* Tray::InstantiateObject(const TemplateRef& child, GameObject* parent) {
  GameObject* copy = view::Instantiate(child, parent);
  if (!copy) return nullptr;
  if (auto* t = copy->GetComponent<TransformController>()) {
    copy->transform().localPosition = t->defPos;
    copy->transform().localEulerAngles = t->rot;
    copy->transform().localScale = t->scale;
  }
  return copy;
}

void Tray::CheckWaiterBoost(OrderServing* order) {
  if (order) OnWaiter.Raise(static_cast<ServeTarget*>(order));
}

// ---- CookingTray ----

void CookingTray::DeclareFields(FieldVisitor& v) {
  Tray::DeclareFields(v);
  v("_ServingTray", servingTray);
}

void CookingTray::GenerateIngredient(const TemplateRef& productToInstantiate,
                                     bool /*isCoreIngredient*/) {
  // Holders the stove's upgrade level does not show yet are not there to cook on.
  auto it = std::find_if(holders.begin(), holders.end(), [](const Ref<HolderInfo>& h) {
    return h && !h->isOccupied && h->gameObject().activeInHierarchy();
  });
  if (it == holders.end()) return;
  HolderInfo* holder = it->get();
  GameObject* copy = InstantiateObject(productToInstantiate, &holder->gameObject());
  auto* item = copy ? copy->GetComponent<CookingIngredient>() : nullptr;
  if (!item) {
    // A template that is no raw item would sit on the stove forever: leave the holder free.
    log::Error("The stove {} cannot cook \"{}\": it is no raw item", gameObject().name,
               productToInstantiate.name);
    if (copy) world().DestroyImmediate(copy);
    return;
  }
  holder->isOccupied = true;
  // The holder records this numbered name of the copy, whereas a plate's occupiedBy gets the plain
  // ing_name that later prerequisites are compared with.
  copy->name = item->ing_name + std::to_string(world().random().Range(0, 1000));
  view::SetSortingOrder(copy, item->sortingOrderAdder + holder->sortingOrder);
  holder->occupiedBy = copy->name;
  item->stoveHoldersInfo = holder;
  // Raised last, so that listeners get an item whose name, sorting order and holder are already
  // set.
  OnStartTimer.Raise(item);
}

bool CookingTray::CallGenerateIngredient(CookingIngredient* ing, bool isCoreIngredient) {
  return servingTray && servingTray->GenerateIngredient(ing, isCoreIngredient);
}

// ---- ServingTray ----

void ServingTray::DeclareFields(FieldVisitor& v) {
  Tray::DeclareFields(v);
  v("empty", empty);
  v("defCumID", defCumID);
}

HolderInfo* ServingTray::Plate(size_t i) const {
  return i < holders.size() ? holders[i].get() : nullptr;
}

bool ServingTray::GenerateIngredient(CookingIngredient* ing, bool isCoreIngredient) {
  if (!ing) return false;
  size_t i = 0;
  for (; i < holders.size(); ++i)
    if (holders[i] && holders[i]->occupiedBy == ing->preReq) break;
  if (i == holders.size()) return false;
  HolderInfo* plate = holders[i].get();
  plate->isOccupied = true;
  plate->occupiedBy = ing->ing_name;
  view::SetTapAreaEnabled(&plate->gameObject(), true);
  // Worked out before the item's own id joins currentlyHoldingList, so the prerequisite is looked
  // for only among what was there earlier.
  SetCumulativeOrder(ing, i);
  plate->currentlyHoldingList.push_back(ing->factoryId);
  GameObject* created = GenerateIngredient(isCoreIngredient, ing->productToIns, i);
  if (created)
    if (auto* placed = created->GetComponent<Ingredient>()) plate->upperBun = placed->upperBun;
  if (plate->upperBun) SetUpperBun(created, plate->upperBun.get());
  view::SetSortingOrder(created, ing->sortingOrderAdder + plate->sortingOrder);
  CheckWaiterBoost(ServingOf(plate));
  return true;
}

void ServingTray::GenerateIngredient(const TemplateRef& productToInstantiate,
                                     const std::string& preReq, Ingredient* ing,
                                     bool isCoreIngredient, HolderInfo* info) {
  if (!ing) return;
  log::Debug("productToInstantiate : {}", productToInstantiate.name);
  size_t i = 0;
  for (; i < holders.size(); ++i) {
    HolderInfo* h = holders[i].get();
    if (h && h->occupiedBy == preReq && !CheckForExistence(h->currentlyHoldingList, ing->factoryId))
      break;
  }
  // Leaves before anything is changed, so without a fitting plate the side holder keeps its item.
  if (i == holders.size()) return;
  HolderInfo* plate = holders[i].get();
  if (!isCoreIngredient) shift::CheckAchievement(MyConstants::TisTheSeason, 1);
  GameObject* created = GenerateIngredient(isCoreIngredient, productToInstantiate, i);
  view::SetTapAreaEnabled(&plate->gameObject(), true);
  Ingredient* placed = created ? created->GetComponent<Ingredient>() : nullptr;
  // Unlike the stove overload, this one keeps a bun the plate already has and shifts it; a bun
  // that comes with the product is taken over without a shift.
  if (plate->upperBun)
    SetUpperBun(created, plate->upperBun.get());
  else if (placed)
    plate->upperBun = placed->upperBun;
  // The plate has received a new copy, so the side holder's own product is destroyed and the
  // holder is free to be filled again.
  if (info) {
    info->isOccupied = false;
    if (info->productCreated) world().Destroy(info->productCreated.get());
  }
  view::SetSortingOrder(created, ing->sortingOrderAdder + plate->sortingOrder);
  // The dish code follows what was actually placed; a product without an Ingredient counts as
  // the source's kind, so the plate's record still says what it holds.
  Ingredient* code = placed ? placed : ing;
  SetCumulativeOrder(code, i);
  plate->currentlyHoldingList.push_back(code->factoryId);
  // The name comes from the source item even when the dish code and the kind come from the placed
  // product.
  plate->occupiedBy = ing->ing_name;
  // Comes after the whole record is written, since the Waiter boost may serve the plate at once.
  CheckWaiterBoost(ServingOf(plate));
}

GameObject* ServingTray::GenerateIngredient(bool isCoreIngredient, const TemplateRef& productToIns,
                                            size_t i) {
  HolderInfo* plate = Plate(i);
  if (!plate) return nullptr;
  // A side item accepted by a plate that has no base yet still needs something to hang under,
  // and serving flies and removes the base: such a plate gets a base as a core item would.
  if (isCoreIngredient || !plate->emptyGO) {
    if (!isCoreIngredient) log::Debug("Nulla");
    plate->emptyGO = view::Instantiate(empty, &plate->gameObject());
  }
  GameObject* product = InstantiateObject(productToIns, plate->emptyGO.get());
  // The cost adds up over the layers: a plate at 5 that gets a product worth 3 stands at 8.
  plate->totalCost += CoinsOf(product);
  view::SetTrigger(plate->emptyGO.get(), "JellyAnimation");
  return product;
}

void ServingTray::SetCumulativeOrder(Ingredient* new_ing, size_t i) {
  HolderInfo* plate = Plate(i);
  if (!plate || !new_ing) return;
  // With kinds {3, 7} on the plate, an item whose preReqFactoryId is 7 gives the tray's defCumID,
  // and one asking for 9 gives its own cumulativeID.
  plate->c_id =
      MakeCumulativeOrder(plate->currentlyHoldingList, *new_ing) ? defCumID : new_ing->cumulativeID;
}

bool ServingTray::MakeCumulativeOrder(const std::vector<int32_t>& list, const Ingredient& ing) {
  return std::find(list.begin(), list.end(), ing.preReqFactoryId) != list.end();
}

bool ServingTray::CheckForExistence(const std::vector<int32_t>& list, int32_t id) {
  // This loop only logs; the search below gives the answer.
  for (int32_t listId : list)
    log::Trace("List ID : {} ID : {}", listId, id);
  return std::find(list.begin(), list.end(), id) != list.end();
}

void ServingTray::SetUpperBun(GameObject* obj, GameObject* upperBun) {
  if (!obj || !upperBun) return;
  // The offset is added to the bun's present position, so it builds up with each layer: three
  // products with an offset of 0.1 lift the bun by 0.3. A product without a TransformController
  // leaves it in place.
  if (auto* t = obj->GetComponent<TransformController>())
    upperBun->transform().localPosition += t->posAdderV;
}

KS_REGISTER_COMPONENT(Tray);
KS_REGISTER_COMPONENT(CookingTray);
KS_REGISTER_COMPONENT(ServingTray);

}  // namespace ks
