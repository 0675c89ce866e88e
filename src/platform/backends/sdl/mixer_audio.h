#pragma once
// The audio backend of the window build: SDL_mixer plays clips from the content folder's
// audio/ (any format SDL_mixer reads). A clip the table lacks, or whose file is missing, is
// silent without an error (one debug line), so the game plays before it has its sounds.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/presentation/audio.h"

struct Mix_Chunk;

namespace ks::sdl {

class MixerAudio : public AudioBackend {
 public:
  /// Opens the audio device; nullptr (with a warning line) when there is none.
  static std::unique_ptr<MixerAudio> Open(const std::string& contentDir);
  ~MixerAudio() override;

  VoiceId Play(const std::string& clipName, const AudioClipInfo* clip, float volume,
               bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;

  /// Holds every voice while the window is away (minimised, focus lost), and lets them go on.
  void PauseAll(bool paused);

 private:
  explicit MixerAudio(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  Mix_Chunk* Load(const std::string& clipName, const AudioClipInfo* clip);
  int ChannelOf(VoiceId voice) const;

  std::string contentDir_;
  std::map<std::string, Mix_Chunk*> chunks_;  // null entries: known to be missing
  std::map<VoiceId, int> channels_;           // voice -> mixer channel
  VoiceId next_ = 1;
};

}  // namespace ks::sdl
