#pragma once
// A read-only walk over content files, for the content checks: the rules a check knows and the
// field reader cannot (how many entries a list needs, which entries may be empty, what another
// file must hold). Every place it reaches carries the words that name it, so a check's error is
// the one line of the content tables:
//
//   content/scenes/Map.json: object 'Map/Pin1': component LevelInfo: field '_Tiers': 2 tiers,
//   3 needed
//
// from a check such as
//
//   bool CheckPin(const content_walk::Component& c, std::string& error) {
//     if (c.type != "LevelInfo") return true;
//     const content_walk::Node tiers = c.fields["_Tiers"];
//     if (tiers.size() >= 3) return true;
//     return tiers.Fail(error, std::to_string(tiers.size()) + " tiers, 3 needed");
//   }
//   content_walk::CheckComponents(contentDir, CheckPin, error);  // every scene and template
//
// A check of one file opens it (`Document::Open(contentDir, "data/customer-orders.json")`) and
// walks from its `Root()` or its objects (`Roots()`, `Walk`, `Find` for a reference).
//
// A check reads a field the way the game does: an absent field, or one of another kind, is the
// default (`Int`, `Text`, `Flag`, `size`), since the scene loader reports values of the wrong
// kind itself. Where a check needs the value, `Read` fails with the field reader's words
// ("missing", "expected a whole number", "5 is out of range (1 to 4)").
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

namespace ks::content_walk {

/// A place in a content file: a JSON value (or nothing, where the file has none) and the words
/// that name it in an error line. It points into its document, which must outlive it.
class Node {
 public:
  /// Nothing, named nowhere.
  Node() = default;
  /// The value `value`, named `head` ("content/data/game-data.json", "... component Text").
  Node(const nlohmann::json& value, std::string head) : value_(&value), head_(std::move(head)) {}

  /// The value; null where the file has nothing.
  const nlohmann::json& value() const;
  /// Whether the file gives this place (perhaps as null).
  bool present() const { return value_ != nullptr; }
  /// Whether the file gives this place a value other than null.
  bool IsSet() const { return value_ && !value_->is_null(); }
  bool IsList() const { return value_ && value_->is_array(); }
  bool IsObject() const { return value_ && value_->is_object(); }

  /// A field of this object ("field 'a'", then "field 'a.b'"); nothing when it is absent.
  Node operator[](std::string_view field) const;
  /// An entry of this list ("field 'a[2]'"); nothing past its end.
  Node operator[](size_t index) const;
  /// An entry of this list named by its kind and position ("sequence 2: field 'x'").
  Node Entry(std::string_view kind, size_t index) const;
  /// The entries of this list, each a node; none when it is no list.
  std::vector<Node> Entries() const;

  /// How many entries this list holds (0 when it is no list).
  size_t size() const;
  /// How many of them name something (are not null).
  size_t NamedEntries() const;
  /// The position of the first null entry, or size() when every entry names something.
  size_t FirstUnnamed() const;

  /// This whole number (3.0 counts, as the field reader reads it), or `otherwise`.
  int64_t Int(int64_t otherwise = 0) const;
  /// This text, or `otherwise`.
  std::string Text(std::string_view otherwise = {}) const;
  /// Whether this is true (absent, null and other kinds are false).
  bool Flag() const;

  /// Reads a whole number that must lie in `range`; else false with the error line.
  bool Read(int64_t& out, std::string& error,
            Range range = {static_cast<double>(std::numeric_limits<int64_t>::min()),
                           static_cast<double>(std::numeric_limits<int64_t>::max())}) const;
  /// Reads text; else false with the error line.
  bool Read(std::string& out, std::string& error) const;
  /// Reads true or false; else false with the error line.
  bool Read(bool& out, std::string& error) const;
  /// Reads an object (a nested record); else false with the error line.
  bool ReadObject(std::string& error) const;

  /// "content/x.json: object 'A/B': component T: field 'f'": what an error line starts with.
  std::string Where() const;
  /// The one error line about this place: Where() + ": " + problem.
  std::string Error(std::string_view problem) const;
  /// Sets `error` to Error(problem) and returns false.
  bool Fail(std::string& error, std::string_view problem) const;

 private:
  Node(const nlohmann::json* value, std::string head, std::string path)
      : value_(value), head_(std::move(head)), path_(std::move(path)) {}

  const nlohmann::json* value_ = nullptr;
  std::string head_;  // the file, the object, the component and any named entries
  std::string path_;  // the field path after them ("levels[3].subLevel")
};

class Document;

struct Component;

/// One object of a scene or template file, with its path from the top of the file.
class Object {
 public:
  Object(const nlohmann::json& value, std::string path, const Document& document)
      : value_(&value), path_(std::move(path)), document_(&document) {}

  const nlohmann::json& value() const { return *value_; }
  /// "Canvas/TopBar/Energy".
  const std::string& path() const { return path_; }
  std::string name() const;
  const Document& document() const { return *document_; }
  /// "content/scenes/Map.json: object 'Map/Pin1'".
  std::string Where() const;

  /// Its components in order, each with its fields named after the file, object and type.
  std::vector<Component> Components() const;
  /// Its first component of `type`, or nullopt.
  std::optional<Component> FindComponent(std::string_view type) const;
  /// Whether it carries a component of `type`.
  bool Has(std::string_view type) const;
  std::vector<Object> Children() const;
  /// Calls `visit` for this object and every object below it, depth first, until it returns
  /// false; returns false then.
  bool Walk(const std::function<bool(const Object&)>& visit) const;

 private:
  const nlohmann::json* value_;
  std::string path_;
  const Document* document_;
};

/// One component of one object, as the file holds it.
struct Component {
  std::string type;
  /// Its "fields" (nothing when it has none), named "file: object 'path': component Type".
  Node fields;
  Object object;
};

/// A content file read for checking.
class Document {
 public:
  enum class Kind { Scene, Template, Table };

  /// Reads `relative` ("scenes/DonutGP.json") in `contentDir`, named "content/<relative>" in
  /// errors; its kind follows its folder. Nullopt when it is missing or not JSON: the part that
  /// loads the file reports that.
  static std::optional<Document> Open(const std::string& contentDir, const std::string& relative);
  /// Reads the file at `path`, named `label`.
  static std::optional<Document> Open(const std::string& path, std::string label, Kind kind);

  const std::string& label() const { return label_; }
  /// The top level, named by the file.
  Node Root() const { return Node(*doc_, label_); }
  /// The objects at the top: a scene's "objects", or a template's one root.
  std::vector<Object> Roots() const;
  /// Calls `visit` for every object of the file, depth first, until it returns false.
  bool Walk(const std::function<bool(const Object&)>& visit) const;
  /// The object a reference names: an id, or a path from the top of the file with any
  /// "#Component" part ignored. Nullopt when the file holds no such object (a spot inside a
  /// template copy, say).
  std::optional<Object> Find(const nlohmann::json& ref) const;
  /// The object the reference at `ref` names; else false with "...: field 'x': names no object
  /// of the file" (or the reader's words for a reference that is missing or of the wrong kind).
  bool Find(const Node& ref, std::optional<Object>& out, std::string& error) const;

 private:
  Document(std::string label, Kind kind, std::unique_ptr<nlohmann::json> doc)
      : label_(std::move(label)), kind_(kind), doc_(std::move(doc)) {}

  std::string label_;
  Kind kind_;
  std::unique_ptr<nlohmann::json> doc_;  // held apart, so nodes keep pointing into it on a move
};

/// A check of one component: false with the error line when it is not sound.
using ComponentCheck = std::function<bool(const Component&, std::string& error)>;

/// Calls `check` for every component of every object of every scene and template of
/// `contentDir`, files in name order, until one fails: then false with its line in `error`.
/// Files that are not JSON, and a folder that cannot be listed, are left to the scene loader.
bool CheckComponents(const std::string& contentDir, const ComponentCheck& check,
                     std::string& error);

}  // namespace ks::content_walk
