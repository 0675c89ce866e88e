/*
 * Reads backdrop descriptions from backdrops.json in the content folder and paints them as stacks
 * of shapes behind a scene. Load finds the file and hands its text to Parse, which builds a table
 * or gives up with a message when a field fails its check. For then picks the backdrop for a scene
 * name, and PaintBackdrop draws its layers in list order, so a later layer covers an earlier one.
 * Positions and sizes are kept as fractions of the view and scaled only while painting, so one
 * table serves different view sizes.
 */
#include "platform/sdl/backdrop.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/files.h"
#include "platform/sdl/painter.h"

namespace ks::sdl {

namespace {

// Returns -1 for a character that is not a hex digit, which ParseHexColor checks before it
// combines two digits into a byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An unknown name gives nullopt, which differs from the valid name "none": Parse rejects the first
// and accepts the second.
std::optional<BackdropLayer::Pattern> PatternNamed(const std::string& s) {
  using P = BackdropLayer::Pattern;
  if (s == "none") return P::None;
  if (s == "stripes") return P::Stripes;
  if (s == "checker") return P::Checker;
  if (s == "tiles") return P::Tiles;
  if (s == "planks") return P::Planks;
  if (s == "dots") return P::Dots;
  return std::nullopt;
}

}  // namespace

// Accepts "#" followed by six or eight hex digits and maps each pair to 0..1. For example
// "#FFF6EC" gives 1, 246/255 and 236/255.
std::optional<Color> ParseHexColor(std::string_view t) {
  if (t.size() != 7 && t.size() != 9) return std::nullopt;
  if (t[0] != '#') return std::nullopt;
  // Alpha starts at 1 and keeps that value for the six-digit form, whose loop ends after three
  // pairs.
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
    int hi = HexDigit(t[1 + 2 * i]), lo = HexDigit(t[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<BackdropTable> BackdropTable::Load(const std::string& contentDir,
                                                 std::string& error) {
  std::string path = (std::filesystem::path(contentDir) / "backdrops.json").string();
  std::error_code ec;
  // A missing file is not an error: the caller gets an empty table, for which For returns null.
  // The error_code overload keeps a failed lookup from throwing.
  if (!std::filesystem::exists(path, ec)) return BackdropTable{};
  auto text = files::ReadAll(path);
  if (!text) {
    error = "backdrops.json: cannot read the file";
    return std::nullopt;
  }
  return Parse(*text, "backdrops.json", error);
}

std::optional<BackdropTable> BackdropTable::Parse(const std::string& text,
                                                  const std::string& fileName, std::string& error) {
  using nlohmann::json;
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = fileName + ": not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("backdrops") || !doc["backdrops"].is_array()) {
    error = fileName + ": field 'backdrops' must be a list";
    return std::nullopt;
  }
  BackdropTable table;
  for (size_t b = 0; b < doc["backdrops"].size(); ++b) {
    const json& entry = doc["backdrops"][b];
    std::string where = fileName + ": backdrop " + std::to_string(b);
    if (!entry.is_object() || !entry.contains("scene") || !entry["scene"].is_string()) {
      error = where + ": field 'scene' must be a scene name";
      return std::nullopt;
    }
    Backdrop backdrop;
    backdrop.scene = entry["scene"].get<std::string>();
    where = fileName + ": backdrop '" + backdrop.scene + "'";
    if (!entry.contains("layers") || !entry["layers"].is_array()) {
      error = where + ": field 'layers' must be a list";
      return std::nullopt;
    }
    for (size_t l = 0; l < entry["layers"].size(); ++l) {
      const json& j = entry["layers"][l];
      std::string at = where + ": layer " + std::to_string(l);
      // Sets the message and yields nullopt, so one bad layer rejects the whole table and the
      // caller never receives a half-read one.
      auto fail = [&](const std::string& what) {
        error = at + ": " + what;
        return std::nullopt;
      };
      if (!j.is_object()) return fail("must be an object");
      BackdropLayer layer;
      std::string shape = j.value("shape", std::string("band"));
      if (shape == "band")
        layer.shape = BackdropLayer::Shape::Band;
      else if (shape == "panel")
        layer.shape = BackdropLayer::Shape::Panel;
      else if (shape == "circle")
        layer.shape = BackdropLayer::Shape::Circle;
      else
        return fail("field 'shape' must be \"band\", \"panel\" or \"circle\"");
      // An absent field passes and leaves the layer's default in place; a wrong type or a value
      // outside lo..hi fails. An out-of-range value has already been written to `out` by then,
      // which does no harm because the layer is dropped.
      auto number = [&](const char* field, float& out, float lo, float hi) {
        if (!j.contains(field)) return true;
        if (!j[field].is_number()) return false;
        out = j[field].get<float>();
        return out >= lo && out <= hi;
      };
      auto colour = [&](const char* field, Color& out) {
        if (!j.contains(field)) return true;
        if (!j[field].is_string()) return false;
        auto c = ParseHexColor(j[field].get<std::string>());
        if (!c) return false;
        out = *c;
        return true;
      };
      // The range reaches past 0..1 so that a band may start above the view or end below it.
      if (!number("from", layer.from, -1, 2)) return fail("field 'from' must be a number");
      if (!number("to", layer.to, -1, 2)) return fail("field 'to' must be a number");
      if (layer.shape == BackdropLayer::Shape::Band && layer.to < layer.from)
        return fail("field 'to' must not be above 'from'");
      if (layer.shape != BackdropLayer::Shape::Band) {
        // An absent rect becomes a null value, which fails the is_array test below, so one message
        // covers both the missing and the malformed case.
        const json& r = j.contains("rect") ? j["rect"] : json();
        if (!r.is_array() || r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](const json& v) { return v.is_number(); }))
          return fail("field 'rect' must be four numbers [x, y, width, height]");
        layer.rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        if (layer.rect.width < 0 || layer.rect.height < 0)
          return fail("field 'rect' must not have a negative size");
      }
      if (!j.contains("color")) return fail("field 'color' is missing");
      if (!colour("color", layer.color)) return fail("field 'color' must be \"#RRGGBB\"");
      if (!colour("bottomColor", layer.bottomColor))
        return fail("field 'bottomColor' must be \"#RRGGBB\"");
      if (!colour("patternColor", layer.patternColor))
        return fail("field 'patternColor' must be \"#RRGGBB\"");
      if (j.contains("pattern")) {
        auto p =
            j["pattern"].is_string() ? PatternNamed(j["pattern"].get<std::string>()) : std::nullopt;
        if (!p)
          return fail("field 'pattern' must be none, stripes, checker, tiles, planks or dots");
        layer.pattern = *p;
      }
      if (!number("patternSize", layer.patternSize, 0.002f, 1))
        return fail("field 'patternSize' must be a number from 0.002 to 1");
      if (!number("radius", layer.radius, 0, 0.5f))
        return fail("field 'radius' must be a number from 0 to 0.5");
      // The colour goes through a local so that the optional outline is set only when the field is
      // present; an absent field leaves it untouched.
      if (j.contains("outline")) {
        Color c;
        if (!colour("outline", c)) return fail("field 'outline' must be \"#RRGGBB\"");
        layer.outline = c;
      }
      if (!number("outlineWidth", layer.outlineWidth, 0, 0.2f))
        return fail("field 'outlineWidth' must be a number from 0 to 0.2");
      if (j.contains("shadow")) {
        if (!j["shadow"].is_boolean()) return fail("field 'shadow' must be true or false");
        layer.shadow = j["shadow"].get<bool>();
      }
      backdrop.layers.push_back(layer);
    }
    table.backdrops_.push_back(std::move(backdrop));
  }
  return table;
}

// An exact scene name wins over "*" wherever the two stand in the list, and the first of several
// equal names is used. The result is null when neither exists, and it points into this table, so
// it must not outlive it.
const Backdrop* BackdropTable::For(std::string_view scene) const {
  const Backdrop* fallback = nullptr;
  for (const auto& b : backdrops_) {
    if (b.scene == scene) return &b;
    if (b.scene == "*" && !fallback) fallback = &b;
  }
  return fallback;
}

namespace {

void PaintPattern(Painter& p, const BackdropLayer& l, const Rect& area, float viewHeight) {
  using P = BackdropLayer::Pattern;
  // The cell scales with the view height, not with the area, so equal pattern sizes match across
  // layers. The minimum of 4 also bounds the number of steps in the loops below: 0.002 of a 1080
  // high view would be 2.16 and becomes 4.
  const float cell = std::max(4.0f, l.patternSize * viewHeight);
  const Color c = l.patternColor;
  const float x0 = area.x, y0 = area.y, x1 = area.x + area.width, y1 = area.y + area.height;
  switch (l.pattern) {
    case P::None:
      return;
    case P::Stripes:
      for (float x = x0; x < x1; x += cell * 2)
        p.FillRect({x, y0, std::min(cell, x1 - x), area.height}, c);
      return;
    case P::Checker: {
      int row = 0;
      for (float y = y0; y < y1; y += cell, ++row)
        for (float x = x0 + (row % 2) * cell; x < x1; x += cell * 2)
          p.FillRect({x, y, std::min(cell, x1 - x), std::min(cell, y1 - y)}, c);
      return;
    }
    case P::Tiles: {
      float line = std::max(1.0f, cell * 0.06f);
      for (float x = x0; x < x1; x += cell)
        p.FillRect({x, y0, line, area.height}, c);
      for (float y = y0; y < y1; y += cell)
        p.FillRect({x0, y, area.width, line}, c);
      return;
    }
    case P::Planks: {
      float line = std::max(1.0f, cell * 0.08f);
      int row = 0;
      for (float y = y0; y < y1; y += cell, ++row) {
        p.FillRect({x0, y, area.width, line}, c);
        // Joints stand three cells apart and odd rows shift by half of that. With a cell of 40,
        // even rows have joints at 0, 120, 240 and odd rows at 60, 180.
        for (float x = x0 + (row % 2) * cell * 1.5f; x < x1; x += cell * 3)
          p.FillRect({x, y, line, std::min(cell, y1 - y)}, c);
      }
      return;
    }
    case P::Dots: {
      int row = 0;
      // Centres start half a cell inside the area, and odd rows move right by another half cell,
      // giving a staggered grid.
      for (float y = y0 + cell / 2; y < y1; y += cell, ++row)
        for (float x = x0 + cell / 2 + (row % 2) * cell / 2; x < x1; x += cell)
          p.FillCircle({x, y}, cell * 0.14f, c);
      return;
    }
  }
}

}  // namespace

void PaintBackdrop(Painter& painter, const Backdrop& backdrop, Vec2 size) {
  for (const BackdropLayer& l : backdrop.layers) {
    // A bottomColor with zero alpha means no gradient, and the layer is filled with its main
    // colour alone.
    const bool gradient = l.bottomColor.a > 0;
    switch (l.shape) {
      case BackdropLayer::Shape::Band: {
        // Rounding outward makes bands that share a fractional edge overlap instead of leaving a
        // gap. With an edge at 0.333 of 720, which is 239.76, the upper band ends at 240 and the
        // lower one starts at 239.
        Rect r{0, std::floor(l.from * size.y), size.x,
               std::ceil(l.to * size.y) - std::floor(l.from * size.y)};
        if (gradient)
          painter.FillConvexGradient(Painter::RoundedRectPath(r, 0), l.color, l.bottomColor, r.y,
                                     r.y + r.height, 0);
        else
          painter.FillRect(r, l.color);
        PaintPattern(painter, l, r, size.y);
        if (l.outline) {
          // A band's outline is a single line along its top edge, at least 1 thick, not a frame
          // around it.
          float w = std::max(1.0f, l.outlineWidth * size.y);
          painter.FillRect({0, r.y, size.x, w}, *l.outline);
        }
        break;
      }
      case BackdropLayer::Shape::Panel:
      case BackdropLayer::Shape::Circle: {
        // x and width scale with the view width, y and height with its height. A circle layer of
        // 0.1 by 0.1 in a 1600 by 900 view is therefore 160 by 90 and becomes a capsule of radius
        // 45.
        Rect r{l.rect.x * size.x, l.rect.y * size.y, l.rect.width * size.x, l.rect.height * size.y};
        float radius = l.shape == BackdropLayer::Shape::Circle
                           ? std::min(r.width, r.height) / 2
                           : l.radius * std::min(r.width, r.height);
        // The shadow goes down before the fill so that the shape covers its middle. It is shifted
        // down by 0.6 of the blur: a 1000 high view gives a blur of 12 and a shift of 7.2.
        if (l.shadow) {
          float blur = std::max(4.0f, size.y * 0.012f);
          painter.Shadow({r.x, r.y + blur * 0.6f, r.width, r.height}, radius, blur,
                         Color{0.2f, 0.1f, 0.05f, 0.28f});
        }
        if (gradient)
          painter.FillRoundedRectGradient(r, radius, l.color, l.bottomColor);
        else
          painter.FillRoundedRect(r, radius, l.color);
        if (l.pattern != BackdropLayer::Pattern::None) PaintPattern(painter, l, r, size.y);
        if (l.outline)
          painter.OutlineRoundedRect(r, radius, std::max(1.0f, l.outlineWidth * size.y),
                                     *l.outline);
        break;
      }
    }
  }
}

}  // namespace ks::sdl
