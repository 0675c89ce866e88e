// What a player must read in each kitchen, measured on the drawn frame: every customer, order
// bubble, station, plate and HUD control lies inside the game view, the HUD covers none of the
// kitchen, no order bubble covers another, every text fits its box and stands on its fill with
// a contrast of at least 4.5:1, and the result popups lay out without anything covering a text
// or the chef. Run in a 16:9 window and in a 4:3 one (the game view is letterboxed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_manager.h"
#include "game/tutorial_manager.h"
#include "meta/shift_launcher.h"
#include "platform/backends/sdl/game_window.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/collider.h"
#include "platform/presentation/draw_list.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/sprite.h"
#include "platform/presentation/ui.h"
#include "shift/combo_controller.h"
#include "shift/customer.h"
#include "shift/customer_controller.h"
#include "shift/game_manager.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

struct Kitchen {
  const char* scene;
  int level;
};
struct Screen {
  int width, height;
};

class KitchenLayout : public WindowTest,
                      public ::testing::WithParamInterface<std::tuple<Kitchen, Screen>> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    const auto [kitchen, screen] = GetParam();
    World& w = world();
    const std::string& content = UseShippedContent();
    std::string error;
    auto tables = PresentationContent::Load(content, error);
    ASSERT_TRUE(tables) << error;
    w.SetService(tables);
    GameObject* boot = w.CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    w.KeepAlive(boot);
    std::string scene;
    ASSERT_TRUE(PrimeShift(w, kitchen.level, 0, scene, error)) << error;
    ASSERT_EQ(scene, kitchen.scene);
    TutorialManager::lessonsOff = true;  // the kitchen as a player sees it after the lesson
    ASSERT_TRUE(w.LoadScene(scene)) << w.LastSceneError();
    ASSERT_TRUE(OpenWindow(content, screen.width, screen.height));
    Frames(2);
  }

  /// Steps game time (without drawing) until `seated` customers sit with their orders shown.
  bool SeatCustomers(size_t seated) {
    for (int i = 0; i < 60 * 120; ++i) {
      size_t n = 0;
      if (CustomerController* cc = CustomerController::instance.get())
        for (const Ref<Customer>& c : cc->CustomersInsideList)
          n += c && c->isOnSeat && c->requestPopup && c->requestPopup->activeInHierarchy();
      if (n >= seated) return true;
      window_->Step(1.0f / 60);
    }
    return false;
  }

  DrawList Drawn() {
    window_->Draw();
    return BuildDrawList(world());
  }

  Box View() const {
    const Display& d = Display::Of(const_cast<KitchenLayout*>(this)->world());
    return {0, 0, d.width, d.height};
  }

  /// Every interface text against the fill under the middle of its letters: the images drawn
  /// before it there, blended in order over black and over white (whatever the kitchen shows
  /// through a see-through fill), must give 4.5:1 either way. Texts straight on the kitchen
  /// (no fill of the interface under them) are left out.
  void ExpectReadableTexts(const DrawList& list, const GameObject* root) {
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& t = list.ui[i];
      if (t.kind != DrawItem::Kind::Text || !Under(t, root)) continue;
      const Box ink = Ink(t);
      const Vec2 mid{(ink.x0 + ink.x1) / 2, (ink.y0 + ink.y1) / 2};
      Color overBlack = Color::Black(), overWhite = Color::White();
      bool filled = false, plain = true;
      const DrawItem* top = nullptr;
      for (size_t j = 0; j < i; ++j) {
        const DrawItem& f = list.ui[j];
        if (f.kind != DrawItem::Kind::Image || !Bounds(f).Contains(mid)) continue;
        const auto paint = Paint(f);
        if (!paint) {
          plain = false;
          continue;
        }
        for (Color* c : {&overBlack, &overWhite})
          *c = {paint->r * paint->a + c->r * (1 - paint->a),
                paint->g * paint->a + c->g * (1 - paint->a),
                paint->b * paint->a + c->b * (1 - paint->a), 1};
        filled = true;
        top = &f;
      }
      if (!filled) continue;
      EXPECT_TRUE(plain) << t.object->Path() << " stands on a picture, not a plain fill";
      const float ratio = std::min(Contrast(t.color, overBlack), Contrast(t.color, overWhite));
      EXPECT_GE(ratio, 4.5f) << "\"" << (t.lines.empty() ? "" : t.lines[0]) << "\" ("
                             << t.object->Path() << ") on " << top->object->Path() << ": " << ratio
                             << ":1";
    }
  }

  /// Every text's letters fit its box; no image drawn after a text covers its letters.
  void ExpectTextsFitAndShow(const DrawList& list, const GameObject* root) {
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& t = list.ui[i];
      if (t.kind != DrawItem::Kind::Text || !Under(t, root)) continue;
      Vec2 size;
      const Box ink = Ink(t, &size);
      const std::string what =
          "\"" + (t.lines.empty() ? "" : t.lines[0]) + "\" (" + t.object->Path() + ")";
      EXPECT_LE(size.x, t.box.width + 1) << what << " is wider than its box";
      EXPECT_LE(size.y, t.box.height + 1) << what << " is taller than its box";
      EXPECT_TRUE(ink.Inside(View())) << what << " leaves the view: " << ink;
      for (size_t j = i + 1; j < list.ui.size(); ++j) {
        const DrawItem& f = list.ui[j];
        if (f.kind == DrawItem::Kind::Image && Bounds(f).Overlaps(ink, 2))
          ADD_FAILURE() << what << " is covered by " << f.object->Path();
      }
    }
  }
};

TEST_P(KitchenLayout, NothingCoversTheKitchenAndEveryTextReads) {
  World& w = world();
  ASSERT_TRUE(SeatCustomers(2)) << "no customers sat down";
  // As late in the shift: the goal bar full and a combo of five running.
  GameObject* fill = w.FindByPath("KitchenHUD/TopBar/TargetBar/Fill");
  ASSERT_NE(fill, nullptr);
  fill->transform().localScale = Vec3::One();
  ComboController* combo = w.FindObjectOfType<ComboController>();
  ASSERT_NE(combo, nullptr);
  for (int i = 0; i < ComboController::kMaxBars; ++i)
    combo->CheckCombo();
  const DrawList list = Drawn();
  const Box view = View();

  // The kitchen: seated customers and their bubbles, stations, plates.
  std::map<std::string, Box> customers, bubbles, kitchen;
  std::set<std::string_view> stationKinds{"CookingTray", "BinCookingItems", "BinUncookedItems",
                                          "AutoSideOrder", "TapSideOrder"};
  std::vector<GameObject*> stations;
  for (GameObject* g : w.Roots())
    for (const auto& c : g->components())
      if (stationKinds.count(c->TypeName())) stations.push_back(g);
  std::vector<GameObject*> plates;
  for (GameObject* g : w.Roots())
    if (g->name.rfind("PlateMat", 0) == 0) plates.push_back(g);
  if (GameObject* p = w.FindByPath("Plates"))
    for (Transform* t : p->transform().children())
      plates.push_back(&t->gameObject());
  std::vector<Customer*> seated;
  for (const Ref<Customer>& c : CustomerController::instance->CustomersInsideList)
    if (c && c->isOnSeat) seated.push_back(c.get());
  ASSERT_GE(seated.size(), 2u);
  for (const DrawItem& item : list.world) {
    if (!item.object) continue;
    const Box b = Bounds(item);
    for (Customer* c : seated) {
      const std::string name = c->gameObject().name;
      if (Under(item, c->requestPopup.get()))
        bubbles[name].Add(b);
      else if (Under(item, &c->gameObject()) && item.object->name == "Body")
        customers[name].Add(b);
    }
    for (GameObject* s : stations)
      if (Under(item, s)) kitchen["station " + s->name].Add(b);
    for (GameObject* p : plates)
      if (Under(item, p)) kitchen["plate " + p->name].Add(b);
  }
  // The trash can beside the plates: drawn, and clear of every plate, station, customer and
  // order bubble (a tap on it must never land on one of them).
  GameObject* trash = w.FindByPath("TrashCan");
  ASSERT_NE(trash, nullptr);
  Box can;
  for (const DrawItem& item : list.world)
    if (Under(item, trash)) can.Add(Bounds(item));
  ASSERT_FALSE(can.empty()) << "the trash can is drawn";
  for (const auto& [name, b] : kitchen)
    EXPECT_FALSE(can.Overlaps(b)) << "the trash can " << can << " overlaps the " << name << " "
                                  << b;
  for (const auto& group : {customers, bubbles})
    for (const auto& [name, b] : group)
      EXPECT_FALSE(can.Overlaps(b)) << "the trash can " << can << " overlaps " << name << " " << b;
  EXPECT_EQ(bubbles.size(), seated.size()) << "every seated customer shows an order";
  EXPECT_GE(kitchen.size(), stations.size()) << "every station is drawn";
  for (auto& [name, b] : customers)
    kitchen["customer " + name] = b;
  for (auto& [name, b] : bubbles)
    kitchen["bubble of " + name] = b;
  kitchen["trash can"] = can;
  for (const auto& [name, b] : kitchen)
    EXPECT_TRUE(b.Inside(view)) << name << " leaves the view: " << b << " of " << view;
  for (auto a = bubbles.begin(); a != bubbles.end(); ++a)
    for (auto b = std::next(a); b != bubbles.end(); ++b)
      EXPECT_FALSE(a->second.Overlaps(b->second))
          << "the bubbles of " << a->first << " and " << b->first << " overlap";

  // The HUD's controls: the top bar and what is in it, the boosts that came along, the combo
  // meter. They stay inside the view, cover nothing of the kitchen and not each other.
  GameObject* hud = w.FindByPath("KitchenHUD");
  ASSERT_NE(hud, nullptr);
  std::map<std::string, Box> controls;
  std::vector<GameObject*> parts;
  for (const char* group : {"KitchenHUD/TopBar", "KitchenHUD/BoostsOn"})
    if (GameObject* g = w.FindByPath(group))
      for (Transform* t : g->transform().children())
        if (t->gameObject().name != "Clock") parts.push_back(&t->gameObject());  // rings the icon
  if (GameObject* meter = w.FindByPath("Canvas/ComboMeter")) parts.push_back(meter);
  ASSERT_GE(parts.size(), 12u);
  Box topBar;
  for (const DrawItem& item : list.ui) {
    const Box b = item.kind == DrawItem::Kind::Text ? Ink(item) : Bounds(item);
    if (Under(item, w.FindByPath("KitchenHUD/TopBar")) ||
        Under(item, w.FindByPath("KitchenHUD/BoostsOn")))
      topBar.Add(b);
    for (GameObject* p : parts)
      if (Under(item, p)) controls[p->Path()].Add(b);
  }
  controls["the top bar"] = topBar;
  for (const auto& [name, b] : controls) {
    EXPECT_TRUE(b.Inside(view)) << name << " leaves the view: " << b << " of " << view;
    for (const auto& [what, k] : kitchen)
      EXPECT_FALSE(b.Overlaps(k)) << name << " " << b << " covers the " << what << " " << k;
  }
  for (auto a = controls.begin(); a != controls.end(); ++a)
    for (auto b = std::next(a); b != controls.end(); ++b)
      if (a->first != "the top bar" && b->first != "the top bar") {
        EXPECT_FALSE(a->second.Overlaps(b->second))
            << a->first << " and " << b->first << " overlap";
      }

  // The kitchen's life (the decorations that loop behind the shift): nothing of it takes a
  // tap, it is drawn in the world, and whatever of it meets a customer, an order bubble, a
  // station, a plate or the trash can is drawn before that (the HUD is drawn after the world).
  GameObject* life = w.FindByPath("Life");
  ASSERT_NE(life, nullptr) << "the kitchen has its life";
  EXPECT_TRUE(life->GetComponentsInChildren<Collider2D>(true).empty()) << "the life takes taps";
  for (const Graphic* g : life->GetComponentsInChildren<Graphic>(true))
    EXPECT_FALSE(g->raycastTarget) << g->gameObject().Path() << " takes taps";
  std::map<std::string, size_t> firstDrawn;  // gameplay box -> its first item in the world list
  for (size_t i = 0; i < list.world.size(); ++i) {
    const DrawItem& item = list.world[i];
    if (!item.object || Under(item, life)) continue;
    const Box b = Bounds(item);
    for (const auto& [name, k] : kitchen)
      if (!firstDrawn.count(name) && b.Inside(k)) firstDrawn[name] = i;
  }
  size_t lifeDrawn = 0;
  for (size_t i = 0; i < list.world.size(); ++i) {
    const DrawItem& item = list.world[i];
    if (!Under(item, life)) continue;
    ++lifeDrawn;
    const Box b = Bounds(item);
    for (const auto& [name, k] : kitchen) {
      if (!b.Overlaps(k)) continue;
      EXPECT_LT(i, firstDrawn.count(name) ? firstDrawn[name] : 0)
          << item.object->Path() << " " << b << " is drawn over the " << name << " " << k;
    }
  }
  EXPECT_GE(lifeDrawn, 4u) << "the life is drawn";
  for (const DrawItem& item : list.ui)
    EXPECT_FALSE(Under(item, life)) << item.object->Path() << " is drawn with the HUD";

  ExpectTextsFitAndShow(list, hud);
  ExpectReadableTexts(list, hud);
  GameObject* canvas = w.FindByPath("Canvas");
  ExpectTextsFitAndShow(list, canvas);
  ExpectReadableTexts(list, canvas);
}

// Reduced motion takes the kitchen's life off the frame at once, and turning it off again
// brings it back.
TEST_P(KitchenLayout, ReducedMotionTakesTheLifeOffTheFrame) {
  if (std::get<1>(GetParam()).width != 1280) GTEST_SKIP() << "one view size is enough";
  GameObject* life = world().FindByPath("Life");
  ASSERT_NE(life, nullptr);
  auto drawn = [&] {
    size_t n = 0;
    for (const DrawItem& item : Drawn().world)
      n += Under(item, life);
    return n;
  };
  ASSERT_GT(drawn(), 0u);
  accessibility::SetReducedMotion(true);
  Frames(1);
  const size_t whileReduced = drawn();
  accessibility::SetReducedMotion(false);
  Frames(1);
  EXPECT_EQ(whileReduced, 0u) << "pictures of the life drawn with reduced motion";
  EXPECT_GT(drawn(), 0u) << "the life came back";
}

// A customer keeps the person it arrived as until it is gone: every picture its figure shows,
// from walking in through waiting, ordering and its moods to walking out, is drawn from one
// guest's vector art. Customers are left to run out of patience, so each one leaves.
TEST_P(KitchenLayout, ALeavingCustomerKeepsTheFigureItArrivedWith) {
  if (std::get<1>(GetParam()).width != 1280) GTEST_SKIP() << "one view size is enough";
  World& w = world();
  ArtStore& art = window_->drawer().art();
  std::map<const GameObject*, std::set<std::string>> shown;  // customer -> art sources
  std::set<const GameObject*> left;
  std::set<const GameObject*> seen;
  for (int frame = 0; frame < 60 * 240 && left.size() < 2; ++frame) {
    window_->Step(1.0f / 60);
    std::set<const GameObject*> now;
    if (GameObject* holder = w.FindByPath("Customers"))
      for (Transform* t : holder->transform().children()) {
        const GameObject* c = &t->gameObject();
        if (!c->activeInHierarchy()) continue;
        now.insert(c);
        if (Transform* body = t->Find("Body"))
          if (auto* r = body->gameObject().GetComponent<SpriteRenderer>())
            shown[c].insert(art.SourceOf(r->sprite.name));
      }
    for (const GameObject* c : seen)
      if (!now.count(c)) left.insert(c);
    seen = now;
  }
  ASSERT_GE(left.size(), 1u) << "no customer left in four minutes of the shift";
  for (const GameObject* c : left) {
    const std::set<std::string>& sources = shown[c];
    ASSERT_FALSE(sources.empty());
    const std::string first = *sources.begin();
    const std::string person = first.substr(0, first.find('-'));  // "guests/guest3"
    EXPECT_EQ(person.rfind("guests/guest", 0), 0u) << first;
    bool walked = false;
    for (const std::string& s : sources) {
      EXPECT_EQ(s.substr(0, s.find('-')), person)
          << "a customer changed from " << first << " to " << s;
      walked |= s.find("-walk") != std::string::npos;
    }
    EXPECT_TRUE(walked) << person << " never walked";
    EXPECT_GE(sources.size(), 3u) << person << " showed too few poses to tell";
  }
}

// Each popup of the shift, shown where it comes to rest: its texts fit, read and are not
// covered, and the chefs are not covered by anything drawn after them.
TEST_P(KitchenLayout, PopupsLayOutWithoutClipping) {
  World& w = world();
  struct Popup {
    const char* layer;
    const char* panel;
    std::vector<const char*> shown;  // parts that show once the popup has settled
  };
  const std::vector<Popup> popups{
      {"PauseLayer", "PausePopup", {}},
      {"Add3CustomersLayer", "Add3CustomersPopup", {}},
      {"Add30SecondsLayer", "Add30SecondsPopup", {}},
      {"SecondChanceLayer", "SecondChancePopup", {}},
      {"LevelSuccessLayer", "LevelSuccessPopup", {"Card1", "RewardSpin"}},
      {"LevelSuccessLayer", "LevelSuccessPopup", {"Card2", "RewardSpin"}},
      {"LevelFailLayer", "LevelFailPopup", {}},
      {"NoVideoLayer", "NoVideoPanel", {}},
  };
  for (const Popup& p : popups) {
    SCOPED_TRACE(std::string(p.panel) + (p.shown.empty() ? "" : std::string(" ") + p.shown[0]));
    GameObject* layer = w.FindByPath(std::string("KitchenHUD/") + p.layer);
    ASSERT_NE(layer, nullptr);
    GameObject* panel = layer->transform().Find(p.panel)
                            ? &layer->transform().Find(p.panel)->gameObject()
                            : nullptr;
    ASSERT_NE(panel, nullptr);
    layer->GetComponent<Image>()->SetEnabled(true);
    panel->transform().localPosition = {0, panel->transform().localPosition.y, 0};
    panel->SetActive(true);
    for (const char* part : p.shown)
      panel->transform().Find(part)->gameObject().SetActive(true);
    if (Transform* bar = panel->transform().Find("GoalBar/Fill"))
      bar->localScale = Vec3::One();  // the goal reached after a rescue was declined
    Frames(1);
    const DrawList list = Drawn();
    Box panelBox;
    for (const DrawItem& item : list.ui)
      if (item.object.get() == panel) panelBox = Bounds(item);
    EXPECT_TRUE(panelBox.Inside(View())) << "the popup leaves the view: " << panelBox;
    for (const DrawItem& item : list.ui)
      if (Under(item, panel) && item.kind == DrawItem::Kind::Image) {
        EXPECT_TRUE(Bounds(item).Inside(panelBox, 2)) << item.object->Path() << " sticks out";
      }
    ExpectTextsFitAndShow(list, panel);
    ExpectReadableTexts(list, panel);
    if (const char* dir = std::getenv("KS_SDL_TEST_SHOTS")) {
      std::string error;
      const std::string name = std::string(dir) + "/" + std::get<0>(GetParam()).scene + "-" +
                               p.panel + (p.shown.empty() ? "" : p.shown[0]) + ".png";
      EXPECT_TRUE(window_->SaveScreenshot(name, error)) << error;
    }
    for (size_t i = 0; i < list.ui.size(); ++i) {
      const DrawItem& chef = list.ui[i];
      if (!chef.object || chef.object->name.find("Chef") == std::string::npos) continue;
      for (size_t j = i + 1; j < list.ui.size(); ++j)
        if (list.ui[j].kind == DrawItem::Kind::Image &&
            Bounds(list.ui[j]).Overlaps(Bounds(chef), 2))
          ADD_FAILURE() << "the chef is covered by " << list.ui[j].object->Path();
    }
    for (const char* part : p.shown)
      panel->transform().Find(part)->gameObject().SetActive(false);
    panel->SetActive(false);
    layer->GetComponent<Image>()->SetEnabled(false);
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Kitchen, Screen>>& param) {
  const auto& [k, s] = param.param;
  return std::string(k.scene) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
}

INSTANTIATE_TEST_SUITE_P(
    Kitchens, KitchenLayout,
    ::testing::Combine(::testing::Values(Kitchen{"DonutGP", 1}, Kitchen{"BurgerGP", 11},
                                         Kitchen{"BreakfastGP", 41}, Kitchen{"SteakGP", 76}),
                       ::testing::Values(Screen{1280, 720}, Screen{1024, 768})),
    CaseName);

}  // namespace
}  // namespace ks::sdl
