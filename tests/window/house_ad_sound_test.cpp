// A house card never leaves the game silent: after a won shift the result's jingle has ended and
// the kitchen's music is stopped (the written design's quiet result screen); the card that then
// comes brings the menu's track, lower, and it goes again with the card. Measured on what the
// mixer really writes (SDL's disk audio driver).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/my_utils.h"
#include "disk_audio.h"
#include "game/screen_owner.h"
#include "game/sound_controller.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/sdl/mixer_audio.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/ad_network.h"
#include "platform/presentation/audio.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "process_state.h"
#include "shell/ads_in_app_manager.h"
#include "test_world.h"

namespace ks::sdl {
namespace {

constexpr size_t kFrameBytes = test::DiskAudioFile::kFrameBytes;
constexpr double kRate = test::DiskAudioFile::kRate;
constexpr double kSilent = 1e-4;
constexpr double kHeard = 0.005;

class HouseAdSound : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProcessState();
    AdsInAppManager::userEnteredGameplay = false;
    audio_.Start(dir_.File("mix.raw"));
    content_ = test::TestWorld::ContentDir();
    tw_.UseContent(content_);
    std::string error;
    auto tables = PresentationContent::Load(content_, error);
    ASSERT_TRUE(tables) << error;
    world().SetService(tables);
    presentation::Install(world());
  }
  void TearDown() override {
    Audio::Of(world()).SetBackend(std::make_unique<HeadlessAudio>());
    test::DiskAudioFile::Stop();
    AdsInAppManager::userEnteredGameplay = false;
  }
  World& world() { return tw_.world(); }
  size_t Written() const { return audio_.Written(); }
  /// The loudness (root mean square) of the next `seconds` of the mix, the world stepping on.
  double Measure(double seconds, double settle = 0.3) {
    Run(settle);
    const size_t from = Written();
    Run(seconds);
    const size_t to = Written();
    EXPECT_GT(to, from + static_cast<size_t>(kRate * seconds * 0.5) * kFrameBytes);
    return test::DiskAudioFile::Rms(audio_.Samples(from, to));
  }
  /// Real time goes by with the world stepping a frame each 1/60 s.
  void Run(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      tw_.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }

  test::TempDir dir_;
  test::TestWorld tw_;
  test::DiskAudioFile audio_;
  std::string content_;
};

TEST_F(HouseAdSound, ACardAfterAQuietResultBringsTheMusicAndTakesItAway) {
  auto mixer = MixerAudio::Open(content_, {});
  ASSERT_NE(mixer, nullptr);
  Audio::Of(world()).SetBackend(std::move(mixer));
  GameObject* player = Instantiate(world(), "SoundController");
  ASSERT_NE(player, nullptr);
  tw_.Frames(1);
  auto* sound = player->GetComponent<SoundController>();
  // The full schedule, past the first shifts.
  MyUtils::SetBool(AdsInAppManager::kAdsOffKey, false);
  GameObject* copy = Instantiate(world(), AdsInAppManager::kTemplate);
  ASSERT_NE(copy, nullptr);
  auto* ads = copy->GetComponent<AdsInAppManager>();
  ads->interstitialsFromLevel = 0;
  tw_.Seconds(5);  // both networks up, a card loaded
  // A won shift's result: the music stopped, the jingle over.
  sound->StopAllBGMs();
  EXPECT_LT(Measure(0.5), kSilent) << "the result screen should start quiet here";
  ads->ShowInterstitial();
  tw_.Frames(2);
  ASSERT_TRUE(ScreenOwner::Of(world()).Covered()) << "no card came";
  const double underTheCard = Measure(2.0, 0.5);
  EXPECT_GT(underTheCard, kHeard) << "silent under the card";
  RecordProperty("under_card_rms", std::to_string(underTheCard));
  // The card goes with its close control; the music it brought goes with it.
  HouseAdNetwork& mediation = *AdNetworks::House(AdNetworks::Of(world()).mediation);
  GameObject* card = mediation.Drawn(AdFormat::Interstitial);
  ASSERT_NE(card, nullptr);
  auto* view = card->GetComponent<HouseAdView>();
  for (int i = 0; i < 600 && !view->CloseShown(); ++i)
    tw_.Frames(1);
  tw_.Tap(view->closeButton.get());
  tw_.Frames(2);
  EXPECT_FALSE(ScreenOwner::Of(world()).Covered());
  EXPECT_FALSE(sound->bgMusic->isPlaying());
}

}  // namespace
}  // namespace ks::sdl
