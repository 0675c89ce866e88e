/*
 * Plays clips for AudioSource components through the backend of their world's Audio service.
 * `voice_` holds the handle from the latest Play, with 0 for none, and the volume, stop and
 * playing calls work through it; one-shots keep no handle.
 */
#include "platform/presentation/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/headless/headless_audio.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"

namespace ks {

KS_REGISTER_COMPONENT(AudioSource);

Audio& Audio::Of(World& world) {
  if (auto* a = world.Service<Audio>()) return *a;
  // The service owns the object, so the raw pointer is taken before the move.
  auto a = std::make_shared<Audio>(std::make_unique<HeadlessAudio>());
  Audio* raw = a.get();
  world.SetService(std::move(a));
  presentation::EnsureSystems(world);
  return *raw;
}

float Audio::ClampVolume(float v) {
  // std::clamp would hand a NaN straight back.
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float v) {
  volume_ = Audio::ClampVolume(v);
  if (voice_) Audio::Of(world()).backend().SetVolume(voice_, mute ? 0 : volume_);
}

void AudioSource::Play() {
  if (clip.empty()) return;
  auto& backend = Audio::Of(world()).backend();
  // Without this the old voice would play on with its handle lost.
  if (voice_) backend.Stop(voice_);
  voice_ = backend.Play(clip.name, PresentationContent::Of(world()).FindClip(clip.name),
                        mute ? 0 : volume_, loop);
}

void AudioSource::Stop() {
  if (!voice_) return;
  Audio::Of(world()).backend().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  // `voice_` stays set when a clip ends by itself, so the backend has to be asked.
  return voice_ && Audio::Of(world()).backend().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (clipName.empty()) return;
  // The product is clamped: 0.5 scaled by 3 plays at 1.
  Audio::Of(world()).backend().Play(clipName, PresentationContent::Of(world()).FindClip(clipName),
                                    mute ? 0 : Audio::ClampVolume(volume_ * volumeScale), false);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::DeclareFields(FieldVisitor& v) {
  v("clip", clip);
  v("volume", volume_);
  // Reading writes the field directly, past SetVolume's clamp.
  if (v.reading()) volume_ = Audio::ClampVolume(volume_);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("mute", mute);
}

void AudioSource::DeclareMethods(MethodTable& t) {
  t.Add("Play", [this] { Play(); });
  t.Add("Stop", [this] { Stop(); });
}

}  // namespace ks
