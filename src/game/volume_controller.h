#pragma once
// VolumeController: one volume slider of a settings panel (music or effects). It writes the
// first-start volumes, puts the stored volumes on the sound player's two groups and shows its
// own on the slider; moving the slider sets its group's volume and stores it.
//
// Music plays at the stored value divided by `bgmVal`, so with the default 0.22 every value
// from 0.22 up is full volume. A controller without a slider still applies the stored volumes
// when it starts (the sound player's object carries one, so a run never starts silent).
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/ui.h"

namespace ks {

class VolumeController : public Component {
  KS_COMPONENT(VolumeController)
 public:
  enum class Type { BGMusic = 0, SoundEffects = 1 };

  /// The stored flag that says the first-start volumes were written.
  static constexpr std::string_view kIsFirstVolume = "IsFirstVolume";

  float bgmVal = 0.22f;
  Type soundType = Type::BGMusic;
  Ref<Slider> slider;

  void Start() override;
  /// The stored volumes onto the groups (music divided by bgmVal) and onto the slider.
  void SetVolume();
  /// Bound to the music slider: its value over bgmVal onto the music, and stored.
  void OnMusicVolumeChange();
  /// Bound to the effects slider: its value onto the effects, and stored.
  void OnEffectsVolumeChange();

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  void SetMusic(float volume) const;
  void SetEffects(float volume) const;
};

KS_ENUM_NAMES(VolumeController::Type, {{"BGMusic", VolumeController::Type::BGMusic},
                                       {"SoundEffects", VolumeController::Type::SoundEffects}})

}  // namespace ks
