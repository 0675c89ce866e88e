#pragma once
// LessonHints: the one-time hints of a kitchen (beside its TutorialManager on the tutorial
// canvas). Each hint names a sequence of the scene's lessons, the first level where what it
// tells about appears (a new topping, dish or machine), and optionally the kind of tier it is
// about ("timer": a timed tier, "dontLooseCustomer": a tier lost at the first customer who
// leaves). A moment after a shift starts, when no lesson is running, the first hint that is due
// (its level reached, its tier kind met) and whose sequence is not marked done plays; the
// sequence marks itself done, so each hint shows once. With the lessons off (the bots, a
// player who turned them off) no hint plays.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class LessonHints : public Component {
  KS_COMPONENT(LessonHints)
 public:
  /// Seconds after the shift starts before a hint may show (the kitchen settles first).
  static constexpr float kDelay = 1.5f;

  struct Hint {
    std::string description;  ///< designer note
    int sequence = -1;        ///< the lesson sequence that shows it
    int fromLevel = 1;        ///< due from this level on
    std::string rule;         ///< "", "timer" or "dontLooseCustomer": the tier it waits for
    void Fields(FieldVisitor& v);
  };
  std::vector<Hint> hints;

  /// The index of the hint due now, or -1 (none due, a lesson running, the lessons off).
  int DueHint() const;

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;

 private:
  Routine Offer();
};

}  // namespace ks
