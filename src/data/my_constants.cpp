/*
 * Fills the address strings of MyConstants from JSON, first the shipped file and then, if present,
 * the player's own. Each load reads into a local struct whose Fields method names the keys and
 * checks the values, and the shared statics are set only after the whole file has passed.
 * LoadAddresses must run before LoadAddressOverrides, because it overwrites or clears every
 * address an override may have set.
 */
#include "data/my_constants.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/fields.h"
#include "platform/core/http.h"

namespace ks {

namespace {

void CheckServerPath(FieldVisitor& v, const std::string& server);

// The addresses of the connectivity probe, the remote settings and the analytics collector.
struct NetworkAddresses {
  std::optional<std::string> probe, remoteSettings, analytics;

  void Fields(FieldVisitor& v) {
    const std::pair<std::string_view, std::optional<std::string>*> keys[] = {
        {"PROBE_URL", &probe},
        {"REMOTE_SETTINGS_URL", &remoteSettings},
        {"ANALYTICS_URL", &analytics}};
    for (auto& [key, value] : keys) {
      v(key, *value);
      if (v.reading() && v.ok() && *value && !(*value)->empty() && !http::IsWebAddress(**value))
        v.FailField(key, "expected an http or https address or \"\" (got \"" + **value + "\")");
    }
  }
  // A nullopt keeps the current address, while "" replaces it and so turns that service off.
  void Apply() const {
    if (probe) MyConstants::PROBE_URL = *probe;
    if (remoteSettings) MyConstants::REMOTE_SETTINGS_URL = *remoteSettings;
    if (analytics) MyConstants::ANALYTICS_URL = *analytics;
  }
};

// config/addresses.json: every address the game opens or asks, all required.
struct AddressFile {
  std::array<std::string, 5> values;  // in the order of kAddressKeys
  static constexpr std::array<std::string_view, 5> kAddressKeys = {
      "RATE_APP_URL", "MORE_APP_URL", "PRIVACY_URL", "SERVER_URL", "EMAIL"};
  // Index of SERVER_URL in kAddressKeys, and also the end of the page check in Fields: entries 0
  // to 2 are pages, 3 goes to CheckServerPath, and EMAIL at 4 only has to be present.
  static constexpr size_t kServer = 3;
  // The network services': optional, empty (off) or a web address.
  NetworkAddresses network;

  void Fields(FieldVisitor& v) {
    for (size_t i = 0; i < values.size(); ++i)
      v.Required(kAddressKeys[i], values[i]);
    network.Fields(v);
    if (!v.reading() || !v.ok()) return;
    // The pages the game opens outside itself: a web page or a mail, never a file or a local
    // program.
    for (size_t i = 0; i < kServer; ++i)
      if (!values[i].empty() && !http::IsWebAddress(values[i]) && !values[i].starts_with("mailto:"))
        v.FailField(kAddressKeys[i], "expected an http, https or mailto: address or \"\" (got \"" +
                                         values[i] + "\")");
    if (!v.ok()) return;
    CheckServerPath(v, values[kServer]);
  }
};

// The version check asks for this exact path on the server, of a web address.
void CheckServerPath(FieldVisitor& v, const std::string& server) {
  if (!http::IsWebAddress(server)) {
    v.FailField("SERVER_URL", "expected an http or https address (got \"" + server + "\")");
    return;
  }
  std::string_view serverPath(server);
  // The query or fragment is cut off before the comparison, so a correct path followed by ?v=2
  // still passes.
  if (auto query = serverPath.find_first_of("?#"); query != std::string_view::npos)
    serverPath = serverPath.substr(0, query);
  if (!serverPath.ends_with(MyConstants::kServerPathEnd))
    v.FailField("SERVER_URL", "the path must end in \"" + std::string(MyConstants::kServerPathEnd) +
                                  "\" (got \"" + server + "\")");
}

// The player's addresses.json: the network addresses alone, each optional.
struct AddressOverrides {
  std::optional<std::string> server;
  NetworkAddresses network;

  // Here SERVER_URL may be left out or empty. The shipped file has no such choice: AddressFile
  // hands an empty one to CheckServerPath, which rejects it.
  void Fields(FieldVisitor& v) {
    v("SERVER_URL", server);
    network.Fields(v);
    // "" turns the version check off.
    if (v.reading() && v.ok() && server && !server->empty()) CheckServerPath(v, *server);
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
  // Must keep the order of kAddressKeys, since values are copied by index; swapping two entries
  // would put one address under another's name without any error.
  std::string* targets[] = {&RATE_APP_URL, &MORE_APP_URL, &PRIVACY_URL, &SERVER_URL, &EMAIL};
  for (size_t i = 0; i < file.values.size(); ++i)
    *targets[i] = std::move(file.values[i]);
  // Apply skips addresses the file does not give, so without this clearing one from an earlier
  // load or override would survive.
  PROBE_URL.clear();
  REMOTE_SETTINGS_URL.clear();
  ANALYTICS_URL.clear();
  file.network.Apply();
  return true;
}

bool MyConstants::LoadAddressOverrides(const std::string& folder, std::string* error) {
  const std::string path = files::Join(folder, kAddressOverridesFile);
  if (!files::Exists(path)) return true;
  AddressOverrides file;
  std::string line;
  if (!content_table::LoadInto(path, file, line)) {
    log::Error("{}", line);
    if (error != nullptr) *error = line;
    return false;
  }
  if (file.server) SERVER_URL = *file.server;
  file.network.Apply();
  log::Info("Network addresses from {}", path);
  return true;
}

// Runs the same parse and checks as LoadAddresses, then discards the values. True means the file
// is good; this method logs nothing itself and leaves the message to the caller.
bool MyConstants::CheckAddresses(const std::string& contentDir, std::string& error) {
  AddressFile file;
  return content_table::LoadInto(files::Join(contentDir, kAddressesFile), file, error);
}

// Repeats the initial values from the header, so a changed default must be changed in both places.
// The loaded addresses are not touched.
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
