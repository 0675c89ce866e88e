#include "data/my_constants.h"

#include <array>
#include <utility>

#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/fields.h"

namespace ks {

namespace {

// config/addresses.json: every address the game opens or asks, all required.
struct AddressFile {
  std::array<std::string, 5> values;  // in the order of kAddressKeys
  static constexpr std::array<std::string_view, 5> kAddressKeys = {
      "RATE_APP_URL", "MORE_APP_URL", "PRIVACY_URL", "SERVER_URL", "EMAIL"};
  static constexpr size_t kServer = 3;

  void Fields(FieldVisitor& v) {
    for (size_t i = 0; i < values.size(); ++i)
      v.Required(kAddressKeys[i], values[i]);
    if (!v.reading() || !v.ok()) return;
    // The version check asks for this exact path on the server.
    std::string_view serverPath(values[kServer]);
    if (auto query = serverPath.find_first_of("?#"); query != std::string_view::npos)
      serverPath = serverPath.substr(0, query);
    if (!serverPath.ends_with(MyConstants::kServerPathEnd))
      v.FailField("SERVER_URL", "the path must end in \"" +
                                    std::string(MyConstants::kServerPathEnd) + "\" (got \"" +
                                    values[kServer] + "\")");
  }
};

}  // namespace

bool MyConstants::LoadAddresses(const std::string& contentDir, std::string* error) {
  const std::string path = files::Join(contentDir, kAddressesFile);
  AddressFile file;
  std::string line;
  if (!content_table::LoadInto(path, file, line)) {
    log::Error("{}", line);
    if (error != nullptr) *error = line;
    return false;
  }
  std::string* targets[] = {&RATE_APP_URL, &MORE_APP_URL, &PRIVACY_URL, &SERVER_URL, &EMAIL};
  for (size_t i = 0; i < file.values.size(); ++i)
    *targets[i] = std::move(file.values[i]);
  return true;
}

bool MyConstants::CheckAddresses(const std::string& contentDir, std::string& error) {
  AddressFile file;
  return content_table::LoadInto(files::Join(contentDir, kAddressesFile), file, error);
}

void MyConstants::ResetRuntimeState() {
  CountryId = 1;
  CurrentLevelNo = 1;
  StoreId = 1;
  customerTimerMultiplier = 1.0f;
  stopBurnTimer = false;
  gameplayTimerMultiplier = 1.0f;
  stopCustomerGeneration = false;
  lastLevelWasFailed = false;
}

std::string MyConstants::LevelLabel(int32_t levelId) {
  return fmt::format("{} {}", LevelStr, levelId);
}

}  // namespace ks
