/*
 * Keeps a shift supplied with customers: a repeating timer sets canCreate, and Update uses that
 * permission up once the game is running, a seat is free and a figure is outside. Creation then
 * moves the figure out of CustomersOutsideList and takes the seat, while ResetDetails returns
 * both, along with the exit layer, when the customer goes. The seat flags, the inside and outside
 * lists and currentCustomerCount are the shared state, so these two paths must stay mirror images.
 * The order getters read the tier entry at currentCustomerCount, and the sorting methods reorder
 * the inside list itself.
 */
#include "shift/customer_controller.h"

#include <algorithm>

#include "data/my_constants.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/scene_loader.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/tween.h"
#include "platform/presentation/ui.h"
#include "shift/customer.h"
#include "shift/customer_order_data.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "shift/text_mesh_controller.h"
#include "shift/ui_handler_gp.h"

namespace ks {

KS_REGISTER_COMPONENT(CustomerController);

void CustomerController::DeclareFields(FieldVisitor& v) {
  v("CustomerList", CustomerList);
  v("CustomersOutsideList", CustomersOutsideList);
  v("availableSeatForCustomers", availableSeatForCustomers);
  v("seatPositions", seatPositions);
  v("customersHolder", customersHolder);
  v("coinTemplate", coinTemplate);
  v("coinFlyTemplate", coinFlyTemplate);
  v("coinFlyCount", coinFlyCount);
  v("customerGenLeftPoint", customerGenLeftPoint);
  v("customerGenRightPoint", customerGenRightPoint);
}

// GenerateCustomers schedules its timer by the text "AllowCustomerCreation", so that string and
// the name registered here have to match.
void CustomerController::DeclareMethods(MethodTable& t) {
  t.Add("AllowCustomerCreation", [this] { AllowCustomerCreation(); });
  t.Add("GenerateCustomers", [this] { GenerateCustomers(); });
}

void CustomerController::Awake() {
  // A second controller destroys its whole game object and leaves owner_ false, so its Start would
  // neither reset the seats nor begin another timer.
  if (instance && instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance = this;
  owner_ = true;
}

void CustomerController::OnDestroy() {
  // The comparison keeps a duplicate that is being destroyed from clearing the reference to the
  // controller in charge.
  if (instance == this) instance = nullptr;
}

void CustomerController::Start() {
  if (!owner_) return;
  InitializeValues();
  GenerateCustomers();
}

// Looks the tier up afresh on each call, so callers follow a change of level or tier. Null means
// the level manager, the table or the record is absent, and callers must handle it.
const SubLevels* CustomerController::Tier() const {
  LevelManager* lm = LevelManager::Instance.get();
  CustomerOrderData* data = CustomerOrderData::Instance.get();
  if (!lm || !data) return nullptr;
  return data->Tier(lm->currentLevel, lm->currentTierNo);
}

void CustomerController::InitializeValues() {
  // Clearing first keeps a repeated call from listing a layer twice. ResetDetails later puts back
  // the layer a departing customer held.
  CustomerExitLayerList.clear();
  for (std::string_view layer : {MyConstants::CustomerExitLayer1, MyConstants::CustomerExitLayer2,
                                 MyConstants::CustomerExitLayer3, MyConstants::CustomerExitLayer4})
    CustomerExitLayerList.emplace_back(layer);
  std::fill(availableSeatForCustomers.begin(), availableSeatForCustomers.end(), true);
}

void CustomerController::GenerateCustomers() {
  // A tick merely sets a flag, so several ticks that pass while no customer can enter add up to
  // one arrival, not a queue of them.
  InvokeRepeating("AllowCustomerCreation", 0.1f, static_cast<float>(GetDelay()));
}

int CustomerController::GetDelay() const {
  const SubLevels* tier = Tier();
  // Without a tier record the pace falls back to Easy.
  const Difficulty d = tier ? tier->difficulty : Difficulty::Easy;
  if (d == Difficulty::Hard) return MyConstants::CustomerHardDelay;
  if (d == Difficulty::Normal) return MyConstants::CustomerNormalDelay;
  return MyConstants::CustomerEasyDelay;
}

int CustomerController::GetDifficultyLevel() const {
  const SubLevels* tier = Tier();
  const Difficulty d = tier ? tier->difficulty : Difficulty::Easy;
  if (d == Difficulty::Hard) return MyConstants::conditional3;
  if (d == Difficulty::Normal) return MyConstants::conditional2;
  return MyConstants::conditional1;
}

int CustomerController::GetCustomerPatience() const {
  const SubLevels* tier = Tier();
  return tier ? tier->customerPatience : 0;
}

int CustomerController::GetCustomerOrderCount() {
  const SubLevels* tier = Tier();
  if (!tier || tier->customerCount.empty()) return 0;
  // Wraps the rotation before reading: with 5 entries, a count of 5 becomes 0 and the first order
  // list is used again. This changes the shared index, which GetCustomerOrder reads but does not
  // wrap, so ask for the count before fetching items.
  if (currentCustomerCount >= static_cast<int>(tier->customerCount.size()))
    currentCustomerCount = 0;
  return static_cast<int>(
      tier->customerCount[static_cast<size_t>(currentCustomerCount)].order.size());
}

TemplateRef CustomerController::GetCustomerOrder(int id) const {
  LevelManager* lm = LevelManager::Instance.get();
  log::Debug("current level= {}", lm ? lm->currentLevel : 0);
  const SubLevels* tier = Tier();
  // An index past the rotation or an id outside the order gives an empty reference instead of
  // reading beyond the vectors.
  if (!tier || currentCustomerCount < 0 ||
      currentCustomerCount >= static_cast<int>(tier->customerCount.size()))
    return {};
  const auto& order = tier->customerCount[static_cast<size_t>(currentCustomerCount)].order;
  if (id < 0 || id >= static_cast<int>(order.size())) return {};
  return order[static_cast<size_t>(id)].item;
}

// ---- arrivals ----

void CustomerController::Update() {
  // None of these early returns clears canCreate, so an arrival held up by a pause or a full house
  // happens on the first later frame that allows it.
  if (GameManager::isGameFinishOrPause) return;
  LevelManager* lm = LevelManager::Instance.get();
  if (!lm || lm->countDown <= 0) return;
  if (!canCreate) return;
  if (MyConstants::stopCustomerGeneration) return;
  // Rebuilt from the seat flags each time, so it holds seat indices: flags true, false, true give
  // 0 and 2, and the random pick below chooses between those two.
  FreeSeatIndexList.clear();
  for (size_t i = 0; i < availableSeatForCustomers.size(); ++i)
    if (availableSeatForCustomers[i]) FreeSeatIndexList.push_back(static_cast<int>(i));
  if (FreeSeatIndexList.empty()) return;
  if (CustomersOutsideList.empty()) {
    // Every figure is inside: the next one comes when someone has left.
    return;
  }
  if (!Tier()) {
    log::Error("No customer data for level {} tier {}", lm->currentLevel, lm->currentTierNo);
    // Dropping the permission limits this error to one per timer tick instead of one per frame.
    canCreate = false;
    return;
  }

  canCreate = false;
  const int r = world().random().Range(0, static_cast<int>(FreeSeatIndexList.size()));
  CreateCustomer(FreeSeatIndexList[static_cast<size_t>(r)]);
}

void CustomerController::CreateCustomer(int seat) {
  OnUpdateUI.Raise();
  // Relies on Update having found CustomersOutsideList non-empty. The figure is copied out of the
  // list because its entry is erased further down.
  const int pick = world().random().Range(0, static_cast<int>(CustomersOutsideList.size()));
  const TemplateRef figure = CustomersOutsideList[static_cast<size_t>(pick)];
  GameObject* copy = Instantiate(world(), figure, customersHolder.get());
  Customer* customer = copy ? copy->GetComponent<Customer>() : nullptr;
  // Nothing has been reserved yet, so on failure the figure stays outside and the seat stays free,
  // and a later tick can try again.
  if (!customer) {
    log::Error("Customer figure \"{}\" has no Customer", figure.name);
    if (copy) world().Destroy(copy);
    return;
  }
  copy->name = "Customer_" + std::to_string(world().random().Range(1, 500));
  CustomersOutsideList.erase(CustomersOutsideList.begin() + pick);

  availableSeatForCustomers[static_cast<size_t>(seat)] = false;
  const Vec3 seatPos = seat < static_cast<int>(seatPositions.size())
                           ? seatPositions[static_cast<size_t>(seat)]
                           : Vec3{};
  // Must come before the increment below: during this call currentCustomerCount still points at
  // this customer's own order list.
  customer->SetCustomerDetails(seat, seatPos);
  CustomersInsideList.emplace_back(customer);
  ++currentCustomerCount;
}

// ---- tips and departures ----

namespace {

// Where a canvas child shows over kitchen point `pos`. A screen canvas's world positions are
// screen pixels, so the point goes through the kitchen's camera; a world-space canvas sits in
// the kitchen itself.
Vec3 OnCanvas(World& world, const GameObject& canvas, Vec3 pos) {
  const Canvas* c = canvas.GetComponentInParent<Canvas>();
  Camera* cam = Camera::Main(world);
  // With no camera or no canvas component there is nothing to convert with, so the kitchen point
  // is used unchanged.
  if (!c || c->worldSpace() || !cam) return pos;
  const Vec3 screen = cam->WorldToScreenPoint(pos);
  return {screen.x, screen.y, 0};
}

}  // namespace

void CustomerController::GenerateTip(Vec3 pos, int tip) {
  // The floating text is only a picture: without a template or a canvas the tip is still paid.
  GameManager* gm = Singleton<GameManager>::Instance();
  GameObject* canvas = gm ? gm->canvas.get() : nullptr;
  if (coinTemplate && canvas) {
    if (GameObject* text = Instantiate(world(), coinTemplate, canvas)) {
      if (auto* mesh = text->GetComponent<TextMeshController>())
        mesh->myText = "+" + std::to_string(tip);
      text->transform().SetPosition(OnCanvas(world(), *canvas, pos));
    }
  }
  if (canvas) FlyCoins(*canvas, OnCanvas(world(), *canvas, pos));
  if (LevelManager* lm = LevelManager::Instance.get()) {
    lm->CheckAchievement(MyConstants::BigTipper, tip);
    lm->AddCoinTemerorily(tip);
  }
}

void CustomerController::DropDeparted() {
  // Destroyed customers can linger in the list as empty references or as objects still being torn
  // down. The methods that read patience call this first, because they dereference entries
  // unchecked.
  std::erase_if(CustomersInsideList,
                [](const Ref<Customer>& c) { return !c || c->IsDestroying(); });
}

void CustomerController::ResetDetails(Customer* c) {
  if (!c) return;
  // Undoes CreateCustomer: the seat is freed and the customer leaves the inside list before its
  // object is destroyed, so serving can no longer pick it.
  if (c->seatIndex >= 0 && c->seatIndex < static_cast<int>(availableSeatForCustomers.size()))
    availableSeatForCustomers[static_cast<size_t>(c->seatIndex)] = true;
  std::erase_if(CustomersInsideList, [c](const Ref<Customer>& r) { return r.get() == c; });
  log::Debug("Id : {}", c->id - 1);
  // Ids start at 1, so id 3 puts CustomerList[2] back among the figures that may enter.
  if (c->id >= 1 && c->id <= static_cast<int>(CustomerList.size()))
    CustomersOutsideList.push_back(CustomerList[static_cast<size_t>(c->id - 1)]);
  else
    log::Error("Customer '{}' has id {}, outside the {} figures", c->gameObject().name, c->id,
               CustomerList.size());
  if (!c->goingOutLayerName.empty()) CustomerExitLayerList.push_back(c->goingOutLayerName);
  world().Destroy(&c->gameObject());

  LevelManager* lm = LevelManager::Instance.get();
  if (!lm) return;
  // customerGoneCount runs down towards zero: at 1, this departure makes it 0 and completes a tier
  // of the customer type. Other tier types are counted but not ended here.
  lm->customerGoneCount -= 1;
  log::Debug("Customer Gone Count : {}", lm->customerGoneCount);
  if (lm->customerGoneCount <= 0 && lm->type == MyConstants::CustomerType)
    OnLevelComplete.Raise(true, false);
}

void CustomerController::FlyCoins(GameObject& canvas, Vec3 from) {
  UIHandlerGP* hud = Singleton<UIHandlerGP>::Instance();
  Image* icon = hud ? hud->targetTypeImage.get() : nullptr;
  // The sound comes before the check, so a payment is heard even when there is no coin picture or
  // goal icon.
  GameServices::Of(world()).sound->PlayCoinsSound();
  if (!coinFlyTemplate || !icon) return;
  // Screen canvases share one space (pixels), so the HUD's icon is a place on this canvas too.
  const Vec3 to = icon->transform().position();
  for (int i = 0; i < coinFlyCount; ++i) {
    GameObject* coin = Instantiate(world(), coinFlyTemplate, &canvas);
    if (!coin) return;
    // Sets the coins side by side: with 3 coins the offsets are -24, 0 and 24, and the delays
    // below are 0, 0.1 and 0.2 seconds, so they leave one after another.
    const float spread = static_cast<float>(i - coinFlyCount / 2) * 24.0f;
    coin->transform().SetPosition(from + Vec3{spread, 0, 0});
    TweenSettings s;
    s.duration = 0.7f;
    s.delay = 0.1f * static_cast<float>(i);
    s.ease = EaseType::easeInOutQuad;
    Ref<GameObject> flying(coin);
    World* w = &world();
    // The reference is tested on arrival because the coin may have been destroyed in mid-flight.
    s.onComplete = [flying, w] {
      if (flying) w->Destroy(flying.get());
    };
    tween::MoveTo(coin, to, s);
  }
}

// ---- serving order ----

Customer* CustomerController::GetCustomerWithMinPatience() {
  DropDeparted();
  if (CustomersInsideList.empty()) return nullptr;
  Customer* best = CustomersInsideList.front().get();
  // The strict comparison means that on a tie the customer earlier in the list wins.
  for (const Ref<Customer>& c : CustomersInsideList)
    if (c->currentPatience < best->currentPatience) best = c.get();
  log::Debug("Least patient customer: {}", best->gameObject().name);
  return best;
}

namespace {
bool ByPatience(const Ref<Customer>& a, const Ref<Customer>& b) {
  return a->currentPatience < b->currentPatience;
}
}  // namespace

std::vector<Ref<Customer>>& CustomerController::GetSortedCustomerList(bool isLikesGP) {
  log::Debug("isLikesGP :{}", isLikesGP);
  DropDeparted();
  return isLikesGP ? GetLikeSortedCustomerList(CustomersInsideList)
                   : GetSortedCustomers(CustomersInsideList);
}

std::vector<Ref<Customer>>& CustomerController::GetSortedCustomers(
    std::vector<Ref<Customer>>& custList) {
  log::Debug("GetSortedCustomers");
  // The comparator dereferences both sides, so empty references must go before the sort.
  std::erase_if(custList, [](const Ref<Customer>& c) { return !c; });
  std::sort(custList.begin(), custList.end(), ByPatience);
  return custList;
}

std::vector<Ref<Customer>>& CustomerController::GetLikeSortedCustomerList(
    std::vector<Ref<Customer>>& custList) {
  log::Debug("GetLikeSortedCustomerList");
  std::vector<Ref<Customer>> happy;
  std::vector<Ref<Customer>> unhappy;
  for (auto it = custList.rbegin(); it != custList.rend(); ++it) {
    if (!*it) continue;
    // Splits on the green mark, a fraction of each customer's own patience; exactly on the mark
    // counts as unhappy. Happy customers come first, each group by rising patience: 9 and 7 above
    // their marks with 4 and 2 below give 7, 9, 2, 4.
    Customer* c = it->get();
    (c->currentPatience > MyConstants::GreenPt * c->patience ? happy : unhappy).push_back(*it);
  }
  custList.clear();
  std::sort(happy.begin(), happy.end(), ByPatience);
  std::sort(unhappy.begin(), unhappy.end(), ByPatience);
  custList.insert(custList.end(), happy.begin(), happy.end());
  custList.insert(custList.end(), unhappy.begin(), unhappy.end());
  return custList;
}

bool CustomerController::HaveEnoughCustomer() {
  const SubLevels* tier = Tier();
  if (tier && currentCustomerCount >= static_cast<int>(tier->customerCount.size()))
    currentCustomerCount = 1;
  return true;
}

}  // namespace ks
