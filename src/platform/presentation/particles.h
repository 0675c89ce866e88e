#pragma once
// Particle effects: an emitter described in content/particles/NAME.json, simulated headless
// so tests can see what plays; the drawing backend draws each live particle as its sprite.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/presentation/sprite.h"

namespace ks {

struct EmitterDef;

struct ParticlesAsset {
  static constexpr std::string_view kAssetKind = "particles";
};
using ParticlesRef = AssetRef<ParticlesAsset>;

struct Particle {
  Vec3 position;  ///< world
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
  KS_COMPONENT(ParticleSystem)
 public:
  ParticlesRef emitter;
  bool playOnAwake = true;
  SortingLayerRef sortingLayerName{"Default"};
  int sortingOrder = 0;

  void Play();
  /// Stops emitting; live particles finish their lives (or vanish with `clear`).
  void Stop(bool clear = false);
  /// Emitting, or particles still alive.
  bool IsPlaying() const;
  bool IsEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }
  const EmitterDef* Definition() const;
  /// Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void Step(float dt);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  void Emit(const EmitterDef& d);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float owed_ = 0;  // fractional particles carried between frames
};

namespace particles {
void StepAll(World& world);
}

}  // namespace ks
