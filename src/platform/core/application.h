#pragma once
// The application as the game sees it: its version, the device it runs on, links opened outside
// the game, the frame rate it asks for, and quitting. A world service: game code asks
//
//   Application::Of(world()).OpenURL(MyConstants::PRIVACY_URL);
//
// and the program decides what stands behind it. Until the program says otherwise a world has
// the headless forms: links are recorded (RecordingUrlOpener) rather than opened, and the
// device is the host with the headless screen (HeadlessDeviceInfo). The window build hands over
// the desktop opener and the display's mode.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/device_info.h"
#include "platform/base/url_opener.h"

namespace ks {

class World;

class Application {
 public:
  Application();
  /// The application of `world`, made with the headless forms on first use.
  static Application& Of(World& world);

  /// The version the program reports ("0.1.0"); empty until the program sets it.
  const std::string& version() const { return version_; }
  void SetVersion(std::string version) { version_ = std::move(version); }

  /// The device the game runs on.
  const DeviceInfo& device() const { return device_; }
  void SetDevice(DeviceInfo device) { device_ = std::move(device); }

  /// Opens a link or a "mailto:" address outside the game; no check of the address is made
  /// beyond the opener's own. False when it could not be handed over (then nothing happens).
  bool OpenURL(const std::string& url);
  /// The addresses that could not be opened since the last call, oldest first: those the
  /// opener could not be started for and those it said it could not open (no browser, no mail
  /// program). The game shows each to the player, to copy.
  std::vector<std::string> TakeUnopened();
  /// What opens links from now on (never null: nullptr puts back a recording opener).
  void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
  UrlOpener& urlOpener() const { return *opener_; }

  /// The frame rate the game asks for; 0 while it asked for none. The window caps its frames
  /// to it (vsync may hold them lower).
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  /// Asks the program to end after this frame (the window closes, the headless run stops).
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::string version_;
  DeviceInfo device_;
  std::shared_ptr<UrlOpener> opener_;
  std::vector<std::string> unopened_;
  int targetFrameRate_ = 0;
  bool quitRequested_ = false;
};

}  // namespace ks
