#include "game/screen_owner.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"
#include "platform/presentation/ui_focus.h"

namespace ks {

namespace {

// What a popup's focus starts on, in this order of preference: the action the popup is for.
constexpr std::array<std::string_view, 17> kMainActions = {
    "PlayButton",   "YesButton",     "RateNowButton", "UpdateButton", "ContinueButton",
    "ResumeButton", "UseButton",     "ConfirmButton", "BuyButton",    "CollectButton",
    "RefillButton", "UpgradeButton", "GoButton",      "StartButton",  "SendButton",
    "OkButton",     "VideoButton"};

// Frames after a popup opens in which its main action is looked up again.
constexpr int kSettleFrames = 60;

bool IsWayBack(std::string_view name) {
  return name == "CloseButton" || name == "CancelButton" || name == "BackButton" ||
         name == "NoButton" || name == "LaterButton" || name == "OfflineButton" ||
         name == "DeclineButton";
}

bool Usable(const Selectable* s) {
  return s && s->IsInteractable() && s->gameObject().activeInHierarchy();
}

}  // namespace

ScreenOwner& ScreenOwner::Of(World& world) {
  if (auto* owner = world.Service<ScreenOwner>()) return *owner;
  world.SetService(std::make_shared<ScreenOwner>(world));
  // After Update, where popups open by a press or by themselves: the focus they asked for is
  // taken by the keys of the next frame.
  world.AddSystem(FramePhase::AfterUpdate, "screen.owner", [](World& w) {
    if (auto* o = w.Service<ScreenOwner>()) o->Tick();
  });
  return *world.Service<ScreenOwner>();
}

ScreenOwner::Entry* ScreenOwner::Find(const GameObject* popup) {
  for (Entry& e : entries_)
    if (e.popup.get() == popup) return &e;
  return nullptr;
}

Image* ScreenOwner::DimmerOf(GameObject& popup) {
  Transform* parent = popup.transform().parent();
  return parent ? parent->gameObject().GetComponent<Image>() : nullptr;
}

Selectable* ScreenOwner::MainActionOf(GameObject& popup) {
  // The rows of a list scroll in and out of sight: the popup's own controls come first.
  std::vector<Selectable*> own, rows;
  for (Selectable* s : popup.GetComponentsInChildren<Selectable>()) {
    ScrollRect* list = s->gameObject().GetComponentInParent<ScrollRect>();
    const bool inList = list && list->gameObject().transform().IsChildOf(popup.transform());
    (inList ? rows : own).push_back(s);
  }
  for (const auto* among : {&own, &rows}) {
    for (std::string_view name : kMainActions)
      for (Selectable* s : *among)
        if (Usable(s) && s->gameObject().name == name) return s;
    for (Selectable* s : *among)
      if (Usable(s) && dynamic_cast<Button*>(s) && !IsWayBack(s->gameObject().name)) return s;
    if (among == &own)
      for (Selectable* s : own)
        if (Usable(s)) return s;
  }
  for (Selectable* s : rows)
    if (Usable(s)) return s;
  return nullptr;
}

void ScreenOwner::PopupOpened(GameObject* popup) {
  if (!popup) return;
  Prune();
  // The popup under it, if any: the new one is drawn above it (its layer after the other's).
  GameObject* under = nullptr;
  for (const Entry& e : entries_)
    if (!e.closing && e.popup && e.popup.get() != popup) under = e.popup.get();
  Entry* entry = Find(popup);
  if (!entry) {
    entries_.push_back({Ref<GameObject>(popup), {}, false, {}, 0, {}});
    entry = &entries_.back();
  } else {
    // Moved in again while on its way out: it takes taps again and goes back on top.
    for (const Ref<Graphic>& g : entry->mutedTaps)
      if (g) g->raycastTarget = true;
    entry->mutedTaps.clear();
    entry->closing = false;
    Entry moved = std::move(*entry);
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    entries_.push_back(std::move(moved));
    entry = &entries_.back();
  }
  if (under) {
    Transform* mine = popup->transform().parent();
    Transform* theirs = under->transform().parent();
    if (mine && theirs && mine != theirs && mine->parent() == theirs->parent() &&
        mine->GetSiblingIndex() < theirs->GetSiblingIndex())
      mine->SetSiblingIndex(theirs->GetSiblingIndex());
  }
  FocusNavigator& focus = FocusNavigator::Of(world_);
  if (!entry->focusBefore) entry->focusBefore = Ref<Selectable>(focus.focused());
  // Asked for now, so no key goes to the screen behind; looked up again once the screen has
  // filled the popup (a level's popup shows its panel after moving in).
  Selectable* main = MainActionOf(*popup);
  focus.FocusSoon(main);
  entry->focusGiven = Ref<Selectable>(main);
  entry->settleFrames = kSettleFrames;
  KeepOneDimmer();
}

void ScreenOwner::PopupClosing(GameObject* popup) {
  Entry* e = Find(popup);
  if (!e || e->closing) return;
  e->closing = true;
  // What is drawn leaving is no longer what a press is aimed at.
  auto mute = [e](GameObject& o) {
    for (Graphic* g : o.GetComponentsInChildren<Graphic>(/*includeInactive=*/true))
      if (g->raycastTarget) {
        g->raycastTarget = false;
        e->mutedTaps.emplace_back(g);
      }
  };
  mute(*popup);
  if (Image* dim = DimmerOf(*popup); dim && dim->raycastTarget) {
    dim->raycastTarget = false;
    e->mutedTaps.emplace_back(dim);
  }
  FocusNavigator& focus = FocusNavigator::Of(world_);
  Selectable* back = e->focusBefore.get();
  focus.FocusSoon(Usable(back) ? back : nullptr);
  KeepOneDimmer();
}

void ScreenOwner::PopupClosed(GameObject* popup) {
  Entry* e = Find(popup);
  if (!e) return;
  for (const Ref<Graphic>& g : e->mutedTaps)
    if (g) g->raycastTarget = true;
  entries_.erase(entries_.begin() + (e - entries_.data()));
  KeepOneDimmer();
}

void ScreenOwner::Cover(const void* key, std::string what) {
  for (CoverEntry& c : covers_)
    if (c.key == key) {
      c.what = std::move(what);
      return;
    }
  log::Info("Screen covered by {}", what);
  covers_.push_back({key, std::move(what)});
}

void ScreenOwner::Uncover(const void* key) {
  auto it = std::find_if(covers_.begin(), covers_.end(),
                         [key](const CoverEntry& c) { return c.key == key; });
  if (it == covers_.end()) return;
  log::Info("Screen no longer covered by {}", it->what);
  covers_.erase(it);
}

bool ScreenOwner::Covered() const {
  return !covers_.empty();
}

std::string ScreenOwner::CoveredBy() const {
  return covers_.empty() ? std::string() : covers_.back().what;
}

std::vector<GameObject*> ScreenOwner::OpenPopups() const {
  std::vector<GameObject*> out;
  for (const Entry& e : entries_)
    if (!e.closing && e.popup && e.popup->activeInHierarchy()) out.push_back(e.popup.get());
  return out;
}

bool ScreenOwner::Busy() const {
  if (Covered()) return true;
  // A popup counts until it is parked: what waits does not open over one still leaving.
  for (const Entry& e : entries_)
    if (e.popup && e.popup->activeInHierarchy()) return true;
  return false;
}

void ScreenOwner::WhenFree(Component* owner, std::function<void()> open) {
  if (!open) return;
  if (waiting_.empty() && !Busy() && !world_.IsPointerHeld()) {
    open();
    return;
  }
  waiting_.push_back({Ref<Component>(owner), std::move(open)});
}

void ScreenOwner::Prune() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) {
                                  // Gone with its scene, or hidden without a way out: when it
                                  // shows again its controls take taps again.
                                  if (e.popup && e.popup->activeInHierarchy()) return false;
                                  for (const Ref<Graphic>& g : e.mutedTaps)
                                    if (g) g->raycastTarget = true;
                                  return true;
                                }),
                 entries_.end());
}

void ScreenOwner::KeepOneDimmer() {
  const Entry* top = nullptr;
  for (const Entry& e : entries_)
    if (!e.closing && e.popup && e.popup->activeInHierarchy()) top = &e;
  if (!top) return;  // the last popup's way out puts its own dimmer off
  Image* lit = DimmerOf(*top->popup);
  for (const Entry& e : entries_) {
    if (!e.popup) continue;
    Image* dim = DimmerOf(*e.popup);
    if (dim && dim != lit) dim->SetEnabled(false);
  }
  if (lit && !lit->enabled()) lit->SetEnabled(true);
}

void ScreenOwner::Tick() {
  Prune();
  KeepOneDimmer();
  // The top popup's main action as the screen has filled it by now (a level's popup shows its
  // panel after moving in), while the focus is still the one the owner gave it.
  if (!entries_.empty() && !entries_.back().closing && entries_.back().popup) {
    Entry& top = entries_.back();
    FocusNavigator& focus = FocusNavigator::Of(world_);
    Selectable* given = focus.wanted() ? focus.wanted() : focus.focused();
    if (top.settleFrames > 0 && given && given == top.focusGiven.get()) {
      --top.settleFrames;
      Selectable* main = MainActionOf(*top.popup);
      if (main && main != given) {
        focus.FocusSoon(main);
        top.focusGiven = Ref<Selectable>(main);
      }
    }
  }
  waiting_.erase(
      std::remove_if(waiting_.begin(), waiting_.end(), [](const Opener& o) { return !o.owner; }),
      waiting_.end());
  if (waiting_.empty() || Busy() || world_.IsPointerHeld()) return;
  Opener next = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  next.open();
}

}  // namespace ks
