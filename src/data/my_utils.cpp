/*
 * Forwards typed preference calls to the current Prefs store and works out where a data file
 * lives. Flags are stored as integers in that same store, so a flag and an integer under one key
 * overwrite each other. The path rule depends on one process-wide optional context; while it is
 * unset, the desktop folders are asked for again on each call.
 */
#include "data/my_utils.h"

#include "platform/base/files.h"
#include "platform/base/prefs.h"

namespace ks {
namespace {

// A function-local static is built on first use, so it is ready whenever it is called. The
// reference lets SetPathContext assign through it.
std::optional<MyUtils::PathContext>& ContextSlot() {
  static std::optional<MyUtils::PathContext> context;
  return context;
}

// The folder that holds `folder`, without a trailing '/'. A trailing '/' on the input is ignored
// so "/data/x/files/" still gives "/data/x"; a folder with no '/' has no parent to name.
std::string ParentFolder(std::string_view folder) {
  // The size test keeps a lone "/" from being stripped to nothing.
  while (folder.size() > 1 && folder.back() == '/')
    folder.remove_suffix(1);
  size_t slash = folder.rfind('/');
  if (slash == std::string_view::npos) return {};
  // For "/data" the cut at position 0 would give an empty text, so the root is returned by name.
  if (slash == 0) return "/";
  return std::string(folder.substr(0, slash));
}

}  // namespace

void MyUtils::SetInt(std::string_view key, int32_t value) {
  Prefs::Current().SetInt(key, value);
}

int32_t MyUtils::GetInt(std::string_view key, int32_t defaultValue) {
  return Prefs::Current().GetInt(key, defaultValue);
}

void MyUtils::SetFloat(std::string_view key, float value) {
  Prefs::Current().SetFloat(key, value);
}

float MyUtils::GetFloat(std::string_view key, float defaultValue) {
  return Prefs::Current().GetFloat(key, defaultValue);
}

void MyUtils::SetString(std::string_view key, std::string_view value) {
  Prefs::Current().SetString(key, value);
}

std::string MyUtils::GetString(std::string_view key, std::string_view defaultValue) {
  return Prefs::Current().GetString(key, defaultValue);
}

void MyUtils::SetBool(std::string_view key, bool value) {
  Prefs::Current().SetInt(key, value ? 1 : 0);
}

bool MyUtils::GetBool(std::string_view key, bool defaultValue) {
  const Prefs& prefs = Prefs::Current();
  // Asking for the key first keeps a missing flag apart from a stored 0, which reads false even
  // when the default is true.
  if (!prefs.HasKey(key)) return defaultValue;
  return prefs.GetInt(key, 0) == 1;
}

bool MyUtils::HasKey(std::string_view key) {
  return Prefs::Current().HasKey(key);
}

void MyUtils::DeleteKey(std::string_view key) {
  Prefs::Current().DeleteKey(key);
}

std::string MyUtils::pathForDocumentsFile(std::string_view filename) {
  return pathForDocumentsFile(filename, CurrentPathContext());
}

std::string MyUtils::pathForDocumentsFile(std::string_view filename, const PathContext& context) {
  // With the persistent folder "/data/x/files", a file "a.dat" belongs in "/data/x" on Android but
  // in "/data/x/files" on iOS.
  switch (context.platform) {
    case Platform::IPhone:
      return files::Join(context.persistentDataPath, filename);
    case Platform::Android:
      return files::Join(ParentFolder(context.persistentDataPath), filename);
    case Platform::Other:
      break;
  }
  return files::Join(ParentFolder(context.dataPath), filename);
}

MyUtils::PathContext MyUtils::CurrentPathContext() {
  if (ContextSlot()) return *ContextSlot();
  const files::DataFolders& folders = files::CurrentDataFolders();
  return PathContext{Platform::Other, folders.persistentData, folders.applicationData};
}

void MyUtils::SetPathContext(std::optional<PathContext> context) {
  ContextSlot() = std::move(context);
}

}  // namespace ks
