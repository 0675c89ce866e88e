#include "shell/save_problem.h"

#include <string>

#include "data/data_manager.h"
#include "platform/core/world.h"
#include "shell/message_popup.h"

namespace ks {

bool ShowSaveProblem(World& world) {
  const DataManager* dm = DataManager::Instance.get();
  if (!dm || !dm->LoadFailed()) return false;
  std::string message;
  if (!dm->DamagedCopyPath().empty()) {
    message =
        "Your progress could not be loaded: the save file is damaged.\n"
        "It is left as it is, and nothing will be saved during this run.\n"
        "A copy of the damaged file is at\n" +
        dm->DamagedCopyPath();
  } else {
    message =
        "Your progress could not be loaded: the save file cannot be read.\n"
        "Nothing will be saved during this run. The file is\n" +
        SaveStore::PathForDocumentsFile(SaveStore::saveFileName);
  }
  MessagePopup* popup = MessagePopup::Show(world, "Progress not loaded", message);
  if (!popup) return false;
  // The first scene is the splash, which moves on by itself: the message stays over the scenes
  // that follow until the player closes it.
  world.KeepAlive(&popup->gameObject());
  return true;
}

}  // namespace ks
