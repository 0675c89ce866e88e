/*
 * Links the panel's controls with the stored accessibility settings, in both directions. When the
 * panel is shown, ShowStored copies the settings into the controls; a toggle's change travels back
 * through a listener added in Awake, and a text size through the declared method SetTextSize. The
 * panel keeps no copy of a setting, so its controls are as current as the last ShowStored.
 */
#include "game/accessibility_panel.h"

#include "game/services.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/accessibility.h"
#include "platform/presentation/ui.h"

namespace ks {

namespace {
// The chosen size's button is lit; the others are plain.
constexpr Color kChosen{1.0f, 0.8f, 0.2f, 1};
constexpr Color kPlain{1, 1, 1, 1};
}  // namespace

void AccessibilityPanel::DeclareFields(FieldVisitor& v) {
  v("paletteToggle", paletteToggle);
  v("motionToggle", motionToggle);
  v("size100", size100);
  v("size125", size125);
  v("size150", size150);
  v("startHidden", startHidden);
}

void AccessibilityPanel::DeclareMethods(MethodTable& t) {
  t.Add("SetTextSize", [this](int percent) { SetTextSize(percent); });
  t.Add("SetColourBlindPalette", [this](bool on) { SetColourBlindPalette(on); });
  t.Add("SetReducedMotion", [this](bool on) { SetReducedMotion(on); });
  t.Add("Open", [this] { Open(); });
  t.Add("Close", [this] { Close(); });
}

void AccessibilityPanel::Open() {
  GameServices::Of(world()).sound->PlayTapSound();
  gameObject().SetActive(true);
}

void AccessibilityPanel::Close() {
  GameServices::Of(world()).sound->PlayTapSound();
  gameObject().SetActive(false);
}

void AccessibilityPanel::Awake() {
  // The method runs on after hiding the object, so a panel that starts hidden still gets its
  // listeners.
  if (startHidden) gameObject().SetActive(false);
  // A toggle hands its new state to code listeners (an event list's argument is fixed).
  Ref<AccessibilityPanel> self(this);
  // The listeners hold a Ref instead of a bare pointer: once the panel is destroyed, self tests
  // false and a change does nothing.
  if (paletteToggle)
    paletteToggle->onValueChanged.AddListener([self](bool on) {
      if (self) self->SetColourBlindPalette(on);
    });
  if (motionToggle)
    motionToggle->onValueChanged.AddListener([self](bool on) {
      if (self) self->SetReducedMotion(on);
    });
}

void AccessibilityPanel::OnEnable() {
  ShowStored();
}

void AccessibilityPanel::ShowStored() {
  // Set without notifying, or merely showing the panel would run the listeners, play the tap sound
  // and store the value again.
  if (paletteToggle) paletteToggle->SetIsOnWithoutNotify(accessibility::ColourBlindPalette());
  if (motionToggle) motionToggle->SetIsOnWithoutNotify(accessibility::ReducedMotion());
  const int percent = accessibility::TextSizePercent();
  const std::pair<Button*, int> sizes[] = {
      {size100.get(), 100}, {size125.get(), 125}, {size150.get(), 150}};
  // With 125 stored, size125 turns kChosen and the other two kPlain; a percent matching none of
  // the three lights no button.
  for (const auto& [button, p] : sizes)
    if (button) button->normalColor = p == percent ? kChosen : kPlain;
}

void AccessibilityPanel::SetTextSize(int percent) {
  GameServices::Of(world()).sound->PlayTapSound();
  accessibility::SetTextSizePercent(percent);
  // The lit button follows the setting as read back, not the argument.
  ShowStored();
}

void AccessibilityPanel::SetColourBlindPalette(bool on) {
  GameServices::Of(world()).sound->PlayTapSound();
  accessibility::SetColourBlindPalette(on);
}

void AccessibilityPanel::SetReducedMotion(bool on) {
  GameServices::Of(world()).sound->PlayTapSound();
  accessibility::SetReducedMotion(on);
}

KS_REGISTER_COMPONENT(AccessibilityPanel);

}  // namespace ks
