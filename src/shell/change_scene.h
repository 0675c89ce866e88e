#pragma once
// ChangeScene: every change of scene after the splash goes through it. It refreshes the upgrade
// store, sets the current restaurant, shows the loading screen with the restaurant's picture,
// rotating tips and the progress of the load, shows a medium-rectangle ad for a moment, and loads
// the next scene over several frames. One per scene; others reach it through
// Singleton<ChangeScene>.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/services.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class Text;
class Image;

/// Provides the game's scene changes (GameServices::scenes) while it lives.
class ChangeScene : public Component, public SceneService {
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
  /// change cannot be cancelled: while one runs, another is ignored, and so are both forms of
  /// ChangeSceneTo before they refresh the stores or set StoreId.
  void ActiveLoading(int32_t id, const std::string& scene);
  /// A random tip in tipsText (nothing without tips).
  void GenerateTips();
  bool IsChanging() const;
  /// The scene service: this controller's own change when `name` is its target (the kitchen's
  /// home goes to the map with the kitchen's picture), else the change to that name. False,
  /// and nothing shown, when there is no such scene.
  bool ChangeTo(World& world, const std::string& name) override;

  void Awake() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Routine Load(std::string scene);
  // True, with a warning, while another change runs: the new one changes nothing at all.
  bool IgnoredWhileChanging(std::string_view scene) const;
  Routine RotateTips();
  void ShowProgress();
  AdService& Ads() const;
  RoutineId load_;
  RoutineId tips_;
};

KS_ENUM_NAMES(ChangeScene::SceneName, {{"SelectionScreen", ChangeScene::SceneName::SelectionScreen},
                                       {"DonutGP", ChangeScene::SceneName::DonutGP},
                                       {"BurgerGP", ChangeScene::SceneName::BurgerGP},
                                       {"BreakfastGP", ChangeScene::SceneName::BreakfastGP},
                                       {"SteakGP", ChangeScene::SceneName::SteakGP}})

/// The content check "shell.loading": whether every ChangeScene of the scenes and templates of
/// `contentDir` has its loading screen and a drawn picture for each restaurant; else false with
/// the first problem in `error`, naming file, object and field.
bool CheckLoadingScreenContent(const std::string& contentDir, std::string& error);

}  // namespace ks
