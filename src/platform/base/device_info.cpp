/*
 * Gathers facts about the host from system calls and small system files into a DeviceInfo. Each
 * source is asked on its own; one that fails leaves its field empty or zero, or gives way to
 * another source. The headless variant takes the same facts and adds a fixed screen mode.
 */
#include "platform/base/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include <fmt/format.h>

namespace ks {

namespace {

// The first line of a small system file, without its line break and outer blanks.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  const auto first = line.find_first_not_of(" \t\r");
  const auto last = line.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// PRETTY_NAME of /etc/os-release ("Debian GNU/Linux 12 (bookworm)"), unquoted.
std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view key = "PRETTY_NAME=";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    // The size check keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

// "LENOVO 20XW": the firmware's vendor and product names; virtual machines and containers may
// have neither.
std::string HardwareModel() {
  std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (!vendor.empty() && !product.empty()) return vendor + " " + product;
  return vendor.empty() ? product : vendor;
}

}  // namespace

std::string FormatResolution(int width, int height, int refreshHz) {
  return fmt::format("{} x {} @ {}Hz", width, height, refreshHz);
}

DeviceInfo HostDeviceInfo() {
  DeviceInfo d;
  char host[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even when cut short.
  if (gethostname(host, sizeof host - 1) == 0) d.deviceName = host;
  utsname u{};
  const bool haveUname = uname(&u) == 0;
  d.model = HardwareModel();
  if (d.model.empty() && haveUname) d.model = u.machine;
  std::string os = OsReleaseName();
  if (haveUname) {
    std::string kernel = fmt::format("{} {} {}", u.sysname, u.release, u.machine);
    os = os.empty() ? kernel : os + ", " + kernel;
  }
  d.operatingSystem = os;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for an unknown value. 4194304 pages of 4096 bytes give 16384 MB.
  if (pages > 0 && pageSize > 0)
    d.memoryMb = static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
  return d;
}

DeviceInfo HeadlessDeviceInfo() {
  DeviceInfo d = HostDeviceInfo();
  d.resolution = FormatResolution(1920, 1080, 60);
  return d;
}

}  // namespace ks
