#pragma once
// A walk over every object of the scene and template files of a content folder, for content
// checks that look at designer fields the scene loader cannot judge (how many entries a list
// needs, which entries may be empty).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ks::content {

/// One component of one object, as the file holds it.
struct ComponentAt {
  const std::string& file;         ///< "content/scenes/SelectionScreen.json"
  const std::string& path;         ///< the object's path in the file, "Canvas/TopBar/Energy"
  const std::string& type;         ///< the component's type name
  const nlohmann::json& fields;    ///< its "fields" object (empty when it has none)
  const nlohmann::json& document;  ///< the whole file
};

/// The object a reference field names inside `document` (an id, or a path from the top of the
/// file, with any "#Component" part ignored), or null.
const nlohmann::json* FindObject(const nlohmann::json& document, const nlohmann::json& ref);

/// A check of one component: false with the error line when it is not sound.
using ComponentCheck = std::function<bool(const ComponentAt&, std::string& error)>;

/// Calls `check` for every component of every object of every scene and template of
/// `contentDir`, files in name order, until one fails: then false with its line in `error`.
/// Files that are not JSON are left to the scene loader's own check.
bool CheckComponents(const std::string& contentDir, const ComponentCheck& check,
                     std::string& error);

/// "file: object 'path': component Type: field 'name': " for an error line.
std::string FieldLabel(const ComponentAt& at, const std::string& field);

/// How many entries the list field holds that name something (nulls and absent: none).
size_t NamedEntries(const nlohmann::json& fields, const std::string& field,
                    size_t* total = nullptr);

}  // namespace ks::content
