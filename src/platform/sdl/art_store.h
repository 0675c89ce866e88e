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
#include <vector>

#include "platform/art_source.h"
#include "platform/art_table.h"
#include "platform/presentation_content.h"
#include "platform/sdl/painter.h"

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

/// Draws a shape source (without "shape:") at this size; false when it is not a shape spec.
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

  /// Makes the picture of every sprite of the table and packs them into atlases.
  void Build(const PresentationContent& content);
  /// The picture of a sprite (a placeholder when it could not be made).
  const ArtRegion& Find(std::string_view spriteName) const;
  /// A picture for a source outside the table (an emoji in a tool, for example), made once.
  const ArtRegion& FromSource(const std::string& source, Vec2 size);
  /// A shape sprite drawn at `size` pixels (made once per size), with the sprite's tint.
  const ArtRegion& ShapeAt(std::string_view spriteName, Vec2 size);
  /// The source a sprite is drawn from (after art.json), or "".
  std::string SourceOf(std::string_view spriteName) const;

  size_t AtlasCount() const { return atlases_.size(); }
  bool HasEmojiFont() const { return emoji_ != nullptr; }
  /// Names of sprites whose picture could not be made.
  const std::vector<std::string>& Missing() const { return missing_; }

 private:
  bool MakePicture(const std::string& source, Vec2 size, Picture& out, bool& keepAspect,
                   std::string& why);
  SDL_Texture* Upload(const Picture& p);

  SDL_Renderer* renderer_;
  std::string contentDir_;
  TTF_Font* emoji_ = nullptr;
  std::vector<SDL_Texture*> atlases_;
  std::map<std::string, ArtRegion, std::less<>> regions_;
  std::map<std::string, ArtOverride, std::less<>> sources_;  // sprite -> source and tint
  std::map<std::string, ArtRegion, std::less<>> bySource_;
  std::vector<std::string> missing_;
  ArtRegion placeholder_;
};

}  // namespace ks::sdl
