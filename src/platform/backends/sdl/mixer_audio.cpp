#include "platform/backends/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

#include "platform/base/log.h"
#include "platform/presentation/presentation_content.h"

namespace ks::sdl {

namespace {
constexpr int kChannels = 32;
int ToMixVolume(float v) {
  return static_cast<int>(Audio::ClampVolume(v) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(const std::string& contentDir) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn("no audio device ({}); the game runs silent", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::Warn("cannot open the audio device ({}); the game runs silent", Mix_GetError());
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<MixerAudio>(new MixerAudio(contentDir));
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
}

Mix_Chunk* MixerAudio::Load(const std::string& clipName, const AudioClipInfo* clip) {
  if (auto it = chunks_.find(clipName); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (clip && !clip->source.empty()) {
    std::string path = (std::filesystem::path(contentDir_) / "audio" / clip->source).string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log::Debug("clip '{}': no sound at {}; silent", clipName, path);
  } else {
    log::Debug("clip '{}' has no sound file yet; silent", clipName);
  }
  return chunks_[clipName] = chunk;
}

int MixerAudio::ChannelOf(VoiceId voice) const {
  auto it = channels_.find(voice);
  return it == channels_.end() ? -1 : it->second;
}

VoiceId MixerAudio::Play(const std::string& clipName, const AudioClipInfo* clip, float volume,
                         bool loop) {
  Mix_Chunk* chunk = Load(clipName, clip);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy: this one is dropped
  Mix_Volume(channel, ToMixVolume(volume));
  // A channel reused for a new voice no longer belongs to the old one.
  for (auto it = channels_.begin(); it != channels_.end();)
    it = it->second == channel ? channels_.erase(it) : std::next(it);
  VoiceId id = next_++;
  channels_[id] = channel;
  return id;
}

void MixerAudio::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_HaltChannel(channel);
  channels_.erase(voice);
}

void MixerAudio::SetVolume(VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

bool MixerAudio::IsPlaying(VoiceId voice) const {
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudio::PauseAll(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace ks::sdl
