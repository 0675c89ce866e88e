/*
 * Reads the designer tables from a content folder, checks them and serves lookups by name. Loading
 * has two passes: each file is parsed and its own fields are checked, then references between
 * entries are resolved, since an animator or emitter can only be judged once the sprites are
 * known. The first error ends the load and discards what was built. Worlds use their own tables or
 * share one default set, while the content checks keep a separate cache that follows changes on
 * disk. Each change to a table set gives it a new revision number.
 */
#include "platform/presentation/presentation_content.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>

#include "platform/base/content_folder.h"
#include "platform/base/engine_log.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/art_source.h"

namespace ks {

namespace {

// A name every entry must give, not empty.
void RequiredName(FieldVisitor& v, std::string_view key, std::string& name) {
  v.Required(key, name);
  // Emptiness is tested only while reading and only if nothing has failed yet, so a missing key
  // keeps its own error.
  if (v.reading() && v.ok() && name.empty()) v.FailField(key, "must not be empty");
}

// The ranges the game can draw and play; anything beyond is a typing slip.
constexpr Range kSpriteSize{1, 4096};  // pixels: no sprite is wider than a 4K screen
constexpr Range kPivot{-1, 2};         // fractions of the sprite, a little beyond its edges
// Stays above zero because worldSize divides by it: 200 pixels at 100 per unit are 2 world units.
constexpr Range kPixelsPerUnit{0.001, 100000};
constexpr Range kSeconds{0, 3600};
constexpr Range kWorldUnits{-1000, 1000};

struct SpriteFile {
  std::vector<Sprite> sprites;
  void Fields(FieldVisitor& v) { v.Required("sprites", sprites, EntryNames{"sprite", "name"}); }
};

struct LayerFile {
  std::vector<std::string> layers;
  void Fields(FieldVisitor& v) {
    v.Required("layers", layers);
    if (!v.reading() || !v.ok()) return;
    std::set<std::string> seen;
    for (auto& l : layers) {
      if (l.empty()) return v.FailField("layers", "a layer has no name");
      // A repeated name could never be reached, as SortingLayerIndex stops at the first match.
      if (!seen.insert(l).second) return v.FailField("layers", "'" + l + "' is listed twice");
    }
    // SortingLayerIndex reads an empty name as "Default", so this rule puts anything without a
    // layer at index 0, the back.
    if (layers.empty() || layers.front() != "Default")
      v.FailField("layers", "the first layer must be \"Default\"");
  }
};

struct ClipFile {
  std::vector<AudioClipInfo> clips;
  void Fields(FieldVisitor& v) { v.Required("clips", clips, EntryNames{"clip", "name"}); }
};

// The sprite table is written in two files: the interface's sprites by hand (sprites.json) and
// the kitchens' by their generator (kitchen-sprites.json). A name may be in only one of them.
constexpr const char* kSpriteTables[] = {"sprites.json", "kitchen-sprites.json"};

// Named entries into the tables, each name once across the files of one table; `fileOf` tells
// which file each name read so far came from.
template <class T, class Add>
bool AddEach(std::vector<T>& list, const std::string& file, const std::string& label,
             const char* kind, std::map<std::string, std::string, std::less<>>& fileOf, Add add,
             std::string& error) {
  // Stops at the first duplicate. Entries before it have already been added, so on false the
  // caller must drop the whole table set, as Load does.
  for (T& entry : list) {
    // If "Donut" came from sprites.json, meeting it in kitchen-sprites.json reports "also listed
    // in sprites.json"; meeting it again in the same file reports "listed twice".
    if (auto it = fileOf.find(entry.name); it != fileOf.end())
      return Fail(error, content_table::Error(
                             label, std::string(kind) + " '" + entry.name + "': field 'name': " +
                                        (it->second == file ? "listed twice"
                                                            : "also listed in " + it->second)));
    // Recorded before the call to add, which moves the entry and its name away.
    fileOf.emplace(entry.name, file);
    add(std::move(entry));
  }
  return true;
}

bool ReadTables(const std::string& contentDir, PresentationContent& out, std::string& error) {
  auto path = [&](const char* file) { return files::Join(contentDir, file); };
  // A content folder without one of these tables has none of its entries.
  std::map<std::string, std::string, std::less<>> spriteFile;
  // The map of names is declared outside the loop so that the second table is compared with the
  // first.
  for (const char* table : kSpriteTables) {
    if (!files::Exists(path(table))) continue;
    SpriteFile file;
    if (!content_table::LoadInto(path(table), file, error)) return false;
    if (!AddEach(
            file.sprites, table, path(table), "sprite", spriteFile,
            [&](Sprite s) { out.AddSprite(std::move(s)); }, error))
      return false;
  }
  // Without this file the object keeps its initial single layer, "Default".
  if (files::Exists(path("sorting-layers.json"))) {
    LayerFile file;
    if (!content_table::LoadInto(path("sorting-layers.json"), file, error)) return false;
    out.SetSortingLayers(std::move(file.layers));
  }
  if (files::Exists(path("audio-clips.json"))) {
    ClipFile file;
    if (!content_table::LoadInto(path("audio-clips.json"), file, error)) return false;
    std::map<std::string, std::string, std::less<>> clipFile;
    if (!AddEach(
            file.clips, "audio-clips.json", path("audio-clips.json"), "clip", clipFile,
            [&](AudioClipInfo c) { out.AddClip(std::move(c)); }, error))
      return false;
  }
  return true;
}

// Reads every NAME.json of a folder (absent folder: nothing), in name order.
template <class Def, class AddFn>
bool ReadFolder(const std::string& contentDir, const std::string& folder, AddFn add,
                std::string& error) {
  std::filesystem::path dir = std::filesystem::path(contentDir) / folder;
  std::error_code ec;
  // With the error_code overload, a folder that cannot be examined counts as absent instead of
  // throwing.
  if (!std::filesystem::is_directory(dir, ec)) return true;
  std::vector<std::filesystem::path> paths;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") paths.push_back(entry.path());
  // Directory order is unspecified; sorting makes the same bad file come first on every run.
  std::sort(paths.begin(), paths.end());
  for (auto& p : paths) {
    const std::string label = files::Join(contentDir, folder + "/" + p.filename().string());
    Def def;
    if (!content_table::LoadInto(p.string(), def, error)) {
      // Named as the folder and file, whatever form the content folder's path takes.
      if (error.starts_with(p.string())) error = label + error.substr(p.string().size());
      return false;
    }
    // A file smoke.json must name its entry "smoke". File names within a folder are unique, so
    // this also rules out two entries with one name, and no duplicate check is needed.
    if (def.name != p.stem().string()) {
      error = content_table::Error(label,
                                   "field 'name': '" + def.name + "' differs from the file name");
      return false;
    }
    add(std::move(def));
  }
  return true;
}

// One slot for the process, handed out by reference so that Of can fill it on first use.
std::shared_ptr<PresentationContent>& DefaultContent() {
  static std::shared_ptr<PresentationContent> content;
  return content;
}

}  // namespace

void Sprite::Fields(FieldVisitor& v) {
  RequiredName(v, "name", name);
  v("source", source);
  v("size", size, kSpriteSize);
  v("pivot", pivot, kPivot);
  v("pixelsPerUnit", pixelsPerUnit, kPixelsPerUnit);
  // The source is checked last, once all fields have been read without error; CheckSource's
  // explanation becomes the field's message.
  if (v.reading() && v.ok())
    if (std::string bad; !art_source::CheckSource(source, bad)) v.FailField("source", bad);
}

void AudioClipInfo::Fields(FieldVisitor& v) {
  RequiredName(v, "name", name);
  v("source", source);
  v("length", length, kSeconds);
}

void AnimationClipDef::Fields(FieldVisitor& v) {
  v("kind", kind);
  // Only names at this point; CheckAnimator, which has the tables at hand, looks for the sprites.
  v("frames", frames);
  v("fps", fps, Range{0.001, 1000});
  v("amplitude", amplitude, kWorldUnits);
  // Zero is out of range here, unlike a state's duration, where 0 stands for the clip's natural
  // length.
  v("period", period, Range{0.001, 3600});
  v("from", from, Range{0, 1});
  v("to", to, Range{0, 1});
  if (v.reading() && v.ok() && kind == Kind::SpriteSwap && frames.empty())
    v.FailField("frames", "a sprite swap needs at least one frame");
}

void AnimatorStateDef::Fields(FieldVisitor& v) {
  RequiredName(v, "name", name);
  v("clip", clip);
  v("duration", duration, kSeconds);
  v("loop", loop);
  // Not resolved here, because the state it names may stand later in the file.
  v("next", next);
}

void AnimatorTransitionDef::Fields(FieldVisitor& v) {
  RequiredName(v, "trigger", trigger);
  v("from", from);
  RequiredName(v, "to", to);
}

void AnimatorControllerDef::Fields(FieldVisitor& v) {
  RequiredName(v, "name", name);
  RequiredName(v, "defaultState", defaultState);
  v.Required("states", states, EntryNames{"state", "name"});
  v("transitions", transitions, EntryNames{"transition", "trigger"});
  if (!v.reading() || !v.ok()) return;
  // Each state is compared only with those before it, so a pair is met once: idle, run, idle fails
  // at i = 2, k = 0.
  for (size_t i = 0; i < states.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (states[k].name == states[i].name)
        return v.FailField("states", "state '" + states[i].name + "' is listed twice");
}

void EmitterDef::Fields(FieldVisitor& v) {
  RequiredName(v, "name", name);
  v("sprite", sprite);
  v("duration", duration, kSeconds);
  v("loop", loop);
  v("rate", rate, Range{0, 100000});
  // May exceed maxParticles; Emit then drops the surplus, so a burst of 150 with a cap of 100
  // leaves 100.
  v("burst", burst, Range{0, 10000});
  v("lifetime", lifetime, kSeconds);
  v("speed", speed, kWorldUnits);
  v("spread", spread, Range{0, 360});
  v("gravity", gravity, kWorldUnits);
  v("startSize", startSize, Range{0, 1000});
  v("endSize", endSize, Range{0, 1000});
  v("startColor", startColor);
  v("endColor", endColor);
  v("maxParticles", maxParticles, Range{1, 100000});
}

// The pointer leads into `states`, so it is good only until that vector changes or the definition
// goes away.
const AnimatorStateDef* AnimatorControllerDef::FindState(std::string_view state) const {
  for (auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

bool AnimatorControllerDef::HasTrigger(std::string_view trigger) const {
  for (auto& t : transitions)
    if (t.trigger == trigger) return true;
  return false;
}

bool CheckAnimator(const AnimatorControllerDef& def, const PresentationContent& content,
                   std::string& error) {
  // Relative to the content folder; Load puts the folder's path in front of the finished message.
  const std::string file = "animators/" + def.name + ".json";
  if (!def.FindState(def.defaultState))
    return Fail(error, file + ": field 'defaultState': unknown state '" + def.defaultState + "'");
  for (size_t i = 0; i < def.states.size(); ++i) {
    auto& s = def.states[i];
    std::string where = file + ": state '" + s.name + "'";
    if (!s.next.empty() && !def.FindState(s.next))
      return Fail(error, where + ": field 'next': unknown state '" + s.next + "'");
    // Frames are checked for every kind of clip, even one that is not a sprite swap.
    for (auto& f : s.clip.frames)
      if (!content.FindSprite(f))
        return Fail(error, where + ": field 'frames': unknown sprite '" + f + "'");
  }
  for (size_t i = 0; i < def.transitions.size(); ++i) {
    auto& t = def.transitions[i];
    std::string where = file + ": transition '" + t.trigger + "'";
    // Only `from` may be the wildcard; a transition needs one definite target.
    if (t.from != "*" && !def.FindState(t.from))
      return Fail(error, where + ": field 'from': unknown state '" + t.from + "'");
    if (!def.FindState(t.to))
      return Fail(error, where + ": field 'to': unknown state '" + t.to + "'");
  }
  return true;
}

std::shared_ptr<PresentationContent> PresentationContent::Load(const std::string& contentDir,
                                                               std::string& error) {
  // Cleared so that text left by an earlier call is not taken for a failure of this one.
  error.clear();
  auto out = std::make_shared<PresentationContent>();
  if (!ReadTables(contentDir, *out, error)) return nullptr;
  if (!ReadFolder<AnimatorControllerDef>(
          contentDir, "animators", [&](AnimatorControllerDef d) { out->AddAnimator(std::move(d)); },
          error))
    return nullptr;
  if (!ReadFolder<EmitterDef>(
          contentDir, "particles", [&](EmitterDef d) { out->AddEmitter(std::move(d)); }, error))
    return nullptr;
  for (auto& [name, def] : out->animators_)
    if (!CheckAnimator(def, *out, error)) {
      error = files::Join(contentDir, error);
      return nullptr;
    }
  // An emitter may leave its sprite empty, but a name it does give must exist.
  for (auto& [name, def] : out->emitters_)
    if (!def.sprite.empty() && !out->FindSprite(def.sprite)) {
      error = content_table::Error(files::Join(contentDir, "particles/" + name + ".json"),
                                   "field 'sprite': unknown sprite '" + def.sprite + "'");
      return nullptr;
    }
  return out;
}

std::string PresentationContent::DefaultContentDir() {
  return content_folder::Current();
}

// The default set is not replaced once it is in place, so later edits on disk do not show here.
// Pointers taken from it keep their entries for the life of the process.
const PresentationContent& PresentationContent::Of(World& world) {
  if (auto* own = world.Service<PresentationContent>()) return *own;
  auto& content = DefaultContent();
  if (!content) {
    std::string error;
    content = Load(DefaultContentDir(), error);
    if (!content) {
      engine_log::Error("presentation content not loaded: " + error);
      // Empty tables fill the slot after a failure, so the load is not tried again on each call
      // and the error is logged once.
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
  // Path, size and time of each file strung together; adding, removing or editing a file changes
  // the text.
  std::string stamp;
  auto note = [&](const fs::path& p) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    auto time = fs::last_write_time(p, ec).time_since_epoch().count();
    // A missing file still gets an entry, with size 0, so its later appearance changes the stamp.
    stamp += p.string() + ":" + std::to_string(ec ? 0 : size) + ":" + std::to_string(time) + ";";
  };
  for (const char* f : kSpriteTables)
    note(fs::path(dir) / f);
  for (const char* f : {"sorting-layers.json", "audio-clips.json"})
    note(fs::path(dir) / f);
  // Every entry of these folders counts, not only .json files; at worst that causes a needless
  // reload.
  for (const char* folder : {"animators", "particles"}) {
    std::error_code ec;
    std::vector<fs::path> paths;
    for (auto& e : fs::directory_iterator(fs::path(dir) / folder, ec))
      paths.push_back(e.path());
    // Listing order may vary, and an unsorted stamp could then differ although no file had
    // changed.
    std::sort(paths.begin(), paths.end());
    for (auto& p : paths)
      note(p);
  }
  struct Cached {
    std::string stamp;
    std::shared_ptr<PresentationContent> tables;
  };
  static std::map<std::string, Cached> cache;
  // The first call for a folder creates an empty slot here, and its null tables force the load
  // below.
  Cached& c = cache[dir];
  if (c.stamp != stamp || !c.tables) {
    std::string error;
    c.tables = PresentationContent::Load(dir, error);
    // A failed load is kept as empty tables under the same stamp, so broken files are not parsed
    // again until one of them changes.
    if (!c.tables) c.tables = std::make_shared<PresentationContent>();
    c.stamp = stamp;
  }
  // Shared ownership keeps the caller's tables alive if a later call replaces the cached ones.
  return c.tables;
}

// Registration runs as this file's globals are initialised. The comma expression lets a void call
// initialise a bool.
[[maybe_unused]] const bool kRegisteredWithChecks =
    (PresentationContent::RegisterWithContentChecks(), true);
}  // namespace

void PresentationContent::RegisterWithContentChecks() {
  // Wraps a name-listing member function in a callback that takes a folder, so the tables are
  // consulted when names are asked for, not at registration.
  auto names = [](std::vector<std::string> (PresentationContent::*list)() const) {
    return [list](const std::string& dir) { return ((*CheckedTables(dir)).*list)(); };
  };
  AssetCatalog::RegisterKind("sprite", names(&PresentationContent::SpriteNames));
  AssetCatalog::RegisterKind("audio", names(&PresentationContent::ClipNames));
  AssetCatalog::RegisterKind("animator", names(&PresentationContent::AnimatorNames));
  AssetCatalog::RegisterKind("particles", names(&PresentationContent::EmitterNames));
  // SortingLayers returns a reference, but the lambda's deduced return type is a value, so the
  // list is copied before the temporary shared_ptr goes.
  AssetCatalog::RegisterKind(
      "sortingLayer", [](const std::string& dir) { return CheckedTables(dir)->SortingLayers(); });
  // Loads directly instead of through CheckedTables, which keeps no error text.
  ContentCheckers::Add(
      "presentation",
      [](const std::string& dir, std::string& error) { return Load(dir, error) != nullptr; },
      ContentCheckers::Stage::Tables);
}

// The map's std::less<> lets a string_view be searched for without building a std::string.
const Sprite* PresentationContent::FindSprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}
// With layers Default, Food, Front, "Food" gives 1 and an empty name gives 0.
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
// A map is walked in key order, so the name lists come out sorted and without duplicates.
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

// Atomic, so tables built on different threads still get different numbers. Counting starts at 1,
// which leaves 0 distinct from a real revision.
uint64_t PresentationContent::RevisionStamp::Next() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// A known name overwrites the entry in its map node: a pointer from FindSprite still leads there
// but sees new contents, and the changed revision is how its holder can tell.
void PresentationContent::AddSprite(Sprite s) {
  std::string name = s.name;
  sprites_[name] = std::move(s);
  revision_.Bump();
}
void PresentationContent::AddClip(AudioClipInfo c) {
  std::string name = c.name;
  clips_[name] = std::move(c);
  revision_.Bump();
}
void PresentationContent::AddAnimator(AnimatorControllerDef a) {
  std::string name = a.name;
  animators_[name] = std::move(a);
  revision_.Bump();
}
// A ParticleSystem whose world uses these tables takes up a replaced emitter at its next step,
// since it looks the definition up by name each time.
void PresentationContent::AddEmitter(EmitterDef e) {
  std::string name = e.name;
  emitters_[name] = std::move(e);
  revision_.Bump();
}

}  // namespace ks
