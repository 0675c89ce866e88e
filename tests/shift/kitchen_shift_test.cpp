// A whole tier of each restaurant, played by taps on the bins, stoves, plates and side machines
// from the first customer to the judgement, with the result read back from the save file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/save_store.h"
#include "game/tutorial_manager.h"
#include "kitchen_fixture.h"
#include "meta/shift_launcher.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/base/files.h"
#include "platform/presentation/camera.h"
#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/customer_holder_info.h"
#include "shift/ingredient.h"
#include "shift/order_serving.h"
#include "shift/side_order.h"
#include "shift/timer_controller.h"
#include "shift/tray.h"
#include "shift/ui_handler_gp.h"
#include "shift_fixture.h"

namespace ks::test {
namespace {

/// One step of a recipe: tap a bin, cook on a stove and plate, or send a side item to the plate.
struct Step {
  enum Kind { Bin, Stove, SideToPlate } kind;
  std::string station;  ///< the bin, the stove or the side machine
  std::string target;   ///< stove: its bin; side: the tap area that sends to a plate
};

/// A drink served straight from its machine.
struct Drink {
  std::string machine;
  std::string serveArea;
};

struct ShiftCase {
  const char* label;
  const char* scene;
  int store;
  int level;
  int tier;  ///< tiers won before this shift
  std::map<int, std::vector<Step>> recipes;
  std::map<int, Drink> drinks;
};

Step B(const char* bin) {
  return {Step::Bin, bin, ""};
}
Step S(const char* stove) {
  return {Step::Stove, stove, std::string(stove) + "Bin"};
}
Step P(const char* machine, const char* area) {
  return {Step::SideToPlate, machine, area};
}

const std::vector<ShiftCase>& Cases() {
  static const std::vector<ShiftCase> cases = {
      {"Donuts",
       "DonutGP",
       1,
       1,
       0,
       {{102, {S("Fryer"), B("GlazeBin")}},
        {103, {S("Fryer"), B("GlazeBin"), B("SprinklesBin")}},
        {104, {S("Fryer"), B("CreamBin")}},
        {105, {S("Fryer"), B("CreamBin"), B("ChocolateBin")}}},
       {{201, {"CoffeeMachine", "CoffeeServe"}}}},
      {"Burgers",
       "BurgerGP",
       2,
       11,
       1,
       {{301, {B("BunsBin"), S("Grill")}},
        {302, {B("BunsBin"), S("Grill"), B("CheeseSlicesBin")}},
        {303, {B("BunsBin"), S("Grill"), B("CheeseSlicesBin"), B("LettuceLeavesBin")}},
        {304, {B("BunsBin"), S("Grill"), P("FriesMachine", "FriesToPlate")}}},
       {{401, {"SodaMachine", "SodaServe"}}}},
      {"Breakfast",
       "BreakfastGP",
       3,
       41,
       1,
       {{502, {S("Griddle"), B("SyrupBin")}},
        {503, {S("Griddle"), B("SyrupBin"), B("ButterBin")}},
        {512, {S("EggPan"), S("BaconSkillet")}},
        {513, {S("EggPan"), S("BaconSkillet"), B("ToastBin")}}},
       {{601, {"JuiceMachine", "JuiceServe"}}}},
      {"Steaks",
       "SteakGP",
       4,
       76,
       0,
       {{702, {S("CharGrill"), B("PepperMillBin")}},
        {703, {S("CharGrill"), B("PepperMillBin"), S("PotatoOven")}},
        {704, {S("CharGrill"), B("PepperMillBin"), S("PotatoOven"), B("GravyBin")}},
        {705, {S("CharGrill"), S("MushroomPan")}}},
       {{801, {"WineMachine", "WineServe"}}}},
  };
  return cases;
}

class KitchenShift : public KitchenTest, public ::testing::WithParamInterface<ShiftCase> {
 protected:
  /// The open orders of the seated customers, in serving priority.
  std::vector<int> OpenOrders() {
    std::vector<int> codes;
    CustomerController* cc = CustomerController::instance.get();
    if (!cc) return codes;
    auto list = cc->GetSortedCustomerList(LevelManager::Instance->likes);
    for (auto& c : list) {
      if (!c || c->isLeaving) continue;
      for (auto& slot : c->OrderedProductHolders) {
        if (!slot || !slot->gameObject().activeInHierarchy() || !slot->product) continue;
        if (auto* o = slot->product->GetComponent<OrderedProduct>()) codes.push_back(o->orderCode);
      }
    }
    return codes;
  }

  CookingIngredient* OnStove(const std::string& stove) {
    auto* tray = Get<CookingTray>(stove);
    for (auto& h : tray->holders)
      if (h && h->isOccupied)
        if (auto* c = h->gameObject().GetComponentInChildren<CookingIngredient>()) return c;
    return nullptr;
  }

  HolderInfo* FilledHolder(const std::string& machine) {
    for (auto& h : Get<SideOrder>(machine)->holders)
      if (h && h->isOccupied && h->gameObject().activeInHierarchy()) return h.get();
    return nullptr;
  }

  /// One decision of the player; false while it waits for something (a stove, a machine).
  void Act(const ShiftCase& c) {
    const std::vector<int> open = OpenOrders();
    // Drinks go straight from the machine to whoever ordered one.
    for (auto& [code, drink] : c.drinks) {
      if (std::find(open.begin(), open.end(), code) == open.end()) continue;
      if (FilledHolder(drink.machine)) {
        tw_.Tap(Find(drink.serveArea));
        return;
      }
      auto* timer = Get<TimerForProcessing>(drink.machine + "/Timer");
      if (dynamic_cast<TapSideOrder*>(Get<SideOrder>(drink.machine)) && !timer->isTimerStarted)
        tw_.Tap(Find(drink.machine));
    }
    HolderInfo* plate = Holder("Plates/Plate1");
    if (dish_ == 0) {
      if (plate->isOccupied) {  // a dish nobody wants any more: to the bin
        Press(&plate->gameObject());
        Press(&plate->gameObject());
        return;
      }
      for (int code : open)
        if (c.recipes.count(code)) {
          dish_ = code;
          step_ = 0;
          break;
        }
      if (dish_ == 0) return;
    }
    const auto& steps = c.recipes.at(dish_);
    if (step_ == steps.size()) {
      Press(&plate->gameObject());
      if (plate->c_id != dish_ || !plate->isOccupied) {
        dish_ = 0;
      } else if (std::find(open.begin(), open.end(), dish_) == open.end()) {
        dish_ = 0;  // its customer left; the next decision throws it away
      }
      tw_.Seconds(0.7);  // the flight, and the double-tap window
      return;
    }
    const Step& s = steps[step_];
    switch (s.kind) {
      case Step::Bin:
        tw_.Tap(Find(s.station));
        ++step_;
        break;
      case Step::Stove: {
        CookingIngredient* item = OnStove(s.station);
        if (!item) {
          tw_.Tap(Find(s.target));
        } else if (item->status == "cooked") {
          tw_.Tap(&item->gameObject());
          ++step_;
        } else if (item->status == "burned") {
          tw_.Tap(&item->gameObject());
        }
        break;
      }
      case Step::SideToPlate:
        if (FilledHolder(s.station)) {
          tw_.Tap(Find(s.target));
          ++step_;
        } else if (!Get<TimerForProcessing>(s.station + "/Timer")->isTimerStarted) {
          tw_.Tap(Find(s.station));
        }
        break;
    }
  }

  /// Plays until the shift is judged (at most six minutes).
  void PlayToJudgement(const ShiftCase& c, const FakeHud& hud) {
    for (int frame = 0; frame < 60 * 60 * 6 && hud.popups.empty(); ++frame) {
      Act(c);
      tw_.Frames(1);
    }
  }

  int dish_ = 0;
  size_t step_ = 0;
};

TEST_P(KitchenShift, PlaysATierToAJudgedWin) {
  const ShiftCase& c = GetParam();
  auto hud = std::make_shared<FakeHud>();
  GameServices::Of(world()).hud.Provide(hud);
  country().SetCurrentLevelNo(c.level);
  country().LevelById(c.level)->SetCurrentTierLevel(c.tier);
  const int coinsBefore = country().coins;

  std::string scene, error;
  ASSERT_TRUE(PrimeShift(world(), c.level, -1, scene, error)) << error;
  ASSERT_EQ(scene, c.scene);
  LevelManager* lm = LevelManager::Instance.get();
  lm->isInstaCook = true;              // the pre-shift boost: every stove cooks at once
  TutorialManager::lessonsOff = true;  // a player who has had the lesson
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(c.scene, c.store));
  // The kitchen's own HUD counts customers off a customer-count tier as they come in; the
  // result popups it would open are watched here instead.
  ASSERT_NE(world().FindObjectOfType<UIHandlerGP>(), nullptr) << "the kitchen has no HUD";
  GameServices::Of(world()).hud.Provide(hud);

  int served = 0;
  auto dishes = OrderServing::OnComboExecute.Subscribe([&] { ++served; });
  PlayToJudgement(c, *hud);
  ASSERT_FALSE(hud->popups.empty()) << "the shift was never judged";
  EXPECT_EQ(hud->popups.front(), ShiftPopup::LevelSuccess) << "served " << served;
  EXPECT_GT(served, 3);

  // The save file on disk holds the won tier and the coins.
  auto text = files::ReadAll(dm_->WritePath());
  ASSERT_TRUE(text);
  Data saved;
  ASSERT_TRUE(LoadGameDataAsset(files::Join(ContentFolder(), kGameDataAssetPath), saved, &error))
      << error;
  SaveStore::SetCurrent(nullptr);
  auto read = ReadSaveText(saved, *text, "GameData.dat");
  SaveStore::SetCurrent(dm_);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(saved.CurrentCountry()->LevelById(c.level)->currentTierLevel, c.tier + 1);
  EXPECT_GT(saved.CurrentCountry()->coins, coinsBefore);
}

// The kitchen's own sound player plays its restaurant's music and the sounds of the shift as
// it goes: orders, cooking, cooked, coins and the result.
TEST_P(KitchenShift, TheShiftIsHeardFromMusicToResult) {
  const ShiftCase& c = GetParam();
  auto hud = std::make_shared<FakeHud>();
  country().SetCurrentLevelNo(c.level);
  country().LevelById(c.level)->SetCurrentTierLevel(c.tier);
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(world(), c.level, -1, scene, error)) << error;
  LevelManager::Instance->isInstaCook = true;
  TutorialManager::lessonsOff = true;  // a player who has had the lesson
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(c.scene, c.store));
  GameServices::Of(world()).hud.Provide(hud);
  HeadlessAudio* audio = HeadlessAudioOf(world());
  ASSERT_NE(audio, nullptr);
  const std::string music = std::string(c.label) == "Donuts"      ? "DonutMusic"
                            : std::string(c.label) == "Burgers"   ? "BurgerMusic"
                            : std::string(c.label) == "Breakfast" ? "BreakfastMusic"
                                                                  : "SteakMusic";
  EXPECT_TRUE(audio->IsClipPlaying(music));
  EXPECT_EQ(audio->VolumeOf(music), 1) << "the first start's volumes";
  PlayToJudgement(c, *hud);
  ASSERT_FALSE(hud->popups.empty()) << "the shift was never judged";
  for (const char* clip : {"OrderAppears", "Cooking", "Done", "CoinsCollect", "LevelComplete"})
    EXPECT_GT(audio->PlayCount(clip), 0u) << clip;
}

// A seated customer's tip floats up from where the player sees the customer, inside the view.
TEST_P(KitchenShift, TipTextRisesFromTheCustomerOnScreen) {
  const ShiftCase& c = GetParam();
  country().SetCurrentLevelNo(c.level);
  country().LevelById(c.level)->SetCurrentTierLevel(c.tier);
  std::string scene, error;
  ASSERT_TRUE(PrimeShift(world(), c.level, -1, scene, error)) << error;
  ASSERT_NO_FATAL_FAILURE(OpenKitchen(c.scene, c.store));
  CustomerController* cc = CustomerController::instance.get();
  ASSERT_NE(cc, nullptr);
  Customer* guest = nullptr;
  for (int frame = 0; frame < 60 * 20 && !guest; ++frame) {
    tw_.Frames(1);
    for (auto& ref : cc->CustomersInsideList)
      if (ref && ref->isOnSeat) guest = ref.get();
  }
  ASSERT_NE(guest, nullptr) << "nobody sat down";
  Camera* cam = Camera::Main(world());
  ASSERT_NE(cam, nullptr);
  const Vec3 seen = cam->WorldToScreenPoint(guest->transform().position());
  const Vec2 screen = Display::Of(world()).size();

  cc->GenerateTip(guest->transform().position(), 3);
  auto texts = world().FindObjectsOfType<TextMeshController>();
  ASSERT_EQ(texts.size(), 1u);
  Ref<GameObject> tip = &texts[0]->gameObject();
  // Under the screen canvas, world positions are screen pixels.
  auto onScreen = [&](Vec3 p) {
    return p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y;
  };
  tw_.Frames(1);
  const Vec3 start = tip->transform().position();
  EXPECT_NEAR(start.x, seen.x, 1.0f);
  EXPECT_NEAR(start.y, seen.y, 0.03f * screen.y) << "starts at the customer";
  EXPECT_TRUE(onScreen(start)) << start.x << ", " << start.y;
  tw_.Seconds(1.0);
  ASSERT_TRUE(tip) << "still floating after a second";
  const Vec3 later = tip->transform().position();
  EXPECT_GT(later.y - start.y, 0.05f * screen.y) << "rises visibly";
  EXPECT_NEAR(later.x, start.x, 1.0f);
  EXPECT_TRUE(onScreen(later)) << later.x << ", " << later.y;
}

INSTANTIATE_TEST_SUITE_P(FourKitchens, KitchenShift, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace ks::test
