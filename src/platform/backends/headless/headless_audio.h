#pragma once
// An audio backend that plays nothing and remembers everything: which clips started, at what
// volume, looping or not, and which still play (a clip ends after its length in the table,
// one second when the table does not know it).
#include <string>
#include <vector>

#include "platform/presentation/audio.h"

namespace ks {

class HeadlessAudio : public AudioBackend {
 public:
  struct Voice {
    VoiceId id;
    std::string clip;
    float volume;
    bool loop;
    float length;
    float played = 0;
    bool playing = true;
  };

  VoiceId Play(const std::string& clipName, const AudioClipInfo* clip, float volume,
               bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float realSeconds) override;

  /// Every clip started so far, in order.
  const std::vector<Voice>& history() const { return voices_; }
  size_t PlayCount(std::string_view clip) const;
  bool IsClipPlaying(std::string_view clip) const;
  /// The volume of the latest playing voice of the clip, or -1.
  float VolumeOf(std::string_view clip) const;
  void ClearHistory();

 private:
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
};

/// The headless backend of the world, or nullptr when another backend is in use.
HeadlessAudio* HeadlessAudioOf(World& world);

}  // namespace ks
