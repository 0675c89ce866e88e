/*
 * Each builder makes an object in the given World and returns the component a test works with, not
 * the object. MakeImage builds on MakeRect, and both take their parent as a GameObject. The
 * counter component sits on an object to record which pointer callbacks reach it.
 */
#pragma once
// Small builders for interface and world-drawing tests.
#include <string>

#include "platform/core/world.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/ui.h"

namespace ks::test {

/// Counts the taps an object receives.
class TapCounter : public Component {
  KS_COMPONENT(TapCounter)
 public:
  int downs = 0, ups = 0, taps = 0;
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  void OnPointerUpAsButton() override { ++taps; }
};

inline Canvas* MakeCanvas(World& w, std::string name = "Canvas", int order = 0) {
  GameObject* g = w.CreateObject(std::move(name));
  g->AddComponent<RectTransform>();
  auto* c = g->AddComponent<Canvas>();
  c->referenceResolution = {1920, 1080};
  c->sortingOrder = order;
  // Comes after the resolution and order are set, so the refresh works from these values and not
  // the defaults.
  c->Refresh();
  return c;
}

/// An element centred on its anchor point at `pos`, of `size` canvas units.
inline RectTransform* MakeRect(World& w, std::string name, GameObject* parent, Vec2 pos,
                               Vec2 size) {
  GameObject* g = w.CreateObject(std::move(name), parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  return rt;
}

inline Image* MakeImage(World& w, std::string name, GameObject* parent, Vec2 pos, Vec2 size) {
  return MakeRect(w, std::move(name), parent, pos, size)->gameObject().AddComponent<Image>();
}

inline Camera* MakeCamera(World& w, float size = 5) {
  GameObject* g = w.CreateObject("Main Camera");
  g->tag = "MainCamera";
  // Stands off the z = 0 plane, on which TestWorld places the world points it converts to the
  // screen.
  g->transform().localPosition = {0, 0, -10};
  auto* cam = g->AddComponent<Camera>();
  cam->orthographicSize = size;
  return cam;
}

}  // namespace ks::test
