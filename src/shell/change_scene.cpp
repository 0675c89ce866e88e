#include "shell/change_scene.h"

#include <algorithm>
#include <array>

#include "data/my_constants.h"
#include "meta/store_manager.h"
#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(ChangeScene);

namespace {
// The loading screen runs on real time: a change asked for from a paused game still goes on.
constexpr float kBeforeAdSeconds = 0.5f;
constexpr float kAdSeconds = 2.0f;
constexpr float kTipSeconds = 2.0f;

// The order is fixed: index plus 1 is the restaurant number used by SceneName, StoreId and
// LoadingGO, so "BurgerGP" at index 1 is restaurant 2.
constexpr std::array<std::string_view, 4> kRestaurants = {"DonutGP", "BurgerGP", "BreakfastGP",
                                                          "SteakGP"};

/// The restaurant number of a scene name, 0 for any other scene.
int32_t RestaurantOf(std::string_view scene) {
  for (size_t i = 0; i < kRestaurants.size(); ++i)
    if (kRestaurants[i] == scene) return static_cast<int32_t>(i) + 1;
  return 0;
}

void RefreshStores() {
  if (StoreManager* store = Singleton<StoreManager>::Instance()) store->UpdateInfo();
}
}  // namespace

std::string_view ChangeScene::NameOf(SceneName scene) {
  if (scene == SceneName::SelectionScreen) return "SelectionScreen";
  // A value outside the enum, even a negative one, becomes an index past the array and falls back
  // to the level map.
  const auto i = static_cast<size_t>(scene) - 1;
  return i < kRestaurants.size() ? kRestaurants[i] : std::string_view("SelectionScreen");
}

// The loading screen content check looks up "LoadingCanvas" and "LoadingGO" by these same strings,
// so a rename has to be made in both places.
void ChangeScene::DeclareFields(FieldVisitor& v) {
  v("GpId", GpId);
  v("sceneName", sceneName);
  v("LoadingCanvas", LoadingCanvas);
  v("LoadingGO", LoadingGO);
  v("loadingText", loadingText);
  v("fill", fill);
  v("tipsText", tipsText);
  v("Tips", Tips);
}

void ChangeScene::DeclareMethods(MethodTable& t) {
  t.Add("ChangeSceneTo", [this] { ChangeSceneTo(); });
  // The overload taking a name is registered under its own name, which keeps the two apart in the
  // table.
  t.Add("ChangeSceneToScene", [this](const std::string& scene) { ChangeSceneTo(scene); });
  t.Add("GenerateTips", [this] { GenerateTips(); });
}

AdService& ChangeScene::Ads() const {
  return GameServices::Of(world()).ads.get();
}

void ChangeScene::Awake() {
  GameServices::Of(world()).scenes.Provide(this);
}

// True says that the scene exists, not that a change began: ActiveLoading ignores the request
// while another change runs.
bool ChangeScene::ChangeTo(World& /*world*/, const std::string& name) {
  SceneSource* source = world().sceneSource();
  if (name.empty() || !source || !source->Exists(name)) return false;
  if (name == NameOf(sceneName))
    ChangeSceneTo();
  else
    ChangeSceneTo(name);
  return true;
}

bool ChangeScene::IsChanging() const {
  return IsRoutineRunning(load_);
}

bool ChangeScene::IgnoredWhileChanging(std::string_view scene) const {
  if (!IsChanging()) return false;
  // Nothing of the change that runs may move: the scene it loads reads the store and StoreId.
  log::Warn("ChangeScene: already changing scene; '{}' ignored", scene);
  return true;
}

void ChangeScene::ChangeSceneTo() {
  const std::string name(NameOf(sceneName));
  if (IgnoredWhileChanging(name)) return;
  log::Debug("Scene Name : {}", name);
  RefreshStores();
  MyConstants::StoreId = static_cast<int32_t>(sceneName);
  if (RestaurantOf(world().ActiveSceneName()) != 0) {
    Ads().HideBanner();
    Ads().HideMediumRectangle();
  }
  ActiveLoading(GpId, name);
}

void ChangeScene::ChangeSceneTo(const std::string& scene) {
  if (IgnoredWhileChanging(scene)) return;
  RefreshStores();
  if (int32_t restaurant = RestaurantOf(scene)) MyConstants::StoreId = restaurant;
  ActiveLoading(MyConstants::StoreId, scene);
}

void ChangeScene::ActiveLoading(int32_t id, const std::string& scene) {
  log::Debug("ID : {} {}", id, gameObject().name);
  if (IgnoredWhileChanging(scene)) return;
  if (id >= 1 && static_cast<size_t>(id) <= LoadingGO.size() && LoadingGO[id - 1])
    LoadingGO[id - 1]->SetActive(true);
  else
    log::Warn("ChangeScene on '{}': no loading picture for restaurant {}", gameObject().Path(), id);
  if (LoadingCanvas) LoadingCanvas->SetActive(true);
  if (tipsText) tips_ = StartRoutine(RotateTips());
  load_ = StartRoutine(Load(scene));
}

void ChangeScene::GenerateTips() {
  Text* label = tipsText.get();
  if (!label || Tips.empty()) return;
  std::string tip =
      Tips[static_cast<size_t>(world().random().Range(0, static_cast<int>(Tips.size())))];
  // Each two-character backslash-n becomes one real newline, and the search resumes just after it.
  for (size_t at = tip.find("\\n"); at != std::string::npos; at = tip.find("\\n", at + 1))
    tip.replace(at, 2, "\n");
  label->text = std::move(tip);
}

// This loop has no end of its own, so Load stops it through tips_ when the player stays in this
// scene.
Routine ChangeScene::RotateTips() {
  while (true) {
    GenerateTips();
    co_await WaitRealSeconds{kTipSeconds};
  }
}

void ChangeScene::ShowProgress() {
  // Progress of 0.9 counts as full: 0.45 fills half the bar and reads 50%, and anything above 0.9
  // is clamped to 100%.
  const float progress = std::clamp(world().LoadProgress() / 0.9f, 0.0f, 1.0f);
  if (Image* bar = fill.get()) bar->SetFillAmount(progress);
  if (Text* label = loadingText.get())
    label->text = std::to_string(static_cast<int>(progress * 100)) + "%";
}

Routine ChangeScene::Load(std::string scene) {
  // The next scene is read ahead while the loading screen shows its advert, so the bar follows
  // that reading from the first frame; the scene takes over once the advert's moment is over.
  if (!world().LoadSceneAsync(scene, /*activate=*/false)) {
    // No such scene: the loading screen would wait for ever; the player stays where they are.
    StopRoutine(tips_);
    if (LoadingCanvas) LoadingCanvas->SetActive(false);
    co_return;
  }
  const double start = world().time().unscaledTime;
  auto waitUntil = [&](double seconds) { return world().time().unscaledTime - start < seconds; };
  bool advert = false;
  while (world().IsLoading() && waitUntil(kBeforeAdSeconds + kAdSeconds)) {
    if (!advert && !waitUntil(kBeforeAdSeconds)) {
      Ads().ShowMediumRectangle();
      advert = true;
    }
    ShowProgress();
    co_await NextFrame{};
  }
  Ads().HideBanner();
  Ads().HideMediumRectangle();
  world().AllowSceneActivation();
  while (world().IsLoading()) {
    ShowProgress();
    co_await NextFrame{};
  }
  // Still here: the next scene could not be read, and the world kept this one.
  StopRoutine(tips_);
  if (LoadingCanvas) LoadingCanvas->SetActive(false);
  log::Error("ChangeScene: '{}' did not load: {}", scene, world().LastSceneError());
}

}  // namespace ks
