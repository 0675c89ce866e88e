// The map's settings popup: its settings and support tabs and the help pages.
#include "meta/ui_handler_selection.h"

#include "data/my_constants.h"
#include "game/services.h"
#include "platform/core/application.h"
#include "platform/presentation/camera.h"

namespace ks {

namespace {
// Unset references are skipped here and in the two helpers below, so the popup also works in a
// scene that lacks some of its parts.
void SetShown(const Ref<GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}
void SetColor(const Ref<Text>& t, Color c) {
  if (t) t->color = c;
}
void SetInteractable(const Ref<Button>& b, bool on) {
  if (b) b->interactable = on;
}
}  // namespace

// isSettingTabOpen is left alone, so a tap on the support tab still flips it to support, and
// ShowTab then closes the help topics.
void UIHandlerSelection::HelpClicked() {
  PlayTapSound();
  SetShown(SettingPanel, false);
  SetInteractable(settingButton, false);
  // The settings tab stays the chosen one (dark, white letters) while help covers its page.
  SetColor(settingBtnText, Color::White());
  SetShown(settingBtnImage, true);
  SetShown(HelpPanel, true);
}

// The chosen tab is filled dark with white letters and drawn over the other; the other is light
// with clay letters (a dark filled tab reads as the one chosen).
void UIHandlerSelection::ShowTab(bool support) {
  // Each branch sets the same elements, mirrored, and both close the help topics. The result
  // therefore does not depend on what was showing before, and an element added to one branch needs
  // its counterpart in the other.
  isSettingTabOpen = support;
  if (!support) {
    SetColor(supportBtnText, Clay_Color);
    SetColor(settingBtnText, White_Color);
    SetShown(supportBtnImage, false);
    SetShown(settingBtnImage, true);
    SetShown(SupportPanelImage, false);
    SetShown(SettingPanelImage, true);
    // Only the tab not chosen takes taps. OnSettingPopTabClicked relies on this: it flips the
    // state without knowing which tab was tapped.
    SetInteractable(supportButton, true);
    SetInteractable(settingButton, false);
    SetShown(SupportPanel, false);
    SetShown(SettingPanel, true);
    SetShown(HelpPanel, false);
    // Later siblings are drawn over earlier ones, which puts the chosen tab in front.
    if (settingTagTransform) settingTagTransform->transform().SetAsLastSibling();
    return;
  }
  SetShown(supportBtnImage, true);
  SetShown(settingBtnImage, false);
  SetShown(SupportPanelImage, true);
  SetShown(SettingPanelImage, false);
  SetInteractable(supportButton, false);
  SetInteractable(settingButton, true);
  SetShown(SupportPanel, true);
  SetShown(SettingPanel, false);
  SetColor(supportBtnText, White_Color);
  SetColor(settingBtnText, Clay_Color);
  SetShown(HelpPanel, false);
  if (supportTagTransform) supportTagTransform->transform().SetAsLastSibling();
}

// One handler serves both tabs. From the settings the flag is false, so ShowTab(true) brings up
// support; the next tap passes false and returns to the settings.
void UIHandlerSelection::OnSettingPopTabClicked() {
  PlayTapSound();
  ShowTab(!isSettingTabOpen);
}

// A null `panel`, which is also what an argument of the wrong kind becomes, opens the description
// panel without a page.
void UIHandlerSelection::OnHelpItemClicked(GameObject* panel) {
  PlayTapSound();
  SetShown(HelpDescriptionPanel, true);
  if (panel) panel->SetActive(true);
}

void UIHandlerSelection::OnCloseHelpClicked() {
  PlayTapSound();
  SetShown(HelpDescriptionPanel, false);
  // Which page is open is not recorded, so all of them are hidden.
  for (const Ref<GameObject>& p : HelpItemPanels)
    SetShown(p, false);
}

void UIHandlerSelection::ShowSettingTab() {
  // Opened after a visit to help, the popup would show the help topics under an inert
  // settings tab; it always opens on its settings.
  SetShown(HelpDescriptionPanel, false);
  for (const Ref<GameObject>& p : HelpItemPanels)
    SetShown(p, false);
  // Comes after the help pages are hidden and closes the list of help topics too, so nothing of an
  // earlier visit remains.
  ShowTab(false);
  // Set without notification because the switch only mirrors the window here. A notification would
  // count as a flip and run FullscreenToggled, with its tap sound and a window request.
  if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(WindowMode::Of(world()).fullscreen);
}

void UIHandlerSelection::FullscreenToggled() {
  if (!fullscreenToggle) return;
  PlayTapSound();
  // Only a request is written. The state that ShowSettingTab reads back is the separate
  // `fullscreen` field.
  WindowMode::Of(world()).request = fullscreenToggle->isOn();
}

void UIHandlerSelection::NextFeedbackSubject() {
  Dropdown* subjects = feedbackSubjects.get();
  // The empty check also protects the remainder below from a division by zero.
  if (!subjects || subjects->options.empty()) return;
  PlayTapSound();
  // With three subjects, value 2 gives (2 + 1) % 3 = 0, the first one again.
  subjects->SetValue((subjects->value() + 1) % static_cast<int>(subjects->options.size()));
}

void UIHandlerSelection::FeedbackTextChanged() {
  // A missing input field counts as empty, so the hint shows then as well.
  SetShown(feedbackHint, !feedbackInput || feedbackInput->text().empty());
}

void UIHandlerSelection::RateClicked() {
  PlayTapSound();
  // The result reads as "may go on": false means there is no connection, and the page is not
  // opened. The tap sound has already played by then, so the button answers offline too.
  if (!GameServices::Of(world()).connectivity->NeedsNetwork())
    return;  // offline: the panel says so
  Application::Of(world()).OpenURL(MyConstants::RATE_APP_URL);
}

void UIHandlerSelection::MoreGamesClicked() {
  PlayTapSound();
  if (!GameServices::Of(world()).connectivity->NeedsNetwork())
    return;  // offline: the panel says so
  Application::Of(world()).OpenURL(MyConstants::MORE_APP_URL);
}

void UIHandlerSelection::PrivacyClicked() {
  PlayTapSound();
  if (!GameServices::Of(world()).connectivity->NeedsNetwork())
    return;  // offline: the panel says so
  Application::Of(world()).OpenURL(MyConstants::PRIVACY_URL);
}

void UIHandlerSelection::DeclareSettingsFields(FieldVisitor& v) {
  // isSettingTabOpen is not declared because ShowTab sets it at run time; its default, false,
  // stands for the settings tab.
  v("SettingPanel", SettingPanel);
  v("SupportPanel", SupportPanel);
  v("SettingPanelImage", SettingPanelImage);
  v("SupportPanelImage", SupportPanelImage);
  v("settingButton", settingButton);
  v("supportButton", supportButton);
  v("settingBtnImage", settingBtnImage);
  v("supportBtnImage", supportBtnImage);
  v("settingBtnText", settingBtnText);
  v("supportBtnText", supportBtnText);
  v("settingTagTransform", settingTagTransform);
  v("supportTagTransform", supportTagTransform);
  v("HelpPanel", HelpPanel);
  v("White_Color", White_Color);
  v("Clay_Color", Clay_Color);
  v("HelpDescriptionPanel", HelpDescriptionPanel);
  v("HelpItemPanels", HelpItemPanels);
  v("fullscreenToggle", fullscreenToggle);
  v("feedbackInput", feedbackInput);
  v("feedbackSubjects", feedbackSubjects);
  v("feedbackHint", feedbackHint);
}

void UIHandlerSelection::DeclareSettingsMethods(MethodTable& t) {
  t.Add("HelpClicked", [this] { HelpClicked(); });
  t.Add("OnSettingPopTabClicked", [this] { OnSettingPopTabClicked(); });
  // The one handler here with an argument: the help item passes its page, and an object that is
  // not a GameObject arrives as null.
  t.Add("OnHelpItemClicked",
        [this](Ref<Object> o) { OnHelpItemClicked(dynamic_cast<GameObject*>(o.get())); });
  t.Add("OnCloseHelpClicked", [this] { OnCloseHelpClicked(); });
  t.Add("ShowSettingTab", [this] { ShowSettingTab(); });
  t.Add("FullscreenToggled", [this] { FullscreenToggled(); });
  t.Add("NextFeedbackSubject", [this] { NextFeedbackSubject(); });
  t.Add("FeedbackTextChanged", [this] { FeedbackTextChanged(); });
  t.Add("RateClicked", [this] { RateClicked(); });
  t.Add("MoreGamesClicked", [this] { MoreGamesClicked(); });
  t.Add("PrivacyClicked", [this] { PrivacyClicked(); });
}

}  // namespace ks
