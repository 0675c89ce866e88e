/*
 * Turns key presses into pointer taps on the screen, so a station gets the same input from a key
 * as from a finger. Update plays back queued taps first, then handles at most one key action per
 * frame, which moves or sends the pick. LateUpdate draws the labels from the same state. SendOf
 * decides where a station's item goes, for both the drawn mark and the real tap, and is asked
 * afresh each time because the kitchen changes between frames. picked_ is an index into stations_,
 * the list ReadStations builds, with -1 for no pick.
 */
#include "shift/kitchen_keys.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"
#include "shift/bin_controller.h"
#include "shift/customer.h"
#include "shift/customer_holder_info.h"
#include "shift/game_manager.h"
#include "shift/holder_info.h"
#include "shift/ingredient.h"
#include "shift/order_serving.h"
#include "shift/side_order.h"
#include "shift/tray.h"

namespace ks {

namespace {

// The order is the order the keys are handed out from left to right; ReadStations works out the
// label from the index, so the two must stay in step.
constexpr Key kStationKeys[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                                Key::Num6, Key::Num7, Key::Num8, Key::Num9, Key::Num0};
// Runs index for index with kPlateLabels: a key added here needs its label at the same place
// there.
constexpr Key kPlateKeys[] = {Key::Q, Key::W, Key::E, Key::R};
constexpr const char* kPlateLabels[] = {"Q", "W", "E", "R"};
// The labels' size on the 1920 x 1080 reference screen.
constexpr float kLabelSize = 46;

bool Live(const GameObject* o) {
  // An object under a hidden parent counts as not live too, since the whole chain above it is
  // tested.
  return o && o->activeInHierarchy();
}

// A holder the player can use: shown (an upgrade not bought yet hides it).
bool Open(const HolderInfo* h) {
  return h && h->gameObject().activeInHierarchy();
}

// Where a station's key label goes while the station is not picked: over its first open holder
// (a stove's middle is a locked slot until its upgrade is bought: a label there would read as
// a key for the lock), else over the station itself.
GameObject* LabelSpot(GameObject* station) {
  // Bins, machines and plates have none of the three holder lists below, so they fall through to
  // the station itself, as does a station whose holders are all still locked.
  if (!station) return nullptr;
  const std::vector<Ref<HolderInfo>>* holders = nullptr;
  if (auto* stove = station->GetComponent<CookingTray>())
    holders = &stove->holders;
  else if (auto* serve = station->GetComponent<MultipleOrderServe>())
    holders = &serve->Holders;
  else if (auto* area = station->GetComponent<TapSideOrderIngredient>())
    holders = &area->sideHolders;
  if (holders)
    for (const auto& h : *holders)
      if (Open(h.get())) return &h->gameObject();
  return station;
}

// Gives the object's middle in screen pixels. On false, `out` is left as it was, so callers that
// need a position must test the result.
bool Screen(World& world, const GameObject* object, Vec2& out) {
  Camera* camera = Camera::Main(world);
  if (!camera || !object) return false;
  const Vec3 s = camera->WorldToScreenPoint(object->transform().position());
  out = {s.x, s.y};
  return true;
}

// The seated customer who is served a dish of `code`: the first in seat order showing it.
GameObject* CustomerFor(World& world, int32_t code) {
  // A negative code stands for no dish and must not be compared with the icons.
  if (code < 0) return nullptr;
  for (Customer* c : world.FindObjectsOfType<Customer>()) {
    // A customer still walking in or already leaving is passed over, even if an icon with the
    // right code is still showing.
    if (!c->isOnSeat || c->isLeaving) continue;
    for (auto& slot : c->OrderedProductHolders) {
      if (!slot || !slot->gameObject().activeInHierarchy() || !slot->product) continue;
      if (auto* icon = slot->product->GetComponent<OrderedProduct>())
        if (icon->orderCode == code) return &c->gameObject();
    }
  }
  return nullptr;
}

// The plate an item named `needs` of kind `kind` lands on: the first whose name it needs and
// that lacks its kind, as the serving tray looks.
GameObject* PlateTaking(World& world, const std::string& needs, int32_t kind) {
  for (ServingTray* tray : world.FindObjectsOfType<ServingTray>())
    for (auto& h : tray->holders) {
      if (!Open(h.get()) || h->occupiedBy != needs) continue;
      // One plate takes a kind once. With kinds 3 and 7 on it, another 7 moves on to the next
      // plate, while a 4 lands here.
      const auto& held = h->currentlyHoldingList;
      if (std::find(held.begin(), held.end(), kind) != held.end()) continue;
      return &h->gameObject();
    }
  return nullptr;
}

}  // namespace

// Rebuilds the whole list: stations with number keys first, then plates with letter keys. Plates
// keep the order of their trays and holders and are not sorted by screen position.
void KitchenKeys::ReadStations() {
  stations_.clear();
  World& w = world();
  std::vector<Station> row;
  auto add = [&](Station::Kind kind, GameObject* o) {
    if (o) row.push_back({kind, Ref<GameObject>(o), Key::Unknown, {}});
  };
  for (BinController* b : w.FindObjectsOfType<BinController>())
    add(Station::Kind::Bin, &b->gameObject());
  for (CookingTray* t : w.FindObjectsOfType<CookingTray>())
    add(Station::Kind::Stove, &t->gameObject());
  for (TapSideOrder* m : w.FindObjectsOfType<TapSideOrder>())
    add(Station::Kind::Machine, &m->gameObject());
  for (TapSideOrderIngredient* a : w.FindObjectsOfType<TapSideOrderIngredient>())
    add(Station::Kind::Serve, &a->gameObject());
  for (MultipleOrderServe* s : w.FindObjectsOfType<MultipleOrderServe>())
    add(Station::Kind::Serve, &s->gameObject());
  // Left to right as the player sees them.
  auto x = [&](const Station& s) {
    Vec2 p;
    Screen(w, s.object.get(), p);
    return p.x;
  };
  // The sort is stable so that stations at the same x keep the order they were gathered in above,
  // and their keys do not swap between two readings.
  std::stable_sort(row.begin(), row.end(),
                   [&](const Station& a, const Station& b) { return x(a) < x(b); });
  // Stations past the tenth get no key and are left out of the list.
  for (size_t i = 0; i < row.size() && i < std::size(kStationKeys); ++i) {
    row[i].key = kStationKeys[i];
    // The remainder makes the tenth label a 0: index 0 reads "1", index 8 reads "9", and index 9
    // gives 10 % 10, so "0".
    row[i].label = std::to_string((i + 1) % 10);
    stations_.push_back(row[i]);
  }
  size_t plate = 0;
  for (ServingTray* tray : w.FindObjectsOfType<ServingTray>())
    for (auto& h : tray->holders) {
      // A tray's holder gets a letter only if it can serve a customer by itself; the others use up
      // no key.
      if (!h || !h->gameObject().GetComponent<SingleOrderServe>()) continue;
      if (plate >= std::size(kPlateKeys)) break;
      stations_.push_back({Station::Kind::Plate, Ref<GameObject>(&h->gameObject()),
                           kPlateKeys[plate], kPlateLabels[plate]});
      ++plate;
    }
}

// Nothing is returned when the item has nowhere to go at this moment. The search changes no state,
// so LateUpdate can ask it on each frame the labels show.
std::optional<KitchenKeys::Send> KitchenKeys::SendOf(const Station& s) const {
  GameObject* o = s.object.get();
  if (!Live(o)) return std::nullopt;
  World& w = const_cast<KitchenKeys*>(this)->world();
  switch (s.kind) {
    case Station::Kind::Bin: {
      auto* bin = o->GetComponent<BinController>();
      if (!bin || !bin->ing) return std::nullopt;
      // A bin of items to cook is tested first: its target is the stove, and one open, empty
      // holder is enough. The whole stove is named as target, not the free holder.
      if (auto* cooking = dynamic_cast<BinCookingItems*>(bin)) {
        Tray* stove = cooking->tray.get();
        if (!stove) return std::nullopt;
        for (auto& h : stove->holders)
          if (Open(h.get()) && !h->isOccupied)
            return Send{s.object, Ref<GameObject>(&stove->gameObject())};
        return std::nullopt;  // the stove is full
      }
      // An uncooked item skips the stove and goes straight to a plate. A bin of neither class ends
      // with no plate and so with nothing to send.
      auto* plain = dynamic_cast<BinUncookedItems*>(bin);
      GameObject* plate = plain ? PlateTaking(w, plain->preReq, bin->ing->factoryId) : nullptr;
      if (!plate) return std::nullopt;
      return Send{s.object, Ref<GameObject>(plate)};
    }
    case Station::Kind::Stove: {
      auto* stove = o->GetComponent<CookingTray>();
      if (!stove) return std::nullopt;
      // The burned go to the bin first; then the cooked item nearest to burning to its plate.
      CookingIngredient* ready = nullptr;
      // A burned item returns at once, even after a cooked one was seen in an earlier holder.
      // Otherwise `ready` keeps the first cooked item in holder order, and items in any other
      // state are ignored.
      for (auto& h : stove->holders) {
        if (!Open(h.get()) || !h->isOccupied) continue;
        auto* item = h->gameObject().GetComponentInChildren<CookingIngredient>();
        if (!item) continue;
        if (item->status == "burned")
          return Send{Ref<GameObject>(&item->gameObject()), Ref<GameObject>(&item->gameObject())};
        if (item->status == "cooked" && !ready) ready = item;
      }
      if (!ready) return std::nullopt;
      GameObject* plate = PlateTaking(w, ready->preReq, ready->factoryId);
      if (!plate) return std::nullopt;
      // The tap goes on the item itself, not on the stove, which may hold several items in
      // different states.
      return Send{Ref<GameObject>(&ready->gameObject()), Ref<GameObject>(plate)};
    }
    case Station::Kind::Machine:
      // Tap and target are the same object, so the send mark shows on the machine itself.
      return Send{s.object, s.object};  // a tap starts it
    case Station::Kind::Serve: {
      if (auto* area = o->GetComponent<TapSideOrderIngredient>()) {
        if (!area->ing) return std::nullopt;
        // One filled holder is enough to offer the area; without it a plate would be marked for an
        // item that is not there yet.
        bool filled = false;
        for (auto& h : area->sideHolders)
          filled = filled || (Open(h.get()) && h->isOccupied);
        GameObject* plate = filled ? PlateTaking(w, area->preReq, area->ing->factoryId) : nullptr;
        if (!plate) return std::nullopt;
        return Send{s.object, Ref<GameObject>(plate)};
      }
      if (auto* serve = o->GetComponent<MultipleOrderServe>()) {
        // A filled holder whose dish nobody waits for is passed over. With dishes 12 and 15 ready
        // and only 15 on order, the mark goes to the customer who shows 15.
        for (auto& h : serve->Holders)
          if (Open(h.get()) && h->isOccupied)
            if (GameObject* c = CustomerFor(w, h->c_id)) return Send{s.object, Ref<GameObject>(c)};
      }
      return std::nullopt;
    }
    case Station::Kind::Plate: {
      auto* h = o->GetComponent<HolderInfo>();
      if (!Open(h) || !h->isOccupied) return std::nullopt;
      if (GameObject* c = CustomerFor(w, h->c_id)) return Send{s.object, Ref<GameObject>(c)};
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void KitchenKeys::Pick(int index) {
  picked_ = index;
}

// Queues the press at once and leaves the release to Update. An object without a screen position
// gets no tap at all, so no press is left without its release.
void KitchenKeys::TapAt(GameObject* object, bool twice) {
  Vec2 at;
  if (!Screen(world(), object, at)) return;
  const int now = static_cast<int>(world().time().frameCount);
  // A press now and its release on the next frame, as a finger's quick tap.
  world().QueuePointer({PointerEvent::Kind::Press, at, {}});
  pending_.push_back({at, now + 1, false});
  if (twice) {
    pending_.push_back({at, now + 3, true});
    pending_.push_back({at, now + 4, false});
  }
}

void KitchenKeys::SendPicked() {
  if (picked_ < 0 || picked_ >= static_cast<int>(stations_.size())) return;
  // The destination is worked out again here rather than kept from the last drawn label, as a
  // plate may have filled or a customer left since. The pick is dropped even when there was
  // nowhere to send.
  if (auto send = SendOf(stations_[static_cast<size_t>(picked_)]))
    TapAt(send->tap.get(), send->twice);
  picked_ = -1;
}

void KitchenKeys::Update() {
  World& w = world();
  const int now = static_cast<int>(w.time().frameCount);
  // Runs before the pause test below, so a press made just before the game paused still gets its
  // release. Entries for later frames stay queued.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame > now) {
      ++it;
      continue;
    }
    w.QueuePointer(
        {it->press ? PointerEvent::Kind::Press : PointerEvent::Kind::Release, it->screen, {}});
    lastPointer_ = it->screen;  // the kitchen's own taps are no sign of the mouse
    it = pending_.erase(it);
  }
  // Leaves before ClaimKeys, so the kitchen does not claim the keys while the shift is paused or
  // over. A pick made before the pause does not survive it.
  if (GameManager::isGameFinishOrPause) {
    picked_ = -1;
    shown_ = false;
    return;
  }
  FocusNavigator& focus = FocusNavigator::Of(w);
  focus.ClaimKeys();
  const Vec2 pointer = w.PointerPosition();
  // The first reading only sets the position to compare with; there is no earlier one that could
  // show a movement.
  if (!pointerKnown_) {
    pointerKnown_ = true;
  } else if (pointer != lastPointer_) {
    shown_ = false;  // the mouse is back: the labels go
  }
  lastPointer_ = pointer;
  KeyInput& keys = KeyInput::Of(w);
  if (stations_.empty()) ReadStations();  // the kitchen's first frame
  if (!keys.AnyPressed()) return;
  // Checked only when a key is pressed. One station whose object is gone is enough to read the
  // whole kitchen again, because the keys depend on the order of all of them.
  if (stations_.empty() ||
      std::any_of(stations_.begin(), stations_.end(), [](const Station& s) { return !s.object; }))
    ReadStations();
  // The first match ends the frame's work, so of two station keys pressed together the one earlier
  // in the list counts.
  for (size_t i = 0; i < stations_.size(); ++i) {
    if (!keys.WasPressed(stations_[i].key)) continue;
    shown_ = true;
    focus.HideRing();
    if (picked_ == static_cast<int>(i))
      SendPicked();
    else
      Pick(static_cast<int>(i));
    return;
  }
  const int n = static_cast<int>(stations_.size());
  if (n > 0 && (keys.WasPressed(Key::Left) || keys.WasPressed(Key::Right))) {
    shown_ = true;
    focus.HideRing();
    const int step = keys.WasPressed(Key::Right) ? 1 : -1;
    // Adding n keeps the remainder from going negative. With 5 stations, Left from 0 gives (0 - 1
    // + 5) % 5 = 4 and Right from 4 gives 10 % 5 = 0. With no pick, Right starts at 0 and Left at
    // 4.
    Pick(picked_ < 0 ? (step > 0 ? 0 : n - 1) : (picked_ + step + n) % n);
    return;
  }
  if (focus.RingShown()) return;  // Tab took Enter and Space to the HUD
  if (keys.WasPressed(Key::Enter) || keys.WasPressed(Key::Space)) {
    shown_ = true;
    SendPicked();
    // Both keys are consumed even when nothing was picked, so the press is not acted on a second
    // time elsewhere.
    keys.Consume(Key::Enter);
    keys.Consume(Key::Space);
  } else if (keys.WasPressed(Key::Backspace)) {
    picked_ = -1;
  }
}

GameObject* KitchenKeys::MakeLabel(const std::string& name) {
  GameObject* label = world().CreateObject(name);
  label->transform().SetParent(&canvas_->transform(), false);
  auto* rt = label->AddComponent<RectTransform>();
  // Anchored to the canvas's lower left corner, because PlaceLabel gives positions measured from
  // there.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->sizeDelta = {kLabelSize, kLabelSize};
  auto* back = label->AddComponent<Image>();
  back->sprite.name = "White";
  // Labels lie close to the spots TapAt presses; if they or their text caught the pointer, the tap
  // could end on the label instead of the kitchen.
  back->raycastTarget = false;
  GameObject* textObject = world().CreateObject("Key");
  textObject->transform().SetParent(&label->transform(), false);
  auto* trt = textObject->AddComponent<RectTransform>();
  // The text stretches over the whole label, so its size follows kLabelSize.
  trt->anchorMin = {0, 0};
  trt->anchorMax = {1, 1};
  trt->sizeDelta = {0, 0};
  auto* text = textObject->AddComponent<Text>();
  text->fontSize = 32;
  text->font.name = "Bold";
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return label;
}

void KitchenKeys::PlaceLabel(GameObject* label, const GameObject* over, const std::string& text,
                             bool lit, float side) {
  Vec2 at;
  if (!over || !Screen(world(), over, at)) {
    label->SetActive(false);
    return;
  }
  label->SetActive(true);
  auto* canvas = canvas_->GetComponent<Canvas>();
  // The lower bound keeps the divisions below from dividing by zero.
  const float scale = canvas ? std::max(canvas->scaleFactor(), 0.01f) : 1.0f;
  // At scale 1.5, an object at pixel (900, 600) is at (600, 400) in canvas units. With side -1 its
  // label goes to (600 - 32.2, 400 + 27.6), so (567.8, 427.6).
  auto* rt = label->GetComponent<RectTransform>();
  // Beside the object's middle, a little up and to one side (a station's key to the left, the
  // send's mark to the right, so a stove that is both shows both), in canvas units.
  rt->SetAnchoredPosition(
      {at.x / scale + side * kLabelSize * 0.7f, at.y / scale + kLabelSize * 0.6f});
  if (auto* back = label->GetComponent<Image>())
    back->color = lit ? Color{1.0f, 0.82f, 0.1f, 1} : Color{0.13f, 0.1f, 0.09f, 0.88f};
  if (auto* t = label->GetComponentInChildren<Text>()) {
    t->text = text;
    t->color = lit ? Color{0.1f, 0.07f, 0.05f, 1} : Color::White();
  }
}

void KitchenKeys::LateUpdate() {
  const bool show = shown_ && !GameManager::isGameFinishOrPause && !stations_.empty();
  if (!show) {
    if (canvas_) canvas_->SetActive(false);
    return;
  }
  // Made the first time labels are needed and then kept; later it is only shown and hidden.
  if (!canvas_) {
    GameObject* c = world().CreateObject("KitchenKeyLabels");
    auto* rt = c->AddComponent<RectTransform>();
    (void)rt;
    auto* canvas = c->AddComponent<Canvas>();
    canvas->referenceResolution = {1920, 1080};
    canvas->sortingOrder = 50;  // over the kitchen's HUD, under its popups' dimmers
    canvas_ = Ref<GameObject>(c);
  }
  canvas_->SetActive(true);
  // One label per station, then one for the target: 7 stations need 8 labels, and index 7 is the
  // target's. Existing labels are used again.
  while (labels_.size() < stations_.size() + 1)
    labels_.push_back(Ref<GameObject>(MakeLabel("Label" + std::to_string(labels_.size()))));
  std::optional<Send> send;
  if (picked_ >= 0 && picked_ < static_cast<int>(stations_.size()))
    send = SendOf(stations_[static_cast<size_t>(picked_)]);
  for (size_t i = 0; i < stations_.size(); ++i) {
    const Station& s = stations_[i];
    const bool picked = static_cast<int>(i) == picked_;
    GameObject* at = LabelSpot(s.object.get());
    // A stove's label sits on its first item where it has one, so it reads as "this item".
    if (picked && send && s.kind == Station::Kind::Stove) at = send->tap.get();
    // A hidden spot is passed as null, which makes PlaceLabel hide the label too.
    PlaceLabel(labels_[i].get(), Live(at) ? at : nullptr, s.label, picked, -1);
  }
  GameObject* target = labels_[stations_.size()].get();
  if (send && send->target)
    PlaceLabel(target, send->target.get(), "\u21B5", true, 1);  // Enter sends it here
  else
    target->SetActive(false);
}

// The canvas is an object of its own and LateUpdate no longer runs to hide it, so without this the
// labels would stay on the screen.
void KitchenKeys::OnDisable() {
  if (canvas_) canvas_->SetActive(false);
}

KS_REGISTER_COMPONENT(KitchenKeys);

}  // namespace ks
