#pragma once
// The floating "+tip" text over a customer who has paid: it grows and rises, drifts up a
// little longer, then goes.
#include <string>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class TextMeshController : public Component {
  KS_COMPONENT(TextMeshController)
 public:
  static constexpr float kGrowTo = 1.5f;      ///< horizontal scale at which growing stops
  static constexpr float kGrowStep = 0.045f;  ///< scale added per frame while growing
  static constexpr float kGrowRise = 0.1f;    ///< kitchen units risen per frame while growing
  static constexpr float kDriftRise = 0.02f;  ///< kitchen units risen per frame afterwards
  static constexpr float kDriftTime = 1.3f;   ///< seconds of drifting before it goes

  Vec3 startingSize;
  std::string myText;
  int sortOrder = 0;

  void DeclareFields(FieldVisitor& v) override;
  void Start() override;

 private:
  Routine Float();
  float rise_ = 1;  // its parent's units per kitchen unit
};

}  // namespace ks
