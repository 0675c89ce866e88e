/*
 * Turns scene and template JSON into game objects, and copies live objects through the same path.
 * Text is first parsed into a FileDesc tree; the tree is then built in two passes, one that
 * creates objects and components and one that reads their fields, so a reference may point at an
 * object that stands later in the file. File content is tried out in a scratch world before the
 * game's world is touched, while a live copy goes straight to the build. Objects are registered in
 * a Scope per file or template copy, and references are resolved against that Scope. A scene can
 * be loaded in one Build, or by calling Prepare with steps 0, 1, 2 in turn and then Build with the
 * same name.
 */
#include "platform/core/scene_loader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/base/engine_log.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/component_registry.h"
#include "platform/core/content_table.h"

namespace ks {

using nlohmann::json;
namespace fs = std::filesystem;

namespace scene_files {

// One component as written in the file. `fields` stays raw JSON, because just the component's own
// DeclareFields knows how to read it, and that needs the component to exist; ReadFields does it in
// the second pass.
struct ComponentDesc {
  std::string type;
  bool enabled = true;
  json fields = json::object();
};

// One object and its subtree, held by value. With `templ` set, the build takes tag, active state,
// transform, components and children from the template's root, and uses just the id, name, path
// and overrides found here.
struct ObjectDesc {
  int64_t id = 0;
  bool hasId = false;
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale = Vec3::One();
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::string path;  // from the top of the file, for messages and path references
  // A template reference ({"template": NAME, ...}): the object is a copy of that template's
  // root, read in the template's own terms; `overrides` ("path#Type" -> fields) are read in
  // the terms of this file.
  std::string templateName;
  // Shared, since references to the same template within one read get the same parsed description.
  // Holding it here also keeps it alive for the Scope that points into it during a build.
  std::shared_ptr<const FileDesc> templ;
  json overrides = json::object();
};

struct FileDesc {
  std::string label;  // the file, as named in messages
  std::string contentDir;
  std::vector<ObjectDesc> roots;
  bool liveCopy = false;  // made from live objects: handles to outside objects are allowed
  // Built once without error: the template and asset names it uses were found then. A template
  // is read once per content source and kept (ContentSceneSource), so its later copies skip
  // those checks: they stat and list the content folder, far more than the copy itself costs.
  mutable bool namesChecked = false;
};

}  // namespace scene_files

namespace {

using scene_files::ComponentDesc;
using scene_files::FileDesc;
using scene_files::Kind;
using scene_files::ObjectDesc;

// ---- reading a file into a FileDesc ----

struct TransformFields {
  Vec3 position;
  Vec3 rotation;
  Vec3 scale = Vec3::One();
  void Fields(FieldVisitor& v) {
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

std::string ObjectLabel(const std::string& path) {
  return "object '" + path + "'";
}

bool ValidName(std::string_view name);

/// Reads the templates that scene and template files refer to, each once per file read, and
/// refuses a template that refers to itself through its own references.
struct TemplateLoader {
  std::string contentDir;
  std::vector<std::string> reading;  // the templates being read, outermost first
  // Holds finished templates: an entry is added after its text has parsed, so a template still
  // being read is found in `reading` and not here.
  std::map<std::string, std::shared_ptr<const FileDesc>, std::less<>> read;
};

// Declared ahead because parsing is mutually recursive: ParseText calls ParseObject, which calls
// ParseTemplateReference, which calls ParseText again for the template's own file.
std::shared_ptr<FileDesc> ParseText(std::string_view text, Kind kind, const std::string& label,
                                    TemplateLoader& loader, std::string& error);

bool ParseObject(const json& j, const std::string& parentPath, size_t index, ObjectDesc& out,
                 TemplateLoader& loader, std::string& error);

// {"template": "KitchenHUD", "id": 7, "name": "HUD", "overrides": {"KitchenHUD#Canvas": {...}}}
bool ParseTemplateReference(const json& j, const std::string& prefix, const std::string& fallback,
                            ObjectDesc& out, TemplateLoader& loader, std::string& error) {
  auto fail = [&](const std::string& path, const std::string& what) {
    error = ObjectLabel(path) + ": " + what;
    return false;
  };
  // Keys that suit a plain object, such as "transform" or "children", are refused here rather than
  // ignored, since the copy takes those from the template's root.
  for (auto k = j.begin(); k != j.end(); ++k)
    if (k.key() != "template" && k.key() != "id" && k.key() != "name" && k.key() != "overrides")
      return fail(fallback, "unknown key '" + k.key() +
                                "' in a template reference (expected template, id, name, "
                                "overrides)");
  // The key is known to exist, as ParseObject comes here after `contains`. That matters because
  // operator[] on a const json must not be used with a missing key.
  const json& t = j["template"];
  if (!t.is_string() || !ValidName(t.get<std::string>()))
    return fail(fallback, "field 'template': expected a template name");
  out.templateName = t.get<std::string>();
  FieldVisitor v(FieldVisitor::Mode::Read, j);
  out.hasId = j.contains("id");
  v("id", out.id);
  v("name", out.name);
  if (v.EnterField("template")) v.LeaveField();
  if (v.EnterField("overrides")) v.LeaveField();
  v.Finish();
  if (!v.ok()) return fail(fallback, v.error());

  // The file at the top is not in `reading`, so a cycle back to it shows one turn later. If
  // template A refers to B and B refers to A, reading A gives {B}, then {B, A}, and the next B is
  // refused. Without this test the recursion would not end.
  const std::string& name = out.templateName;
  if (std::find(loader.reading.begin(), loader.reading.end(), name) != loader.reading.end())
    return fail(fallback, "field 'template': template '" + name + "' refers to itself");
  auto known = loader.read.find(name);
  if (known == loader.read.end()) {
    ContentSceneSource source(loader.contentDir);
    const std::string path = source.TemplatePath(name);
    std::optional<std::string> text;
    // With no content folder the lookup is skipped, `text` stays empty, and the reference fails as
    // an unknown template.
    if (!loader.contentDir.empty() && source.TemplateExists(name)) text = files::ReadAll(path);
    if (!text) return fail(fallback, "field 'template': no template '" + name + "' (" + path + ")");
    // On the stack just while its text is parsed, and popped on failure too. Two siblings may
    // therefore use the same template; a template nested inside itself may not.
    loader.reading.push_back(name);
    std::string inner;
    auto desc = ParseText(*text, Kind::Template, path, loader, inner);
    loader.reading.pop_back();
    if (!desc) return fail(fallback, "field 'template': " + inner);
    known = loader.read.emplace(name, std::move(desc)).first;
  }
  out.templ = known->second;
  // A template description has exactly one root, because ParseText sizes `roots` to 1 for that
  // kind.
  const ObjectDesc& root = out.templ->roots.at(0);
  // A reference without a name takes the root's. A name given as an empty string is not replaced
  // and fails the next test.
  if (!j.contains("name")) out.name = root.name;
  if (out.name.empty() || out.name.find('/') != std::string::npos ||
      out.name.find('#') != std::string::npos)
    return fail(fallback, "field 'name': expected a name without '/' or '#'");
  // The path is in the terms of the file that holds the reference: under "UI/", a reference named
  // "HUD" is "UI/HUD", whatever the template's root is called.
  out.path = prefix + out.name;
  out.tag = root.tag;
  out.active = root.active;

  if (auto it = j.find("overrides"); it != j.end()) {
    if (!it->is_object()) return fail(out.path, "field 'overrides': expected an object");
    for (auto o = it->begin(); o != it->end(); ++o) {
      const std::string& key = o.key();
      // Splits at the last '#': in "KitchenHUD#Canvas" it is at 10, which leaves "KitchenHUD" and
      // "Canvas". Here the form alone is checked; ReadFields finds out whether that object and
      // component exist, once they have been created.
      const size_t hash = key.rfind('#');
      if (hash == std::string::npos || hash == 0 || hash + 1 == key.size())
        return fail(out.path, "field 'overrides': '" + key +
                                  "': expected \"path#Type\" of a component in the template");
      if (!o->is_object())
        return fail(out.path, "field 'overrides': '" + key + "': expected an object of fields");
    }
    out.overrides = *it;
  }
  return true;
}

// Fills `out` and its whole subtree, and stops at the first problem with `error` set, so `out` may
// be half filled on false. Component types are checked against the registry here, but their fields
// are merely stored, to be read after the objects exist.
bool ParseObject(const json& j, const std::string& parentPath, size_t index, ObjectDesc& out,
                 TemplateLoader& loader, std::string& error) {
  std::string prefix = parentPath.empty() ? "" : parentPath + "/";
  // Stands in for the path of an object without a usable name: the third child of "Room" has index
  // 2 and becomes "Room/#3". It cannot be mistaken for a real path, since names may not contain
  // '#'.
  std::string fallback = prefix + "#" + std::to_string(index + 1);
  if (!j.is_object()) {
    error = ObjectLabel(fallback) + ": expected an object";
    return false;
  }
  if (j.contains("template"))
    return ParseTemplateReference(j, prefix, fallback, out, loader, error);
  FieldVisitor v(FieldVisitor::Mode::Read, j);
  out.hasId = j.contains("id");
  v("id", out.id);
  v("name", out.name);
  v("tag", out.tag);
  v("active", out.active);
  TransformFields t;
  v("transform", t);
  // Handled below; named here so they do not read as unknown.
  if (v.EnterField("components")) v.LeaveField();
  if (v.EnterField("children")) v.LeaveField();
  v.Finish();
  // Worked out before the visitor's result is looked at, so an error in another field can still
  // name the object. `contains` has to come first, because operator[] on a const json needs the
  // key.
  bool named = j.contains("name") && j["name"].is_string() && !out.name.empty();
  out.path = named ? prefix + out.name : fallback;
  if (!v.ok()) {
    error = ObjectLabel(out.path) + ": " + v.error();
    return false;
  }
  if (!named) {
    error = ObjectLabel(out.path) + ": field 'name': expected a name";
    return false;
  }
  // These two characters separate the parts of a reference such as "UI/HUD#Canvas", so a name that
  // held one could not be addressed by path.
  if (out.name.find('/') != std::string::npos || out.name.find('#') != std::string::npos) {
    error = ObjectLabel(out.path) + ": field 'name': a name may not contain '/' or '#'";
    return false;
  }
  out.position = t.position;
  out.rotation = t.rotation;
  out.scale = t.scale;

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      error = ObjectLabel(out.path) + ": field 'components': expected a list";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      std::string label = ObjectLabel(out.path) + ": component " + std::to_string(i + 1);
      if (!c.is_object()) {
        error = label + ": expected an object";
        return false;
      }
      auto type = c.find("type");
      if (type == c.end() || !type->is_string() || type->get<std::string>().empty()) {
        error = label + ": expected a type name";
        return false;
      }
      ComponentDesc desc;
      desc.type = type->get<std::string>();
      label = ObjectLabel(out.path) + ": component " + desc.type;
      // CreateObjects uses what ComponentRegistry::Create returns without a test, so an unknown
      // type has to be stopped here.
      if (!ComponentRegistry::Has(desc.type)) {
        error = ObjectLabel(out.path) + ": unknown component type '" + desc.type + "'";
        return false;
      }
      for (auto k = c.begin(); k != c.end(); ++k) {
        if (k.key() == "type") continue;
        if (k.key() == "enabled") {
          if (!k->is_boolean()) {
            error = label + ": field 'enabled': expected true or false";
            return false;
          }
          desc.enabled = k->get<bool>();
        } else if (k.key() == "fields") {
          if (!k->is_object()) {
            error = label + ": 'fields' must be an object";
            return false;
          }
          desc.fields = *k;
        } else {
          error = label + ": unknown key '" + k.key() + "' (expected type, enabled, fields)";
          return false;
        }
      }
      out.components.push_back(std::move(desc));
    }
  }

  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      error = ObjectLabel(out.path) + ": field 'children': expected a list";
      return false;
    }
    // Sized once before the loop, so the element handed to each recursive call stays where it is
    // while it is being filled.
    out.children.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!ParseObject((*it)[i], out.path, i, out.children[i], loader, error)) return false;
  }
  return true;
}

// Walks a subtree and refuses an id that `seen` already holds. The caller passes the same map for
// all roots, so ids are unique across the file. It does not go into `templ`: a template's ids live
// in a Scope of their own and may repeat those of the file around it.
bool CheckIds(const ObjectDesc& o, std::map<int64_t, std::string>& seen, std::string& error) {
  if (o.hasId) {
    // emplace leaves an existing entry alone, so on a clash `it->second` is the path of the first
    // user of the id, as the message needs.
    auto [it, fresh] = seen.emplace(o.id, o.path);
    if (!fresh) {
      error = ObjectLabel(o.path) + ": duplicate id " + std::to_string(o.id) + " (also used by '" +
              it->second + "')";
      return false;
    }
  }
  for (auto& c : o.children)
    if (!CheckIds(c, seen, error)) return false;
  return true;
}

// Checks the form of a file and returns its description, or null with an error that starts with
// `label`. A template's document is the root object itself; a scene's is an object with an
// "objects" list. Fields and references inside components are not looked at until the description
// is built.
std::shared_ptr<FileDesc> ParseText(std::string_view text, Kind kind, const std::string& label,
                                    TemplateLoader& loader, std::string& error) {
  const std::string& contentDir = loader.contentDir;
  json doc;
  if (!content_table::ParseJson(text, label, doc, error)) return nullptr;
  auto desc = std::make_shared<FileDesc>();
  desc->label = label;
  desc->contentDir = contentDir;
  std::string inner;
  if (kind == Kind::Template) {
    desc->roots.resize(1);
    if (!ParseObject(doc, "", 0, desc->roots[0], loader, inner)) {
      error = label + ": " + inner;
      return nullptr;
    }
  } else {
    if (!doc.is_object()) {
      error = label + ": expected an object with \"objects\"";
      return nullptr;
    }
    for (auto k = doc.begin(); k != doc.end(); ++k)
      if (k.key() != "objects") {
        error = label + ": unknown key '" + k.key() + "' (expected objects)";
        return nullptr;
      }
    // A scene without "objects" is valid and gives a description with no roots.
    if (auto it = doc.find("objects"); it != doc.end()) {
      if (!it->is_array()) {
        error = label + ": field 'objects': expected a list";
        return nullptr;
      }
      desc->roots.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i)
        if (!ParseObject((*it)[i], "", i, desc->roots[i], loader, inner)) {
          error = label + ": " + inner;
          return nullptr;
        }
    }
  }
  // Runs after all roots are parsed, with one map for them all, so a clash between two separate
  // roots is found as well.
  std::map<int64_t, std::string> ids;
  for (auto& r : desc->roots)
    if (!CheckIds(r, ids, inner)) {
      error = label + ": " + inner;
      return nullptr;
    }
  return desc;
}

// The entry for a whole file: it starts with an empty loader, so parsed templates are shared
// within this read and not with the next one.
std::shared_ptr<FileDesc> ParseText(std::string_view text, Kind kind, const std::string& label,
                                    const std::string& contentDir, std::string& error) {
  TemplateLoader loader{contentDir, {}, {}};
  return ParseText(text, kind, label, loader, error);
}

// ---- building ----

/// The objects of one file as its references see them: by id and by path from the top of that
/// file. A scene's template references each open a scope of their own for the template's
/// objects, which are also known to the file around them under the reference's path.
struct Scope {
  // Not owned: the description has to outlive the build that uses this scope.
  const FileDesc* file = nullptr;
  std::map<int64_t, GameObject*> byId;
  // The transparent comparison lets ReadRef look up a string_view without making a string of it.
  std::map<std::string, GameObject*, std::less<>> byPath;
  // The way back from object to path, used for error messages. Whatever is in `byId` or `byPath`
  // is in here too, which ReadRef counts on.
  std::unordered_map<const GameObject*, std::string> pathOf;
};

/// Where the objects of the tree being built are also known: an object at path p of its own
/// file is `at` + p.substr(cut) in `scope`.
struct Mount {
  Scope* scope;
  std::string at;
  size_t cut;
};

// What one build has made so far. The objects belong to the world; CreateObjects fills this record
// and ReadFields works through it.
struct Built {
  std::vector<GameObject*> roots;
  // Held by pointer because the vector grows while templates are created, and mounts, `order` and
  // `instances` keep plain pointers to the scopes.
  std::vector<std::unique_ptr<Scope>> scopes;  // [0]: the file itself
  // Pairs a description with the object made from it. Component i of `desc` belongs to component i
  // of `go`.
  struct Made {
    const ObjectDesc* desc;
    GameObject* go;
    const Scope* scope;  // the file its fields are read in
  };
  std::vector<Made> order;  // creation order
  // An override needs two scopes: its key names an object inside the template, while its values
  // are read as part of the file that holds the reference.
  struct Instance {
    const ObjectDesc* reference;
    const Scope* inner;  // the template's own objects
    const Scope* outer;  // the file that holds the reference
  };
  std::vector<Instance> instances;

  explicit Built(const FileDesc& desc) { scopes.push_back(NewScope(desc)); }
  static std::unique_ptr<Scope> NewScope(const FileDesc& desc) {
    auto scope = std::make_unique<Scope>();
    scope->file = &desc;
    return scope;
  }
};

// The first pass: creates the object, its components and its subtree, and enters them under each
// mount, without reading component fields. `mounts.front()` is the scope of the file `desc` comes
// from; further mounts are the files around it, so the list is never empty.
void CreateObjects(World& world, const ObjectDesc& desc, GameObject* parent, Built& b,
                   const std::vector<Mount>& mounts) {
  if (desc.templ) {
    // A copy of the template's root stands here, named as the reference says.
    const ObjectDesc& root = desc.templ->roots.front();
    b.scopes.push_back(Built::NewScope(*desc.templ));
    Scope* inner = b.scopes.back().get();
    // Example: the scene has a reference "UI/HUD" to a template with root "KitchenHUD" and a child
    // "Clock". The template's scope knows the child as "KitchenHUD/Clock". The mount for the scene
    // is {"UI/HUD", cut 10}, which drops the root's own name and gives "UI/HUD" + "/Clock".
    std::vector<Mount> within = {{inner, "", 0}};
    for (const Mount& m : mounts)
      within.push_back({m.scope, m.at + desc.path.substr(m.cut), root.name.size()});
    // The first entry added from here on is the object for the template's root. That holds even
    // when the root is itself a reference, because a reference adds nothing to `order` before its
    // own root.
    const size_t first = b.order.size();
    CreateObjects(world, root, parent, b, within);
    GameObject* g = b.order[first].go;
    // Renamed after the recursion, so when references nest, the outermost name is the one that
    // stays.
    g->name = desc.name;
    // The id belongs to the file that holds the reference, not to the template, so it goes into
    // that file's scope.
    if (desc.hasId) mounts.front().scope->byId.emplace(desc.id, g);
    // Added after the recursion, so references nested in the template come earlier in the list.
    // ReadFields applies overrides in this order, and those of the outer file therefore win over
    // those inside the template.
    b.instances.push_back({&desc, inner, mounts.front().scope});
    return;
  }
  GameObject* g = world.CreateObject(desc.name, parent);
  g->tag = desc.tag;
  g->transform().localPosition = desc.position;
  g->transform().localEulerAngles = desc.rotation;
  g->transform().localScale = desc.scale;
  if (!desc.active) g->SetActive(false);
  for (auto& c : desc.components) {
    std::unique_ptr<Component> component = ComponentRegistry::Create(c.type);
    component->SetEnabled(c.enabled);
    g->Attach(std::move(component));
  }
  Scope& own = *mounts.front().scope;
  if (desc.hasId) own.byId.emplace(desc.id, g);
  for (const Mount& m : mounts) {
    // emplace keeps the first entry: when two siblings have the same name, a path reference
    // reaches the one that stands earlier in the file. The later one can still be reached by id.
    std::string path = m.at + desc.path.substr(m.cut);
    m.scope->byPath.emplace(path, g);
    m.scope->pathOf.emplace(g, std::move(path));
  }
  // Added before the children, so a subtree's top object is the first entry it adds, which
  // CreateRoots and the template branch above rely on.
  b.order.push_back({&desc, g, &own});
  for (auto& child : desc.children)
    CreateObjects(world, child, g, b, mounts);
}

// Creates the top objects one after another. The file is mounted on its own scope with nothing
// added and nothing cut, so paths stay as they are written.
void CreateRoots(World& world, const FileDesc& desc, GameObject* parent, Built& b) {
  for (auto& root : desc.roots) {
    size_t first = b.order.size();
    CreateObjects(world, root, parent, b, {{b.scopes.front().get(), "", 0}});
    b.roots.push_back(b.order[first].go);
  }
}

// Tells an id in text form from a path. At most 18 digits pass after the sign is taken off, and
// those fit an int64_t, so the std::stoll in ReadRef cannot overflow. "-7" passes, "-" and "" do
// not. A path made up of digits alone is thus taken as an id.
bool IsWholeNumber(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return !s.empty() && s.size() < 19 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Resolves references against the objects built from one file.
class ReadContext : public FieldContext {
 public:
  explicit ReadContext(const Scope& scope) : spec_(*scope.file), built_(scope) {}

  // Accepts 7, "7", "7#Canvas", "UI/HUD" and "UI/HUD#Canvas", plus the two object forms that
  // CopyWriteContext writes for live copies. It first finds the game object, then picks the
  // component if one is named or wanted. `target` is set on success alone.
  bool ReadRef(const json& v, const RefQuery& q, Object*& target, std::string& error) override {
    GameObject* go = nullptr;
    std::string typeName;
    std::optional<size_t> index;
    auto byId = [&](int64_t id) {
      auto it = built_.byId.find(id);
      if (it == built_.byId.end()) {
        error = "no object with id " + std::to_string(id) + " in the file";
        return false;
      }
      go = it->second;
      return true;
    };
    if (v.is_number_integer()) {
      if (!byId(v.get<int64_t>())) return false;
    } else if (v.is_string()) {
      std::string s = v.get<std::string>();
      std::string_view where = s;
      if (size_t hash = s.rfind('#'); hash != std::string::npos) {
        typeName = s.substr(hash + 1);
        where = std::string_view(s).substr(0, hash);
        if (typeName.empty()) {
          error = "'" + s + "': expected a component type after '#'";
          return false;
        }
      }
      if (IsWholeNumber(where)) {
        if (!byId(std::stoll(std::string(where)))) return false;
      } else {
        auto it = built_.byPath.find(where);
        if (it == built_.byPath.end()) {
          error = "no object at path '" + std::string(where) + "' in the file";
          return false;
        }
        go = it->second;
      }
    } else if (spec_.liveCopy && v.is_object() && v.contains("handle")) {
      // An object outside the copied tree: the copy refers to the same object.
      const json& h = v["handle"];
      // An object that is gone by now resolves to null, and the copy then gets an empty reference
      // rather than an error.
      Object* o = ObjectTable::Resolve(Handle{h.at(0).get<uint32_t>(), h.at(1).get<uint32_t>()});
      if (o && !q.matches(o)) {
        error = "the referenced object is not a " + std::string(q.typeName);
        return false;
      }
      target = o;
      return true;
    } else if (spec_.liveCopy && v.is_object() && v.contains("object")) {
      if (!byId(v["object"].get<int64_t>())) return false;
      // Counts among the components that were copied. Those being destroyed were left out of both
      // the copy and the count, so the index fits the new object.
      index = v["index"].get<size_t>();
    } else {
      error = "expected an object id, a path or \"id#Type\"";
      return false;
    }

    // at() finds an entry for any object reached above: CreateObjects enters an object in `pathOf`
    // of each scope where it can be found by path, and a reference's id goes into one of those
    // same scopes.
    const std::string& path = built_.pathOf.at(go);
    if (index || !typeName.empty()) {
      if (q.kind == RefQuery::Kind::GameObject) {
        error = "expected an object, not a component";
        return false;
      }
      Component* c = nullptr;
      if (index) {
        if (*index < go->components().size()) c = go->components()[*index].get();
      } else {
        // The type name must be equal to the one asked for, and of two components with the same
        // type the first is taken.
        for (auto& comp : go->components())
          if (comp->TypeName() == typeName) {
            c = comp.get();
            break;
          }
      }
      if (!c) {
        error = "'" + path + "' has no component " + (index ? std::to_string(*index) : typeName);
        return false;
      }
      if (!q.matches(c)) {
        error =
            std::string(c->TypeName()) + " on '" + path + "' is not a " + std::string(q.typeName);
        return false;
      }
      target = c;
      return true;
    }
    // No component was named. A field that wants an object gets the object itself; one that wants
    // a component gets the first on the object that fits, so "UI/HUD" is enough where
    // "UI/HUD#Canvas" would name the same one.
    if (q.kind != RefQuery::Kind::Component) {
      target = go;
      return true;
    }
    for (auto& comp : go->components())
      if (q.matches(comp.get())) {
        target = comp.get();
        return true;
      }
    error = "'" + path + "' has no " + std::string(q.typeName) + " component";
    return false;
  }

  // This context serves reading, so there is no reference to write out.
  void WriteRef(const Object*, json& out) override { out = nullptr; }

  // Lets the name pass unseen for live copies, for a description whose names were found before,
  // and when there is no content folder to look in.
  bool CheckTemplate(const std::string& name, std::string& error) override {
    if (spec_.liveCopy || spec_.namesChecked || spec_.contentDir.empty()) return true;
    ContentSceneSource source(spec_.contentDir);
    if (source.TemplateExists(name)) return true;
    error = "no template '" + name + "' (" + source.TemplatePath(name) + ")";
    return false;
  }

  bool CheckAsset(std::string_view kind, const std::string& name, std::string& error) override {
    if (spec_.liveCopy || spec_.namesChecked) return true;
    // The names of a kind are fetched once per context and then kept as a set. A kind without a
    // catalog is kept too, as an empty optional, so it is not asked for again.
    auto it = assets_.find(kind);
    if (it == assets_.end()) {
      std::optional<std::set<std::string>> names;
      if (auto list = AssetCatalog::Names(kind, spec_.contentDir))
        names = std::set<std::string>(list->begin(), list->end());
      it = assets_.emplace(std::string(kind), std::move(names)).first;
    }
    if (!it->second) {
      error = "no catalog of " + std::string(kind) + " assets is registered";
      return false;
    }
    if (it->second->contains(name)) return true;
    error = "unknown " + std::string(kind) + " '" + name + "'";
    return false;
  }

 private:
  const FileDesc& spec_;
  const Scope& built_;
  std::map<std::string, std::optional<std::set<std::string>>, std::less<>> assets_;
};

// The second pass: hands each component its fields, then applies the template overrides. It must
// run after all objects are created, since a field may refer to any of them. It stops at the first
// error, so in Read mode some components may already have been filled.
bool ReadFields(const Built& b, FieldVisitor::Mode mode, std::string& error) {
  // One context per scope, so components of the same file share its cached asset names, while
  // references still resolve in the file they were written in.
  std::map<const Scope*, std::unique_ptr<ReadContext>> contexts;
  auto context = [&](const Scope* scope) -> ReadContext& {
    auto& c = contexts[scope];
    if (!c) c = std::make_unique<ReadContext>(*scope);
    return *c;
  };
  for (auto& [os, go, scope] : b.order) {
    for (size_t i = 0; i < os->components.size(); ++i) {
      const ComponentDesc& cs = os->components[i];
      // Relies on CreateObjects having attached the components in the order of the description.
      Component* c = go->components()[i].get();
      FieldVisitor v(mode, cs.fields, &context(scope));
      c->DeclareFields(v);
      if (!v.Finish()) {
        error = scope->file->label + ": " + ObjectLabel(os->path) + ": component " + cs.type +
                ": " + v.error();
        return false;
      }
    }
  }
  // Overrides come last, so they win over the template's own values.
  for (const Built::Instance& in : b.instances) {
    const ObjectDesc& ref = *in.reference;
    const std::string at =
        in.outer->file->label + ": " + ObjectLabel(ref.path) + ": field 'overrides': '";
    for (auto o = ref.overrides.begin(); o != ref.overrides.end(); ++o) {
      const std::string& key = o.key();
      const size_t hash = key.rfind('#');
      // ParseTemplateReference has checked that '#' is there with text on both sides. The path
      // starts with the name of the template's own root, even when the reference gave the copy
      // another name.
      const std::string path = key.substr(0, hash), type = key.substr(hash + 1);
      auto target = in.inner->byPath.find(path);
      if (target == in.inner->byPath.end()) {
        error = at + key + "': template '" + ref.templateName + "' has no object '" + path + "'";
        return false;
      }
      Component* c = nullptr;
      for (auto& comp : target->second->components())
        if (comp->TypeName() == type) {
          c = comp.get();
          break;
        }
      if (!c) {
        error = at + key + "': '" + path + "' has no component " + type;
        return false;
      }
      // Read in the outer scope, so an override can point a template's component at an object of
      // the surrounding scene, which the template itself cannot name.
      FieldVisitor v(mode, o.value(), &context(in.outer));
      c->DeclareFields(v);
      if (!v.Finish()) {
        error = at + key + "': " + v.error();
        return false;
      }
    }
  }
  return true;
}

/// Builds the file into a scratch world that is thrown away: every field and reference is
/// checked against real (never awoken) objects without touching the game's world.
bool Validate(const FileDesc& desc, std::string& error) {
  World scratch;
  scratch.BeginConstruction();  // never ended: no hook of a scratch component ever runs
  Built b(desc);
  CreateRoots(scratch, desc, nullptr, b);
  return ReadFields(b, FieldVisitor::Mode::Validate, error);
}

// Builds into the real world and returns the top objects, or nullopt with `error` set. An empty
// list is a success: the scene had no objects.
std::optional<std::vector<GameObject*>> BuildDesc(World& world, const FileDesc& desc,
                                                  GameObject* parent, std::string& error) {
  world.BeginConstruction();
  Built b(desc);
  CreateRoots(world, desc, parent, b);
  bool ok = ReadFields(b, FieldVisitor::Mode::Read, error);
  // Takes down what was built while construction is still open, as component hooks wait for its
  // end, and then closes construction on the failure path too, so Begin and End stay paired.
  if (!ok)
    for (GameObject* r : b.roots)
      world.DestroyImmediate(r);
  world.EndConstruction();
  if (!ok) return std::nullopt;
  return b.roots;
}

// Reads, parses and validates in one go, and returns a description that BuildDesc can use. Null
// means `error` has been set. Prepare does the same work in steps.
std::shared_ptr<FileDesc> LoadFile(const std::string& path, Kind kind,
                                   const std::string& contentDir, std::string& error) {
  std::optional<std::string> text = files::ReadAll(path);
  if (!text) {
    error = path + ": cannot read the file";
    return nullptr;
  }
  auto desc = ParseText(*text, kind, path, contentDir, error);
  if (!desc || !Validate(*desc, error)) return nullptr;
  return desc;
}

// ---- copying live objects ----

/// Writes references of a live tree: inside the tree by copy id, outside by handle.
class CopyWriteContext : public FieldContext {
 public:
  explicit CopyWriteContext(const std::unordered_map<const GameObject*, int64_t>& ids)
      : ids_(ids) {}

  // Copying out just writes; reading the result back is the work of ReadContext.
  bool ReadRef(const json&, const RefQuery&, Object*&, std::string& error) override {
    error = "not reading";
    return false;
  }
  void WriteRef(const Object* target, json& out) override {
    // A copy never points at something on its way out.
    if (!target || target->IsDestroying()) {
      out = nullptr;
      return;
    }
    if (auto* g = dynamic_cast<const GameObject*>(target)) {
      // A plain number, which ReadRef looks up as an id among the new objects, so the copy refers
      // to its own counterpart and not to the original.
      if (auto it = ids_.find(g); it != ids_.end()) {
        out = it->second;
        return;
      }
    } else if (auto* c = dynamic_cast<const Component*>(target)) {
      if (auto it = ids_.find(&c->gameObject()); it != ids_.end()) {
        // Counts the components before `c` that will be copied: with A, B (being destroyed) and C,
        // the index of C is 1, its place in the new object. An index also tells two components of
        // the same type apart, which a type name could not.
        size_t index = 0;
        for (auto& other : c->gameObject().components()) {
          if (other.get() == c) break;
          if (!other->IsDestroying()) ++index;
        }
        out = {{"object", it->second}, {"index", index}};
        return;
      }
    }
    // Index, then generation, in the order ReadRef takes them back. The generation makes the
    // handle resolve to null if the object dies before it is read.
    out = {{"handle", {target->handle().index, target->handle().generation}}};
  }
  bool CheckTemplate(const std::string&, std::string&) override { return true; }
  bool CheckAsset(std::string_view, const std::string&, std::string&) override { return true; }

 private:
  const std::unordered_map<const GameObject*, int64_t>& ids_;
};

// Numbers the tree with parents before children: the size is taken before the entry goes in, so
// the top object gets 0, its first child 1, and that child's first child 2. It has to finish
// before any field is written, since a field may refer to an object further down the tree.
void AssignCopyIds(const GameObject& g, std::unordered_map<const GameObject*, int64_t>& ids) {
  ids.emplace(&g, static_cast<int64_t>(ids.size()));
  for (Transform* child : g.transform().children())
    if (!child->gameObject().IsDestroying()) AssignCopyIds(child->gameObject(), ids);
}

// The live counterpart of ParseObject: fills `out` from an object, its components and its
// children. It leaves out the same dying children as AssignCopyIds, so `ids.at` finds each object
// it visits.
bool DescribeLive(GameObject& g, const std::string& parentPath,
                  const std::unordered_map<const GameObject*, int64_t>& ids, ObjectDesc& out,
                  std::string& error) {
  out.id = ids.at(&g);
  out.hasId = true;
  out.name = g.name;
  out.tag = g.tag;
  out.active = g.activeSelf();
  out.position = g.transform().localPosition;
  out.rotation = g.transform().localEulerAngles;
  out.scale = g.transform().localScale;
  // Names of live objects are not checked for '/' or for repeats. That does no harm here, as
  // references in a copy go by id or handle and the path is used in messages.
  out.path = parentPath.empty() ? g.name : parentPath + "/" + g.name;
  CopyWriteContext context(ids);
  for (auto& c : g.components()) {
    if (c->IsDestroying()) continue;
    ComponentDesc cs;
    cs.type = std::string(c->TypeName());
    cs.enabled = c->enabled();
    // Checked now because the build makes the copy's components through the registry, by type
    // name.
    if (!ComponentRegistry::Has(cs.type)) {
      error = "cannot copy '" + g.Path() + "': component type " + cs.type + " is not registered";
      return false;
    }
    FieldVisitor v(cs.fields, &context);
    c->DeclareFields(v);
    if (!v.ok()) {
      error = "cannot copy '" + g.Path() + "': component " + cs.type + ": " + v.error();
      return false;
    }
    out.components.push_back(std::move(cs));
  }
  for (Transform* child : g.transform().children()) {
    if (child->gameObject().IsDestroying()) continue;
    out.children.emplace_back();
    if (!DescribeLive(child->gameObject(), out.path, ids, out.children.back(), error)) return false;
  }
  return true;
}

// A name becomes part of a file path, so an empty one, a leading '/', any ".." and any backslash
// are refused. A '/' further in is allowed, which lets "ui/HUD" name a file in a subfolder; "a..b"
// is refused along with "../b".
bool ValidName(std::string_view name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace

// ---- ContentSceneSource ----

struct ContentSceneSource::Prepared {
  // What Prepare carries from one call to the next for a single scene.
  std::string name;
  // Also the number of the step that is due next.
  int stepsDone = 0;
  std::string text;
  std::shared_ptr<FileDesc> desc;
};

ContentSceneSource::ContentSceneSource(std::string contentDir)
    : contentDir_(std::move(contentDir)) {}
// Defined here, where Prepared is a complete type, as the owning pointer needs that to delete it.
ContentSceneSource::~ContentSceneSource() = default;

std::string ContentSceneSource::ScenePath(std::string_view name) const {
  return files::Join(files::Join(contentDir_, "scenes"), std::string(name) + ".json");
}
std::string ContentSceneSource::TemplatePath(std::string_view name) const {
  return files::Join(files::Join(contentDir_, "templates"), std::string(name) + ".json");
}
bool ContentSceneSource::Exists(const std::string& name) const {
  return ValidName(name) && files::Exists(ScenePath(name));
}
bool ContentSceneSource::TemplateExists(std::string_view name) const {
  return ValidName(name) && files::Exists(TemplatePath(name));
}

// Uses the prepared description if all steps were done for this very name, and otherwise loads the
// file in one go. A scene that fails to load or build returns false with `error` set.
bool ContentSceneSource::Build(World& world, const std::string& name, int /*sceneIndex*/,
                               std::string& error) {
  std::shared_ptr<FileDesc> desc;
  if (prepared_ && prepared_->name == name && prepared_->stepsDone == kPrepareSteps)
    desc = prepared_->desc;
  // Preparation serves one Build and is dropped even when it was for another scene. The shared
  // pointer copied above keeps the description alive through the build.
  prepared_.reset();
  if (!desc && !Exists(name)) {
    error = "scene '" + name + "' does not exist (" + ScenePath(name) + ")";
    return false;
  }
  if (!desc) desc = LoadFile(ScenePath(name), Kind::Scene, contentDir_, error);
  return desc && BuildDesc(world, *desc, nullptr, error).has_value();
}

// Does one part of LoadFile's work per call: step 0 reads the text, step 1 parses it, and the last
// one validates.
bool ContentSceneSource::Prepare(const std::string& name, int step, std::string& error) {
  // A step asked for out of turn drops what was there and runs step 0 instead. If step 2 is asked
  // for after just step 0, the file is read again and `stepsDone` is back at 1.
  if (!prepared_ || prepared_->name != name || prepared_->stepsDone != step) {
    prepared_ = std::make_unique<Prepared>();
    prepared_->name = name;
    step = 0;  // out of turn: start again from the file
  }
  Prepared& p = *prepared_;
  const std::string path = ScenePath(name);
  bool ok = true;
  switch (step) {
    case 0:
      if (auto text = files::ReadAll(path)) {
        p.text = std::move(*text);
      } else {
        error = path + ": cannot read the file";
        ok = false;
      }
      break;
    case 1:
      p.desc = ParseText(p.text, Kind::Scene, path, contentDir_, error);
      p.text.clear();
      ok = p.desc != nullptr;
      break;
    default:
      ok = Validate(*p.desc, error);
      break;
  }
  // A failed step throws the whole preparation away, so the next call begins again at step 0.
  if (!ok) {
    prepared_.reset();
    return false;
  }
  ++p.stepsDone;
  return true;
}

// Copies a template under `parent`, or at the top when that is null. The first use of a name loads
// and validates the file and keeps the description; later ones go straight to the build. A failed
// load is not kept, so the next call tries the file again.
GameObject* ContentSceneSource::Instantiate(World& world, std::string_view name, GameObject* parent,
                                            std::string& error) {
  std::shared_ptr<const FileDesc> desc;
  if (auto it = templates_.find(name); it != templates_.end()) {
    desc = it->second;
  } else {
    if (!TemplateExists(name)) {
      error = "no template '" + std::string(name) + "' (" + TemplatePath(name) + ")";
      return nullptr;
    }
    desc = LoadFile(TemplatePath(name), Kind::Template, contentDir_, error);
    if (!desc) return nullptr;
    templates_.emplace(std::string(name), desc);
  }
  auto roots = BuildDesc(world, *desc, parent, error);
  // Set after a complete build and not after loading, so the first copy in the real world still
  // checks its names.
  if (roots) desc->namesChecked = true;
  return roots && !roots->empty() ? roots->front() : nullptr;
}

// ---- Instantiate ----

GameObject* Instantiate(World& world, std::string_view templateName, GameObject* parent) {
  if (templateName.empty()) {
    engine_log::Error("cannot copy a template: none is set");
    return nullptr;
  }
  // The cast also gives null when the world has no scene source at all, so both cases end in the
  // same message.
  auto* source = dynamic_cast<ContentSceneSource*>(world.sceneSource());
  if (!source) {
    engine_log::Error("cannot copy template '" + std::string(templateName) +
                      "': the world reads no content folder");
    return nullptr;
  }
  std::string error;
  GameObject* copy = source->Instantiate(world, templateName, parent, error);
  if (!copy) engine_log::Error(error);
  return copy;
}

GameObject* Instantiate(World& world, const TemplateRef& templ, GameObject* parent) {
  return Instantiate(world, std::string_view(templ.name), parent);
}

// Copies a live tree by describing it and building the description, so fields go through the same
// DeclareFields as those from a file. The copy is placed under `parent`, which is not taken from
// the original. References inside the tree point into the copy; those to outside objects stay as
// they are.
GameObject* Instantiate(World& world, GameObject& original, GameObject* parent) {
  std::unordered_map<const GameObject*, int64_t> ids;
  AssignCopyIds(original, ids);
  // A local is enough, because the build that points into it is over before this function returns.
  FileDesc desc;
  desc.label = "copy of '" + original.Path() + "'";
  desc.liveCopy = true;
  desc.roots.emplace_back();
  std::string error;
  if (!DescribeLive(original, "", ids, desc.roots[0], error)) {
    engine_log::Error(error);
    return nullptr;
  }
  auto roots = BuildDesc(world, desc, parent, error);
  if (!roots) {
    engine_log::Error(error);
    return nullptr;
  }
  return roots->front();
}

// ---- checking files ----

namespace scene_files {

bool CheckFile(const std::string& path, Kind kind, const std::string& contentDir,
               std::string& error) {
  return LoadFile(path, kind, contentDir, error) != nullptr;
}

// Builds from text in memory, with `label` in place of a path in messages. The text is validated
// in a scratch world first, so a fault found there leaves `world` untouched.
std::optional<std::vector<GameObject*>> BuildText(World& world, std::string_view text, Kind kind,
                                                  const std::string& label,
                                                  const std::string& contentDir, GameObject* parent,
                                                  std::string& error) {
  auto desc = ParseText(text, kind, label, contentDir, error);
  if (!desc || !Validate(*desc, error)) return std::nullopt;
  return BuildDesc(world, *desc, parent, error);
}

}  // namespace scene_files

namespace {
struct StagedCheck {
  ContentCheckers::Stage stage;
  ContentCheckers::Check check;
};
// A static inside a function is created at its first use, so a check can be added during the
// static initialization of another source file. The map is ordered, so checks run by name and not
// in the order they were added.
std::map<std::string, StagedCheck, std::less<>>& Checkers() {
  static std::map<std::string, StagedCheck, std::less<>> checkers;
  return checkers;
}

// Runs the checks of one stage and stops at the first that fails. An entry with an empty function
// is passed over.
bool RunChecks(ContentCheckers::Stage stage, const std::string& contentDir, std::string& error) {
  // Copy first: a check may add or remove checks.
  auto checks = Checkers();
  for (auto& [name, staged] : checks)
    if (staged.stage == stage && staged.check && !staged.check(contentDir, error)) {
      // A check may fail without saying why; its name then makes up the message.
      if (error.empty()) error = "content check '" + name + "' failed";
      return false;
    }
  return true;
}
}  // namespace

// Adding under a name that is taken replaces the earlier check and its stage.
void ContentCheckers::Add(std::string name, Check check, Stage stage) {
  Checkers()[std::move(name)] = {stage, std::move(check)};
}
void ContentCheckers::Remove(std::string_view name) {
  auto& c = Checkers();
  if (auto it = c.find(name); it != c.end()) c.erase(it);
}
std::vector<std::string> ContentCheckers::Names() {
  std::vector<std::string> names;
  for (auto& [name, check] : Checkers())
    names.push_back(name);
  return names;
}

// Checks a whole content folder and stops at the first problem. The order is: duplicate component
// types, JSON syntax, table checks, scenes and templates, then the checks that need the scenes to
// be good already.
bool CheckContent(const std::string& contentDir, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(contentDir, ec))
    return Fail(error, "content folder '" + contentDir + "' does not exist");
  // Returns in its first round, so it reports the first duplicate and does nothing when there is
  // none.
  for (const std::string& name : ComponentRegistry::Duplicates())
    return Fail(error, "component type '" + name + "' is registered twice");
  // Every JSON file but the scenes and templates must at least parse; the part that owns it
  // checks the rest. Syntax
  // first, then the tables, so a scene is never blamed for a table it could not read.
  {
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
      // generic_string gives '/' on all platforms, which the prefix tests below depend on.
      std::string rel = it->path().lexically_relative(contentDir).generic_string();
      if (rel.starts_with("scenes/") || rel.starts_with("templates/")) continue;
      paths.push_back(it->path().generic_string());
    }
    if (ec) return Fail(error, contentDir + ": cannot list the folder: " + ec.message());
    // The order of a directory listing is unspecified. Sorting makes the same file be reported
    // first on each run and machine.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
      std::optional<std::string> text = files::ReadAll(path);
      if (!text) return Fail(error, path + ": cannot read the file");
      if (json parsed; !content_table::ParseJson(*text, path, parsed, error)) return false;
    }
  }
  if (!RunChecks(ContentCheckers::Stage::Tables, contentDir, error)) return false;
  std::vector<scene_files::ContentFile> found;
  if (!scene_files::ListFiles(contentDir, found, error)) return false;
  for (const scene_files::ContentFile& f : found)
    if (!scene_files::CheckFile(f.path, f.kind, contentDir, error)) return false;
  return RunChecks(ContentCheckers::Stage::AfterScenes, contentDir, error);
}

// Lists the JSON files of both folders, subfolders included, with scenes before templates and each
// group sorted by path. Earlier content of `out` is dropped.
bool scene_files::ListFiles(const std::string& contentDir, std::vector<ContentFile>& out,
                            std::string& error) {
  out.clear();
  std::error_code ec;
  for (auto [folder, kind] : {std::pair{"scenes", Kind::Scene}, {"templates", Kind::Template}}) {
    std::string dir = files::Join(contentDir, folder);
    // A missing folder is not an error: content may have scenes and no templates, or neither.
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".json")
        paths.push_back(it->path().generic_string());
    if (ec) return Fail(error, dir + ": cannot list the folder: " + ec.message());
    std::sort(paths.begin(), paths.end());
    for (std::string& path : paths) {
      // Made before `path` is moved from on the next line. It keeps the folder name, as in
      // "scenes/menu.json".
      std::string relative = fs::path(path).lexically_relative(contentDir).generic_string();
      out.push_back({std::move(path), std::move(relative), kind});
    }
  }
  return true;
}

}  // namespace ks
