#pragma once
// Telling the player, on the first scene, that the saved progress could not be loaded.
namespace ks {

class World;

/// When the process's save store refused its save file at start, shows a MessagePopup saying
/// that progress could not be loaded, that nothing will be saved during this run, and where
/// the damaged file's copy (or the unreadable file) is. The popup stays over the scenes that
/// follow (the splash moves on by itself) until its OK closes it. Does nothing when the save
/// loaded. True when it showed the popup.
bool ShowSaveProblem(World& world);

}  // namespace ks
