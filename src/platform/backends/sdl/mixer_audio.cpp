#include "platform/backends/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/base/log.h"
#include "platform/presentation/presentation_content.h"

namespace ks::sdl {

namespace {
constexpr int kChannels = 32;
// Adding 0.5 before the cast rounds to the nearest step: 0.3 of 128 is 38.4, which becomes 38.
int ToMixVolume(float v) {
  return static_cast<int>(Audio::ClampVolume(v) * MIX_MAX_VOLUME + 0.5f);
}
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

/// The sound font to use: `wanted` when given, else SDL_SOUNDFONTS, else the first Debian one
/// found; empty (with its one warning line) when there is none.
std::string FindSoundFont(const std::string& wanted) {
  std::string font = wanted;
  if (font.empty())
    if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) font = env;
  if (font.empty())
    for (const char* f : MixerAudio::kSoundFonts)
      if (IsFile(f)) {
        font = f;
        break;
      }
  // SDL_SOUNDFONTS may list several fonts; the first must be there.
  const std::string first = font.substr(0, font.find(':'));
  if (!IsFile(first)) {
    log::Warn("no General MIDI sound font{}{} (install timgm6mb-soundfont); the music is silent",
              font.empty() ? "" : " at ", font);
    return {};
  }
  return font;
}

// ALSA's library prints its own lines ("ALSA lib pcm.c:...") on stderr while SDL probes for a
// device, before the game's one warning says the same in words. Its error handler takes them
// to the log at debug instead. The library is the one SDL loads at run time (the game does not
// link it), so the handler is set through the same loaded library, when there is one.
void AlsaLine(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  log::Debug("ALSA {}:{} {}: {}{}{}", file ? file : "?", line, function ? function : "?", text,
             err ? ": " : "", err ? std::to_string(err) : "");
}

void KeepAlsaOffTheTerminal() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
    set(&AlsaLine);
}

}  // namespace

// Lowercases the extension, so Theme.MID counts too; the unsigned char parameter keeps tolower
// within its valid range for non-ASCII bytes.
bool IsScore(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".mid" || ext == ".midi";
}

std::unique_ptr<MixerAudio> MixerAudio::Open(const std::string& contentDir,
                                             const std::string& soundFont) {
  const bool ownsAudio = !SDL_WasInit(SDL_INIT_AUDIO);
  KeepAlsaOffTheTerminal();
  if (ownsAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn("no audio device ({}); the game runs silent", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MID);
  // The voices are summed in floats, which have room above full scale; the limiter on the
  // mix brings the sum back under its ceiling before the device gets it.
  if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
    log::Warn("cannot open the audio device ({}); the game runs silent", Mix_GetError());
    Mix_Quit();
    if (ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  std::string font = FindSoundFont(soundFont);
  if (!font.empty()) {
    Mix_SetSoundFonts(font.c_str());
    log::Info("music plays through the sound font {}", font);
  }
  std::unique_ptr<MixerAudio> mixer(new MixerAudio(contentDir, std::move(font), ownsAudio));
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format == AUDIO_F32SYS && channels > 0) {
    mixer->limiter_ = std::make_unique<MixLimiter>(rate);
    mixer->limiterChannels_ = channels;
    Mix_SetPostMix(&MixerAudio::LimitMix, mixer.get());
  } else {
    log::Warn("the mixer runs in format {:#x}, not floats: the mix is not limited", format);
  }
  return mixer;
}

void MixerAudio::LimitMix(void* self, Uint8* stream, int bytes) {
  // On the audio thread: only the limiter's own state is touched.
  auto* mixer = static_cast<MixerAudio*>(self);
  const size_t frameBytes = sizeof(float) * static_cast<size_t>(mixer->limiterChannels_);
  mixer->limiter_->Process(reinterpret_cast<float*>(stream),
                           static_cast<size_t>(bytes) / frameBytes, mixer->limiterChannels_);
}

MixerAudio::~MixerAudio() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [name, music] : scores_)
    if (music) Mix_FreeMusic(music);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::PathOf(const AudioClipInfo& clip) const {
  return (std::filesystem::path(contentDir_) / "audio" / clip.source).string();
}

// Caches the result by clip name, failures included, so a missing file is looked up and logged
// once, and one added later goes unnoticed until a new backend is opened.
Mix_Chunk* MixerAudio::Load(const std::string& clipName, const AudioClipInfo* clip) {
  if (auto it = chunks_.find(clipName); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (clip && !clip->source.empty()) {
    std::string path = PathOf(*clip);
    if (IsFile(path)) chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log::Debug("clip '{}': no sound at {}; silent", clipName, path);
  } else {
    log::Debug("clip '{}' has no sound file yet; silent", clipName);
  }
  return chunks_[clipName] = chunk;
}

Mix_Music* MixerAudio::LoadMusic(const std::string& clipName, const AudioClipInfo& clip) {
  if (auto it = scores_.find(clipName); it != scores_.end()) return it->second;
  Mix_Music* music = nullptr;
  const std::string path = PathOf(clip);
  // Without a sound font the silence was told once, when the device opened.
  if (!soundFont_.empty()) {
    if (IsFile(path)) music = Mix_LoadMUS(path.c_str());
    if (!music)
      log::Warn("clip '{}': cannot play the score {} ({}); silent", clipName, path,
                IsFile(path) ? Mix_GetError() : "no such file");
  }
  return scores_[clipName] = music;
}

VoiceId MixerAudio::PlayMusic(const std::string& clipName, const AudioClipInfo& clip, float volume,
                              bool loop) {
  Mix_Music* music = LoadMusic(clipName, clip);
  if (!music) return 0;
  Mix_VolumeMusic(ToMixVolume(volume));
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    log::Warn("clip '{}': {}", clipName, Mix_GetError());
    return 0;
  }
  Mix_VolumeMusic(ToMixVolume(volume));
  musicVoice_ = next_++;
  return musicVoice_;
}

// Callers must test for the -1 of an unknown voice: SDL_mixer reads channel -1 as all channels, so
// passing it on would halt or change every effect.
int MixerAudio::ChannelOf(VoiceId voice) const {
  auto it = channels_.find(voice);
  return it == channels_.end() ? -1 : it->second;
}

VoiceId MixerAudio::Play(const std::string& clipName, const AudioClipInfo* clip, float volume,
                         bool loop) {
  if (clip && IsScore(clip->source)) return PlayMusic(clipName, *clip, volume, loop);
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
  // The nonzero test matters because musicVoice_ is itself 0 before the first score and after a
  // stop.
  if (voice && voice == musicVoice_) {
    Mix_HaltMusic();
    musicVoice_ = 0;
    return;
  }
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_HaltChannel(channel);
  channels_.erase(voice);
}

void MixerAudio::SetVolume(VoiceId voice, float volume) {
  if (voice && voice == musicVoice_) {
    Mix_VolumeMusic(ToMixVolume(volume));
    return;
  }
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

// A finished sound keeps its entry in channels_ until its channel is reused, so the mixer is asked
// too. A paused voice still counts as playing.
bool MixerAudio::IsPlaying(VoiceId voice) const {
  if (voice && voice == musicVoice_) return Mix_PlayingMusic() != 0;
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

// Channel -1 covers the effect channels only; the music stream needs its own call.
void MixerAudio::PauseAll(bool paused) {
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace ks::sdl
