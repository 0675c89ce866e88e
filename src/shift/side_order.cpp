/*
 * Runs a side-order machine that fills its holders with products, and passes those products on to
 * a serving tray. A press on TapSideOrder goes through StartProcessing, which looks for a free
 * holder and raises OnStartTimer with the machine's id; GenerateSideOrder later fills the free
 * holders and puts the bin doors back. TapSideOrderIngredient takes the first occupied holder and
 * hands it to the tray. The holders' isOccupied flag links these steps, and ProductSended
 * remembers whether the machine body was last switched on.
 */
#include "shift/side_order.h"

#include "game/kitchen_view.h"
#include "game/services.h"
#include "game/upgrade_readers.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shift/holder_info.h"
#include "shift/ingredient.h"
#include "shift/tray.h"

namespace ks {

namespace {
void SetShown(const Ref<GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}
}  // namespace

void SideOrder::DeclareFields(FieldVisitor& v) {
  v("id", id);
  v("holders", holders);
  v("emptyGO", emptyGO);
  v("productToIns", productToIns);
  v("binNewDoor", binNewDoor);
  v("binDefDoor", binDefDoor);
  v("additionalSpr1", additionalSpr1);
  v("isActive", isActive);
  v("DonutResturent", DonutResturent);
  v("StakeResturent", StakeResturent);
  v("ProductSended", ProductSended);
  v("upgradeQuantity", upgradeQuantity);
}

void SideOrder::DeclareMethods(MethodTable& t) {
  t.AddRoutine("DestroyGlass", [this] { return DestroyGlass(); });
  t.Add("GenerateSideOrder", [this] { GenerateSideOrder(); });
}

// True needs both a free holder in use and a listener for the timer. TapSideOrder changes its
// doors only on true, so a full machine looks untouched when pressed.
bool SideOrder::StartProcessing() {
  if (CheckSideHolder() && OnStartTimer.HasListeners()) {
    OnStartTimer.Raise(id);
    return true;
  }
  return false;
}

// The flags decide where the animated body comes from: the SetSprite on this object, or the one in
// upgradeQuantity. DonutResturent wins if both are set; with neither, nothing is switched.
void SideOrder::SwitchBody(std::string_view logText, std::string_view trigger) {
  if (DonutResturent) {
    const SetSprite* look = GetComponent<SetSprite>();
    GameObject* body = look ? look->CurretnMachine.get() : nullptr;
    if (body && view::HasAnimator(body)) {
      log::Debug("{}", logText);
      view::SetTrigger(body, trigger);
    }
  } else if (StakeResturent) {
    GameObject* body = upgradeQuantity ? upgradeQuantity->CurretnMachine.get() : nullptr;
    if (body && view::HasAnimator(body)) {
      log::Debug("{}{}", logText, body->name);
      view::SetTrigger(body, trigger);
    }
  }
}

namespace {
// A holder the machine's upgrade level does not show yet is not part of the machine: filling it
// would hide the product, and a free hidden holder would keep the machine running for ever.
bool InUse(const Ref<HolderInfo>& h) {
  return h && h->gameObject().activeInHierarchy();
}
}  // namespace

// More than a query: it also switches the machine body. ProductSended keeps a trigger from being
// repeated, so with two occupied holders and the flag set, the first sends OFF and clears it, the
// second does nothing, and the result is false.
bool SideOrder::CheckSideHolder() {
  for (const Ref<HolderInfo>& h : holders) {
    if (!InUse(h)) continue;
    if (!h->isOccupied) {
      if (ProductSended) return true;
      SwitchBody("Started", "ON");
      ProductSended = true;
      return true;
    }
    if (ProductSended) {
      SwitchBody("Sendedddddddd", "OFF");
      ProductSended = false;
    }
  }
  return false;
}

void SideOrder::GenerateSideOrder() {
  for (const Ref<HolderInfo>& ref : holders) {
    if (!InUse(ref) || ref->isOccupied) continue;
    HolderInfo* h = ref.get();
    h->isOccupied = true;
    GameObject* product = nullptr;
    // With a container configured, the product is nested inside it and the holder records the
    // container as its created product. Otherwise the product hangs directly on the holder and is
    // recorded itself.
    if (!emptyGO.empty()) {
      GameObject* container = view::Instantiate(emptyGO, &h->gameObject());
      product = view::Instantiate(productToIns, container ? container : &h->gameObject());
      const UpgradeCoins* coins = product ? product->GetComponent<UpgradeCoins>() : nullptr;
      // The price is read from the product, not the container, and is 0 when the product carries
      // no UpgradeCoins.
      h->totalCost = coins ? coins->CurrentCoinsValue() : 0;
      h->productCreated = container;
      h->emptyGO = container;
    } else {
      product = view::Instantiate(productToIns, &h->gameObject());
      h->productCreated = product;
    }
    if (!product) continue;
    product->transform().localPosition = Vec3::Zero();
    product->transform().localEulerAngles = Vec3::Zero();
    if (auto* side = product->GetComponent<SideIngredient>()) {
      side->sideOrderHolder = h;
      h->occupiedBy = side->ing_name;
      h->currentlyHoldingList.push_back(side->factoryId);
      h->c_id = side->cumulativeID;
      // Layers are relative to the holder: with sortingOrder 10 and sortingOrderAdder 5, the
      // product draws at 10, the drink at 11 and the upper bun at 15.
      if (side->upperBun)
        view::SetSortingOrder(side->upperBun.get(), h->sortingOrder + h->sortingOrderAdder);
      if (side->drink) view::SetSortingOrder(side->drink.get(), h->sortingOrder + 1);
    }
    view::SetSortingOrder(product, h->sortingOrder);
  }
  SetShown(binDefDoor, true);
  SetShown(binNewDoor, false);
  SetShown(additionalSpr1, false);
}

// Empties the holders one after another, 6 seconds each: with two, the first children go at 3 and
// 9 seconds and the holders become free at 6 and 12. The list must not be resized while this runs,
// as the loop keeps its place in it across the waits.
Routine SideOrder::DestroyGlass() {
  for (const Ref<HolderInfo>& ref : holders) {
    co_await WaitSeconds{3.0f};
    // The holder is fetched again after each wait because it may have been destroyed in the
    // meantime.
    if (HolderInfo* h = ref.get())
      if (Transform* first = h->transform().GetChild(0))
        world().DestroyImmediate(&first->gameObject());
    co_await WaitSeconds{3.0f};
    // Until this point the holder still counts as occupied, so GenerateSideOrder does not refill
    // it early.
    if (HolderInfo* h = ref.get()) h->isOccupied = false;
  }
}

void TapSideOrder::OnPointerDown() {
  // A press that lands on the UI must not also start the machine behind it.
  if (GameServices::Of(world()).pointer->IsPointerOverUI()) return;
  log::Debug("{}", gameObject().name);
  if (StartProcessing()) {
    SetShown(binDefDoor, false);
    SetShown(binNewDoor, true);
    SetShown(additionalSpr1, true);
  }
}

// ---- TapSideOrderIngredient ----

void TapSideOrderIngredient::DeclareFields(FieldVisitor& v) {
  v("sideHolders", sideHolders);
  v("productToInstantiate", productToInstantiate);
  v("preReq", preReq);
  v("isCoreIngredient", isCoreIngredient);
  // The declared name differs from the member's; data refers to the declared one, so renaming the
  // member must leave this string alone.
  v("_ServingTray", servingTray);
}

void TapSideOrderIngredient::Start() {
  if (GameObject* prototype = view::Prototype(productToInstantiate, &gameObject()))
    ing = prototype->GetComponent<Ingredient>();
}

void TapSideOrderIngredient::OnPointerDown() {
  if (GameServices::Of(world()).pointer->IsPointerOverUI()) return;
  SendToPlate();
}

// Sends at most one product per press, from the first occupied holder in list order. The holder
// goes along with the call so that the tray knows where the product came from; this method does
// not free it.
void TapSideOrderIngredient::SendToPlate() {
  for (const Ref<HolderInfo>& h : sideHolders) {
    if (!h || !h->isOccupied) continue;
    if (servingTray)
      servingTray->GenerateIngredient(productToInstantiate, preReq, ing.get(), isCoreIngredient,
                                      h.get());
    return;
  }
}

KS_REGISTER_COMPONENT(SideOrder);
KS_REGISTER_COMPONENT(AutoSideOrder);
KS_REGISTER_COMPONENT(TapSideOrder);
KS_REGISTER_COMPONENT(TapSideOrderIngredient);

}  // namespace ks
