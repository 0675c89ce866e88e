#pragma once
// The two sounds of a popup's motion. The sound player implements this next to its other
// duties; popups find it among the live components and stay silent when there is none.
namespace ks {

class PopupSoundPlayer {
 public:
  virtual ~PopupSoundPlayer() = default;
  virtual void TapSound() {}
  virtual void PopupMoveIn() {}
};

}  // namespace ks
