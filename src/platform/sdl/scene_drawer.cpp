/*
 * Draws one frame of a world through the SDL renderer, from back to front: clear colour, backdrop,
 * world sprites and particles, then interface graphics. Prepare is meant to run before the first
 * Draw, since it builds the pictures and loads the backdrops that drawing looks up. World objects
 * are gathered into one list and sorted, while canvas graphics arrive already ordered from the
 * EventSystem. World and interface positions have y pointing up and are flipped against the view
 * height before they reach the painter. The counters in stats_ restart with each Draw.
 */
#include "platform/sdl/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/presentation_content.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace ks::sdl {

namespace {

// The part of a quad a picture of `pixels` fills when it keeps its aspect, centred.
Quad Fitted(const Quad& q, Vec2 pixels) {
  // Measuring the edges themselves, not a bounding box, keeps the result right for rotated quads.
  float qw = (q.corner[1] - q.corner[0]).Length(), qh = (q.corner[3] - q.corner[0]).Length();
  if (qw <= 0 || qh <= 0 || pixels.x <= 0 || pixels.y <= 0) return q;
  float ra = pixels.x / pixels.y, qa = qw / qh;
  float du = 1, dv = 1;
  // The longer direction of the picture fills the quad and the other shrinks. A 200 by 100 picture
  // in a square quad has ra 2 and qa 1, so dv is 0.5 and v runs from 0.25 to 0.75.
  if (ra > qa)
    dv = qa / ra;
  else
    du = ra / qa;
  float u0 = 0.5f - du / 2, u1 = 0.5f + du / 2, v0 = 0.5f - dv / 2, v1 = 0.5f + dv / 2;
  return {{q.At(u0, v0), q.At(u1, v0), q.At(u1, v1), q.At(u0, v1)}};
}

float Luminance(Color c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test. A
// null sprite counts as no shape.
bool IsShape(const Sprite* s) {
  return s && s->source.rfind("shape:", 0) == 0;
}

}  // namespace

// The parameter is moved from, so art_ and text_ read the member instead. That needs contentDir_
// to be declared before them in the class, because members are initialised in declaration order.
SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer),
      contentDir_(std::move(contentDir)),
      painter_(renderer),
      art_(renderer, contentDir_),
      text_(renderer, contentDir_) {}

void SceneDrawer::Prepare(const PresentationContent& content) {
  art_.Build(content);
  std::string error;
  // On failure the error is logged and the backdrops held so far stay in use. A missing file is no
  // failure and installs an empty table.
  if (auto table = BackdropTable::Load(contentDir_, error))
    backdrops_ = std::move(*table);
  else
    log::Error("{}", error);
}

void SceneDrawer::Draw(World& world, Vec2 viewSize) {
  stats_ = {};
  Camera* camera = Camera::Main(world);
  // Without a main camera the world sprites are skipped, but this fallback colour, the backdrop
  // and the canvases are still drawn.
  Color clear = camera ? camera->backgroundColor : Color{0.98f, 0.91f, 0.82f, 1};
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(renderer_, nullptr);
  if (const Backdrop* b = backdrops_.For(world.ActiveSceneName()))
    PaintBackdrop(painter_, *b, viewSize);
  DrawWorldSprites(world, viewSize);
  DrawCanvases(world, viewSize);
  text_.EndFrame();
}

void SceneDrawer::DrawWorldSprites(World& world, Vec2 viewSize) {
  Camera* camera = Camera::Main(world);
  if (!camera) return;
  const PresentationContent& content = PresentationContent::Of(world);
  // A lookup may give a negative index for an unknown layer name. Such names fall back to
  // "Default", and to layer 0 if that is unknown too.
  const int defaultLayer = std::max(0, content.SortingLayerIndex("Default"));
  auto layerOf = [&](const std::string& name) {
    int i = content.SortingLayerIndex(name);
    return i < 0 ? defaultLayer : i;
  };
  struct Item {
    int layer, order;
    float depth;
    size_t sequence;
    SpriteRenderer* sprite;
    ParticleSystem* particles;
  };
  std::vector<Item> items;
  const float cameraZ = camera->transform().position().z;
  size_t seq = 0;
  for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>()) {
    if (r->sprite.empty() || r->color.a <= 0) continue;
    items.push_back({r->SortingLayerIndex(), r->sortingOrder, r->transform().position().z - cameraZ,
                     seq++, r, nullptr});
  }
  for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>()) {
    if (p->particles().empty()) continue;
    items.push_back({layerOf(p->sortingLayerName.name), p->sortingOrder,
                     p->transform().position().z - cameraZ, seq++, nullptr, p});
  }
  // Layer decides first, then order, then distance. The sequence number settles full ties in the
  // order of gathering, so sprites come before particle systems and equal items don't swap places
  // between comparisons.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.sequence < b.sequence;
  });
  auto toView = [&](Vec3 w) {
    Vec3 s = camera->WorldToScreenPoint(w);
    return Vec2{s.x, viewSize.y - s.y};
  };
  for (const Item& item : items) {
    if (SpriteRenderer* r = item.sprite) {
      const Sprite* s = r->GetSprite();
      const ArtRegion& art = art_.Find(r->sprite.name);
      Vec2 size = s ? s->worldSize() : Vec2{1, 1};
      Vec2 pivot = s ? s->pivot : Vec2{0.5f, 0.5f};
      const Transform& t = r->transform();
      // Places the rectangle so that the pivot lies at the local origin. A size of 2 by 1 with
      // pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 1; the transform then adds position,
      // rotation and scale.
      float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
      float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
      Quad q{{toView(t.TransformPoint({x0, y0, 0})), toView(t.TransformPoint({x1, y0, 0})),
              toView(t.TransformPoint({x1, y1, 0})), toView(t.TransformPoint({x0, y1, 0}))}};
      if (art.keepAspect) q = Fitted(q, art.pixels);
      painter_.Image(art.texture, art.uv, q, r->color, r->flipX, r->flipY);
      ++stats_.sprites;
    } else if (ParticleSystem* p = item.particles) {
      const EmitterDef* def = p->Definition();
      const ArtRegion& art = art_.Find(def ? def->sprite : std::string());
      for (const Particle& particle : p->particles()) {
        float half = p->SizeOf(particle) / 2;
        Vec3 at = particle.position;
        // The corners are offset along the world axes, so a particle's square is not turned by its
        // emitter's rotation.
        Quad q{{toView(at + Vec3{-half, -half, 0}), toView(at + Vec3{half, -half, 0}),
                toView(at + Vec3{half, half, 0}), toView(at + Vec3{-half, half, 0})}};
        if (art.keepAspect) q = Fitted(q, art.pixels);
        painter_.Image(art.texture, art.uv, q, p->ColorOf(particle), false, false);
        ++stats_.particles;
      }
    }
  }
}

void SceneDrawer::DrawCanvases(World& world, Vec2 viewSize) {
  const PresentationContent& content = PresentationContent::Of(world);
  // The clip rectangle stays set in the renderer between draws, so this flag records that it must
  // be lifted for the next unclipped graphic or after the loop.
  bool clipped = false;
  auto flip = [&](Vec3 p) { return Vec2{p.x, viewSize.y - p.y}; };
  for (const auto& drawn : EventSystem::Of(world).GraphicsInDrawOrder()) {
    if (drawn.clip) {
      Rect r = FlipY(*drawn.clip, viewSize.y);
      SDL_Rect clip{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                    static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
      SDL_RenderSetClipRect(renderer_, &clip);
      clipped = true;
    } else if (clipped) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      clipped = false;
    }
    Graphic* g = drawn.graphic;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    Color tint = g->DrawColor();
    if (tint.a <= 0) continue;
    if (auto* image = dynamic_cast<Image*>(g)) {
      auto corners = rt->WorldCorners();
      Quad q{{flip(corners[0]), flip(corners[1]), flip(corners[2]), flip(corners[3])}};
      const Sprite* s = image->sprite.empty() ? nullptr : content.FindSprite(image->sprite.name);
      const ArtRegion* art = nullptr;
      if (IsShape(s)) {
        // Panels and bars are drawn at their size on the screen so corners stay round.
        Rect box = rt->ScreenRect();
        // Sides are rounded to steps of 4 and held within 4..1024, so 201 becomes 200. A bar that
        // changes length thus asks art_ for far fewer distinct pictures; the chosen one is
        // stretched over the exact quad.
        auto bucket = [](float v) { return std::clamp(std::round(v / 4) * 4, 4.0f, 1024.0f); };
        art = &art_.FromSource(s->source, {bucket(box.width), bucket(box.height)});
      } else if (!image->sprite.empty()) {
        art = &art_.Find(image->sprite.name);
      }
      if (art && (art->keepAspect || image->preserveAspect)) q = Fitted(q, art->pixels);
      std::vector<Vec2> polygon = image->FillPolygon();
      if (art)
        painter_.ImagePolygon(art->texture, art->uv, q, tint, false, false, polygon);
      else
        painter_.ImagePolygon(nullptr, {}, q, tint, false, false, polygon);
      ++stats_.images;
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      if (text->text.empty()) continue;
      Rect box = FlipY(rt->ScreenRect(), viewSize.y);
      // The absolute value keeps a mirrored transform from giving a negative size. Font size 24 at
      // scale 1.5 is rendered at 36 pixels, not stretched.
      float scale = std::fabs(text->transform().lossyScale().y);
      int px = std::max(4, static_cast<int>(std::lround(text->fontSize * scale)));
      bool bold = text->font.name.find("Bold") != std::string::npos ||
                  text->font.name.find("bold") != std::string::npos;
      // The alignment value is read as row * 3 + column, so 5 means row 1, column 2: middle right.
      // Reordering that enum or TextCache::Align would break this.
      int column = static_cast<int>(text->alignment) % 3,
          row = static_cast<int>(text->alignment) / 3;
      auto align = static_cast<TextCache::Align>(column);
      const TextImage& img =
          text_.Get(text->text, px, bold, std::max(0, static_cast<int>(box.width)), align);
      if (!img.texture) continue;
      // Column 0, 1 or 2 takes none, half or all of the spare width. A 120 wide text centred in a
      // 200 wide box moves right by 40.
      float x = box.x + (box.width - img.width) * (column * 0.5f);
      float y = box.y + (box.height - img.height) * (row * 0.5f);
      SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(img.width),
                    static_cast<float>(img.height)};
      if (Luminance(tint) > 0.6f && tint.a > 0.5f) {
        // Light text gets a soft dark drop so it reads on any panel.
        SDL_FRect under = dst;
        under.y += std::max(1.0f, px / 14.0f);
        SDL_SetTextureColorMod(img.texture, 40, 20, 10);
        SDL_SetTextureAlphaMod(img.texture, static_cast<Uint8>(tint.a * 110));
        SDL_RenderCopyF(renderer_, img.texture, nullptr, &under);
      }
      SDL_Color c = ToSdl(tint);
      // Colour and alpha mods stay on the texture, so they are set again here after the dark pass.
      SDL_SetTextureColorMod(img.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(img.texture, c.a);
      SDL_RenderCopyF(renderer_, img.texture, nullptr, &dst);
      ++stats_.texts;
    }
  }
  if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace ks::sdl
