/*
 * Copies progress from old XML files into Data, with one importer per file. LoadOldData goes
 * through ImportFile, which reads the text and hands it on; the importer parses it, walks the
 * root's children in file order and stores each entry as it goes, so a later failure leaves
 * earlier entries in place. Levels, store items and achievements are matched by position, currency
 * entries by tag. Currency must come before levels, because the level import corrects the current
 * level and card count that the currency file sets.
 */
#include "data/legacy_import.h"

#include <optional>
#include <string>

#include "data/my_utils.h"
#include "data/save_format.h"
#include "data/save_store.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/xml.h"

namespace ks::legacy {
namespace {

using xml::Element;
using Country = Data::WorldProgress::Country;

// Parses a legacy file; on failure warns and returns false.
bool Parse(xml::Document& doc, std::string_view text, std::string_view fileName) {
  if (xml::ParseResult r = doc.Parse(text); !r) {
    log::Warn("Old progress file {} is not well-formed XML ({} at byte {}); it is skipped",
              fileName, r.message, r.offset);
    return false;
  }
  return true;
}

// Returns false in every case, so an importer can warn and give up in one statement. Where Reader
// has already warned, importers return plain false, which avoids a second warning.
bool Stop(std::string_view fileName, const std::string& why) {
  log::Warn("Old progress file {}: {}; the rest of this file is skipped", fileName, why);
  return false;
}

// Reads an attribute of the `index`-th element (from 0) of the file, or warns.
class Reader {
 public:
  Reader(std::string_view fileName, Element e, size_t index)
      : file_(fileName), e_(e), index_(index) {}

  std::optional<int32_t> Int(std::string_view attribute) const {
    auto text = e_.Attribute(attribute);
    auto v = text ? save::ParseInt(*text) : std::nullopt;
    if (!v) Bad(attribute, text, "an integer");
    return v;
  }
  std::optional<bool> Bool(std::string_view attribute) const {
    auto text = e_.Attribute(attribute);
    auto v = text ? save::ParseBool(*text) : std::nullopt;
    if (!v) Bad(attribute, text, "True or False");
    return v;
  }

 private:
  // An absent attribute leaves text empty and picks the second message. Positions are printed from
  // 1, so index 0 reads as #1.
  void Bad(std::string_view attribute, std::optional<std::string_view> text,
           std::string_view expected) const {
    Stop(file_, text ? fmt::format("\"{}\" #{} attribute \"{}\" = \"{}\" is not {}", e_.Name(),
                                   index_ + 1, attribute, *text, expected)
                     : fmt::format("\"{}\" #{} has no attribute \"{}\"", e_.Name(), index_ + 1,
                                   attribute));
  }

  std::string_view file_;
  Element e_;
  size_t index_;
};

// Null when Data has no countries, so callers must test the result before using it.
Country* FirstCountry(Data& data) {
  return data.worlds.countries.empty() ? nullptr : &data.worlds.countries.front();
}

// Passes the full path as the file name, so warnings show where the file lies. The importer's
// result is ignored because it has already warned and the next file is read either way.
void ImportFile(Data& data, std::string_view fileName,
                bool (*import)(Data&, std::string_view, std::string_view)) {
  const std::string path = MyUtils::pathForDocumentsFile(fileName);
  if (!files::Exists(path)) return;
  const std::optional<std::string> text = files::ReadAll(path);
  if (!text) {
    log::Warn("Old progress file {} cannot be read; it is skipped", path);
    return;
  }
  import(data, *text, path);
}

}  // namespace

bool ImportCurrency(Data& data, std::string_view text, std::string_view fileName) {
  xml::Document doc;
  if (!Parse(doc, text, fileName)) return false;
  auto& stats = data.myUserStats;
  using CountrySetter = void (Country::*)(int32_t);
  // The country's values and the gems; the boost counts come from their own table.
  struct Entry {
    std::string_view tag;
    CountrySetter country;  // null: the gems
  };
  static constexpr Entry kTable[] = {
      {"CurrentLevel", &Country::SetCurrentLevelNo},
      {"Coins", &Country::SetCoins},
      {"CommentCardCount", &Country::SetCommentCardCount},
      {"Spoons", nullptr},
  };
  // Advances in the loop header, so skipped tags count too: #3 in a warning is the third child of
  // the root, not the third of its name.
  size_t index = 0;
  for (Element e = doc.Root().FirstChild(); e; e = e.NextSibling(), ++index) {
    const Entry* entry = nullptr;
    for (const Entry& candidate : kTable)
      if (e.Name() == candidate.tag) {
        entry = &candidate;
        break;
      }
    const BoostKindInfo* boost = nullptr;
    for (const BoostKindInfo& candidate : kBoostKinds)
      if (!candidate.legacyTag.empty() && e.Name() == candidate.legacyTag) {
        boost = &candidate;
        break;
      }
    if (!entry && !boost) continue;
    auto v = Reader(fileName, e, index).Int("value");
    if (!v) return false;
    // The boost test must come first: when only a boost matched, entry is null and reading
    // entry->country would be invalid. Gems and boosts need no country, so they import even when
    // there is none.
    if (boost) {
      stats.SetBoostCount(boost->kind, *v);
    } else if (!entry->country) {
      stats.SetGems(*v);
    } else if (Country* country = FirstCountry(data)) {
      (country->*(entry->country))(*v);
    } else {
      return Stop(fileName, "the game data has no country");
    }
  }
  return true;
}

bool ImportLevels(Data& data, std::string_view text, std::string_view fileName) {
  xml::Document doc;
  if (!Parse(doc, text, fileName)) return false;
  Country* country = FirstCountry(data);
  if (!country) return Stop(fileName, "the game data has no country");

  const Element root = doc.Root();
  const size_t n = root.ChildNodeCount();
  if (n == 115) {
    // The old game had five more levels in its second restaurant; the new map drops them, so
    // players past them move back and lose the cards those levels gave.
    const int32_t level = country->currentLevelNo;
    const int32_t cards = country->commentCardCount;
    // Levels 11 to 15 all go back to 11, for example 13 - 3 + 1, and the cards fall to a multiple
    // of ten, 13 to 10. From 16 on both shift down by five, so level 16 with 15 cards becomes
    // level 11 with 10. Levels up to 10 stay as they are.
    if (level > 10 && level < 16) {
      country->SetCurrentLevelNo(level - level % 10 + 1);
      country->SetCommentCardCount(cards - cards % 10);
    } else if (level > 15) {
      country->SetCurrentLevelNo(level - 5);
      // Never below zero, even for a file with fewer cards than levels passed.
      country->SetCommentCardCount(cards >= 5 ? cards - 5 : 0);
    }
  }

  // k counts the file's Level elements and p the slots filled in country->levels. Unless the root
  // has 110 child nodes, k 10 to 14 are dropped without using a slot, so the 16th Level element (k
  // 15) lands in slot 10.
  size_t p = 0;
  int k = 0;
  size_t index = 0;
  for (Element e = root.FirstChild(); e; e = e.NextSibling(), ++index) {
    if (e.Name() != "Level") continue;
    if (n != 110) {
      const bool dropped = k >= 10 && k <= 14;
      ++k;
      if (dropped) continue;
      log::Debug("K : {}", k - 1);
    }
    if (p >= country->levels.size())
      return Stop(fileName,
                  fmt::format("more levels than the {} of the game", country->levels.size()));
    Reader r(fileName, e, index);
    // All three attributes are read before the first write, so a bad one leaves this level as it
    // was instead of half updated.
    auto id = r.Int("LevelID");
    if (!id) return false;
    auto tiers = r.Int("SubLevelNo");
    if (!tiers) return false;
    auto card = r.Bool("HaveGotCommentCard");
    if (!card) return false;
    auto& target = country->levels[p];
    target.id = *id;
    target.SetCurrentTierLevel(*tiers);
    target.SetGotCommentCard(*card);
    ++p;
  }
  return true;
}

bool ImportStores(Data& data, std::string_view text, std::string_view fileName) {
  xml::Document doc;
  if (!Parse(doc, text, fileName)) return false;
  Country* country = FirstCountry(data);
  if (!country) return Stop(fileName, "the game data has no country");
  const Element root = doc.Root();
  log::Debug("List Count :{}", root.ChildNodeCount());

  // The old game listed every kitchen's items in one run: 9 donut, 15 burger, 15 breakfast and
  // 16 steak items.
  struct Range {
    int first;
    int32_t store;
  };
  static constexpr Range kRanges[] = {{0, 1}, {9, 2}, {24, 3}, {39, 4}};
  static constexpr int kEnd = 55;

  int k = 0;
  size_t index = 0;
  for (Element e = root.FirstChild(); e && k < kEnd; e = e.NextSibling(), ++index) {
    if (e.Name() != "Store") continue;
    // The ranges ascend, so the last one that k has reached wins: k 23 gives store 2, item 23 - 9
    // + 1 = 15, and k 24 gives store 3, item 1. The loop ends quietly after k 54, which is store
    // 4, item 16.
    const Range* range = &kRanges[0];
    for (const Range& r : kRanges)
      if (k >= r.first) range = &r;
    const int32_t itemId = k - range->first + 1;
    ++k;
    Data::WorldProgress::Country::Stores* store = country->Store(range->store);
    Data::WorldProgress::Country::Stores::StoreItem* item = store ? store->Item(itemId) : nullptr;
    if (!item)
      return Stop(fileName,
                  fmt::format("store {} of the game has no item {}", range->store, itemId));
    auto level = Reader(fileName, e, index).Int("CurrentUpgradeLevel");
    if (!level) return false;
    item->SetCurrentUpgradeLevel(*level);
  }
  return true;
}

bool ImportAchievements(Data& data, std::string_view text, std::string_view fileName) {
  xml::Document doc;
  if (!Parse(doc, text, fileName)) return false;
  // Entries are matched by order alone: the first Achievement element fills achievement[0], and a
  // file with fewer leaves the tail of the list unchanged.
  size_t i = 0;
  size_t index = 0;
  for (Element e = doc.Root().FirstChild(); e; e = e.NextSibling(), ++index) {
    if (e.Name() != "Achievement") continue;
    if (i >= data.achievement.size())
      return Stop(fileName, fmt::format("more achievements than the {} of the game",
                                        data.achievement.size()));
    Reader r(fileName, e, index);
    auto level = r.Int("CurrentLevel");
    if (!level) return false;
    auto count = r.Int("CurrentTarget");
    if (!count) return false;
    auto full = r.Bool("FullyUpgraded");
    if (!full) return false;
    auto notify = r.Bool("IsNotifyAchievement");
    if (!notify) return false;
    auto single = r.Bool("IsSingleAchievement");
    if (!single) return false;
    // i moves only once all five values have been read, so an entry is not started unless it can
    // be written whole.
    auto& a = data.achievement[i++];
    a.SetCurrentAchievementLevel(*level);
    a.SetCurrentCount(*count);
    a.SetFullyUpgraded(*full);
    a.SetGotReward(*notify);
    a.SetIsSingleUpgrade(*single);
  }
  return true;
}

void LoadOldData(Data& data) {
  log::Debug("Old Data");
  // With the first two swapped, a 115-entry levels file would adjust the level already in data,
  // and the currency file would then overwrite it with the old number.
  ImportFile(data, SaveStore::CurrencyConfigFileName, &ImportCurrency);
  ImportFile(data, SaveStore::LevelsConfigFileName, &ImportLevels);
  ImportFile(data, SaveStore::StoreConfigFileName, &ImportStores);
  ImportFile(data, SaveStore::AchievementsConfigFileName, &ImportAchievements);
}

}  // namespace ks::legacy
