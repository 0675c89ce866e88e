#pragma once
// Scenes and templates from data files.
//
// A scene is content/scenes/NAME.json: {"objects": [ <object>, ... ]}. A template (an object the
// game copies at run time) is content/templates/NAME.json: one <object>. An object is
//
//   {"id": 3, "name": "Coins", "tag": "Untagged", "active": true,
//    "transform": {"position": [0, 1, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1]},
//    "components": [{"type": "Text", "enabled": true, "fields": {"size": 24}}],
//    "children": [ <object>, ... ]}
//
// where only "name" is required; or a copy of a template built with the file,
//
//   {"template": "KitchenHUD", "id": 40, "name": "KitchenHUD",
//    "overrides": {"KitchenHUD#DazzlerBoostController": {"dazzlerPS": "DazzlerFX"}}}
//
// whose own references keep pointing into the copy, whose objects the file reaches by path
// through the reference's name, and whose overrides ("path#Type" in the template -> fields)
// are read as the file's own fields. References in fields name an object by its id (3), by its
// path from the top of the file ("Canvas/TopBar/Coins"), and a component by "3#Text" or
// "Canvas/TopBar/Coins#Text"; a plain id or path given to a component field means the first
// component of the field's type on that object.
//
// A file is checked whole before anything is built: a bad file builds nothing and gives one
// line naming the file, the object path and the field.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace ks {

namespace scene_files {
struct FileDesc;
}

/// The scenes and templates of one content folder.
class ContentSceneSource : public SceneSource {
 public:
  explicit ContentSceneSource(std::string contentDir);
  ~ContentSceneSource() override;

  bool Build(World& world, const std::string& name, int sceneIndex, std::string& error) override;
  bool Exists(const std::string& name) const override;
  /// Reads the scene file (step 0), parses it (1) and checks it (2); the next Build of that
  /// scene then only creates its objects.
  bool Prepare(const std::string& name, int step, std::string& error) override;

  const std::string& contentDir() const { return contentDir_; }
  std::string ScenePath(std::string_view name) const;
  std::string TemplatePath(std::string_view name) const;
  bool TemplateExists(std::string_view name) const;

  /// A fresh copy of template `name` as a child of `parent` (a root when null), its hooks run
  /// once every field is set. Null, with `error` set, when the template is missing or bad.
  GameObject* Instantiate(World& world, std::string_view name, GameObject* parent,
                          std::string& error);

 private:
  std::string contentDir_;
  // The scene read ahead by Prepare, until its Build.
  struct Prepared;
  std::unique_ptr<Prepared> prepared_;
  // Templates already read and checked, by name: a template is copied many times per shift.
  std::map<std::string, std::shared_ptr<const scene_files::FileDesc>, std::less<>> templates_;
};

/// A fresh copy of a template, through the world's ContentSceneSource. Null (and an error log
/// line) when the template is empty, missing or bad, or the world reads no content folder.
GameObject* Instantiate(World& world, const TemplateRef& templ, GameObject* parent = nullptr);
GameObject* Instantiate(World& world, std::string_view templateName, GameObject* parent = nullptr);
/// A copy of a live object and its children: fields are copied, references to objects inside
/// the copied tree point into the copy, references to anything else stay as they were. Null
/// (and an error log line) when a component of the tree cannot be created by type name.
GameObject* Instantiate(World& world, GameObject& original, GameObject* parent = nullptr);

/// The first component of type T on the copy's root, or null.
template <class T>
T* InstantiateAs(World& world, const TemplateRef& templ, GameObject* parent = nullptr) {
  GameObject* copy = Instantiate(world, templ, parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}

namespace scene_files {
enum class Kind { Scene, Template };
/// One scene or template file of a content folder.
struct ContentFile {
  std::string path;      ///< the file's full path
  std::string relative;  ///< its path in the content folder ("scenes/DonutGP.json")
  Kind kind;
};
/// Every scene and template file of `contentDir`: the scenes, then the templates, each folder
/// sorted by path. False, with the error line in `error`, when a folder cannot be listed.
bool ListFiles(const std::string& contentDir, std::vector<ContentFile>& out, std::string& error);
/// Checks one scene or template file (parse, components, fields, references) without touching
/// any world. False, with the error line in `error`, when the file is bad.
bool CheckFile(const std::string& path, Kind kind, const std::string& contentDir,
               std::string& error);
/// Builds the objects of JSON text (a scene file, or a template when `kind` says so) into
/// `world` under `parent`; `label` names the text in errors. Returns the root objects, or
/// nothing with `error` set (and nothing built).
std::optional<std::vector<GameObject*>> BuildText(World& world, std::string_view text, Kind kind,
                                                  const std::string& label,
                                                  const std::string& contentDir, GameObject* parent,
                                                  std::string& error);
}  // namespace scene_files

/// Checks of content files other than scenes and templates, added by the parts that own them
/// (level tables, strings, ...). A check returns false and sets `error` to its error line when
/// the content is bad, as every loader does.
class ContentCheckers {
 public:
  using Check = std::function<bool(const std::string& contentDir, std::string& error)>;
  /// When a check runs. Scenes name sprites, clips and layers of the tables, so a broken table
  /// is reported as itself before any scene is read against it.
  enum class Stage { Tables, AfterScenes };
  /// Adds (or replaces) the check called `name`. Checks run by stage, then in name order.
  static void Add(std::string name, Check check, Stage stage = Stage::AfterScenes);
  static void Remove(std::string_view name);
  static std::vector<std::string> Names();
};

/// Checks that every JSON file of `contentDir` parses, runs the table checks, checks every scene
/// and template file, then the other registered checks. True when all content is good; else
/// false with the first error line in `error` (`kitchen-shift --check-content`).
bool CheckContent(const std::string& contentDir, std::string& error);

}  // namespace ks
