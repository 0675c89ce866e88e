#include "data/data_manager.h"

#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"

namespace ks {

// ---- DataManager ----

void DataManager::Awake() {
  if (Instance && Instance != this) {
    // The process already has its store; this copy (from a scene loaded again) goes away.
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  SaveStore::SetCurrent(this);
  world().KeepAlive(&gameObject());
  // With write-behind, what a frame changed goes to the writer once the frame is drawn.
  if (WriteBehind())
    world().AddSystem(FramePhase::Render, std::string(kWritesSystem),
                      [this](World&) { SubmitChanges(); });
  World* w = &world();
  SetClock([w] { return w->utc().NowMillis(); });

  std::string error;
  const auto* content = dynamic_cast<const ContentSceneSource*>(world().sceneSource());
  const std::string asset =
      files::Join(content ? content->contentDir() : ContentFolder(), assetPath);
  if (!LoadGameDataAsset(asset, data, &error)) {
    assetFailed_ = true;
    inLoading = true;  // nothing may be written from an empty model
    log::Error("Cannot start without the game data: {}", error);
    return;
  }
  Load();
}

void DataManager::DeclareFields(FieldVisitor& v) {
  v("assetPath", assetPath);
}

void DataManager::OnDestroy() {
  if (Instance != this) return;
  if (WriteBehind()) {
    world().RemoveSystem(kWritesSystem);
    FlushWrites();
  }
  Instance = nullptr;
  if (SaveStore::Current() == this) SaveStore::SetCurrent(nullptr);
}

namespace {

// `kitchen-shift --check-content` reads the game data and the addresses too.
[[maybe_unused]] const bool kChecked = [] {
  ContentCheckers::Add(
      std::string(kGameDataAssetPath), [](const std::string& dir, std::string& error) {
        Data scratch;
        return LoadGameDataAsset(files::Join(dir, kGameDataAssetPath), scratch, &error);
      });
  ContentCheckers::Add(std::string(MyConstants::kAddressesFile), &MyConstants::CheckAddresses);
  return true;
}();

}  // namespace

}  // namespace ks

KS_REGISTER_COMPONENT(ks::DataManager);
