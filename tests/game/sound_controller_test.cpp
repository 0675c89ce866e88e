// The sound player and the volume sliders over the shipped sound player (content/templates/
// SoundController.json), heard through the headless audio backend: one player for the run,
// the music and effect groups, the fireworks that never restart, and the stored volumes.
#include "game/sound_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "game/services.h"
#include "game/tiers.h"
#include "game/volume_controller.h"
#include "platform/backends/headless/headless_audio.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

// Each test works on a new world with the content tables loaded, and checks what was heard by
// asking audio_ for a clip by name. That pointer is borrowed from the world in tw_, so it is good
// only as long as tw_ is.
class SoundControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Volumes are stored through the static Prefs, which outlive a world, so leftovers from
    // another test would break the one that expects no stored volume.
    ResetProcessState();
    tw_.UseContent();
    std::string error;
    auto tables = PresentationContent::Load(TestWorld::ContentDir(), error);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use the tables and
    // audio_ without checking them again.
    ASSERT_TRUE(tables) << error;
    world().SetService(tables);
    presentation::Install(world());
    audio_ = HeadlessAudioOf(world());
    ASSERT_NE(audio_, nullptr);
  }

  World& world() { return tw_.world(); }

  /// A copy of the shipped sound player; its volume controller is taken off unless asked for,
  /// so the player's own start is seen alone.
  SoundController* MakePlayer(bool withDefaults = false) {
    // ASSERT_NE cannot be used in a function that returns a value, so a failed copy is reported
    // here and handed back as null.
    GameObject* g = Instantiate(world(), "SoundController");
    EXPECT_NE(g, nullptr);
    if (!g) return nullptr;
    // Removal has to be immediate: if the volume controller lasted into the next frame, its start
    // would write the default volumes and hide the player's own.
    if (!withDefaults)
      if (auto* vc = g->GetComponent<VolumeController>()) world().DestroyImmediate(vc);
    return g->GetComponent<SoundController>();
  }
  /// A volume slider of a settings panel.
  VolumeController* MakeSlider(VolumeController::Type type) {
    GameObject* g =
        world().CreateObject(type == VolumeController::Type::BGMusic ? "Music" : "Effects");
    g->AddComponent<RectTransform>();
    auto* slider = g->AddComponent<Slider>();
    auto* vc = g->AddComponent<VolumeController>();
    // Both fields are set before the caller runs a frame, because the controller's start acts on
    // them.
    vc->soundType = type;
    vc->slider = Ref<Slider>(slider);
    return vc;
  }
  // An empty reference gives -1, which matches no volume expected here, so the check fails instead
  // of dereferencing null.
  float Volume(const Ref<AudioSource>& s) { return s ? s->volume() : -1; }

  TestWorld tw_;
  HeadlessAudio* audio_ = nullptr;
};

TEST_F(SoundControllerTest, TheShippedPlayerFillsEverySourceAndBothGroups) {
  SoundController* sc = MakePlayer();
  ASSERT_NE(sc, nullptr);
  // The 20 sources listed are the 5 music tracks followed by the 15 effects, the same sizes the
  // two groups must have below.
  const Ref<AudioSource>* all[] = {
      &sc->bgMusic,         &sc->donut_bg,    &sc->burger_bg,     &sc->breakfast_bg,
      &sc->steak_bg,        &sc->tapSound,    &sc->levelComplete, &sc->levelFailed,
      &sc->coinsCollect,    &sc->popupMoveIn, &sc->orderAppears,  &sc->pouringSound,
      &sc->cookingSound,    &sc->flareSound,  &sc->binSound,      &sc->doneSound,
      &sc->takeRewardSound, &sc->mixerSound,  &sc->fireworkSound, &sc->splashSting};
  for (const auto* s : all) {
    ASSERT_TRUE(*s);
    EXPECT_NE(PresentationContent::Of(world()).FindClip((*s)->clip.name), nullptr)
        << (*s)->clip.name;
  }
  EXPECT_EQ(sc->bgMusics.size(), 5u);
  EXPECT_EQ(sc->soundEffects.size(), 15u);
  for (const auto& m : sc->bgMusics)
    EXPECT_TRUE(m->loop) << m->clip.name;
}

TEST_F(SoundControllerTest, ASecondPlayerRemovesItselfAndTheFirstPlaysOn) {
  SoundController* first = MakePlayer();
  // The first player gets its frame before the map loads, so the map's copy is the one that finds
  // the place taken.
  tw_.Frames(1);
  first->PlayBgMusic();
  ASSERT_TRUE(audio_->IsClipPlaying("MenuMusic"));
  // The map carries its own copy of the sound player.
  ASSERT_TRUE(tw_.LoadScene("SelectionScreen")) << world().LastSceneError();
  tw_.Frames(2);
  // Inactive objects are counted too, so a second player that was merely switched off would still
  // fail this.
  EXPECT_EQ(world().FindObjectsOfType<SoundController>(/*includeInactive=*/true).size(), 1u);
  EXPECT_EQ(SoundController::Instance.get(), first);
  // The cast gives the address of the player's SoundService part, which is what the slot hands
  // out. It shows that the second player did not take over the slot.
  EXPECT_EQ(&GameServices::Of(world()).sound.get(), static_cast<SoundService*>(first));
  EXPECT_TRUE(audio_->IsClipPlaying("MenuMusic"));
  // A restarted track would also be playing, so only the count of 1 proves that the music was
  // never interrupted.
  EXPECT_EQ(audio_->PlayCount("MenuMusic"), 1u);
  GameServices::Of(world()).sound->PlayTapSound();
  EXPECT_EQ(audio_->PlayCount("Tap"), 1u);
}

TEST_F(SoundControllerTest, FireworksAlreadyPlayingDoNotRestart) {
  SoundController* sc = MakePlayer();
  tw_.Frames(1);
  sc->FireworkSound();
  tw_.Seconds(0.5);
  // Half a second in, the clip is still sounding, so this call is ignored and the count stays at
  // 1.
  sc->FireworkSound();
  EXPECT_EQ(audio_->PlayCount("Firework"), 1u);
  tw_.Seconds(3);  // the clip has ended
  EXPECT_FALSE(sc->fireworkSound->isPlaying());
  sc->FireworkSound();
  EXPECT_EQ(audio_->PlayCount("Firework"), 2u);
  sc->FireworkSoundStop();
  EXPECT_FALSE(audio_->IsClipPlaying("Firework"));
  // Every other effect starts again on each call.
  sc->TapSound();
  sc->TapSound();
  EXPECT_EQ(audio_->PlayCount("Tap"), 2u);
}

TEST_F(SoundControllerTest, MusicSwitchesByRestaurantAndTheMenuTrackPlaysOn) {
  SoundController* sc = MakePlayer();
  tw_.Frames(1);
  SoundService& sound = GameServices::Of(world()).sound.get();
  sound.PlayKitchenMusic(Kitchen::BurgerGP);
  EXPECT_TRUE(audio_->IsClipPlaying("BurgerMusic"));
  sound.PlayKitchenMusic(Kitchen::SteakGP);
  EXPECT_FALSE(audio_->IsClipPlaying("BurgerMusic"));
  EXPECT_TRUE(audio_->IsClipPlaying("SteakMusic"));
  sound.PlayMenuMusic();
  EXPECT_FALSE(audio_->IsClipPlaying("SteakMusic"));
  EXPECT_TRUE(audio_->IsClipPlaying("MenuMusic"));
  // The message runs its parts together without separators: the clip name MenuMusic, then "BG
  // VOLUME ::::", then 0, since nothing has stored a volume in this test.
  EXPECT_TRUE(tw_.log().Contains("BG NAME :::: MenuMusicBG VOLUME ::::0"));
  sound.PlayMenuMusic();  // from the menu to the map
  EXPECT_EQ(audio_->PlayCount("MenuMusic"), 1u);
  sc->StopAllBGMs();
  EXPECT_FALSE(audio_->IsClipPlaying("MenuMusic"));
  // The pouring loop runs until it is stopped.
  sound.StartPouring();
  tw_.Seconds(5);
  EXPECT_TRUE(audio_->IsClipPlaying("Pouring"));
  sound.StopPouring();
  EXPECT_FALSE(audio_->IsClipPlaying("Pouring"));
}

TEST_F(SoundControllerTest, NeverStoredVolumesStartSilentUntilASliderWritesTheDefaults) {
  SoundController* sc = MakePlayer();
  tw_.Frames(1);
  EXPECT_EQ(Volume(sc->bgMusic), 0);
  EXPECT_EQ(Volume(sc->tapSound), 0);
  // The player only reads the volumes; a missing one counts as 0 and is not written back.
  EXPECT_FALSE(Prefs::Current().HasKey(MyConstants::MUSIC_VOLUME));
  // One slider is enough: although it is for the effects, its start stores both defaults and
  // applies them to both of the player's groups.
  MakeSlider(VolumeController::Type::SoundEffects);
  tw_.Frames(1);
  EXPECT_EQ(MyUtils::GetInt(VolumeController::kIsFirstVolume), 1);
  EXPECT_EQ(MyUtils::GetFloat(MyConstants::MUSIC_VOLUME), 1);
  EXPECT_EQ(MyUtils::GetFloat(MyConstants::SOUNDS_VOLUME), 1);
  for (const auto& s : sc->bgMusics)
    EXPECT_EQ(Volume(s), 1);
  for (const auto& s : sc->soundEffects)
    EXPECT_EQ(Volume(s), 1);
}

TEST_F(SoundControllerTest, StoredVolumesAreKeptAndShownOnTheirSliders) {
  // With this flag at 1 the sliders take the volumes as already stored and leave them alone.
  MyUtils::SetInt(VolumeController::kIsFirstVolume, 1);
  MyUtils::SetFloat(MyConstants::MUSIC_VOLUME, 0.11f);
  MyUtils::SetFloat(MyConstants::SOUNDS_VOLUME, 0.4f);
  SoundController* sc = MakePlayer();
  tw_.Frames(1);
  // The player's own start takes the stored values as they are.
  EXPECT_FLOAT_EQ(Volume(sc->donut_bg), 0.11f);
  EXPECT_FLOAT_EQ(Volume(sc->binSound), 0.4f);
  VolumeController* music = MakeSlider(VolumeController::Type::BGMusic);
  VolumeController* effects = MakeSlider(VolumeController::Type::SoundEffects);
  tw_.Frames(1);
  EXPECT_FLOAT_EQ(MyUtils::GetFloat(MyConstants::MUSIC_VOLUME), 0.11f);  // not overwritten
  EXPECT_FLOAT_EQ(music->slider->value(), 0.11f);
  EXPECT_FLOAT_EQ(effects->slider->value(), 0.4f);
  // The music slider's start applies its scaled volume over the raw 0.11 the player had taken.
  // Effects are not scaled, so 0.4 stays 0.4.
  EXPECT_NEAR(Volume(sc->donut_bg), 0.5f, 1e-5);  // 0.11 / 0.22
  EXPECT_FLOAT_EQ(Volume(sc->binSound), 0.4f);
}

TEST_F(SoundControllerTest, MovingASliderSetsItsGroupAndStoresTheValue) {
  SoundController* sc = MakePlayer();
  VolumeController* music = MakeSlider(VolumeController::Type::BGMusic);
  VolumeController* effects = MakeSlider(VolumeController::Type::SoundEffects);
  tw_.Frames(1);
  struct Case {
    float value;
    float musicVolume;
  } cases[] = {{0.5f, 1}, {0.11f, 0.5f}, {0, 0}, {1, 1}};
  for (const Case& c : cases) {
    // The value is set silently and the handler called by hand, as MakeSlider connects no listener
    // to the slider.
    music->slider->SetValueWithoutNotify(c.value);
    music->OnMusicVolumeChange();
    EXPECT_NEAR(Volume(sc->bgMusic), c.musicVolume, 1e-5) << c.value;
    EXPECT_NEAR(Volume(sc->steak_bg), c.musicVolume, 1e-5) << c.value;
    EXPECT_FLOAT_EQ(MyUtils::GetFloat(MyConstants::MUSIC_VOLUME), c.value);
    EXPECT_EQ(Volume(sc->tapSound), 1) << "the effects keep theirs";
  }
  effects->slider->SetValueWithoutNotify(0.3f);
  effects->OnEffectsVolumeChange();
  EXPECT_FLOAT_EQ(Volume(sc->tapSound), 0.3f);
  EXPECT_FLOAT_EQ(Volume(sc->fireworkSound), 0.3f);
  EXPECT_FLOAT_EQ(MyUtils::GetFloat(MyConstants::SOUNDS_VOLUME), 0.3f);
  // The last case above left the music at 1, and moving the effects slider must not change that.
  EXPECT_EQ(Volume(sc->bgMusic), 1);
  // A playing track follows its slider at once.
  sc->PlayBgMusic();
  music->slider->SetValueWithoutNotify(0.055f);
  music->OnMusicVolumeChange();
  // 0.055 / 0.22 is 0.25. The backend is asked this time, so the change must have reached the
  // sounding track and not just the source's field.
  EXPECT_NEAR(audio_->VolumeOf("MenuMusic"), 0.25f, 1e-5);
}

TEST_F(SoundControllerTest, TheShippedPlayerStartsARunWithTheDefaultVolumes) {
  // The shipped volume controller stays on here, so the defaults are stored and applied without
  // any settings slider in the world.
  SoundController* sc = MakePlayer(/*withDefaults=*/true);
  tw_.Frames(1);
  EXPECT_EQ(MyUtils::GetInt(VolumeController::kIsFirstVolume), 1);
  EXPECT_EQ(Volume(sc->bgMusic), 1);
  EXPECT_EQ(Volume(sc->orderAppears), 1);
}

}  // namespace
}  // namespace ks::test
