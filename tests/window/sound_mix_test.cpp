// The game's whole mix as the player hears it: SDL's disk audio driver writes what the mixer
// plays (44.1 kHz float stereo) while the bot plays a busy shift with its music and every
// effect it sets off, and while the menu's and each restaurant's music play. No sample of the
// mix may reach full scale, and the menu's music is as loud as a kitchen's. No display and no
// sound card are needed.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "disk_audio.h"
#include "game/sound_controller.h"
#include "game/tiers.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/sdl/mixer_audio.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/audio.h"
#include "platform/presentation/mix_limiter.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "process_state.h"
#include "sim/shift_run.h"
#include "test_world.h"

namespace ks::test {
namespace {

using Clock = std::chrono::steady_clock;

class SoundMix : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    audio_.Start(dir_.File("mix.raw"));
  }
  void TearDown() override { DiskAudioFile::Stop(); }

  /// The mixer on the disk driver as `world`'s audio backend.
  void OpenMixer(World& world) {
    auto mixer = sdl::MixerAudio::Open(TestWorld::ContentDir());
    ASSERT_NE(mixer, nullptr);
    ASSERT_FALSE(mixer->soundFont().empty())
        << "timgm6mb-soundfont (scripts/install-deps.sh) is not installed";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_F32SYS) << "the disk file is read as floats";
    ASSERT_EQ(channels, 2);
    Audio::Of(world).SetBackend(std::move(mixer));
  }
  /// Closes the device: the world's sources play on the silent backend.
  static void CloseMixer(World& world) {
    Audio::Of(world).SetBackend(std::make_unique<HeadlessAudio>());
  }

  size_t Written() const { return audio_.Written(); }
  /// The samples the mixer wrote from byte `from` to byte `to` (to 0: the end).
  std::vector<float> Samples(size_t from = 0, size_t to = 0) const {
    return audio_.Samples(from, to);
  }
  static double RmsDb(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
      sum += static_cast<double>(v) * v;
    return 10 *
           std::log10(std::max(1e-12, sum / static_cast<double>(std::max<size_t>(1, s.size()))));
  }
  static void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  /// The loudness (dBFS) of what the mixer writes in the next `seconds`, after `settle`.
  double MeasureDb(double seconds, double settle) {
    Wait(settle);
    const size_t from = Written();
    Wait(seconds);
    const std::vector<float> s = Samples(from, Written());
    EXPECT_GT(s.size(), static_cast<size_t>(44100 * 2 * seconds * 0.5))
        << "the disk driver wrote too little";
    return RmsDb(s);
  }

  TempDir dir_;
  DiskAudioFile audio_;
};

TEST_F(SoundMix, TheMenuMusicIsAsLoudAsEveryKitchensWithinOneAndAHalfDecibels) {
  TestWorld tw;
  tw.UseContent(TestWorld::ContentDir());
  std::string error;
  auto tables = PresentationContent::Load(TestWorld::ContentDir(), error);
  ASSERT_TRUE(tables) << error;
  tw.world().SetService(tables);
  presentation::Install(tw.world());
  OpenMixer(tw.world());
  if (HasFatalFailure()) return;
  GameObject* g = Instantiate(tw.world(), "SoundController");
  ASSERT_NE(g, nullptr);
  tw.Frames(1);  // its start: the first-start volumes, full music
  SoundController* sc = g->GetComponent<SoundController>();
  sc->PlayMenuMusic();
  const double menu = MeasureDb(4, 0.5);
  EXPECT_GT(menu, -40) << "the menu's music is not heard";
  for (Kitchen k : {Kitchen::DonutGP, Kitchen::BurgerGP, Kitchen::BreakfastGP, Kitchen::SteakGP}) {
    sc->PlayKitchenMusic(k);
    // The menu's reverb is gone well within the settle.
    const double kitchen = MeasureDb(4, 0.8);
    EXPECT_NEAR(kitchen, menu, 1.5) << "kitchen " << static_cast<int>(k) << ": " << kitchen
                                    << " dBFS against the menu's " << menu;
    RecordProperty("kitchen_" + std::to_string(static_cast<int>(k)) + "_db",
                   std::to_string(kitchen));
  }
  RecordProperty("menu_db", std::to_string(menu));
  CloseMixer(tw.world());
}

TEST_F(SoundMix, ABusyShiftWithItsMusicAndEveryEffectNeverReachesFullScale) {
  // The burger bar's ten customers, with fries, soda pouring and the result's fanfare; played
  // at four times a player's pace, so that its effects pile up thicker than any real shift's.
  constexpr double kPace = 4;
  sim::ShiftSetup setup;
  setup.contentDir = TestWorld::ContentDir();
  setup.dataDir = dir_.File("data");
  std::filesystem::create_directories(setup.dataDir);
  setup.level = 35;
  setup.tier = 1;
  setup.seed = 3;
  setup.maxSeconds = 150;
  Clock::time_point start;
  int64_t frames = 0;
  setup.onWorld = [&](World& world) {
    OpenMixer(world);
    start = Clock::now();
  };
  setup.onFrame = [&](World&) {
    ++frames;
    const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(frames / 60.0 / kPace));
    std::this_thread::sleep_until(due);
  };
  setup.onDone = [&](World& world) {
    Wait(2.5);  // the result's fanfare and fireworks play out
    CloseMixer(world);
  };
  const sim::ShiftOutcome shift = sim::RunShift(setup);
  ASSERT_TRUE(shift.error.empty()) << shift.error;
  EXPECT_GT(shift.served, 5) << "too quiet a shift to mean much";

  const std::vector<float> mix = Samples();
  ASSERT_GT(mix.size(), static_cast<size_t>(44100 * 2 * 10)) << "under ten seconds of sound";
  size_t fullScale = 0;
  float peak = 0;
  for (float v : mix) {
    peak = std::max(peak, std::fabs(v));
    if (std::fabs(v) >= 1.0f) ++fullScale;
  }
  EXPECT_EQ(fullScale, 0u) << "samples at full scale; the loudest at " << peak;
  EXPECT_LE(peak, MixLimiter::kCeiling * 1.0001f);
  EXPECT_GT(RmsDb(mix), -40) << "the shift is not heard";
  RecordProperty("peak_dbfs", std::to_string(20 * std::log10(peak)));
  RecordProperty("served", shift.served);
}

}  // namespace
}  // namespace ks::test
