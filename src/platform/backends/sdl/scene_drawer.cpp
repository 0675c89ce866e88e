#include "platform/backends/sdl/scene_drawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/core/world.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"

namespace ks::sdl {

namespace {

// The map from a picture's own units (u right, v up, 0..1) to the screen, recovered from the
// item's vertices (they are an affine image of the picture's square).
struct Affine {
  Vec2 origin, du, dv;
  bool valid = false;
  Vec2 At(Vec2 uv) const { return origin + du * uv.x + dv * uv.y; }
};

Affine AffineOf(const std::vector<DrawVertex>& v) {
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      for (size_t k = j + 1; k < v.size(); ++k) {
        Vec2 a = v[i].uv, b = v[j].uv, c = v[k].uv;
        float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(det) < 1e-6f) continue;
        // Solve P(uv) = O + U*u + V*v from the three points.
        Vec2 pb = v[j].position - v[i].position, pc = v[k].position - v[i].position;
        float bu = b.x - a.x, bv = b.y - a.y, cu = c.x - a.x, cv = c.y - a.y;
        Vec2 U = (pb * cv - pc * bv) * (1 / det);
        Vec2 V = (pc * bu - pb * cu) * (1 / det);
        Vec2 O = v[i].position - U * a.x - V * a.y;
        return {O, U, V, true};
      }
  return {};
}

float Luminance(Color c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer),
      contentDir_(std::move(contentDir)),
      painter_(renderer),
      art_(renderer, contentDir_),
      text_(renderer, contentDir_) {}

SceneDrawer::~SceneDrawer() {
  if (backdropTexture_) SDL_DestroyTexture(backdropTexture_);
  if (svgTexture_) SDL_DestroyTexture(svgTexture_);
}

bool SceneDrawer::PaintBackdropCached(const Backdrop& backdrop, const std::string& scene,
                                      Vec2 viewSize) {
  const int w = static_cast<int>(viewSize.x), h = static_cast<int>(viewSize.y);
  if (w <= 0 || h <= 0) return true;
  if (backdropTexture_ && backdropDrawn_ == &backdrop && backdropSize_ == viewSize) {
    SDL_RenderCopy(renderer_, backdropTexture_, nullptr, nullptr);
    return true;
  }
  if (backdropTexture_) SDL_DestroyTexture(backdropTexture_);
  backdropTexture_ = nullptr;
  // Painting a kitchen's backdrop takes longer than the rest of the first frame: the picture
  // is kept in the data folder, keyed by the backdrop table, the scene and the view's size.
  std::string safe;
  for (char c : scene)
    safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  const std::string cache = picture_cache::PathOf("backdrop-" + safe + ".bin");
  // Vector art is keyed by its text (its content), the table by its identity.
  std::string svgText;
  if (!backdrop.svg.empty())
    svgText = files::ReadAll(SvgPath(backdrop)).value_or(std::string("(unreadable)"));
  const uint64_t key = picture_cache::Key(
      {"backdrop", scene, std::to_string(w) + "x" + std::to_string(h), backdrop.svg, svgText},
      {(std::filesystem::path(contentDir_) / BackdropTable::kFile).string()});
  Picture picture;
  if (!cache.empty() && picture_cache::Read(cache, key, picture) && picture.width == w &&
      picture.height == h) {
    backdropTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (backdropTexture_) {
      SDL_UpdateTexture(backdropTexture_, nullptr, picture.pixels.data(), w * 4);
      SDL_SetTextureBlendMode(backdropTexture_, SDL_BLENDMODE_NONE);
      backdropDrawn_ = &backdrop;
      backdropSize_ = viewSize;
      SDL_RenderCopy(renderer_, backdropTexture_, nullptr, nullptr);
      return true;
    }
  }
  backdropTexture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  if (!backdropTexture_ || SDL_SetRenderTarget(renderer_, backdropTexture_) != 0) {
    // No render targets here: it is painted every frame over the clear.
    if (backdropTexture_) SDL_DestroyTexture(backdropTexture_);
    backdropTexture_ = nullptr;
    return false;
  }
  // Opaque everywhere (painted over black): copied without blending.
  SDL_SetTextureBlendMode(backdropTexture_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  PaintSvgBackdrop(backdrop, w, h);
  PaintBackdrop(painter_, backdrop, viewSize);
  if (!cache.empty()) {
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture.pixels.data(),
                             w * 4) == 0)
      picture_cache::Write(cache, key, picture);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, &viewport);
  // The vector art is in the kept picture now: its own texture is needed no more.
  if (svgTexture_) SDL_DestroyTexture(svgTexture_);
  svgTexture_ = nullptr;
  svgDrawn_ = nullptr;
  backdropDrawn_ = &backdrop;
  backdropSize_ = viewSize;
  SDL_RenderCopy(renderer_, backdropTexture_, nullptr, nullptr);
  return true;
}

std::string SceneDrawer::SvgPath(const Backdrop& backdrop) const {
  return (std::filesystem::path(contentDir_) / "art" / backdrop.svg).string();
}

void SceneDrawer::PaintSvgBackdrop(const Backdrop& backdrop, int w, int h) {
  if (backdrop.svg.empty() || w <= 0 || h <= 0) return;
  if (!svgTexture_ || svgDrawn_ != &backdrop || svgSize_ != Vec2{float(w), float(h)}) {
    if (svgTexture_) SDL_DestroyTexture(svgTexture_);
    svgTexture_ = nullptr;
    svgDrawn_ = &backdrop;
    svgSize_ = {static_cast<float>(w), static_cast<float>(h)};
    Picture picture;
    std::string why;
    if (!RasteriseSvg(SvgPath(backdrop), w, h, picture, why, /*cover=*/true)) {
      log::Warn("backdrop '{}': {}; painted without it", backdrop.scene, why);
      return;
    }
    svgTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!svgTexture_) return;
    SDL_UpdateTexture(svgTexture_, nullptr, picture.pixels.data(), w * 4);
    SDL_SetTextureBlendMode(svgTexture_, SDL_BLENDMODE_BLEND);
  }
  if (svgTexture_) SDL_RenderCopy(renderer_, svgTexture_, nullptr, nullptr);
}

void SceneDrawer::Prepare(const PresentationContent& content, Vec2 viewSize) {
  // Sprites are sized at 100 pixels a world unit and the kitchens' camera shows ten units from
  // top to bottom: vector art is drawn at the pixels it covers in a view of this height.
  art_.Build(content, viewSize.y / (100 * kViewUnitsTall));
  std::string error;
  if (auto table = BackdropTable::Load(contentDir_, error))
    backdrops_ = std::move(*table);
  else
    log::Error("{}", error);
}

void SceneDrawer::Draw(World& world, Vec2 viewSize) {
  stats_ = {};
  drawnTexts_.clear();
  DrawList& list = list_;
  BuildDrawList(world, list);
  // The backdrop's picture covers the whole view; without one the view is cleared (opaque:
  // nothing shows through, so no blending).
  const Backdrop* backdrop = backdrops_.For(world.ActiveSceneName());
  if (!backdrop || !PaintBackdropCached(*backdrop, world.ActiveSceneName(), viewSize)) {
    SDL_Color c = ToSdl(list.world.empty() && list.ui.empty() ? Color{0.98f, 0.91f, 0.82f, 1}
                                                              : list.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (backdrop) {
      PaintSvgBackdrop(*backdrop, static_cast<int>(viewSize.x), static_cast<int>(viewSize.y));
      PaintBackdrop(painter_, *backdrop, viewSize);
    }
  }
  bool clipped = false;
  for (const auto* items : {&list.world, &list.ui})
    for (const DrawItem& item : *items) {
      if (item.clip) {
        Rect r = FlipY(*item.clip, viewSize.y);
        SDL_Rect clip{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                      static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
        SDL_RenderSetClipRect(renderer_, &clip);
        clipped = true;
      } else if (clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clipped = false;
      }
      if (item.kind == DrawItem::Kind::Text)
        DrawText(item, viewSize);
      else
        DrawPicture(item, viewSize);
    }
  if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
  text_.EndFrame();
  art_.EndFrame();
}

void SceneDrawer::DrawPicture(const DrawItem& item, Vec2 viewSize) {
  if (item.vertices.size() < 3) return;
  const ArtRegion* art = nullptr;
  Affine map = AffineOf(item.vertices);
  if (!item.sprite.empty()) {
    art = &art_.Find(item.sprite);
    if (item.kind == DrawItem::Kind::Image && art->crispShape && map.valid) {
      // Interface panels and bars are drawn at their size on the screen so corners stay round,
      // and so their copy is never scaled (a scaled copy costs ten times a plain one).
      art = &art_.ShapeAt(item.sprite, {map.du.Length(), map.dv.Length()});
    }
  }
  bool fit = art && art->keepAspect;
  if (!fit && art && item.kind == DrawItem::Kind::Image) fit = item.preserveAspect;
  float du = 1, dv = 1;
  if (fit && map.valid && art->pixels.x > 0 && art->pixels.y > 0) {
    float qw = map.du.Length(), qh = map.dv.Length();
    float ra = art->pixels.x / art->pixels.y, qa = qh > 0 ? qw / qh : 1;
    if (ra > qa)
      dv = qa / ra;
    else
      du = ra / qa;
  }
  switch (item.kind) {
    case DrawItem::Kind::Sprite:
      ++stats_.sprites;
      break;
    case DrawItem::Kind::Particle:
      ++stats_.particles;
      break;
    default:
      ++stats_.images;
      break;
  }
  // A picture that is not turned (most sprites, panels and bars, and horizontal or vertical
  // fills) is a plain copy of its part of the atlas: far cheaper than textured triangles on the
  // software renderer, which cuts large ones into many small ones.
  const bool upright = map.valid && item.vertices.size() == 4 && std::fabs(map.du.y) < 1e-3f &&
                       std::fabs(map.dv.x) < 1e-3f;
  if (upright) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    float u0 = x0, v0 = x0, u1 = -x0, v1 = -x0;
    for (const DrawVertex& v : item.vertices) {
      Vec2 p = v.position;
      if (fit) p = map.At({0.5f + (v.uv.x - 0.5f) * du, 0.5f + (v.uv.y - 0.5f) * dv});
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
      u0 = std::min(u0, v.uv.x);
      u1 = std::max(u1, v.uv.x);
      v0 = std::min(v0, v.uv.y);
      v1 = std::max(v1, v.uv.y);
    }
    // Edges on whole pixels: two pictures that meet at an edge (a dimming built of panels
    // around a hole) meet without a seam, whichever way the renderer rounds.
    x0 = std::round(x0), x1 = std::round(x1), y0 = std::round(y0), y1 = std::round(y1);
    const Rect screen{x0, viewSize.y - y1, x1 - x0, y1 - y0};
    if (!art || !art->texture || (art->flatRect && !fit)) {
      // A flat colour (the kitchens' blocks, dimmers, bars) is a plain fill.
      painter_.FillRect(screen, art ? Mul(item.color, art->tint) : item.color);
      return;
    }
    const UvRect& a = art->uv;
    const UvRect part{a.u0 + u0 * (a.u1 - a.u0), a.v1 - v1 * (a.v1 - a.v0),
                      a.u0 + u1 * (a.u1 - a.u0), a.v1 - v0 * (a.v1 - a.v0)};
    painter_.Copy(art->texture, part, screen, Mul(item.color, art->tint), map.du.x < 0,
                  map.dv.y < 0);
    return;
  }
  UvRect uv = art ? art->uv : UvRect{};
  positions_.clear();
  texcoords_.clear();
  for (const DrawVertex& v : item.vertices) {
    Vec2 p = v.position;
    if (fit && map.valid) p = map.At({0.5f + (v.uv.x - 0.5f) * du, 0.5f + (v.uv.y - 0.5f) * dv});
    positions_.push_back({p.x, viewSize.y - p.y});
    texcoords_.push_back({uv.u0 + v.uv.x * (uv.u1 - uv.u0), uv.v1 - v.uv.y * (uv.v1 - uv.v0)});
  }
  Color color = art ? Mul(item.color, art->tint) : item.color;
  painter_.Fan(art ? art->texture : nullptr, positions_, texcoords_, color);
}

void SceneDrawer::DrawText(const DrawItem& item, Vec2 viewSize) {
  std::string& joined = joined_;  // kept between frames: no allocation for a steady text
  joined.clear();
  for (size_t i = 0; i < item.lines.size(); ++i) {
    if (i) joined += '\n';
    joined += item.lines[i];
  }
  if (joined.empty()) return;
  Rect box = FlipY(item.box, viewSize.y);
  int px = std::max(4, static_cast<int>(std::lround(item.fontSizePixels)));
  bool bold =
      item.font.find("Bold") != std::string::npos || item.font.find("bold") != std::string::npos;
  int column = static_cast<int>(item.alignment) % 3, row = static_cast<int>(item.alignment) / 3;
  const int wrap = std::max(0, static_cast<int>(box.width));
  const TextCache::Align align = static_cast<TextCache::Align>(column);
  if (item.fontGrowth > 1.001f) {
    // The player's larger text: as large as asked where the box has room, smaller where it has
    // not, and never below the size the screen was laid out for.
    const int base = px;
    for (int grown = static_cast<int>(std::lround(static_cast<float>(base) * item.fontGrowth));
         grown > base;
         grown = std::max(base, static_cast<int>(static_cast<float>(grown) * 0.93f))) {
      const TextImage& trial = text_.Get(joined, grown, bold, wrap, align);
      if (static_cast<float>(trial.width) <= box.width + 1 &&
          static_cast<float>(trial.height) <= box.height + 1) {
        px = grown;
        break;
      }
      if (grown == base + 1) break;
    }
  }
  const TextImage& img = text_.Get(joined, px, bold, wrap, align);
  if (!img.texture) return;
  float x =
      box.x + (box.width - static_cast<float>(img.width)) * (static_cast<float>(column) * 0.5f);
  float y =
      box.y + (box.height - static_cast<float>(img.height)) * (static_cast<float>(row) * 0.5f);
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(img.width),
                static_cast<float>(img.height)};
  const Color tint = item.color;
  if (Luminance(tint) > 0.6f && tint.a > 0.5f) {
    // Light text gets a soft dark drop so it reads on any panel.
    SDL_FRect under = dst;
    under.y += std::max(1.0f, static_cast<float>(px) / 14.0f);
    SDL_SetTextureColorMod(img.texture, 60, 30, 15);
    SDL_SetTextureAlphaMod(img.texture, static_cast<Uint8>(tint.a * 120));
    SDL_RenderCopyF(renderer_, img.texture, nullptr, &under);
  }
  SDL_Color c = ToSdl(tint);
  SDL_SetTextureColorMod(img.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(img.texture, c.a);
  SDL_RenderCopyF(renderer_, img.texture, nullptr, &dst);
  ++stats_.texts;
  drawnTexts_.push_back({item.object, box, Rect{dst.x, dst.y, dst.w, dst.h}, px});
}

}  // namespace ks::sdl
