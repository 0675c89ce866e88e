#pragma once
// A private data folder with the shipped game data, for tests of the save file and the import.
// The save file and the old version's files live in the folder's root (the desktop path rule).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/game_data_asset.h"
#include "data/my_constants.h"
#include "data/save_store.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/prefs.h"
#include "platform/base/xml.h"
#include "test_world.h"

namespace ks::test {

/// The shipped asset, read once.
inline const Data& ShippedData() {
  static const Data data = [] {
    Data d;
    std::string error;
    const bool ok = LoadGameDataAsset(files::Join(ContentFolder(), kGameDataAssetPath), d, &error);
    EXPECT_TRUE(ok) << error;
    return d;
  }();
  return data;
}

/// A test name from a case's `label` ("energy abc" gives energy_abc).
template <class P>
std::string LabelName(const ::testing::TestParamInfo<P>& param) {
  std::string name;
  for (char ch : std::string(param.param.label))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class SaveFixture : public ::testing::Test {
 protected:
  static constexpr int64_t kStartMillis = 1'767'225'600'000;  // 01/01/2026 00:00:00 UTC

  SaveFixture() : prefs_(Prefs::InMemory()) {
    files::SetCurrentDataFolders(files::ResolveDataFolders(dir_.path()));
    MyConstants::ResetRuntimeState();
  }
  ~SaveFixture() override { SaveStore::SetCurrent(nullptr); }

  /// A store over the shipped data, current, with a fixed clock.
  std::unique_ptr<SaveStore> NewStore() {
    auto store = std::make_unique<SaveStore>(ShippedData());
    store->SetClock([] { return kStartMillis; });
    SaveStore::SetCurrent(store.get());
    return store;
  }
  /// A store that has loaded (first run when there is no save yet).
  std::unique_ptr<SaveStore> LoadedStore() {
    auto store = NewStore();
    store->Load();
    return store;
  }

  /// The file a first run without the old version's files writes; no save is left behind.
  std::string FirstRunSave() {
    LoadedStore();
    std::string text = SaveText();
    std::error_code ec;
    std::filesystem::remove(SavePath(), ec);
    log_.Clear();
    return text;
  }
  /// `text` with the part from the first `from` up to the end of the first `to` after it (only
  /// `from` when `to` is empty) replaced by `with`.
  static std::string Cut(std::string text, std::string_view from, std::string_view to,
                         std::string_view with) {
    const size_t start = text.find(from);
    EXPECT_NE(start, std::string::npos) << from;
    if (start == std::string::npos) return text;
    size_t end = start + from.size();
    if (!to.empty()) {
      end = text.find(to, end);
      EXPECT_NE(end, std::string::npos) << to;
      if (end == std::string::npos) return text;
      end += to.size();
    }
    return text.replace(start, end - start, with);
  }

  std::string SavePath() const { return dir_.File("GameData.dat"); }
  std::string SaveText() const { return files::ReadAll(SavePath()).value_or(""); }
  void WriteSave(std::string_view text) const {
    ASSERT_TRUE(files::WriteAllAtomic(SavePath(), text));
  }
  void WriteFile(std::string_view name, std::string_view text) const {
    ASSERT_TRUE(files::WriteAllAtomic(dir_.File(name), text));
  }

  /// The attribute of the first element `tag` (inside the first `parent`, with "id" = id when
  /// given) of the save file as it is on disk.
  std::optional<std::string> SaveAttr(std::string_view parent, std::string_view tag,
                                      std::string_view attribute, int id = 0) const {
    xml::Document doc;
    if (!doc.Parse(SaveText())) return std::nullopt;
    for (xml::Element e = doc.FindFirst(parent).FirstChild(); e; e = e.NextSibling()) {
      if (e.Name() != tag) continue;
      if (id != 0 && e.Attribute("id") != std::to_string(id)) continue;
      if (auto v = e.Attribute(attribute)) return std::string(*v);
      return std::nullopt;
    }
    return std::nullopt;
  }
  std::optional<std::string> Stat(std::string_view tag, std::string_view attribute = "value") {
    return SaveAttr("UserStats", tag, attribute);
  }

  TempDir dir_;
  Prefs::ScopedCurrent prefs_;
  log::Capture log_;
};

}  // namespace ks::test
