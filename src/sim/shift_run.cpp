#include "sim/shift_run.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "game/tiers.h"
#include "game/tutorial_manager.h"
#include "meta/shift_launcher.h"
#include "meta/store_item_info.h"
#include "meta/store_manager.h"
#include "platform/backends/headless/script_player.h"
#include "platform/base/content_folder.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/prefs.h"
#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "shift/customer.h"
#include "shift/customer_order_data.h"
#include "shift/game_manager.h"
#include "shift/ingredient.h"
#include "shift/level_manager.h"
#include "shift/order_serving.h"
#include "shift/shift_content_check.h"
#include "shift/side_order.h"
#include "shift/tray.h"
#include "sim/bot_player.h"

namespace ks::sim {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// What a won tier pays in the model: its coins goal, or its level's coins goal.
int TierPay(const LevelPin& pin, size_t tier, int fallback) {
  // With tiers of 200 coins and 12 dishes, both pay 200: the first by its own goal, the second by
  // the level's first coins tier. The fallback counts when the level has no coins tier at all.
  const Tiers& t = pin.tiers[tier];
  if (t.coins) return t.goal;
  for (const Tiers& other : pin.tiers)
    if (other.coins) return other.goal;
  return fallback;
}

// The enum's value doubles as the store id, which BuyCheapest counts from 1, so the enum and the
// store's list must keep the same order.
int StoreOf(Kitchen k) {
  return static_cast<int>(k);
}

// Buys the cheapest upgrade of restaurant `store` open at `level` while the coins last; the
// purchases go through the store's own upgrade path. Returns the coins left.
int BuyCheapest(StoreManager* store, int storeId, int level, int coins, int& bought) {
  if (!store || storeId < 1 || storeId > static_cast<int>(store->StoreItemm.size())) return coins;
  Data::WorldProgress::Country* country = CurrentCountryData();
  if (!country) return coins;
  // OnUpgrade takes no arguments, so the restaurant and the purse are put in the shared state
  // before it is called.
  MyConstants::StoreId = storeId;
  country->SetCoins(coins);
  // The choice is made afresh each round because a purchase changes that item's next price. With
  // 100 coins and items at 30 and 50, the 30 goes first; if that item then costs 60, the 50
  // follows, and the 20 left buy nothing more.
  for (;;) {
    StoreItemInfo* cheapest = nullptr;
    int price = 0;
    for (auto& ref : store->StoreItemm[static_cast<size_t>(storeId - 1)].StoreItems) {
      StoreItemInfo* item = ref.get();
      if (!item || item->UnlockInLevel() > level) continue;
      const int at = item->CurrentUpgradeLevel();
      // The top entry of a table is the level reached last: nothing more to buy.
      if (at < 0 || at + 1 >= static_cast<int>(item->upgrade.size())) continue;
      // The entry of the level held now carries the price of leaving it. A table of three entries
      // therefore sells twice, at levels 0 and 1.
      const int cost = item->upgrade[static_cast<size_t>(at)].cost;
      if (!cheapest || cost < price) {
        cheapest = item;
        price = cost;
      }
    }
    // A refused upgrade must end the loop too, or the same item would be picked again without end.
    if (!cheapest || price > country->Coins() || !cheapest->OnUpgrade()) break;
    ++bought;
  }
  return country->Coins();
}

// A whole-number field of a component of a template's root.
int TemplateInt(const std::string& contentDir, const std::string& templateName,
                const char* component, const char* field) {
  auto doc = content_walk::Document::Open(contentDir, "templates/" + templateName + ".json");
  if (!doc) return -1;
  for (const content_walk::Object& root : doc->Roots())
    if (auto c = root.FindComponent(component)) return static_cast<int>(c->fields[field].Int(-1));
  return -1;
}

// Content errors of one tier that the open kitchen shows: orders of dishes none of its
// unlocked stations can make, and a dish goal above the dishes its customers order.
void CheckTier(World& world, const ShiftSetup& s, const LevelPin& pin, ShiftOutcome& out) {
  const SubLevels* tier =
      CustomerOrderData::Instance ? CustomerOrderData::Instance->Tier(s.level, s.tier) : nullptr;
  if (!tier) return;
  RecipeBook book;
  book.Read(world);
  const KitchenSight sight = KitchenSight::Look(world, book);
  const std::string where = std::string("content/") + std::string(CustomerOrderData::kDefaultFile) +
                            ": level " + std::to_string(s.level) + " tier " +
                            std::to_string(s.tier + 1);
  // Bins have no holders to unlock and count as open; stoves and machines need at least one
  // unlocked holder.
  auto stationOpen = [&](const RecipeStep& step) {
    if (step.kind == RecipeStep::Kind::Stove) {
      const SeenStove* st = sight.Stove(step.stove.get());
      return st && st->unlocked > 0;
    }
    if (step.kind == RecipeStep::Kind::SideToPlate) {
      const SeenMachine* m = sight.Machine(step.machine.get());
      return m && m->unlocked > 0;
    }
    return true;
  };
  std::vector<int> seen;
  for (size_t c = 0; c < tier->customerCount.size(); ++c) {
    const auto& orders = tier->customerCount[c].order;
    for (size_t o = 0; o < orders.size(); ++o) {
      const std::string name = orders[o].item.name;
      const int code = TemplateInt(s.contentDir, name, "OrderedProduct", "orderCode");
      // Each dish code is checked once, so an error names the first customer and order that ask
      // for it.
      if (std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
      seen.push_back(code);
      const std::string field = where + " customer " + std::to_string(c + 1) + " order " +
                                std::to_string(o + 1) + ": field 'item': ";
      auto chain = book.Chain(code);
      std::string closed;
      // No chain means the dish is not built up on a plate, so the machines that serve straight
      // from their holders are tried before it is reported.
      if (chain.empty()) {
        bool machine = false;
        for (const DirectMachine& d : book.direct) {
          const SeenMachine* m = sight.Machine(d.machine.get());
          // A locked machine has never shown its drink: its template says which it is.
          const int makes = d.code >= 0 ? d.code
                                        : TemplateInt(s.contentDir, d.machine->productToIns.name,
                                                      "SideIngredient", "cumulativeID");
          if (!m || makes != code) continue;
          machine = true;
          if (m->unlocked == 0) closed = d.machine->gameObject().name;
        }
        if (!machine) {
          out.contentErrors.push_back(field + "no station of " +
                                      std::string(KitchenSceneName(pin.kitchen)) + " makes '" +
                                      name + "'");
          continue;
        }
      }
      for (const RecipeStep* step : chain)
        if (!stationOpen(*step)) closed = step->station;
      if (!closed.empty())
        out.contentErrors.push_back(field + "'" + name + "' needs " + closed +
                                    ", which is still locked at level " + std::to_string(s.level));
    }
  }
  const Tiers& t = pin.tiers[static_cast<size_t>(s.tier)];
  if (t.dish && t.type == Tiers::Type::Customer && !tier->customerCount.empty()) {
    // Customers come in rotation through the tier's order lists.
    int dishes = 0;
    // Order lists of 1, 2 and 1 dishes with a countDown of 5 give 1 + 2 + 1 + 1 + 2 = 7 dishes, so
    // a goal of 8 is reported and a goal of 7 is not.
    for (int i = 0; i < t.countDown; ++i)
      dishes += static_cast<int>(
          tier->customerCount[static_cast<size_t>(i) % tier->customerCount.size()].order.size());
    if (dishes < t.goal)
      out.contentErrors.push_back("content/" + std::string(LevelPinTable::kFile) + ": level " +
                                  std::to_string(s.level) + " tier " + std::to_string(s.tier + 1) +
                                  ": field 'countDown': " + std::to_string(t.countDown) +
                                  " customers order " + std::to_string(dishes) +
                                  " dishes, fewer than the goal of " + std::to_string(t.goal));
  }
}

}  // namespace

// Assumes every earlier tier was won once. Starting with 50 coins, a level 1 paying 100, 150 and
// 200 and a level 2 whose first tier pays 120, level 2 tier 1 gives 50 + 450 + 120 = 620 when
// nothing is bought. If the pin table fails to load, startCoins comes back unchanged.
int ModelledBudget(const std::string& contentDir, int level, int tier, int startCoins,
                   const std::function<int(int, int, int)>& buy) {
  std::string error;
  auto pins = LevelPinTable::Load(contentDir, error);
  if (!pins) return startCoins;
  int coins = startCoins;
  for (int l = 1; l <= level; ++l) {
    const LevelPin* pin = pins->Find(l);
    if (!pin) break;
    // A player can buy nothing before the map opens the store; coins earned until then wait.
    if (buy && l >= StoreManager::kOpensAtLevel) coins = buy(StoreOf(pin->kitchen), l, coins);
    // Earlier levels count in full, the asked level just up to its tier. The clamp keeps a
    // negative tier from turning into a huge unsigned count.
    const size_t tiers = l == level ? static_cast<size_t>(std::max(0, tier)) : pin->tiers.size();
    for (size_t t = 0; t < tiers && t < pin->tiers.size(); ++t)
      coins += TierPay(*pin, t, startCoins);
  }
  // The loop buys on entering a level, before that level's tiers pay, so the coins from the tiers
  // just won need one more visit to the store.
  if (buy && level >= StoreManager::kOpensAtLevel)
    if (const LevelPin* pin = pins->Find(level)) coins = buy(StoreOf(pin->kitchen), level, coins);
  return coins;
}

namespace {

// The progress owner with the save a player of this level and tier would have: the level
// reached, no boosts unless asked for, the upgrades the modelled budget buys. False with
// `out.error` when the game data has no country.
bool SetUpProgress(World& world, const ShiftSetup& s, ShiftOutcome& out) {
  GameObject* boot = world.CreateObject("DataManager");
  auto* dm = boot->AddComponent<DataManager>();
  world.KeepAlive(boot);
  Data::WorldProgress::Country* country = dm->data.CurrentCountry();
  if (!country) {
    out.error = "no country in the game data";
    return false;
  }
  if (!s.useBoosts) {
    auto& stats = dm->data.myUserStats;
    // Nothing owned: no pre-shift toggle, and no offer to rescue a lost shift.
    for (size_t k = 0; k < kBoostKindCount; ++k)
      if (static_cast<BoostKind>(k) != BoostKind::CupCake)
        stats.SetBoostCount(static_cast<BoostKind>(k), 0);
  }
  country->SetCurrentLevelNo(s.level);
  if (auto* l = country->LevelById(s.level)) l->SetCurrentTierLevel(s.tier);

  // The upgrades a player would own by now, bought in the store as a player buys them.
  StoreManager* store = nullptr;
  if (GameObject* g = Instantiate(world, std::string_view("UpgradeStore")))
    store = g->GetComponent<StoreManager>();
  world.Step(kStep);
  if (s.upgrades && store) {
    const int start = country->Coins();
    out.budget = ModelledBudget(s.contentDir, s.level, s.tier, start, nullptr);
    ModelledBudget(s.contentDir, s.level, s.tier, start, [&](int storeId, int level, int coins) {
      country->SetCurrentLevelNo(level);
      const int left = BuyCheapest(store, storeId, level, coins, out.upgrades);
      country->SetCurrentLevelNo(s.level);
      return left;
    });
  }
  return true;
}

// The shift primed as a pin tap primes it and its kitchen loaded, with the lessons off. False
// with `out.error` when either fails.
bool OpenKitchen(World& world, const ShiftSetup& s, ShiftOutcome& out) {
  std::string scene, error;
  if (!PrimeShift(world, s.level, s.tier, scene, error)) {
    out.error = error;
    return false;
  }
  LevelManager* lm = LevelManager::Instance.get();
  if (!s.useBoosts && lm) {
    lm->isInstaCook = lm->isPriceDoubler = lm->isBurnProofer = lm->isWaiter = lm->isEasyCombo =
        false;
  }
  if (!world.LoadScene(scene) || !world.LastSceneError().empty()) {
    out.error = "scene " + scene + ": " + world.LastSceneError();
    return false;
  }
  // The bots play as players who have had their lessons: the scene's tutorials are switched
  // off before the shift starts one (the lessons are played through in their own tests).
  for (TutorialManager* tutorials : world.FindObjectsOfType<TutorialManager>())
    tutorials->SetEnabled(false);
  return true;
}

// The items that burned and the customers who left with an order open, each counted once.
struct ShiftLosses {
  std::vector<Ref<CookingIngredient>> burnt;
  std::vector<Ref<Customer>> gone;

  void Look(World& world, const ShiftSetup& s) {
    for (CookingIngredient* item : world.FindObjectsOfType<CookingIngredient>()) {
      if (item->status != "burned") continue;
      if (std::none_of(burnt.begin(), burnt.end(), [&](auto& r) { return r.get() == item; }))
        burnt.emplace_back(item);
    }
    for (Customer* c : world.FindObjectsOfType<Customer>()) {
      if (!c->isLeaving || c->orderCount <= 0) continue;
      if (std::none_of(gone.begin(), gone.end(), [&](auto& r) { return r.get() == c; })) {
        gone.emplace_back(c);
        if (s.account) s.account("a customer left without a full order");
      }
    }
  }
};

// Plays the shift with the bot (or the replayed taps) until it is judged or time runs out, then
// lets the judgement's writes and popups settle.
void PlayUntilJudged(World& world, const ShiftSetup& s, BotPlayer& bot, ScriptPlayer* replay,
                     ShiftLosses& losses, ShiftOutcome& out) {
  const int64_t maxFrames = static_cast<int64_t>(s.maxSeconds / kStep);
  for (int64_t f = 0; f < maxFrames; ++f) {
    if (replay)
      replay->BeforeFrame();
    else
      bot.BeforeFrame();
    world.Step(kStep);
    if (s.onFrame) s.onFrame(world);
    if (f % 6 == 0 || GameManager::isGameFinishOrPause) losses.Look(world, s);
    if (GameManager::isGameFinishOrPause) {
      out.judged = true;
      break;
    }
  }
  // Let the judgement's writes and popups settle, as the player sees the result.
  for (int i = 0; i < 30; ++i) {
    world.Step(kStep);
    if (s.onFrame) s.onFrame(world);
  }
}

// The figures of the played shift.
void ReadOutcome(World& world, const ShiftSetup& s, const BotPlayer& bot, const ShiftLosses& losses,
                 bool won, ShiftOutcome& out) {
  LevelManager* lm = LevelManager::Instance.get();
  out.won = won;
  out.burnt = static_cast<int>(losses.burnt.size());
  out.lost = static_cast<int>(losses.gone.size());
  out.actions = bot.Actions();
  out.seconds = world.time().time;
  if (lm) {
    out.coins = lm->temporaryCoins;
    out.reached =
        lm->target > 0
            ? std::min(1.0, static_cast<double>(lm->CheckEarnedAccToTargetType()) / lm->target)
            : 1.0;
  }
  out.tapScript = bot.ScriptText();
  if (s.account)
    s.account(std::string(out.won ? "won" : (out.judged ? "lost" : "not judged")) + ": coins " +
              std::to_string(out.coins) + ", plates " + std::to_string(out.served) +
              ", customers lost " + std::to_string(out.lost));
}

}  // namespace

ShiftOutcome RunShift(const ShiftSetup& s) {
  ShiftOutcome out;
  auto profile = BotProfile::Named(s.profile);
  if (!profile) {
    out.error = "no bot profile '" + s.profile + "'";
    return out;
  }
  profile->useBoosts = s.useBoosts;
  // The content folder goes back as it was when the shift is over.
  struct ContentBack {
    std::string previous = content_folder::Current();
    ~ContentBack() { content_folder::SetCurrent(previous); }
  } contentBack;
  content_folder::SetCurrent(s.contentDir);
  MyConstants::ResetRuntimeState();
  GameManager::isGameFinishOrPause = false;
  RegisterShiftContentChecks();

  files::SetCurrentDataFolders(files::ResolveDataFolders(s.dataDir));
  const auto& folders = files::CurrentDataFolders();
  files::MakeFolders(folders.persistentData);
  files::MakeFolders(folders.applicationData);
  // The preferences go back to what they were when the shift is over, whatever the way out.
  struct PrefsBack {
    std::unique_ptr<Prefs> previous;
    ~PrefsBack() { Prefs::SetCurrent(std::move(previous)); }
  } prefsBack{Prefs::SetCurrent(Prefs::Open(folders.config))};

  std::string error;
  auto tables = PresentationContent::Load(s.contentDir, error);
  if (!tables) {
    out.error = error;
    return out;
  }
  auto pins = LevelPinTable::Load(s.contentDir, error);
  const LevelPin* pin = pins ? pins->Find(s.level) : nullptr;
  if (!pin || s.tier < 0 || s.tier >= static_cast<int>(pin->tiers.size())) {
    out.error = pins ? "no level " + std::to_string(s.level) + " tier " + std::to_string(s.tier + 1)
                     : error;
    return out;
  }

  {
    World world(s.seed);
    // A fixed wall clock: the save file's time stamps are the same on every run of a seed.
    world.SetUtcClock(std::make_shared<ManualUtcClock>());
    world.SetSceneSource(std::make_shared<ContentSceneSource>(s.contentDir));
    world.SetService(tables);
    presentation::Install(world);
    if (s.onWorld) s.onWorld(world);
    // The caller's hook sees the world before it goes, however the shift ends.
    struct Done {
      const ShiftSetup& s;
      World& world;
      ~Done() {
        if (s.onDone) s.onDone(world);
      }
    } done{s, world};
    if (!SetUpProgress(world, s, out) || !OpenKitchen(world, s, out)) return out;

    bool won = false;
    auto onWon = LevelManager::OnLevelComplete.Subscribe([&](bool w) { won = won || w; });
    auto onServed = OrderServing::OnComboExecute.Subscribe([&] {
      ++out.served;
      if (s.account && LevelManager::Instance)
        s.account("served a plate (" + std::to_string(out.served) + "), coins " +
                  std::to_string(LevelManager::Instance->temporaryCoins));
    });

    BotPlayer bot(world, *profile, s.seed);
    std::optional<ScriptPlayer> replay;
    if (!s.replayScript.empty()) {
      auto script = TapScript::Parse(s.replayScript, "replayed run", error);
      if (!script) {
        out.error = error;
        return out;
      }
      replay.emplace(world, std::move(*script));
    }
    ShiftLosses losses;
    world.Step(kStep);  // the scene's first frame: GameManager starts the shift
    if (s.checkContent) CheckTier(world, s, *pin, out);
    PlayUntilJudged(world, s, bot, replay ? &*replay : nullptr, losses, out);
    ReadOutcome(world, s, bot, losses, won, out);
  }
  return out;
}

}  // namespace ks::sim
