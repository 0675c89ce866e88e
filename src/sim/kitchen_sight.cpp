/*
 * Turns the live kitchen into the two things the bot decides from. RecipeBook::Read walks the
 * bins, side areas and serving areas and stores stations as steps linked by plate name, which
 * Chain follows backward from a dish to an empty plate. KitchenSight::Look then takes a snapshot
 * of customers, plates, stoves and machines. Read has to run before Look, because the stoves to
 * look at come from the book's steps, and Chain and DirectFor hand out pointers into the book that
 * another Read invalidates.
 */
#include "sim/kitchen_sight.h"

#include <algorithm>

#include "game/kitchen_view.h"
#include "platform/core/world.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/ui.h"
#include "shift/bin_controller.h"
#include "shift/customer.h"
#include "shift/holder_info.h"
#include "shift/ingredient.h"
#include "shift/order_serving.h"
#include "shift/side_order.h"
#include "shift/timer_controller.h"
#include "shift/tray.h"

namespace ks::sim {

namespace {
constexpr const char* kEmpty = "empty";

// A missing holder counts as locked, and so does one under an inactive parent, since the whole
// hierarchy is asked.
bool Unlocked(const HolderInfo* h) {
  return h && h->gameObject().activeInHierarchy();
}
}  // namespace

void RecipeBook::Read(World& world) {
  steps.clear();
  direct.clear();
  bins.clear();
  for (BinController* bin : world.FindObjectsOfType<BinController>()) {
    // Taken before the ingredient check, so a bin that places nothing is still listed here though
    // it gets no step.
    bins.push_back(bin);
    const Ingredient* ing = bin->ing.get();
    if (!ing) continue;
    RecipeStep s;
    s.station = bin->gameObject().name;
    s.tap = &bin->gameObject();
    s.leaves = ing->ing_name;
    s.code = ing->cumulativeID;
    s.factoryId = ing->factoryId;
    if (auto* cooking = dynamic_cast<BinCookingItems*>(bin)) {
      s.kind = RecipeStep::Kind::Stove;
      s.stove = dynamic_cast<CookingTray*>(cooking->tray.get());
      s.needs = ing->preReq;
      if (!s.stove) continue;
    } else if (auto* plain = dynamic_cast<BinUncookedItems*>(bin)) {
      s.kind = RecipeStep::Kind::Bin;
      s.needs = plain->preReq;
    }
    steps.push_back(std::move(s));
  }
  std::vector<SideOrder*> machines = world.FindObjectsOfType<SideOrder>();
  // The areas list holders, not their machine, so the owner is found as the machine that lists the
  // very same holder. Both callers ask with the first holder, which speaks for the whole area.
  auto machineOf = [&](const HolderInfo* h) -> SideOrder* {
    for (SideOrder* m : machines)
      for (auto& mh : m->holders)
        if (mh.get() == h) return m;
    return nullptr;
  };
  for (TapSideOrderIngredient* area : world.FindObjectsOfType<TapSideOrderIngredient>()) {
    const Ingredient* ing = area->ing.get();
    if (!ing || area->sideHolders.empty()) continue;
    RecipeStep s;
    s.kind = RecipeStep::Kind::SideToPlate;
    s.station = area->gameObject().name;
    s.tap = &area->gameObject();
    s.machine = machineOf(area->sideHolders.front().get());
    s.needs = area->preReq;
    s.leaves = ing->ing_name;
    s.code = ing->cumulativeID;
    s.factoryId = ing->factoryId;
    if (s.machine) steps.push_back(std::move(s));
  }
  for (MultipleOrderServe* serve : world.FindObjectsOfType<MultipleOrderServe>()) {
    if (serve->Holders.empty()) continue;
    SideOrder* m = machineOf(serve->Holders.front().get());
    if (!m) continue;
    DirectMachine d;
    d.machine = m;
    d.serve = &serve->gameObject();
    d.tapToMake = dynamic_cast<TapSideOrder*>(m) != nullptr;
    direct.push_back(d);
  }
  LearnDirectCodes();
}

// Can be run again as the shift goes on: a code once learned is kept, and a machine with nothing
// to show stays at -1 until a later call finds an unlocked, filled holder.
void RecipeBook::LearnDirectCodes() {
  for (DirectMachine& d : direct) {
    if (d.code >= 0 || !d.machine) continue;
    for (auto& h : d.machine->holders)
      if (Unlocked(h.get()) && h->isOccupied && h->c_id >= 0) d.code = h->c_id;
  }
}

DirectMachine* RecipeBook::DirectFor(int32_t code) {
  for (DirectMachine& d : direct)
    if (d.code == code) return &d;
  return nullptr;
}

// Walks from the finished dish back to an empty plate, then reverses. With A taking "empty" to
// "bun" and B taking "bun" to "burger" with code 7, Chain(7) collects B, A and returns A, B. Where
// several steps share a code or a plate name, the one read last wins.
std::vector<const RecipeStep*> RecipeBook::Chain(int32_t code) const {
  std::vector<const RecipeStep*> chain;
  const RecipeStep* at = nullptr;
  for (const RecipeStep& s : steps)
    if (s.code == code) at = &s;
  // The limit of 12 ends a walk through steps that need each other in a circle; such a walk stops
  // without reaching an empty plate and is thrown out below.
  while (at && chain.size() < 12) {
    chain.push_back(at);
    if (at->needs == kEmpty) break;
    const RecipeStep* before = nullptr;
    for (const RecipeStep& s : steps)
      if (s.leaves == at->needs) before = &s;
    if (!before) return {};
    at = before;
  }
  if (!chain.empty() && chain.back()->needs != kEmpty) return {};
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// For a result other than -2, adding one gives the index of the next step to do: 0 for an empty
// plate, and the chain's size for a finished one.
int RecipeBook::PositionOf(const std::vector<const RecipeStep*>& chain, const std::string& name) {
  if (name == kEmpty) return -1;
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->leaves == name) return static_cast<int>(i);
  return -2;
}

KitchenSight KitchenSight::Look(World& world, const RecipeBook& book) {
  KitchenSight k;
  for (Customer* c : world.FindObjectsOfType<Customer>()) {
    if (!c->isOnSeat || c->isLeaving) continue;
    SeenCustomer seen;
    seen.customer = c;
    seen.patience = c->PatienceBarFill();
    seen.position = c->transform().position();
    for (auto& slot : c->OrderedProductHolders) {
      if (!slot || !slot->gameObject().activeInHierarchy() || !slot->product) continue;
      if (auto* icon = slot->product->GetComponent<OrderedProduct>())
        seen.orders.push_back(icon->orderCode);
    }
    if (!seen.orders.empty()) k.customers.push_back(std::move(seen));
  }
  for (ServingTray* tray : world.FindObjectsOfType<ServingTray>()) {
    for (auto& h : tray->holders) {
      if (!Unlocked(h.get()) || !h->gameObject().GetComponent<SingleOrderServe>()) continue;
      SeenPlate p;
      p.plate = h;
      p.name = h->occupiedBy;
      p.code = h->c_id;
      p.kinds = h->currentlyHoldingList;
      // A served plate flies off with its tap area off until it is cleared.
      p.ready = !h->isOccupied || view::TapAreaEnabled(&h->gameObject());
      k.plates.push_back(std::move(p));
    }
  }
  for (const RecipeStep& s : book.steps) {
    if (s.kind != RecipeStep::Kind::Stove || !s.stove) continue;
    // Several bins can feed one stove, which must still be counted once.
    if (k.Stove(s.stove.get())) continue;
    SeenStove st;
    st.stove = s.stove;
    for (auto& h : s.stove->holders) {
      if (!Unlocked(h.get())) continue;
      ++st.unlocked;
      if (!h->isOccupied) {
        ++st.freeHolders;
        continue;
      }
      auto* item = h->gameObject().GetComponentInChildren<CookingIngredient>();
      // An occupied holder without a cooking item counts as unlocked but shows up neither as free
      // nor as an item.
      if (!item) continue;
      SeenItem it;
      it.item = item;
      it.status = item->status;
      it.preReq = item->preReq;
      if (auto* timer = item->gameObject().GetComponentInChildren<TimerForCooking>(true)) {
        it.burning = timer->count > 0;
        if (GameObject* fg = timer->timerFG.get()) it.ring = view::Fill(fg);
      }
      st.items.push_back(std::move(it));
    }
    k.stoves.push_back(std::move(st));
  }
  for (SideOrder* m : world.FindObjectsOfType<SideOrder>()) {
    SeenMachine sm;
    sm.machine = m;
    for (auto& h : m->holders) {
      if (!Unlocked(h.get())) continue;
      ++sm.unlocked;
      if (h->isOccupied) ++sm.filled;
    }
    if (auto* timer = m->gameObject().GetComponentInChildren<TimerForProcessing>(true))
      sm.running = timer->isTimerStarted;
    k.machines.push_back(sm);
  }
  return k;
}

const SeenStove* KitchenSight::Stove(const CookingTray* stove) const {
  for (const SeenStove& s : stoves)
    if (s.stove.get() == stove) return &s;
  return nullptr;
}

const SeenMachine* KitchenSight::Machine(const SideOrder* machine) const {
  for (const SeenMachine& m : machines)
    if (m.machine.get() == machine) return &m;
  return nullptr;
}

// On false, screen keeps its old value. The point is not checked against the screen's edges.
bool ScreenPositionOf(World& world, const GameObject* object, Vec2& screen) {
  Camera* camera = Camera::Main(world);
  if (!camera || !object) return false;
  const Vec3 s = camera->WorldToScreenPoint(object->transform().position());
  screen = {s.x, s.y};
  return true;
}

}  // namespace ks::sim
