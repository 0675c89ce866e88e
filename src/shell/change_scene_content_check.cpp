// The content check of the loading screens ("shell.loading"): a ChangeScene shows the picture of
// the restaurant being left or entered, so it needs one, with something drawn in it, for each of
// the four restaurants, and the screen they sit on.
#include <string>

#include "platform/core/content_walk.h"
#include "platform/core/scene_loader.h"
#include "shell/change_scene.h"

namespace ks {

namespace {

constexpr size_t kRestaurants = 4;

/// Whether the object or one below it draws a sprite.
bool DrawsAPicture(const content_walk::Object& object) {
  return !object.Walk([](const content_walk::Object& o) {
    for (const content_walk::Component& c : o.Components())
      if (c.type == "Image" && !c.fields["sprite"].Text().empty()) return false;
    return true;
  });
}

bool CheckLoadingScreen(const content_walk::Component& c, std::string& error) {
  if (c.type != "ChangeScene") return true;
  if (!c.fields["LoadingCanvas"].IsSet())
    return c.fields["LoadingCanvas"].Fail(error, "names no loading screen");
  const content_walk::Node pictures = c.fields["LoadingGO"];
  for (size_t i = 0; i < kRestaurants; ++i) {
    const std::string restaurant = std::string(
        ChangeScene::NameOf(static_cast<ChangeScene::SceneName>(static_cast<int>(i) + 1)));
    if (!pictures[i].IsSet())
      return pictures.Fail(error, "no loading picture for restaurant " + std::to_string(i + 1) +
                                      " (" + restaurant + ")");
    const auto picture = c.object.document().Find(pictures[i].value());
    if (picture && !DrawsAPicture(*picture))
      return pictures.Fail(error, "entry " + std::to_string(i) + " ('" + picture->name() +
                                      "') draws no picture for restaurant " +
                                      std::to_string(i + 1) + " (" + restaurant + ")");
  }
  return true;
}

}  // namespace

bool CheckLoadingScreenContent(const std::string& contentDir, std::string& error) {
  return content_walk::CheckComponents(contentDir, CheckLoadingScreen, error);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (ContentCheckers::Add("shell.loading", CheckLoadingScreenContent), true);
}  // namespace

}  // namespace ks
