// The looping decorations of the splash and the menu as they ship: every object under a
// scene's "Life" moves, changes its picture or its alpha as the seconds go by (nothing there
// is a still picture), each keeps doing so after its first loop, and the walkers and vans stay
// on the street; with reduced motion they are all off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks::test {
namespace {

struct Look {
  Vec3 position;
  std::string sprite;
  float alpha = 1;
};

struct Change {
  float moved = 0;  ///< farthest from where it was first seen, in canvas pixels
  std::map<std::string, int> sprites;
  float minAlpha = 1, maxAlpha = 0;
};

class MenuLife : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ResetProcessState();
    PresentationContent::RegisterWithContentChecks();
    tw_.UseContent();
    GameObject* boot = tw_.world().CreateObject("DataManager");
    boot->AddComponent<DataManager>();
    tw_.world().KeepAlive(boot);
  }
  void TearDown() override { ResetProcessState(); }

  static Look LookOf(GameObject& g) {
    Look l;
    l.position = g.transform().localPosition;
    if (const Image* i = g.GetComponent<Image>()) {
      l.sprite = i->sprite.name;
      l.alpha = i->color.a;
    }
    return l;
  }

  /// Watches every object under `life` for `seconds`, four times a second.
  std::map<std::string, Change> Watch(GameObject* life, double seconds) {
    std::vector<GameObject*> all;
    std::vector<GameObject*> open{life};
    while (!open.empty()) {
      GameObject* g = open.back();
      open.pop_back();
      for (Transform* c : g->transform().children()) {
        all.push_back(&c->gameObject());
        open.push_back(&c->gameObject());
      }
    }
    std::map<std::string, Look> first;
    std::map<std::string, Change> out;
    for (GameObject* g : all)
      first[g->Path()] = LookOf(*g);
    for (int step = 0; step < seconds * 4; ++step) {
      tw_.Seconds(0.25);
      for (GameObject* g : all) {
        const Look now = LookOf(*g);
        Change& c = out[g->Path()];
        const Vec3 d = now.position - first[g->Path()].position;
        c.moved = std::max(c.moved, std::sqrt(d.x * d.x + d.y * d.y));
        ++c.sprites[now.sprite];
        c.minAlpha = std::min(c.minAlpha, now.alpha);
        c.maxAlpha = std::max(c.maxAlpha, now.alpha);
      }
    }
    return out;
  }

  TestWorld tw_;
};

TEST_P(MenuLife, EveryDecorationMovesOrChangesAndKeepsDoingIt) {
  const std::string scene = GetParam();
  ASSERT_TRUE(tw_.LoadScene(scene)) << tw_.world().LastSceneError();
  const std::string canvas = scene == "Splash" ? "SplashCanvas" : "Canvas";
  GameObject* life = tw_.Find(canvas + "/Life");
  ASSERT_NE(life, nullptr);
  tw_.Frames(2);
  // Watched twice, so a move that ran once and stopped is caught: the splash (which leaves
  // for the menu after 7 s) for 3 s and 3 s more, the menu long enough for its slowest cloud
  // to have come in and for each loop to restart, then for 15 s more.
  const bool splash = scene == "Splash";
  for (const double seconds : {splash ? 3.0 : 40.0, splash ? 3.0 : 15.0}) {
    const auto changes = Watch(life, seconds);
    ASSERT_FALSE(changes.empty());
    const std::string when = " (" + std::to_string(tw_.world().time().time).substr(0, 4) + " s)";
    for (const auto& [path, c] : changes) {
      const bool moves = c.moved > 20;
      const bool swaps = c.sprites.size() > 1;
      const bool fades = c.maxAlpha - c.minAlpha > 0.3f;
      EXPECT_TRUE(moves || swaps || fades)
          << path << when << " stays still: moved " << c.moved << " px, " << c.sprites.size()
          << " picture(s), alpha " << c.minAlpha << " to " << c.maxAlpha;
      // A picture swap shows each frame for a fair share of the time, not once in passing.
      if (swaps) {
        for (const auto& [sprite, count] : c.sprites) {
          EXPECT_GE(count, 3) << path << when << " shows " << sprite << " only " << count
                              << " times";
        }
      }
    }
  }
  if (scene == "MainMenu") {
    // The walkers and the vans are where the street is, wherever they are in their loops.
    for (const char* name : {"Walker1", "Walker2", "Van1", "Van2"}) {
      const Vec3 at = tw_.Find(canvas + "/Life/" + name)->transform().localPosition;
      EXPECT_LT(at.y, -300) << name << " has left the street";
      EXPECT_LT(std::fabs(at.x), 1200) << name << " has gone far off the view";
    }
  }
}

TEST_P(MenuLife, ReducedMotionKeepsTheDecorationsOffAndStill) {
  accessibility::SetReducedMotion(true);
  const std::string scene = GetParam();
  ASSERT_TRUE(tw_.LoadScene(scene)) << tw_.world().LastSceneError();
  tw_.Frames(2);
  GameObject* life = tw_.Find(std::string(scene == "Splash" ? "SplashCanvas" : "Canvas") + "/Life");
  ASSERT_NE(life, nullptr);
  EXPECT_FALSE(life->activeInHierarchy());
  for (const auto& [path, c] : Watch(life, 3)) {
    EXPECT_EQ(c.moved, 0) << path;
    EXPECT_EQ(c.sprites.size(), 1u) << path;
  }
  // The buttons and texts stay: only the decorations go.
  EXPECT_TRUE(
      tw_.Find(scene == "Splash" ? "SplashCanvas/Banner/Title" : "Canvas/Buttons/PlayButton")
          ->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(FrontScreens, MenuLife, ::testing::Values("Splash", "MainMenu"));

}  // namespace
}  // namespace ks::test
