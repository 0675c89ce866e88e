#pragma once
// The audio backend of the window build: SDL_mixer plays clips from the content folder's
// audio/ (any format SDL_mixer reads). A clip the table lacks, or whose file is missing, is
// silent without an error (one debug line), so the game plays before it has its sounds.
//
// Music scores (".mid") play on the mixer's one music stream, through FluidSynth with a
// General MIDI sound font: the one SDL_SOUNDFONTS names, else the first of the Debian sound
// fonts found (kSoundFonts). Without one the music is silent, with one warning line, and the
// effects still play. Starting a score stops the score before it (the game plays one track at
// a time).
//
// The voices are mixed in floats and the whole mix goes through a MixLimiter, so that several
// effects over the music never clip.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/presentation/audio.h"
#include "platform/presentation/mix_limiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace ks::sdl {

class MixerAudio : public AudioBackend {
 public:
  /// Where the General MIDI sound font is looked for, in order, when SDL_SOUNDFONTS is unset.
  static constexpr const char* kSoundFonts[] = {
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf3/default-GM.sf3",
  };

  /// Opens the audio device; nullptr (with a warning line) when there is none. `soundFont`
  /// names the sound font to use instead of looking for one (tests).
  static std::unique_ptr<MixerAudio> Open(const std::string& contentDir,
                                          const std::string& soundFont = {});
  ~MixerAudio() override;

  VoiceId Play(const std::string& clipName, const AudioClipInfo* clip, float volume,
               bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;

  /// Holds every voice while the window is away (minimised, focus lost), and lets them go on.
  void PauseAll(bool paused);

  /// The sound font the scores play through; empty when there is none (the music is silent).
  const std::string& soundFont() const { return soundFont_; }

 private:
  MixerAudio(std::string contentDir, std::string soundFont, bool ownsAudio)
      : contentDir_(std::move(contentDir)),
        soundFont_(std::move(soundFont)),
        ownsAudio_(ownsAudio) {}
  std::string PathOf(const AudioClipInfo& clip) const;
  Mix_Chunk* Load(const std::string& clipName, const AudioClipInfo* clip);
  Mix_Music* LoadMusic(const std::string& clipName, const AudioClipInfo& clip);
  VoiceId PlayMusic(const std::string& clipName, const AudioClipInfo& clip, float volume,
                    bool loop);
  int ChannelOf(VoiceId voice) const;
  /// The mixer's post-mix hook: the limiter over the finished mix.
  static void LimitMix(void* self, uint8_t* stream, int bytes);

  std::string contentDir_;
  std::string soundFont_;
  bool ownsAudio_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // null entries: known to be missing
  std::map<std::string, Mix_Music*> scores_;  // null entries: known to be missing
  std::map<VoiceId, int> channels_;           // voice -> mixer channel
  VoiceId musicVoice_ = 0;                    // the voice on the music stream
  VoiceId next_ = 1;
  std::unique_ptr<MixLimiter> limiter_;  // null: the mix is not in floats
  int limiterChannels_ = 0;
};

/// Whether `path` names a score that plays on the music stream (".mid", ".midi").
bool IsScore(const std::string& path);

}  // namespace ks::sdl
