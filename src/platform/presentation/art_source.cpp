/*
 * Checks the text that names a sprite's picture and turns it into usable values: a Shape, UTF-8
 * text or an SVG's size. CheckSource picks the check by prefix; emoji text is expanded by
 * EmojiText and then decoded again, so hex codes and pasted glyphs meet the same rules. SVG files
 * take their own path, from the file name to the bytes to the root element. Nothing is kept
 * between calls, and a failed check puts its reason in the caller's error string.
 */
#include "platform/presentation/art_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/base/xml.h"

namespace ks::art_source {

namespace {

constexpr size_t kMaxEmojiCodePoints = 16;  // the longest family or flag sequences are ~10

// Empty parts are kept, so "ring::flat" gives "ring", "" and "flat", and empty text gives one
// empty part. Callers can therefore read parts[0] without a size check.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    parts.emplace_back(s.substr(start, at == std::string_view::npos ? s.npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// The lead byte tells the length and holds the top bits, and each later byte holds six more:
// 0x1F369 becomes F0 9F 8D A9. The caller must keep cp at or below 0x10FFFF. Surrogates are
// written like any three-byte value; CheckEmoji refuses them when it decodes the text.
void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code points of UTF-8 text, or nullopt when it is not well formed.
std::optional<std::vector<uint32_t>> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the sequence length. A stray continuation byte gives 0,
    // and a sequence cut off by the end of the text fails the length test before its bytes are
    // read.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return std::nullopt;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 0x2) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string Number(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

}  // namespace

float HoleRadius(const Shape& shape) {
  return shape.param < 0 ? kDefaultHoleRadius : shape.param;
}

// Reads left to right with `next` as the cursor: kind, optional number, optional "flat", then
// nothing more. "ring:0.2:flat" gives param 0.2 and flat set, "rounded:flat" leaves param at -1,
// and "circle:0.3" fails as unexpected because a circle takes no number.
std::optional<Shape> ParseShape(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Shape> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::vector<std::string> parts = Split(text, ':');
  Shape shape;
  const std::string& kind = parts[0];
  bool takesParam = false;
  if (kind == "rect") {
    shape.kind = Shape::Kind::Rect;
  } else if (kind == "rounded") {
    shape.kind = Shape::Kind::Rounded;
    takesParam = true;
  } else if (kind == "circle") {
    shape.kind = Shape::Kind::Circle;
  } else if (kind == "capsule") {
    shape.kind = Shape::Kind::Capsule;
  } else if (kind == "ring") {
    shape.kind = Shape::Kind::Ring;
    takesParam = true;
  } else if (kind == "hole") {
    shape.kind = Shape::Kind::Hole;
    takesParam = true;
  } else {
    return fail("unknown shape '" + kind +
                "' (rect, rounded[:r], circle, capsule, ring[:t] or hole[:r])");
  }
  size_t next = 1;
  if (takesParam && next < parts.size() && parts[next] != "flat") {
    const std::string& p = parts[next];
    char* end = nullptr;
    double d = std::strtod(p.c_str(), &end);
    // The number must use up the whole part, so "0.2x" and the empty part of "ring:" are refused.
    // The finite test is needed for "nan", which would slip through the range test below since its
    // comparisons are all false.
    if (p.empty() || end != p.c_str() + p.size() || !std::isfinite(d))
      return fail("'" + p + "' is not a number");
    if (d < 0 || d > 0.5)
      return fail(kind + " " + Number(d) + " is out of range (0 to 0.5 of the short side)");
    shape.param = static_cast<float>(d);
    ++next;
  }
  if (next < parts.size() && parts[next] == "flat") {
    shape.flat = true;
    ++next;
  }
  if (next < parts.size())
    return fail("unexpected '" + parts[next] + "' in shape '" + std::string(text) + "'");
  return shape;
}

// Text made up of nothing but hex digits, separators and U is read as code points, and other text
// is returned as it stands. So "1F469-1F3FD" becomes two code points, and a word such as "face" is
// read as the single code point FACE.
std::string EmojiText(std::string_view code) {
  if (code.empty()) return {};
  auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  bool allHex = true;
  for (char c : code)
    if (!(isHex(c) || c == '-' || c == ' ' || c == '+' || c == 'U' || c == 'u')) allHex = false;
  if (!allHex || static_cast<unsigned char>(code[0]) >= 0x80) return std::string(code);
  std::string out;
  std::string s(code);
  std::replace(s.begin(), s.end(), ' ', '-');
  for (std::string part : Split(s, '-')) {
    if (part.rfind("U+", 0) == 0 || part.rfind("u+", 0) == 0) part = part.substr(2);
    // Six digits at most, all of them hex, keep std::stoul from throwing. Doubled separators leave
    // an empty part and end here too. Six digits can still reach FFFFFF, hence the upper limit
    // below.
    if (part.empty() || part.size() > 6) return {};
    for (char c : part)
      if (!isHex(c)) return {};
    uint32_t cp = static_cast<uint32_t>(std::stoul(part, nullptr, 16));
    if (cp > 0x10FFFF) return {};
    AppendUtf8(cp, out);
  }
  return out;
}

// Passing takes at least one code point outside ASCII; the ASCII ones allowed beside it are
// digits, '#' and '*'. "23-20E3" (a '#' keycap) passes, "23" alone fails for want of a non-ASCII
// point, and "41" fails as a letter.
bool CheckEmoji(std::string_view code, std::string& error) {
  const std::string bad =
      "'" + std::string(code) + "' is not an emoji or its code points in hex (\"1F369\")";
  std::string text = EmojiText(code);
  if (text.empty()) return Fail(error, bad);
  auto points = DecodeUtf8(text);
  if (!points || points->empty()) return Fail(error, bad);
  if (points->size() > kMaxEmojiCodePoints)
    return Fail(error, "'" + std::string(code) + "' has more than " +
                           std::to_string(kMaxEmojiCodePoints) + " code points");
  // Letters, spaces and controls are not emoji (a keycap's digit, '#' or '*' is).
  bool pictographic = false;
  for (uint32_t cp : *points) {
    if (cp < 0x80 && !(std::isdigit(static_cast<int>(cp)) || cp == '#' || cp == '*'))
      return Fail(error, bad);
    if (cp >= 0x80) pictographic = true;
  }
  if (!pictographic) return Fail(error, bad);
  return true;
}

// The length test comes first because size() - 4 would wrap around on shorter text. Case is
// ignored, so "A.SVG" counts, while a prefixed source does not, whatever its ending.
bool IsSvg(std::string_view source) {
  if (source.size() < 4) return false;
  std::string tail(source.substr(source.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".svg" && !source.starts_with("emoji:") && !source.starts_with("shape:");
}

namespace {

// A length as SVG writes one ("120", "120px", "1e2"); nullopt for percentages or other units.
std::optional<float> SvgLength(std::string_view text) {
  std::string t(text);
  // Only "px" is stripped; the '%' of "50%" stays unread by strtod and makes the whole length
  // fail.
  if (t.ends_with("px")) t.resize(t.size() - 2);
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(d)) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace

std::optional<SvgSize> CheckSvgText(std::string_view text, const std::string& label,
                                    std::string& error) {
  auto fail = [&](const std::string& why) -> std::optional<SvgSize> {
    error = label + ": " + why;
    return std::nullopt;
  };
  // Tested before parsing, so oversized text never reaches the XML parser.
  if (text.size() > kMaxSvgBytes)
    return fail("larger than " + std::to_string(kMaxSvgBytes >> 20) + " MB");
  xml::Document doc;
  if (auto r = doc.Parse(text); !r)
    return fail("not XML (" + r.message + " at byte " + std::to_string(r.offset) + ")");
  xml::Element root = doc.Root();
  if (!root || root.LocalName() != "svg") return fail("the root element is not <svg>");
  SvgSize size;
  // A viewBox that is present decides alone: a malformed one is an error and does not fall back to
  // width and height.
  if (auto box = root.Attribute("viewBox")) {
    std::string b(*box);
    // Commas become spaces and empty parts are skipped, so "0,0,120,80" and "0, 0, 120, 80" both
    // give four numbers. The last two are the size, here 120 x 80.
    std::replace(b.begin(), b.end(), ',', ' ');
    std::vector<float> v;
    for (const std::string& part : Split(b, ' ')) {
      if (part.empty()) continue;
      auto n = SvgLength(part);
      if (!n) return fail("attribute 'viewBox': '" + std::string(*box) + "' is not four numbers");
      v.push_back(*n);
    }
    if (v.size() != 4)
      return fail("attribute 'viewBox': '" + std::string(*box) + "' is not four numbers");
    size = {v[2], v[3]};
  } else {
    auto w = root.Attribute("width"), h = root.Attribute("height");
    if (!w || !h) return fail("needs a 'viewBox' or a 'width' and 'height'");
    auto wn = SvgLength(*w), hn = SvgLength(*h);
    if (!wn || !hn) return fail("attribute 'width' / 'height': not a length in pixels");
    size = {*wn, *hn};
  }
  // Written as "not above 0" so that a NaN would be refused along with zero and negative sizes. A
  // side of exactly kMaxSvgSide passes.
  if (!(size.width > 0) || !(size.height > 0) || size.width > kMaxSvgSide ||
      size.height > kMaxSvgSide)
    return fail("size " + Number(size.width) + " x " + Number(size.height) +
                " is out of range (above 0, at most " + Number(kMaxSvgSide) + ")");
  return size;
}

std::optional<SvgSize> CheckSvgFile(const std::string& contentDir, std::string_view file,
                                    std::string& error) {
  const std::string label = "art/" + std::string(file);
  // The name is tested before it is joined to a path. Any ".." is refused, even inside a file name
  // such as "a..b.svg".
  if (file.empty() || file.starts_with("/") || file.find("..") != std::string_view::npos) {
    error = label + ": must be a path inside the content folder's art/";
    return std::nullopt;
  }
  if (!IsSvg(file)) {
    error = label + ": not an .svg file";
    return std::nullopt;
  }
  const std::string path = files::Join(files::Join(contentDir, "art"), file);
  if (!files::Exists(path)) {
    error = label + ": not found";
    return std::nullopt;
  }
  auto text = files::ReadAll(path);
  if (!text) {
    error = label + ": cannot be read";
    return std::nullopt;
  }
  return CheckSvgText(*text, label, error);
}

// Both prefixes are six characters long, hence substr(6). An image name passes without a look at
// the disk, and an .svg name is no exception; CheckSvgFile does that work.
bool CheckSource(std::string_view source, std::string& error) {
  if (source.starts_with("emoji:")) return CheckEmoji(source.substr(6), error);
  if (source.starts_with("shape:")) return ParseShape(source.substr(6), &error).has_value();
  return true;  // an image file: the drawing backend looks for it
}

}  // namespace ks::art_source
