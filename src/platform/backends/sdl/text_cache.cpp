/*
 * Renders strings to textures with SDL_ttf and keeps them, so a text that stays the same is
 * rasterised once. A lookup goes from the image map to the font map and opens a font file only
 * when both miss. Each hit stamps its entry with the frame counter, which EndFrame advances before
 * it drops entries left unused too long.
 */
#include "platform/backends/sdl/text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/backends/sdl/art_store.h"
#include "platform/base/log.h"

namespace ks::sdl {

TextCache::TextCache(SDL_Renderer* renderer, const std::string& contentDir) : renderer_(renderer) {
  if (!TTF_WasInit()) TTF_Init();
  regularPath_ = FindFontFile({"DejaVuSans.ttf"}, contentDir);
  boldPath_ = FindFontFile({"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}, contentDir);
  if (regularPath_.empty())
    log::Warn("text font not found (package fonts-dejavu-core): texts are not drawn");
}

// Must run while the renderer still exists and before TTF_Quit, since it frees textures and fonts.
TextCache::~TextCache() {
  for (auto& [key, entry] : images_)
    if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& path = bold ? boldPath_ : regularPath_;
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A null font is stored too, so a file that failed to open is not tried again.
  return fonts_[key] = font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

const TextImage& TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                Align align) {
  if (text.empty()) return empty_;
  // Found without copying the text: a steady counter costs no allocation a frame.
  const std::tuple<std::string_view, int, bool, int, int> probe{
      text, pixelSize, bold, std::max(wrapWidth, 0), static_cast<int>(align)};
  if (auto it = images_.find(probe); it != images_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  Entry entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(pixelSize, bold)) {
    // Drawn white because the texture's colour mod multiplies it: one image serves any tint.
    SDL_Color white{255, 255, 255, 255};
    // Alignment is state of the font, which texts of other alignments share, so it is set before
    // each render.
    TTF_SetFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap width of 0 breaks only at newlines.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                    static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (s) {
      entry.image.texture = SDL_CreateTextureFromSurface(renderer_, s);
      entry.image.width = s->w;
      entry.image.height = s->h;
      SDL_FreeSurface(s);
      if (entry.image.texture) {
        SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.image.texture, SDL_ScaleModeLinear);
      }
    }
  }
  // Failures are kept as well, with a null texture that callers must check for.
  Key key{text, pixelSize, bold, std::max(wrapWidth, 0), static_cast<int>(align)};
  return images_.emplace(std::move(key), entry).first->second.image;
}

void TextCache::EndFrame(int frames) {
  ++frame_;
  for (auto it = images_.begin(); it != images_.end();) {
    // With `frames` 2, an entry last used in frame 5 goes when the counter reaches 8.
    if (frame_ - it->second.lastUsed > frames) {
      if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ks::sdl
