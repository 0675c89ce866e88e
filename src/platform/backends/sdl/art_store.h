#pragma once
// The pictures of the sprite table, packed into texture atlases when the game starts.
//
// A sprite's `source` says where its picture comes from:
//   "emoji:🍩" or "emoji:1F469-1F3FD"   a glyph of the Noto Color Emoji font (skin-tone and
//                                       joiner sequences work), fitted inside the sprite size
//   "shape:rounded:0.25"                a rounded rectangle (corner radius as a fraction of the
//                                       short side), drawn at the sprite's pixel size
//   "shape:circle", "shape:ring:0.18"   a circle (a capsule when not square); a ring of that
//                                       thickness; "shape:rect"; add ":flat" for no shading
//   "donut.png"                         an image file under the content folder's art/
//   "kitchen/fryer.svg"                 vector art under art/ (nanosvg, inside SDL2_image),
//                                       rasterised at the sprite's size times the window's
//                                       resolution scale, fitted inside the sprite
// Shapes are white so the renderer's colour tints them. A picture that cannot be made is
// drawn as a grey placeholder and named once in the log.
//
// content/art.json gives the look of sprites whose table entry names a picture file the game
// does not ship, and a tint that multiplies the renderer's colour:
//   {"art": [{"sprite": "Coin", "emoji": "1FA99"},
//            {"sprite": "Plate", "shape": "circle", "tint": "#FFF6EC"}]}
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/backends/sdl/painter.h"
#include "platform/presentation/art_source.h"
#include "platform/presentation/art_table.h"
#include "platform/presentation/presentation_content.h"

typedef struct _TTF_Font TTF_Font;

namespace ks::sdl {

/// Where one picture sits in the atlases.
struct ArtRegion {
  SDL_Texture* texture = nullptr;
  UvRect uv;
  Vec2 pixels{0, 0};        ///< size of the picture in the atlas
  bool keepAspect = false;  ///< emoji and images are fitted inside the sprite, shapes fill it
  bool crispShape = false;  ///< a shape: interface images draw it again at their own size
  Color tint = Color::White();
  bool flatRect = false;  ///< "shape:rect:flat": the same as a plain colour fill
};

/// A CPU picture before packing: RGBA8888, straight alpha.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  ///< SDL_PIXELFORMAT_RGBA32 order in memory
};

/// Pictures kept between runs in the data folder (its data/ part): each file carries a key made
/// from everything the picture is made of and a checksum, and is read back only when both
/// match; anything else is made again and written over it (atomically).
namespace picture_cache {
/// The file of that name in the cache folder ("" without a data folder: nothing is kept).
std::string PathOf(std::string_view name);
/// A key from texts and from files' identities (path, size, modification time).
uint64_t Key(std::initializer_list<std::string_view> texts,
             std::initializer_list<std::string> files = {});
bool Read(const std::string& path, uint64_t key, Picture& out);
bool Write(const std::string& path, uint64_t key, const Picture& picture);
}  // namespace picture_cache

/// Rasterises the SVG file at `path` to fit inside width x height pixels (keeping its aspect);
/// with `cover`, to exactly that size, scaled to cover it and cropped about the centre. False
/// with the reason in `why` when the file is missing, bad or too large.
bool RasteriseSvg(const std::string& path, int width, int height, Picture& out, std::string& why,
                  bool cover = false);

/// Draws a shape source (without "shape:") at this size; false when it is not a shape text.
bool MakeShape(std::string_view code, int width, int height, Picture& out);

using art_source::EmojiText;

/// The first existing font file of these names in the usual font folders (or "").
std::string FindFontFile(std::initializer_list<const char*> names,
                         const std::string& contentDir = {});

class ArtStore {
 public:
  ArtStore(SDL_Renderer* renderer, std::string contentDir);
  ~ArtStore();
  ArtStore(const ArtStore&) = delete;
  ArtStore& operator=(const ArtStore&) = delete;

  /// Makes the picture of every sprite of the table and packs them into atlases. The packed
  /// atlas is kept in the data folder ("art-cache.bin" under its data/) and read back next time
  /// when nothing it was made from changed (sprite and art tables, picture files, the emoji
  /// font, this code); a damaged or stale one is made again and replaced.
  /// `resolution` scales vector art (the view's pixels per world unit over the sprites' 100,
  /// so a picture has about as many pixels as it covers on screen); it is held between 0.5
  /// and 4 in quarter steps.
  void Build(const PresentationContent& content, float resolution = 1);
  float resolution() const { return resolution_; }
  /// Where the atlas is kept ("" without a data folder: it is made every time).
  static std::string CachePath();
  /// The picture of a sprite (a placeholder when it could not be made).
  const ArtRegion& Find(std::string_view spriteName) const;
  /// A picture for a source outside the table (an emoji in a tool, for example), made once.
  const ArtRegion& FromSource(const std::string& source, Vec2 size);
  /// A shape sprite drawn at `size` whole pixels (made once per size, so a copy of it is never
  /// scaled), with the sprite's tint and flat flag. Sizes not drawn for a while are let go
  /// (EndFrame), so a panel that grows in leaves no picture of every size it passed through.
  const ArtRegion& ShapeAt(std::string_view spriteName, Vec2 size);
  /// After each frame drawn: lets go of the shapes no frame drew in the last `frames` frames.
  void EndFrame(int frames = 120);
  /// The source a sprite is drawn from (after art.json), or "".
  std::string SourceOf(std::string_view spriteName) const;

  size_t AtlasCount() const { return atlases_.size(); }
  bool HasEmojiFont() const { return !emojiPath_.empty(); }
  /// Names of sprites whose picture could not be made.
  const std::vector<std::string>& Missing() const { return missing_; }

 private:
  bool MakePicture(const std::string& source, Vec2 size, Picture& out, bool& keepAspect,
                   std::string& why);
  SDL_Texture* Upload(int width, int height, const void* pixels);
  uint64_t InputsHash(const PresentationContent& content) const;
  bool LoadCache(const std::string& path, uint64_t key);
  void Place(const std::string& name, SDL_Texture* texture, int pageWidth, int pageHeight,
             const SDL_Rect& r, bool keepAspect);
  /// A picture made for the atlas, before packing, and its place in the atlas pages.
  struct PackItem;
  struct Placement;
  /// Each sprite's source and tint: its table entry, or art.json's line for it.
  void ReadSources(const PresentationContent& content);
  /// Every sprite's picture (several threads for vector art and shapes); those that cannot be
  /// made are named in `missing_`.
  std::vector<PackItem> DrawPictures(const PresentationContent& content);
  /// Uploads each atlas page and places every picture on it; with `keep`, the pages' bytes as
  /// the cache file keeps them go into `pagesBytes`.
  void UploadPages(const std::vector<PackItem>& items, const std::vector<Placement>& placed,
                   const std::vector<int>& heights, bool keep, std::string& pagesBytes);

  SDL_Renderer* renderer_;
  std::string contentDir_;
  std::string emojiPath_;
  TTF_Font* emoji_ = nullptr;
  bool emojiTried_ = false;
  float resolution_ = 1;
  std::vector<SDL_Texture*> atlases_;
  std::map<std::string, ArtRegion, std::less<>> regions_;
  std::map<std::string, ArtOverride, std::less<>> sources_;  // sprite -> source and tint
  std::map<std::tuple<std::string, int, int>, ArtRegion, std::less<>> bySource_;  // source, size
  struct SizedShape {
    ArtRegion region;
    int64_t lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, int>, SizedShape, std::less<>> shapes_;  // source, size
  int64_t frame_ = 0;
  std::vector<std::string> missing_;
  ArtRegion placeholder_;
};

}  // namespace ks::sdl
