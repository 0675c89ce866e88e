#pragma once
// Text through SDL2_ttf with DejaVu Sans. Each distinct (text, size, weight, wrap width) is
// rendered once in white and kept as a texture; the colour is applied when drawing, so a
// counter that changes colour does not render again. Textures unused for a while are freed.
#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace ks::sdl {

struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, const std::string& contentDir);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool HasFont() const { return !regularPath_.empty(); }
  /// How the lines of a wrapped text line up with each other.
  enum class Align { Left = 0, Center = 1, Right = 2 };
  /// The picture of `text` at `pixelSize`; wrapped at `wrapWidth` pixels when above 0 (lines
  /// always break at "\n"). An empty image for empty text or when no font is found.
  const TextImage& Get(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0,
                       Align align = Align::Left);
  /// Line height of the font at this size.
  int LineHeight(int pixelSize, bool bold);
  /// Frees pictures unused for `frames` frames; call once a frame.
  void EndFrame(int frames = 300);
  size_t CachedCount() const { return images_.size(); }

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  using Key = std::tuple<std::string, int, bool, int, int>;
  struct Entry {
    TextImage image;
    int64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::string regularPath_, boldPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<Key, Entry, std::less<>> images_;
  int64_t frame_ = 0;
  TextImage empty_;
};

}  // namespace ks::sdl
