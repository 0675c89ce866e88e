#include "data/save_store.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "data/legacy_import.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/save_format.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/xml.h"
#include "platform/core/time.h"

namespace ks {
namespace {

using C = MyConstants;
using xml::Element;

// A function-local static is set up on first use, so the slot works whatever order other globals
// are initialised in. It is returned by reference so that reading and replacing share one
// variable.
SaveStore*& CurrentSlot() {
  static SaveStore* current = nullptr;
  return current;
}

// Makes `store` the current one for a scope, so the setters it calls write into its own file.
class ScopedCurrentStore {
 public:
  // The initialiser list runs before the body, so previous_ holds the old store by the time the
  // slot is changed.
  explicit ScopedCurrentStore(SaveStore* store) : previous_(SaveStore::Current()) {
    SaveStore::SetCurrent(store);
  }
  // Puts back what was there before instead of clearing the slot, so scopes can nest: Load opens
  // one, and LoadOldData opens another inside it.
  ~ScopedCurrentStore() { SaveStore::SetCurrent(previous_); }
  // A copy would restore the slot a second time, at a moment that no longer matches the nesting.
  ScopedCurrentStore(const ScopedCurrentStore&) = delete;
  ScopedCurrentStore& operator=(const ScopedCurrentStore&) = delete;

 private:
  SaveStore* previous_;
};

Element Append(Element parent, std::string_view tag) {
  return parent.AppendChild(tag);
}

Element AppendValue(Element parent, std::string_view tag, const std::string& value) {
  Element e = Append(parent, tag);
  e.SetAttribute(C::value, value);
  return e;
}

// Ids in the file count from 1 and list positions from 0, so position 0 is written as "1". The
// reader subtracts the 1 again when it picks the entry.
std::string Id(size_t position) {
  return save::FormatInt(static_cast<int32_t>(position + 1));
}

// ---- reading ----

// The game's own save is some 32 KB and seven elements deep; anything much larger or deeper is
// damage, and every rewrite of a deeply nested file would grow it further.
constexpr size_t kMaxSaveBytes = 4 << 20;
constexpr int kMaxSaveDepth = 32;

// The parents the write-through finds by name anywhere in the file: each must occur once, or a
// change could land in a copy the reader never looks at.
constexpr std::string_view kWriteParents[] = {C::Version,    C::UserStatsRoot, C::CountriesRoot,
                                              C::StoresRoot, C::LevelsRoot,    C::AchievementsRoot};

// What is checked of a whole file before it is walked.
struct Shape {
  int depth = 1;  ///< of the deepest element (the root is 1), or the first depth past the limit
  std::array<int, std::size(kWriteParents)> parents{};  ///< how often each of kWriteParents occurs
};

// Walked without recursion, so that no nesting can exhaust the stack; nothing below
// `depthLimit` + 1 is visited.
Shape Measure(Element root, int depthLimit) {
  // Visits each element before its children and its children before its next sibling. For a root
  // holding a and c, with b inside a, depth runs 1, 2, 3, 2 and the result is 3.
  Shape shape;
  int depth = 1;
  Element e = root;
  while (true) {
    // Counted before going down, so the root's own name is compared as well.
    for (size_t i = 0; i < std::size(kWriteParents); ++i)
      if (e.Name() == kWriteParents[i]) ++shape.parents[i];
    if (Element child = e.FirstChild()) {
      e = child;
      shape.depth = std::max(shape.depth, ++depth);
      // Leaves with the counts in `parents` incomplete, so a caller has to test the depth before
      // it uses them.
      if (shape.depth > depthLimit) return shape;
      continue;
    }
    // Climbs until some ancestor has a sibling still to visit. Stopping at the root keeps the walk
    // from leaving the tree it was given.
    while (e != root && !e.NextSibling()) {
      e = e.Parent();
      --depth;
    }
    // Back at the root means everything below it was visited. A root without children also ends
    // here on the first pass, with depth 1.
    if (e == root) return shape;
    e = e.NextSibling();
  }
}

// The range a number of the save file is read into; a value outside it is damage (or an older
// build's overflow) and is read as the nearest end, with a warning.
struct Range {
  // Both ends belong to the range.
  int32_t min;
  int32_t max;
};
// Clamping to this changes nothing and so gives no warning. It suits values without a limit and
// ids, which ListId tests itself.
constexpr Range kAny{INT32_MIN, INT32_MAX};
constexpr Range kCount{0, INT32_MAX};

// Walks a parsed save file into Data. Every value goes through a checked reader; the first one
// that fails records one error line and stops the walk. An element read twice, or one the
// setters write to that is missing, is damage too: a change would go to the first copy (or
// nowhere) and be lost at the next start. Entries a newer game added to the shipped lists past
// the file's last one, and boost kinds the file does not hold yet, keep their shipped values
// and are listed in `added`.
class SaveWalker {
 public:
  // Holds a reference and a view, not copies, so the Data and the file name must outlive the
  // walker.
  SaveWalker(Data& data, std::string_view fileName) : data_(data), file_(fileName) {}

  // The children of the root may come in any order, and unknown ones are passed over. Values set
  // before a failure stay in `data_`, so after false the Data can be a mix of shipped and loaded
  // values.
  bool Walk(Element root, int32_t& saveFileVersion) {
    Seen seen;
    for (Element e = root.FirstChild(); e; e = e.NextSibling()) {
      const std::string_view tag = e.Name();
      if (tag == C::xmlConfigVersion) {
        // This element is optional: it is not in the list required below, and SaveDocument puts
        // none directly under the root. Without it saveFileVersion keeps the value the caller
        // passed in.
        if (!Once(seen, "root", tag) || !Int(e, std::string(tag), C::value, saveFileVersion, kAny))
          return false;
      } else if (tag == C::Version) {
        if (!Once(seen, "root", tag) || !Version(e)) return false;
      } else if (tag == C::UserStatsRoot) {
        if (!Once(seen, "root", tag) || !UserStats(e)) return false;
      } else if (tag == C::WorldRoot) {
        if (!Once(seen, "root", tag) || !World(e)) return false;
      }
    }
    // Can only be asked after the loop, since the order of the elements is free.
    return Require(seen, "root", {C::Version, C::UserStatsRoot, C::WorldRoot});
  }

  const std::string& error() const { return error_; }
  // Not const, so that the caller can move the list out once the walk is over.
  std::vector<std::string>& added() { return added_; }

 private:
  // The tags of one parent's children read so far.
  using Seen = std::vector<std::string_view>;

  // An empty `value` means the attribute is missing and selects the second message. The result is
  // false in both cases, so a reader can record the error and stop in one return statement.
  bool Fail(const std::string& where, std::string_view attribute,
            std::optional<std::string_view> value, std::string_view problem) {
    if (value)
      error_ = fmt::format("Save file {}: {} attribute \"{}\" = \"{}\" {}", file_, where, attribute,
                           *value, problem);
    else
      error_ = fmt::format("Save file {}: {} has no attribute \"{}\"", file_, where, attribute);
    return false;
  }
  bool Damaged(std::string_view what) {
    error_ = fmt::format("Save file {}: {}", file_, what);
    return false;
  }

  // Notes `tag` as read under `where`; false (damage) when it was read there before.
  bool Once(Seen& seen, std::string_view where, std::string_view tag) {
    for (std::string_view t : seen)
      if (t == tag) return Damaged(fmt::format("{}/{} appears twice", where, tag));
    // Keeps the view, not a copy of the name, so the text it points to must live as long as the
    // parent is being read.
    seen.push_back(tag);
    return true;
  }
  bool Require(const Seen& seen, std::string_view where,
               std::initializer_list<std::string_view> tags) {
    // Reports the first missing tag in the order of the list, not in the order of the file.
    for (std::string_view tag : tags)
      if (std::find(seen.begin(), seen.end(), tag) == seen.end())
        return Damaged(fmt::format("{} has no \"{}\" element", where, tag));
    return true;
  }

  bool Int(Element e, const std::string& where, std::string_view attribute, int32_t& out,
           Range range) {
    // A missing attribute and an unreadable one both leave `v` empty. `text` still tells them
    // apart, which is how Fail picks its message.
    auto text = e.Attribute(attribute);
    auto v = text ? save::ParseInt(*text) : std::nullopt;
    if (!v) return Fail(where, attribute, text, "is not an integer");
    // With kCount, "-5" is stored as 0 and a warning follows, and the walk goes on. Text that is
    // not a number stops the walk instead, since there is no nearest value to take.
    out = std::clamp(*v, range.min, range.max);
    if (out != *v)
      log::Warn("Save file {}: {} attribute \"{}\" = \"{}\" is outside {} to {}; read as {}", file_,
                where, attribute, *text, range.min, range.max, out);
    return true;
  }

  // Fails in the same two ways as Int. `out` is changed only on success.
  bool Bool(Element e, const std::string& where, std::string_view attribute, bool& out) {
    auto text = e.Attribute(attribute);
    auto v = text ? save::ParseBool(*text) : std::nullopt;
    if (!v) return Fail(where, attribute, text, "is not True or False");
    out = *v;
    return true;
  }

  bool Time(Element e, const std::string& where, std::string_view attribute, DateTime& out) {
    auto text = e.Attribute(attribute);
    auto v = text ? save::ParseDateTime(*text) : std::nullopt;
    if (!v) return Fail(where, attribute, text, "is not a date-time (MM/dd/yyyy HH:mm:ss)");
    out = *v;
    return true;
  }

  // The entries of one list read so far, by id.
  class Ids {
   public:
    // One flag for each entry Data already has, all unset. The size comes from the shipped list
    // and not from the file.
    Ids(std::string where, std::string_view tag, size_t size)
        : where_(std::move(where)), tag_(tag), read_(size, false) {}
    const std::string& where() const { return where_; }
    std::string_view tag() const { return tag_; }
    size_t size() const { return read_.size(); }
    // Indexes without a check, so `id` must lie between 1 and size(); ListId tests that before it
    // calls this or mark().
    bool read(int32_t id) const { return read_[static_cast<size_t>(id - 1)]; }
    void mark(int32_t id) { read_[static_cast<size_t>(id - 1)] = true; }

   private:
    std::string where_;  // the list's parent
    std::string_view tag_;
    std::vector<bool> read_;
  };

  // Reads "id" and checks it names an entry of the list not read before.
  bool ListId(Element e, Ids& ids, int32_t& out) {
    const std::string where = ids.where() + "/" + std::string(ids.tag());
    // Read without clamping on purpose: in a list of 10 entries an id of 12 would otherwise become
    // 10 and overwrite the wrong entry.
    if (!Int(e, where, C::id, out, kAny)) return false;
    // The test against 1 comes first because a negative number cast to size_t turns into a huge
    // one. Once this passes, the caller can index with `out - 1`.
    if (out < 1 || static_cast<size_t>(out) > ids.size())
      return Fail(where, C::id, e.Attribute(C::id),
                  fmt::format("is outside the list of {} entries", ids.size()));
    if (ids.read(out)) return Damaged(fmt::format("{}[id={}] appears twice", where, out));
    ids.mark(out);
    return true;
  }

  // Every entry of a list must be in the file, except those past the file's last one, which a
  // newer game's shipped data added.
  bool Complete(const Ids& ids) {
    // Becomes the length of the unbroken run of ids from 1. With five entries and ids 1, 2 and 3
    // read, it is 3, and entries 4 to 5 are reported as added.
    size_t held = 0;
    while (held < ids.size() && ids.read(static_cast<int32_t>(held + 1)))
      ++held;
    // An id read after the gap means an entry is missing in the middle: 1, 2 and 4 give a run of
    // 2, and the error names id 3. A list with entries of which none was read fails on the first
    // turn. A list of size 0 skips both loops and passes.
    for (size_t id = held + 1; id <= ids.size(); ++id)
      if (ids.read(static_cast<int32_t>(id)) || held == 0)
        return Damaged(
            fmt::format("{} has no \"{}\" with id {}", ids.where(), ids.tag(), held + 1));
    if (held < ids.size())
      added_.push_back(fmt::format("{}/{} {} to {}", ids.where(), ids.tag(), held + 1, ids.size()));
    return true;
  }

  // Checks that the element is there exactly once and reads no value into Data from this part of
  // the file.
  bool Version(Element version) {
    Seen seen;
    for (Element e = version.FirstChild(); e; e = e.NextSibling())
      if (e.LocalName() == C::xmlConfigVersion && !Once(seen, C::Version, e.LocalName()))
        return false;
    return Require(seen, C::Version, {C::xmlConfigVersion});
  }

  bool UserStats(Element stats) {
    auto& s = data_.myUserStats;
    Seen seen;
    for (Element e = stats.FirstChild(); e; e = e.NextSibling()) {
      const std::string_view tag = e.LocalName();
      const std::string where = fmt::format("{}/{}", C::UserStatsRoot, tag);
      if (tag == C::LastEnergyTimeSaved || tag == C::LastCupCakeTimeSaved) {
        DateTime t{};
        if (!Once(seen, C::UserStatsRoot, tag) || !Time(e, where, C::value, t)) return false;
        if (tag == C::LastEnergyTimeSaved)
          s.SetLastEnergyTimeSaved(t);
        else
          s.SetLastCupCakeTimeSaved(t);
      } else if (tag == C::IsCupCakeTimerOn) {
        bool on = false;
        if (!Once(seen, C::UserStatsRoot, tag) || !Bool(e, where, C::value, on)) return false;
        s.SetIsCupCakeTimerOn(on);
        // Added later; a file without it has no batch waiting.
        bool ready = false;
        if (e.Attribute(C::batchReady) && !Bool(e, where, C::batchReady, ready)) return false;
        s.SetCupCakeBatchReady(ready);
      } else if (tag == C::Energy || tag == C::Gems) {
        int32_t v = 0;
        if (!Once(seen, C::UserStatsRoot, tag) || !Int(e, where, C::value, v, kCount)) return false;
        if (tag == C::Energy) {
          s.SetEnergy(v);
        } else {
          s.SetGems(v);
          // Added later; a file without it has taken no daily gift.
          int32_t day = 0;
          if (e.Attribute(C::giftBoxDay) && !Int(e, where, C::giftBoxDay, day, kCount))
            return false;
          s.SetGiftBoxDay(day);
        }
      } else if (const BoostKindInfo* boost = BoostOf(tag)) {
        int32_t v = 0;
        if (!Once(seen, C::UserStatsRoot, tag) || !Int(e, where, C::value, v, kCount)) return false;
        s.SetBoostCount(boost->kind, v);
        if (boost->kind == BoostKind::CupCake) {
          if (!Int(e, where, C::currentLevel, v, {0, C::MaxCupCakeUpgradeLevel})) return false;
          s.SetCupCakeBoostCurrentLevel(v);
        }
      }  // unknown tags are skipped
    }
    if (!Require(seen, C::UserStatsRoot,
                 {C::LastEnergyTimeSaved, C::LastCupCakeTimeSaved, C::IsCupCakeTimerOn, C::Energy,
                  C::Gems}))
      return false;
    for (const BoostKindInfo& boost : kBoostKinds)
      if (std::find(seen.begin(), seen.end(), boost.saveElement) == seen.end())
        added_.push_back(fmt::format("{}/{}", C::UserStatsRoot, boost.saveElement));
    return true;
  }

  // The result points into kBoostKinds. Null means the tag is not a boost, and UserStats then
  // passes the element over.
  static const BoostKindInfo* BoostOf(std::string_view tag) {
    for (const BoostKindInfo& boost : kBoostKinds)
      if (boost.saveElement == tag) return &boost;
    return nullptr;
  }

  bool World(Element world) {
    Seen seen;
    for (Element e = world.FirstChild(); e; e = e.NextSibling()) {
      if (e.Name() == C::CountriesRoot) {
        if (!Once(seen, C::WorldRoot, e.Name())) return false;
        // The list sizes come from Data, so it must already hold the shipped lists when the walk
        // begins; entries are filled in, not created.
        Ids ids("World/Countries", C::Country, data_.worlds.countries.size());
        for (Element c = e.FirstChild(); c; c = c.NextSibling())
          if (c.LocalName() == C::Country && !Country(c, ids)) return false;
        if (!Complete(ids)) return false;
      } else if (e.Name() == C::AchievementsRoot) {
        if (!Once(seen, C::WorldRoot, e.Name())) return false;
        Ids ids("World/AchievementsRoot", C::Achievement, data_.achievement.size());
        for (Element a = e.FirstChild(); a; a = a.NextSibling())
          if (a.LocalName() == C::Achievement && !Achievement(a, ids)) return false;
        if (!Complete(ids)) return false;
      }
    }
    return Require(seen, C::WorldRoot, {C::CountriesRoot, C::AchievementsRoot});
  }

  bool Country(Element e, Ids& countries) {
    int32_t id = 0;
    if (!ListId(e, countries, id)) return false;
    const std::string where = fmt::format("World/Countries/Country[id={}]", id);
    auto& country = data_.worlds.countries[static_cast<size_t>(id - 1)];
    country.id = id;
    // A missing name is read as empty text and is not damage. The name in the file replaces the
    // shipped one.
    country.name = std::string(e.Attribute(C::name).value_or(""));
    int32_t v = 0;
    // Winning the last level's first tier moves the current level one past the list.
    const Range level{1, static_cast<int32_t>(country.levels.size()) + 1};
    // With 40 levels the range is 1 to 41, so a stored 45 is read as 41 with a warning.
    if (!Int(e, where, C::currentLevel, v, level)) return false;
    country.SetCurrentLevelNo(v);
    if (!Int(e, where, C::coins, v, kCount)) return false;
    country.SetCoins(v);
    if (!Int(e, where, C::commentcardCount, v, kCount)) return false;
    country.SetCommentCardCount(v);

    // Stores, stars and levels may come in any order, but all three must be there, each once.
    Seen seen;
    for (Element part = e.FirstChild(); part; part = part.NextSibling()) {
      const std::string_view tag = part.Name();
      const std::string at = where + "/" + std::string(tag);
      if (tag == C::StoresRoot) {
        if (!Once(seen, where, tag)) return false;
        Ids ids(at, C::Store, country.stores.size());
        for (Element s = part.FirstChild(); s; s = s.NextSibling())
          if (s.LocalName() == C::Store && !Store(s, country, ids)) return false;
        if (!Complete(ids)) return false;
      } else if (tag == C::StarsRoot) {
        if (!Once(seen, where, tag)) return false;
        Ids ids(at, C::Star, country.stars.size());
        for (Element s = part.FirstChild(); s; s = s.NextSibling()) {
          if (s.LocalName() != C::Star) continue;
          int32_t t = 0;
          if (!ListId(s, ids, t)) return false;
          auto& star = country.stars[static_cast<size_t>(t - 1)];
          star.id = t;
          // The highest star level is the number of star titles, and 0 is allowed as well.
          const Range levels{0, static_cast<int32_t>(C::starTitles.size())};
          if (!Int(s, at + fmt::format("/Star[id={}]", t), C::currentLevel, v, levels))
            return false;
          star.SetCurrentStarLevel(v);
        }
        // Run after the loop over the entries, since only then is it known which ids are missing.
        if (!Complete(ids)) return false;
      } else if (tag == C::LevelsRoot) {
        if (!Once(seen, where, tag)) return false;
        Ids ids(at, C::Level, country.levels.size());
        for (Element l = part.FirstChild(); l; l = l.NextSibling())
          if (l.LocalName() == C::Level && !Level(l, country, ids)) return false;
        if (!Complete(ids)) return false;
      }
    }
    return Require(seen, where, {C::StoresRoot, C::StarsRoot, C::LevelsRoot});
  }

  bool Store(Element e, Data::WorldProgress::Country& country, Ids& stores) {
    int32_t s = 0;
    if (!ListId(e, stores, s)) return false;
    // stores.where() already contains the country and its id, so an error line leads to the exact
    // entry.
    const std::string where = fmt::format("{}/Store[id={}]", stores.where(), s);
    auto& store = country.stores[static_cast<size_t>(s - 1)];
    store.id = s;
    store.name = std::string(e.Attribute(C::name).value_or(""));
    // Items sit directly under the store without a list element around them, so the store itself
    // serves as the parent in messages.
    Ids items(where, C::StoreItem, store.storeItem.size());
    for (Element it = e.FirstChild(); it; it = it.NextSibling()) {
      if (it.LocalName() != C::StoreItem) continue;
      int32_t i = 0;
      if (!ListId(it, items, i)) return false;
      const std::string at = where + fmt::format("/StoreItem[id={}]", i);
      auto& item = store.storeItem[static_cast<size_t>(i - 1)];
      item.id = i;
      bool locked = false;
      if (!Bool(it, at, C::locked, locked)) return false;
      item.SetLocked(locked);
      int32_t level = 0;
      // Only negative values are corrected here; no upper limit is applied to an item's upgrade
      // level.
      if (!Int(it, at, C::currentLevel, level, kCount)) return false;
      item.SetCurrentUpgradeLevel(level);
    }
    return Complete(items);
  }

  bool Level(Element e, Data::WorldProgress::Country& country, Ids& levels) {
    int32_t l = 0;
    if (!ListId(e, levels, l)) return false;
    const std::string where = fmt::format("{}/Level[id={}]", levels.where(), l);
    auto& level = country.levels[static_cast<size_t>(l - 1)];
    level.id = l;
    // Both locals are used for several attributes. Each reader either sets its variable or ends
    // the function, so no value is carried over from the attribute before.
    int32_t tier = 0;
    bool flag = false;
    if (!Int(e, where, C::currentLevel, tier, {0, C::maxTierCount})) return false;
    level.SetCurrentTierLevel(tier);
    if (!Bool(e, where, C::gotCommentCard, flag)) return false;
    level.SetGotCommentCard(flag);
    if (!Bool(e, where, C::isExtraShift, flag)) return false;
    level.SetIsExtraShift(flag);
    return true;
  }

  bool Achievement(Element e, Ids& achievements) {
    int32_t a = 0;
    if (!ListId(e, achievements, a)) return false;
    const std::string where = fmt::format("World/AchievementsRoot/Achievement[id={}]", a);
    auto& achievement = data_.achievement[static_cast<size_t>(a - 1)];
    achievement.id = a;
    int32_t v = 0;
    bool flag = false;
    // The level runs from 0 to 3, both included, while the count below has no upper limit but that
    // of the integer type.
    if (!Int(e, where, C::currentLevel, v, {0, kAchievementTiers})) return false;
    achievement.SetCurrentAchievementLevel(v);
    if (!Int(e, where, C::currentCount, v, kCount)) return false;
    achievement.SetCurrentCount(v);
    if (!Bool(e, where, C::FullyUpgraded, flag)) return false;
    achievement.SetFullyUpgraded(flag);
    if (!Bool(e, where, C::gotReward, flag)) return false;
    achievement.SetGotReward(flag);
    if (!Bool(e, where, C::isSingleUpgrade, flag)) return false;
    achievement.SetIsSingleUpgrade(flag);
    return true;
  }

  static constexpr int32_t kAchievementTiers = 3;  // an achievement has three tiers

  Data& data_;
  std::string_view file_;
  std::string error_;
  std::vector<std::string> added_;
};

}  // namespace

// ---- the file format ----

namespace {

xml::Document SaveDocument(const Data& data) {
  xml::Document doc;
  Element root = doc.CreateRoot("root");

  Element version = Append(root, C::Version);
  AppendValue(version, C::xmlConfigVersion, save::FormatFloat(data.version.configVersion));
  AppendValue(version, C::rewardGiven, save::FormatBool(data.version.rewardGiven));

  const auto& s = data.myUserStats;
  Element stats = Append(root, C::UserStatsRoot);
  AppendValue(stats, C::LastEnergyTimeSaved, save::FormatDateTime(s.lastEnergyTimeSaved));
  AppendValue(stats, C::LastCupCakeTimeSaved, save::FormatDateTime(s.lastCupCakeTimeSaved));
  Element timerOn = AppendValue(stats, C::IsCupCakeTimerOn, save::FormatBool(s.isCupCakeTimerOn));
  // The later attributes are written once set, so a file without them keeps its bytes.
  if (s.cupCakeBatchReady) timerOn.SetAttribute(C::batchReady, save::FormatBool(true));
  AppendValue(stats, C::Energy, save::FormatInt(s.energy));
  Element gems = AppendValue(stats, C::Gems, save::FormatInt(s.gems));
  if (s.giftBoxDay != 0) gems.SetAttribute(C::giftBoxDay, save::FormatInt(s.giftBoxDay));
  for (const BoostKindInfo& boost : kBoostKinds) {
    Element count = Append(stats, boost.saveElement);
    count.SetAttribute(C::value, save::FormatInt(s.BoostCount(boost.kind)));
    if (boost.kind == BoostKind::CupCake)
      count.SetAttribute(C::currentLevel, save::FormatInt(s._cupCakeBoostCurrentLevel));
  }

  Element world = Append(root, C::WorldRoot);
  Element countries = Append(world, C::CountriesRoot);
  for (size_t ci = 0; ci < data.worlds.countries.size(); ++ci) {
    const auto& country = data.worlds.countries[ci];
    Element c = Append(countries, C::Country);
    c.SetAttribute(C::id, Id(ci));
    c.SetAttribute(C::name, country.name);
    c.SetAttribute(C::currentLevel, save::FormatInt(country.currentLevelNo));
    c.SetAttribute(C::coins, save::FormatInt(country.coins));
    c.SetAttribute(C::commentcardCount, save::FormatInt(country.commentCardCount));

    Element stores = Append(c, C::StoresRoot);
    for (size_t si = 0; si < country.stores.size(); ++si) {
      const auto& store = country.stores[si];
      Element st = Append(stores, C::Store);
      st.SetAttribute(C::id, Id(si));
      st.SetAttribute(C::name, store.name);
      for (size_t ii = 0; ii < store.storeItem.size(); ++ii) {
        const auto& item = store.storeItem[ii];
        Element it = Append(st, C::StoreItem);
        it.SetAttribute(C::id, Id(ii));
        it.SetAttribute(C::name, item.name);
        it.SetAttribute(C::locked, save::FormatBool(item.locked));
        it.SetAttribute(C::currentLevel, save::FormatInt(item.currentUpgradeLevel));
      }
    }
    Element stars = Append(c, C::StarsRoot);
    for (size_t ti = 0; ti < country.stars.size(); ++ti) {
      Element st = Append(stars, C::Star);
      st.SetAttribute(C::id, Id(ti));
      st.SetAttribute(C::name, country.stars[ti].name);
      st.SetAttribute(C::currentLevel, save::FormatInt(country.stars[ti].currentStarLevel));
    }
    Element levels = Append(c, C::LevelsRoot);
    for (size_t li = 0; li < country.levels.size(); ++li) {
      const auto& level = country.levels[li];
      Element l = Append(levels, C::Level);
      l.SetAttribute(C::id, Id(li));
      l.SetAttribute(C::currentLevel, save::FormatInt(level.currentTierLevel));
      l.SetAttribute(C::gotCommentCard, save::FormatBool(level.gotCommentCard));
      l.SetAttribute(C::isExtraShift, save::FormatBool(level.isExtraShift));
    }
  }

  Element achievements = Append(world, C::AchievementsRoot);
  for (size_t ai = 0; ai < data.achievement.size(); ++ai) {
    const auto& a = data.achievement[ai];
    Element e = Append(achievements, C::Achievement);
    e.SetAttribute(C::id, Id(ai));
    e.SetAttribute(C::name, a.tagline);
    e.SetAttribute(C::currentLevel, save::FormatInt(a.currentAchievementLevel));
    e.SetAttribute(C::currentCount, save::FormatInt(a.currentCount));
    e.SetAttribute(C::FullyUpgraded, save::FormatBool(a.fullyUpgraded));
    e.SetAttribute(C::gotReward, save::FormatBool(a.gotReward));
    e.SetAttribute(C::isSingleUpgrade, save::FormatBool(a.isSingleUpgrade));
  }
  return doc;
}

// ReadSaveText, leaving the parsed file in `doc`.
SaveReadResult ReadSave(Data& data, std::string_view text, std::string_view fileName,
                        xml::Document& doc) {
  SaveReadResult result;
  // Tested before parsing, so that no time or memory goes into a document for a text of such a
  // size.
  if (text.size() > kMaxSaveBytes) {
    result.error = fmt::format("Save file {} holds {} bytes, more than a save can ({} bytes)",
                               fileName, text.size(), kMaxSaveBytes);
    return result;
  }
  if (xml::ParseResult parsed = doc.Parse(text); !parsed) {
    result.error = fmt::format("Save file {} is not well-formed XML: {} at byte {}", fileName,
                               parsed.message, parsed.offset);
    return result;
  }
  const Shape shape = Measure(doc.Root(), kMaxSaveDepth);
  // Must come before the counts are used, because Measure stops early on a file that is too deep.
  if (shape.depth > kMaxSaveDepth) {
    result.error = fmt::format("Save file {} nests elements deeper than a save can ({} levels)",
                               fileName, kMaxSaveDepth);
    return result;
  }
  // Only repeats are refused here; a missing parent is left to the walk, which can say where it
  // belongs. As each country must have its own stores and levels elements, a file that passes both
  // checks holds a single country.
  for (size_t i = 0; i < shape.parents.size(); ++i)
    if (shape.parents[i] > 1) {
      result.error = fmt::format("Save file {}: \"{}\" appears {} times", fileName,
                                 kWriteParents[i], shape.parents[i]);
      return result;
    }
  // The walk sets values through the properties; none of them may reach a file.
  ScopedCurrentStore noWrites(nullptr);
  SaveWalker walker(data, fileName);
  // On failure Data may already be partly changed. The version is passed on even then, if it was
  // read before the walk stopped.
  result.ok = walker.Walk(doc.Root(), result.saveFileVersion);
  result.error = walker.error();
  result.added = std::move(walker.added());
  return result;
}

}  // namespace

// Works from the given Data alone and touches neither the disk nor a store.
std::string WriteSaveText(const Data& data) {
  return SaveDocument(data).ToString();
}

// The parsed document is dropped on return. Loading calls ReadSave directly because it goes on
// using the document for later changes.
SaveReadResult ReadSaveText(Data& data, std::string_view text, std::string_view fileName) {
  xml::Document doc;
  return ReadSave(data, text, fileName, doc);
}

// ---- SaveStore ----

struct SaveStore::Held {
  // HeldFile compares this with the path it is asked for, and a different path makes it read that
  // file instead.
  std::string path;
  xml::Document doc;
  std::string text;        // the document as written; empty until first needed
  files::FileStamp stamp;  // of the file as read or last written (zero: not on disk)
};

namespace {
bool& WriteBehindSlot() {
  static bool on = false;
  return on;
}
}  // namespace

// One thread that writes the newest file handed to it; a file handed while one is being written
// replaces the one waiting (each is the whole save, so nothing between two writes is lost).
class SaveStore::Writer {
 public:
  Writer() : thread_([this] { Run(); }) {}
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // the waiting file is written first
  }
  void Hand(std::string path, std::string text, std::string what) {
    {
      std::lock_guard lock(mutex_);
      waiting_ = Job{std::move(path), std::move(text), std::move(what)};
    }
    wake_.notify_all();
  }
  void Flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !waiting_ && !writing_; });
  }

 private:
  struct Job {
    std::string path, text, what;
  };
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || waiting_; });
      if (!waiting_) return;  // stopped with nothing left
      Job job = std::move(*waiting_);
      waiting_.reset();
      writing_ = true;
      lock.unlock();
      std::string error;
      if (!files::WriteAllAtomic(job.path, job.text, &error))
        log::Error("Cannot write {} to {}: {}; the previous file is kept", job.what, job.path,
                   error);
      lock.lock();
      writing_ = false;
      done_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Job> waiting_;
  bool writing_ = false;
  bool stop_ = false;
  std::thread thread_;
};

void SaveStore::SetWriteBehind(bool on) {
  WriteBehindSlot() = on;
}

bool SaveStore::WriteBehind() {
  return WriteBehindSlot();
}

void SaveStore::SubmitChanges() {
  if (!unsubmitted_ || !held_) return;
  unsubmitted_ = false;
  if (!writer_) writer_ = std::make_unique<Writer>();
  writer_->Hand(held_->path, HeldText(), std::exchange(unsubmittedWhat_, {}));
}

void SaveStore::FlushWrites() {
  SubmitChanges();
  if (writer_) writer_->Flush();
}

SaveStore::SaveStore() = default;
// The shipped data sets the list lengths a save file is checked against, and the values kept for
// entries the file lacks.
SaveStore::SaveStore(Data shipped) : data(std::move(shipped)) {}

SaveStore::~SaveStore() {
  // A batch still open (its owner outlives the store) loses nothing: what it gathered is
  // written now.
  if (batchDepth_ > 0) {
    batchDepth_ = 1;
    EndBatch();
  }
  FlushWrites();
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

SaveStore* SaveStore::Current() {
  return CurrentSlot();
}

void SaveStore::SetCurrent(SaveStore* store) {
  CurrentSlot() = store;
}

SaveStore::Batch::Batch(SaveStore* store) : store_(store) {
  // A null store makes the batch do nothing, so callers need not test for one.
  if (!store_) return;
  alive_ = store_->alive_;
  store_->BeginBatch();
}

SaveStore::Batch::~Batch() {
  // When the store was destroyed first, its destructor has already written the changes, and
  // `store_` must not be touched any more.
  if (store_ && !alive_.expired()) store_->EndBatch();
}

void SaveStore::BeginBatch() {
  // Only the outermost batch resets the flags; an inner one must keep what has been gathered so
  // far.
  if (batchDepth_++ == 0) batchDirty_ = batchFull_ = false;
}

void SaveStore::EndBatch() {
  // An end without a beginning is ignored, and the end of an inner batch only lowers the depth.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Cleared before the write, so that from now on HeldFile again compares the file on disk with
  // the stamp it knows.
  const bool dirty = std::exchange(batchDirty_, false);
  // Nothing was changed, saving is blocked, or the last attempt to read the file left no document.
  if (!dirty || inLoading || !held_) return;
  if (!held_->doc.Root().FirstChild()) return;
  // batchFull_ only chooses the words for the error line; the same complete text is written either
  // way.
  WriteFile(held_->path, HeldText(), batchFull_ ? "the save file" : "the changes");
}

void SaveStore::Hold(const std::string& path, xml::Document doc) {
  if (!held_) held_ = std::make_unique<Held>();
  held_->path = path;
  held_->doc = std::move(doc);
  // The text belonged to the document just replaced. Left in place, it would be written instead of
  // the new one.
  held_->text.clear();
  // The new document matches no file yet. A successful WriteFile sets the stamp, or the caller
  // does when the document came from disk. Until then, and outside a batch with changes, HeldFile
  // reads the file again.
  held_->stamp = {};
}

// Builds the text on demand, so a run of changes inside a batch can cost a single conversion. The
// reference is valid only while the held document and its text are left alone.
const std::string& SaveStore::HeldText() {
  if (held_->text.empty()) held_->text = held_->doc.ToString();
  return held_->text;
}

SaveStore::Held* SaveStore::HeldFile(const std::string& path,
                                     const std::function<std::string()>& what) {
  // The file is read again only when something else changed it (an open batch's changes are
  // the newer ones): in the game nothing does, as it holds the data folder's lock.
  // With write-behind the held file is the newest one (the disk's may be a write behind it).
  if (held_ && held_->path == path &&
      (batchDirty_ || WriteBehind() || files::Stamp(path) == held_->stamp))
    return held_.get();
  held_.reset();
  const files::FileStamp stamp = files::Stamp(path).value_or(files::FileStamp{});
  const std::optional<std::string> text = files::ReadAll(path);
  if (!text) {
    log::Error("Cannot save {}: {} cannot be read", what(), path);
    return nullptr;
  }
  xml::Document doc;
  if (xml::ParseResult parsed = doc.Parse(*text); !parsed) {
    log::Error("Cannot save {}: {} is not well-formed XML ({} at byte {})", what(), path,
               parsed.message, parsed.offset);
    return nullptr;
  }
  Hold(path, std::move(doc));
  held_->stamp = stamp;
  return held_.get();
}

std::string SaveStore::PathForDocumentsFile(std::string_view filename) {
  return MyUtils::pathForDocumentsFile(filename);
}

std::string SaveStore::WritePath() const {
  return PathForDocumentsFile(saveFileName);
}

// Uses the supplied clock when there is one, otherwise the system's UTC clock. The first-run times
// and the names of damaged copies both depend on it.
int64_t SaveStore::NowMillis() const {
  return nowMillis_ ? nowMillis_() : SystemUtcClock().NowMillis();
}

void SaveStore::Load() {
  if (loaded_) {
    log::Warn("The save file is loaded once per run; ignoring another Load");
    return;
  }
  loaded_ = true;
  ScopedCurrentStore current(this);

  const std::string path = PathForDocumentsFile(saveFileName);
  if (files::Exists(path)) {
    firstRun = false;
  } else {
    // The first-run file is built in memory and reaches the disk in one atomic write once it is
    // complete, so a crash half-way through makes the next start a first run again instead of
    // leaving a half-initialised save behind, and no side file is ever opened for it.
    {
      Batch firstRunFile(this);
      Save();
      firstRun = true;
      LoadDataFirstTime();
      LoadOldData();
      Save();
    }
    FlushWrites();       // read back below: on disk before the first frame, even with write-behind
    std::error_code ec;  // the name goes; a link there is removed, never followed
    std::filesystem::remove(path + std::string(kFirstRunSuffix), ec);
  }

  inLoading = true;
  ReadSaveFile(path);
}

void SaveStore::ReadSaveFile(const std::string& path) {
  // Taken before the read for the same reason as in HeldFile: a later change to the file must show
  // as a different stamp.
  const files::FileStamp stamp = files::Stamp(path).value_or(files::FileStamp{});
  const std::optional<std::string> text = files::ReadAll(path);
  // Returns with inLoading still set. No copy is kept, as there is no text to copy.
  if (!text) {
    loadFailed_ = true;
    loadError_ = fmt::format("Save file {} cannot be read", path);
    log::Error("{}; progress will not be saved during this run", loadError_);
    return;
  }
  xml::Document doc;
  SaveReadResult r = ReadSave(data, *text, path, doc);
  saveFileVersion = r.saveFileVersion;
  if (r.ok) {
    // The document just read is kept, so the first change after loading need not read the file
    // again.
    Hold(path, std::move(doc));
    held_->stamp = stamp;
  } else {
    // After a first run, the document built in memory may still be held; it must not stand in for
    // a file that could not be read.
    held_.reset();
  }
  if (!r.ok) {
    loadFailed_ = true;  // inLoading stays true: the damaged file is never overwritten
    loadError_ = r.error;
    KeepDamagedCopy(path, *text);
    log::Error("{}; loading stopped and progress will not be saved during this run{}", r.error,
               damagedCopy_.empty() ? "" : "; a copy of the file is at " + damagedCopy_);
    return;
  }
  // Must come before the Save below, which returns at once while this flag is set.
  inLoading = false;
  if (!r.added.empty()) {
    // Written whole once, so that later changes to what the file lacked have an element to go to.
    log::Info("Save file {} gains {}", path, fmt::join(r.added, ", "));
    Save();
  }
}

void SaveStore::KeepDamagedCopy(const std::string& path, const std::string& text) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const std::string prefix =
      std::filesystem::path(path).filename().string() + std::string(kDamagedCopySuffix);
  // The same damaged file found again at the next start keeps the copy it already has.
  for (const std::string& name : files::NamesStartingWith(folder, prefix)) {
    const std::string existing = files::Join(folder, name);
    // A copy that cannot be read gives no text and so compares unequal. The search then moves on
    // to the next name.
    if (files::ReadAll(existing) == text) {
      damagedCopy_ = existing;
      return;
    }
  }
  const auto t = DateTimeFromMillis(NowMillis());
  // Splits the moment into a calendar day and the time since midnight. For 5 January 2026,
  // 13:04:09, the name ends in 20260105-130409.
  const auto day = std::chrono::floor<std::chrono::days>(t);
  const std::chrono::year_month_day ymd(day);
  const std::chrono::hh_mm_ss hms(t - day);
  const std::string base = fmt::format(
      "{}{}{:04}{:02}{:02}-{:02}{:02}{:02}", path, kDamagedCopySuffix, static_cast<int>(ymd.year()),
      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hms.hours().count(),
      hms.minutes().count(), hms.seconds().count());
  // Two different damaged files in one second: the second copy gets a number.
  std::string copy = base;
  std::error_code ec;
  // Asks about the name itself and not about what a link points to, so a link to nowhere also
  // counts as taken. The first free name is used: the plain one, then -2, then -3. With the error
  // code passed in, a failed query ends the loop instead of throwing.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(copy, ec)); ++n)
    copy = fmt::format("{}-{}", base, n);
  std::string error;
  if (files::WriteAllAtomic(copy, text, &error)) {
    // Set only when a copy really exists, since ReadSaveFile adds its place to the error line
    // whenever this is not empty.
    damagedCopy_ = copy;
  } else {
    log::Error("Cannot keep a copy of the damaged save file {}: {}", path, error);
  }
}

bool SaveStore::WriteFile(const std::string& path, const std::string& text, std::string_view what) {
  if (WriteBehind() && held_ && held_->path == path) {
    // Handed to the writer at the end of the frame, with whatever else the frame changes.
    if (unsubmitted_ && unsubmittedWhat_ != what) what = "the save file";
    unsubmitted_ = true;
    unsubmittedWhat_ = std::string(what);
    return true;
  }
  std::string error;
  files::FileStamp stamp;
  if (files::WriteAllAtomic(path, text, &error, &stamp)) {
    if (held_ && held_->path == path) held_->stamp = stamp;
    return true;
  }
  log::Error("Cannot write {} to {}: {}; the previous file is kept", what, path, error);
  return false;
}

void SaveStore::Save() {
  // Covers a load in progress and also the rest of the run after a failed one.
  if (inLoading) return;
  // Replaces the held document even inside a batch, so single changes that follow are made to this
  // newer state.
  Hold(WritePath(), SaveDocument(data));
  if (batchDepth_ > 0) {
    batchDirty_ = batchFull_ = true;
    return;
  }
  // The root always has its three children, so the file is always written.
  WriteFile(held_->path, HeldText(), "the save file");
}

void SaveStore::LoadDataFirstTime() {
  log::Debug("First Time");
  Data& d = data;
  d.version.SetConfigVersion(1);
  d.version.SetRewardGiven(false);

  auto& s = d.myUserStats;
  const DateTime now = DateTimeFromMillis(NowMillis());
  s.SetLastEnergyTimeSaved(now);
  s.SetLastCupCakeTimeSaved(now);
  s.SetIsCupCakeTimerOn(false);
  s.SetEnergy(5);
  s.SetGems(10);
  for (const BoostKindInfo& boost : kBoostKinds)
    s.SetBoostCount(boost.kind, boost.firstRunCount);
  s.SetCupCakeBoostCurrentLevel(0);

  for (auto& country : d.worlds.countries) {
    country.SetCoins(50);
    country.SetCurrentLevelNo(1);
    country.SetCommentCardCount(0);
  }
  for (auto& country : d.worlds.countries) {
    for (size_t si = 0; si < country.stores.size(); ++si) {
      auto& store = country.stores[si];
      store.id = static_cast<int32_t>(si + 1);
      for (size_t ii = 0; ii < store.storeItem.size(); ++ii) {
        auto& item = store.storeItem[ii];
        item.id = static_cast<int32_t>(ii + 1);
        item.locked = true;
        item.SetCurrentUpgradeLevel(0);
        item.currentQuantityValue = 0;
        item.currentCoinValue = 0;
        item.currentTimerValue = 0;
      }
    }
    for (size_t ti = 0; ti < country.stars.size(); ++ti) {
      country.stars[ti].id = static_cast<int32_t>(ti + 1);
      country.stars[ti].currentStarLevel = 0;
    }
    for (size_t li = 0; li < country.levels.size(); ++li) {
      auto& level = country.levels[li];
      level.id = static_cast<int32_t>(li + 1);
      level.SetCurrentTierLevel(0);
      level.SetGotCommentCard(false);
      level.SetIsExtraShift(false);
    }
  }
  for (size_t ai = 0; ai < d.achievement.size(); ++ai) {
    auto& a = d.achievement[ai];
    a.id = static_cast<int32_t>(ai + 1);
    a.name = "Achievement " + std::to_string(a.id);
    a.SetCurrentAchievementLevel(0);
    a.SetCurrentCount(0);
    a.SetFullyUpgraded(false);
    a.SetGotReward(false);
    a.SetIsSingleUpgrade(false);
  }
  MyUtils::SetInt("loadfirsttime", 1);
}

void SaveStore::LoadOldData() {
  // Sets the current store itself, so the imported values come to this store even when the caller
  // has set none.
  ScopedCurrentStore current(this);
  legacy::LoadOldData(data);
}

// ---- write-through ----

void SaveStore::SaveAttributeValue(std::string_view parentNodeTag, std::string_view nodeTag,
                                   std::string_view attributeName,
                                   std::string_view attributeValue) {
  // Without an id, the first child of the parent with this tag is the one changed. This suits
  // settings that occur once.
  WriteThrough(parentNodeTag, Target{nodeTag}, nullptr, attributeName, attributeValue);
}

void SaveStore::SaveAttributeValueById(std::string_view parentNodeTag, std::string_view nodeTag,
                                       int32_t id, std::string_view attributeName,
                                       std::string_view attributeValue) {
  WriteThrough(parentNodeTag, Target{nodeTag, true, id}, nullptr, attributeName, attributeValue);
}

void SaveStore::SaveAttributeValueById(std::string_view parentNodeTag, std::string_view nodeTag,
                                       int32_t id, std::string_view betaTag, int32_t betaId,
                                       std::string_view attributeName,
                                       std::string_view attributeValue) {
  // The second target is looked for among the children of the first, such as an item inside a
  // store. It lives until the call below returns, so passing its address is sound.
  const Target beta{betaTag, true, betaId};
  WriteThrough(parentNodeTag, Target{nodeTag, true, id}, &beta, attributeName, attributeValue);
}

void SaveStore::WriteThrough(std::string_view parentNodeTag, const Target& node, const Target* beta,
                             std::string_view attributeName, std::string_view attributeValue) {
  // Stops the setters from changing the document while loading, and after a load that failed.
  if (inLoading) return;

  const std::string path = WritePath();
  // Named only in error lines, so built only for them.
  const auto what = [&] { return fmt::format("\"{}\" of {}", attributeName, node.tag); };
  // Outside a batch the held file is changed and written at once; inside one it is written
  // when the batch ends.
  Held* held = HeldFile(path, what);
  // HeldFile has already logged the reason.
  if (!held) return;
  xml::Document* doc = &held->doc;
  // Looks through the whole document, so the parent's tag alone must identify it. ReadSave refuses
  // files where one of the kWriteParents tags repeats.
  Element parent = doc->FindFirst(parentNodeTag);
  if (!parent) {
    log::Error("Cannot save {}: {} has no \"{}\" element", what(), path, parentNodeTag);
    return;
  }
  // Looks at direct children only. An element whose id is missing or unreadable is passed over,
  // and an empty Element, which tests as false, means nothing was found.
  auto find = [](Element in, const Target& t) {
    for (Element e = in.FirstChild(); e; e = e.NextSibling()) {
      if (e.LocalName() != t.tag) continue;
      if (!t.byId) return e;
      auto id = e.Attribute(C::id);
      if (auto v = id ? save::ParseInt(*id) : std::nullopt; v && *v == t.id) return e;
    }
    return Element{};
  };
  Element target = find(parent, node);
  if (beta) {
    // Without the outer element there is nowhere to look for the inner one, so this ends with an
    // error and no write. A missing innermost element is handled more mildly further down.
    if (!target) {
      log::Error("Cannot save {}: {} has no \"{}\" with id {} in \"{}\"", what(), path, node.tag,
                 node.id, parentNodeTag);
      return;
    }
    target = find(target, *beta);
  }
  if (target) {
    // The text changes with the document; when it cannot be changed in place it is written
    // again from the document when next needed.
    if (!held->text.empty() &&
        !xml::SetAttributeInText(held->text, target.Ordinal(), attributeName, attributeValue))
      held->text.clear();
    // The document is changed in every case, so a text cleared just above is later rebuilt with
    // the new value in it.
    target.SetAttribute(attributeName, attributeValue);
    // The rule for the held pair: the text is either empty or exactly what the document would
    // give. Debug builds compare the two after each change, which costs a full conversion.
    assert(held->text.empty() || held->text == doc->ToString());
  } else {
    const Target& missing = beta ? *beta : node;
    log::Debug("Saving {}: {} has no such \"{}\"{}; the file is written back unchanged", what(),
               path, missing.tag, missing.byId ? fmt::format(" with id {}", missing.id) : "");
  }
  if (batchDepth_ > 0) {
    // Set even when no element was found. The document is written once, when the outermost batch
    // ends.
    batchDirty_ = true;
    batchFull_ = false;
    return;
  }
  // Writes the complete text and not just the changed part, so the file on disk is replaced as a
  // whole each time.
  if (doc->Root().FirstChild()) WriteFile(path, HeldText(), what());
}

}  // namespace ks
