#include "shift/order_serving.h"

#include "data/my_constants.h"
#include "game/kitchen_view.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shift/holder_info.h"
#include "shift/ingredient.h"
#include "shift/shift_link.h"

#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/customer_holder_info.h"

namespace ks {

namespace {
constexpr float kFlightRise = 0.3f;  // the plate lands just above the order bubble
}

// ---- OrderServing ----

bool OrderServing::CorrectOrder(HolderInfo* holderInfo) {
  if (!holderInfo) return false;
  CustomerController* controller = CustomerController::instance.get();
  if (!controller) return false;
  // A copy: handlers of OnOrderServed may change the controller's list.
  const auto customers = controller->GetSortedCustomerList(shift::IsLikesTarget());
  for (const auto& ref : customers) {
    Customer* customer = ref.get();
    if (!customer) continue;
    log::Debug("Count: {}", customer->OrderedProductHolders.size());
    for (const auto& slotRef : customer->OrderedProductHolders) {
      auto* slot = slotRef.get();
      if (!slot || !slot->gameObject().activeInHierarchy()) continue;
      GameObject* icon = slot->product.get();
      const OrderedProduct* ordered = icon ? icon->GetComponent<OrderedProduct>() : nullptr;
      if (!ordered || ordered->orderCode != holderInfo->c_id) continue;

      customer->orderCount -= 1;
      customer->coinsSpent += holderInfo->totalCost;
      shift::CheckLikeAchievement();
      world().DestroyImmediate(icon);
      if (GameObject* base = holderInfo->emptyGO.get()) {
        view::SetAnimatorEnabled(base, false);
        Vec3 target = customer->requestPopup ? customer->requestPopup->transform().position()
                                             : customer->transform().position();
        target.y += kFlightRise;
        view::TweenPosition(base, target, MyConstants::OrderFlyDuration, view::Ease::InOutBack);
        view::TweenLocalScale(base, Vec3::Zero(), MyConstants::OrderFlyDuration,
                              view::Ease::InBack);
      }
      slot->gameObject().SetActive(false);
      if (customer->orderCount > 0) return true;
      log::Debug("Customer Name :{}", customer->gameObject().name);
      if (OnOrderServed.HasListeners()) {
        OnOrderServed.Raise(customer);
        shift::CheckAchievement(MyConstants::ServerSupreme, 1);
        customer->CallHappyAnimation();
      }
      return true;
    }
  }
  return false;
}

// ---- SingleOrderServe ----

void SingleOrderServe::DeclareFields(FieldVisitor& v) {
  v("holderInfo", holderInfo);
  v("tapping", tapping);
  v("lastTap", lastTap);
  v("tapTime", tapTime);
  v("isClicked", isClicked);
}

void SingleOrderServe::DeclareMethods(MethodTable& t) {
  t.Add("Serve", [this] { Serve(); });
  t.AddRoutine("SingleTap", [this] { return SingleTap(); });
}

void SingleOrderServe::OnPointerDown() {
  if (GameServices::Of(world()).pointer->IsPointerOverUI()) return;
  pressing_ = true;
  Serve();
  pressing_ = false;
  // The double-tap bookkeeping, done at the press itself: the first press of a pair serves (or
  // fails to) and arms `tapping`; a second press within tapTime finds it armed and trashes, and
  // this bookkeeping disarms it again. Done at the press, a quick click whose release comes in
  // the same frame (a fast finger, a slow machine) counts as much as a held one.
  if (!isClicked) return;
  const float now = world().time().time;
  if (!tapping) {
    tapping = true;
    StartRoutine(SingleTap());
  }
  if (pressedBefore_ && now - lastTap < tapTime) tapping = false;
  lastTap = now;
  pressedBefore_ = true;  // a first press early in the shift has no earlier one to pair with
}

Routine SingleOrderServe::SingleTap() {
  co_await WaitSeconds{tapTime};
  tapping = false;
}

bool SingleOrderServe::CorrectOrder(HolderInfo* holder) {
  // Taps are blocked before the match, and Serve allows them again only when it fails, so a plate
  // in flight cannot be tapped.
  view::SetTapAreaEnabled(&gameObject(), false);
  return OrderServing::CorrectOrder(holder);
}

void SingleOrderServe::Serve() {
  isClicked = true;
  HolderInfo* plate = holderInfo.get();
  if (plate) view::SetTrigger(plate->emptyGO.get(), "ClickAnimaton");
  // The click animation is triggered before this test, so a plate still reacts to a press while
  // the game is paused or over, but nothing is served.
  if (shift::IsGameFinishOrPause()) return;
  // Only a second press on this plate throws its contents away. The waiter's serve after a bin
  // tap, or any tap elsewhere, is no second tap of the plate: it only tries to serve.
  if (tapping && pressing_) {
    Trash();
    return;
  }
  if (!plate || !CorrectOrder(plate)) {
    view::SetTapAreaEnabled(&gameObject(), true);
    // A pressed plate nobody takes is the one the trash can throws away when tapped.
    if (pressing_ && plate && plate->emptyGO) OnPicked.Raise(this);
    return;
  }
  OnCheckDishServe.Raise();
  CheckPriceDoublerBoost(plate->totalCost);
  CheckCombo();
  // The holder keeps its contents until the flight ends, because DestroyGO clears it only after
  // its wait.
  StartRoutine(DestroyGO(plate));
  GameServices::Of(world()).tutorials->AdvanceTutorial("MakeFood");
}

bool SingleOrderServe::Trash() {
  HolderInfo* plate = holderInfo.get();
  // A plate without a base object has nothing to throw away. The call then returns false, though
  // the tutorial step below still advances.
  const bool thrown = plate && plate->emptyGO;
  if (thrown) {
    log::Debug("Trash");
    view::SetTapAreaEnabled(&gameObject(), false);
    plate->ResetHolder();
    world().DestroyImmediate(plate->emptyGO.get());
    GameServices::Of(world()).sound->PlayBinSound();
    OnTrashed.Raise(this);
    // The second argument reports a broken rule, which LevelManager answers with a second chance
    // or a loss if the target has not been reached.
    if (shift::DontTrash()) OnLevelComplete.Raise(shift::IsCustomerType(), true);
  }
  GameServices::Of(world()).tutorials->AdvanceTutorial("TrashFoodTutorial");
  return thrown;
}

Routine SingleOrderServe::DestroyGO(HolderInfo* h) {
  // The holder may be destroyed during the wait, so it is kept as a Ref and looked up again
  // afterwards.
  Ref<HolderInfo> plate = h;
  // The extra 0.1 seconds let both tweens finish before their object is destroyed.
  co_await WaitSeconds{MyConstants::OrderFlyDuration + 0.1f};
  if (HolderInfo* p = plate.get()) {
    if (GameObject* base = p->emptyGO.get()) world().DestroyImmediate(base);
    p->ResetHolder();
  }
}

// ---- MultipleOrderServe ----

void MultipleOrderServe::DeclareFields(FieldVisitor& v) {
  v("Holders", Holders);
}

void MultipleOrderServe::OnPointerDown() {
  if (GameServices::Of(world()).pointer->IsPointerOverUI()) return;
  Serve();
}

bool MultipleOrderServe::CorrectOrder(HolderInfo* holder) {
  log::Debug("Multiple Serve Order");
  return OrderServing::CorrectOrder(holder);
}

void MultipleOrderServe::Serve() {
  if (shift::IsGameFinishOrPause()) return;
  for (const Ref<HolderInfo>& ref : Holders) {
    HolderInfo* h = ref.get();
    if (!h || !h->isOccupied || !h->gameObject().activeInHierarchy()) continue;
    // A holder that matches no order is left as it is. If only the second of three matches, the
    // first stays full, the second is served and the third is not tried.
    if (!CorrectOrder(h)) continue;
    OnCheckDishServe.Raise();
    CheckPriceDoublerBoost(h->totalCost);
    CheckCombo();
    // This holder is emptied at once, unlike the single plate. DestroyGO is therefore given the
    // served base itself, not the holder, whose contents may change during the flight.
    h->isOccupied = false;
    StartRoutine(DestroyGO(h->emptyGO));
    view::SetTapAreaEnabled(boxColl.get(), true);
    h->currentlyHoldingList.clear();
    h->occupiedBy = std::string(HolderInfo::kEmpty);
    h->totalCost = 0;
    GameServices::Of(world()).tutorials->AdvanceTutorial("MakeFood");
    return;
  }
}

Routine MultipleOrderServe::DestroyGO(Ref<GameObject> servedBase) {
  co_await WaitSeconds{MyConstants::OrderFlyDuration + 0.1f};
  if (GameObject* base = servedBase.get()) world().DestroyImmediate(base);
}

KS_REGISTER_COMPONENT(OrderServing);
KS_REGISTER_COMPONENT(SingleOrderServe);
KS_REGISTER_COMPONENT(MultipleOrderServe);

}  // namespace ks
