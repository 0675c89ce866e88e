#pragma once
// A second version check with the same file as ProcessJson, which nothing in the game starts:
// CheckForNewUpdate fetches the version file and CheckVersionNo asks the main menu for its
// update popup when the server's version is newer than currentGameVersion.
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ks {

class CheckNewUpdate : public Component {
  KS_COMPONENT(CheckNewUpdate)
 public:
  float serverVersion = 0;
  float currentGameVersion = 0;
  /// The version file's address; empty: the build's SERVER_URL.
  std::string versionUrl;

  float CurrentGameVersion() const { return currentGameVersion; }
  void SetCurrentGameVersion(float value) { currentGameVersion = value; }
  /// The progress model's stored configuration version (written through to the save file).
  float RewardTakenOnCurrentVersion() const;
  void SetRewardTakenOnCurrentVersion(float value);

  void CheckVersionNo();
  /// Fetches the version file, then CheckVersionNo.
  Routine CheckForNewUpdate();

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
