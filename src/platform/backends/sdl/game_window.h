#pragma once
// The game's window: opens SDL video, keeps the game view at 16:9 inside a resizable,
// high-DPI window (bars around it), turns the mouse (buttons, motion, wheel), touch and keys
// into the world's input, pauses the world and the audio while the window is minimised or loses
// focus, runs frames with vsync and a frame cap, and writes screenshots.
//
// Keys: F11 toggles fullscreen, F12 saves a screenshot beside the log; every key also reaches
// the game through KeyInput (Esc opens the pause popup in a shift). While a text field has the
// focus (a tap on it), typed text goes into it, Backspace deletes and Enter breaks the line.
// Game controllers' buttons and left stick reach the game as the keys they stand for (the pad
// as arrows, A as Enter, B as Esc). The window's size, place and full screen can be kept in the
// preferences (rememberPlace).
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/device_info.h"
#include "platform/base/geometry.h"
#include "platform/core/key_input.h"
#include "platform/core/tap_script.h"

namespace ks {
class InputField;
class World;
}  // namespace ks

namespace ks::sdl {

class SceneDrawer;
class MixerAudio;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Kitchen Shift";
  bool vsync = true;
  int frameCap = 60;       ///< frames per second at most (0: no cap)
  bool fixedStep = false;  ///< every frame is `stepSeconds`, whatever the clock says (replays)
  float stepSeconds = 1.0f / 60.0f;  ///< a fixed-step frame's length (1/30: a slow machine)
  bool hidden = false;               ///< no window on screen (tests)
  bool software = false;             ///< SDL's software renderer
  bool audio = true;                 ///< open the mixer (a missing device is not an error)
  bool fullscreen = false;
  /// Open at the size, place and full-screen state stored in the preferences (the window keys
  /// below), and store them again as the player changes them. Replays and tests leave it off.
  bool rememberPlace = false;
};

/// Preference keys of the remembered window (ints; the place is that of the windowed state).
struct WindowPrefs {
  static constexpr const char* kWidth = "WindowWidth";
  static constexpr const char* kHeight = "WindowHeight";
  static constexpr const char* kX = "WindowX";
  static constexpr const char* kY = "WindowY";
  static constexpr const char* kFullscreen = "WindowFullscreen";
};

/// Whether SDL video can open here; `why` says what is missing when not. When it can, video
/// is left initialised for the window to come.
bool DisplayAvailable(std::string* why = nullptr);

/// A dialog box of the desktop with one OK button, for what a player started from the desktop
/// menu must read (there is no terminal to read it on). Waits for the button; does nothing
/// without a display.
void ShowMessageBox(const std::string& title, const std::string& text);

class GameWindow {
 public:
  /// The game's icon, in the content folder, and the size it is drawn at for the window.
  static constexpr const char* kIconFile = "art/app-icon.svg";
  static constexpr int kIconSize = 128;

  /// Opens the window over `world` (sets its display size, hit test, audio backend) and
  /// prepares the art. nullptr with `error` when video or the renderer cannot start.
  static std::unique_ptr<GameWindow> Open(World& world, const WindowOptions& options,
                                          const std::string& contentDir, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Reads pending window events into the world's input. False once the window is closed.
  bool PumpEvents();
  /// One whole frame: events, scripted input, world step, drawing, present. False on quit (the
  /// window closed, or the game asked to quit: Application::Quit). The frames are capped at
  /// the game's target frame rate when it asked for one, else at the window's cap.
  /// `beforePresent` runs on the drawn frame before it is shown (screenshots).
  bool RunFrame(const std::function<void()>& beforePresent = {});
  /// Steps the world by `seconds` of real time.
  void Step(float seconds);
  /// Draws the world into the back buffer (without presenting).
  void Draw();
  void Present();
  /// Writes the game view of the back buffer (call after Draw, before Present) as a PNG.
  bool SaveScreenshot(const std::string& path, std::string& error);

  /// Replays these inputs as their frames come (positions go through real SDL events).
  void SetScript(TapScript script) { script_ = std::move(script); }
  /// Sends a press or release at a game-view position (pixels, y up) as an SDL mouse event.
  void PushMouse(Vec2 gameView, bool press);
  /// Moves the mouse to a game-view position (pixels, y up) as an SDL motion event.
  void PushMouseMotion(Vec2 gameView);
  /// Turns the mouse wheel by whole notches (y away from the player) where the mouse last was.
  void PushWheel(Vec2 notches);
  /// The same as a finger of a touch screen.
  void PushTouch(Vec2 gameView, bool press);

  void ToggleFullscreen();
  bool fullscreen() const;
  /// Writes the window's size, place and full-screen state to the preferences (when it
  /// remembers them; also done as they change and when the window closes).
  void StorePlace();
  void SetFullscreen(bool on);
  /// The window went away (minimised, focus lost) or came back.
  void SetAway(bool away);
  bool away() const { return away_; }

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SceneDrawer& drawer() { return *drawer_; }
  World& world() { return world_; }
  /// The game view inside the window, in drawable pixels from the top-left.
  const Rect& view() const { return view_; }
  int64_t framesRun() const { return frames_; }
  /// The device as the display and the system tell it: the host's facts, the current mode of
  /// the window's display and SDL's count of the system's memory.
  DeviceInfo Device() const;
  /// Seconds from opening to the first present (for the start-up benchmark).
  double firstPresentSeconds() const { return firstPresent_; }
  /// Whether the window was given the game's icon.
  bool hasIcon() const { return hasIcon_; }

 private:
  GameWindow(World& world, const WindowOptions& options);
  void UpdateView();
  Vec2 ToGameView(float windowX, float windowY) const;
  void Pointer(Vec2 gameView, bool press);
  void Moved(Vec2 gameView);
  void Key(SDL_Keycode key, bool down, bool repeat);
  /// The text field the player is typing in, if any.
  InputField* FocusedInput() const;
  void ApplyScript();
  void PadKey(ks::Key key, bool down);
  void PadStick(SDL_GameControllerAxis axis, Sint16 value);
  void RestorePlace();
  void NotePlace();
  void SetIcon(const std::string& contentDir);

  World& world_;
  bool hasIcon_ = false;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  MixerAudio* audio_ = nullptr;  // owned by the world's Audio service
  Rect view_;
  bool away_ = false;
  bool quit_ = false;
  bool pointerDown_ = false;
  SDL_FingerID finger_ = -1;
  std::optional<Vec2> mouse_;  // the last mouse position seen, in the game view
  std::optional<TapScript> script_;
  std::vector<ScriptedInput> pendingReleases_;
  int64_t frames_ = 0;
  uint64_t lastCounter_ = 0;
  uint64_t openedCounter_ = 0;
  double firstPresent_ = -1;
  int screenshots_ = 0;
  // The windowed size and place last seen, kept while full screen so that leaving it (or the
  // next start) comes back to them.
  int placeX_ = 0, placeY_ = 0, placeW_ = 0, placeH_ = 0;
  bool placeDirty_ = false;
  bool controllers_ = false;
  std::vector<SDL_GameController*> pads_;
  int stickX_ = 0, stickY_ = 0;  // the left stick's lean as a pressed direction (-1, 0, 1)
};

/// What a window run does besides playing.
struct RunOptions {
  int64_t frames = -1;     ///< frames before exiting (-1: until the window closes)
  std::string screenshot;  ///< a PNG written after the last frame
  std::string script;      ///< taps to replay
  WindowOptions window;
};

/// Opens the window and plays `world` until it closes or the frames are done; writes the
/// screenshot. Without a display it says so in one line and returns 3.
int RunWindow(World& world, const RunOptions& options, const std::string& contentDir);

}  // namespace ks::sdl
