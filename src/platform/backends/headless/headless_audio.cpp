/*
 * Keeps a list of voices in place of sound. Play appends one, Update adds real time to those still
 * playing and ends them at their length, and the queries search the list by id or clip name. Ended
 * and stopped voices stay in it until ClearHistory, so play counts cover finished clips too.
 */
#include "platform/backends/headless/headless_audio.h"

#include "platform/presentation/presentation_content.h"

namespace ks {

VoiceId HeadlessAudio::Play(const std::string& clipName, const AudioClipInfo* clip, float volume,
                            bool loop) {
  VoiceId id = next_++;
  voices_.push_back({id, clipName, volume, loop, clip ? clip->length : 1.0f});
  return id;
}

void HeadlessAudio::Stop(VoiceId voice) {
  for (auto& v : voices_)
    if (v.id == voice) v.playing = false;
}

void HeadlessAudio::SetVolume(VoiceId voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
  for (auto& v : voices_)
    if (v.id == voice) return v.playing;
  return false;
}

void HeadlessAudio::Update(float realSeconds) {
  for (auto& v : voices_) {
    if (!v.playing) continue;
    v.played += realSeconds;
    // Two updates of 0.5 end a one-second clip; a looping voice plays until Stop.
    if (!v.loop && v.played >= v.length) v.playing = false;
  }
}

size_t HeadlessAudio::PlayCount(std::string_view clip) const {
  size_t n = 0;
  for (auto& v : voices_)
    if (v.clip == clip) ++n;
  return n;
}

bool HeadlessAudio::IsClipPlaying(std::string_view clip) const {
  for (auto& v : voices_)
    if (v.clip == clip && v.playing) return true;
  return false;
}

float HeadlessAudio::VolumeOf(std::string_view clip) const {
  // Newest first, so a restarted clip reports its latest volume.
  for (auto it = voices_.rbegin(); it != voices_.rend(); ++it)
    if (it->clip == clip && it->playing) return it->volume;
  return -1;
}

void HeadlessAudio::ClearHistory() {
  std::erase_if(voices_, [](const Voice& v) { return !v.playing; });
}

HeadlessAudio* HeadlessAudioOf(World& world) {
  return dynamic_cast<HeadlessAudio*>(&Audio::Of(world).backend());
}

}  // namespace ks
