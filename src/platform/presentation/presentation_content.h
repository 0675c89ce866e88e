#pragma once
// The designer tables of the presentation layer, read from the content folder:
//
//   sprites.json          {"sprites": [{"name", "source", "size": [w, h], "pivot": [x, y],
//                                       "pixelsPerUnit"}]}
//   kitchen-sprites.json  more sprites in the same shape (the kitchens', generated); a name is
//                         listed in one of the two files only
//   sorting-layers.json   {"layers": ["Default", ...]}   back to front
//   audio-clips.json      {"clips": [{"name", "source", "length"}]}
//   animators/NAME.json   one animator set-up per figure (states, clips, triggers)
//   particles/NAME.json   one particle emitter each
//
// A bad file is reported with its name, the entry and the field; nothing half-read is used.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/fields.h"

namespace ks {

class World;

/// A named picture. The art itself belongs to the drawing backend; the model needs its size.
struct Sprite {
  std::string name;
  std::string source;      ///< image file, relative to the content folder's art
  Vec2 size{100, 100};     ///< pixels
  Vec2 pivot{0.5f, 0.5f};  ///< 0..1 from the bottom-left corner
  float pixelsPerUnit = 100;
  Vec2 worldSize() const { return size * (pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 0.0f); }
  void Fields(FieldVisitor& v);
};

struct AudioClipInfo {
  std::string name;
  std::string source;
  float length = 1;  ///< seconds
  void Fields(FieldVisitor& v);
};

/// The small procedural clip a figure's animator state shows.
struct AnimationClipDef {
  enum class Kind { None, SpriteSwap, Bob, Squash, Pulse, Fade };
  Kind kind = Kind::None;
  std::vector<std::string> frames;  ///< SpriteSwap: sprite names
  float fps = 12;                   ///< SpriteSwap
  float amplitude = 0.1f;           ///< Bob: world units; Squash / Pulse: fraction of the scale
  float period = 0.5f;              ///< Bob / Squash / Pulse: seconds per swing
  float from = 1, to = 0;           ///< Fade: alpha
  void Fields(FieldVisitor& v);
};
KS_ENUM_NAMES(AnimationClipDef::Kind, {{"none", AnimationClipDef::Kind::None},
                                       {"spriteSwap", AnimationClipDef::Kind::SpriteSwap},
                                       {"bob", AnimationClipDef::Kind::Bob},
                                       {"squash", AnimationClipDef::Kind::Squash},
                                       {"pulse", AnimationClipDef::Kind::Pulse},
                                       {"fade", AnimationClipDef::Kind::Fade}})

struct AnimatorStateDef {
  std::string name;
  AnimationClipDef clip;
  float duration = 0;  ///< seconds; 0 = the clip's natural length (one swing, or all frames)
  bool loop = true;    ///< false: after `duration` go to `next` (or hold the last pose)
  std::string next;
  void Fields(FieldVisitor& v);
};

struct AnimatorTransitionDef {
  std::string trigger;
  std::string from = "*";  ///< a state name, or "*" for any state
  std::string to;
  void Fields(FieldVisitor& v);
};

struct AnimatorControllerDef {
  std::string name;
  std::string defaultState;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;
  const AnimatorStateDef* FindState(std::string_view state) const;
  bool HasTrigger(std::string_view trigger) const;
  void Fields(FieldVisitor& v);
};

struct EmitterDef {
  std::string name;
  std::string sprite;
  float duration = 1;  ///< seconds of emission per cycle
  bool loop = false;   ///< emit again after each cycle
  float rate = 10;     ///< particles per second while emitting
  int burst = 0;       ///< particles at the start of each cycle
  float lifetime = 1;  ///< seconds
  float speed = 1;     ///< world units per second
  float spread = 360;  ///< degrees around straight up
  float gravity = 0;   ///< world units per second squared, upwards positive
  float startSize = 0.2f;
  float endSize = 0.2f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  int maxParticles = 100;
  void Fields(FieldVisitor& v);
};

class PresentationContent {
 public:
  /// Reads every table of `contentDir`. nullptr with `error`, naming the file, the entry and
  /// the field ("content/sprites.json: sprite 'Donut': field 'size': expected [x, y]").
  static std::shared_ptr<PresentationContent> Load(const std::string& contentDir,
                                                   std::string& error);
  /// The tables used by `world`: its own service when set, else those of the default content
  /// folder (read once; empty tables and an error log line when they do not load).
  static const PresentationContent& Of(World& world);
  /// The process's content folder (content_folder.h).
  static std::string DefaultContentDir();
  /// Tells the scene checks which sprite, audio, sorting-layer, animator and particle names
  /// exist, and adds the check of these tables to the content checks. Idempotent.
  static void RegisterWithContentChecks();

  const Sprite* FindSprite(std::string_view name) const;
  /// Position of the layer back to front, or -1 when no layer has that name.
  int SortingLayerIndex(std::string_view name) const;
  const AudioClipInfo* FindClip(std::string_view name) const;
  const AnimatorControllerDef* FindAnimator(std::string_view name) const;
  const EmitterDef* FindEmitter(std::string_view name) const;

  std::vector<std::string> SpriteNames() const;
  const std::vector<std::string>& SortingLayers() const { return layers_; }
  std::vector<std::string> ClipNames() const;
  std::vector<std::string> AnimatorNames() const;
  std::vector<std::string> EmitterNames() const;

  /// Changes whenever a table changes (every Add* and SetSortingLayers), and differs between
  /// any two table objects, copies included: a pointer taken into these tables stays good while
  /// the object it came from is alive and its Revision() is the same.
  uint64_t Revision() const { return revision_.value; }

  // For tests and tools.
  void AddSprite(Sprite s);
  void SetSortingLayers(std::vector<std::string> layers) {
    layers_ = std::move(layers);
    revision_.Bump();
  }
  void AddClip(AudioClipInfo c);
  void AddAnimator(AnimatorControllerDef a);
  void AddEmitter(EmitterDef e);

 private:
  // A number unique in the process: a new one per object (a copy too) and per change.
  struct RevisionStamp {
    uint64_t value = Next();
    RevisionStamp() = default;
    RevisionStamp(const RevisionStamp&) : value(Next()) {}
    RevisionStamp& operator=(const RevisionStamp&) {
      value = Next();
      return *this;
    }
    void Bump() { value = Next(); }
    static uint64_t Next();
  };
  RevisionStamp revision_;
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::vector<std::string> layers_{"Default"};
  std::map<std::string, AudioClipInfo, std::less<>> clips_;
  std::map<std::string, AnimatorControllerDef, std::less<>> animators_;
  std::map<std::string, EmitterDef, std::less<>> emitters_;
};

/// Checks one animator set-up: known states, sprites and triggers. False, with the error line in
/// `error`, when one is wrong.
bool CheckAnimator(const AnimatorControllerDef& def, const PresentationContent& content,
                   std::string& error);

}  // namespace ks
