#include "meta/map_content_check.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "data/my_constants.h"
#include "platform/files.h"
#include "platform/scene_loader.h"

namespace ks {

namespace {

using nlohmann::json;

size_t Entries(const json* fields, const char* field) {
  if (!fields || !fields->contains(field)) return 0;
  const json& v = (*fields)[field];
  return v.is_array() ? v.size() : 0;
}

bool IsSet(const json* fields, const char* field) {
  return fields && fields->contains(field) && !(*fields)[field].is_null();
}

// The problem of one component, as "field 'x': ...", or nullopt.
std::optional<std::string> CheckComponent(const std::string& type, const json* fields) {
  if (type == "LevelInfo") {
    const size_t tiers = Entries(fields, "_Tiers");
    if (tiers < static_cast<size_t>(MyConstants::maxTierCount))
      return "field '_Tiers': " + std::to_string(tiers) + " tiers, " +
             std::to_string(MyConstants::maxTierCount) + " needed";
    if (!IsSet(fields, "commentCardImg")) return std::string("field 'commentCardImg': no badge");
  } else if (type == "SelectionHandlerForNew") {
    const size_t restaurants = Entries(fields, "Resturents");
    for (const char* f : {"Panals", "RotatingPoints", "TextMeshpro"}) {
      const size_t n = Entries(fields, f);
      if (n != restaurants)
        return "field '" + std::string(f) + "': " + std::to_string(n) + " entries for " +
               std::to_string(restaurants) + " restaurants in 'Resturents'";
    }
  } else if (type == "UIHandlerSelection") {
    const size_t sprites = Entries(fields, "pinSprites");
    const size_t need = static_cast<size_t>(MyConstants::maxTierCount) + 1;
    if (sprites < need)
      return "field 'pinSprites': " + std::to_string(sprites) + " sprites, at least " +
             std::to_string(need) + " needed";
  }
  return std::nullopt;
}

std::optional<std::string> CheckObject(const json& o, const std::string& file,
                                       const std::string& parent) {
  if (!o.is_object()) return std::nullopt;
  const std::string name = o.value("name", std::string("?"));
  const std::string path = parent.empty() ? name : parent + "/" + name;
  if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
    for (const json& c : *comps) {
      if (!c.is_object()) continue;
      const std::string type = c.value("type", std::string());
      const json* fields = c.contains("fields") && c["fields"].is_object() ? &c["fields"] : nullptr;
      if (auto e = CheckComponent(type, fields))
        return file + ": object '" + path + "': component " + type + ": " + *e;
    }
  }
  if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
    for (const json& k : *kids)
      if (auto e = CheckObject(k, file, path)) return e;
  return std::nullopt;
}

std::optional<std::string> CheckFile(const std::filesystem::path& file, const std::string& label,
                                     bool scene) {
  auto text = files::ReadAll(file.string());
  if (!text) return std::nullopt;
  // Bad JSON is the scene loader's to report.
  json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) return std::nullopt;
  if (!scene) return CheckObject(doc, label, "");
  if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
    for (const json& o : *objects)
      if (auto e = CheckObject(o, label, "")) return e;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckMapContent(const std::string& contentDir) {
  namespace fs = std::filesystem;
  for (auto [folder, scene] : {std::pair{"scenes", true}, std::pair{"templates", false}}) {
    const fs::path root = fs::path(contentDir) / folder;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
    std::sort(found.begin(), found.end());
    for (const fs::path& f : found) {
      const std::string label =
          "content/" + std::string(folder) + "/" + fs::relative(f, root, ec).generic_string();
      if (auto e = CheckFile(f, label, scene)) return e;
    }
  }
  return std::nullopt;
}

void RegisterMapContentChecks() {
  ContentCheckers::Add("meta.map", CheckMapContent);
}

namespace {
[[maybe_unused]] const bool kRegistered = (RegisterMapContentChecks(), true);
}

}  // namespace ks
