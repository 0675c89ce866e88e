#include "sim/bot_player.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/world.h"
#include "shift/bin_controller.h"
#include "shift/customer.h"
#include "shift/holder_info.h"
#include "shift/ingredient.h"
#include "shift/level_manager.h"
#include "shift/side_order.h"
#include "shift/tray.h"

namespace ks::sim {

namespace {
// How far a cooked item's burn ring may fill before it goes onto whatever plate takes it.
constexpr float kRescueAt = 0.45f;
}  // namespace

std::optional<BotProfile> BotProfile::Named(const std::string& name) {
  BotProfile p;
  p.name = name;
  if (name == "steady") {
    p.reactMin = 0.4f;
    p.reactMax = 0.7f;
    p.lookahead = 2;
    return p;
  }
  if (name == "distracted") {
    p.reactMin = 0.7f;
    p.reactMax = 1.6f;
    p.idleChance = 0.06f;
    p.idleMin = 2.0f;
    p.idleMax = 5.0f;
    p.wrongChance = 0.08f;
    p.forgetChance = 0.25f;
    p.forgetMin = 3.0f;
    p.forgetMax = 8.0f;
    p.lookahead = 1;
    p.leastPatientFirst = false;
    return p;
  }
  if (name == "expert") {
    // Quick, but never so quick that two taps on one plate make a double tap.
    p.reactMin = 0.32f;
    p.reactMax = 0.42f;
    p.lookahead = 3;
    return p;
  }
  return std::nullopt;
}

const std::vector<std::string>& BotProfile::Names() {
  static const std::vector<std::string> names = {"steady", "distracted", "expert"};
  return names;
}

BotPlayer::BotPlayer(World& world, BotProfile profile, uint64_t seed)
    : world_(world), profile_(std::move(profile)), rng_(seed * 0x9E3779B97F4A7C15ull + 17) {
  // The first look comes after a first reaction, as a player's first tap does.
  nextDecision_ = Uniform(profile_.reactMin, profile_.reactMax);
}

float BotPlayer::Uniform(float a, float b) {
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(rng_);
}

bool BotPlayer::Chance(float p) {
  return p > 0 && std::uniform_real_distribution<float>(0, 1)(rng_) < p;
}

void BotPlayer::Queue(bool press, Vec2 screen) {
  ScriptedInput in;
  in.frame = world_.time().frameCount;
  in.where = ScriptedInput::Where::Screen;
  in.action = press ? ScriptedInput::Action::Press : ScriptedInput::Action::Release;
  in.position = screen;
  inputs_.push_back(in);
  world_.QueuePointer(
      {press ? PointerEvent::Kind::Press : PointerEvent::Kind::Release, screen, {}});
}

void BotPlayer::BeforeFrame() {
  // Presses and releases already decided: one per frame, a release the frame after its press,
  // as a finger (and a tap script) does.
  const int64_t frame = world_.time().frameCount;
  if (!pending_.empty()) {
    if (pending_.front().frame <= frame) {
      Queue(pending_.front().press, pending_.front().screen);
      pending_.erase(pending_.begin());
    }
    return;
  }
  const double now = world_.time().time;
  if (now < nextDecision_) return;
  if (!bookRead_) {
    book_.Read(world_);
    bookRead_ = true;
  }
  if (Chance(profile_.idleChance)) {
    nextDecision_ = now + Uniform(profile_.idleMin, profile_.idleMax);
    return;
  }
  const KitchenSight sight = KitchenSight::Look(world_, book_);
  std::optional<Tap> tap = Decide(sight);
  if (!tap) {
    nextDecision_ = now + 0.15;  // a glance later
    return;
  }
  ++actions_;
  Queue(true, tap->screen);
  pending_.push_back({false, tap->screen, frame + 1});
  if (tap->twice) {
    pending_.push_back({true, tap->screen, frame + 3});
    pending_.push_back({false, tap->screen, frame + 4});
  }
  nextDecision_ = now + Uniform(profile_.reactMin, profile_.reactMax);
}

std::optional<BotPlayer::Tap> BotPlayer::TapOn(const GameObject* object, bool twice) {
  Vec2 screen;
  if (!ScreenPositionOf(world_, object, screen)) return std::nullopt;
  return Tap{screen, twice};
}

bool BotPlayer::Forgotten(const CookingTray* stove) const {
  const double now = world_.time().time;
  for (const Forget& f : forgets_)
    if (f.stove == stove && f.until > now) return true;
  return false;
}

namespace {

// A plate whose name a stove item is cooking for keeps it there: serving it as it is (a dish
// in its own right) would leave the item without a plate, to burn.
bool Awaited(const KitchenSight& k, const SeenPlate& plate) {
  int items = 0, plates = 0;
  for (const SeenStove& s : k.stoves)
    for (const SeenItem& it : s.items)
      if (it.status != "burned" && it.preReq == plate.name) ++items;
  for (const SeenPlate& p : k.plates)
    if (p.ready && p.name == plate.name) ++plates;
  return items >= plates;
}

// The plate a bin or a side item lands on is the first with the name it needs that lacks its
// kind; a plate on its way to a customer must not be that one.
bool LandsWell(const KitchenSight& k, const RecipeStep& s) {
  for (const SeenPlate& p : k.plates) {
    if (p.name != s.needs) continue;
    if (std::find(p.kinds.begin(), p.kinds.end(), s.factoryId) != p.kinds.end()) continue;
    return p.ready;
  }
  return false;
}

template <typename Stock>
Stock* StockOf(std::vector<Stock>& stock, const CookingTray* t) {
  for (auto& s : stock)
    if (s.stove == t) return &s;
  return nullptr;
}

}  // namespace

std::optional<BotPlayer::Tap> BotPlayer::Decide(const KitchenSight& k) {
  book_.LearnDirectCodes();
  const LevelManager* lm = LevelManager::Instance.get();
  const bool mayTrash = !(lm && lm->dontTrash);
  // Where a burned item ends the shift, nothing is put on a stove before its plate is ready.
  const int lookahead = lm && lm->dontBurn ? 1 : profile_.lookahead;

  Orders orders = ReadOrders(k);
  // 1. A finished plate or a drink someone waits for goes out first.
  if (Choice c = ServeFinished(k, orders)) return *c;
  // 2. Burned items are only good for the bin.
  if (Choice c = BinBurned(k)) return *c;
  // 2b. A cooked item halfway to burning goes onto any plate that takes it.
  if (Choice c = RescueBurning(k)) return *c;
  // 3. Each open order gets a plate, and its plate's next recipe step is worked on.
  GivePlates(k, orders);
  std::vector<StoveStock> stock;
  for (const SeenStove& s : k.stoves) {
    int n = 0;
    for (const SeenItem& it : s.items)
      if (it.status != "burned") ++n;
    stock.push_back({s.stove.get(), n, s.freeHolders});
  }
  if (Choice c = WorkOnPlates(k, orders, stock)) return *c;
  // 4. Stoves further down the recipes start early.
  if (Choice c = StartStovesEarly(orders, stock, lookahead)) return *c;
  // 5. Drinks from machines that make them on a tap.
  if (Choice c = MakeDrinks(k, orders)) return *c;
  // 6. A plate no open order can use, while orders wait for a plate, goes to the bin.
  if (Choice c = TrashUnwanted(k, orders, mayTrash)) return *c;
  return std::nullopt;
}

// The orders on show, the least patient customer's first (a distracted player takes them as
// they catch the eye: in seat order).
BotPlayer::Orders BotPlayer::ReadOrders(const KitchenSight& k) const {
  std::vector<const SeenCustomer*> customers;
  for (const SeenCustomer& c : k.customers)
    customers.push_back(&c);
  if (profile_.leastPatientFirst)
    std::stable_sort(customers.begin(), customers.end(),
                     [](auto* a, auto* b) { return a->patience < b->patience; });
  Orders o;
  for (const SeenCustomer* c : customers)
    o.demand.insert(o.demand.end(), c->orders.begin(), c->orders.end());
  o.plateUsed.assign(k.plates.size(), false);
  return o;
}

BotPlayer::Choice BotPlayer::ServeFinished(const KitchenSight& k, const Orders& o) {
  for (size_t d = 0; d < o.demand.size(); ++d) {
    for (size_t i = 0; i < k.plates.size(); ++i) {
      const SeenPlate& p = k.plates[i];
      if (o.plateUsed[i] || !p.ready || p.name == "empty" || p.code != o.demand[d]) continue;
      if (Awaited(k, p)) continue;
      return TapOn(&p.plate->gameObject());
    }
    if (DirectMachine* m = book_.DirectFor(o.demand[d])) {
      const SeenMachine* seen = k.Machine(m->machine.get());
      if (seen && seen->filled > 0) return TapOn(m->serve.get());
    }
  }
  return std::nullopt;
}

BotPlayer::Choice BotPlayer::BinBurned(const KitchenSight& k) {
  for (const SeenStove& s : k.stoves) {
    if (Forgotten(s.stove.get())) continue;
    for (const SeenItem& it : s.items)
      if (it.status == "burned") return TapOn(&it.item->gameObject());
  }
  return std::nullopt;
}

// Planned or not: a plate can still be thrown away, a burned item only costs.
BotPlayer::Choice BotPlayer::RescueBurning(const KitchenSight& k) {
  for (const SeenStove& s : k.stoves) {
    if (Forgotten(s.stove.get())) continue;
    for (const SeenItem& it : s.items) {
      if (it.status != "cooked" || !it.burning || it.ring < kRescueAt) continue;
      for (const SeenPlate& p : k.plates)
        if (p.name == it.preReq) {
          if (p.ready) return TapOn(&it.item->gameObject());
          break;  // the first plate of that name takes it, and that one is on its way out
        }
    }
  }
  return std::nullopt;
}

// Each open order gets a plate: the one furthest along its recipe, else an empty one.
void BotPlayer::GivePlates(const KitchenSight& k, Orders& o) {
  for (size_t d = 0; d < o.demand.size(); ++d) {
    auto chain = book_.Chain(o.demand[d]);
    if (chain.empty()) continue;
    int best = -3;
    size_t bestPlate = 0;
    for (size_t i = 0; i < k.plates.size(); ++i) {
      const SeenPlate& p = k.plates[i];
      if (o.plateUsed[i] || !p.ready) continue;
      const int at = RecipeBook::PositionOf(chain, p.name);
      if (at < -1 || at + 1 >= static_cast<int>(chain.size())) continue;
      if (at > best) {
        best = at;
        bestPlate = i;
      }
    }
    if (best < -1) continue;
    o.plateUsed[bestPlate] = true;
    o.jobs.push_back({std::move(chain), best, bestPlate});
  }
}

// The next recipe step of each order's plate: a cooked item onto it, a stove started, a bin's
// or a side machine's part added.
BotPlayer::Choice BotPlayer::WorkOnPlates(const KitchenSight& k, const Orders& o,
                                          std::vector<StoveStock>& stock) {
  const double now = world_.time().time;
  for (const Job& job : o.jobs) {
    const RecipeStep& next = *job.chain[job.at + 1];
    switch (next.kind) {
      case RecipeStep::Kind::Stove: {
        StoveStock* st = StockOf(stock, next.stove.get());
        const SeenStove* seen = k.Stove(next.stove.get());
        if (!st || !seen) break;
        if (!Forgotten(next.stove.get())) {
          // The cooked item nearest to burning goes onto the plate.
          const SeenItem* ready = nullptr;
          for (const SeenItem& it : seen->items)
            if (it.status == "cooked" && it.preReq == next.needs &&
                (!ready || it.ring > ready->ring))
              ready = &it;
          if (ready) {
            if (Chance(profile_.forgetChance)) {
              forgets_.push_back(
                  {next.stove.get(), now + Uniform(profile_.forgetMin, profile_.forgetMax)});
            } else {
              return TapOn(&ready->item->gameObject());
            }
          }
        }
        if (st->items > 0) {
          --st->items;  // one already on its way for this plate
          break;
        }
        if (st->free > 0) return TapOn(next.tap.get());
        break;
      }
      case RecipeStep::Kind::Bin:
        if (!LandsWell(k, next)) break;
        if (Chance(profile_.wrongChance) && !book_.bins.empty()) {
          auto& bin =
              book_.bins[std::uniform_int_distribution<size_t>(0, book_.bins.size() - 1)(rng_)];
          if (bin) return TapOn(&bin->gameObject());
        }
        return TapOn(next.tap.get());
      case RecipeStep::Kind::SideToPlate: {
        const SeenMachine* m = k.Machine(next.machine.get());
        if (!m) break;
        if (m->filled > 0) {
          if (LandsWell(k, next)) return TapOn(next.tap.get());
        } else if (dynamic_cast<TapSideOrder*>(next.machine.get()) && !m->running &&
                   m->unlocked > 0) {
          return TapOn(&next.machine->gameObject());
        }
        break;
      }
    }
  }
  return std::nullopt;
}

// So the item is cooked when its plate is ready for it, but never so early that it waits long
// enough to burn.
BotPlayer::Choice BotPlayer::StartStovesEarly(const Orders& o, std::vector<StoveStock>& stock,
                                              int lookahead) {
  for (const Job& job : o.jobs) {
    for (int j = job.at + 2; j <= job.at + lookahead && j < (int)job.chain.size(); ++j) {
      const RecipeStep& later = *job.chain[j];
      if (later.kind != RecipeStep::Kind::Stove) continue;
      StoveStock* st = StockOf(stock, later.stove.get());
      if (!st) continue;
      if (st->items > 0) {
        --st->items;
        continue;
      }
      if (st->free > 0) return TapOn(later.tap.get());
    }
  }
  return std::nullopt;
}

BotPlayer::Choice BotPlayer::MakeDrinks(const KitchenSight& k, const Orders& o) {
  for (int32_t code : o.demand) {
    if (!book_.Chain(code).empty()) continue;
    DirectMachine* m = book_.DirectFor(code);
    if (!m) {
      // Not seen yet what a tap machine makes: try the one that has not shown its drink.
      for (DirectMachine& d : book_.direct)
        if (d.code < 0 && d.tapToMake) m = &d;
    }
    if (!m || !m->tapToMake) continue;
    const SeenMachine* seen = k.Machine(m->machine.get());
    if (seen && seen->filled == 0 && !seen->running && seen->unlocked > 0)
      return TapOn(&m->machine->gameObject());
  }
  return std::nullopt;
}

BotPlayer::Choice BotPlayer::TrashUnwanted(const KitchenSight& k, const Orders& o, bool mayTrash) {
  if (!mayTrash || o.jobs.size() >= o.demand.size()) return std::nullopt;
  for (size_t i = 0; i < k.plates.size(); ++i) {
    const SeenPlate& p = k.plates[i];
    if (o.plateUsed[i] || !p.ready || p.name == "empty") continue;
    if (std::find(o.demand.begin(), o.demand.end(), p.code) != o.demand.end()) continue;
    if (Awaited(k, p)) continue;  // its stove item goes onto it first, then it goes
    return TapOn(&p.plate->gameObject(), /*twice=*/true);
  }
  return std::nullopt;
}

std::string BotPlayer::ScriptText() const {
  std::string out = "{\"taps\": [\n";
  char line[160];
  for (size_t i = 0; i < inputs_.size(); ++i) {
    const ScriptedInput& in = inputs_[i];
    std::snprintf(line, sizeof line,
                  "  {\"frame\": %lld, \"action\": \"%s\", \"screen\": [%.9g, %.9g]}%s\n",
                  static_cast<long long>(in.frame),
                  in.action == ScriptedInput::Action::Press ? "press" : "release",
                  static_cast<double>(in.position.x), static_cast<double>(in.position.y),
                  i + 1 < inputs_.size() ? "," : "");
    out += line;
  }
  out += "]}\n";
  return out;
}

}  // namespace ks::sim
