#include "data/my_constants.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/files.h"

namespace ks {

bool MyConstants::LoadAddresses(const std::string& contentDir, std::string* error) {
  const std::string path = files::Join(contentDir, kAddressesFile);
  auto fail = [&](const std::string& message) {
    const std::string line = path + ": " + message;
    log::Error("{}", line);
    if (error != nullptr) *error = line;
    return false;
  };

  std::optional<std::string> text = files::ReadAll(path);
  if (!text) return fail("cannot read the file");
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("the top level must be an object");

  struct Field {
    std::string_view name;
    std::string* target;
  };
  const std::array<Field, 5> fields = {{{"RATE_APP_URL", &RATE_APP_URL},
                                        {"MORE_APP_URL", &MORE_APP_URL},
                                        {"PRIVACY_URL", &PRIVACY_URL},
                                        {"SERVER_URL", &SERVER_URL},
                                        {"EMAIL", &EMAIL}}};

  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (const Field& f : fields)
      known = known || it.key() == f.name;
    if (!known) return fail("field \"" + it.key() + "\": unknown field");
  }

  std::array<std::string, 5> values;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name(fields[i].name);
    auto it = doc.find(name);
    if (it == doc.end()) return fail("field \"" + name + "\": missing");
    if (!it->is_string()) return fail("field \"" + name + "\": must be a text");
    values[i] = it->get<std::string>();
  }

  // The version check asks for this exact path on the server.
  const std::string& server = values[3];
  std::string_view serverPath(server);
  if (auto query = serverPath.find_first_of("?#"); query != std::string_view::npos) {
    serverPath = serverPath.substr(0, query);
  }
  if (!serverPath.ends_with(kServerPathEnd)) {
    return fail("field \"SERVER_URL\": the path must end in \"" + std::string(kServerPathEnd) +
                "\" (got \"" + server + "\")");
  }

  for (size_t i = 0; i < fields.size(); ++i)
    *fields[i].target = std::move(values[i]);
  return true;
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
