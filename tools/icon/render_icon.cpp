// ks-render-icon: draws the application icon (an SVG) as square PNGs of the sizes asked for,
// at build time, so the installed hicolor theme holds pictures made from the one drawing.
//
//   ks-render-icon icon.svg OUT-FOLDER 16 32 48 ...   writes OUT-FOLDER/NxN.png for each size
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: ks-render-icon ICON.svg OUT-FOLDER SIZE...\n");
    return 2;
  }
  const std::string svg = argv[1];
  const std::string out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 4096) {
      std::fprintf(stderr, "ks-render-icon: '%s' is not a size in pixels\n", argv[i]);
      return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(svg.c_str(), "rb");
    if (!in) {
      std::fprintf(stderr, "ks-render-icon: cannot read %s: %s\n", svg.c_str(), SDL_GetError());
      return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!picture) {
      std::fprintf(stderr, "ks-render-icon: cannot draw %s: %s\n", svg.c_str(), IMG_GetError());
      return 1;
    }
    const std::string path = out + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    const bool saved = IMG_SavePNG(picture, path.c_str()) == 0;
    const bool square = picture->w == size && picture->h == size;
    SDL_FreeSurface(picture);
    if (!saved || !square) {
      std::fprintf(stderr, "ks-render-icon: cannot write %s (%s)\n", path.c_str(),
                   saved ? "the drawing is not square" : IMG_GetError());
      return 1;
    }
  }
  return 0;
}
