// What the mixer really plays: SDL's disk audio driver writes the mixed output (44.1 kHz,
// float stereo: the mixer's own format) to a file as it plays, and the test measures it while the
// game's sound player plays the menu score through the sound font and while it plays an effect, at
// full volume and with the sliders at 0. No display and no sound card are needed.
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

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "disk_audio.h"
#include "game/sound_controller.h"
#include "game/tiers.h"
#include "game/volume_controller.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/sdl/mixer_audio.h"
#include "platform/base/log.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/audio.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::sdl {
namespace {

constexpr size_t kFrameBytes = test::DiskAudioFile::kFrameBytes;
constexpr double kRate = test::DiskAudioFile::kRate;

class MixerOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProcessState();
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
    // The world's sources stop before the device closes.
    Audio::Of(world()).SetBackend(std::make_unique<HeadlessAudio>());
    test::DiskAudioFile::Stop();
  }

  World& world() { return tw_.world(); }

  /// Opens the mixer on the disk driver as the world's audio backend.
  MixerAudio* OpenMixer(const std::string& soundFont = {}) {
    auto mixer = MixerAudio::Open(content_, soundFont);
    MixerAudio* raw = mixer.get();
    if (mixer) Audio::Of(world()).SetBackend(std::move(mixer));
    return raw;
  }

  size_t Written() const { return audio_.Written(); }
  static void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  /// The loudness (root mean square, 0 to 1) of what the mixer writes during the next
  /// `seconds`, after letting `settle` seconds go by (the device's buffers).
  double Measure(double seconds, double settle = 0.25) {
    Wait(settle);
    const size_t from = Written();
    Wait(seconds);
    const size_t to = Written();
    EXPECT_GT(to, from + static_cast<size_t>(kRate * seconds * 0.5) * kFrameBytes)
        << "the disk driver wrote too little";
    return test::DiskAudioFile::Rms(audio_.Samples(from, to));
  }

  SoundController* MakePlayer() {
    GameObject* g = Instantiate(world(), "SoundController");
    tw_.Frames(1);  // its start: the stored volumes (first start: 1 and 1)
    return g ? g->GetComponent<SoundController>() : nullptr;
  }
  VolumeController* MakeSlider(VolumeController::Type type) {
    GameObject* g = world().CreateObject("Slider");
    g->AddComponent<RectTransform>();
    auto* vc = g->AddComponent<VolumeController>();
    vc->soundType = type;
    vc->slider = Ref<Slider>(g->AddComponent<Slider>());
    tw_.Frames(1);
    return vc;
  }
  static void Move(VolumeController* vc, float value) {
    vc->slider->SetValueWithoutNotify(value);
    if (vc->soundType == VolumeController::Type::BGMusic)
      vc->OnMusicVolumeChange();
    else
      vc->OnEffectsVolumeChange();
  }

  test::TempDir dir_;
  test::TestWorld tw_;
  test::DiskAudioFile audio_;
  std::string content_;
};

// Quieter than this is silence (a 16-bit step is 3e-5).
constexpr double kSilent = 1e-4;
// Louder than this is a tune or an effect (the scores and effects peak near 0.3 to 0.9).
constexpr double kHeard = 0.01;

TEST_F(MixerOutput, TheMenuScoreIsHeardThroughTheSoundFontAndGoneAtVolumeZero) {
  MixerAudio* mixer = OpenMixer();
  ASSERT_NE(mixer, nullptr);
  ASSERT_EQ(mixer->soundFont(), MixerAudio::kSoundFonts[0])
      << "timgm6mb-soundfont (scripts/install-deps.sh) is not installed";
  SoundController* sc = MakePlayer();
  ASSERT_NE(sc, nullptr);
  const double before = Measure(0.3, 0.1);
  EXPECT_LT(before, kSilent);
  sc->PlayMenuMusic();
  ASSERT_TRUE(sc->bgMusic->isPlaying());
  const double loud = Measure(1.5);
  EXPECT_GT(loud, kHeard);
  VolumeController* music = MakeSlider(VolumeController::Type::BGMusic);
  Move(music, 0);
  // The notes stop at once; the sound font's reverb dies away within a second.
  const double quiet = Measure(0.8, 1.2);
  EXPECT_LT(quiet, kSilent) << "at full volume: " << loud;
  EXPECT_TRUE(sc->bgMusic->isPlaying()) << "silenced, not stopped";
  // Back up: the score plays on.
  Move(music, 1);
  EXPECT_GT(Measure(0.8, 0.4), kHeard);
  RecordProperty("menu_score_rms", std::to_string(loud));
}

TEST_F(MixerOutput, AnEffectIsHeardAtFullVolumeAndNotAtZero) {
  ASSERT_NE(OpenMixer(), nullptr);
  SoundController* sc = MakePlayer();
  ASSERT_NE(sc, nullptr);
  sc->LevelCompleteSound();
  const double loud = Measure(1.2, 0.1);
  EXPECT_GT(loud, kHeard);
  Wait(1.0);  // it has ended
  VolumeController* effects = MakeSlider(VolumeController::Type::SoundEffects);
  Move(effects, 0);
  sc->LevelCompleteSound();
  const double quiet = Measure(1.2, 0.1);
  EXPECT_LT(quiet, kSilent) << "at full volume: " << loud;
  RecordProperty("effect_rms", std::to_string(loud));
}

TEST_F(MixerOutput, WithoutASoundFontTheMusicIsSilentWithOneLineAndTheEffectsPlay) {
  log::Capture log;
  MixerAudio* mixer = OpenMixer(dir_.File("missing.sf2"));
  ASSERT_NE(mixer, nullptr) << "a missing sound font never stops the start";
  EXPECT_TRUE(mixer->soundFont().empty());
  SoundController* sc = MakePlayer();
  ASSERT_NE(sc, nullptr);
  sc->PlayMenuMusic();
  sc->PlayKitchenMusic(Kitchen::DonutGP);
  EXPECT_LT(Measure(0.6, 0.1), kSilent);
  size_t lines = 0;
  for (const auto& l : log.Lines())
    if (l.text.find("sound font") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
  EXPECT_TRUE(log.Contains(log::Level::Warn, "no General MIDI sound font at"));
  sc->TakeRewardSound();
  EXPECT_GT(Measure(0.6, 0.05), kHeard);
}

TEST_F(MixerOutput, WithoutAnAudioDeviceTheGameRunsSilentWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  log::Capture log;
  EXPECT_EQ(MixerAudio::Open(content_), nullptr);
  EXPECT_EQ(log.Count(log::Level::Warn), 1u);
  EXPECT_TRUE(log.Contains(log::Level::Warn, "the game runs silent"));
  // The sound player plays on the silent backend the world keeps.
  SoundController* sc = MakePlayer();
  ASSERT_NE(sc, nullptr);
  sc->PlayMenuMusic();
  EXPECT_TRUE(sc->bgMusic->isPlaying());
}

}  // namespace
}  // namespace ks::sdl
