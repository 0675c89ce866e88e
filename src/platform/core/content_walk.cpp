/*
 * Wraps parsed JSON in light views that pair a pointer to a value with the words naming its place.
 * A Document owns the JSON and hands out Objects; an Object yields Components, whose fields are
 * Nodes that lead to further Nodes by indexing. An absent value does not break that chain: the
 * name keeps growing over a null pointer until Read or Fail words the problem. The views own no
 * JSON, and an Object also points at the Document itself, so the Document must stay alive and in
 * place while they are used. CheckComponents drives this path one file at a time.
 */
#include "platform/core/content_walk.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/scene_loader.h"

namespace ks::content_walk {

namespace {

using nlohmann::json;

// Static, because Node::value() returns a reference and needs something lasting to refer to when
// the node holds nothing.
const json& Null() {
  static const json null;
  return null;
}

// A whole number as the field reader takes one (3.0 counts), or nullopt.
std::optional<int64_t> Whole(const json& v) {
  // The unsigned test comes first because is_number_integer() is also true for unsigned values,
  // and one above the int64_t maximum would come out of that branch as a negative number.
  if (v.is_number_unsigned())
    return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::optional<int64_t>(static_cast<int64_t>(v.get<uint64_t>()))
               : std::nullopt;
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The bound sits just under 2^63 (about 9.223e18), so the cast below cannot overflow. 3.0
    // gives 3, while 3.5 fails the floor test and gives nullopt.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.2e18)
      return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace

// ---- Node ----

const json& Node::value() const {
  return value_ ? *value_ : Null();
}

// Extends the path even when the field is absent, so a later Read can say which field is missing.
// From the top of a file, ["a"]["b"] is named 'a.b' whether or not either exists.
Node Node::operator[](std::string_view field) const {
  std::string path = path_.empty() ? std::string(field) : path_ + "." + std::string(field);
  const json* child = nullptr;
  if (value_ && value_->is_object())
    if (auto it = value_->find(field); it != value_->end()) child = &*it;
  return Node(child, head_, std::move(path));
}

Node Node::operator[](size_t index) const {
  const json* child = IsList() && index < value_->size() ? &(*value_)[index] : nullptr;
  return Node(child, head_, path_ + "[" + std::to_string(index) + "]");
}

// Moves the entry's name into the head and starts an empty path, so the list's own field path no
// longer appears in errors. Use operator[] where that path should stay.
Node Node::Entry(std::string_view kind, size_t index) const {
  const json* child = IsList() && index < value_->size() ? &(*value_)[index] : nullptr;
  return Node(child, head_ + ": " + std::string(kind) + " " + std::to_string(index), {});
}

std::vector<Node> Node::Entries() const {
  std::vector<Node> out;
  for (size_t i = 0; i < size(); ++i)
    out.push_back((*this)[i]);
  return out;
}

// Asks the JSON value only when it is an array, since its own size() is 1 for a number or text and
// the member count for an object.
size_t Node::size() const {
  return IsList() ? value_->size() : 0;
}

size_t Node::NamedEntries() const {
  if (!IsList()) return 0;
  return static_cast<size_t>(
      std::count_if(value_->begin(), value_->end(), [](const json& e) { return !e.is_null(); }));
}

// For ["a", null, "b"] this gives 1 while NamedEntries() gives 2. A node that is no list gives 0,
// the same as a list that starts with null, so compare with size() to tell whether a null was
// found.
size_t Node::FirstUnnamed() const {
  size_t i = 0;
  while (i < size() && !(*value_)[i].is_null())
    ++i;
  return i;
}

int64_t Node::Int(int64_t otherwise) const {
  return value_ ? Whole(*value_).value_or(otherwise) : otherwise;
}

std::string Node::Text(std::string_view otherwise) const {
  return value_ && value_->is_string() ? value_->get<std::string>() : std::string(otherwise);
}

bool Node::Flag() const {
  return value_ && value_->is_boolean() && value_->get<bool>();
}

// A field given as null is present, so it fails as "expected a whole number" and not as "missing".
// Both ends of the range are allowed, and `out` changes only on success.
bool Node::Read(int64_t& out, std::string& error, Range range) const {
  if (!value_) return Fail(error, "missing");
  const std::optional<int64_t> n = Whole(*value_);
  if (!n) return Fail(error, "expected a whole number");
  if (static_cast<double>(*n) < range.min || static_cast<double>(*n) > range.max)
    return Fail(error, fmt::format("{} is out of range ({} to {})", *n, range.min, range.max));
  out = *n;
  return true;
}

bool Node::Read(std::string& out, std::string& error) const {
  if (!value_) return Fail(error, "missing");
  if (!value_->is_string()) return Fail(error, "expected text");
  out = value_->get<std::string>();
  return true;
}

bool Node::Read(bool& out, std::string& error) const {
  if (!value_) return Fail(error, "missing");
  if (!value_->is_boolean()) return Fail(error, "expected true or false");
  out = value_->get<bool>();
  return true;
}

bool Node::ReadObject(std::string& error) const {
  if (!value_) return Fail(error, "missing");
  if (!value_->is_object()) return Fail(error, "expected an object");
  return true;
}

std::string Node::Where() const {
  return path_.empty() ? head_ : head_ + ": field '" + path_ + "'";
}

std::string Node::Error(std::string_view problem) const {
  return Where() + ": " + std::string(problem);
}

bool Node::Fail(std::string& error, std::string_view problem) const {
  error = Error(problem);
  return false;
}

// ---- Object ----

std::string Object::name() const {
  // The kind is tested first because value() on JSON that is not an object throws.
  return value_->is_object() ? value_->value("name", std::string("?")) : std::string("?");
}

std::string Object::Where() const {
  return document_->label() + ": object '" + path_ + "'";
}

std::vector<Component> Object::Components() const {
  std::vector<Component> out;
  static const json kNoFields = json::object();
  if (!value_->is_object()) return out;
  auto comps = value_->find("components");
  if (comps == value_->end() || !comps->is_array()) return out;
  for (const json& c : *comps) {
    if (!c.is_object()) continue;
    std::string type = c.value("type", std::string());
    auto f = c.find("fields");
    const json& fields = f != c.end() && f->is_object() ? *f : kNoFields;
    // Built before `type` is moved from on the next line.
    std::string head = Where() + ": component " + type;
    out.push_back({std::move(type), Node(fields, std::move(head)), *this});
  }
  return out;
}

// Builds the full component list on each call, as does Has(). When testing one object for several
// types, call Components() once and loop over it.
std::optional<Component> Object::FindComponent(std::string_view type) const {
  for (Component& c : Components())
    if (c.type == type) return std::move(c);
  return std::nullopt;
}

bool Object::Has(std::string_view type) const {
  return FindComponent(type).has_value();
}

std::vector<Object> Object::Children() const {
  std::vector<Object> out;
  if (!value_->is_object()) return out;
  if (auto kids = value_->find("children"); kids != value_->end() && kids->is_array())
    for (const json& k : *kids)
      if (k.is_object())
        out.emplace_back(k, path_ + "/" + k.value("name", std::string("?")), *document_);
  return out;
}

// Parents are visited before their children, and a false from any depth ends the whole walk, not
// just that branch.
bool Object::Walk(const std::function<bool(const Object&)>& visit) const {
  if (!visit(*this)) return false;
  for (const Object& child : Children())
    if (!child.Walk(visit)) return false;
  return true;
}

// ---- Document ----

std::optional<Document> Document::Open(const std::string& contentDir, const std::string& relative) {
  // The kind only steers Roots(), where Template makes the whole file the one root; Scene and
  // Table both look for an "objects" list.
  const Kind kind = relative.starts_with("scenes/")      ? Kind::Scene
                    : relative.starts_with("templates/") ? Kind::Template
                                                         : Kind::Table;
  return Open(files::Join(contentDir, relative), "content/" + relative, kind);
}

std::optional<Document> Document::Open(const std::string& path, std::string label, Kind kind) {
  auto text = files::ReadAll(path);
  if (!text) return std::nullopt;
  auto doc = std::make_unique<json>();
  // The parse message in `bad` is dropped, so callers cannot tell a missing file from a malformed
  // one.
  if (std::string bad; !content_table::ParseJson(*text, label, *doc, bad)) return std::nullopt;
  return Document(std::move(label), kind, std::move(doc));
}

std::vector<Object> Document::Roots() const {
  std::vector<Object> out;
  auto named = [](const json& o) { return o.value("name", std::string("?")); };
  if (kind_ == Kind::Template) {
    if (doc_->is_object()) out.emplace_back(*doc_, named(*doc_), *this);
    return out;
  }
  if (!doc_->is_object()) return out;
  if (auto objects = doc_->find("objects"); objects != doc_->end() && objects->is_array())
    for (const json& o : *objects)
      if (o.is_object()) out.emplace_back(o, named(o), *this);
  return out;
}

bool Document::Walk(const std::function<bool(const Object&)>& visit) const {
  for (const Object& root : Roots())
    if (!root.Walk(visit)) return false;
  return true;
}

std::optional<Object> Document::Find(const json& ref) const {
  // Decided by the presence of "objects", not by kind_, so a file of another kind that has that
  // key is searched like a scene.
  const bool scene = doc_->is_object() && doc_->contains("objects");
  if (ref.is_number_integer()) {
    std::optional<Object> found;
    const int64_t id = ref.get<int64_t>();
    // Returning false stops the walk at the first match, so with duplicate ids the first object in
    // depth-first order wins. The walk's own result is ignored because `found` carries the answer.
    auto byId = [&](const Object& o) {
      auto it = o.value().find("id");
      if (it == o.value().end() || !it->is_number() || it->get<int64_t>() != id) return true;
      found = o;
      return false;
    };
    if (scene) {
      Walk(byId);
    } else if (doc_->is_object()) {
      Object(*doc_, doc_->value("name", std::string("?")), *this).Walk(byId);
    }
    return found;
  }
  if (!ref.is_string()) return std::nullopt;
  std::string path = ref.get<std::string>();
  // With no '#', find() gives npos and substr keeps the whole text; "Map/Pin1#Text" becomes
  // "Map/Pin1".
  path = path.substr(0, path.find('#'));
  static const json kNone = json::array();
  const json& top = scene ? (*doc_)["objects"] : kNone;
  auto childNamed = [](const json& list, std::string_view name) -> const json* {
    if (!list.is_array()) return nullptr;
    for (const json& o : list)
      if (o.is_object() && o.value("name", std::string()) == name) return &o;
    return nullptr;
  };
  const json* at = nullptr;
  size_t start = 0;
  // For "Map/Pin1" (8 characters) the first pass takes "Map" and sets start to 4, the second takes
  // "Pin1" and sets it to 9, which ends the loop. A trailing slash leaves start equal to the size,
  // so an empty last name is looked up too. Among siblings with the same name the first is
  // followed, with no return to try the others.
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name(path.data() + start, slash - start);
    if (!at) {
      at = scene ? childNamed(top, name)
                 : (doc_->is_object() && doc_->value("name", std::string()) == name ? &*doc_
                                                                                    : nullptr);
    } else {
      auto kids = at->find("children");
      at = kids != at->end() ? childNamed(*kids, name) : nullptr;
    }
    if (!at) return std::nullopt;
    start = slash + 1;
  }
  return Object(*at, path, *this);
}

bool Document::Find(const Node& ref, std::optional<Object>& out, std::string& error) const {
  if (!ref.present()) return ref.Fail(error, "missing");
  // Stricter than Whole(): an id written as 3.0 is rejected here.
  if (!ref.value().is_number_integer() && !ref.value().is_string())
    return ref.Fail(error, "expected an object's id or path");
  // From here on `out` is overwritten, and is nullopt when the reference names nothing; the
  // earlier failures leave it as it was.
  out = Find(ref.value());
  if (!out) return ref.Fail(error, "names no object of the file (" + ref.value().dump() + ")");
  return true;
}

// ---- every component ----

bool CheckComponents(const std::string& contentDir, const ComponentCheck& check,
                     std::string& error) {
  std::vector<scene_files::ContentFile> found;
  // An unlistable folder counts as a pass, and `error` stays untouched.
  if (std::string unlisted; !scene_files::ListFiles(contentDir, found, unlisted)) return true;
  for (const scene_files::ContentFile& f : found) {
    // The document lives for one turn of the loop, so a check must not keep the component or its
    // nodes after it returns.
    auto doc = Document::Open(
        f.path, "content/" + f.relative,
        f.kind == scene_files::Kind::Template ? Document::Kind::Template : Document::Kind::Scene);
    if (!doc) continue;
    const bool sound = doc->Walk([&](const Object& o) {
      for (const Component& c : o.Components())
        if (!check(c, error)) return false;
      return true;
    });
    if (!sound) return false;
  }
  return true;
}

}  // namespace ks::content_walk
