#pragma once
// Moves every sprite of a customer figure to one drawing layer, so that walking, seated and
// leaving customers overlap the scenery in the right order.
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace ks {

class LayerManager : public Component {
  KS_COMPONENT(LayerManager)
 public:
  Ref<GameObject> root;  ///< the figure's top element
  std::string layerName;

  /// Sets the drawing layer of `root`'s sprite renderer, then of each child's, depth first.
  void MoveToLayer(GameObject* root, std::string_view layer);
  /// The layer last given to the figure by MoveToLayer (empty before).
  const std::string& currentLayer() const { return currentLayer_; }

  /// The figure starts on the back layer (called before its first frame).
  void Setup();
  void Start() override { Setup(); }

 private:
  bool setUp_ = false;
  std::string currentLayer_;
};

}  // namespace ks
