#pragma once
// What the machine the game runs on says about itself: the facts a feedback mail carries.
// The operating system's part is read here (host name, hardware model, system release, memory);
// the window backend adds the screen's mode, which only the display knows.
#include <cstdint>
#include <string>

namespace ks {

struct DeviceInfo {
  std::string deviceName;       ///< the machine's name (its host name on a desktop)
  std::string model;            ///< the hardware model ("LENOVO 20XW", else the processor kind)
  std::string operatingSystem;  ///< "Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64"
  std::string resolution;       ///< the screen's mode: "1920 x 1080 @ 60Hz"
  int64_t memoryMb = 0;         ///< the system's memory in megabytes
};

/// The screen's mode as the game writes it: width, " x ", height, " @ ", refresh rate, "Hz"
/// ("1920 x 1080 @ 60Hz").
std::string FormatResolution(int width, int height, int refreshHz);

/// The operating system's facts about this machine; `resolution` is left empty. Whatever cannot
/// be read stays empty (memory 0); nothing here fails.
DeviceInfo HostDeviceInfo();

/// The device of a run without a window: the host's facts and the headless screen's mode
/// (1920 x 1080, stepped at 60 frames a second).
DeviceInfo HeadlessDeviceInfo();

}  // namespace ks
