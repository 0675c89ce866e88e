/*
 * Runs the game in an SDL window: turns keyboard, mouse, touch, wheel and controller events into
 * the world's own input, steps the world and draws it between bars. RunWindow checks for a
 * display, opens a GameWindow and calls RunFrame until the frame limit or a close. A frame pumps
 * events, applies fullscreen requests and scripted input, steps, draws, lets a callback read the
 * picture and then presents it. Pointer positions are converted through view_, the game's
 * rectangle in the renderer's output, so UpdateView has to follow a change of size. Scripted mouse
 * input goes through SDL's queue and so takes a player's path.
 */
#include "platform/backends/sdl/game_window.h"

#include <cstdlib>
#include <cstring>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/backends/headless/headless_audio.h"
#include "platform/backends/sdl/letterbox.h"
#include "platform/backends/sdl/mixer_audio.h"
#include "platform/backends/sdl/scene_drawer.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/prefs.h"
#include "platform/core/application.h"
#include "platform/core/key_input.h"
#include "platform/core/world.h"
#include "platform/presentation/audio.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/presentation_content.h"
#include "platform/presentation/ui.h"

namespace ks::sdl {

namespace {

// Used for the first frame in real time, which has no earlier frame to measure from.
constexpr float kFixedStep = 1.0f / 60.0f;

// Letters, digits and F1 to F12 are mapped by their distance from the first of the run, so ks::Key
// has to keep A to Z, Num0 to Num9 and F1 to F12 consecutive and in this order: SDLK_c is SDLK_a +
// 2 and becomes Key::A + 2.
ks::Key ToKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<ks::Key>(static_cast<int>(ks::Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<ks::Key>(static_cast<int>(ks::Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<ks::Key>(static_cast<int>(ks::Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    // Android's back button arrives as this key, so it backs out just as Escape does.
    case SDLK_AC_BACK:
      return ks::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ks::Key::Enter;
    case SDLK_SPACE:
      return ks::Key::Space;
    case SDLK_BACKSPACE:
      return ks::Key::Backspace;
    case SDLK_TAB:
      return ks::Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return ks::Key::Shift;
    case SDLK_LEFT:
      return ks::Key::Left;
    case SDLK_RIGHT:
      return ks::Key::Right;
    case SDLK_UP:
      return ks::Key::Up;
    case SDLK_DOWN:
      return ks::Key::Down;
    default:
      return ks::Key::Unknown;
  }
}

// A game controller's buttons as the keys they stand for: the pad and the left stick move, A
// presses, B and Back back out, Start pauses, Y goes to the next control, X is Space, and the
// shoulders step through a kitchen's stations.
ks::Key ToKey(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return ks::Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return ks::Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return ks::Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return ks::Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return ks::Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
      return ks::Key::Escape;
    case SDL_CONTROLLER_BUTTON_X:
      return ks::Key::Space;
    case SDL_CONTROLLER_BUTTON_Y:
      return ks::Key::Tab;
    default:
      return ks::Key::Unknown;
  }
}

// How far a stick must lean to count as a press of its direction, and back to let it go.
constexpr Sint16 kStickPress = 20000;
// The gap between the two limits keeps a stick that trembles near one of them from pressing and
// releasing over and over.
constexpr Sint16 kStickRelease = 12000;

}  // namespace

// Starts SDL's video subsystem as the test and judges the driver SDL picked. `why` may be null; it
// is filled only when the answer is false. If video is already running the answer is true at once,
// without another look at the driver.
bool DisplayAvailable(std::string* why) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
#if defined(__linux__)
  // Neither an X display nor a Wayland socket can be reached: probing would only have the
  // Wayland library print its own error line to the terminal.
  auto set = [](const char* name) {
    // A variable that is set but empty counts as not set.
    const char* value = std::getenv(name);
    return value && *value;
  };
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A Wayland socket name is looked up inside XDG_RUNTIME_DIR; only an absolute path in
  // WAYLAND_DISPLAY does without that folder.
  const bool waylandReachable = set("XDG_RUNTIME_DIR") || (wayland && wayland[0] == '/');
  // A driver named in SDL_VIDEODRIVER skips this early exit, since such a driver may need no
  // desktop at all.
  if (!(asked && *asked) && !set("DISPLAY") && !waylandReachable) {
    if (why) *why = "neither DISPLAY nor XDG_RUNTIME_DIR is set";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  // Without a desktop SDL falls back to drivers that show nothing to a player (offscreen,
  // dummy) or take over the console. Only a driver asked for by name counts then.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool desktop =
      driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0 ||
                 std::strcmp(driver, "cocoa") == 0 || std::strcmp(driver, "windows") == 0 ||
                 std::strcmp(driver, "android") == 0);
  if (!desktop && !(asked && *asked)) {
    if (why)
      *why = std::string("only the '") + (driver ? driver : "?") + "' video driver is available";
    // Video has to go down again here: left running, it would make the check at the top answer
    // true on the next call.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Video stays up for the window that follows: starting it again costs a connection to the
  // display and its set-up.
  return true;
}

// Blocks until the player closes the box. Without a display it returns without showing the text,
// and a box that fails is only logged at debug level.
void ShowMessageBox(const std::string& title, const std::string& text) {
  if (!DisplayAvailable()) return;
  // A hidden window of the display's own driver as the parent: without one SDL may try a
  // helper program first (zenity) and give up when it is not installed.
  SDL_Window* parent = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1, 1, SDL_WINDOW_HIDDEN);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), parent) !=
      0)
    log::Debug("no message box: {}", SDL_GetError());
  if (parent) SDL_DestroyWindow(parent);
}

// A missing or unreadable icon is only a warning, and hasIcon_ is set just when an icon was really
// applied.
void GameWindow::SetIcon(const std::string& contentDir) {
  const std::string path = files::Join(contentDir, kIconFile);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  // The drawing is scalable; desktops show window icons at 16 to 64 pixels and scale down.
  SDL_Surface* icon = file ? IMG_LoadSizedSVG_RW(file, kIconSize, kIconSize) : nullptr;
  // The SVG loader does not take over the stream, so it is closed here whether or not the drawing
  // could be read.
  if (file) SDL_RWclose(file);
  if (!icon) {
    log::Warn("the window has no icon: cannot read {} ({})", path, SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
  hasIcon_ = true;
}

GameWindow::GameWindow(World& world, const WindowOptions& options)
    : world_(world), options_(options) {}

// Builds the window in the order its parts depend on each other: video, window, stored place,
// renderer, view, drawer, sound. On failure it fills `error` and returns null; the half-built
// object is then cleaned up by the destructor, which tests the window, renderer and audio pointers
// before using them.
std::unique_ptr<GameWindow> GameWindow::Open(World& world, const WindowOptions& options,
                                             const std::string& contentDir, std::string& error) {
  std::unique_ptr<GameWindow> w(new GameWindow(world, options));
  w->openedCounter_ = SDL_GetPerformanceCounter();
  // Hints are set before the window and renderer exist because SDL reads them as it creates
  // things; the scale quality, for one, is read when a texture is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as touches only
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Controllers are welcome but not needed: without the subsystem the game plays on.
  w->controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // The same 320 by 180 is the lower limit in RestorePlace; change both together.
  SDL_SetWindowMinimumSize(w->window_, 320, 180);
  w->SetIcon(contentDir);
  if (options.rememberPlace) w->RestorePlace();
  // Noted after the restore, so that the place to store later starts from where the window really
  // is.
  w->NotePlace();
  Uint32 rflags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  // Vsync is asked only of an accelerated renderer. The software fallback below runs without it,
  // and the frame cap in RunFrame then sets the pace.
  if (options.vsync && !options.software) rflags |= SDL_RENDERER_PRESENTVSYNC;
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
  // A machine without usable acceleration still gets a window. When software was asked for in the
  // first place there is nothing further to fall back to.
  if (!w->renderer_ && !options.software)
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    error = std::string("cannot start a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  IMG_Init(IMG_INIT_PNG);
  presentation::Install(world);
  // The view depends on the renderer's output size, so this has to come after the renderer and
  // before the drawer is prepared with that view.
  w->UpdateView();
  WindowMode::Of(world).fullscreen = w->fullscreen();
  w->drawer_ = std::make_unique<SceneDrawer>(w->renderer_, contentDir);
  w->drawer_->Prepare(PresentationContent::Of(world), {w->view_.width, w->view_.height});
  if (options.audio) {
    // Sound is optional: if the mixer cannot open, the world keeps the backend it had and audio_
    // stays unset.
    if (auto mixer = MixerAudio::Open(contentDir)) {
      // The world takes ownership on the next line; audio_ is only a borrowed pointer for pausing,
      // and has to be taken before the move empties `mixer`.
      w->audio_ = mixer.get();
      Audio::Of(world).SetBackend(std::move(mixer));
    }
  }
  Application::Of(world).SetDevice(w->Device());
  w->lastCounter_ = SDL_GetPerformanceCounter();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w->renderer_, &info);
  log::Info("window {}x{} (game view {}x{}), renderer {}", options.width, options.height,
            w->view_.width, w->view_.height, info.name ? info.name : "?");
  return w;
}

// Takes things down in the reverse of their dependencies: the place is stored while the window can
// still be asked for it, the drawer goes before the renderer it was built on, and controllers are
// closed before their subsystem stops.
GameWindow::~GameWindow() {
  if (window_ && placeDirty_) StorePlace();
  if (audio_) {
    // The world may outlive the window: give it back a silent backend.
    Audio::Of(world_).SetBackend(std::make_unique<HeadlessAudio>());
    audio_ = nullptr;
  }
  drawer_.reset();
  for (SDL_GameController* c : pads_)
    SDL_GameControllerClose(c);
  pads_.clear();
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Fits the game's rectangle into the renderer's output, which is in pixels, and passes its size to
// the world's Display. Display is held to at least 1 by 1, so code dividing by it does not meet
// zero when the output has no size; view_ itself is left as computed.
void GameWindow::UpdateView() {
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  view_ = FitAspect({static_cast<float>(dw), static_cast<float>(dh)});
  Display& display = Display::Of(world_);
  display.width = std::max(1.0f, view_.width);
  display.height = std::max(1.0f, view_.height);
}

// Mouse positions come in window units, while the view is in output pixels. On a high-density
// display the two differ, for example a window 1280 wide with an output of 2560, so both sizes go
// into the conversion.
Vec2 GameWindow::ToGameView(float windowX, float windowY) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  return WindowToGameView({windowX, windowY}, {static_cast<float>(ww), static_cast<float>(wh)},
                          {static_cast<float>(dw), static_cast<float>(dh)}, view_);
}

// Keeps presses and releases paired through pointerDown_, which mouse and touch share. A press on
// the bars, or a second press while one is held, is dropped; the release of a press that was
// dropped on the bars then finds pointerDown_ false and is dropped as well.
void GameWindow::Pointer(Vec2 p, bool press) {
  auto& events = EventSystem::Of(world_);
  events.SetPointerPosition(p);
  if (press) {
    if (!InsideView(p, view_) || pointerDown_) return;  // a press on the bars is no tap
    pointerDown_ = true;
    world_.QueuePointer({PointerEvent::Kind::Press, p, {}});
  } else if (pointerDown_) {
    pointerDown_ = false;
    // A drag may end outside the view, and its release still has to arrive or the world would
    // think the pointer held. It is moved to the nearest edge: x = 1300 in a view 1280 wide
    // becomes 1280.
    Vec2 clamped{std::clamp(p.x, 0.0f, view_.width), std::clamp(p.y, 0.0f, view_.height)};
    world_.QueuePointer({PointerEvent::Kind::Release, clamped, {}});
  }
}

void GameWindow::Moved(Vec2 p) {
  EventSystem::Of(world_).SetPointerPosition(p);
  // Off the game view the pointer matters only to a drag under way.
  if (pointerDown_ || InsideView(p, view_)) world_.QueuePointer({PointerEvent::Kind::Move, p});
}

// Releases go straight to KeyInput, before the text field is considered, so a key pressed before a
// field gained focus does not stay held. Printable text does not come through here; it arrives as
// SDL_TEXTINPUT in PumpEvents.
void GameWindow::Key(SDL_Keycode key, bool down, bool repeat) {
  ks::Key k = ToKey(key);
  auto& keys = KeyInput::Of(world_);
  if (!down) {
    keys.Release(k);
    return;
  }
  // A text field being typed in takes the editing keys, held ones repeating.
  if (InputField* field =
          (key == SDLK_BACKSPACE || key == SDLK_RETURN) ? FocusedInput() : nullptr) {
    if (key == SDLK_BACKSPACE)
      field->Backspace();
    else
      field->Type("\n");
    return;
  }
  // KeyInput sees a held key as one press; only the editing keys above make use of the system's
  // repeat.
  if (repeat) return;
  keys.Press(k);
  if (key == SDLK_F11) ToggleFullscreen();
  if (key == SDLK_F12) {
    std::string folder = files::CurrentDataFolders().persistentData;
    std::string path = (std::filesystem::path(folder.empty() ? "." : folder) /
                        ("screenshot-" + std::to_string(++screenshots_) + ".png"))
                           .string();
    // The frame is drawn afresh before it is read, because what the back buffer holds after a
    // present is undefined.
    Draw();
    std::string error;
    if (SaveScreenshot(path, error))
      log::Info("screenshot saved to {}", path);
    else
      log::Warn("{}", error);
  }
}

// Returns the first focused field found, or null when none has the focus.
InputField* GameWindow::FocusedInput() const {
  // Looked up per key or text event only: typing is rare next to frames.
  for (InputField* field : world_.FindObjectsOfType<InputField>())
    if (field->isFocused()) return field;
  return nullptr;
}

void GameWindow::PadKey(ks::Key key, bool down) {
  auto& keys = KeyInput::Of(world_);
  if (down)
    keys.Press(key);
  else
    keys.Release(key);
}

// Turns the left stick into arrow key presses, one axis at a time. stickX_ and stickY_ hold the
// direction now pressed, as -1, 0 or 1; the other axes are ignored.
void GameWindow::PadStick(SDL_GameControllerAxis axis, Sint16 value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
  int& lean = x ? stickX_ : stickY_;
  const ks::Key less = x ? ks::Key::Left : ks::Key::Up;  // SDL's y grows downwards
  const ks::Key more = x ? ks::Key::Right : ks::Key::Down;
  // Between the two limits the old lean stands. A stick moved to 21000 presses Right, at 15000 it
  // still holds Right, and at 11000 it lets go.
  int now = lean;
  if (value > kStickPress)
    now = 1;
  else if (value < -kStickPress)
    now = -1;
  else if (value > -kStickRelease && value < kStickRelease)
    now = 0;
  if (now == lean) return;
  // The old direction is released before the new one is pressed. A stick thrown from 25000 to
  // -25000 between two events goes from 1 straight to -1, and without this Right would stay held
  // along with Left.
  if (lean != 0) PadKey(lean > 0 ? more : less, false);
  if (now != 0) PadKey(now > 0 ? more : less, true);
  lean = now;
}

void GameWindow::ToggleFullscreen() {
  SetFullscreen(!fullscreen());
}

// The one way F11, scripts and the world's requests change the mode once the window is open. The
// result is read back from the window rather than assumed, since SDL may refuse the change, and
// the new choice is stored at once.
void GameWindow::SetFullscreen(bool on) {
  if (on && !fullscreen()) NotePlace();  // the windowed place, before the full screen hides it
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  WindowMode::Of(world_).fullscreen = fullscreen();
  UpdateView();
  placeDirty_ = true;
  StorePlace();
}

// The desktop flag contains the plain fullscreen bit, so testing for a non-zero result covers both
// kinds of fullscreen.
bool GameWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

namespace {
// Whether a window at this place would show at least a corner of itself on some display (a
// display that was unplugged since leaves none).
bool OnSomeDisplay(int x, int y, int w, int h) {
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect b{};
    // The usable area leaves out task bars and docks. The whole display stands in when it is not
    // known, and a display that gives neither is skipped.
    if (SDL_GetDisplayUsableBounds(i, &b) != 0 && SDL_GetDisplayBounds(i, &b) != 0) continue;
    const int kVisible = 64;
    // At least 64 units must show sideways and the top edge must be on the display, where the
    // title bar is grabbed. On a display from 0 to 1920, a window 1280 wide passes at x = -1200,
    // as -1200 + 1280 - 64 is 16, but fails at -1230, where the sum is -14. The top may lie up to
    // 8 above the display.
    if (x + w - kVisible >= b.x && x + kVisible <= b.x + b.w && y >= b.y - 8 &&
        y + std::min(h, kVisible) <= b.y + b.h)
      return true;
  }
  return false;
}
}  // namespace

// Applies the stored size, then position, then fullscreen. The position check needs the final
// size, and going fullscreen last leaves the windowed place underneath to return to. Missing keys
// leave that part of the window as it was opened.
void GameWindow::RestorePlace() {
  const Prefs& prefs = Prefs::Current();
  if (prefs.HasKey(WindowPrefs::kWidth) && prefs.HasKey(WindowPrefs::kHeight)) {
    // Never larger than the display the window opens on, never below the smallest window.
    SDL_Rect b{0, 0, 1 << 14, 1 << 14};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &b);
    // The inner max keeps the upper limit from falling below the lower one on a tiny display,
    // which std::clamp does not allow.
    const int w = std::clamp(prefs.GetInt(WindowPrefs::kWidth), 320, std::max(320, b.w));
    const int h = std::clamp(prefs.GetInt(WindowPrefs::kHeight), 180, std::max(180, b.h));
    SDL_SetWindowSize(window_, w, h);
  }
  if (prefs.HasKey(WindowPrefs::kX) && prefs.HasKey(WindowPrefs::kY)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int x = prefs.GetInt(WindowPrefs::kX), y = prefs.GetInt(WindowPrefs::kY);
    if (OnSomeDisplay(x, y, w, h)) SDL_SetWindowPosition(window_, x, y);
  }
  if (prefs.GetInt(WindowPrefs::kFullscreen) == 1 && !fullscreen())
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateView();
}

// Remembers the windowed place only. In fullscreen or minimised the last good values stay, so that
// StorePlace never writes the full screen's size as the window's.
void GameWindow::NotePlace() {
  if (fullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_, &placeX_, &placeY_);
  SDL_GetWindowSize(window_, &placeW_, &placeH_);
}

// Writes the place to the preferences if the options ask for it. While fullscreen, NotePlace
// leaves the numbers alone, so the windowed place is stored next to a fullscreen flag of 1.
void GameWindow::StorePlace() {
  placeDirty_ = false;
  if (!options_.rememberPlace) return;
  NotePlace();
  Prefs& prefs = Prefs::Current();
  // Only what changed is written: each setter writes the whole file.
  auto put = [&prefs](const char* key, int value) {
    if (!prefs.HasKey(key) || prefs.GetInt(key) != value) prefs.SetInt(key, value);
  };
  if (placeW_ > 0 && placeH_ > 0) {
    put(WindowPrefs::kWidth, placeW_);
    put(WindowPrefs::kHeight, placeH_);
    put(WindowPrefs::kX, placeX_);
    put(WindowPrefs::kY, placeY_);
  }
  put(WindowPrefs::kFullscreen, fullscreen() ? 1 : 0);
}

// Minimising usually brings a loss of focus too, so the same state may be reported twice; the
// first line lets the world and the mixer hear of each change once.
void GameWindow::SetAway(bool away) {
  if (away == away_) return;
  away_ = away;
  world_.DeliverApplicationPause(away);
  if (audio_) audio_->PauseAll(away);
  if (!away) lastCounter_ = SDL_GetPerformanceCounter();  // no catch-up after a pause
}

// Empties SDL's queue and returns false once a quit has been seen; quit_ is not cleared again.
// Input is only queued or recorded here, and the world acts on it when it is stepped.
bool GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateView();
            NotePlace();
            // Moves and resizes come in streams while the player drags, so they only mark the
            // place as changed; the destructor or SetFullscreen writes it.
            placeDirty_ = true;
            break;
          case SDL_WINDOWEVENT_MOVED:
            NotePlace();
            placeDirty_ = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // With a fixed step a replay must run on whatever the focus does, so being away is
            // ignored in that mode.
            if (!options_.fixedStep) SetAway(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!options_.fixedStep) SetAway(false);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouse_ = ToGameView(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Pointer(*mouse_, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_ = ToGameView(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Moved(*mouse_);
        break;
      case SDL_FINGERMOTION:
        // Motion counts only for the finger whose press was taken. SDL gives finger positions as
        // fractions of the window, so 0.5 in a window 1280 wide is 640 before the conversion to
        // the view.
        if (e.tfinger.fingerId == finger_) {
          int ww = 0, wh = 0;
          SDL_GetWindowSize(window_, &ww, &wh);
          Moved(ToGameView(e.tfinger.x * static_cast<float>(ww),
                           e.tfinger.y * static_cast<float>(wh)));
        }
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Wheel events are handled at the last known mouse position. Before the first mouse event
        // there is none, so SDL is asked once.
        if (!mouse_) {
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          mouse_ = ToGameView(static_cast<float>(mx), static_cast<float>(my));
        }
        // With so-called natural scrolling SDL reports the direction reversed and marks it; the
        // sign is turned back so the world sees one convention.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // SDL counts x to the right and y away from the player, as the world does.
        const Vec2 wheel{flip * static_cast<float>(e.wheel.x),
                         flip * static_cast<float>(e.wheel.y)};
        const Vec2 at = *mouse_;
        if (InsideView(at, view_)) world_.QueuePointer({PointerEvent::Kind::Scroll, at, {}, wheel});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP: {
        bool down = e.type == SDL_FINGERDOWN;
        if (down && finger_ != -1) break;  // one finger plays; others are ignored
        if (!down && e.tfinger.fingerId != finger_) break;
        // finger_ is -1 while no finger is playing. It is set before Pointer, even for a touch on
        // the bars, so that finger keeps others out until it lifts.
        finger_ = down ? e.tfinger.fingerId : -1;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        Pointer(
            ToGameView(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)),
            down);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
      case SDL_TEXTINPUT:
        if (InputField* field = FocusedInput()) field->Type(e.text.text);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is an index to open it by; for a removed one it is the
        // instance id, which is why the removal below compares ids. Controllers already plugged in
        // at the start are announced by this event too.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          pads_.push_back(pad);
          log::Info("game controller connected: {}",
                    SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
            SDL_GameControllerClose(*it);
            // Erasing invalidates the iterator, so the search has to stop here.
            pads_.erase(it);
            break;
          }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        PadKey(ToKey(static_cast<SDL_GameControllerButton>(e.cbutton.button)),
               e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        PadStick(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
        break;
      default:
        break;
    }
  }
  return !quit_;
}

// Queues a mouse button event as if the player had clicked at this point of the game view. The
// conversion is the reverse of ToGameView, and the event takes effect when PumpEvents next runs.
void GameWindow::PushMouse(Vec2 gameView, bool press) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  Vec2 at = GameViewToWindow(gameView, {static_cast<float>(ww), static_cast<float>(wh)},
                             {static_cast<float>(dw), static_cast<float>(dh)}, view_);
  SDL_Event e{};
  e.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(window_);
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = press ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(at.x));
  e.button.y = static_cast<Sint32>(std::lround(at.y));
  SDL_PushEvent(&e);
}

void GameWindow::PushMouseMotion(Vec2 gameView) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  Vec2 at = GameViewToWindow(gameView, {static_cast<float>(ww), static_cast<float>(wh)},
                             {static_cast<float>(dw), static_cast<float>(dh)}, view_);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window_);
  e.motion.which = 0;
  // A real mouse reports its held buttons during a move, so a scripted drag does the same.
  e.motion.state = pointerDown_ ? SDL_BUTTON_LMASK : 0;
  e.motion.x = static_cast<Sint32>(std::lround(at.x));
  e.motion.y = static_cast<Sint32>(std::lround(at.y));
  SDL_PushEvent(&e);
}

// The notches are cut to whole numbers towards zero: 1.5 scrolls by 1 and 0.5 not at all. The
// scroll happens at the last mouse position, so a motion usually has to be pushed first.
void GameWindow::PushWheel(Vec2 notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(window_);
  e.wheel.which = 0;
  e.wheel.x = static_cast<Sint32>(notches.x);
  e.wheel.y = static_cast<Sint32>(notches.y);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

void GameWindow::PushTouch(Vec2 gameView, bool press) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  Vec2 at = GameViewToWindow(gameView, {static_cast<float>(ww), static_cast<float>(wh)},
                             {static_cast<float>(dw), static_cast<float>(dh)}, view_);
  SDL_Event e{};
  e.type = press ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  // Press and release need the same id, since PumpEvents drops a lift whose id is not the one held
  // in finger_.
  e.tfinger.fingerId = 7;
  // Back to the fractions SDL uses for touches; a window without size gives 0 instead of a
  // division by zero.
  e.tfinger.x = ww > 0 ? at.x / static_cast<float>(ww) : 0;
  e.tfinger.y = wh > 0 ? at.y / static_cast<float>(wh) : 0;
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&e);
}

// Delivers the scripted input that is due. Keys and named targets reach the world directly and
// count in this frame's step, whereas positions go through PushMouse and are seen when the next
// frame pumps its events.
void GameWindow::ApplyScript() {
  auto deliver = [&](const ScriptedInput& in, bool press) {
    if (in.where == ScriptedInput::Where::Key) {
      if (press) {
        KeyInput::Of(world_).Press(in.key);
        if (in.key == ks::Key::F11) ToggleFullscreen();
      } else {
        KeyInput::Of(world_).Release(in.key);
      }
      return;
    }
    if (in.where == ScriptedInput::Where::Target) {
      GameObject* target = world_.FindByPath(in.target);
      if (!target) {
        log::Warn("script: no object '{}' to tap", in.target);
        return;
      }
      // A named target is tapped directly, with no position, so it does not depend on where the
      // object is on the screen.
      world_.QueuePointer({press ? PointerEvent::Kind::Press : PointerEvent::Kind::Release,
                           {},
                           Ref<GameObject>(target)});
      return;
    }
    Vec2 screen = in.position;
    if (in.where == ScriptedInput::Where::Viewport) {
      // Viewport positions are fractions of the view: (0.5, 0.5) in a view of 1280 by 720 is (640,
      // 360).
      screen = {in.position.x * view_.width, in.position.y * view_.height};
    } else if (in.where == ScriptedInput::Where::World) {
      Camera* camera = Camera::Main(world_);
      if (!camera) {
        log::Warn("script: a world position needs a camera");
        return;
      }
      Vec3 s = camera->WorldToScreenPoint({in.position.x, in.position.y, 0});
      screen = {s.x, s.y};
    }
    PushMouse(screen, press);
  };
  // A tap's release waits a frame so that the world steps between press and release. The list is
  // emptied before new taps are read, or their releases would be delivered at once or dropped. For
  // a tap by position on frame 10, the press is handled on frame 11 and the release on frame 12.
  for (const auto& in : pendingReleases_)
    deliver(in, false);
  pendingReleases_.clear();
  if (!script_) return;
  for (const auto& in : script_->TakeDue(frames_, world_.time().unscaledTime)) {
    if (in.action == ScriptedInput::Action::Release) {
      deliver(in, false);
      continue;
    }
    deliver(in, true);
    if (in.action == ScriptedInput::Action::Tap) pendingReleases_.push_back(in);
  }
}

void GameWindow::Step(float seconds) {
  world_.Step(seconds);
}

// Paints one frame without showing it. The viewport stays on the game view afterwards, and
// SaveScreenshot relies on that.
void GameWindow::Draw() {
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  // Catches an output that changed without an event. The view is refitted when it no longer fits,
  // or when there is room on both axes, since a fitted view touches the output on at least one.
  // With a view of 1280 by 720, an output of 1920 by 1080 passes the last test and refits.
  if (static_cast<float>(dw) < view_.x * 2 + view_.width - 0.5f ||
      static_cast<float>(dh) < view_.y * 2 + view_.height - 0.5f ||
      (view_.width + 1 < static_cast<float>(dw) && view_.height + 1 < static_cast<float>(dh)))
    UpdateView();
  // The viewport of the last frame is dropped first so that the background covers the whole
  // output, bars included.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 38, 24, 20, 255);  // the bars around the game view
  SDL_RenderClear(renderer_);
  SDL_Rect v{static_cast<int>(view_.x), static_cast<int>(view_.y), static_cast<int>(view_.width),
             static_cast<int>(view_.height)};
  SDL_RenderSetViewport(renderer_, &v);
  drawer_->Draw(world_, view_.size());
}

void GameWindow::Present() {
  SDL_RenderPresent(renderer_);
  // firstPresent_ is negative until the first frame is shown, then holds the seconds from the
  // start of Open to that moment.
  if (firstPresent_ < 0)
    firstPresent_ = static_cast<double>(SDL_GetPerformanceCounter() - openedCounter_) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
}

namespace {

// An SDL stream that appends what is written to `out` (it frees itself when closed).
SDL_RWops* AppendingRW(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
  };
  // Seeking by 0 from the current position is how SDL asks where a stream stands; since writing
  // only appends, the answer is the size.
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    const auto size =
        static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    // Only the end can be asked for: the stream is written front to back.
    return (whence == RW_SEEK_END || whence == RW_SEEK_CUR) && offset == 0 ? size : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(ctx->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not bytes.
    return count;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

// Reads the frame as drawn, so it has to be called after Draw and before Present. Returns false
// with `error` filled if the surface, the read, the PNG or the file fails.
bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
  const int w = static_cast<int>(view_.width), h = static_cast<int>(view_.height);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = std::string("screenshot: ") + SDL_GetError();
    return false;
  }
  SDL_Rect area{0, 0, w, h};  // the viewport is the game view
  bool ok =
      SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (!ok) error = std::string("screenshot: cannot read the frame: ") + SDL_GetError();
  if (ok) {
    // The picture is of the game, not of the window: make it opaque.
    auto* px = static_cast<uint8_t*>(s->pixels);
    // In this format the bytes lie as red, green, blue, alpha on any machine, so alpha is the
    // fourth. Rows are stepped by the pitch, which may be wider than four bytes a pixel: with a
    // pitch of 400, pixel (2, 1) has its alpha at 400 + 8 + 3 = 411.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[y * s->pitch + x * 4 + 3] = 255;
    // The picture is made in memory and written as every other file of the game is (files.h):
    // never half-written, and never through a link at its name.
    std::string png;
    // The final 1 makes the library close the stream, which frees it through the close callback
    // above.
    ok = IMG_SavePNG_RW(s, AppendingRW(png), 1) == 0;
    if (!ok) error = "screenshot: cannot make " + path + ": " + IMG_GetError();
    std::string writeError;
    if (ok && !files::WriteAllAtomic(path, png, &writeError)) {
      ok = false;
      error = "screenshot: cannot write " + path + ": " + writeError;
    }
  }
  SDL_FreeSurface(s);
  return ok;
}

// Starts from the host's description and replaces only what SDL can tell; a failed query leaves
// the host's value. A window on no known display counts as being on the first one.
DeviceInfo GameWindow::Device() const {
  DeviceInfo d = HostDeviceInfo();
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0)
    d.resolution = FormatResolution(mode.w, mode.h, mode.refresh_rate);
  if (const int ram = SDL_GetSystemRAM(); ram > 0) d.memoryMb = ram;
  return d;
}

// Runs one whole frame and returns false, without drawing, when the game or the player has asked
// to quit. `beforePresent` may be empty; it runs when the picture is complete but not yet shown,
// the moment at which it can be read back.
bool GameWindow::RunFrame(const std::function<void()>& beforePresent) {
  KeyInput::Of(world_).BeginFrame();  // this frame's presses are the ones read below
  const Application& app = Application::Of(world_);
  if (app.quitRequested() || !PumpEvents()) return false;
  WindowMode& mode = WindowMode::Of(world_);
  if (mode.request) {
    const bool on = *mode.request;
    // Cleared as it is taken, so that one request changes the mode once and not on every frame.
    mode.request.reset();
    SetFullscreen(on);
  }
  mode.fullscreen = fullscreen();  // also after F11 and the stored place's restore
  ApplyScript();
  uint64_t now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
  lastCounter_ = now;
  // A fixed step ignores the clock, so a replay advances the world equally on slow and fast
  // machines.
  if (options_.fixedStep) dt = options_.stepSeconds;
  if (frames_ == 0 && !options_.fixedStep) dt = kFixedStep;
  // While away the world stands still, but the window is still drawn so that it does not go blank
  // when uncovered.
  if (!away_) Step(dt);
  Draw();
  if (beforePresent) beforePresent();
  Present();
  ++frames_;
  if (options_.frameCap > 0 && !options_.fixedStep) {
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    // The rate the game asked for, else the window's own cap.
    const int cap = app.targetFrameRate() > 0 ? app.targetFrameRate() : options_.frameCap;
    double budget = 1.0 / cap;
    // Sleeps for what is left of the frame, cut to whole milliseconds. At a cap of 60 the budget
    // is 16.67 ms; after 10 ms of work the delay is 6 ms. A frame over budget does not wait.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
  }
  if (away_) SDL_Delay(30);  // minimised: do not spin
  return true;
}

// Plays until the window closes or the frame limit is reached, and returns the process's exit
// code: 3 without a display or window, 2 for a script that cannot be loaded, 1 when a wanted
// screenshot was not saved, and 0 otherwise. A negative frame count means no limit.
int RunWindow(World& world, const RunOptions& run, const std::string& contentDir) {
  std::string why;
  if (!DisplayAvailable(&why)) {
    std::fprintf(stderr,
                 "kitchen-shift: no display to open a window on (%s); run "
                 "`kitchen-shift --headless` instead\n",
                 why.c_str());
    return 3;
  }
  // Worked on as a copy, because a replay overrides some of the caller's options below.
  RunOptions o = run;
  std::optional<TapScript> script;
  if (!o.script.empty()) {
    std::string error;
    script = TapScript::Load(o.script, error);
    if (!script) {
      std::fprintf(stderr, "kitchen-shift: %s\n", error.c_str());
      return 2;
    }
  }
  const bool replay = !o.screenshot.empty() || script;
  if (replay) o.window.fixedStep = true;
  if (!o.screenshot.empty()) {
    o.window.vsync = false;
    o.window.frameCap = 0;
    o.window.audio = false;  // a picture needs no sound (and no sound card)
    // Without a given count the run goes 30 frames past the script's last one, and for at least
    // 60: a script ending at frame 100 gives 130, no script gives 60.
    if (o.frames < 0) o.frames = std::max<int64_t>(60, (script ? script->LastFrame() : 0) + 30);
  }
  std::string error;
  auto window = GameWindow::Open(world, o.window, contentDir, error);
  if (!window) {
    std::fprintf(stderr, "kitchen-shift: %s\n", error.c_str());
    return 3;
  }
  // The script is moved away here, so its last frame had to be read before this point.
  if (script) window->SetScript(std::move(*script));
  // Links and mails of a played window open in the desktop's browser and mail program; a
  // replay (screenshots, scripted taps) only records them.
  if (!replay) Application::Of(world).SetUrlOpener(std::make_shared<DesktopUrlOpener>());
  int64_t frame = 0;
  bool saved = o.screenshot.empty();
  // What is reported if the loop ends before the screenshot is tried; a failed SaveScreenshot
  // replaces it with its own reason.
  error = "the window closed before the last frame";
  while (o.frames < 0 || frame < o.frames) {
    // True on the final frame of a screenshot run only. `frame` counts finished frames, so with a
    // limit of 60 this is the frame that starts with 59.
    const bool last = o.frames >= 0 && frame + 1 == o.frames && !o.screenshot.empty();
    bool open = window->RunFrame([&] {
      if (!last) return;
      saved = window->SaveScreenshot(o.screenshot, error);
    });
    if (!open) break;
    ++frame;
  }
  if (!o.screenshot.empty()) {
    if (!saved) {
      std::fprintf(stderr, "kitchen-shift: %s\n", error.c_str());
      return 1;
    }
    std::printf("wrote %s (%dx%d) after %lld frames of scene '%s'\n", o.screenshot.c_str(),
                static_cast<int>(window->view().width), static_cast<int>(window->view().height),
                static_cast<long long>(frame), world.ActiveSceneName().c_str());
  }
  return 0;
}

}  // namespace ks::sdl
