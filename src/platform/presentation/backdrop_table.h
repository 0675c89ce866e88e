#pragma once
// The painted backdrop of each scene (wall, floor, counter bands, panels), drawn from shapes
// and colours behind every sprite, so each kitchen has its own look without picture files.
//
//   content/backdrops.json
//   {"backdrops": [
//     {"scene": "DonutGP", "layers": [
//       {"shape": "band", "from": 0, "to": 0.42, "color": "#F9D9C6",
//        "pattern": "stripes", "patternColor": "#F3C8AF", "patternSize": 0.05},
//       {"shape": "panel", "rect": [0.05, 0.1, 0.2, 0.15], "color": "#FFFFFF", "radius": 0.2,
//        "outline": "#7A4A33", "outlineWidth": 0.004, "shadow": true},
//       {"shape": "circle", "rect": [0.8, 0.05, 0.1, 0.1], "color": "#FFE9A8"}]},
//     {"scene": "*", "layers": [...]}]}          used by scenes without their own
//     {"scene": "SteakGP", "svg": "backdrops/SteakGP.svg", "layers": [...]}
//
// "svg" names vector art under the content folder's art/, painted first over the whole view
// (scaled to cover it, centred) at the view's resolution; the layers, if any, go over it.
//
// Positions are fractions of the game view from its top-left corner (x right, y down); sizes
// of patterns and outlines are fractions of the view height; a panel's radius is a fraction of
// its short side. Colours are "#RRGGBB" or "#RRGGBBAA". Patterns: "stripes" (upright),
// "checker", "tiles" (grout lines), "planks" (staggered boards), "dots".
//
// The table is read here, below any drawing backend, so `--check-content` checks it headless;
// the window backend paints it (sdl/backdrop.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/core/fields.h"

namespace ks {

struct BackdropLayer {
  enum class Shape { Band, Panel, Circle };
  enum class Pattern { None, Stripes, Checker, Tiles, Planks, Dots };
  Shape shape = Shape::Band;
  float from = 0, to = 1;  ///< Band: top and bottom
  Rect rect;               ///< Panel / Circle
  Color color = Color::White();
  Color bottomColor = Color::Clear();  ///< a vertical gradient when its alpha is above 0
  Pattern pattern = Pattern::None;
  Color patternColor = Color::Black();
  float patternSize = 0.05f;
  float radius = 0.15f;
  std::optional<Color> outline;
  float outlineWidth = 0.004f;
  bool shadow = false;

  void Fields(FieldVisitor& v);
};
KS_ENUM_NAMES(BackdropLayer::Shape, {{"band", BackdropLayer::Shape::Band},
                                     {"panel", BackdropLayer::Shape::Panel},
                                     {"circle", BackdropLayer::Shape::Circle}})
KS_ENUM_NAMES(BackdropLayer::Pattern, {{"none", BackdropLayer::Pattern::None},
                                       {"stripes", BackdropLayer::Pattern::Stripes},
                                       {"checker", BackdropLayer::Pattern::Checker},
                                       {"tiles", BackdropLayer::Pattern::Tiles},
                                       {"planks", BackdropLayer::Pattern::Planks},
                                       {"dots", BackdropLayer::Pattern::Dots}})

struct Backdrop {
  std::string scene;
  std::string svg;  ///< vector art under art/ ("" for none)
  std::vector<BackdropLayer> layers;

  void Fields(FieldVisitor& v);
};

class BackdropTable {
 public:
  static constexpr std::string_view kFile = "backdrops.json";

  /// Reads content/backdrops.json. An absent file is an empty table; a bad one is nullopt with
  /// `error` naming the file, the backdrop, the layer and the field.
  static std::optional<BackdropTable> Load(const std::string& contentDir, std::string& error);
  static std::optional<BackdropTable> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);
  /// Every backdrop's "svg" exists under `contentDir`'s art/, parses and has a sane size; else
  /// false with `error` naming `fileName`, the backdrop and the field.
  bool CheckFiles(const std::string& contentDir, const std::string& fileName,
                  std::string& error) const;
  /// The scene's backdrop, else the "*" one, else nullptr.
  const Backdrop* For(std::string_view scene) const;
  const std::vector<Backdrop>& backdrops() const { return backdrops_; }

 private:
  std::vector<Backdrop> backdrops_;
};

}  // namespace ks
