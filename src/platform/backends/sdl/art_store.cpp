/*
 * Turns sprite sources (shape codes, emoji, SVG and picture files) into SDL textures and remembers
 * where each sprite lies. Build settles the sources, hashes everything the pictures depend on and
 * tries the cache file; failing that, it draws the pictures, packs them into pages, uploads them
 * and writes the cache. Find then looks sprites up, and until Build has run it has only the
 * placeholder to give. ShapeAt and FromSource make single textures on demand for a given size.
 * Textures from Upload are owned through `atlases_`, and EndFrame frees the ShapeAt ones that have
 * gone unused.
 */
#include "platform/backends/sdl/art_store.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/log.h"

namespace ks::sdl {

namespace {

// Width of every page and the largest height one may have. LoadCache derives the byte length of a
// page from it.
constexpr int kAtlasSize = 2048;
// Transparent pixels kept around each picture, so linear filtering at its edge does not pick up a
// neighbour.
constexpr int kPadding = 2;
constexpr int kEmojiPointSize = 109;  // the colour font's one bitmap size
constexpr int kMaxShapeSide = 512;
constexpr int kMaxSvgPixels = 4096;
// Vector art is drawn at the window's own resolution: a small window keeps a small atlas.
constexpr float kMinResolution = 0.5f, kMaxResolution = 4.0f;

// Copies bytes instead of shifting, so memory holds r, g, b, a in that order on any machine, which
// is the layout of SDL_PIXELFORMAT_RGBA32.
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  uint8_t bytes[4] = {r, g, b, a};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

void Unpack(uint32_t v, uint8_t out[4]) {
  std::memcpy(out, &v, 4);
}

// A surface as an RGBA picture.
bool FromSurface(SDL_Surface* surface, Picture& out) {
  // A null surface is an ordinary failure, so callers pass a loader's result straight in. The
  // surface passed in stays the caller's to free.
  if (!surface) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than width * 4.
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width],
                static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(out.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// Cuts the fully transparent margin off a picture (glyphs carry their advance spacing).
void Trim(Picture& p) {
  // The bounds start inverted, so the first visible pixel sets all four; x1 still at -1 afterwards
  // means that none was found.
  int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint8_t px[4];
      Unpack(p.pixels[static_cast<size_t>(y) * p.width + x], px);
      if (px[3] == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  // A fully transparent picture keeps its size, since cutting it would leave a picture of no
  // pixels.
  if (x1 < 0) return;
  Picture t;
  t.width = x1 - x0 + 1;
  t.height = y1 - y0 + 1;
  t.pixels.resize(static_cast<size_t>(t.width) * t.height);
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      t.pixels[static_cast<size_t>(y) * t.width + x] =
          p.pixels[static_cast<size_t>(y + y0) * p.width + x + x0];
  p = std::move(t);
}

// Gives fully transparent pixels the colour of an opaque neighbour, so linear filtering at an
// edge blends toward the picture's own colour instead of toward black.
void BleedEdges(Picture& p) {
  // Each pass colours a rim one pixel wide, and the second builds on the first, so the colour
  // reaches two pixels out. Alpha stays 0, so nothing becomes visible.
  for (int pass = 0; pass < 2; ++pass) {
    // Reads come from a copy: reading the picture being changed would smear colour along the scan
    // direction within a single pass.
    std::vector<uint32_t> src = p.pixels;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        uint8_t px[4];
        Unpack(src[static_cast<size_t>(y) * p.width + x], px);
        if (px[3] != 0) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
            uint8_t q[4];
            Unpack(src[static_cast<size_t>(ny) * p.width + nx], q);
            // Transparent black carries no colour and would darken the average. A transparent
            // pixel that has a colour, such as one filled by the first pass, does count.
            if (q[3] == 0 && !(q[0] | q[1] | q[2])) continue;
            r += q[0];
            g += q[1];
            b += q[2];
            ++n;
          }
        if (n > 0)
          p.pixels[static_cast<size_t>(y) * p.width + x] =
              Pack(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                   static_cast<uint8_t>(b / n), 0);
      }
  }
}

}  // namespace

// Draws a shape in white or light grey, with its form in the alpha channel, so that a tint can
// colour it later. One distance formula serves all kinds; they differ only in radius, ring and
// hole. Returns false for a code that ParseShape does not accept and leaves `out` untouched.
bool MakeShape(std::string_view code, int width, int height, Picture& out) {
  auto shape = art_source::ParseShape(code);
  if (!shape) return false;
  using Kind = art_source::Shape::Kind;
  const bool flat = shape->flat;
  const float param = shape->param;
  // The sides are clamped separately, so a request for 1000 by 300 gives a picture of 512 by 300.
  width = std::clamp(width, 2, kMaxShapeSide);
  height = std::clamp(height, 2, kMaxShapeSide);
  const float shortSide = static_cast<float>(std::min(width, height));
  float radius = 0, ring = 0, hole = 0;
  switch (shape->kind) {
    case Kind::Rect:
      break;
    case Kind::Rounded:
      // A negative parameter selects the default. For a 100 by 40 picture, 0.3 gives a radius of
      // 12 and the default gives 10; the cap of 0.5 is where the short sides become half circles.
      radius = (param < 0 ? 0.25f : std::min(param, 0.5f)) * shortSide;
      break;
    case Kind::Circle:
    case Kind::Capsule:
      // Half the shorter side for both kinds, so a Circle in an area that is not square comes out
      // as a capsule.
      radius = shortSide / 2;
      break;
    case Kind::Ring:
      radius = shortSide / 2;
      ring = (param < 0 ? 0.18f : std::min(param, 0.5f)) * shortSide;
      break;
    case Kind::Hole:
      hole = art_source::HoleRadius(*shape) * shortSide;
      break;
  }
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  const float hx = width / 2.0f, hy = height / 2.0f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Signed distance to the rounded rectangle's edge (negative inside).
      float px = std::fabs(x + 0.5f - hx) - (hx - radius);
      // Measured from the pixel's centre to the inner box that remains once the corner radius is
      // taken off. Symmetry about the middle lets one quarter stand for all four.
      float py = std::fabs(y + 0.5f - hy) - (hy - radius);
      float outside = std::sqrt(std::max(px, 0.0f) * std::max(px, 0.0f) +
                                std::max(py, 0.0f) * std::max(py, 0.0f));
      float d = outside + std::min(std::max(px, py), 0.0f) - radius;
      // Gives an edge one pixel wide: a pixel centre on the edge (d = 0) gets 0.5, half a pixel
      // inside gets 1 and half a pixel outside gets 0.
      float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Cuts away what lies deeper than the ring is thick. With a ring of 18, d = -9 stays opaque,
      // d = -18 gets half and d = -30 becomes 0.
      if (ring > 0) alpha *= std::clamp(0.5f + (d + ring), 0.0f, 1.0f);
      if (hole > 0)
        alpha *= std::clamp(std::hypot(x + 0.5f - hx, y + 0.5f - hy) - hole + 0.5f, 0.0f, 1.0f);
      // Shapes that are not flat darken slightly downwards: at height 64 the top row is 255 and
      // the bottom row 219.
      float shade = flat ? 1.0f : 1.0f - 0.14f * (static_cast<float>(y) / height);
      auto v = static_cast<uint8_t>(255 * shade);
      out.pixels[static_cast<size_t>(y) * width + x] =
          Pack(v, v, v, static_cast<uint8_t>(alpha * 255 + 0.5f));
    }
  return true;
}

// Draws an SVG file at a given size. Without `cover` the result keeps the drawing's proportions
// and may be smaller than asked on one side; with it, the result is exactly width by height,
// cropped at the centre. On failure `why` holds the reason.
bool RasteriseSvg(const std::string& path, int width, int height, Picture& out, std::string& why,
                  bool cover) {
  auto text = files::ReadAll(path);
  if (!text) {
    why = "cannot read " + path;
    return false;
  }
  auto size = art_source::CheckSvgText(*text, path, why);
  if (!size) return false;
  width = std::clamp(width, 1, kMaxSvgPixels);
  height = std::clamp(height, 1, kMaxSvgPixels);
  // The loader fits the picture inside the size asked for; to cover, ask for the larger fit.
  int askW = width, askH = height;
  const float aspect = size->width / size->height;
  if (cover) {
    // For a drawing twice as wide as high and a view of 100 by 100, 1 is not above 2, so the width
    // asked for becomes 200; the 200 by 100 picture then loses 50 columns on each side.
    if (static_cast<float>(width) / height > aspect)
      askH = static_cast<int>(std::ceil(width / aspect));
    else
      askW = static_cast<int>(std::ceil(height * aspect));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, askW, askH) : nullptr;
  // The sized SVG loader leaves the stream open, so it is closed here whether or not the drawing
  // worked.
  if (rw) SDL_RWclose(rw);
  Picture whole;
  const bool ok = FromSurface(s, whole);
  if (s) SDL_FreeSurface(s);
  if (!ok) {
    why = path + ": the SVG loader cannot draw it: " + IMG_GetError();
    return false;
  }
  if (!cover) {
    out = std::move(whole);
    BleedEdges(out);
    return true;
  }
  // Centred crop to exactly the view.
  out.width = width;
  out.height = height;
  // Starts as opaque black, so if the loader returns a picture smaller than the view, the
  // uncovered part is not see-through.
  out.pixels.assign(static_cast<size_t>(width) * height, Pack(0, 0, 0, 255));
  const int ox = std::max(0, (whole.width - width) / 2),
            oy = std::max(0, (whole.height - height) / 2);
  // The copied part is limited to what the picture really has past the offset, which keeps the row
  // copies inside both buffers.
  const int cw = std::min(width, whole.width - ox), ch = std::min(height, whole.height - oy);
  for (int y = 0; y < ch; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * width],
                &whole.pixels[static_cast<size_t>(y + oy) * whole.width + ox],
                static_cast<size_t>(cw) * 4);
  return true;
}

std::string FindFontFile(std::initializer_list<const char*> names, const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> folders;
  // The environment folder is searched before the others; a variable that is set but empty is
  // ignored, as an empty path would mean the working directory.
  if (const char* env = std::getenv("KITCHEN_SHIFT_FONT_DIR"); env && *env)
    folders.emplace_back(env);
  if (!contentDir.empty()) folders.emplace_back(fs::path(contentDir) / "fonts");
  for (const char* f : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/dejavu",
                        "/usr/share/fonts/noto", "/usr/share/fonts/TTF",
                        "/usr/share/fonts/truetype", "/usr/local/share/fonts"})
    folders.emplace_back(f);
  std::error_code ec;
  // Folders are the outer loop, so any of the names in an earlier folder wins over the first name
  // in a later one. The error code keeps a missing or unreadable folder from throwing.
  for (const auto& folder : folders)
    for (const char* name : names)
      if (fs::is_regular_file(folder / name, ec)) return (folder / name).string();
  return {};
}

ArtStore::ArtStore(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
  if (!TTF_WasInit()) TTF_Init();
  // The font is opened when a glyph is first made (a cached atlas needs none).
  emojiPath_ = FindFontFile({"NotoColorEmoji.ttf"}, contentDir_);
  if (emojiPath_.empty())
    log::Warn(
        "emoji font not found (package fonts-noto-color-emoji): emoji sprites show as "
        "placeholders");
  Picture grey;
  MakeShape("rounded:0.3", 64, 64, grey);
  for (auto& px : grey.pixels) {
    uint8_t c[4];
    Unpack(px, c);
    // Keeps only the shape's alpha and replaces its shading with one plain colour.
    px = Pack(170, 160, 150, c[3]);
  }
  // The first texture in `atlases_`; Build subtracts it when it logs the number of pages.
  placeholder_.texture = Upload(grey.width, grey.height, grey.pixels.data());
  placeholder_.pixels = {64, 64};
}

// Destroying an SDL renderer also frees its textures, so the store has to go before the renderer
// does.
ArtStore::~ArtStore() {
  for (SDL_Texture* t : atlases_)
    SDL_DestroyTexture(t);
  if (emoji_) TTF_CloseFont(emoji_);
}

// Expects tightly packed rows in Pack's byte order. The store keeps ownership of the result; null
// means that SDL could not make the texture, and then nothing is recorded.
SDL_Texture* ArtStore::Upload(int width, int height, const void* pixels) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  atlases_.push_back(t);
  return t;
}

// Chooses the way to draw by the source's prefix or file type. DrawPictures calls this from
// several threads for shapes and SVG files, so those branches may only read members; the emoji
// branch changes `emoji_` and has to stay on one thread. `size` matters to shapes and SVG files,
// while emoji and other picture files come out at their own size.
bool ArtStore::MakePicture(const std::string& source, Vec2 size, Picture& out, bool& keepAspect,
                           std::string& why) {
  keepAspect = true;
  if (source.rfind("shape:", 0) == 0) {
    keepAspect = false;
    if (MakeShape(std::string_view(source).substr(6), static_cast<int>(size.x + 0.5f),
                  static_cast<int>(size.y + 0.5f), out))
      return true;
    why = "unknown shape '" + source + "'";
    return false;
  }
  if (source.rfind("emoji:", 0) == 0) {
    std::string text = EmojiText(std::string_view(source).substr(6));
    if (text.empty()) {
      why = "malformed emoji '" + source + "'";
      return false;
    }
    // `emojiTried_` limits this to one attempt, so a font that will not open is reported once and
    // not for each emoji.
    if (!emoji_ && !emojiPath_.empty() && !emojiTried_) {
      emojiTried_ = true;
      emoji_ = TTF_OpenFont(emojiPath_.c_str(), kEmojiPointSize);
      if (!emoji_) log::Warn("emoji font {} cannot be opened: {}", emojiPath_, TTF_GetError());
    }
    if (!emoji_) {
      why = "no emoji font";
      return false;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(emoji_, text.c_str(), SDL_Color{255, 255, 255, 255});
    bool ok = FromSurface(s, out);
    if (s) SDL_FreeSurface(s);
    if (!ok) {
      why = std::string("the emoji font cannot draw it: ") + TTF_GetError();
      return false;
    }
    Trim(out);
    BleedEdges(out);
    return true;
  }
  std::string path = (std::filesystem::path(contentDir_) / "art" / source).string();
  if (art_source::IsSvg(source)) {
    // Vector art at the window's resolution: the sprite's size times the view's scale.
    return RasteriseSvg(path, static_cast<int>(size.x * resolution_ + 0.5f),
                        static_cast<int>(size.y * resolution_ + 0.5f), out, why);
  }
  SDL_Surface* s = IMG_Load(path.c_str());
  bool ok = FromSurface(s, out);
  if (s) SDL_FreeSurface(s);
  if (!ok) why = "cannot read " + path;
  return ok;
}

std::string ArtStore::SourceOf(std::string_view spriteName) const {
  auto it = sources_.find(spriteName);
  return it == sources_.end() ? std::string() : it->second.source;
}

// Gives a sprite's picture made for exactly this size, kept under its source and size. The
// reference points into `shapes_`, so use it before EndFrame can erase the entry.
const ArtRegion& ArtStore::ShapeAt(std::string_view spriteName, Vec2 size) {
  auto look = sources_.find(spriteName);
  if (look == sources_.end()) return placeholder_;
  const std::string& source = look->second.source;
  const int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, 4096);
  const int h = std::clamp(static_cast<int>(std::lround(size.y)), 1, 4096);
  // Asked for every frame by interface shapes: found without building a key string.
  auto it = shapes_.find(std::tuple<std::string_view, int, int>(source, w, h));
  // A failure is stored too, with the placeholder's texture, so the same source and size is not
  // drawn and warned about again every frame.
  if (it == shapes_.end()) {
    SizedShape shape;
    shape.region = placeholder_;
    Picture p;
    bool keep = true;
    std::string why;
    if (MakePicture(source, {static_cast<float>(w), static_cast<float>(h)}, p, keep, why)) {
      shape.region.texture = Upload(p.width, p.height, p.pixels.data());
      shape.region.uv = {};
      shape.region.pixels = {static_cast<float>(p.width), static_cast<float>(p.height)};
      shape.region.keepAspect = keep;
    } else {
      log::Warn("picture '{}': {}", source, why);
    }
    it = shapes_.emplace(std::tuple<std::string, int, int>(source, w, h), shape).first;
  }
  it->second.lastUsed = frame_;
  ArtRegion& region = it->second.region;
  // Set on every call because sprites with the same source and size share one entry but may differ
  // in tint. A later call for another such sprite overwrites it, so use the region before asking
  // again.
  region.tint = look->second.tint;
  region.crispShape = true;
  region.flatRect = source == "shape:rect:flat";
  return region;
}

// Call once per frame. Every 30th call drops the sized shapes that have gone unused for more than
// `frames` frames: with 60, a shape last used at frame 100 survives the check at 150 and goes at
// 180.
void ArtStore::EndFrame(int frames) {
  ++frame_;
  if (frame_ % 30 != 0) return;
  for (auto it = shapes_.begin(); it != shapes_.end();) {
    SDL_Texture* t = it->second.region.texture;
    // Failed entries share the placeholder's texture, which must not be destroyed with them.
    if (frame_ - it->second.lastUsed <= frames || t == placeholder_.texture) {
      ++it;
      continue;
    }
    // Taken off the list first, or the destructor would destroy the same texture a second time.
    atlases_.erase(std::remove(atlases_.begin(), atlases_.end(), t), atlases_.end());
    SDL_DestroyTexture(t);
    it = shapes_.erase(it);
  }
}

namespace {

// Bump when the way pictures are made or packed changes: every cached atlas is then rebuilt.
constexpr uint32_t kArtCodeVersion = 2;
// Exactly eight characters with no terminating zero, so it has to be compared and written with an
// explicit length.
constexpr char kCacheMagic[8] = {'K', 'S', 'A', 'R', 'T', 'C', 'A', '2'};

// 64-bit FNV-1a over bytes; eight bytes a step over the long pixel runs.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    // 20 bytes go in as two words and then four single bytes. Splitting the same data over several
    // calls can therefore give another value; hash it in the same pieces each time.
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i)
      h = (h ^ p[i]) * 1099511628211ull;
  }
  void Text(std::string_view t) {
    // The length goes in first, so "ab" followed by "c" does not hash like "a" followed by "bc".
    Number(t.size());
    Bytes(t.data(), t.size());
  }
  void Number(uint64_t v) { Bytes(&v, sizeof v); }
};

// A file's identity without reading it: its path, size and modification time.
void FileIdentity(Hash& hash, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  hash.Text(path);
  auto size = fs::file_size(path, ec);
  // A file that cannot be read gets fixed markers, so the key stays stable while it is missing and
  // changes when it appears.
  hash.Number(ec ? ~0ull : size);
  auto time = fs::last_write_time(path, ec);
  hash.Number(ec ? 0 : static_cast<uint64_t>(time.time_since_epoch().count()));
}

// Vector art is keyed by its content (a few kilobytes a file): a copy or a checkout that
// changes the times but not the pictures keeps the cache.
void SvgContent(Hash& hash, const std::string& path,
                std::map<std::string, uint64_t, std::less<>>& seen) {
  auto it = seen.find(path);
  if (it == seen.end()) {
    Hash file;
    // An unreadable file gets a marker in place of its text, so the key changes once the file can
    // be read.
    auto text = files::ReadAll(path);
    if (text)
      file.Text(*text);
    else
      file.Number(~0ull);
    it = seen.emplace(path, file.h).first;
  }
  hash.Text(path);
  hash.Number(it->second);
}

// Writes and reads the cache file: a little-endian run of fixed-size numbers and texts.
struct Writer {
  std::string out;
  void Number(uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
  void Text(std::string_view t) {
    Number(static_cast<uint32_t>(t.size()));
    out.append(t);
  }
};

// Reads past the end set `ok` to false, and nothing sets it back, so a caller can read several
// fields and check once. Texts come back as views into `in`, which must outlive them.
struct Reader {
  std::string_view in;
  size_t at = 0;
  bool ok = true;
  uint32_t Number() {
    uint32_t v = 0;
    if (at + 4 > in.size()) {
      ok = false;
      return 0;
    }
    std::memcpy(&v, in.data() + at, 4);
    at += 4;
    return v;
  }
  std::string_view Bytes(size_t n) {
    // Compared with what remains, since `at + n` could wrap around for a huge n; `at` does not
    // pass the end, so the subtraction cannot.
    if (!ok || n > in.size() - at) {
      ok = false;
      return {};
    }
    std::string_view v = in.substr(at, n);
    at += n;
    return v;
  }
  std::string_view Text() { return Bytes(Number()); }
};

// A cache file's bytes, mapped from the page cache rather than copied (a cache file is
// megabytes of pixels, read once at start).
struct FileBytes {
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  // The source gives up its mapping, so that just one of the two objects unmaps it.
  FileBytes(FileBytes&& o) noexcept : map(o.map), size(o.size) { o.map = nullptr; }
  ~FileBytes() {
    if (map) munmap(map, size);
  }
  void* map = nullptr;
  size_t size = 0;
  const char* data() const { return static_cast<const char*>(map); }
  std::string_view view() const { return {data(), size}; }
};

// Returns nothing only when the file cannot be opened. An empty file or a failed mapping gives an
// empty view, which the readers turn down when the magic does not match.
std::optional<FileBytes> ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  FileBytes out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    // The mapping stays valid after the descriptor is closed; FileBytes releases it.
    void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (m != MAP_FAILED) {
      out.map = m;
      out.size = static_cast<size_t>(st.st_size);
    }
  }
  ::close(fd);
  return out;
}

// The checksum of a cache file's body: four FNV-1a lanes over 32-byte steps (independent
// multiplies, so megabytes of pixels are summed several times faster than by one lane),
// folded into one.
uint64_t Checksum(const char* data, size_t n) {
  uint64_t lane[4] = {1469598103934665603ull, 1099511628211ull, 7809847782465536322ull,
                      14695981039346656037ull};
  size_t i = 0;
  // Of 100 bytes, three steps cover 96; the last 4 go through the plain hash below, together with
  // the four lanes and the length.
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, data + i + 8 * k, 8);
      lane[k] = (lane[k] ^ w) * 1099511628211ull;
    }
  Hash h;
  h.Bytes(lane, sizeof lane);
  h.Bytes(data + i, n - i);
  h.Number(n);
  return h.h;
}

constexpr char kPictureMagic[8] = {'K', 'S', 'P', 'I', 'C', 'T', 'R', '2'};

}  // namespace

// One picture's place in the atlas pages.
struct ArtStore::Placement {
  // PackShelves fills this by position, so a change in the order of the fields has to be made
  // there as well.
  std::string name;
  uint32_t page = 0;
  SDL_Rect rect{};
  bool keepAspect = true;
};

struct ArtStore::PackItem {
  std::string name;
  Picture picture;
  bool keepAspect;
};

namespace picture_cache {

// An empty result means that there is no cache folder; Build then neither reads nor writes a
// cache.
std::string PathOf(std::string_view name) {
  const std::string folder = files::CacheFolder();
  return folder.empty() ? std::string() : files::Join(folder, name);
}

// Texts count by content, files by path, size and time. The order of the arguments matters, and
// the code version makes old entries miss when drawing changes.
uint64_t Key(std::initializer_list<std::string_view> texts,
             std::initializer_list<std::string> paths) {
  Hash hash;
  hash.Number(kArtCodeVersion);
  for (std::string_view t : texts)
    hash.Text(t);
  for (const std::string& p : paths)
    FileIdentity(hash, p);
  return hash.h;
}

// Loads one picture if the file was written under the same key. `out` is changed only after all
// checks have passed.
bool Read(const std::string& path, uint64_t key, Picture& out) {
  auto bytes = ReadWhole(path);
  if (!bytes) return false;
  Reader r{bytes->view()};
  const bool magic = r.Bytes(sizeof kPictureMagic) == std::string_view(kPictureMagic, 8);
  const uint64_t stored = r.Number() | (static_cast<uint64_t>(r.Number()) << 32);
  const uint64_t sum = r.Number() | (static_cast<uint64_t>(r.Number()) << 32);
  const uint32_t width = r.Number(), height = r.Number();
  // A different key is the normal sign of changed inputs, so it is not logged as damage.
  if (!r.ok || !magic || stored != key) return false;
  // The sides are bounded before they are multiplied, and the rest of the file must be exactly the
  // pixels: 640 by 360 needs 921600 bytes.
  if (width == 0 || height == 0 || width > 8192 || height > 8192 ||
      bytes->size - r.at != static_cast<size_t>(width) * height * 4) {
    log::Info("picture cache {} is damaged: made again", path);
    return false;
  }
  if (Checksum(bytes->data() + r.at, bytes->size - r.at) != sum) {
    log::Info("picture cache {} is damaged: made again", path);
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<size_t>(width) * height);
  std::memcpy(out.pixels.data(), bytes->data() + r.at, out.pixels.size() * 4);
  return true;
}

// The field order has to match Read. A failed write is logged and reported, but the picture in
// memory stays usable.
bool Write(const std::string& path, uint64_t key, const Picture& p) {
  const uint64_t sum =
      Checksum(reinterpret_cast<const char*>(p.pixels.data()), p.pixels.size() * 4);
  Writer w;
  w.out.reserve(28 + p.pixels.size() * 4);
  w.out.append(kPictureMagic, sizeof kPictureMagic);
  for (uint64_t v : {key, sum}) {
    w.Number(static_cast<uint32_t>(v));
    w.Number(static_cast<uint32_t>(v >> 32));
  }
  w.Number(static_cast<uint32_t>(p.width));
  w.Number(static_cast<uint32_t>(p.height));
  w.out.append(reinterpret_cast<const char*>(p.pixels.data()), p.pixels.size() * 4);
  std::string why;
  if (files::WriteAllAtomic(path, w.out, &why)) return true;
  log::Warn("picture cache {} not written: {}", path, why);
  return false;
}

}  // namespace picture_cache

std::string ArtStore::CachePath() {
  return picture_cache::PathOf("art-cache.bin");
}

// Covers what the atlas pixels depend on; a new input to MakePicture must be added here or stale
// pages will be loaded. Needs `resolution_` and `sources_` to be set. Tints are left out on
// purpose to match: Place applies them from `sources_`, so a changed tint needs no new atlas.
uint64_t ArtStore::InputsHash(const PresentationContent& content) const {
  std::map<std::string, uint64_t, std::less<>> svgHashes;  // a file shared by sprites: read once
  Hash hash;
  hash.Number(kArtCodeVersion);
  hash.Number(kAtlasSize);
  hash.Number(kPadding);
  hash.Number(kEmojiPointSize);
  // Whole hundredths, so 1.25 goes in as 125.
  hash.Number(static_cast<uint64_t>(resolution_ * 100 + 0.5f));
  FileIdentity(hash, emojiPath_);
  for (const std::string& name : content.SpriteNames()) {
    const Sprite* sprite = content.FindSprite(name);
    auto look = sources_.find(name);
    if (!sprite || look == sources_.end()) continue;
    hash.Text(name);
    hash.Text(look->second.source);
    hash.Number(static_cast<uint64_t>(sprite->size.x + 0.5f));
    hash.Number(static_cast<uint64_t>(sprite->size.y + 0.5f));
    const std::string& source = look->second.source;
    // These have no file of their own: a shape is fully described by its code, and the emoji font
    // was hashed above.
    if (source.rfind("shape:", 0) == 0 || source.rfind("emoji:", 0) == 0) continue;
    const std::string path = (std::filesystem::path(contentDir_) / "art" / source).string();
    if (art_source::IsSvg(source))
      SvgContent(hash, path, svgHashes);
    else
      FileIdentity(hash, path);
  }
  return hash.h;
}

// Restores the pages and places that CacheFile wrote. Everything is checked before the first
// upload, so a refused file leaves the store as it was and Build can go on to draw.
bool ArtStore::LoadCache(const std::string& path, uint64_t key) {
  auto file = ReadWhole(path);
  if (!file) return false;
  const std::string_view bytes = file->view();
  auto refuse = [&](const char* why) {
    log::Info("art cache {} {}: the atlas is made again", path, why);
    return false;
  };
  Reader r{bytes};
  std::string_view magic = r.Bytes(sizeof kCacheMagic);
  if (!r.ok || magic != std::string_view(kCacheMagic, sizeof kCacheMagic))
    return refuse("is not an art cache");
  const uint64_t stored = r.Number() | (static_cast<uint64_t>(r.Number()) << 32);
  const uint64_t sum = r.Number() | (static_cast<uint64_t>(r.Number()) << 32);
  if (!r.ok) return refuse("is cut short");
  if (stored != key) return refuse("was made from other art");
  if (Checksum(bytes.data() + r.at, bytes.size() - r.at) != sum) return refuse("is damaged");
  std::vector<Placement> placed(r.Number());
  if (!r.ok || placed.size() > 100000) return refuse("is damaged");
  for (Placement& p : placed) {
    p.name = std::string(r.Text());
    p.page = r.Number();
    // Braced values are evaluated from left to right, so these four reads follow the order x, y,
    // w, h in the file.
    p.rect = {static_cast<int>(r.Number()), static_cast<int>(r.Number()),
              static_cast<int>(r.Number()), static_cast<int>(r.Number())};
    p.keepAspect = r.Number() != 0;
  }
  const uint32_t pageCount = r.Number();
  if (!r.ok || pageCount > 64) return refuse("is damaged");
  std::vector<std::pair<int, std::string_view>> pages;
  for (uint32_t i = 0; i < pageCount && r.ok; ++i) {
    const uint32_t height = r.Number();
    if (height == 0 || height > kAtlasSize) return refuse("is damaged");
    // The pixels stay views into the mapped file, so `file` has to live until the uploads are
    // done. A page 100 high takes 2048 * 100 * 4 = 819200 bytes.
    pages.emplace_back(static_cast<int>(height),
                       r.Bytes(static_cast<size_t>(kAtlasSize) * height * 4));
  }
  // Bytes left over mean that the layout was misread, even though the checksum agreed.
  if (!r.ok || r.at != bytes.size()) return refuse("is damaged");
  // Each place must lie on an existing page, within that page's own height, and name a known
  // sprite; Place would otherwise add an empty entry to `sources_`.
  for (const Placement& p : placed)
    if (p.page >= pageCount || p.rect.x < 0 || p.rect.y < 0 || p.rect.w <= 0 || p.rect.h <= 0 ||
        p.rect.x + p.rect.w > kAtlasSize || p.rect.y + p.rect.h > pages[p.page].first ||
        !sources_.count(p.name))
      return refuse("is damaged");
  std::vector<SDL_Texture*> textures;
  for (const auto& [height, pixels] : pages)
    textures.push_back(Upload(kAtlasSize, height, pixels.data()));
  for (const Placement& p : placed)
    Place(p.name, textures[p.page], kAtlasSize, pages[p.page].first, p.rect, p.keepAspect);
  return true;
}

void ArtStore::Place(const std::string& name, SDL_Texture* texture, int pageWidth, int pageHeight,
                     const SDL_Rect& r, bool keepAspect) {
  ArtRegion region;
  region.texture = texture;
  // Left, top, right and bottom as fractions of the page: a 256 by 128 picture at (512, 256) on a
  // 2048 by 1024 page gives 0.25, 0.25, 0.375, 0.375. The height must be the page's real one, not
  // kAtlasSize.
  region.uv = {static_cast<float>(r.x) / pageWidth, static_cast<float>(r.y) / pageHeight,
               static_cast<float>(r.x + r.w) / pageWidth,
               static_cast<float>(r.y + r.h) / pageHeight};
  region.pixels = {static_cast<float>(r.w), static_cast<float>(r.h)};
  region.keepAspect = keepAspect;
  // MakePicture turns keepAspect off for shapes alone, so its opposite marks them.
  region.crispShape = !keepAspect;
  const ArtOverride& look = sources_[name];
  region.tint = look.tint;
  region.flatRect = look.source == "shape:rect:flat";
  regions_[name] = region;
}

namespace {

// Shelf packing, tallest first: simple and tight enough for a few hundred small pictures.
// Places first (`placed`, in the order of `items`), then each page's height as it is used, so
// no full-size page is ever in memory.
template <typename Item, typename Placed>
void PackShelves(std::vector<Item>& items, std::vector<Placed>& placed, std::vector<int>& heights) {
  // Reorders the caller's items, so that placed[k] belongs to items[k] afterwards; UploadPages
  // relies on this. With the tallest first, the first picture on a shelf sets its height. The
  // stable sort keeps equal heights in their given order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.picture.height > b.picture.height;
  });
  int x = kPadding, y = kPadding, shelf = 0;
  for (const Item& item : items) {
    const Picture& p = item.picture;
    if (heights.empty()) heights.push_back(0);
    // Two pictures 1000 wide move x from 2 to 1004 and then 2006; a third would end at 3008 with
    // its padding, past 2048, so it starts a new shelf.
    if (x + p.width + kPadding > kAtlasSize) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    // Checked after the shelf change, since that is what moves y down. DrawPictures lets through
    // at most 2044 a side, so a picture fits on a fresh page.
    if (y + p.height + kPadding > kAtlasSize) {
      heights.push_back(0);
      x = y = kPadding;
      shelf = 0;
    }
    const auto page = static_cast<uint32_t>(heights.size() - 1);
    placed.push_back({item.name, page, SDL_Rect{x, y, p.width, p.height}, item.keepAspect});
    // A page is only as high as its content: one shelf of pictures 100 high gives 2 + 100 + 2 =
    // 104.
    heights.back() = std::max(heights.back(), y + p.height + kPadding);
    x += p.width + kPadding;
    shelf = std::max(shelf, p.height);
  }
}

// The cache file: its head (magic, key, checksum of the body), the places and the pages.
template <typename Placed>
std::string CacheFile(uint64_t key, const std::vector<Placed>& placed,
                      const std::vector<int>& heights, std::string& pagesBytes) {
  // The order of the fields has to match LoadCache. The checksum covers all that follows the head.
  // `pagesBytes` is used up and comes back empty.
  Writer body;
  body.Number(static_cast<uint32_t>(placed.size()));
  for (const Placed& p : placed) {
    body.Text(p.name);
    body.Number(p.page);
    for (int v : {p.rect.x, p.rect.y, p.rect.w, p.rect.h})
      body.Number(static_cast<uint32_t>(v));
    body.Number(p.keepAspect ? 1 : 0);
  }
  body.Number(static_cast<uint32_t>(heights.size()));
  body.out += pagesBytes;
  pagesBytes = {};
  const uint64_t sum = Checksum(body.out.data(), body.out.size());
  Writer head;
  head.out.append(kCacheMagic, sizeof kCacheMagic);
  head.Number(static_cast<uint32_t>(key));
  head.Number(static_cast<uint32_t>(key >> 32));
  head.Number(static_cast<uint32_t>(sum));
  head.Number(static_cast<uint32_t>(sum >> 32));
  head.out += body.out;
  body.out = {};
  // `out` is a member of a local object, so a plain return would copy it.
  return std::move(head.out);
}

}  // namespace

void ArtStore::ReadSources(const PresentationContent& content) {
  std::string error;
  auto overrides = LoadArtTable(contentDir_, error);
  if (!overrides) {
    log::Error("{}; sprites are drawn from their table entries", error);
    // An empty table lets the loop below go on with the sprites' own sources.
    overrides.emplace();
  }
  for (const std::string& name : content.SpriteNames()) {
    const Sprite* sprite = content.FindSprite(name);
    if (!sprite) continue;
    ArtOverride look{sprite->source, Color::White()};
    // An override replaces the source and the tint together.
    if (auto o = overrides->find(name); o != overrides->end()) look = o->second;
    sources_[name] = look;
  }
}

std::vector<ArtStore::PackItem> ArtStore::DrawPictures(const PresentationContent& content) {
  struct Job {
    std::string name;
    Vec2 size;
    // Points into `sources_`, whose entries must stay in place until the threads have been joined.
    const std::string* source;
    Picture picture;
    bool keepAspect = true;
    bool made = false;
    std::string why;
  };
  std::vector<Job> jobs;
  for (const std::string& name : content.SpriteNames())
    if (const Sprite* sprite = content.FindSprite(name))
      jobs.push_back({name, sprite->size, &sources_[name].source, {}, true, false, {}});
  // Vector art and shapes take each picture on its own (nothing shared but read-only settings)
  // and are drawn on several threads; emoji glyphs and picture files stay on this one (the font
  // is one object), which then helps with the rest.
  auto onAnyThread = [](const std::string& source) {
    return source.rfind("shape:", 0) == 0 || art_source::IsSvg(source);
  };
  auto make = [this](Job& job) {
    job.made = MakePicture(*job.source, job.size, job.picture, job.keepAspect, job.why);
  };
  std::atomic<size_t> next{0};
  auto drawShared = [&] {
    // The counter gives each index to one thread, so no two threads write the same job. Indexes of
    // emoji and picture files are claimed and passed over here; the loop further down draws them.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
      if (onAnyThread(*jobs[i].source)) make(jobs[i]);
  };
  const size_t shared = static_cast<size_t>(std::count_if(
      jobs.begin(), jobs.end(), [&](const Job& j) { return onAnyThread(*j.source); }));
  // One helper for every 8 shared pictures, at most 7, and one fewer than the processor's threads:
  // 8 threads and 40 pictures give 5, while fewer than 8 pictures give none. The max covers an
  // unknown thread count, reported as 0.
  const unsigned helpers = static_cast<unsigned>(
      std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()) - 1, 7, shared / 8}));
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < helpers; ++i) {
    try {
      threads.emplace_back(drawShared);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones there are (and this one) draw the rest
    }
  }
  for (Job& job : jobs)
    if (!onAnyThread(*job.source)) make(job);
  drawShared();
  // The results may be read only after this, and the helpers use locals of this function by
  // reference.
  for (std::thread& t : threads)
    t.join();
  std::vector<PackItem> items;
  // Goes by job order, not by order of completion, so the atlas does not depend on thread timing.
  for (Job& job : jobs) {
    const std::string& name = job.name;
    if (!job.made) {
      log::Warn("sprite '{}': {}; drawn as a placeholder", name, job.why);
      missing_.push_back(name);
      continue;
    }
    // 2048 less padding on both sides leaves 2044, the largest side PackShelves can place.
    if (job.picture.width > kAtlasSize - 2 * kPadding ||
        job.picture.height > kAtlasSize - 2 * kPadding) {
      log::Warn("sprite '{}': picture larger than an atlas page; drawn as a placeholder", name);
      missing_.push_back(name);
      continue;
    }
    items.push_back({name, std::move(job.picture), job.keepAspect});
  }
  return items;
}

void ArtStore::UploadPages(const std::vector<PackItem>& items, const std::vector<Placement>& placed,
                           const std::vector<int>& heights, bool keep, std::string& pagesBytes) {
  std::vector<SDL_Texture*> textures;
  std::vector<uint32_t> page;
  for (size_t i = 0; i < heights.size(); ++i) {
    // Cleared for each page, so the padding and unused space are transparent and nothing from the
    // previous page shows through.
    page.assign(static_cast<size_t>(kAtlasSize) * heights[i], 0);
    for (size_t k = 0; k < placed.size(); ++k) {
      if (placed[k].page != i) continue;
      const Picture& p = items[k].picture;
      const SDL_Rect& r = placed[k].rect;
      for (int row = 0; row < p.height; ++row)
        std::memcpy(&page[static_cast<size_t>(r.y + row) * kAtlasSize + r.x],
                    &p.pixels[static_cast<size_t>(row) * p.width],
                    static_cast<size_t>(p.width) * 4);
    }
    textures.push_back(Upload(kAtlasSize, heights[i], page.data()));
    // Page height, then pixels: the form in which LoadCache reads them.
    if (keep) {
      Writer w;
      w.Number(static_cast<uint32_t>(heights[i]));
      pagesBytes += w.out;
      pagesBytes.append(reinterpret_cast<const char*>(page.data()), page.size() * 4);
    }
  }
  page = {};
  for (const Placement& p : placed)
    Place(p.name, textures[p.page], kAtlasSize, heights[p.page], p.rect, p.keepAspect);
}

void ArtStore::Build(const PresentationContent& content, float resolution) {
  // Quarter steps, so a window a few pixels larger reuses the cache.
  resolution_ = std::clamp(std::round(resolution * 4) / 4, kMinResolution, kMaxResolution);
  // Has to come before the hash and the drawing, which both read `sources_`; the resolution above
  // is needed by both as well.
  ReadSources(content);
  // Making the pictures (above all the emoji glyphs) is most of the start-up: the packed pages
  // are kept in the data folder, keyed by everything they are made from.
  const std::string cache = CachePath();
  const uint64_t key = InputsHash(content);
  if (!cache.empty() && LoadCache(cache, key)) {
    log::Info("art: {} sprites in {} atlas pages (from {})", regions_.size(), atlases_.size() - 1,
              cache);
    return;
  }
  std::vector<PackItem> items = DrawPictures(content);
  std::vector<Placement> placed;
  std::vector<int> heights;
  PackShelves(items, placed, heights);
  // Only a complete atlas is kept: a picture that failed is tried (and named) again next time.
  const bool keep = !cache.empty() && missing_.empty();
  std::string pagesBytes;
  UploadPages(items, placed, heights, keep, pagesBytes);
  log::Info("art: {} sprites in {} atlas pages{}", regions_.size(), atlases_.size() - 1,
            missing_.empty() ? "" : fmt::format(", {} placeholders", missing_.size()));
  if (!keep) return;
  const std::string file = CacheFile(key, placed, heights, pagesBytes);
  std::string why;
  if (!files::WriteAllAtomic(cache, file, &why))
    log::Warn("art cache {} not written: {}", cache, why);
}

// Gives the placeholder for unknown names and also for sprites whose picture failed, since those
// were not placed.
const ArtRegion& ArtStore::Find(std::string_view spriteName) const {
  auto it = regions_.find(spriteName);
  return it == regions_.end() ? placeholder_ : it->second;
}

// Like ShapeAt, but for a source instead of a sprite name and without a tint of its own. EndFrame
// does not touch these entries, so their textures last as long as the store.
const ArtRegion& ArtStore::FromSource(const std::string& source, Vec2 size) {
  // Asked for every frame by interface shapes: found without building a key string.
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (auto it = bySource_.find(std::tuple<std::string_view, int, int>(source, w, h));
      it != bySource_.end())
    return it->second;
  Picture p;
  bool keep = true;
  std::string why;
  // Starts as the placeholder and is stored even on failure, so a bad source is warned about once
  // for each size.
  ArtRegion region = placeholder_;
  if (MakePicture(source, size, p, keep, why)) {
    region.texture = Upload(p.width, p.height, p.pixels.data());
    region.uv = {};
    region.pixels = {static_cast<float>(p.width), static_cast<float>(p.height)};
    region.keepAspect = keep;
  } else {
    log::Warn("picture '{}': {}", source, why);
  }
  return bySource_.emplace(std::tuple<std::string, int, int>(source, w, h), region).first->second;
}

}  // namespace ks::sdl
