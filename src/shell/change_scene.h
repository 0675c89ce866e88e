#pragma once
// ChangeScene: every change of scene after the splash goes through it. It refreshes the upgrade
// store, sets the current restaurant, shows the loading screen with the restaurant's picture,
// rotating tips and the progress of the load, shows a medium-rectangle ad for a moment, and loads
// the next scene over several frames. One per scene; others reach it through
// Singleton<ChangeScene>.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace ks {

class Text;
class Image;

/// The ad placements a scene change shows and hides (a world service; none: no ads).
class LoadingScreenAds {
 public:
  virtual ~LoadingScreenAds() = default;
  virtual void ShowMREC() {}
  virtual void HideMREC() {}
  virtual void HideBannerAd() {}
};

class ChangeScene : public Component {
  KS_COMPONENT(ChangeScene)
 public:
  /// The scenes a controller's own change can go to; the numbers are the restaurants' (0: the
  /// level map) and each name is its scene's.
  enum class SceneName {
    SelectionScreen = 0,
    DonutGP = 1,
    BurgerGP = 2,
    BreakfastGP = 3,
    SteakGP = 4
  };

  int32_t GpId = 1;  ///< this scene's restaurant (1 to 4): its picture shows when leaving
  SceneName sceneName = SceneName::SelectionScreen;  ///< where ChangeSceneTo() goes
  Ref<GameObject> LoadingCanvas;
  std::vector<Ref<GameObject>> LoadingGO;  ///< entry n - 1 is restaurant n's picture
  Ref<Text> loadingText;                   ///< progress in percent
  Ref<Image> fill;                         ///< progress bar
  Ref<Text> tipsText;                      ///< optional
  std::vector<std::string> Tips;           ///< "\n" written as backslash-n breaks a line

  static std::string_view NameOf(SceneName scene);

  /// To `sceneName` with the picture of `GpId`; leaving a restaurant hides its ads first.
  void ChangeSceneTo();
  /// To the scene of that name; a restaurant's name makes it the current one (StoreId).
  void ChangeSceneTo(const std::string& scene);
  /// Shows the loading screen with restaurant `id`'s picture and starts loading `scene`. A
  /// change cannot be cancelled: while one runs, another is ignored.
  void ActiveLoading(int32_t id, const std::string& scene);
  /// A random tip in tipsText (nothing without tips).
  void GenerateTips();
  bool IsChanging() const;

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Routine Load(std::string scene);
  Routine RotateTips();
  void ShowProgress();
  LoadingScreenAds* Ads() const;
  RoutineId load_;
  RoutineId tips_;
};

KS_ENUM_NAMES(ChangeScene::SceneName, {{"SelectionScreen", ChangeScene::SceneName::SelectionScreen},
                                       {"DonutGP", ChangeScene::SceneName::DonutGP},
                                       {"BurgerGP", ChangeScene::SceneName::BurgerGP},
                                       {"BreakfastGP", ChangeScene::SceneName::BreakfastGP},
                                       {"SteakGP", ChangeScene::SceneName::SteakGP}})

/// The content check "shell.loading": every ChangeScene of the scenes and templates of
/// `contentDir` has its loading screen and a drawn picture for each restaurant. The first
/// problem, naming file, object and field.
std::optional<std::string> CheckLoadingScreenContent(const std::string& contentDir);

}  // namespace ks
