/*
 * Turns requests for music and effects into play, stop and volume calls on audio sources, treating
 * an unset source as nothing to do. Awake settles which copy survives and offers it as the sound
 * service; Start then applies the stored volumes. Named fields choose the source to play, while
 * the group lists drive stopping all music, volumes and ducking, so a track must also be in
 * bgMusics for those operations to reach it. DuckForAd keeps state between calls: a call with true
 * is undone by the next call with false.
 */
#include "game/sound_controller.h"

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "game/tiers.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace ks {

KS_REGISTER_COMPONENT(SoundController);

namespace {
// An empty reference makes this a no-op, so a scene that leaves a source unset stays quiet instead
// of dereferencing null.
void PlaySource(const Ref<AudioSource>& s) {
  if (s) s->Play();
}
void StopSource(const Ref<AudioSource>& s) {
  if (s) s->Stop();
}
}  // namespace

// The first copy to wake claims Instance. A later one finds it taken, asks for its own object to
// be destroyed and returns before KeepAlive and the service registration, so it takes over
// neither.
void SoundController::Awake() {
  if (Instance && !IsTheOne()) {
    world().Destroy(&gameObject());
    return;
  }
  Instance = Ref<SoundController>(this);
  world().KeepAlive(&gameObject());
  // The first to provide sound keeps it (a test's recorder stays in place).
  auto& sound = GameServices::Of(world()).sound;
  if (!sound.provided()) sound.Provide(this);
}

void SoundController::Start() {
  // A copy that lost in Awake leaves the volumes to the one that was kept.
  if (!IsTheOne()) return;
  UpdateVolume();
}

void SoundController::OnDestroy() {
  // A surplus copy is destroyed while the first still lives; clearing Instance without this test
  // would drop the reference to the working player.
  if (IsTheOne()) Instance = {};
}

// ---- music ----

void SoundController::PlayBgMusic() {
  // This guard must precede the log call, which already dereferences bgMusic.
  if (!bgMusic) return;
  log::Debug("BG NAME :::: {}BG VOLUME ::::{}", bgMusic->gameObject().name, bgMusic->volume());
  bgMusic->Play();
}

void SoundController::StopBgMusic() {
  StopSource(bgMusic);
}

// Changes this one track, not the rest of the group and not the stored setting. If the track is in
// bgMusics, the next UpdateVolume replaces the value set here.
void SoundController::SetVolume(float volume) {
  if (bgMusic) bgMusic->SetVolume(volume);
}

void SoundController::PlayDonutBG() {
  PlaySource(donut_bg);
}
void SoundController::PlayBurgerBG() {
  PlaySource(burger_bg);
}
void SoundController::PlayBreakfastBG() {
  PlaySource(breakfast_bg);
}
void SoundController::PlaySteakBG() {
  PlaySource(steak_bg);
}
void SoundController::StopDonutBG() {
  StopSource(donut_bg);
}
void SoundController::StopBurgerBG() {
  StopSource(burger_bg);
}
void SoundController::StopBreakfastBG() {
  StopSource(breakfast_bg);
}
void SoundController::StopSteakBG() {
  StopSource(steak_bg);
}

void SoundController::StopAllBGMs() {
  for (const auto& s : bgMusics)
    StopSource(s);
}

void SoundController::PlayMenuMusic() {
  // The menu and the map share one track: going from one to the other lets it play on
  // instead of starting it again.
  for (const auto& s : bgMusics)
    if (s != bgMusic) StopSource(s);
  if (bgMusic && bgMusic->isPlaying()) return;
  PlayBgMusic();
}

void SoundController::DuckForAd(bool ducked) {
  // A repeated call must not get through. A second duck would record the already lowered volume,
  // say 0.4 instead of 0.8, and the later restore would then leave the music at 0.4.
  if (ducked == ducked_) return;
  ducked_ = ducked;
  if (ducked) {
    // The game is never silent because of an ad: a quiet result screen gets the menu's track.
    bool anyPlaying = false;
    // This scan has to finish before PlayBgMusic runs, or the track started for the ad would
    // itself count as music already playing.
    for (const auto& s : bgMusics)
      if (s && s->isPlaying()) anyPlaying = true;
    startedForAd_ = !anyPlaying && bgMusic;
    // Starting the track before the loop below lets that loop lower it together with the rest of
    // the group.
    if (startedForAd_) PlayBgMusic();
    duckedVolumes_.clear();
    for (const auto& s : bgMusics)
      if (s) {
        // The volume is recorded before it is scaled: with adDuckVolume at 0.5, a source at 0.8 is
        // stored as 0.8 and plays at 0.4. Restoring from the record also works for a duck volume
        // of 0, where dividing back could not.
        duckedVolumes_.emplace_back(s, s->volume());
        s->SetVolume(s->volume() * adDuckVolume);
      }
    log::Info("Music ducked under an ad card");
    return;
  }
  // The references are tested again because a source may have gone since it was recorded.
  for (const auto& [source, volume] : duckedVolumes_)
    if (source) source->SetVolume(volume);
  duckedVolumes_.clear();
  // Only a track that ducking itself started is stopped; music that was already playing carries on
  // at its restored volume.
  if (startedForAd_ && bgMusic) bgMusic->Stop();
  startedForAd_ = false;
  log::Info("Music back after the ad card");
}

// Stopping the whole group first means that asking for the kitchen track already playing starts it
// over, unlike PlayMenuMusic. Kitchen::None ends in silence, as nothing is started after the stop.
void SoundController::PlayKitchenMusic(Kitchen kitchen) {
  StopAllBGMs();
  switch (kitchen) {
    case Kitchen::DonutGP:
      PlayDonutBG();
      break;
    case Kitchen::BurgerGP:
      PlayBurgerBG();
      break;
    case Kitchen::BreakfastGP:
      PlayBreakfastBG();
      break;
    case Kitchen::SteakGP:
      PlaySteakBG();
      break;
    case Kitchen::None:
      break;
  }
}

// ---- effects ----

void SoundController::TapSound() {
  PlaySource(tapSound);
}
void SoundController::LevelCompleteSound() {
  PlaySource(levelComplete);
}
void SoundController::LevelFailedSound() {
  PlaySource(levelFailed);
}
void SoundController::PopupMoveIn() {
  PlaySource(popupMoveIn);
}
void SoundController::OrderAppears() {
  PlaySource(orderAppears);
}
void SoundController::CoinsCollectSound() {
  PlaySource(coinsCollect);
}
void SoundController::Cookingsound() {
  PlaySource(cookingSound);
}
void SoundController::FlareSound() {
  PlaySource(flareSound);
}
void SoundController::BinSound() {
  PlaySource(binSound);
}
void SoundController::DoneSound() {
  PlaySource(doneSound);
}
void SoundController::TakeRewardSound() {
  PlaySource(takeRewardSound);
}
void SoundController::PouringSound() {
  PlaySource(pouringSound);
}
void SoundController::PouringSoundStop() {
  StopSource(pouringSound);
}
void SoundController::MixerSound() {
  PlaySource(mixerSound);
}
void SoundController::MixerSoundStop() {
  StopSource(mixerSound);
}

// Also false when no mixer source is set.
bool SoundController::isMixerPLaying() const {
  return mixerSound && mixerSound->isPlaying();
}

void SoundController::FireworkSound() {
  if (fireworkSound && !fireworkSound->isPlaying()) fireworkSound->Play();
}

void SoundController::FireworkSoundStop() {
  StopSource(fireworkSound);
}

void SoundController::SplashSting() {
  PlaySource(splashSting);
}

// ---- volumes ----

void SoundController::UpdateVolume() {
  const float music = MyUtils::GetFloat(MyConstants::MUSIC_VOLUME);
  const float effects = MyUtils::GetFloat(MyConstants::SOUNDS_VOLUME);
  // Volumes go out by list membership alone: a source that is set in a named field but missing
  // from both lists keeps the volume it had.
  for (const auto& s : bgMusics)
    if (s) s->SetVolume(music);
  for (const auto& s : soundEffects)
    if (s) s->SetVolume(effects);
}

// ---- scene data ----

void SoundController::DeclareFields(FieldVisitor& v) {
  // The strings are the keys under which the fields are visited, so they must stay in step with
  // the scene data even if a member is renamed. adDuckVolume is not declared here and keeps its
  // default unless code changes it.
  v("bgMusic", bgMusic);
  v("donut_bg", donut_bg);
  v("burger_bg", burger_bg);
  v("breakfast_bg", breakfast_bg);
  v("steak_bg", steak_bg);
  v("tapSound", tapSound);
  v("levelComplete", levelComplete);
  v("levelFailed", levelFailed);
  v("coinsCollect", coinsCollect);
  v("popupMoveIn", popupMoveIn);
  v("orderAppears", orderAppears);
  v("pouringSound", pouringSound);
  v("cookingSound", cookingSound);
  v("flareSound", flareSound);
  v("binSound", binSound);
  v("doneSound", doneSound);
  v("takeRewardSound", takeRewardSound);
  v("mixerSound", mixerSound);
  v("fireworkSound", fireworkSound);
  v("splashSting", splashSting);
  v("bgMusics", bgMusics);
  v("soundEffects", soundEffects);
}

// Makes argument-free methods callable by name. The lambdas hold a plain this pointer, so the
// table's entries must not be called after the component is gone.
void SoundController::DeclareMethods(MethodTable& t) {
  t.Add("PlayBgMusic", [this] { PlayBgMusic(); });
  t.Add("StopBgMusic", [this] { StopBgMusic(); });
  t.Add("StopAllBGMs", [this] { StopAllBGMs(); });
  t.Add("TapSound", [this] { TapSound(); });
  t.Add("CoinsCollectSound", [this] { CoinsCollectSound(); });
  t.Add("Cookingsound", [this] { Cookingsound(); });
  t.Add("FlareSound", [this] { FlareSound(); });
  t.Add("BinSound", [this] { BinSound(); });
  t.Add("DoneSound", [this] { DoneSound(); });
  t.Add("TakeRewardSound", [this] { TakeRewardSound(); });
  t.Add("PouringSound", [this] { PouringSound(); });
  t.Add("PouringSoundStop", [this] { PouringSoundStop(); });
  t.Add("MixerSound", [this] { MixerSound(); });
  t.Add("MixerSoundStop", [this] { MixerSoundStop(); });
  t.Add("FireworkSound", [this] { FireworkSound(); });
  t.Add("FireworkSoundStop", [this] { FireworkSoundStop(); });
  t.Add("SplashSting", [this] { SplashSting(); });
  t.Add("UpdateVolume", [this] { UpdateVolume(); });
}

}  // namespace ks
