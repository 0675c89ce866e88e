/*
 * Checks the tutorial data of a content folder so that mistakes are reported before a player meets
 * them. CheckTutorialContent walks the components and hands each to CheckTutorialManager, which
 * handles tutorial managers itself, sends hint lists to CheckLessonHints and accepts other types.
 * The rules mainly guard how a step ends: by an action the game reports or by a timer, but not by
 * neither, nor by both from one spot. A check stops at its first fault and describes it in the
 * error text.
 */
#include "meta/tutorial_content_check.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

// The actions the game reports to the tutorials.
constexpr std::array<std::string_view, 5> kTags = {"PlayLevelTutorial", "StoreUpgradeTutorial",
                                                   "MakeFood", "BurntFoodTutorial",
                                                   "TrashFoodTutorial"};

// The stations that report an action when tapped, by the action's tag.
struct Reporter {
  // The component type that, on the highlighted object, reports this tag.
  std::string_view tag, component;
};
constexpr std::array<Reporter, 4> kReporters = {{{"MakeFood", "BinCookingItems"},
                                                 {"MakeFood", "BinUncookedItems"},
                                                 {"MakeFood", "SingleOrderServe"},
                                                 {"MakeFood", "MultipleOrderServe"}}};

// The component of `object` that reports `tag` when tapped, or "".
std::string_view ReporterOf(const content_walk::Object& object, const std::string& tag) {
  // An empty tag equals no row, so a sequence without one never finds a reporter. The result views
  // a literal of the table and so outlives the object.
  for (const content_walk::Component& c : object.Components())
    for (const Reporter& r : kReporters)
      if (r.tag == tag && r.component == c.type) return r.component;
  return {};
}

// Checks one step against its manager and its sequence's tag. The highlight rules apply only when
// the step uses a highlight; the object lists and method calls are checked for every step.
bool CheckPart(const content_walk::Component& manager, const std::string& tag,
               const content_walk::Node& part, std::string& error) {
  // Ties each message to the field it concerns.
  auto fail = [&](const char* field, const std::string& what) {
    return part[field].Fail(error, what);
  };
  const content_walk::Node& m = manager.fields;
  if (part["useReferenceHighlight"].Flag()) {
    // The spot is tested first, since the lookup further down uses its value.
    if (!part["referenceTranform"].IsSet())
      return fail("referenceTranform", "no spot to highlight");
    if (!m["transparencyWithSuraakh"].IsSet() || !m["highlightCircle"].IsSet())
      return fail("useReferenceHighlight",
                  "the manager has no 'transparencyWithSuraakh' or 'highlightCircle' to show");
    // A spot inside a template copy is left to the scene loader, which checks that it exists.
    if (auto spot = manager.object.document().Find(part["referenceTranform"].value())) {
      // An interface element has a layout rectangle.
      const bool ui = spot->Has("RectTransform"), said = part["referenceIsOnUI"].Flag();
      // The flag must agree with the spot in both directions, so a wrongly set flag is refused
      // just like a forgotten one.
      if (ui && !said)
        return fail("referenceIsOnUI", "the spot is an interface element; set it true");
      if (!ui && said)
        return fail("referenceIsOnUI", "the spot is a world object, not an interface element");
      if (!ui && !m["canvas"].IsSet())
        return fail("referenceTranform", "a world spot needs the manager's 'canvas'");
      // The timed advance is never cancelled: a tap on the spot and the timer would both
      // advance, and the step after this one would be skipped.
      const std::string_view reporter = ReporterOf(*spot, tag);
      // For example, a timed "MakeFood" step that highlights an object with SingleOrderServe is
      // refused, while the same step on an object without a reporter passes.
      if (part["autoIncrementAfterTime"].Flag() && !reporter.empty())
        return fail("autoIncrementAfterTime", "the spot's " + std::string(reporter) + " reports '" +
                                                  tag +
                                                  "' itself: a tap there and the timer would "
                                                  "both advance");
    }
  }
  for (const char* field : {"enableObjects", "disableObjects"}) {
    // Fewer named entries than entries means that at least one is blank; the first of them is
    // reported.
    const content_walk::Node list = part[field];
    if (list.NamedEntries() != list.size())
      return fail(field, "entry " + std::to_string(list.FirstUnnamed()) + " names no object");
  }
  const content_walk::Node calls = part["MethodCalls"];
  // Only the presence of a target and a method name is checked here, not whether the target has
  // that method.
  for (size_t i = 0; i < calls.size(); ++i)
    if (!calls[i].IsObject() || !calls[i]["target"].IsSet() || calls[i]["method"].Text().empty())
      return fail("MethodCalls", "call " + std::to_string(i) + " has no target or no method");
  return true;
}

// A kitchen's one-time hints: each names a sequence of the manager beside it that ends by
// itself, due from a level, and waits for a kind of tier the game knows.
bool CheckLessonHints(const content_walk::Component& c, std::string& error) {
  // The manager has to sit on the same object as the hints, because their sequence numbers index
  // its list.
  const std::optional<content_walk::Component> manager = c.object.FindComponent("TutorialManager");
  if (!manager)
    return c.fields["hints"].Fail(error, "no TutorialManager beside the hints to show them");
  const content_walk::Node sequences = manager->fields["tutorialSequences"];
  const content_walk::Node hints = c.fields["hints"];
  for (size_t i = 0; i < hints.size(); ++i) {
    const content_walk::Node hint = hints.Entry("hint", i);
    // A missing number reads as -1 and fails the range test below. Beside three sequences, 0 to 2
    // are accepted.
    const int64_t seq = hint["sequence"].Int(-1);
    if (seq < 0 || static_cast<size_t>(seq) >= sequences.size())
      return hint["sequence"].Fail(error, "no sequence " + std::to_string(seq) + " of the " +
                                              std::to_string(sequences.size()) + " beside it");
    // Safe to index only after the range test. A sequence without a tag must have a timer on every
    // part, as CheckTutorialManager demands, and that is what lets a hint end by itself.
    if (!sequences[static_cast<size_t>(seq)]["tutorialTag"].Text().empty())
      return hint["sequence"].Fail(error,
                                   "the sequence waits for an action; a hint must end by itself");
    // The default of 0 makes a missing level fail as well, so it has to be written out.
    if (hint["fromLevel"].Int(0) < 1) return hint["fromLevel"].Fail(error, "must be 1 or more");
    const std::string rule = hint["rule"].Text();
    // An empty rule is accepted; any other text must match one of the two names exactly.
    if (!rule.empty() && rule != "timer" && rule != "dontLooseCustomer")
      return hint["rule"].Fail(error,
                               "'" + rule + "' is no kind of tier (timer, dontLooseCustomer)");
  }
  return true;
}

// Called for every component of the content, so types without tutorial data must pass.
bool CheckTutorialManager(const content_walk::Component& c, std::string& error) {
  if (c.type == "LessonHints") return CheckLessonHints(c, error);
  if (c.type != "TutorialManager") return true;
  const content_walk::Node sequences = c.fields["tutorialSequences"];
  for (size_t s = 0; s < sequences.size(); ++s) {
    const content_walk::Node seq = sequences.Entry("sequence", s);
    const content_walk::Node parts = seq["tutorialParts"];
    const std::string tag = seq["tutorialTag"].Text();
    bool known = false;
    // The comparison is exact. An empty tag matches nothing here but is let through below, since
    // it marks a sequence that runs on timers alone.
    for (std::string_view t : kTags)
      known = known || tag == t;
    if (!tag.empty() && !known)
      return seq["tutorialTag"].Fail(error, "'" + tag + "' is no action the game reports");
    // Completion is stored under this key, so the mark is useless without one.
    if (seq["setPlayerPrefAfterDone"].Flag() && seq["playerPrefKey"].Text().empty())
      return seq["playerPrefKey"].Fail(
          error, "the sequence is marked for completion but names no preference");
    for (size_t p = 0; p < parts.size(); ++p) {
      const content_walk::Node part = parts.Entry("part", p);
      // With no action to wait for, the timer is the only way on. One untimed part is enough to
      // hold up the whole sequence, so each part is tested.
      if (tag.empty() && !part["autoIncrementAfterTime"].Flag())
        return part["autoIncrementAfterTime"].Fail(
            error, "the sequence has no tag, so the part never ends");
      if (!CheckPart(c, tag, part, error)) return false;
    }
  }
  return true;
}

}  // namespace

bool CheckTutorialContent(const std::string& contentDir, std::string& error) {
  return content_walk::CheckComponents(contentDir, CheckTutorialManager, error);
}

void RegisterTutorialContentChecks() {
  ContentCheckers::Add("meta.tutorials", CheckTutorialContent);
}

namespace {
// Initialising this constant performs the registration when the program starts; the comma
// expression then yields true. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kRegistered = (RegisterTutorialContentChecks(), true);
}

}  // namespace ks
