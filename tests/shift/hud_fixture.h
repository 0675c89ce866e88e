#pragma once
// The kitchen HUD on the small test kitchen: the shift fixture's kitchen with the KitchenHUD
// template copied in (as the kitchen scenes carry it), stand-ins for the ad manager and the
// analytics, and helpers that read the HUD's texts and popups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/save_format.h"
#include "data/save_store.h"
#include "game/services.h"
#include "platform/base/files.h"
#include "platform/core/scene_loader.h"
#include "platform/core/singleton.h"
#include "shift/reward_arrow_rotation.h"
#include "shift/ui_handler_gp.h"
#include "shift_fixture.h"

namespace ks::test {

/// The ad manager: answers a rewarded video with the reward or the failure, as told.
struct FakeRewardAds : AdService {
  bool videoWatched = true;
  int interstitials = 0;
  int videos = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedVideo(std::function<void()> onReward, std::function<void()> onFailed) override {
    ++videos;
    if (videoWatched)
      onReward();
    else
      onFailed();
  }
};

struct FakeAnalytics : AnalyticsService {
  std::vector<std::string> events;
  bool throws = false;
  void Send(std::string_view event, std::string_view parameter, std::string_view value) override {
    events.push_back(std::string(event) + "/" + std::string(parameter) + "/" + std::string(value));
    if (throws) throw std::runtime_error("analytics down");
  }
};

class HudTest : public ShiftTest {
 protected:
  static constexpr const char* kHud = "KitchenHUD";

  void SetUp() override {
    ShiftTest::SetUp();
    ads_ = std::make_shared<FakeRewardAds>();
    analytics_ = std::make_shared<FakeAnalytics>();
    GameServices::Of(world()).analytics.Provide(analytics_);
  }

  /// Chooses the tier, loads the test kitchen with the HUD and runs its first frame.
  void Open(const Tiers& tier, int patience = 30, std::vector<int> orders = {1, 1, 1}) {
    Choose(tier);
    SetOrders(MakeOrders(patience, Difficulty::Hard, std::move(orders)));
    LoadKitchen();
    if (!world().FindObjectOfType<UIHandlerGP>()) {
      GameObject* hud = Instantiate(world(), std::string_view(kHud));
      ASSERT_NE(hud, nullptr) << "the HUD template did not load";
    }
    hud_gp_ = Singleton<UIHandlerGP>::Instance();
    ASSERT_NE(hud_gp_, nullptr);
    tw_.Frames(1);
  }
  void WithAds() { GameServices::Of(world()).ads.Provide(ads_); }

  GameObject* Hud(const std::string& rest) {
    GameObject* g = world().FindByPath(std::string(kHud) + "/" + rest);
    EXPECT_NE(g, nullptr) << rest;
    return g;
  }
  std::string TextOf(const std::string& rest) {
    GameObject* g = Hud(rest);
    Text* t = g ? g->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  std::string SpriteOf(const std::string& rest) {
    GameObject* g = Hud(rest);
    Image* i = g ? g->GetComponent<Image>() : nullptr;
    return i ? i->sprite.name : "<no image>";
  }
  bool Shown(const std::string& rest) { return UIHandler::IsShown(Hud(rest)); }
  void TapHud(const std::string& rest) {
    GameObject* g = Hud(rest);
    ASSERT_NE(g, nullptr);
    tw_.Tap(g);
  }
  Data::MyUserStats& stats() { return data().myUserStats; }

  /// Runs frames until `done` holds, at most `seconds` of game time; whether it came true.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
      tw_.Frames(1);
    return done();
  }

  /// The save file on disk, read back into a fresh model.
  Data SavedOnDisk() {
    Data saved;
    std::string error;
    EXPECT_TRUE(LoadGameDataAsset(files::Join(ContentFolder(), kGameDataAssetPath), saved, &error))
        << error;
    auto text = files::ReadAll(dm_->WritePath());
    EXPECT_TRUE(text);
    if (!text) return saved;
    SaveStore::SetCurrent(nullptr);
    auto read = ReadSaveText(saved, *text, "GameData.dat");
    SaveStore::SetCurrent(dm_);
    EXPECT_TRUE(read.ok) << read.error;
    return saved;
  }

  UIHandlerGP* hud_gp_ = nullptr;
  std::shared_ptr<FakeRewardAds> ads_;
  std::shared_ptr<FakeAnalytics> analytics_;
};

}  // namespace ks::test
