#pragma once
// Animators: a figure's named states and triggers (content/animators/NAME.json), each state a
// small procedural clip: a sprite swap sequence, a bob, a squash, a pulse or a fade.
//
// Setting a trigger takes the first transition for it from the current state (or from any
// state) on the next animator step and clears it; a trigger no transition takes stays set until
// reset, as designers expect. A state that does not loop moves on to its `next` state (or holds
// its last pose) after its duration. Motion clips work around the pose the object had when the
// state began and put it back when the state ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

struct AnimatorControllerDef;
struct AnimatorStateDef;
class PresentationContent;

struct AnimatorAsset {
  static constexpr std::string_view kAssetKind = "animator";
};
using AnimatorRef = AssetRef<AnimatorAsset>;

class Animator : public Component {
  KS_COMPONENT(Animator)
 public:
  AnimatorRef controller;
  /// Plays on real time (menus while the game is paused).
  bool unscaledTime = false;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const { return triggers_.Contains(name); }
  /// Jumps to the state at once. False (and a warning) when the set-up has no such state.
  bool Play(std::string_view state);
  const std::string& CurrentState() const { return state_; }
  bool IsInState(std::string_view state) const { return state_ == state; }
  /// Seconds spent in the current state.
  float StateTime() const { return stateTime_; }
  const AnimatorControllerDef* Definition() const;

  /// One animator step (the frame system calls it for every active animator, with the world's
  /// presentation tables fetched once for all of them).
  void Step(float dt);
  void Step(float dt, const PresentationContent& content);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  /// The set-up in `content`, looked up again only when the tables, their revision or
  /// `controller.name` changed since the last look-up.
  const AnimatorControllerDef* Resolve(const PresentationContent& content);
  void Enter(const AnimatorStateDef* s);
  void Leave();
  void Pose(const AnimatorStateDef& s);
  void ApplyFrame(const std::string& sprite);
  void ApplyAlpha(float a);

  std::string state_;
  float stateTime_ = 0;
  // The last look-up: the tables and their revision, the set-up's name, the set-up and the
  // definition of state_ in it (nullptr when it has none).
  const PresentationContent* content_ = nullptr;
  uint64_t contentRevision_ = 0;
  std::string definitionName_;
  const AnimatorControllerDef* definition_ = nullptr;
  const AnimatorStateDef* stateDef_ = nullptr;
  // The triggers set and not yet taken. A figure sets its mood's trigger every frame, so the
  // set keeps the strings of taken triggers to reuse (no allocation per set trigger).
  class Triggers {
   public:
    bool Contains(std::string_view name) const {
      return std::find(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(count_),
                       name) != slots_.begin() + static_cast<std::ptrdiff_t>(count_);
    }
    void Insert(std::string_view name) {
      if (Contains(name)) return;
      if (count_ < slots_.size())
        slots_[count_].assign(name);
      else
        slots_.emplace_back(name);
      ++count_;
    }
    void Erase(std::string_view name) {
      for (size_t i = 0; i < count_; ++i)
        if (slots_[i] == name) {
          std::swap(slots_[i], slots_[--count_]);
          return;
        }
    }

   private:
    std::vector<std::string> slots_;
    size_t count_ = 0;  // slots_[0, count_) are set
  };
  Triggers triggers_;
  // The pose motion clips work around.
  Vec3 basePosition_, baseScale_{1, 1, 1};
  float baseAlpha_ = 1;
  bool posed_ = false;
};

namespace animation {
/// Steps every active animator of the world (the frame system).
void StepAll(World& world);
}  // namespace animation

}  // namespace ks
