// Fuzzes the save file reader: any bytes read into the shipped game data must not crash, and
// whatever model comes out must write a file that reads back to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/save_store.h"
#include "fuzz_support.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

using ks::fuzz::Shipped;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  ks::Data data = Shipped();
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  ks::ReadSaveText(data, text, "fuzz.dat");

  const std::string written = ks::WriteSaveText(data);
  ks::Data again = Shipped();
  const ks::SaveReadResult back = ks::ReadSaveText(again, written, "written.dat");
  if (!back.ok || ks::WriteSaveText(again) != written) {
    std::fprintf(stderr, "a written save does not read back: %s\n", back.error.c_str());
    std::abort();
  }
  return 0;
}
