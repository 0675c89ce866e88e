#pragma once
// One owner of the screen: exactly one thing takes the player's input at a time, a screen's
// popup, something laid over every screen (the connectivity panel, an ad card, a system
// message), or the screen itself.
//
// - The screens' popups come and go through UIHandler::MoveIn / MoveOut, which tell the owner.
//   The newest popup is on top: its dimmer is the only one lit (stacked popups share one
//   dimmer), its layer is drawn above the one under it, and the keyboard focus moves into it
//   (on its main action) and back to where it was when it closes. A popup on its way out takes
//   no more taps, so a press just after Resume reaches the kitchen under it.
// - A cover is anything else over the screen, named by a key until it goes (Cover / Uncover).
//   A kitchen's clock stands still while one is up: the shift did not open it.
// - What opens by itself (the rating prompt, the update panel, the gift, an ad card, a map
//   popup after a shift) asks WhenFree: it opens once no popup and no cover is up and no press
//   is under way, so it never lands under a press aimed at what was drawn before.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace ks {

class Component;
class GameObject;
class Graphic;
class Image;
class Selectable;
class World;

class ScreenOwner {
 public:
  /// The owner of `world`'s screen, made on first use (it then runs once a frame).
  static ScreenOwner& Of(World& world);
  explicit ScreenOwner(World& world) : world_(world) {}

  /// A screen's popup moved in.
  void PopupOpened(GameObject* popup);
  /// A screen's popup starts to leave: it takes no more taps and no longer counts as up.
  void PopupClosing(GameObject* popup);
  /// It is parked: what was under it has the screen (and its focus) again.
  void PopupClosed(GameObject* popup);

  /// Something that is not a screen's popup covers the screen until Uncover(key).
  void Cover(const void* key, std::string what);
  void Uncover(const void* key);
  /// Whether a cover is up (a kitchen's clock then stands still).
  bool Covered() const;
  /// What covers the screen ("" when nothing does).
  std::string CoveredBy() const;

  /// The popups up now, oldest first (on their way out not counted).
  std::vector<GameObject*> OpenPopups() const;
  /// A popup or a cover is up.
  bool Busy() const;
  /// Runs `open` once nothing is up and no press is under way: at once when the screen is free.
  /// Dropped when `owner` is gone first. Waiting openers run one a frame, in the order asked.
  void WhenFree(Component* owner, std::function<void()> open);
  /// Openers still waiting.
  size_t Waiting() const { return waiting_.size(); }

  /// The control a popup's focus starts on: its main action (never its way back when it has
  /// another), else nullptr.
  static Selectable* MainActionOf(GameObject& popup);

  /// Once a frame (a frame system): forgets popups that are gone, keeps one dimmer lit and runs
  /// a waiting opener when the screen is free.
  void Tick();

 private:
  struct Entry {
    Ref<GameObject> popup;
    Ref<Selectable> focusBefore;
    bool closing = false;
    Ref<Selectable> focusGiven;           // the control the owner gave the focus to
    int settleFrames = 0;                 // frames left to look its main action up again
    std::vector<Ref<Graphic>> mutedTaps;  // graphics that took taps before the popup left
  };
  struct CoverEntry {
    const void* key;
    std::string what;
  };
  struct Opener {
    Ref<Component> owner;
    std::function<void()> open;
  };
  Entry* Find(const GameObject* popup);
  void Prune();
  void KeepOneDimmer();
  static Image* DimmerOf(GameObject& popup);

  World& world_;
  std::vector<Entry> entries_;
  std::vector<CoverEntry> covers_;
  std::vector<Opener> waiting_;
};

}  // namespace ks
