/*
 * Runs one customer from entry to exit. SetCustomerDetails fills the order and starts WalkToSeat;
 * ArriveAtSeat then sets patienceBarSliderFlag, which lets Update drain currentPatience and choose
 * the bar's colour and the mood. Leaving begins either in Update, when patience runs out, or in
 * Settle, when this customer's order is served. Both go through StartLeaving, and isLeaving keeps
 * the exit from running twice. At the end the controller takes the customer back through
 * ResetDetails.
 */
#include "shift/customer.h"

#include <algorithm>
#include <cmath>

#include "data/my_constants.h"
#include "game/services.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/sprite.h"
#include "shift/customer_controller.h"
#include "shift/game_manager.h"
#include "shift/layer_manager.h"
#include "shift/level_manager.h"
#include "shift/shift_events.h"

namespace ks {

KS_REGISTER_COMPONENT(Customer);
KS_REGISTER_COMPONENT(CustomerHolderInfo);

namespace {
using accessibility::Band;
using accessibility::PatienceColor;
// The sprite shown beside the bar of a customer about to leave, with the colour-blind palette.
constexpr const char* kLowPatienceCue = "CueLowPatience";
constexpr float kBubbleCloseDelay = 0.8f;
constexpr float kLeaveWait = 2.0f;
constexpr float kFadeTime = 0.5f;
constexpr float kBlinkHalfCycle = 0.6f;
}  // namespace

void Customer::DeclareFields(FieldVisitor& v) {
  v("id", id);
  v("side", side);
  v("OrderedProductHolders", OrderedProductHolders);
  v("requestPopup", requestPopup);
  v("likesGO", likesGO);
  v("patienceBarFG", patienceBarFG);
  v("popupOutline", popupOutline);
  v("idleAnimTriggers", idleAnimTriggers);
  v("angryAnimTriggers", angryAnimTriggers);
  v("happyAnimTriggers", happyAnimTriggers);
  v("defaultIdleTrigger", defaultIdleTrigger);
  v("WalkTrigger", WalkTrigger);
}

void Customer::DeclareMethods(MethodTable& t) {
  t.Add("CallRandomIdleAnimation", [this] { CallRandomIdleAnimation(); });
  t.Add("CallDefaultIdle", [this] { CallDefaultIdle(); });
  t.Add("AnimateLikeGO", [this] { AnimateLikeGO(); });
}

void Customer::OnEnable() {
  Listen(OrderServingEvents::OnOrderServed, &Customer::Settle);
}

CustomerController* Customer::Controller() const {
  return CustomerController::instance.get();
}

// ---- creation and the walk in ----

void Customer::Start() {
  if (started_) return;
  started_ = true;
  LevelManager* lm = LevelManager::Instance.get();
  if (lm && lm->likes && likesGO) likesGO->SetActive(true);
  charAnimator = gameObject().GetComponentInChildren<Animator>(true);
  LayerManager* layers = GetComponent<LayerManager>();
  // ArriveAtSeat and CloseBubble look this component up again to change layers, and skip the
  // change when there is none.
  if (!layers) layers = gameObject().AddComponent<LayerManager>();
  layers->Setup();
}

void Customer::SetCustomerDetails(int index, Vec3 seatPos) {
  CustomerController* cc = Controller();
  seatIndex = index;
  destination = seatPos;
  patience = cc ? static_cast<float>(cc->GetCustomerPatience()) : 0.0f;
  orderCount = cc ? cc->GetCustomerOrderCount() : 0;
  GenerateOrder(orderCount);
  currentPatience = patience;

  GameObject* entry = cc ? cc->customerGenLeftPoint.get() : nullptr;
  // On the conditional1 difficulty no side is drawn: the customer keeps the side from its fields
  // and enters at the left point.
  if (!cc || cc->GetDifficultyLevel() != MyConstants::conditional1) {
    if (world().random().Range(0, 2) == 1) {
      side = GenerateSide::Right;
      Mirror();
      entry = cc ? cc->customerGenRightPoint.get() : nullptr;
    } else {
      side = GenerateSide::Left;
    }
  }
  if (entry) {
    // The entry point is in world space but localPosition is relative to the parent, so the point
    // is converted when there is a parent.
    const Transform* parent = transform().parent();
    Vec3 p = entry->transform().position();
    transform().localPosition = parent ? parent->InverseTransformPoint(p) : p;
  }
  StartRoutine(WalkToSeat());
}

void Customer::GenerateOrder(int count) {
  CustomerController* cc = Controller();
  for (int i = 0; i < count; ++i) {
    // An order longer than the list of slots is cut at the first missing slot; the slots before it
    // stay filled.
    if (i >= static_cast<int>(OrderedProductHolders.size()) || !OrderedProductHolders[i]) {
      log::Error("Customer '{}' has no order slot {} for its order of {}", gameObject().name, i,
                 count);
      break;
    }
    CustomerHolderInfo* slot = OrderedProductHolders[static_cast<size_t>(i)].get();
    slot->gameObject().SetActive(true);
    const TemplateRef item = cc ? cc->GetCustomerOrder(i) : TemplateRef{};
    slot->product = Instantiate(world(), item, &slot->gameObject());
  }
}

void Customer::Mirror() {
  transform().localScale.x = -transform().localScale.x;
}

Routine Customer::WalkToSeat() {
  // The name is taken off the controller's shared list, so the next customer gets another entry.
  // CloseBubble uses it when this customer goes out.
  if (CustomerController* cc = Controller(); cc && !cc->CustomerExitLayerList.empty()) {
    goingOutLayerName = cc->CustomerExitLayerList.front();
    cc->CustomerExitLayerList.erase(cc->CustomerExitLayerList.begin());
    tookExitLayer_ = true;
  } else {
    log::Error("Customer '{}' found no free exit layer", gameObject().name);
  }
  while (!isOnSeat) {
    Vec3& p = transform().localPosition;
    const float step = world().time().deltaTime * kWalkSpeed;
    // Arrival is tested by crossing destination.x, since a step seldom lands on it exactly, and
    // the overshoot is kept. From 1.95 with a step of 0.1, a customer bound for 2.0 sits at 2.05.
    if (p.x < destination.x) {
      p.x += step;
      p.y = kSeatHeight;
      if (p.x >= destination.x) {
        InvokeRepeating("CallRandomIdleAnimation", 0.0002f, 3.0f);
        isOnSeat = true;
        ArriveAtSeat();
        co_return;
      }
    } else if (p.x > destination.x) {
      p.x -= step;
      p.y = kSeatHeight;
      if (p.x <= destination.x) {
        isOnSeat = true;
        // A customer from the right was flipped in SetCustomerDetails for the walk in; this second
        // flip restores the original scale.
        Mirror();
        ArriveAtSeat();
        co_return;
      }
    }
    co_await NextFrame{};
  }
}

void Customer::ArriveAtSeat() {
  if (requestPopup) requestPopup->SetActive(true);
  GameServices::Of(world()).sound->PlayOrderSound();
  // Update does nothing until this flag is set, so the walk in costs no patience.
  patienceBarSliderFlag = true;
  if (auto* layers = GetComponent<LayerManager>())
    layers->MoveToLayer(&gameObject(), MyConstants::CustomerFrontLayer);
}

// ---- patience ----

void Customer::SetBar(float fill, Color color) {
  barFill_ = fill;
  barColor_ = color;
  if (Image* bar = patienceBarFG.get()) {
    bar->SetFillAmount(fill);
    bar->color = color;
  }
}

void Customer::ShowLowPatienceCue(bool low) {
  // Not colour alone: a worried face beside the bar says the customer is about to leave.
  const bool show = low && accessibility::ColourBlindPalette() && requestPopup;
  if (!show) {
    if (lowPatienceCue_) lowPatienceCue_->SetActive(false);
    return;
  }
  // Built on first need, then only switched on and off. As a child of requestPopup it disappears
  // with the bubble, and it takes the bubble's sorting layer with a higher order so that it is
  // drawn in front.
  if (!lowPatienceCue_) {
    GameObject* cue = world().CreateObject("LowPatienceCue");
    cue->transform().SetParent(&requestPopup->transform(), false);
    cue->transform().localPosition = {-1.25f, -0.36f, -0.2f};
    auto* r = cue->AddComponent<SpriteRenderer>();
    r->SetSprite(kLowPatienceCue);
    if (auto* bubble = requestPopup->GetComponent<SpriteRenderer>()) {
      r->sortingLayerName = bubble->sortingLayerName;
      r->sortingOrder = bubble->sortingOrder + 20;
    }
    lowPatienceCue_ = Ref<GameObject>(cue);
  }
  lowPatienceCue_->SetActive(true);
}

void Customer::Update() {
  if (GameManager::isGameFinishOrPause || !patienceBarSliderFlag) return;
  const bool dazzled = GameServices::Of(world()).boosts->IsDazzlerActive();
  // While the dazzler runs or stopPatienceBar is set, a customer with patience left matches
  // neither branch, so bar, mood and cue stay as they were.
  if (currentPatience > 0 && !dazzled && !stopPatienceBar) {
    currentPatience -= world().time().deltaTime * MyConstants::customerTimerMultiplier;
    const float ratio = patience > 0 ? currentPatience / patience : 0.0f;
    const float f = std::clamp(ratio, 0.0f, 1.0f);
    // The tip share is the unclamped ratio: 10 left of 40 gives 0.25. It can dip just below 0 on
    // the last frame, which CalculateTip turns into its minimum of 1.
    tip = ratio;
    bool lowPatience = false;
    // A ratio of exactly 1 matches no band, so the bar is left as it is until some patience has
    // drained.
    if (f >= MyConstants::GreenPt && f < 1) {
      SetBar(f, PatienceColor(Band::High));
    } else if (f >= MyConstants::YellowPt && f < MyConstants::GreenPt) {
      UpdateLikeStatus();
      SetBar(f, PatienceColor(Band::Middle));
      ClearTrigger(defaultIdleTrigger);
      CallAngryIdleAnimation();
    } else if (f >= 0 && f < MyConstants::YellowPt) {
      // Update comes here each frame of the low band, and firstTime keeps it from starting a new
      // blink routine each time. IncreasePatience clears it, so a later low spell can blink again.
      if (!firstTime) {
        firstTime = true;
        StartRoutine(OutlineBlink());
      }
      SetBar(f, PatienceColor(Band::Low));
      lowPatience = true;
      ClearTrigger(defaultIdleTrigger);
      CallRandomAngryAnimation();
    }
    ShowLowPatienceCue(lowPatience);
  } else if (currentPatience <= 0) {
    ShowLowPatienceCue(false);
    barShown_ = false;
    if (patienceBarFG) patienceBarFG->SetEnabled(false);
    StartLeaving();
  }
}

// On a likes level the like is lost on reaching the middle band, and IncreasePatience does not
// bring it back.
void Customer::UpdateLikeStatus() {
  LevelManager* lm = LevelManager::Instance.get();
  if (lm && lm->likes && likesGO) likesGO->SetActive(false);
}

// On a likes level this stops the drain in Update, so the bar and the tip share keep their present
// values.
void Customer::AnimateLikeGO() {
  LevelManager* lm = LevelManager::Instance.get();
  if (lm && lm->likes) stopPatienceBar = true;
}

// Only the fill is set here; the colour follows from Update once the patience starts to drain
// again. The cleared firstTime allows a new blink, and isCupcakeGiven tells a running one to end.
void Customer::IncreasePatience() {
  currentPatience = patience;
  barFill_ = 1;
  if (patienceBarFG) patienceBarFG->SetFillAmount(1);
  firstTime = false;
  isCupcakeGiven = true;
}

Routine Customer::FadeOutline(float to) {
  const float from = outlineAlpha_;
  float elapsed = 0;
  // The loop lasts 0.6 seconds but the fade is done after 0.5, so the outline rests for about 0.1
  // seconds before it turns. At 0.25 seconds alpha is halfway, and min keeps it from passing the
  // target.
  while (elapsed < kBlinkHalfCycle) {
    co_await NextFrame{};
    elapsed += world().time().deltaTime;
    outlineAlpha_ = Lerp(from, to, std::min(elapsed / kFadeTime, 1.0f));
    if (popupOutline) popupOutline->color.a = outlineAlpha_;
  }
}

Routine Customer::OutlineBlink() {
  outlineShown_ = true;
  if (popupOutline) popupOutline->SetEnabled(true);
  while (true) {
    // Both flags are read only between full cycles, so a blink may go on for about 1.2 seconds
    // after a cupcake or a departure, but it ends with the outline faded out.
    if (isLeaving) co_return;
    if (isCupcakeGiven) {
      isCupcakeGiven = false;
      co_return;
    }
    co_await FadeOutline(1.0f);
    co_await FadeOutline(0.0f);
  }
}

// ---- moods ----

std::string Customer::PickRandom(const std::vector<std::string>& names) {
  // An empty list gives an empty name, which also keeps the index below from reaching into an
  // empty vector.
  if (names.empty()) return {};
  return names[static_cast<size_t>(world().random().Range(0, static_cast<int>(names.size())))];
}

void Customer::ClearTrigger(const std::string& trigger) {
  if (charAnimator) charAnimator->ResetTrigger(trigger);
}

void Customer::Mood(const std::string& trigger) {
  ResetTriggers(trigger);
  if (charAnimator) charAnimator->SetTrigger(trigger);
}

// Keeps a list of the triggers used so far. The new one is taken out, the others are reset, and it
// goes back at the end, so it is not listed twice. Without the reset, an older trigger the
// animator has not yet consumed could fire after the new mood.
void Customer::ResetTriggers(const std::string& triggerNotReset) {
  auto it = std::find(animationTriggers.begin(), animationTriggers.end(), triggerNotReset);
  if (it != animationTriggers.end()) animationTriggers.erase(it);
  for (const std::string& name : animationTriggers)
    ClearTrigger(name);
  animationTriggers.push_back(triggerNotReset);
}

void Customer::CallDefaultIdle() {
  // Once the customer is leaving, each mood call becomes the walk, so a late repeat of the idle
  // call cannot put a departing customer back into idling.
  if (isLeaving) return CallWalkAnimation();
  Mood(defaultIdleTrigger);
}
void Customer::CallRandomIdleAnimation() {
  if (isLeaving) return CallWalkAnimation();
  Mood(PickRandom(idleAnimTriggers));
}
void Customer::CallRandomAngryAnimation() {
  if (isLeaving) return CallWalkAnimation();
  Mood(PickRandom(angryAnimTriggers));
}
void Customer::CallHappyAnimation() {
  if (isLeaving) return CallWalkAnimation();
  Mood(PickRandom(happyAnimTriggers));
}
void Customer::CallAngryIdleAnimation() {
  if (isLeaving) return CallWalkAnimation();
  Mood("angryIdle");
}
void Customer::CallWalkAnimation() {
  Mood(WalkTrigger);
}

// ---- served, tip, leaving ----

void Customer::Settle(Customer* customer) {
  // The event reaches each listening customer, whichever one was served, so the id picks out the
  // right one.
  if (!customer || customer->id != id) return;
  if (CustomerController* cc = Controller())
    cc->GenerateTip(transform().position(), CalculateTip());
  StartLeaving();
}

// Takes a fifth of the coins spent, scales it by the share of patience left, rounds up and keeps
// the result within 1 to 10. With 40 spent and a share of 0.6, 40 / 5 = 8 and 8 * 0.6 = 4.8, so
// the tip is 5. The fifth is written back to coinsSpent, so a second call would start from 8.
int Customer::CalculateTip() {
  log::Debug("coinsSpent :{}", coinsSpent);
  coinsSpent = coinsSpent / 5;
  const int t = static_cast<int>(std::ceil(tip * static_cast<float>(coinsSpent)));
  if (t <= 0) return 1;
  if (t < 10) return t;
  return 10;
}

void Customer::StartLeaving() {
  // Update asks every frame once patience is out; after the first time only the idle mood is
  // set again, without a routine that would end at once.
  if (isLeaving) {
    CallDefaultIdle();
    return;
  }
  StartRoutine(Leaving());
}

// Runs beside Leaving: the bubble closes and the layer changes after 0.8 seconds, well before the
// walk out begins at 2 seconds.
Routine Customer::CloseBubble() {
  co_await WaitSeconds{kBubbleCloseDelay};
  if (requestPopup) requestPopup->SetActive(false);
  if (auto* layers = GetComponent<LayerManager>())
    layers->MoveToLayer(&gameObject(), goingOutLayerName);
}

Routine Customer::Leaving() {
  CallDefaultIdle();
  if (isLeaving) co_return;
  // Set after the idle call above, which would otherwise choose the walk, and before the first
  // wait, so that StartLeaving calls made meanwhile do not start a second exit.
  isLeaving = true;
  StartRoutine(CloseBubble());
  co_await WaitSeconds{kLeaveWait};

  LevelManager* lm = LevelManager::Instance.get();
  // On a level with dontLooseCustomer, a customer who goes with orderCount still above 0 raises
  // the event after the wait and before the walk out.
  if (orderCount > 0 && lm && lm->dontLooseCustomer && OnLevelComplete.HasListeners())
    OnLevelComplete.Raise(lm->type == MyConstants::CustomerType, true);
  // A customer from the left came in unflipped and has to turn to walk back; one from the right
  // was already turned at its seat.
  if (side == GenerateSide::Left) Mirror();

  while (true) {
    Vec3& p = transform().localPosition;
    const float step = world().time().deltaTime * kWalkSpeed;
    p.x += side == GenerateSide::Left ? -step : step;
    // The height is computed afresh from the clock, not added up, so the bobbing stays within
    // 0.125 of the seat height and does not drift.
    p.y = kSeatHeight + 0.125f * std::sin(10.0f * world().time().time);
    // The walk moves the local position but the exit is tested in world space, so kExitX holds
    // wherever the parent stands.
    const float x = transform().position().x;
    if (side == GenerateSide::Left ? x <= -kExitX : x >= kExitX) {
      log::Debug("{} {}", side == GenerateSide::Left ? "TRANSFORM-LEFT :" : "TRANSFORM-RIGHT :", x);
      if (CustomerController* cc = Controller())
        cc->ResetDetails(this);
      else
        world().Destroy(&gameObject());
      // The routine must stop here, because the customer has just been handed back or destroyed.
      co_return;
    }
    co_await NextFrame{};
  }
}

}  // namespace ks
