/*
 * Turns the current state of a world into a flat list of things to draw, in screen coordinates,
 * without drawing anything itself. Sprites and particles go through the main camera into a
 * temporary list that carries sort keys, which is then ordered and stripped down to plain items.
 * UI graphics are added separately and keep the order the event system gives them. The scene
 * objects are only read, so the list is built anew from them on each call.
 */
#include "platform/draw_list.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/presentation_content.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace ks {

namespace {
// Drops the z of the projected point, so depth for sorting has to be taken from world positions
// instead.
Vec2 ToScreen(const Camera& cam, Vec3 world) {
  Vec3 s = cam.WorldToScreenPoint(world);
  return {s.x, s.y};
}

// A draw item with the keys that only sorting needs; `n` is the order of collection and settles
// ties.
struct Sorted {
  DrawItem item;
  float depth;  // distance from the camera
  size_t n;
};

void AddSprites(World& world, const Camera& cam, std::vector<Sorted>& out) {
  const PresentationContent& content = PresentationContent::Of(world);
  size_t n = 0;
  float camZ = cam.transform().position().z;
  for (SpriteRenderer* r : world.FindObjectsOfType<SpriteRenderer>()) {
    // Counted before the skips below: gaps in the numbers do no harm, since only their order
    // matters.
    ++n;
    const Sprite* s = r->GetSprite();
    if (!s || r->color.a <= 0) continue;
    Vec2 size = s->worldSize();
    // Lower-left corner relative to the pivot: a 2 x 1 sprite with pivot (0.5, 0.5) gives (-1,
    // -0.5), and the opposite corner is then (1, 0.5).
    Vec2 lo{-s->pivot.x * size.x, -s->pivot.y * size.y};
    const Transform& t = r->transform();
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite mirrors
    // inside its own rectangle, even with an off-center pivot.
    float u0 = r->flipX ? 1.0f : 0.0f, u1 = 1 - u0;
    float v0 = r->flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.object = Ref<GameObject>(&r->gameObject());
    item.sprite = s->name;
    item.color = r->color;
    item.sortingLayer = r->SortingLayerIndex();
    item.sortingOrder = r->sortingOrder;
    item.vertices = {
        {ToScreen(cam, t.TransformPoint({lo.x, lo.y, 0})), {u0, v0}},
        {ToScreen(cam, t.TransformPoint({lo.x + size.x, lo.y, 0})), {u1, v0}},
        {ToScreen(cam, t.TransformPoint({lo.x + size.x, lo.y + size.y, 0})), {u1, v1}},
        {ToScreen(cam, t.TransformPoint({lo.x, lo.y + size.y, 0})), {u0, v1}},
    };
    out.push_back({std::move(item), t.position().z - camZ, n});
  }
  // `n` runs on from the sprites, so a particle that ties with a sprite on layer, order and depth
  // is drawn after it.
  for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>()) {
    const EmitterDef* d = p->Definition();
    if (!d) continue;
    // A negative index is raised to 0, so these particles sort with layer 0.
    int layer = std::max(0, content.SortingLayerIndex(p->sortingLayerName.name));
    for (const Particle& q : p->particles()) {
      ++n;
      float h = p->SizeOf(q) / 2;
      DrawItem item;
      item.kind = DrawItem::Kind::Particle;
      item.object = Ref<GameObject>(&p->gameObject());
      item.sprite = d->sprite;
      item.color = p->ColorOf(q);
      item.sortingLayer = layer;
      item.sortingOrder = p->sortingOrder;
      // The position is used as it stands, without the emitter's transform, and the square keeps
      // to the world's x and y axes.
      Vec3 c = q.position;
      item.vertices = {{ToScreen(cam, c + Vec3{-h, -h, 0}), {0, 0}},
                       {ToScreen(cam, c + Vec3{h, -h, 0}), {1, 0}},
                       {ToScreen(cam, c + Vec3{h, h, 0}), {1, 1}},
                       {ToScreen(cam, c + Vec3{-h, h, 0}), {0, 1}}};
      out.push_back({std::move(item), c.z - camZ, n});
    }
  }
}

// Appends in draw order and nothing sorts afterwards, so a later item covers an earlier one.
void AddUi(World& world, std::vector<DrawItem>& out) {
  for (const auto& d : EventSystem::Of(world).GraphicsInDrawOrder()) {
    Graphic* g = d.graphic;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    Color color = g->DrawColor();
    if (color.a <= 0) continue;
    auto corners = rt->WorldCorners();
    if (d.canvas->worldSpace()) {
      // A world-space canvas is seen through the main camera (flat: no perspective).
      for (Vec3& c : corners) {
        // Overwrites the corners with screen positions, so the code below treats both canvas kinds
        // alike.
        Vec2 s = d.canvas->ToScreen(c);
        c = {s.x, s.y, 0};
      }
    }
    DrawItem item;
    item.object = Ref<GameObject>(&g->gameObject());
    item.color = color;
    item.clip = d.clip;
    if (auto* text = dynamic_cast<Text*>(g)) {
      if (text->text.empty()) continue;
      item.kind = DrawItem::Kind::Text;
      if (d.canvas->worldSpace()) {
        // A turned rectangle has no fixed lowest corner, so the box is grown over all four to
        // enclose it.
        Vec2 lo = corners[0].xy(), hi = lo;
        for (const Vec3& c : corners) {
          lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
          hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        item.box = Rect::FromMinMax(lo, hi);
      } else {
        item.box = rt->ScreenRect();
      }
      item.lines = text->Lines();
      // Size 20 on a canvas with scale factor 1.5 gives 30 pixels.
      item.fontSizePixels = static_cast<float>(text->fontSize) * d.canvas->scaleFactor();
      item.alignment = text->alignment;
      item.font = text->font.name;
      out.push_back(std::move(item));
      continue;
    }
    item.kind = DrawItem::Kind::Image;
    if (auto* image = dynamic_cast<Image*>(g)) {
      item.sprite = image->sprite.name;
      item.preserveAspect = image->preserveAspect;
      // Bilinear over the (possibly turned) rectangle: u along the bottom, v up the side.
      Vec2 o{corners[0].x, corners[0].y};
      // With corners 0, 1 and 3 at (10, 20), (110, 20) and (10, 60), the fill point (0.5, 1) lands
      // at (60, 60) and also serves as its texture coordinate.
      Vec2 du{corners[1].x - o.x, corners[1].y - o.y};
      Vec2 dv{corners[3].x - o.x, corners[3].y - o.y};
      for (Vec2 p : image->FillPolygon())
        item.vertices.push_back({o + du * p.x + dv * p.y, p});
      // Fewer than three points enclose no area, so the image is left out.
      if (item.vertices.size() < 3) continue;
    } else {
      // Other graphics get the whole rectangle and no sprite name; corners 0 to 3 map to (0,0),
      // (1,0), (1,1), (0,1).
      for (size_t i = 0; i < 4; ++i)
        item.vertices.push_back(
            {{corners[i].x, corners[i].y}, {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f}});
    }
    out.push_back(std::move(item));
  }
}
}  // namespace

// Without a main camera the world part stays empty and the clear color keeps its default, but the
// UI is still collected.
DrawList BuildDrawList(World& world) {
  DrawList list;
  if (Camera* cam = Camera::Main(world)) {
    list.clearColor = cam->backgroundColor;
    std::vector<Sorted> sorted;
    AddSprites(world, *cam, sorted);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
      if (a.item.sortingLayer != b.item.sortingLayer)
        return a.item.sortingLayer < b.item.sortingLayer;
      if (a.item.sortingOrder != b.item.sortingOrder)
        return a.item.sortingOrder < b.item.sortingOrder;
      // Painter's order: depth 12 goes before depth 10, so the nearer item covers the farther one.
      if (a.depth != b.depth) return a.depth > b.depth;  // farther first
      return a.n < b.n;
    });
    list.world.reserve(sorted.size());
    for (auto& s : sorted)
      list.world.push_back(std::move(s.item));
  }
  AddUi(world, list.ui);
  return list;
}

}  // namespace ks
