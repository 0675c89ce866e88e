#pragma once
// What a sprite's picture is made from, as the content tables spell it (sprites.json "source",
// art.json "emoji" and "shape"). Checked here, without any drawing backend, so the content
// check and a headless build refuse what the window could not draw:
//
//   "emoji:🍩" or "emoji:1F469-1F3FD"   a glyph of the colour emoji font (code points in hex,
//                                       joined by '-'; "U+" may lead each)
//   "shape:rounded:0.25"                rounded rectangle, corner radius 0 to 0.5 of the short side
//   "shape:circle", "shape:capsule"     a circle (a capsule when not square)
//   "shape:ring:0.18"                   a ring of that thickness (0 to 0.5 of the short side)
//   "shape:hole:0.4"                    a rectangle with a see-through disc of that radius in its
//                                       middle (0 to 0.5 of the short side): a dimming overlay
//   "shape:rect"                        add ":flat" to any shape for no shading
//   "donut.png"                         an image file under the content folder's art/
//   "kitchen/fryer.svg"                 vector art under art/, rasterised by the window at its
//                                       own resolution (art.json's "svg" field gives one)
#include <optional>
#include <string>
#include <string_view>

namespace ks::art_source {

struct Shape {
  enum class Kind { Rect, Rounded, Circle, Capsule, Ring, Hole };
  Kind kind = Kind::Rect;
  /// Rounded: corner radius; Ring: thickness; Hole: the disc's radius; fractions of the short side.
  /// Negative when the text leaves it out (the drawing picks its own).
  float param = -1;
  bool flat = false;
};

/// Reads a shape text without its "shape:" prefix ("ring:0.2:flat"). Nullopt with `error`
/// ("unknown shape 'star'", "0.9 is out of range (0 to 0.5)") when it is not one.
std::optional<Shape> ParseShape(std::string_view text, std::string* error = nullptr);

/// The radius of the see-through disc of a hole shape, as a fraction of the short side (the
/// default when the text leaves it out).
inline constexpr float kDefaultHoleRadius = 0.35f;
float HoleRadius(const Shape& shape);

/// Decodes "🍩" or "1F469-1F3FD" / "U+1F369" to UTF-8 (empty when malformed).
std::string EmojiText(std::string_view code);

/// Checks an emoji text (without "emoji:"): a glyph the emoji font has a chance of drawing,
/// i.e. code points in hex or the glyph's own text, not plain letters. False with the problem in
/// `error` when it is not.
bool CheckEmoji(std::string_view code, std::string& error);

/// The largest picture an SVG may ask for (either side of its view box, in its own units).
inline constexpr float kMaxSvgSide = 8192;
/// The largest SVG file read (bytes).
inline constexpr size_t kMaxSvgBytes = 2u << 20;

/// Whether a source names vector art ("….svg").
bool IsSvg(std::string_view source);

/// The size of an SVG picture in its own units: its view box, else its width and height.
struct SvgSize {
  float width = 0, height = 0;
};

/// Checks the SVG file `file` (relative to the content folder's art/): it exists, is small
/// enough, parses as XML, its root is <svg> and its size is given and sane. Nullopt with the
/// problem in `error` ("art/kitchen/fryer.svg: not found") when it is not.
std::optional<SvgSize> CheckSvgFile(const std::string& contentDir, std::string_view file,
                                    std::string& error);
/// The same over text already read (`label` names it in the error).
std::optional<SvgSize> CheckSvgText(std::string_view text, const std::string& label,
                                    std::string& error);

/// Checks a sprite source ("emoji:...", "shape:..." or an image file name). False with the
/// problem in `error` when it is bad.
bool CheckSource(std::string_view source, std::string& error);

}  // namespace ks::art_source
