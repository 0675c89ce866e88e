/*
 * Checks the tutorial managers among the content's components and stops at the first problem.
 * CheckTutorialManager tests each sequence's tag and completion key, then passes its parts to
 * CheckPart for the highlight, the object lists and the method calls. The small JSON readers turn
 * a missing or wrongly typed field into null, false or an empty list, so the checks above them
 * need not test shapes first. Registration happens during static initialisation.
 */
#include "meta/tutorial_content_check.h"

#include <array>
#include <string_view>

#include "meta/content_objects.h"
#include "platform/core/scene_loader.h"

namespace ks {

namespace {

// The actions the game reports to the tutorials.
constexpr std::array<std::string_view, 5> kTags = {"PlayLevelTutorial", "StoreUpgradeTutorial",
                                                   "MakeFood", "BurntFoodTutorial",
                                                   "TrashFoodTutorial"};

// The stations that report an action when tapped, by the action's tag.
struct Reporter {
  std::string_view tag, component;
};
// The views point at string literals, so a component name returned by ReporterOf stays valid after
// the JSON is gone.
constexpr std::array<Reporter, 4> kReporters = {{{"MakeFood", "BinCookingItems"},
                                                 {"MakeFood", "BinUncookedItems"},
                                                 {"MakeFood", "SingleOrderServe"},
                                                 {"MakeFood", "MultipleOrderServe"}}};

// The component of `object` that reports `tag` when tapped, or "".
std::string_view ReporterOf(const nlohmann::json& object, const std::string& tag) {
  // The key is tested before the lookup because operator[] on a const JSON object requires the key
  // to exist.
  if (!object.contains("components") || !object["components"].is_array()) return {};
  for (const auto& c : object["components"]) {
    if (!c.is_object()) continue;
    const std::string type = c.value("type", "");
    for (const Reporter& r : kReporters)
      if (r.tag == tag && r.component == type) return r.component;
  }
  return {};
}

// A missing field, an explicit null and a `fields` that is no object all count as null.
bool IsNull(const nlohmann::json& fields, const char* field) {
  return !fields.is_object() || !fields.contains(field) || fields[field].is_null();
}

// Just a real JSON true counts: 1 or the string \"true\" reads as false.
bool Flag(const nlohmann::json& fields, const char* field) {
  return fields.is_object() && fields.contains(field) && fields[field].is_boolean() &&
         fields[field].get<bool>();
}

// Returns a reference, so the fallback has to be static; a local empty array would be gone on
// return. Otherwise the reference leads into `fields` and lives as long as that does.
const nlohmann::json& List(const nlohmann::json& fields, const char* field) {
  static const nlohmann::json empty = nlohmann::json::array();
  if (!fields.is_object() || !fields.contains(field) || !fields[field].is_array()) return empty;
  return fields[field];
}

// Whether the object is an interface element (has a layout rectangle).
bool OnInterface(const nlohmann::json& object) {
  if (!object.contains("components") || !object["components"].is_array()) return false;
  for (const auto& c : object["components"])
    if (c.is_object() && c.value("type", "") == "RectTransform") return true;
  return false;
}

bool CheckPart(const content::ComponentAt& at, const std::string& where, const std::string& tag,
               const nlohmann::json& part, std::string& error) {
  // Writes the message and returns false, so that a check can report and leave in one statement.
  auto fail = [&](const char* field, const std::string& what) {
    error = where + "field '" + field + "': " + what;
    return false;
  };
  // A part without a highlight skips the spot checks and goes straight to its lists and calls.
  if (Flag(part, "useReferenceHighlight")) {
    if (IsNull(part, "referenceTranform")) return fail("referenceTranform", "no spot to highlight");
    if (IsNull(at.fields, "transparencyWithSuraakh") || IsNull(at.fields, "highlightCircle"))
      return fail("useReferenceHighlight",
                  "the manager has no 'transparencyWithSuraakh' or 'highlightCircle' to show");
    // A spot inside a template copy is left to the scene loader, which checks that it exists.
    if (const nlohmann::json* spot = content::FindObject(at.document, part["referenceTranform"])) {
      // The flag has to agree with the object: a spot with a RectTransform needs true, one without
      // needs false, and a world spot needs the manager's canvas besides.
      const bool ui = OnInterface(*spot), said = Flag(part, "referenceIsOnUI");
      if (ui && !said)
        return fail("referenceIsOnUI", "the spot is an interface element; set it true");
      if (!ui && said)
        return fail("referenceIsOnUI", "the spot is a world object, not an interface element");
      if (!ui && IsNull(at.fields, "canvas"))
        return fail("referenceTranform", "a world spot needs the manager's 'canvas'");
      // The timed advance is never cancelled: a tap on the spot and the timer would both
      // advance, and the step after this one would be skipped.
      const std::string_view reporter = ReporterOf(*spot, tag);
      // With the tag \"MakeFood\", a timed part on a BinCookingItems spot fails. The same timer
      // passes under \"PlayLevelTutorial\", since no listed station reports that tag.
      if (Flag(part, "autoIncrementAfterTime") && !reporter.empty())
        return fail("autoIncrementAfterTime", "the spot's " + std::string(reporter) + " reports '" +
                                                  tag +
                                                  "' itself: a tap there and the timer would "
                                                  "both advance");
    }
  }
  // An absent list is accepted as empty; a null entry is not. Entry numbers in the message start
  // at 0.
  for (const char* field : {"enableObjects", "disableObjects"}) {
    const nlohmann::json& list = List(part, field);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].is_null()) return fail(field, "entry " + std::to_string(i) + " names no object");
  }
  const nlohmann::json& calls = List(part, "MethodCalls");
  // The order of the tests matters: value() throws on anything but an object, so is_object() has
  // to come first.
  for (size_t i = 0; i < calls.size(); ++i)
    if (!calls[i].is_object() || IsNull(calls[i], "target") || calls[i].value("method", "").empty())
      return fail("MethodCalls", "call " + std::to_string(i) + " has no target or no method");
  return true;
}

bool CheckTutorialManager(const content::ComponentAt& at, std::string& error) {
  // True means that no problem was found, so other component types pass here.
  if (at.type != "TutorialManager") return true;
  const nlohmann::json& sequences = List(at.fields, "tutorialSequences");
  const std::string head = at.file + ": object '" + at.path + "': component " + at.type + ": ";
  for (size_t s = 0; s < sequences.size(); ++s) {
    const nlohmann::json& seq = sequences[s];
    const std::string where = head + "sequence " + std::to_string(s) + ": ";
    const nlohmann::json& parts = List(seq, "tutorialParts");
    const std::string tag = seq.is_object() ? seq.value("tutorialTag", "") : "";
    bool known = false;
    for (std::string_view t : kTags)
      known = known || tag == t;
    // An empty tag is allowed at this point; the parts of such a sequence must then advance by
    // time, which is tested below.
    if (!tag.empty() && !known) {
      error = where + "field 'tutorialTag': '" + tag + "' is no action the game reports";
      return false;
    }
    // Flag is true for objects alone, which makes the value() call after it valid.
    if (Flag(seq, "setPlayerPrefAfterDone") && seq.value("playerPrefKey", "").empty()) {
      error = where +
              "field 'playerPrefKey': the sequence is marked for completion but names "
              "no preference";
      return false;
    }
    for (size_t p = 0; p < parts.size(); ++p) {
      const std::string part = where + "part " + std::to_string(p) + ": ";
      // A tagged sequence can wait for its action, but without a tag the timer is the one thing
      // left to end a part.
      if (tag.empty() && !Flag(parts[p], "autoIncrementAfterTime")) {
        error = part +
                "field 'autoIncrementAfterTime': the sequence has no tag, so the part "
                "never ends";
        return false;
      }
      if (!CheckPart(at, part, tag, parts[p], error)) return false;
    }
  }
  return true;
}

}  // namespace

bool CheckTutorialContent(const std::string& contentDir, std::string& error) {
  return content::CheckComponents(contentDir, CheckTutorialManager, error);
}

void RegisterTutorialContentChecks() {
  ContentCheckers::Add("meta.tutorials", CheckTutorialContent);
}

namespace {
// The comma expression runs the registration and then yields true. The constant exists for that
// side effect, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = (RegisterTutorialContentChecks(), true);
}

}  // namespace ks
