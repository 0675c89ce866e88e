/*
 * Carries volumes between the stored preferences, the slider and the sound player's two groups.
 * Starting pushes both stored volumes out to the groups; moving a slider applies its value and
 * then stores it. The stored music value is always the raw slider value, and the division by
 * bgmVal happens only on the way to the music group.
 */
#include "game/volume_controller.h"

#include "data/my_constants.h"
#include "data/my_utils.h"
#include "game/sound_controller.h"
#include "platform/core/component_registry.h"

namespace ks {

KS_REGISTER_COMPONENT(VolumeController);

void VolumeController::Start() {
  // The flag keeps later starts from overwriting the player's choice, including a volume
  // deliberately set to 0.
  if (MyUtils::GetInt(kIsFirstVolume) == 0) {
    MyUtils::SetInt(kIsFirstVolume, 1);
    MyUtils::SetFloat(MyConstants::MUSIC_VOLUME, 1);
    MyUtils::SetFloat(MyConstants::SOUNDS_VOLUME, 1);
  }
  SetVolume();
}

void VolumeController::SetVolume() {
  const float music = MyUtils::GetFloat(MyConstants::MUSIC_VOLUME);
  const float effects = MyUtils::GetFloat(MyConstants::SOUNDS_VOLUME);
  // With bgmVal 0.22, a stored 0.11 plays at 0.5. bgmVal must not be 0.
  SetMusic(music / bgmVal);
  SetEffects(effects);
  // Set without notifying, so that showing the value does not trigger the change handlers and
  // store it again.
  if (slider) slider->SetValueWithoutNotify(soundType == Type::BGMusic ? music : effects);
}

void VolumeController::OnMusicVolumeChange() {
  if (!slider) return;
  SetMusic(slider->value() / bgmVal);
  MyUtils::SetFloat(MyConstants::MUSIC_VOLUME, slider->value());
}

void VolumeController::OnEffectsVolumeChange() {
  if (!slider) return;
  SetEffects(slider->value());
  MyUtils::SetFloat(MyConstants::SOUNDS_VOLUME, slider->value());
}

void VolumeController::SetMusic(float volume) const {
  if (SoundController* sc = SoundController::Instance.get())
    for (const auto& s : sc->bgMusics)
      if (s) s->SetVolume(volume);
}

void VolumeController::SetEffects(float volume) const {
  if (SoundController* sc = SoundController::Instance.get())
    for (const auto& s : sc->soundEffects)
      if (s) s->SetVolume(volume);
}

void VolumeController::DeclareFields(FieldVisitor& v) {
  v("bgmVal", bgmVal);
  v("soundType", soundType);
  v("slider", slider);
}

void VolumeController::DeclareMethods(MethodTable& t) {
  t.Add("OnMusicVolumeChange", [this] { OnMusicVolumeChange(); });
  t.Add("OnEffectsVolumeChange", [this] { OnEffectsVolumeChange(); });
  t.Add("SetVolume", [this] { SetVolume(); });
}

}  // namespace ks
