// The game services of a world: a slot answers with do-nothing defaults while nobody provides
// it, a component provider is held by reference and reads as absent once destroyed, and owned
// providers replace one another.
#include "game/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "test_world.h"

namespace ks::test {
namespace {

struct CountingSound : SoundService {
  int taps = 0;
  void PlayTapSound() override { ++taps; }
};

// A scene component that is the boost service while it lives.
class RunningDazzler : public Component, public BoostService {
  KS_COMPONENT(RunningDazzler)
 public:
  void Awake() override { GameServices::Of(world()).boosts.Provide(this); }
  bool IsDazzlerActive() const override { return true; }
};

TEST(GameServices, AbsentServicesAnswerWithTheirDefaults) {
  TestWorld tw;
  GameServices& services = GameServices::Of(tw.world());
  EXPECT_EQ(&services, &GameServices::Of(tw.world())) << "one set of services per world";
  EXPECT_FALSE(services.sound.provided());
  services.sound->PlayTapSound();
  // Without an ad service no video can be shown: the failure comes back at once, so a video
  // button is never left waiting for an answer that never comes.
  int rewards = 0;
  int failures = 0;
  services.ads->ShowRewardedVideo([&rewards] { ++rewards; }, [&failures] { ++failures; });
  EXPECT_EQ(rewards, 0) << "no ad manager, no reward";
  EXPECT_EQ(failures, 1) << "no ad manager: the failure notice, once";
  EXPECT_FALSE(services.boosts->IsDazzlerActive());
  EXPECT_FALSE(services.pointer->IsPointerOverUI());
  EXPECT_FALSE(services.scenes->ChangeTo(tw.world(), "NoSuchScene"));
}

TEST(GameServices, AComponentProviderNeverDangles) {
  TestWorld tw;
  GameServices& services = GameServices::Of(tw.world());
  GameObject* g = tw.world().CreateObject("Dazzler");
  g->AddComponent<RunningDazzler>();
  EXPECT_TRUE(services.boosts.provided());
  EXPECT_TRUE(services.boosts->IsDazzlerActive());
  tw.world().DestroyImmediate(g);
  // Nobody withdrew it: the slot's reference emptied with the component.
  EXPECT_FALSE(services.boosts.provided());
  EXPECT_FALSE(services.boosts->IsDazzlerActive());
}

TEST(GameServices, ProvidersReplaceOneAnotherAndWithdrawOnlyThemselves) {
  TestWorld tw;
  GameServices& services = GameServices::Of(tw.world());
  auto first = std::make_shared<CountingSound>();
  auto second = std::make_shared<CountingSound>();
  services.sound.Provide(first);
  services.sound.Provide(second);
  services.sound->PlayTapSound();
  EXPECT_EQ(first->taps, 0);
  EXPECT_EQ(second->taps, 1);
  services.sound.Withdraw(first.get());  // not the one providing: nothing changes
  services.sound->PlayTapSound();
  EXPECT_EQ(second->taps, 2);
  services.sound.Withdraw(second.get());
  EXPECT_FALSE(services.sound.provided());
  // Each world has its own services.
  TestWorld other;
  EXPECT_FALSE(GameServices::Of(other.world()).sound.provided());
}

TEST(GameServices, AnalyticsFailuresAreSwallowed) {
  struct Offline : AnalyticsService {
    std::vector<std::string> sent;
    void Send(std::string_view event, std::string_view, std::string_view) override {
      sent.emplace_back(event);
      throw std::runtime_error("offline");
    }
    void SendAdRevenue(const AdRevenue& revenue) override {
      sent.push_back("revenue:" + revenue.network);
      throw 42;  // not even an exception type
    }
  };
  TestWorld tw;
  auto offline = std::make_shared<Offline>();
  GameServices::Of(tw.world()).analytics.Provide(offline);
  EXPECT_NO_THROW(GameServices::Of(tw.world()).analytics->LogEvent("LevelProgression", "p", "v"));
  EXPECT_EQ(offline->sent, std::vector<std::string>{"LevelProgression"});
  EXPECT_TRUE(tw.log().Contains(log::Level::Warn, "Analytics event LevelProgression failed"));
  AdRevenue paid;
  paid.network = "House";
  EXPECT_NO_THROW(GameServices::Of(tw.world()).analytics->TrackAdRevenue(paid));
  EXPECT_EQ(offline->sent.back(), "revenue:House");
  EXPECT_TRUE(tw.log().Contains(log::Level::Warn, "Ad revenue report from House failed"));
}

}  // namespace
}  // namespace ks::test
