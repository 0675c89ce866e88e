#pragma once
// SoundController: the one sound player of the run. It holds every music track and effect of
// the game as a named audio source (children of its object, set in the scene) and is the
// game's sound service. Music sources form the "music" volume group (bgMusics), effects the
// "effects" group (soundEffects); VolumeController sets the two groups' volumes.
//
// Every scene carries a copy (content/templates/SoundController.json) so that any scene can be
// the first; the first copy made stays for the whole run and every later one removes itself at
// once.
#include <utility>
#include <vector>

#include "game/popup_sounds.h"
#include "game/services.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/audio.h"

namespace ks {

class SoundController : public Component, public SoundService, public PopupSoundPlayer {
  KS_COMPONENT(SoundController)
 public:
  /// The sound player of the run; empty until the first one wakes, and once it is gone.
  static inline Ref<SoundController> Instance;

  Ref<AudioSource> bgMusic;  ///< menu and map music
  Ref<AudioSource> donut_bg, burger_bg, breakfast_bg, steak_bg;
  Ref<AudioSource> tapSound;
  Ref<AudioSource> levelComplete, levelFailed;
  Ref<AudioSource> coinsCollect;
  Ref<AudioSource> popupMoveIn;
  Ref<AudioSource> orderAppears;
  Ref<AudioSource> pouringSound;
  Ref<AudioSource> cookingSound;
  Ref<AudioSource> flareSound;
  Ref<AudioSource> binSound;
  Ref<AudioSource> doneSound;
  Ref<AudioSource> takeRewardSound;
  Ref<AudioSource> mixerSound;
  Ref<AudioSource> fireworkSound;
  Ref<AudioSource> splashSting;                ///< the title's chime as the game opens
  std::vector<Ref<AudioSource>> bgMusics;      ///< the "music" volume group
  std::vector<Ref<AudioSource>> soundEffects;  ///< the "effects" group

  /// Logs the source's name and volume, then plays the menu and map music.
  void PlayBgMusic();
  void StopBgMusic();
  /// The menu and map music's volume.
  void SetVolume(float volume);
  void PlayDonutBG();
  void PlayBurgerBG();
  void PlayBreakfastBG();
  void PlaySteakBG();
  void StopDonutBG();
  void StopBurgerBG();
  void StopBreakfastBG();
  void StopSteakBG();
  /// Stops every source of the music group.
  void StopAllBGMs();
  void TapSound() override;
  void LevelCompleteSound();
  void LevelFailedSound();
  void PopupMoveIn() override;
  void OrderAppears();
  void CoinsCollectSound();
  void Cookingsound();
  void FlareSound();
  void BinSound();
  void DoneSound();
  void TakeRewardSound();
  void PouringSound();
  void PouringSoundStop();
  void MixerSound();
  void MixerSoundStop();
  /// True while the mixer sound plays.
  bool isMixerPLaying() const;
  /// Plays the fireworks unless they are already playing (they never restart).
  void FireworkSound();
  void FireworkSoundStop();
  void SplashSting();
  /// The stored volumes onto the two groups: "MusicVolume" on the music, "SoundsVolume" on the
  /// effects, 0 for a volume never stored.
  void UpdateVolume();

  // ---- the sound service ----
  void StopAllBackgroundMusic() override { StopAllBGMs(); }
  void PlayMenuMusic() override;
  void PlayKitchenMusic(Kitchen kitchen) override;
  void PlayOrderSound() override { OrderAppears(); }
  void PlayTapSound() override { TapSound(); }
  void PlayPopupSound() override { PopupMoveIn(); }
  void PlayLevelCompleteSound() override { LevelCompleteSound(); }
  void PlayLevelFailedSound() override { LevelFailedSound(); }
  void PlayCoinsSound() override { CoinsCollectSound(); }
  void PlayCookingSound() override { Cookingsound(); }
  void PlayDoneSound() override { DoneSound(); }
  void PlayBinSound() override { BinSound(); }
  void PlayFlareSound() override { FlareSound(); }
  void PlayTakeRewardSound() override { TakeRewardSound(); }
  void StartPouring() override { PouringSound(); }
  void StopPouring() override { PouringSoundStop(); }
  void StartFireworks() override { FireworkSound(); }
  void StopFireworks() override { FireworkSoundStop(); }
  void PlaySplashSting() override { SplashSting(); }
  void DuckForAd(bool ducked) override;
  /// How loud the music plays under an ad card, of its own volume.
  float adDuckVolume = 0.5f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  bool IsTheOne() const { return Instance.get() == this; }
  bool ducked_ = false;
  bool startedForAd_ = false;  // the menu's track began under the card
  std::vector<std::pair<Ref<AudioSource>, float>> duckedVolumes_;
};

}  // namespace ks
