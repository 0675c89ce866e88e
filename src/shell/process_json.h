#pragma once
// The version check of the main menu: when its scene starts, the server's version file is
// fetched (off the main thread); a newer version brings in the update panel, whose button opens
// the store page and remembers that the player went to update to that version
// ("<version>UpdateReward" = 1). After an update, a player stored as a "NewCustomer" gets the
// gift box of the reward panel: 10 gems, paid into the player's gems.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ks {

class Animator;

class ProcessJson : public Component {
  KS_COMPONENT(ProcessJson)
 public:
  Ref<GameObject> UpdatePanel;  ///< its first child is the popup that moves in
  Ref<GameObject> RewardGotPanel;
  Ref<GameObject> updateTxt;
  Ref<GameObject> rewardsTxt;
  Ref<GameObject> tapTxt;
  Ref<GameObject> fireWorksParticles;
  Ref<Animator> chefAnim;
  Ref<Animator> boxAnim;
  float serverVersion = 0;  ///< read from the file; 0 until read
  /// The version file's address; empty: the build's SERVER_URL.
  std::string versionUrl;
  /// The running build's version text; empty: the build's own (GameInfo::kVersionNumber).
  std::string gameVersion;
  float downloadTimeout = 10;                         ///< seconds the fetch may take
  static constexpr size_t kMaxFileBytes = 16 * 1024;  ///< a version file is tiny

  float ServerVersion() const { return serverVersion; }
  void SetServerVersion(float value) { serverVersion = value; }
  /// "1.6UpdateReward" for 1.6.
  static std::string RewardKey(float version);

  /// The update button: the store page, and the reward key of the server's version set to 1.
  void UpdateClicked();
  /// The gift box: it opens with fireworks and a happy chef.
  void GetRewardClicked();

  void Start() override;
  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;

 private:
  Routine Check();
  void CompareVersions();
  void GiveReward();
  void BringUpdatePanel();
  void ShowRewardPanel();
};

}  // namespace ks
