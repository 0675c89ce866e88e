// The orders as a player reads them in a customer's bubble at 1280 x 720: every two dishes that
// customers may order at the same level must look different at a glance, so that no plate is
// served to nobody because a topping hid in a few pixels. Each dish's order icon is drawn alone
// at its bubble size, and two icons must differ in at least kMinShare of the pixels either
// covers. Set KS_SDL_TEST_SHOTS to a folder to keep the icons as PNGs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/camera.h"
#include "window_fixture.h"

namespace ks::sdl {
namespace {

// Two icons must differ in this share of the pixels they cover.
constexpr double kMinShare = 0.08;
// A pixel differs when a channel differs by more than this (of 255): a change the eye sees.
constexpr int kChannelStep = 40;

class OrderBubbleLook : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(UseShippedTables());
    GameObject* cam = world().CreateObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;  // as the kitchens' camera
    ASSERT_TRUE(OpenWindow(ContentDir(), 1280, 720));
  }

  /// The pixels (RGBA) of the middle of the view with the order icon of `code` alone on it
  /// (0: none, the ground the icons stand on).
  std::vector<uint8_t> Icon(int code) {
    GameObject* icon = code ? Instantiate(world(), "Order_" + std::to_string(code)) : nullptr;
    EXPECT_TRUE(icon || !code) << code;
    Frames(2);
    window_->Draw();
    std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4);
    const int w = static_cast<int>(window_->view().width);
    const int h = static_cast<int>(window_->view().height);
    SDL_Rect middle{static_cast<int>(window_->view().x) + (w - kSide) / 2,
                    static_cast<int>(window_->view().y) + (h - kSide) / 2, kSide, kSide};
    SDL_RenderReadPixels(window_->renderer(), &middle, SDL_PIXELFORMAT_RGBA32, px.data(),
                         kSide * 4);
    Shot("order_" + std::to_string(code));
    if (icon) world().Destroy(icon);
    Frames(1);
    return px;
  }

  static bool Apart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t i,
                    int step) {
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > step) return true;
    return false;
  }

  /// The share of the pixels either icon covers (apart from the `ground`) that differ.
  static double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                           const std::vector<uint8_t>& ground) {
    size_t covered = 0, differ = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
      if (!Apart(a, ground, i, 8) && !Apart(b, ground, i, 8)) continue;
      ++covered;
      if (Apart(a, b, i, kChannelStep)) ++differ;
    }
    return covered ? static_cast<double>(differ) / static_cast<double>(covered) : 0;
  }

  static constexpr int kSide = 120;
};

/// Every pair of dish codes that some level's customers may both order, with the first such level.
std::map<std::pair<int, int>, int> PairsOrderedTogether(const std::string& content) {
  std::map<std::pair<int, int>, int> pairs;
  const std::string label = "data/customer-orders.json";
  auto text = files::ReadAll(files::Join(content, label));
  EXPECT_TRUE(text) << label;
  nlohmann::json doc;
  std::string error;
  EXPECT_TRUE(text && content_table::ParseJson(*text, label, doc, error)) << error;
  int level = 0;
  for (const auto& l : doc["levels"]) {
    ++level;
    std::set<int> codes;
    for (const auto& tier : l["subLevel"])
      for (const auto& c : tier["customerCount"])
        for (const auto& o : c["order"])
          codes.insert(std::stoi(o["item"].get<std::string>().substr(6)));
    for (int a : codes)
      for (int b : codes)
        if (a < b) pairs.emplace(std::pair{a, b}, level);
  }
  return pairs;
}

// Before the toppings were redrawn, butter on honey pancakes differed in 3.5 % of the pixels,
// sprinkles and the steak house's pepper, potato and mushrooms in 6 to 8 %.
TEST_F(OrderBubbleLook, EveryTwoDishesOrderedAtOneLevelLookApartInTheBubble) {
  const auto pairs = PairsOrderedTogether(ContentDir());
  ASSERT_GT(pairs.size(), 10u);
  const std::vector<uint8_t> ground = Icon(0);
  std::map<int, std::vector<uint8_t>> icons;
  for (const auto& [pair, level] : pairs)
    for (int code : {pair.first, pair.second})
      if (!icons.count(code)) icons[code] = Icon(code);
  for (const auto& [pair, level] : pairs) {
    const double share = Difference(icons[pair.first], icons[pair.second], ground);
    RecordProperty("pair_" + std::to_string(pair.first) + "_" + std::to_string(pair.second),
                   std::to_string(share));
    EXPECT_GE(share, kMinShare) << "dishes " << pair.first << " and " << pair.second
                                << " (both ordered from level " << level << ") differ in "
                                << share * 100 << " % of their pixels";
  }
}

}  // namespace
}  // namespace ks::sdl
