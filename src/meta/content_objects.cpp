/*
 * Reads scene and template files as raw JSON and looks up objects in them. CheckComponents parses
 * each file and hands its objects to Walk, which goes down the tree and calls the check on the
 * components; the first failure ends the whole walk. FindObject follows a reference within one
 * such document, while FieldLabel and NamedEntries help a check to word its error and count
 * entries. A scene keeps its top objects in an "objects" array, whereas a template document is
 * itself the one root object.
 */
#include "meta/content_objects.h"

#include <algorithm>
#include <vector>

#include "platform/base/files.h"
#include "platform/core/scene_loader.h"

namespace ks::content {

namespace {

using nlohmann::json;

// Checks an object's own components before going into its children. False means that a check
// failed; entries of the wrong shape are passed over and count as success.
bool Walk(const json& o, const std::string& file, const std::string& parent, const json& doc,
          const ComponentCheck& check, std::string& error) {
  if (!o.is_object()) return true;
  const std::string name = o.value("name", std::string("?"));
  // A top object has no parent, so its path is just its name: "Canvas", then "Canvas/TopBar" for
  // its child.
  const std::string path = parent.empty() ? name : parent + "/" + name;
  static const json kNoFields = json::object();
  if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
    for (const json& c : *comps) {
      if (!c.is_object()) continue;
      const std::string type = c.value("type", std::string());
      auto f = c.find("fields");
      const json& fields = f != c.end() && f->is_object() ? *f : kNoFields;
      // ComponentAt holds references, here to locals and to the parsed document, so a check must
      // copy whatever it wants to keep after it returns.
      if (!check(ComponentAt{file, path, type, fields, doc}, error)) return false;
    }
  }
  if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
    for (const json& k : *kids)
      if (!Walk(k, file, path, doc, check, error)) return false;
  return true;
}

// Tests the object itself, then its children depth first; if an id occurs twice, the first one met
// is returned.
const json* ById(const json& o, int64_t id) {
  if (!o.is_object()) return nullptr;
  if (auto it = o.find("id"); it != o.end() && it->is_number() && it->get<int64_t>() == id)
    return &o;
  if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
    for (const json& k : *kids)
      if (const json* found = ById(k, id)) return found;
  return nullptr;
}

// Looks at one level only, and of several siblings with the same name takes the first.
const json* ChildNamed(const json& list, std::string_view name) {
  if (!list.is_array()) return nullptr;
  for (const json& o : list)
    if (o.is_object() && o.value("name", std::string()) == name) return &o;
  return nullptr;
}

}  // namespace

const json* FindObject(const json& document, const json& ref) {
  const bool scene = document.contains("objects");
  const json empty = json::array();
  // Both arms are lvalues of the same type, so this refers into the document without copying;
  // pointers into a copy would dangle once the function returned.
  const json& roots = scene ? document["objects"] : empty;
  if (ref.is_number_integer()) {
    if (!scene) return ById(document, ref.get<int64_t>());
    for (const json& o : roots)
      if (const json* found = ById(o, ref.get<int64_t>())) return found;
    return nullptr;
  }
  if (!ref.is_string()) return nullptr;
  std::string path = ref.get<std::string>();
  // Without a '#', find gives npos and substr keeps the whole path.
  path = path.substr(0, path.find('#'));
  const json* at = nullptr;
  size_t start = 0;
  // For "A/B" the passes take "A" (0 to 1) and "B" (2 to 3), then start is 4 and the loop ends. An
  // empty path still makes one pass, with an empty name.
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name(path.data() + start, slash - start);
    if (!at) {
      at = scene ? ChildNamed(roots, name)
                 : (document.value("name", std::string()) == name ? &document : nullptr);
    } else {
      auto kids = at->find("children");
      at = kids != at->end() ? ChildNamed(*kids, name) : nullptr;
    }
    if (!at) return nullptr;
    start = slash + 1;
  }
  return at;
}

bool CheckComponents(const std::string& contentDir, const ComponentCheck& check,
                     std::string& error) {
  std::vector<scene_files::ContentFile> found;
  // A folder that cannot be listed is the scene check's to report.
  if (std::string unlisted; !scene_files::ListFiles(contentDir, found, unlisted)) return true;
  for (const scene_files::ContentFile& f : found) {
    const std::string label = "content/" + f.relative;
    auto text = files::ReadAll(f.path);
    if (!text) continue;
    // With exceptions off, malformed JSON comes back as a discarded value instead of a throw.
    json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) continue;
    if (f.kind == scene_files::Kind::Template) {
      if (!Walk(doc, label, "", doc, check, error)) return false;
      continue;
    }
    if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
      for (const json& o : *objects)
        if (!Walk(o, label, "", doc, check, error)) return false;
  }
  // True means that no check failed, not that every file was looked at: unreadable and malformed
  // ones were skipped above.
  return true;
}

std::string FieldLabel(const ComponentAt& at, const std::string& field) {
  return at.file + ": object '" + at.path + "': component " + at.type + ": field '" + field + "': ";
}

// The total includes nulls: a list of two names and one null returns 2 and sets total to 3. A
// field that is absent or not a list gives 0 for both.
size_t NamedEntries(const json& fields, const std::string& field, size_t* total) {
  auto it = fields.find(field);
  if (total) *total = it != fields.end() && it->is_array() ? it->size() : 0;
  if (it == fields.end() || !it->is_array()) return 0;
  return static_cast<size_t>(
      std::count_if(it->begin(), it->end(), [](const json& e) { return !e.is_null(); }));
}

}  // namespace ks::content
