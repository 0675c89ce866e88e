// The desktop's house-ad network on its own: results come back a frame later at the earliest,
// in the order asked, after the scripted delays; a destroyed ad's late results are dropped; a
// card that cannot be drawn is a show failure; views stay hidden until shown and live across
// scene changes.
#include "platform/presentation/ad_network.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/ui.h"
#include "test_world.h"

namespace ks::test {
namespace {

class HouseAdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw_.UseContent();
    house_ = AdNetworks::House(AdNetworks::Of(tw_.world()).direct);
    ASSERT_NE(house_, nullptr);
  }
  /// A listener that writes what happens into `seen`.
  AdListener Recorder(const std::string& tag) {
    AdListener l;
    l.loaded = [this, tag] { seen_.push_back(tag + " loaded"); };
    l.loadFailed = [this, tag](int code, const std::string&) {
      seen_.push_back(tag + " failed " + std::to_string(code));
    };
    l.showFailed = [this, tag](int code, const std::string&) {
      seen_.push_back(tag + " show failed " + std::to_string(code));
    };
    l.opened = [this, tag] { seen_.push_back(tag + " opened"); };
    l.closed = [this, tag] { seen_.push_back(tag + " closed"); };
    l.paid = [this, tag](const AdPayment& r) { seen_.push_back(tag + " paid " + r.currency); };
    return l;
  }

  TestWorld tw_;
  HouseAdNetwork* house_ = nullptr;
  std::vector<std::string> seen_;
};

TEST_F(HouseAdNetworkTest, ResultsComeLaterInOrderAfterTheirScriptedDelays) {
  house_->ScriptLoads(AdFormat::Interstitial, {HouseAdOutcome::Fail(9, 0.5f)});
  house_->ScriptLoads(AdFormat::AppOpen, {HouseAdOutcome::Ok(0)});
  bool started = false;
  house_->Initialize([&](bool ok) { started = ok; });
  house_->Load(AdFormat::Interstitial, "unit", Recorder("i"));
  house_->Load(AdFormat::AppOpen, "unit", Recorder("a"));
  EXPECT_TRUE(seen_.empty()) << "nothing inside the call";
  EXPECT_FALSE(started);
  tw_.Frames(1);
  EXPECT_EQ(seen_, (std::vector<std::string>{"a loaded"}));
  tw_.Seconds(0.6);
  EXPECT_TRUE(started);
  EXPECT_EQ(seen_, (std::vector<std::string>{"a loaded", "i failed 9"}));
  EXPECT_FALSE(house_->IsReady(AdFormat::Interstitial));
  // The script used up, the next request goes well after the usual delay.
  house_->Load(AdFormat::Interstitial, "unit", Recorder("i"));
  tw_.Seconds(house_->loadSeconds + 0.1);
  EXPECT_TRUE(house_->IsReady(AdFormat::Interstitial));
}

TEST_F(HouseAdNetworkTest, ADestroyedAdsLateResultIsDropped) {
  house_->Load(AdFormat::Interstitial, "unit", Recorder("i"));
  house_->Destroy(AdFormat::Interstitial);
  tw_.Seconds(2);
  EXPECT_TRUE(seen_.empty());
  EXPECT_FALSE(house_->IsReady(AdFormat::Interstitial));
}

TEST_F(HouseAdNetworkTest, AShownCardIsUsedUpAndClosesThroughItsControl) {
  house_->Load(AdFormat::Interstitial, "unit", Recorder("i"));
  tw_.Seconds(1.1);
  ASSERT_TRUE(house_->Show(AdFormat::Interstitial, false));
  EXPECT_FALSE(house_->Show(AdFormat::Interstitial, false)) << "used up";
  tw_.Frames(1);
  EXPECT_EQ(seen_, (std::vector<std::string>{"i loaded", "i opened", "i paid USD"}));
  auto* card = house_->Drawn(AdFormat::Interstitial)->GetComponent<HouseAdView>();
  ASSERT_NE(card, nullptr);
  // A new request while the card shows leaves the card alone.
  house_->Load(AdFormat::Interstitial, "unit", Recorder("next"));
  EXPECT_TRUE(house_->IsShowing(AdFormat::Interstitial));
  tw_.Seconds(card->closeAfterSeconds + 0.1);
  ASSERT_TRUE(card->CloseShown());
  card->Close();
  EXPECT_TRUE(house_->IsShowing(AdFormat::Interstitial)) << "delivered in the next frame";
  tw_.Frames(1);
  EXPECT_FALSE(house_->IsShowing(AdFormat::Interstitial));
  EXPECT_EQ(seen_.back(), "i closed") << "to the listener of the ad that was shown";
}

TEST_F(HouseAdNetworkTest, ACardThatCannotBeDrawnIsAShowFailure) {
  // A content folder without the house-ad templates.
  TempDir empty;
  tw_.UseContent(empty.path());
  house_->Load(AdFormat::Interstitial, "unit", Recorder("i"));
  tw_.Seconds(1.1);
  EXPECT_TRUE(house_->Show(AdFormat::Interstitial, true));
  tw_.Frames(1);
  EXPECT_EQ(seen_.back(), "i show failed -1");
  EXPECT_FALSE(house_->IsShowing(AdFormat::Interstitial));
}

TEST_F(HouseAdNetworkTest, ViewsStayHiddenUntilShownAndOutliveTheScene) {
  house_->Load(AdFormat::Banner, "unit", Recorder("b"));
  GameObject* banner = house_->Drawn(AdFormat::Banner);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(house_->HasView(AdFormat::Banner));
  EXPECT_FALSE(banner->activeSelf());
  tw_.Seconds(1.1);
  EXPECT_TRUE(house_->IsReady(AdFormat::Banner));
  // Exactly one restaurant on the strip.
  int shown = 0;
  for (const auto& r : banner->GetComponent<HouseAdView>()->restaurants)
    shown += r->activeSelf();
  EXPECT_EQ(shown, 1);
  house_->SetViewVisible(AdFormat::Banner, true);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(house_->Shows(AdFormat::Banner), 1);
  // Another scene: the shipped content with one more, plain scene.
  namespace fs = std::filesystem;
  TempDir content;
  for (const auto& entry : fs::directory_iterator(TestWorld::ContentDir()))
    if (entry.path().filename() != "scenes")
      fs::create_symlink(entry.path(), fs::path(content.path()) / entry.path().filename());
  fs::create_directories(content.File("scenes"));
  ASSERT_TRUE(files::WriteAllAtomic(content.File("scenes/Plain.json"),
                                    R"({"objects": [{"name": "Marker"}]})"));
  tw_.UseContent(content.path());
  ASSERT_TRUE(tw_.LoadScene("Plain")) << tw_.world().LastSceneError();
  tw_.Frames(1);
  EXPECT_EQ(house_->Drawn(AdFormat::Banner), banner);
  house_->Destroy(AdFormat::Banner);
  EXPECT_FALSE(house_->HasView(AdFormat::Banner));
}

}  // namespace
}  // namespace ks::test
