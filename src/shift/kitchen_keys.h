#pragma once
// Playing a kitchen with the keyboard or a controller. Each station that a tap starts something
// at has a key: the number keys 1 to 9 and 0 for the bins and machines (stoves, drink machines,
// their serving areas), left to right, and Q, W, E, R for the plates. While the keyboard is in
// use each station shows its key on a small label.
//
// A station's key picks it; the label then moves to where it goes, as the kitchen will send it:
// a bin's item to its stove or to the plate that takes it, a stove's cooked item to its plate
// (a burned one to the bin), a plate to the customer who ordered it, a drink to its customer.
// Enter or Space (or the station's key again) sends it, with the same tap a finger gives; Esc
// or Backspace lets it go. Left and Right step through the stations instead of their keys (a
// controller's direction pad); another station's key picks that one instead.
//
// The pause key and the HUD's buttons stay as they are: Tab reaches the HUD through the
// interface's focus (FocusNavigator), which the kitchen leaves alone while no popup is open.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/core/key_input.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class Text;
class Image;

class KitchenKeys : public Component {
  KS_COMPONENT(KitchenKeys)
 public:
  /// A station a key reaches.
  struct Station {
    enum class Kind { Bin, Stove, Machine, Serve, Plate };
    Kind kind = Kind::Bin;
    Ref<GameObject> object;
    Key key = Key::Unknown;
    std::string label;  ///< what its key label reads
  };

  /// The kitchen's stations, read at the first key (and again when the kitchen changes).
  const std::vector<Station>& stations() const { return stations_; }
  /// The station picked, or -1.
  int picked() const { return picked_; }
  /// Where the picked station's item would go now (the object the label moved to), and what
  /// the sending tap presses; nothing when it has nowhere to go.
  struct Send {
    Ref<GameObject> tap;     ///< what is tapped to send it
    Ref<GameObject> target;  ///< where it lands (stove, plate, customer, the bin)
    bool twice = false;
  };
  std::optional<Send> SendOf(const Station& s) const;
  /// Whether the labels are showing (the keyboard or a controller is in use).
  bool LabelsShown() const { return shown_; }
  /// The label objects, for tests and pictures: one per station, then the target's.
  const std::vector<Ref<GameObject>>& labels() const { return labels_; }

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ReadStations();
  void Pick(int index);
  void SendPicked();
  void TapAt(GameObject* object, bool twice);
  GameObject* MakeLabel(const std::string& name);
  void PlaceLabel(GameObject* label, const GameObject* over, const std::string& text, bool lit,
                  float side);

  std::vector<Station> stations_;
  int picked_ = -1;
  bool shown_ = false;
  Ref<GameObject> canvas_;
  std::vector<Ref<GameObject>> labels_;
  struct PendingTap {
    Vec2 screen;
    int frame;
    bool press;
  };
  std::vector<PendingTap> pending_;
  Vec2 lastPointer_;
  bool pointerKnown_ = false;
};

}  // namespace ks
