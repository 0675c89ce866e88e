// Fuzzes the import of the old version's files. The first byte picks the file kind; the rest is
// the file's text. No input may crash, and the model keeps the shape of its lists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/legacy_import.h"
#include "fuzz_support.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

using ks::fuzz::Shipped;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  ks::Data data = Shipped();
  ks::fuzz::ImportLegacyInput(data, std::string_view(reinterpret_cast<const char*>(bytes), size));
  const auto& shipped = Shipped().worlds.countries[0];
  const auto& country = data.worlds.countries[0];
  if (country.levels.size() != shipped.levels.size() ||
      country.stores.size() != shipped.stores.size() ||
      data.achievement.size() != Shipped().achievement.size())
    std::abort();
  return 0;
}
