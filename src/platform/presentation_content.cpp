/*
 * Loads the presentation tables of a content folder from JSON (sprites, sorting layers, audio
 * clips, animators, particle emitters) and answers lookups by name. Load runs the table readers,
 * then the folder readers, and last checks the names that animators and emitters refer to, since
 * those can point at entries read elsewhere. The readers share one error string: the first problem
 * fills it, makes the later reads do nothing and turns the whole load into nullptr. A world
 * without content of its own uses one shared default, while the content checks go through a
 * separate cache that notices changed files.
 */
#include "platform/presentation_content.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <set>

#include "platform/engine_log.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "platform/scene_loader.h"
#include "platform/world.h"

namespace ks {

using nlohmann::json;

namespace {

// Reads the fields of one JSON object, remembering the first error with its place.
class Entry {
 public:
  // Holds references to the object and to the error text, so both must outlive the Entry. `where`
  // becomes the front of the message, as in "sprites.json: sprite 3: field 'size': expected [x,
  // y]".
  Entry(const json& obj, std::string where, std::string& error)
      : obj_(obj), where_(std::move(where)), error_(error) {
    if (!obj_.is_object()) Fail("expected an object");
  }
  // Tells about the shared error text, not this object alone: a failure noted by one Entry makes
  // the others on the same string fail too. The string must therefore be empty before the first
  // Entry is made, which Load sees to.
  bool ok() const { return error_.empty(); }
  // Returns false in each case, so a reader can record the problem and leave in one statement.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = where_ + ": " + message;
    return false;
  }
  bool FailField(std::string_view key, const std::string& message) {
    return Fail("field '" + std::string(key) + "': " + message);
  }
  /// Reports keys other than these.
  void Only(std::initializer_list<std::string_view> keys) {
    if (!ok()) return;
    for (auto it = obj_.begin(); it != obj_.end(); ++it)
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
        Fail("unknown field '" + it.key() + "'");
        return;
      }
  }
  // After an error this gives nullptr as if the field were absent. Readers can therefore list
  // their fields one after another and test ok() once at the end.
  const json* Get(std::string_view key) const {
    if (!ok()) return nullptr;
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
  }
  // An absent optional field leaves `out` as it was, so the default set by the caller stands; the
  // other readers below keep to the same rule. `required` also refuses an empty text.
  void Text(std::string_view key, std::string& out, bool required = false) {
    const json* v = Get(key);
    if (!v) {
      if (required && ok()) FailField(key, "missing");
      return;
    }
    if (!v->is_string()) {
      FailField(key, "expected text");
      return;
    }
    out = v->get<std::string>();
    if (required && out.empty()) FailField(key, "must not be empty");
  }
  void Number(std::string_view key, float& out, float min = -1e30f, float max = 1e30f) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_number()) {
      FailField(key, "expected a number");
      return;
    }
    float f = v->get<float>();
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // as well.
    if (!(f >= min && f <= max)) {
      FailField(key, "out of range");
      return;
    }
    out = f;
  }
  void Integer(std::string_view key, int& out, int min, int max) {
    const json* v = Get(key);
    if (!v) return;
    // A number written with a fraction part is refused even if it is whole: 5 passes, 5.0 does
    // not.
    if (!v->is_number_integer()) {
      FailField(key, "expected a whole number");
      return;
    }
    // Taken as 64 bits first, so that 3000000000 is seen to be out of range instead of wrapping
    // when narrowed to int.
    auto n = v->get<int64_t>();
    if (n < min || n > max) {
      FailField(key, "out of range");
      return;
    }
    out = static_cast<int>(n);
  }
  void Flag(std::string_view key, bool& out) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_boolean()) {
      FailField(key, "expected true or false");
      return;
    }
    out = v->get<bool>();
  }
  void Pair(std::string_view key, Vec2& out) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
      FailField(key, "expected [x, y]");
      return;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
  }
  void Colour(std::string_view key, Color& out) {
    const json* v = Get(key);
    if (!v) return;
    // `good` also guards the loop, which stops at the first component that is not a number. The
    // components' values are not limited here.
    bool good = v->is_array() && (v->size() == 3 || v->size() == 4);
    for (size_t i = 0; good && i < v->size(); ++i)
      good = (*v)[i].is_number();
    if (!good) {
      FailField(key, "expected [r, g, b] or [r, g, b, a]");
      return;
    }
    // Three components mean an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
           v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
  }
  void Texts(std::string_view key, std::vector<std::string>& out) {
    const json* v = Get(key);
    if (!v) return;
    if (!v->is_array()) {
      FailField(key, "expected a list of texts");
      return;
    }
    // The list replaces what `out` held instead of adding to it. If a later element is not text,
    // the ones before it remain in `out`, so callers must test ok() before using it.
    out.clear();
    for (auto& e : *v) {
      if (!e.is_string()) {
        FailField(key, "expected a list of texts");
        return;
      }
      out.push_back(e.get<std::string>());
    }
  }
  /// The list under `key`; nullptr (with an error when required) if it is not a list.
  const json* List(std::string_view key, bool required) {
    // An optional list that is absent and one of the wrong type both come back as nullptr; only
    // ok() tells them apart.
    const json* v = Get(key);
    if (!v) {
      if (required && ok()) FailField(key, "missing");
      return nullptr;
    }
    if (!v->is_array()) {
      FailField(key, "expected a list");
      return nullptr;
    }
    return v;
  }

 private:
  const json& obj_;
  std::string where_;
  std::string& error_;
};

// Returns nothing, with `error` set, if the file cannot be read or parsed. The label stands in
// messages in place of the full path.
std::optional<json> ReadJson(const std::string& path, const std::string& label,
                             std::string& error) {
  auto text = files::ReadAll(path);
  if (!text) {
    error = label + ": cannot be read";
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error yields a discarded value rather than a throw, hence
  // the test that follows.
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    error = label + ": not valid JSON";
    return std::nullopt;
  }
  return doc;
}

// Adds sprites to `out` as it goes, so a failure midway leaves the earlier ones there; Load then
// drops the whole object. Places in messages count from 0: "sprite 0" is the first of the list.
bool ReadSprites(const json& doc, PresentationContent& out, std::string& error) {
  const std::string file = "sprites.json";
  Entry top(doc, file, error);
  top.Only({"sprites"});
  const json* list = top.List("sprites", true);
  if (!list) return false;
  for (size_t i = 0; i < list->size(); ++i) {
    Sprite s;
    Entry e((*list)[i], file + ": sprite " + std::to_string(i), error);
    e.Only({"name", "source", "size", "pivot", "pixelsPerUnit"});
    e.Text("name", s.name, true);
    e.Text("source", s.source);
    e.Pair("size", s.size);
    e.Pair("pivot", s.pivot);
    // The lower limit keeps zero and negative scales out.
    e.Number("pixelsPerUnit", s.pixelsPerUnit, 0.001f);
    if (!e.ok()) return false;
    if (s.size.x < 0 || s.size.y < 0) return e.FailField("size", "must not be negative");
    // Must come before the add, because AddSprite silently replaces an entry of the same name.
    if (out.FindSprite(s.name)) return e.FailField("name", "'" + s.name + "' is listed twice");
    out.AddSprite(std::move(s));
  }
  return true;
}

bool ReadLayers(const json& doc, PresentationContent& out, std::string& error) {
  Entry top(doc, "sorting-layers.json", error);
  top.Only({"layers"});
  std::vector<std::string> layers;
  // Texts says nothing about an absent field, so a missing list is reported here; otherwise the
  // message would be about the first layer's name.
  if (!top.Get("layers") && top.ok()) return top.FailField("layers", "missing");
  top.Texts("layers", layers);
  if (!top.ok()) return false;
  std::set<std::string> seen;
  for (auto& l : layers) {
    if (l.empty()) return top.FailField("layers", "a layer has no name");
    // insert() reports false in `second` when the name is already in the set, which is how a
    // repeat is found.
    if (!seen.insert(l).second) return top.FailField("layers", "'" + l + "' is listed twice");
  }
  // An empty layer name is looked up as "Default" in SortingLayerIndex, so this rule makes it
  // resolve to index 0. It also refuses an empty list.
  if (layers.empty() || layers.front() != "Default")
    return top.FailField("layers", "the first layer must be \"Default\"");
  out.SetSortingLayers(std::move(layers));
  return true;
}

// Follows the same pattern as ReadSprites: fields, then ok(), then the duplicate test, then the
// add.
bool ReadClips(const json& doc, PresentationContent& out, std::string& error) {
  const std::string file = "audio-clips.json";
  Entry top(doc, file, error);
  top.Only({"clips"});
  const json* list = top.List("clips", true);
  if (!list) return false;
  for (size_t i = 0; i < list->size(); ++i) {
    AudioClipInfo c;
    Entry e((*list)[i], file + ": clip " + std::to_string(i), error);
    e.Only({"name", "source", "length"});
    e.Text("name", c.name, true);
    e.Text("source", c.source);
    e.Number("length", c.length, 0);
    if (!e.ok()) return false;
    if (out.FindClip(c.name)) return e.FailField("name", "'" + c.name + "' is listed twice");
    out.AddClip(std::move(c));
  }
  return true;
}

// Reads the clip inside an animator state. The known fields are accepted whatever the kind, so a
// "bob" clip may carry `frames` without an error.
bool ReadClipDef(const json& j, AnimationClipDef& clip, const std::string& where,
                 std::string& error) {
  Entry e(j, where, error);
  e.Only({"kind", "frames", "fps", "amplitude", "period", "from", "to"});
  // A clip that leaves out its kind counts as "none".
  std::string kind = "none";
  e.Text("kind", kind);
  if (!e.ok()) return false;
  static const std::pair<std::string_view, AnimationClipDef::Kind> kinds[] = {
      {"none", AnimationClipDef::Kind::None},   {"spriteSwap", AnimationClipDef::Kind::SpriteSwap},
      {"bob", AnimationClipDef::Kind::Bob},     {"squash", AnimationClipDef::Kind::Squash},
      {"pulse", AnimationClipDef::Kind::Pulse}, {"fade", AnimationClipDef::Kind::Fade}};
  bool found = false;
  for (auto& [n, k] : kinds)
    if (n == kind) {
      clip.kind = k;
      found = true;
    }
  if (!found)
    return e.FailField(
        "kind", "unknown clip kind '" + kind + "' (none, spriteSwap, bob, squash, pulse or fade)");
  e.Texts("frames", clip.frames);
  // fps and period have a lower limit just above zero, so neither can be zero or negative.
  e.Number("fps", clip.fps, 0.001f);
  e.Number("amplitude", clip.amplitude);
  e.Number("period", clip.period, 0.001f);
  e.Number("from", clip.from, 0, 1);
  e.Number("to", clip.to, 0, 1);
  // ok() is asked first so that a `frames` field of the wrong type keeps its own message.
  if (e.ok() && clip.kind == AnimationClipDef::Kind::SpriteSwap && clip.frames.empty())
    return e.FailField("frames", "a sprite swap needs at least one frame");
  return e.ok();
}

// Checks the shape of the file only. Names of states and sprites are left to CheckAnimator,
// because `next` may name a state further down the list.
bool ReadAnimator(const json& doc, const std::string& file, AnimatorControllerDef& def,
                  std::string& error) {
  Entry top(doc, file, error);
  top.Only({"name", "defaultState", "states", "transitions"});
  top.Text("name", def.name, true);
  top.Text("defaultState", def.defaultState, true);
  const json* states = top.List("states", true);
  if (!states) return false;
  for (size_t i = 0; i < states->size(); ++i) {
    AnimatorStateDef s;
    std::string where = file + ": state " + std::to_string(i);
    Entry e((*states)[i], where, error);
    e.Only({"name", "clip", "duration", "loop", "next"});
    e.Text("name", s.name, true);
    e.Number("duration", s.duration, 0);
    e.Flag("loop", s.loop);
    e.Text("next", s.next);
    if (!e.ok()) return false;
    // The clip is optional; without one the state keeps the clip its definition starts with. The
    // nested place reads like "animators/cook.json: state 0 'idle': clip".
    if (const json* clip = e.Get("clip"))
      if (!ReadClipDef(*clip, s.clip, where + " '" + s.name + "': clip", error)) return false;
    if (def.FindState(s.name)) return e.FailField("name", "'" + s.name + "' is listed twice");
    def.states.push_back(std::move(s));
  }
  if (const json* transitions = top.List("transitions", false)) {
    for (size_t i = 0; i < transitions->size(); ++i) {
      AnimatorTransitionDef t;
      Entry e((*transitions)[i], file + ": transition " + std::to_string(i), error);
      e.Only({"trigger", "from", "to"});
      e.Text("trigger", t.trigger, true);
      // Set before the read so that an absent `from` stays "*", which CheckAnimator accepts
      // without a state of that name. An explicit empty text overwrites it and is refused there as
      // an unknown state.
      t.from = "*";
      e.Text("from", t.from);
      e.Text("to", t.to, true);
      if (!e.ok()) return false;
      def.transitions.push_back(std::move(t));
    }
  }
  // `transitions` may be absent, but if it is present and not a list, List returned nullptr with
  // an error; this result reports that case.
  return top.ok();
}

// Fields left out keep the values EmitterDef starts with. Whether the sprite exists is checked in
// Load, once the sprites are known.
bool ReadEmitter(const json& doc, const std::string& file, EmitterDef& d, std::string& error) {
  Entry e(doc, file, error);
  e.Only({"name", "sprite", "duration", "loop", "rate", "burst", "lifetime", "speed", "spread",
          "gravity", "startSize", "endSize", "startColor", "endColor", "maxParticles"});
  e.Text("name", d.name, true);
  e.Text("sprite", d.sprite);
  e.Number("duration", d.duration, 0);
  e.Flag("loop", d.loop);
  e.Number("rate", d.rate, 0);
  e.Integer("burst", d.burst, 0, 10000);
  e.Number("lifetime", d.lifetime, 0);
  e.Number("speed", d.speed);
  e.Number("spread", d.spread, 0, 360);
  e.Number("gravity", d.gravity);
  e.Number("startSize", d.startSize, 0);
  e.Number("endSize", d.endSize, 0);
  e.Colour("startColor", d.startColor);
  e.Colour("endColor", d.endColor);
  e.Integer("maxParticles", d.maxParticles, 1, 100000);
  return e.ok();
}

// Reads every NAME.json of a folder (absent folder: nothing), in name order.
template <class Def, class ReadFn, class AddFn>
bool ReadFolder(const std::string& contentDir, const std::string& folder, ReadFn read, AddFn add,
                std::string& error) {
  // `read` fills a fresh Def from each document and `add` takes it over. The first failure ends
  // the run, leaving the definitions already added in place.
  std::filesystem::path dir = std::filesystem::path(contentDir) / folder;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return true;
  std::vector<std::filesystem::path> paths;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") paths.push_back(entry.path());
  // Directory order is unspecified; sorting makes the first reported error the same on each run.
  std::sort(paths.begin(), paths.end());
  for (auto& p : paths) {
    std::string label = folder + "/" + p.filename().string();
    auto doc = ReadJson(p.string(), label, error);
    if (!doc) return false;
    Def def;
    if (!read(*doc, label, def, error)) return false;
    // Since the name equals the file's stem, two files of the folder cannot define the same name,
    // and later messages can rebuild the file's path from the name alone.
    if (def.name != p.stem().string()) {
      error = label + ": field 'name': '" + def.name + "' differs from the file name";
      return false;
    }
    add(std::move(def));
  }
  return true;
}

// Holds the content shared by the worlds that have none of their own; empty until
// PresentationContent::Of first needs it.
std::shared_ptr<PresentationContent>& DefaultContent() {
  static std::shared_ptr<PresentationContent> content;
  return content;
}

}  // namespace

// The result points into `states`, so adding a state can leave it dangling.
const AnimatorStateDef* AnimatorControllerDef::FindState(std::string_view state) const {
  for (auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

// True if at least one transition names the trigger, whichever state it starts from.
bool AnimatorControllerDef::HasTrigger(std::string_view trigger) const {
  for (auto& t : transitions)
    if (t.trigger == trigger) return true;
  return false;
}

// Returns the first name that leads nowhere, or nothing if all of them resolve. `content` must
// already hold its sprites, or each frame would be reported as unknown.
std::optional<std::string> CheckAnimator(const AnimatorControllerDef& def,
                                         const PresentationContent& content) {
  const std::string file = "animators/" + def.name + ".json";
  if (!def.FindState(def.defaultState))
    return file + ": field 'defaultState': unknown state '" + def.defaultState + "'";
  for (size_t i = 0; i < def.states.size(); ++i) {
    auto& s = def.states[i];
    std::string where = file + ": state '" + s.name + "'";
    // An empty `next` means no following state is named and is left alone.
    if (!s.next.empty() && !def.FindState(s.next))
      return where + ": field 'next': unknown state '" + s.next + "'";
    for (auto& f : s.clip.frames)
      if (!content.FindSprite(f)) return where + ": field 'frames': unknown sprite '" + f + "'";
  }
  for (size_t i = 0; i < def.transitions.size(); ++i) {
    auto& t = def.transitions[i];
    std::string where = file + ": transition " + std::to_string(i) + " ('" + t.trigger + "')";
    if (t.from != "*" && !def.FindState(t.from))
      return where + ": field 'from': unknown state '" + t.from + "'";
    if (!def.FindState(t.to)) return where + ": field 'to': unknown state '" + t.to + "'";
  }
  return std::nullopt;
}

std::shared_ptr<PresentationContent> PresentationContent::Load(const std::string& contentDir,
                                                               std::string& error) {
  // Entry takes a non-empty text as an earlier failure, so a leftover message would make the reads
  // do nothing.
  error.clear();
  auto out = std::make_shared<PresentationContent>();
  struct Table {
    const char* file;
    bool (*read)(const json&, PresentationContent&, std::string&);
  };
  // These tables are plain function pointers run in the order given. The first failure drops the
  // partly filled object, so a caller gets complete content or nullptr with `error` set.
  for (const Table& t :
       {Table{"sprites.json", ReadSprites}, Table{"sorting-layers.json", ReadLayers},
        Table{"audio-clips.json", ReadClips}}) {
    std::string path = files::Join(contentDir, t.file);
    if (!files::Exists(path)) continue;  // a content folder without that table has none
    auto doc = ReadJson(path, t.file, error);
    if (!doc || !t.read(*doc, *out, error)) return nullptr;
  }
  if (!ReadFolder<AnimatorControllerDef>(
          contentDir, "animators", ReadAnimator,
          [&](AnimatorControllerDef d) { out->AddAnimator(std::move(d)); }, error))
    return nullptr;
  if (!ReadFolder<EmitterDef>(
          contentDir, "particles", ReadEmitter,
          [&](EmitterDef d) { out->AddEmitter(std::move(d)); }, error))
    return nullptr;
  // Runs after the reading is finished, so that a name can be looked up wherever it was defined.
  for (auto& [name, def] : out->animators_)
    if (auto problem = CheckAnimator(def, *out)) {
      error = *problem;
      return nullptr;
    }
  // An emitter may go without a sprite; only a name that is given has to exist.
  for (auto& [name, def] : out->emitters_)
    if (!def.sprite.empty() && !out->FindSprite(def.sprite)) {
      error = "particles/" + name + ".json: field 'sprite': unknown sprite '" + def.sprite + "'";
      return nullptr;
    }
  return out;
}

std::string PresentationContent::DefaultContentDir() {
  // A variable that is set but empty counts as unset. Next comes the folder fixed at build time,
  // and failing that "content", which is relative to the working directory.
  if (const char* env = std::getenv("KITCHEN_SHIFT_CONTENT_DIR"); env && *env) return env;
#ifdef KS_SOURCE_CONTENT_DIR
  return KS_SOURCE_CONTENT_DIR;
#else
  return "content";
#endif
}

// The world's own content comes first; otherwise the shared default is loaded on first use and
// kept for later calls.
const PresentationContent& PresentationContent::Of(World& world) {
  if (auto* own = world.Service<PresentationContent>()) return *own;
  auto& content = DefaultContent();
  if (!content) {
    std::string error;
    content = Load(DefaultContentDir(), error);
    if (!content) {
      engine_log::Error("presentation content not loaded: " + error);
      // Empty content is stored in place of the failed load, so callers still get a valid
      // reference and the load is neither retried nor logged again on each call.
      content = std::make_shared<PresentationContent>();
    }
  }
  return *content;
}

namespace {
// The tables of a content folder as the checks last read them; read again when any of the
// files changed (size or time stamp), so a check always sees the files as they are now.
std::shared_ptr<PresentationContent> CheckedTables(const std::string& dir) {
  namespace fs = std::filesystem;
  std::string stamp;
  // Adds "path:size:time;" to the stamp. A file that is absent still leaves its path there with a
  // size of 0, so its later appearance changes the stamp.
  auto note = [&](const fs::path& p) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    auto time = fs::last_write_time(p, ec).time_since_epoch().count();
    stamp += p.string() + ":" + std::to_string(ec ? 0 : size) + ":" + std::to_string(time) + ";";
  };
  for (const char* f : {"sprites.json", "sorting-layers.json", "audio-clips.json"})
    note(fs::path(dir) / f);
  for (const char* folder : {"animators", "particles"}) {
    std::error_code ec;
    std::vector<fs::path> paths;
    // With `ec` given, a folder that does not exist yields no entries instead of throwing.
    for (auto& e : fs::directory_iterator(fs::path(dir) / folder, ec))
      paths.push_back(e.path());
    // Without a fixed order the same files could give a different stamp and cause a needless
    // reload.
    std::sort(paths.begin(), paths.end());
    for (auto& p : paths)
      note(p);
  }
  struct Cached {
    std::string stamp;
    std::shared_ptr<PresentationContent> tables;
  };
  // One entry per content folder, kept for the life of the program. Callers receive a shared
  // pointer, so tables they hold survive a reload that replaces the cached ones.
  static std::map<std::string, Cached> cache;
  Cached& c = cache[dir];
  if (c.stamp != stamp || !c.tables) {
    std::string error;
    c.tables = PresentationContent::Load(dir, error);
    // A folder that fails to load counts as having no names, and that result is kept until a file
    // changes. The message is dropped here; the "presentation" check loads the folder itself and
    // reports it.
    if (!c.tables) c.tables = std::make_shared<PresentationContent>();
    c.stamp = stamp;
  }
  return c.tables;
}

// The comma expression runs the registration while static objects are initialised and then yields
// true; the constant exists only to trigger the call.
[[maybe_unused]] const bool kRegisteredWithChecks =
    (PresentationContent::RegisterWithContentChecks(), true);
}  // namespace

void PresentationContent::RegisterWithContentChecks() {
  // Turns a member function that lists names into a function of a content folder. The tables are
  // fetched at each call rather than at registration, so changed files are noticed.
  auto names = [](std::vector<std::string> (PresentationContent::*list)() const) {
    return [list](const std::string& dir) { return ((*CheckedTables(dir)).*list)(); };
  };
  AssetCatalog::RegisterKind("sprite", names(&PresentationContent::SpriteNames));
  AssetCatalog::RegisterKind("audio", names(&PresentationContent::ClipNames));
  AssetCatalog::RegisterKind("animator", names(&PresentationContent::AnimatorNames));
  AssetCatalog::RegisterKind("particles", names(&PresentationContent::EmitterNames));
  AssetCatalog::RegisterKind(
      "sortingLayer", [](const std::string& dir) { return CheckedTables(dir)->SortingLayers(); });
  // Loads afresh instead of using CheckedTables, which would hide the error text this check has to
  // return.
  ContentCheckers::Add("presentation", [](const std::string& dir) -> std::optional<std::string> {
    std::string error;
    if (!Load(dir, error)) return error;
    return std::nullopt;
  });
}

// Gives nullptr for an unknown name. The result points into this object's table and must not
// outlive it; the same goes for the other Find methods.
const Sprite* PresentationContent::FindSprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}
// The index is the layer's place in the list. With "Default", "Food": "Food" gives 1, an empty
// name gives 0 and an unknown one gives -1, which callers must handle.
int PresentationContent::SortingLayerIndex(std::string_view name) const {
  if (name.empty()) name = "Default";
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}
const AudioClipInfo* PresentationContent::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}
const AnimatorControllerDef* PresentationContent::FindAnimator(std::string_view name) const {
  auto it = animators_.find(name);
  return it == animators_.end() ? nullptr : &it->second;
}
const EmitterDef* PresentationContent::FindEmitter(std::string_view name) const {
  auto it = emitters_.find(name);
  return it == emitters_.end() ? nullptr : &it->second;
}

namespace {
// Copies the keys in the map's own order, so the returned names stay valid without the content.
template <class M>
std::vector<std::string> KeysOf(const M& m) {
  std::vector<std::string> out;
  for (auto& [k, v] : m)
    out.push_back(k);
  return out;
}
}  // namespace

std::vector<std::string> PresentationContent::SpriteNames() const {
  return KeysOf(sprites_);
}
std::vector<std::string> PresentationContent::ClipNames() const {
  return KeysOf(clips_);
}
std::vector<std::string> PresentationContent::AnimatorNames() const {
  return KeysOf(animators_);
}
std::vector<std::string> PresentationContent::EmitterNames() const {
  return KeysOf(emitters_);
}

// Stores under the entry's own name and replaces an earlier one of that name, as the other Add
// methods do. Code that must refuse duplicates has to look the name up first.
void PresentationContent::AddSprite(Sprite s) {
  std::string name = s.name;
  sprites_[name] = std::move(s);
}
void PresentationContent::AddClip(AudioClipInfo c) {
  std::string name = c.name;
  clips_[name] = std::move(c);
}
void PresentationContent::AddAnimator(AnimatorControllerDef a) {
  std::string name = a.name;
  animators_[name] = std::move(a);
}
void PresentationContent::AddEmitter(EmitterDef e) {
  std::string name = e.name;
  emitters_[name] = std::move(e);
}

}  // namespace ks
