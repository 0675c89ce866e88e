// The content check of the loading screens ("shell.loading"): a ChangeScene shows the picture of
// the restaurant being left or entered, so it needs one, with something drawn in it, for each of
// the four restaurants, and the screen they sit on.
#include <nlohmann/json.hpp>
#include <string>

#include "meta/content_objects.h"
#include "platform/core/scene_loader.h"
#include "shell/change_scene.h"

namespace ks {

namespace {

using nlohmann::json;

constexpr size_t kRestaurants = 4;

/// Whether the object or one below it draws a sprite.
bool DrawsAPicture(const json& o) {
  if (!o.is_object()) return false;
  if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
    for (const json& c : *comps)
      if (c.is_object() && c.value("type", std::string()) == "Image")
        if (auto f = c.find("fields"); f != c.end() && f->is_object())
          if (auto s = f->find("sprite"); s != f->end() && s->is_string() && !s->empty())
            return true;
  if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
    for (const json& k : *kids)
      if (DrawsAPicture(k)) return true;
  return false;
}

bool CheckLoadingScreen(const content::ComponentAt& at, std::string& error) {
  if (at.type != "ChangeScene") return true;
  auto canvas = at.fields.find("LoadingCanvas");
  if (canvas == at.fields.end() || canvas->is_null()) {
    error = content::FieldLabel(at, "LoadingCanvas") + "names no loading screen";
    return false;
  }
  auto pictures = at.fields.find("LoadingGO");
  const size_t have = pictures != at.fields.end() && pictures->is_array() ? pictures->size() : 0;
  for (size_t i = 0; i < kRestaurants; ++i) {
    const std::string restaurant = std::string(
        ChangeScene::NameOf(static_cast<ChangeScene::SceneName>(static_cast<int>(i) + 1)));
    if (i >= have || (*pictures)[i].is_null()) {
      error = content::FieldLabel(at, "LoadingGO") + "no loading picture for restaurant " +
              std::to_string(i + 1) + " (" + restaurant + ")";
      return false;
    }
    const json* picture = content::FindObject(at.document, (*pictures)[i]);
    if (picture && !DrawsAPicture(*picture)) {
      error = content::FieldLabel(at, "LoadingGO") + "entry " + std::to_string(i) + " ('" +
              picture->value("name", std::string("?")) + "') draws no picture for restaurant " +
              std::to_string(i + 1) + " (" + restaurant + ")";
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckLoadingScreenContent(const std::string& contentDir, std::string& error) {
  return content::CheckComponents(contentDir, CheckLoadingScreen, error);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (ContentCheckers::Add("shell.loading", CheckLoadingScreenContent), true);
}  // namespace

}  // namespace ks
