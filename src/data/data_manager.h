#pragma once
// DataManager: the process's SaveStore (save_store.h) as a scene component. The first one
// created becomes Instance, is kept alive across scene changes, reads the shipped data asset and
// loads the save file; any later copy destroys itself at creation. Progress is reached as
// DataManager::Instance->data.
#include <string>

#include "data/save_store.h"
#include "platform/core/object.h"

namespace ks {

/// The process's SaveStore as a scene component. The first one created becomes Instance, is
/// kept alive across scene changes, reads the shipped data asset and loads the save file; any
/// later copy destroys itself at creation.
class DataManager : public Component, public SaveStore {
  KS_COMPONENT(DataManager)
 public:
  static inline Ref<DataManager> Instance;

  /// The shipped data asset, relative to the content folder.
  std::string assetPath = "data/game-data.json";

  void Awake() override;
  void OnDestroy() override;
  void DeclareFields(FieldVisitor& v) override;

  /// True when the shipped asset could not be read at start (the error is in the log).
  bool assetFailed() const { return assetFailed_; }

  /// The frame system that hands each frame's changes to the save's writer (write-behind).
  static constexpr std::string_view kWritesSystem = "save writes";

 private:
  bool assetFailed_ = false;
};

}  // namespace ks
