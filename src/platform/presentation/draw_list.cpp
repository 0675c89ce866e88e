#include "platform/presentation/draw_list.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/particles.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui_focus.h"

namespace ks {

namespace {
Vec2 ToScreen(const Camera& cam, Vec3 world) {
  Vec3 s = cam.WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Where a world item goes in the drawing order; the items stay put while these are sorted.
struct SortKey {
  int sortingLayer;
  int sortingOrder;
  float depth;  // distance from the camera
  size_t n;     // the item's index in the list before sorting
};

// The next item of `items`: one left from an earlier frame (its strings and vertices keep their
// storage) or a new one.
DrawItem& NextItem(std::vector<DrawItem>& items, size_t& used) {
  // A reused item still holds an earlier frame's data, so its fields are reset here, except kind
  // and object, which callers must set themselves. Growing the vector can move its items, so the
  // returned reference holds only until the next call.
  if (used == items.size()) items.emplace_back();
  DrawItem& item = items[used++];
  item.sprite.clear();
  item.vertices.clear();
  item.color = Color::White();
  item.clip.reset();
  item.preserveAspect = false;
  item.sortingLayer = 0;
  item.sortingOrder = 0;
  item.lines.clear();
  item.box = {};
  item.fontSizePixels = 0;
  item.fontGrowth = 1;
  item.alignment = TextAnchor::MiddleCenter;
  item.font.clear();
  return item;
}

void SetQuad(DrawItem& item, const DrawVertex (&corners)[4]) {
  item.vertices.assign(std::begin(corners), std::end(corners));
}

void AddSprites(World& world, const Camera& cam, std::vector<DrawItem>& items, size_t& used,
                std::vector<SortKey>& keys) {
  const PresentationContent& content = PresentationContent::Of(world);
  float camZ = cam.transform().position().z;
  const std::vector<SpriteRenderer*> renderers = world.FindObjectsOfType<SpriteRenderer>();
  items.reserve(used + renderers.size());  // one block, not a doubling per power of two
  keys.reserve(keys.size() + renderers.size());
  for (SpriteRenderer* r : renderers) {
    const Sprite* s = r->GetSprite();
    // Sprites that are missing or fully transparent get neither key nor item, which keeps the two
    // lists in step.
    if (!s || r->color.a <= 0) continue;
    Vec2 size = s->worldSize();
    // The pivot is a fraction of the size and sits at the local origin. A 2 by 4 sprite with pivot
    // (0.5, 0) starts at (-1, 0), so it stands on its position.
    Vec2 lo{-s->pivot.x * size.x, -s->pivot.y * size.y};
    const Transform& t = r->transform();
    // Flipping swaps texture coordinates, not corners, so the picture mirrors inside the same
    // rectangle and the pivot stays put.
    float u0 = r->flipX ? 1.0f : 0.0f, u1 = 1 - u0;
    float v0 = r->flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    Vec3 at[4] = {{lo.x, lo.y, 0},
                  {lo.x + size.x, lo.y, 0},
                  {lo.x + size.x, lo.y + size.y, 0},
                  {lo.x, lo.y + size.y, 0}};
    Vec3 origin;
    // The corners go from local to world space in place, and one depth taken from `origin` stands
    // for the whole sprite.
    t.TransformPoints(at, &origin);
    // The key must be pushed before NextItem, which advances `used`: here it is still the index
    // the item is about to get.
    keys.push_back({r->SortingLayerIndex(), r->sortingOrder, origin.z - camZ, used});
    DrawItem& item = NextItem(items, used);
    item.kind = DrawItem::Kind::Sprite;
    item.object = Ref<GameObject>(&r->gameObject());
    item.sprite = s->name;
    item.color = r->color;
    item.sortingLayer = keys.back().sortingLayer;
    item.sortingOrder = keys.back().sortingOrder;
    SetQuad(item, {
                      {ToScreen(cam, at[0]), {u0, v0}},
                      {ToScreen(cam, at[1]), {u1, v0}},
                      {ToScreen(cam, at[2]), {u1, v1}},
                      {ToScreen(cam, at[3]), {u0, v1}},
                  });
  }
  for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>()) {
    const EmitterDef* d = p->Definition();
    if (!d) continue;
    // A negative index is raised to 0, so such a system draws on the first layer.
    int layer = std::max(0, content.SortingLayerIndex(p->sortingLayerName.name));
    for (const Particle& q : p->particles()) {
      // Half the size, as the quad is built around the particle's centre and stays upright.
      float h = p->SizeOf(q) / 2;
      Vec3 c = q.position;
      keys.push_back({layer, p->sortingOrder, c.z - camZ, used});
      DrawItem& item = NextItem(items, used);
      item.kind = DrawItem::Kind::Particle;
      item.object = Ref<GameObject>(&p->gameObject());
      item.sprite = d->sprite;
      item.color = p->ColorOf(q);
      item.sortingLayer = layer;
      item.sortingOrder = p->sortingOrder;
      SetQuad(item, {{ToScreen(cam, c + Vec3{-h, -h, 0}), {0, 0}},
                     {ToScreen(cam, c + Vec3{h, -h, 0}), {1, 0}},
                     {ToScreen(cam, c + Vec3{h, h, 0}), {1, 1}},
                     {ToScreen(cam, c + Vec3{-h, h, 0}), {0, 1}}});
    }
  }
}

// Puts the first keys.size() items in the order of the sorted keys, one cycle of the
// permutation at a time, by swaps (an item's storage moves with it).
void Reorder(std::vector<DrawItem>& items, std::vector<SortKey>& keys) {
  // The n values must be a permutation of 0 to keys.size() - 1, or the walk would not close. With
  // items A B C and n = 2, 0, 1, swapping places 0 and 2 gives C B A, then places 2 and 1 gives C
  // A B. Finished keys hold their own index, so later rounds skip them.
  for (size_t i = 0; i < keys.size(); ++i) {
    size_t j = i;
    while (keys[j].n != i) {  // the item for place j is at keys[j].n
      size_t from = keys[j].n;
      std::swap(items[j], items[from]);
      keys[j].n = j;
      j = from;
    }
    keys[j].n = j;
  }
}

void AddUi(World& world, std::vector<DrawItem>& items, size_t& used) {
  const float growth = accessibility::TextScale();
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
        Vec2 s = d.canvas->ToScreen(c);
        c = {s.x, s.y, 0};
      }
    }
    DrawItem& item = NextItem(items, used);
    item.object = Ref<GameObject>(&g->gameObject());
    item.color = color;
    item.clip = d.clip;
    if (auto* text = dynamic_cast<Text*>(g)) {
      if (text->text.empty()) {
        --used;  // handed back: the next item starts afresh
        continue;
      }
      item.kind = DrawItem::Kind::Text;
      if (d.canvas->worldSpace()) {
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
      // Letters shrink and grow with their object (a popup scaling out takes its texts along
      // instead of leaving them floating at full size over the closing panel).
      // The scale is the text's own below its canvas (the canvas's is in scaleFactor).
      const float canvasScale = std::abs(d.canvas->transform().lossyScale().y);
      const float own = d.canvas->worldSpace() || canvasScale <= 0
                            ? 1.0f
                            : std::abs(g->transform().lossyScale().y) / canvasScale;
      item.fontSizePixels = static_cast<float>(text->fontSize) * d.canvas->scaleFactor() * own;
      if (item.fontSizePixels < 1.0f) {
        --used;  // too small to read: a popup closed almost to nothing
        continue;
      }
      item.fontGrowth = growth;
      item.alignment = text->alignment;
      item.font = text->font.name;
      continue;
    }
    item.kind = DrawItem::Kind::Image;
    if (auto* image = dynamic_cast<Image*>(g)) {
      item.sprite = image->sprite.name;
      item.preserveAspect = image->preserveAspect;
      // Bilinear over the (possibly turned) rectangle: u along the bottom, v up the side.
      Vec2 o{corners[0].x, corners[0].y};
      Vec2 du{corners[1].x - o.x, corners[1].y - o.y};
      Vec2 dv{corners[3].x - o.x, corners[3].y - o.y};
      for (Vec2 p : image->FillPolygon())
        item.vertices.push_back({o + du * p.x + dv * p.y, p});
      if (item.vertices.size() < 3) {
        --used;
        continue;
      }
    } else {
      for (size_t i = 0; i < 4; ++i)
        item.vertices.push_back(
            {{corners[i].x, corners[i].y}, {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f}});
    }
  }
}
// The keys' focus: a light ring inside a dark one, so it shows on light and dark panels alike.
void AddFocusRing(World& world, std::vector<DrawItem>& items, size_t& used) {
  FocusNavigator* focus = world.Service<FocusNavigator>();
  if (!focus) return;
  const std::optional<Rect> ring = focus->RingRect();
  if (!ring) return;
  auto bar = [&](Rect r, Color c) {
    DrawItem& item = NextItem(items, used);
    item.kind = DrawItem::Kind::Image;
    item.object = Ref<GameObject>(&focus->focused()->gameObject());
    item.color = c;
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (size_t i = 0; i < 4; ++i)
      item.vertices.push_back({corners[i], {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f}});
  };
  auto frame = [&](Rect r, float t, Color c) {
    bar({r.x, r.y, r.width, t}, c);
    bar({r.x, r.y + r.height - t, r.width, t}, c);
    bar({r.x, r.y + t, t, r.height - 2 * t}, c);
    bar({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
  };
  const Rect r = *ring;
  frame({r.x - 2, r.y - 2, r.width + 4, r.height + 4}, 2, {0.12f, 0.08f, 0.06f, 1});
  frame(r, 4, {1.0f, 0.84f, 0.0f, 1});
}

}  // namespace

DrawList BuildDrawList(World& world) {
  DrawList list;
  BuildDrawList(world, list);
  return list;
}

void BuildDrawList(World& world, DrawList& list) {
  list.clearColor = Color::Black();
  size_t used = 0;
  if (Camera* cam = Camera::Main(world)) {
    list.clearColor = cam->backgroundColor;
    // One per thread, so builds on different threads do not share keys.
    thread_local std::vector<SortKey> keys;  // kept between frames with its storage
    keys.clear();
    AddSprites(world, *cam, list.world, used, keys);
    // The index settles full ties, which makes the order repeatable although std::sort is not
    // stable. Sprites are gathered first, so they draw before particles of equal layer, order and
    // depth.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
      if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      if (a.depth != b.depth) return a.depth > b.depth;  // farther first
      return a.n < b.n;
    });
    Reorder(list.world, keys);
  }
  // Without this a frame with fewer items would still show old ones. With no main camera `used` is
  // 0 and the world list empties.
  list.world.resize(used);
  used = 0;
  AddUi(world, list.ui, used);
  AddFocusRing(world, list.ui, used);
  list.ui.resize(used);
}

}  // namespace ks
