#pragma once
// Keyboard keys as the game sees them: the window backend reports presses, components ask in
// their Update whether a key went down this frame (Esc opens the pause popup, for example).
// Headless runs and tests press keys by hand.
#include <bitset>

namespace ks {

class World;

enum class Key {
  Unknown,
  Escape,  ///< also the phone's back button
  Enter,
  Space,
  Backspace,
  Tab,
  Shift,  ///< either shift key (held with Tab, it goes backwards)
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Count
};

/// The keys of one world; a world service made on first use.
class KeyInput {
 public:
  static KeyInput& Of(World& world);

  /// The backend saw the key go down (repeats of a held key are not presses).
  void Press(Key key);
  void Release(Key key);
  /// Went down since the last BeginFrame.
  bool WasPressed(Key key) const { return pressed_.test(Index(key)); }
  bool IsHeld(Key key) const { return held_.test(Index(key)); }
  /// Any key went down since the last BeginFrame (the player is on the keyboard).
  bool AnyPressed() const { return pressed_.any(); }
  /// A part that acted on this frame's press of `key` takes it, so that no later reader (the
  /// interface's focus, say) acts on it a second time.
  void Consume(Key key) { pressed_.reset(Index(key)); }
  /// Forgets this frame's presses; the backend calls it before it reads new input.
  void BeginFrame() { pressed_.reset(); }

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  std::bitset<static_cast<size_t>(Key::Count)> pressed_, held_;
};

}  // namespace ks
