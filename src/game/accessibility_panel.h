#pragma once
// The accessibility settings as a panel of controls (templates/AccessibilityPanel.json), for the
// settings popup to hold: the colour-blind palette and reduced motion as toggles, the text size
// as three buttons (100 %, 125 %, 150 %), the chosen one lit. Each change is stored in the
// preferences at once and every screen shows it from the next frame (platform accessibility.h).
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class Toggle;
class Button;
class Image;

class AccessibilityPanel : public Component {
  KS_COMPONENT(AccessibilityPanel)
 public:
  Ref<Toggle> paletteToggle;
  Ref<Toggle> motionToggle;
  Ref<Button> size100;
  Ref<Button> size125;
  Ref<Button> size150;
  /// Hidden until opened (a panel laid over the settings popup, opened by its button).
  bool startHidden = false;

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void Awake() override;
  void OnEnable() override;

  /// Stores a text size in percent (100, 125 or 150) and lights its button.
  void SetTextSize(int percent);
  void SetColourBlindPalette(bool on);
  void SetReducedMotion(bool on);
  /// Shows the panel over what holds it, or hides it (its back button).
  void Open();
  void Close();

 private:
  void ShowStored();
};

}  // namespace ks
