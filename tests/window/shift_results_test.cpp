// The result popups of a shift in the window, played with real SDL mouse clicks: what a won or
// lost shift says (the level's shift and its stars, the combo only when there was one), the
// multiplier wheel's controls going as they stop mattering, the whole chef, and another shift
// at once (Next after a win, Retry after a loss, with what a retry costs).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "data/boost_kind.h"
#include "data/data_manager.h"
#include "data/my_constants.h"
#include "game/services.h"
#include "game/tutorial_manager.h"
#include "meta/shift_launcher.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/ui.h"
#include "shift/customer_controller.h"
#include "shift/customer_order_data.h"
#include "shift/game_manager.h"
#include "shift/level_manager.h"
#include "shift/reward_arrow_rotation.h"
#include "shift/shift_events.h"
#include "shift/ui_handler_gp.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

constexpr const char* kWin = "KitchenHUD/LevelSuccessLayer/LevelSuccessPopup";
constexpr const char* kFail = "KitchenHUD/LevelFailLayer/LevelFailPopup";

/// The ad network: a rewarded video is always watched to its end.
struct WatchedVideos : AdService {
  int videos = 0;
  void ShowRewardedVideo(std::function<void()> onReward, std::function<void()>) override {
    ++videos;
    onReward();
  }
};

class ShiftResults : public WindowTest {
 protected:
  /// Level `level`, tier `tier` running in its kitchen in the window, begun with `energy`.
  void Play(int level, int tier, int energy = 5) {
    TutorialManager::lessonsOff = true;
    ASSERT_TRUE(UseShippedTables());
    GameObject* boot = world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    world().KeepAlive(boot);
    DataManager::Instance->data.myUserStats.SetEnergy(energy);
    std::string scene, error;
    ASSERT_TRUE(PrimeShift(world(), level, tier, scene, error)) << error;
    ASSERT_TRUE(world().LoadScene(scene)) << world().LastSceneError();
    ASSERT_TRUE(OpenWindow());
    Frames(60);  // the kitchen fades in
    ASSERT_TRUE(RunUntil([] { return !GameManager::isGameFinishOrPause; }, 10))
        << "the shift never started";
  }
  LevelManager& Shift() { return *LevelManager::Instance; }
  /// Runs frames until `done` holds, at most `seconds`; whether it came true.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
      Frames(1);
    return done();
  }
  GameObject* Find(const std::string& path) {
    GameObject* g = world().FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  std::string TextOf(const std::string& path) {
    GameObject* g = Find(path);
    const Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  bool Shown(const std::string& path) {
    GameObject* g = Find(path);
    return g && g->activeInHierarchy();
  }
  std::string StarsOf(const std::string& popup) {
    std::string out;
    for (int i = 1; i <= 3; ++i) {
      GameObject* g = Find(popup + "/Stars/Star" + std::to_string(i));
      const Image* image = g ? g->GetComponent<Image>() : nullptr;
      out += image && image->sprite.name == "Star" ? '*' : '.';
    }
    return out;
  }
  /// A real mouse click in the middle of the element at `path`.
  void ClickOn(const std::string& path) {
    GameObject* g = Find(path);
    ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not shown";
    const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    window_->PushMouse(at, true);
    window_->RunFrame();
    window_->PushMouse(at, false);
    window_->RunFrame();
  }
  /// The shift reaches its target (with `combo` combo coins) and its last customer leaves.
  void Win(int combo) {
    Shift().AddCoinTemerorily(Shift().target);
    Shift().ComboCoins = combo;
    CustomerController::OnLevelComplete.Raise(true, false);
  }
  /// The shift ends short of its target, with no offer boost to save it.
  void Lose() {
    boosts::SetOwned(BoostKind::Add3Customers, 0);
    boosts::SetOwned(BoostKind::Add30Seconds, 0);
    CustomerController::OnLevelComplete.Raise(Shift().type == MyConstants::CustomerType, false);
  }
  /// A real key press and release, a frame after each.
  void Key(SDL_Keycode key) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = SDL_GetWindowID(window_->window());
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      SDL_PushEvent(&e);
      window_->RunFrame();
    }
  }
  /// The drawn box of the interface element at `path`.
  Box Drawn(const std::string& path) {
    window_->Draw();
    Box b;
    for (const DrawItem& item : BuildDrawList(world()).ui)
      if (item.object && item.object->Path() == path) b.Add(Bounds(item));
    return b;
  }
};

TEST_F(ShiftResults, AWinShowsItsShiftAndStarsTheWheelRetiresAndNextPlaysTheNextShift) {
  ASSERT_NO_FATAL_FAILURE(Play(1, 0));
  auto ads = std::make_shared<WatchedVideos>();
  GameServices::Of(world()).ads.Provide(ads);
  Win(0);
  ASSERT_TRUE(RunUntil([&] { return Shown(std::string(kWin) + "/RewardSpin"); }, 6));
  EXPECT_EQ(TextOf(std::string(kWin) + "/Tier"), "Level 1: shift 1 of 3 won");
  EXPECT_EQ(StarsOf(kWin), "*..");
  EXPECT_EQ(TextOf(std::string(kWin) + "/Card1/Coins"), std::to_string(Shift().target));
  EXPECT_FALSE(Shown(std::string(kWin) + "/Card1/Combo")) << "a shift without a combo";
  // The whole chef: a standing figure, drawn inside the popup.
  GameObject* chef = Find(std::string(kWin) + "/HappyChef");
  ASSERT_NE(chef, nullptr);
  EXPECT_EQ(chef->GetComponent<Image>()->sprite.name.rfind("ChefCheer", 0), 0u)
      << chef->GetComponent<Image>()->sprite.name;
  const Box chefBox = Drawn(chef->Path());
  ASSERT_FALSE(chefBox.empty());
  EXPECT_GT(chefBox.y1 - chefBox.y0, (chefBox.x1 - chefBox.x0) * 1.2f) << "taller than wide";
  EXPECT_TRUE(chefBox.Inside(Drawn(kWin)));
  EXPECT_NE(TextOf(std::string(kWin) + "/RewardSpin/Hint").find("watch a video to multiply"),
            std::string::npos);

  ClickOn(std::string(kWin) + "/RewardSpin/StopButton");
  auto* arrow = Find(std::string(kWin) + "/RewardSpin/Arrow")->GetComponent<RewardArrowRotation>();
  const int m = arrow->currentMultiplierValue;
  ASSERT_GE(m, 2);
  EXPECT_FALSE(Shown(std::string(kWin) + "/RewardSpin/StopButton")) << "the stopped wheel";
  EXPECT_EQ(TextOf(std::string(kWin) + "/RewardSpin/Hint"),
            "x" + std::to_string(m) + "! Watch a video for " + std::to_string(m) +
                " times the coins and gems");
  ClickOn(std::string(kWin) + "/RewardSpin/Coins2xButton");
  ASSERT_TRUE(RunUntil([&] { return ads->videos == 1; }, 2));
  Frames(90);
  EXPECT_FALSE(Shown(std::string(kWin) + "/RewardSpin/Coins2xButton"));
  EXPECT_EQ(TextOf(std::string(kWin) + "/RewardSpin/Hint"),
            "Coins and gems x" + std::to_string(m) + "!");

  Ref<GameObject> oldHud(Find("KitchenHUD"));
  ClickOn(std::string(kWin) + "/NextButton");
  ASSERT_TRUE(RunUntil(
      [&] {
        return !oldHud && Shift().currentTierNo == 1 && !Shift().type.empty() &&
               world().ActiveSceneName() == "DonutGP" && !GameManager::isGameFinishOrPause;
      },
      15))
      << "the next shift did not start";
  EXPECT_EQ(Shift().currentLevel, 1);
  EXPECT_FALSE(Shown(kWin));
}

TEST_F(ShiftResults, AComboShowsOnTheCardAndAVideoBeforeStopStopsTheArrowFirst) {
  ASSERT_NO_FATAL_FAILURE(Play(1, 0));
  auto ads = std::make_shared<WatchedVideos>();
  GameServices::Of(world()).ads.Provide(ads);
  const int coinsBefore = Shift().CurrentTotalCoins();
  Win(20);
  ASSERT_TRUE(RunUntil([&] { return Shown(std::string(kWin) + "/RewardSpin"); }, 6));
  EXPECT_TRUE(Shown(std::string(kWin) + "/Card1/Combo"));
  EXPECT_EQ(TextOf(std::string(kWin) + "/Card1/Combo"), "+20  COMBO");
  ClickOn(std::string(kWin) + "/RewardSpin/Coins2xButton");
  ASSERT_TRUE(RunUntil([&] { return ads->videos == 1; }, 2));
  auto* arrow = Find(std::string(kWin) + "/RewardSpin/Arrow")->GetComponent<RewardArrowRotation>();
  const int m = arrow->currentMultiplierValue;
  ASSERT_GE(m, 2) << "the arrow was stopped where it swung";
  EXPECT_EQ(Shift().CurrentTotalCoins(), coinsBefore + Shift().target * m + 20);
}

TEST_F(ShiftResults, ALossSaysWhatARetryCostsAndRetryPlaysTheSameShiftAgain) {
  ASSERT_NO_FATAL_FAILURE(Play(5, 0, 3));
  Lose();
  ASSERT_TRUE(RunUntil([&] { return Shown(kFail); }, 3));
  Frames(60);
  EXPECT_EQ(TextOf(std::string(kFail) + "/Tier"), "Level 5: shift 1 of 3 lost");
  EXPECT_EQ(StarsOf(kFail), "...");
  // A shift that runs out takes two energy (one for the loss, one for the failure's summary).
  EXPECT_EQ(TextOf(std::string(kFail) + "/RetryCost"),
            "A lost shift takes 2 energy. You have 1 left.");
  EXPECT_EQ(TextOf(std::string(kFail) + "/RetryButton/Cost"), "2");
  GameObject* chef = Find(std::string(kFail) + "/SadChef");
  ASSERT_NE(chef, nullptr);
  EXPECT_EQ(chef->GetComponent<Image>()->sprite.name.rfind("ChefGlum", 0), 0u);
  EXPECT_TRUE(Drawn(chef->Path()).Inside(Drawn(kFail)));

  Ref<GameObject> oldHud(Find("KitchenHUD"));
  ClickOn(std::string(kFail) + "/RetryButton");
  ASSERT_TRUE(RunUntil(
      [&] { return !oldHud && !Shift().type.empty() && !GameManager::isGameFinishOrPause; }, 15))
      << "the shift did not start again";
  EXPECT_EQ(Shift().currentLevel, 5);
  EXPECT_EQ(Shift().currentTierNo, 0);
  EXPECT_EQ(DataManager::Instance->data.myUserStats.Energy(), 1) << "starting costs nothing";
}

TEST_F(ShiftResults, WithoutEnergyLeftRetryIsOffAndSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Play(5, 0, 1));
  Lose();
  ASSERT_TRUE(RunUntil([&] { return Shown(kFail); }, 3));
  Frames(60);
  EXPECT_EQ(TextOf(std::string(kFail) + "/RetryCost"), "No energy left: it comes back with time.");
  EXPECT_FALSE(Find(std::string(kFail) + "/RetryButton")->GetComponent<Button>()->interactable);
  ClickOn(std::string(kFail) + "/RetryButton");
  Frames(120);
  EXPECT_TRUE(Shown(kFail)) << "a retry without energy started: " << world().ActiveSceneName()
                            << " " << Shift().type;
  EXPECT_TRUE(Shift().type.empty() || GameManager::isGameFinishOrPause);
}

// The "three more guests" offer comes only when three guests could still bring the target: at
// most the tier's longest order list each, each plate at the best price the shift has paid, a
// tip of at most 10. Short of that the shift is lost at once; within it, the offer is made and
// a click on its button lets the shift run on.
class ThreeMoreGuests : public ShiftResults, public ::testing::WithParamInterface<bool> {};

TEST_P(ThreeMoreGuests, AreOfferedOnlyWhenTheyCouldReachTheGoal) {
  const bool reachable = GetParam();
  ASSERT_NO_FATAL_FAILURE(Play(1, 0));
  boosts::SetOwned(BoostKind::Add3Customers, 2);
  const SubLevels* tier = CustomerOrderData::Instance->Tier(1, 0);
  ASSERT_NE(tier, nullptr);
  size_t longest = 0;
  for (const CustomerCount& c : tier->customerCount)
    longest = std::max(longest, c.order.size());
  const int plate = 2;
  const int threeGuests = 3 * static_cast<int>(longest) * plate + 3 * 10;
  const int missing = reachable ? threeGuests : threeGuests + 1;
  ASSERT_GT(Shift().target, missing + plate) << "the tier's target is too small for the case";
  OrderServingEvents::OnPriceDoubler.Raise(plate);  // one plate paid: the best price
  Shift().AddCoinTemerorily(Shift().target - missing - plate);
  CustomerController::OnLevelComplete.Raise(true, false);
  Frames(60);
  const std::string offer = "KitchenHUD/Add3CustomersLayer/Add3CustomersPopup";
  EXPECT_EQ(Shown(offer), reachable);
  EXPECT_EQ(Shown(kFail), !reachable);
  if (!reachable) return;
  ClickOn(offer + "/UseButton");
  Frames(60);
  EXPECT_FALSE(GameManager::isGameFinishOrPause) << "the shift did not run on";
  EXPECT_TRUE(Shift().isAdd3CustomersBoostUsed);
  EXPECT_EQ(boosts::Owned(BoostKind::Add3Customers), 1);
  EXPECT_FALSE(Shown(offer));
}

// Esc on the offer takes its way back exactly as a click on "No thanks" does: the offer goes,
// the shift is lost, and no boost is spent.
TEST_F(ShiftResults, EscOnTheThreeMoreGuestsOfferDeclinesItAndSpendsNothing) {
  ASSERT_NO_FATAL_FAILURE(Play(1, 0));
  boosts::SetOwned(BoostKind::Add3Customers, 2);
  OrderServingEvents::OnPriceDoubler.Raise(2);
  Shift().AddCoinTemerorily(Shift().target - 6 - 2);  // three guests could bring the goal
  CustomerController::OnLevelComplete.Raise(true, false);
  Frames(60);
  const std::string offer = "KitchenHUD/Add3CustomersLayer/Add3CustomersPopup";
  ASSERT_TRUE(Shown(offer));
  Key(SDLK_ESCAPE);
  Frames(60);
  EXPECT_FALSE(Shown(offer)) << "Esc left the offer open";
  EXPECT_TRUE(Shown(kFail)) << "declining the offer shows the lost shift";
  EXPECT_FALSE(Shift().isAdd3CustomersBoostUsed);
  EXPECT_EQ(boosts::Owned(BoostKind::Add3Customers), 2) << "Esc spent a boost";
  EXPECT_TRUE(GameManager::isGameFinishOrPause);
}

// In a running shift Esc opens the pause popup and Esc again resumes, as Resume does.
TEST_F(ShiftResults, EscPausesTheShiftAndEscAgainResumesIt) {
  ASSERT_NO_FATAL_FAILURE(Play(1, 0));
  const std::string pause = "KitchenHUD/PauseLayer/PausePopup";
  Key(SDLK_ESCAPE);
  Frames(30);
  ASSERT_TRUE(Shown(pause));
  EXPECT_TRUE(GameManager::isGameFinishOrPause);
  Key(SDLK_ESCAPE);
  Frames(60);
  EXPECT_FALSE(Shown(pause));
  EXPECT_FALSE(GameManager::isGameFinishOrPause) << "the shift did not run on";
}

INSTANTIATE_TEST_SUITE_P(Goal, ThreeMoreGuests, ::testing::Bool(), [](const auto& p) {
  return std::string(p.param ? "WithinReach" : "OutOfReach");
});

}  // namespace
}  // namespace ks::sdl
