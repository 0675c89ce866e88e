/*
 * Reads the backdrop table and finds the backdrop for a scene. Loading hands the file's text to
 * the parser, which fills the backdrops and lets each one, and each of its layers, check its own
 * fields. Those checks look at the text alone; whether the SVG files exist is left to CheckFiles,
 * which the content check registered at the end calls after loading.
 */
#include "platform/presentation/backdrop_table.h"

#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/art_source.h"

namespace ks {

namespace {
// Fractions of the view: a little room beyond its edges for shapes that bleed off.
constexpr Range kViewFraction{-1, 2};
}  // namespace

void BackdropLayer::Fields(FieldVisitor& v) {
  v("shape", shape);
  v("from", from, kViewFraction);
  v("to", to, kViewFraction);
  // The rectangle travels as a list of four numbers, starting from the current values so that a
  // pass that is not reading has them to show.
  std::vector<float> box{rect.x, rect.y, rect.width, rect.height};
  // Since `box` starts with four values, its size cannot tell that the field was left out;
  // presence is asked for separately.
  const bool hasRect = !v.reading() || v.Has("rect");
  v("rect", box, kViewFraction);
  v.Required("color", color);
  v("bottomColor", bottomColor);
  v("pattern", pattern);
  v("patternColor", patternColor);
  v("patternSize", patternSize, Range{0.002, 1});
  v("radius", radius, Range{0, 0.5});
  v("outline", outline);
  v("outlineWidth", outlineWidth, Range{0, 0.2});
  v("shadow", shadow);
  if (!v.reading() || !v.ok()) return;
  // A band spans from 'from' to 'to' and needs no rect, so it leaves before the rect rules and any
  // rect given is not stored. Equal ends pass; from 0.5 with to 0.4 is refused.
  if (shape == Shape::Band) {
    if (to < from) v.FailField("to", "must not be above 'from'");
    return;
  }
  if (!hasRect)
    return v.FailField("rect", "missing: a panel or circle needs [x, y, width, height]");
  if (box.size() != 4) return v.FailField("rect", "expected [x, y, width, height]");
  // kViewFraction lets -0.5 through because a position may lie off the view, so a negative width
  // or height has to be caught here.
  if (box[2] < 0 || box[3] < 0) return v.FailField("rect", "must not have a negative size");
  rect = {box[0], box[1], box[2], box[3]};
}

void Backdrop::Fields(FieldVisitor& v) {
  v.Required("scene", scene);
  v("svg", svg);
  // Presence is what counts: an empty "layers" list is accepted even without an svg.
  const bool hasLayers = !v.reading() || v.Has("layers");
  v("layers", layers, EntryNames{"layer", ""});
  if (!v.reading() || !v.ok()) return;
  if (scene.empty()) return v.FailField("scene", "must name a scene or \"*\"");
  if (!hasLayers && svg.empty())
    return v.FailField("layers", "missing: give the layers, an 'svg' picture or both");
  // Only the name is judged here; CheckFiles opens the file.
  if (!svg.empty() && !art_source::IsSvg(svg))
    v.FailField("svg", "'" + svg + "' is not an .svg file");
}

bool BackdropTable::CheckFiles(const std::string& contentDir, const std::string& fileName,
                               std::string& error) const {
  for (const Backdrop& b : backdrops_) {
    if (b.svg.empty()) continue;
    std::string why;
    if (!art_source::CheckSvgFile(contentDir, b.svg, why)) {
      error = content_table::Error(fileName, "backdrop '" + b.scene + "': field 'svg': " + why);
      return false;
    }
  }
  return true;
}

std::optional<BackdropTable> BackdropTable::Load(const std::string& contentDir,
                                                 std::string& error) {
  const std::string path = files::Join(contentDir, kFile);
  // With an empty table, For returns nullptr for every scene.
  if (!files::Exists(path)) return BackdropTable{};
  auto text = files::ReadAll(path);
  if (!text) {
    error = content_table::Error(path, "cannot be read");
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

// Rows are read straight into the table, which is dropped whole if anything fails, so a caller
// never gets half a table.
std::optional<BackdropTable> BackdropTable::Parse(const std::string& text,
                                                  const std::string& fileName, std::string& error) {
  BackdropTable table;
  auto fields = [&table](FieldVisitor& v) {
    v.Required("backdrops", table.backdrops_, EntryNames{"backdrop", "scene"});
  };
  if (!content_table::Parse(text, fileName, fields, error)) return std::nullopt;
  return table;
}

// An exact match wins even when "*" stands before it, because the fallback is only returned once
// the loop has ended. Among equal names the first one counts. The pointer leads into the table's
// own vector, so it must not outlive the table.
const Backdrop* BackdropTable::For(std::string_view scene) const {
  const Backdrop* fallback = nullptr;
  for (const auto& b : backdrops_) {
    if (b.scene == scene) return &b;
    if (b.scene == "*" && !fallback) fallback = &b;
  }
  return fallback;
}

namespace {
// `kitchen-shift --check-content` reads backdrops.json field by field, headless.
[[maybe_unused]] const bool kChecked = [] {
  ContentCheckers::Add(
      "presentation.backdrops",
      [](const std::string& dir, std::string& error) {
        auto table = BackdropTable::Load(dir, error);
        // A failed load short-circuits and keeps its own error. The path is joined as in Load, so
        // both steps name the same file.
        return table && table->CheckFiles(dir, files::Join(dir, BackdropTable::kFile), error);
      },
      ContentCheckers::Stage::Tables);
  return true;
}();
}  // namespace

}  // namespace ks
