/*
 * Puts a tree of sprites on one sorting layer by walking from the top object down through its
 * children. Setup does its work once: it records this object as the figure's root and places the
 * tree on the back layer.
 */
#include "shift/layer_manager.h"

#include "data/my_constants.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/sprite.h"

namespace ks {

KS_REGISTER_COMPONENT(LayerManager);

namespace {
void ApplyLayer(GameObject& object, std::string_view layer) {
  if (auto* sprite = object.GetComponent<SpriteRenderer>()) sprite->sortingLayerName.name = layer;
  for (Transform* child : object.transform().children())
    ApplyLayer(child->gameObject(), layer);
}
}  // namespace

void LayerManager::MoveToLayer(GameObject* target, std::string_view layer) {
  if (!target) return;
  ApplyLayer(*target, layer);
  // Only a move of the whole figure is remembered; moving one part leaves currentLayer_ unchanged.
  if (target == &gameObject() || target == root.get()) currentLayer_ = std::string(layer);
}

void LayerManager::Setup() {
  if (setUp_) return;
  setUp_ = true;
  layerName = std::string(MyConstants::CustomerBackLayer);
  root = &gameObject();
  MoveToLayer(root.get(), layerName);
}

}  // namespace ks
