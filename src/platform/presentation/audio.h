#pragma once
// Audio model: clips by name (content/audio-clips.json) played by AudioSource components
// through the world's audio backend. The headless backend tracks what plays so tests can ask;
// the mixer backend of the window build plays it.
//
// Volumes run from 0 to 1; a larger value plays at full volume, a negative one is silent.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class World;
struct AudioClipInfo;

using VoiceId = uint64_t;  ///< 0 = none

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts a clip; `clip` is null for a name the clip table lacks (the backend may stay silent).
  virtual VoiceId Play(const std::string& clipName, const AudioClipInfo* clip, float volume,
                       bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Advances playback by real seconds (the frame system calls it).
  virtual void Update(float /*realSeconds*/) {}
};

/// The world's audio output; a world service holding the backend (headless unless set).
class Audio {
 public:
  static Audio& Of(World& world);
  explicit Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}
  AudioBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
  /// 0..1 of the value given; what every source's volume means when played.
  static float ClampVolume(float v);

 private:
  std::unique_ptr<AudioBackend> backend_;
};

class AudioSource : public Component {
  KS_COMPONENT(AudioSource)
 public:
  AudioClipRef clip;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  float volume() const { return volume_; }
  /// Clamped to 0..1; a playing clip follows at once.
  void SetVolume(float v);
  void Play();
  void Stop();
  bool isPlaying() const;
  /// Plays a clip once over whatever the source plays (not stopped by Stop's later calls).
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  /// The clip's name, for log lines.
  const std::string& clipName() const { return clip.name; }

  void Awake() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  float volume_ = 1;
  VoiceId voice_ = 0;
};

}  // namespace ks
