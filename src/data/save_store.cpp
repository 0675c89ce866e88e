#include "data/save_store.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>

#include "data/legacy_import.h"
#include "data/my_constants.h"
#include "data/my_utils.h"
#include "data/save_format.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/xml.h"

namespace ks {
namespace {

using C = MyConstants;
using xml::Element;

SaveStore*& CurrentSlot() {
  static SaveStore* current = nullptr;
  return current;
}

// Makes `store` the current one for a scope, so the setters it calls write into its own file.
class ScopedCurrentStore {
 public:
  explicit ScopedCurrentStore(SaveStore* store) : previous_(SaveStore::Current()) {
    SaveStore::SetCurrent(store);
  }
  ~ScopedCurrentStore() { SaveStore::SetCurrent(previous_); }
  ScopedCurrentStore(const ScopedCurrentStore&) = delete;
  ScopedCurrentStore& operator=(const ScopedCurrentStore&) = delete;

 private:
  SaveStore* previous_;
};

Element Append(Element parent, std::string_view tag) {
  return parent.AppendChild(tag);
}

void AppendValue(Element parent, std::string_view tag, const std::string& value) {
  Append(parent, tag).SetAttribute(C::value, value);
}

std::string Id(size_t position) {
  return save::FormatInt(static_cast<int32_t>(position + 1));
}

// ---- reading ----

// Walks a parsed save file into Data. Every value goes through a checked reader; the first one
// that fails records one error line and stops the walk.
class SaveWalker {
 public:
  SaveWalker(Data& data, std::string_view fileName) : data_(data), file_(fileName) {}

  bool Walk(Element root, int32_t& saveFileVersion) {
    for (Element e = root.FirstChild(); e; e = e.NextSibling()) {
      const std::string_view tag = e.Name();
      if (tag == C::xmlConfigVersion) {
        if (!Int(e, std::string(tag), C::value, saveFileVersion)) return false;
      } else if (tag == C::UserStatsRoot) {
        if (!UserStats(e)) return false;
      } else if (tag == C::WorldRoot) {
        if (!World(e)) return false;
      }
    }
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& where, std::string_view attribute,
            std::optional<std::string_view> value, std::string_view problem) {
    if (value)
      error_ = fmt::format("Save file {}: {} attribute \"{}\" = \"{}\" {}", file_, where, attribute,
                           *value, problem);
    else
      error_ = fmt::format("Save file {}: {} has no attribute \"{}\"", file_, where, attribute);
    return false;
  }

  bool Int(Element e, const std::string& where, std::string_view attribute, int32_t& out) {
    auto text = e.Attribute(attribute);
    auto v = text ? save::ParseInt(*text) : std::nullopt;
    if (!v) return Fail(where, attribute, text, "is not an integer");
    out = *v;
    return true;
  }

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

  // Reads "id" and checks it names an entry of a list of `size` entries.
  bool ListId(Element e, const std::string& where, size_t size, int32_t& out) {
    if (!Int(e, where, C::id, out)) return false;
    if (out < 1 || static_cast<size_t>(out) > size)
      return Fail(where, C::id, e.Attribute(C::id),
                  fmt::format("is outside the list of {} entries", size));
    return true;
  }

  bool UserStats(Element stats) {
    auto& s = data_._MyUserStats;
    for (Element e = stats.FirstChild(); e; e = e.NextSibling()) {
      const std::string_view tag = e.Name();
      const std::string where = fmt::format("{}/{}", C::UserStatsRoot, tag);
      using Setter = void (Data::MyUserStats::*)(int32_t);
      Setter count = nullptr;
      if (tag == C::LastEnergyTimeSaved || tag == C::LastCupCakeTimeSaved) {
        DateTime t{};
        if (!Time(e, where, C::value, t)) return false;
        if (tag == C::LastEnergyTimeSaved)
          s.SetLastEnergyTimeSaved(t);
        else
          s.SetLastCupCakeTimeSaved(t);
        continue;
      }
      if (tag == C::IsCupCakeTimerOn) {
        bool on = false;
        if (!Bool(e, where, C::value, on)) return false;
        s.SetIsCupCakeTimerOn(on);
        continue;
      }
      if (tag == C::Energy)
        count = &Data::MyUserStats::SetEnergy;
      else if (tag == C::Gems)
        count = &Data::MyUserStats::SetGems;
      else if (tag == C::_Add30SecondsBoostCount)
        count = &Data::MyUserStats::SetAdd30SecondsBoostCount;
      else if (tag == C::_Add3CustomersBoostCount)
        count = &Data::MyUserStats::SetAdd3CustomersBoostCount;
      else if (tag == C::CupCakeBoostCount)
        count = &Data::MyUserStats::SetCupCakeBoostCount;
      else if (tag == C::DazzlerBoostCount)
        count = &Data::MyUserStats::SetDazzlerBoostCount;
      else if (tag == C::PrizeDoublerBoostCount)
        count = &Data::MyUserStats::SetPriceDoublerBoostCount;
      else if (tag == C::InstaCookBoostCount)
        count = &Data::MyUserStats::SetInstaCookBoostCount;
      else if (tag == C::BurnProoferBoostCount)
        count = &Data::MyUserStats::SetBurnProoferBoostCount;
      else if (tag == C::WaiterBoostCount)
        count = &Data::MyUserStats::SetWaiterBoostCount;
      else if (tag == C::EasyComboBoostCount)
        count = &Data::MyUserStats::SetEasyComboBoostCount;
      else if (tag == C::SecondChanceBoostCount)
        count = &Data::MyUserStats::SetSecondChanceBoostCount;
      if (!count) continue;  // unknown tags are skipped
      int32_t v = 0;
      if (!Int(e, where, C::value, v)) return false;
      (s.*count)(v);
      if (tag == C::CupCakeBoostCount) {
        if (!Int(e, where, C::currentLevel, v)) return false;
        s.SetCupCakeBoostCurrentLevel(v);
      }
    }
    return true;
  }

  bool World(Element world) {
    for (Element e = world.FirstChild(); e; e = e.NextSibling()) {
      if (e.Name() == C::CountriesRoot) {
        for (Element c = e.FirstChild(); c; c = c.NextSibling())
          if (c.Name() == C::Country && !Country(c)) return false;
      } else if (e.Name() == C::AchievementsRoot) {
        for (Element a = e.FirstChild(); a; a = a.NextSibling())
          if (a.Name() == C::Achievement && !Achievement(a)) return false;
      }
    }
    return true;
  }

  bool Country(Element e) {
    auto& countries = data_._Worlds._Countries;
    std::string where = "World/Countries/Country";
    int32_t id = 0;
    if (!ListId(e, where, countries.size(), id)) return false;
    where += fmt::format("[id={}]", id);
    auto& country = countries[static_cast<size_t>(id - 1)];
    country.id = id;
    country.name = std::string(e.Attribute(C::name).value_or(""));
    int32_t v = 0;
    if (!Int(e, where, C::currentLevel, v)) return false;
    country.SetCurrentLevelNo(v);
    if (!Int(e, where, C::coins, v)) return false;
    country.SetCoins(v);
    if (!Int(e, where, C::commentcardCount, v)) return false;
    country.SetCommentCardCount(v);

    for (Element part = e.FirstChild(); part; part = part.NextSibling()) {
      const std::string_view tag = part.Name();
      const std::string at = where + "/" + std::string(tag);
      if (tag == C::StoresRoot) {
        for (Element s = part.FirstChild(); s; s = s.NextSibling())
          if (s.Name() == C::Store && !Store(s, country, at + "/Store")) return false;
      } else if (tag == C::StarsRoot) {
        for (Element s = part.FirstChild(); s; s = s.NextSibling()) {
          if (s.Name() != C::Star) continue;
          const std::string starAt = at + "/Star";
          int32_t t = 0;
          if (!ListId(s, starAt, country._Stars.size(), t)) return false;
          auto& star = country._Stars[static_cast<size_t>(t - 1)];
          star.id = t;
          if (!Int(s, starAt + fmt::format("[id={}]", t), C::currentLevel, v)) return false;
          star.SetCurrentStarLevel(v);
        }
      } else if (tag == C::LevelsRoot) {
        for (Element l = part.FirstChild(); l; l = l.NextSibling())
          if (l.Name() == C::Level && !Level(l, country, at + "/Level")) return false;
      }
    }
    return true;
  }

  bool Store(Element e, Data::World::Country& country, std::string where) {
    int32_t s = 0;
    if (!ListId(e, where, country._Stores.size(), s)) return false;
    where += fmt::format("[id={}]", s);
    auto& store = country._Stores[static_cast<size_t>(s - 1)];
    store.id = s;
    store.name = std::string(e.Attribute(C::name).value_or(""));
    for (Element it = e.FirstChild(); it; it = it.NextSibling()) {
      if (it.Name() != C::StoreItem) continue;
      std::string at = where + "/StoreItem";
      int32_t i = 0;
      if (!ListId(it, at, store._StoreItem.size(), i)) return false;
      at += fmt::format("[id={}]", i);
      auto& item = store._StoreItem[static_cast<size_t>(i - 1)];
      item.id = i;
      bool locked = false;
      if (!Bool(it, at, C::locked, locked)) return false;
      item.SetLocked(locked);
      int32_t level = 0;
      if (!Int(it, at, C::currentLevel, level)) return false;
      item.SetCurrentUpgradeLevel(level);
    }
    return true;
  }

  bool Level(Element e, Data::World::Country& country, std::string where) {
    int32_t l = 0;
    if (!ListId(e, where, country._Levels.size(), l)) return false;
    where += fmt::format("[id={}]", l);
    auto& level = country._Levels[static_cast<size_t>(l - 1)];
    level.id = l;
    int32_t tier = 0;
    bool flag = false;
    if (!Int(e, where, C::currentLevel, tier)) return false;
    level.SetCurrentTierLevel(tier);
    if (!Bool(e, where, C::gotCommentCard, flag)) return false;
    level.SetGotCommentCard(flag);
    if (!Bool(e, where, C::isExtraShift, flag)) return false;
    level.SetIsExtraShift(flag);
    return true;
  }

  bool Achievement(Element e) {
    auto& list = data_._Achievement;
    std::string where = "World/AchievementsRoot/Achievement";
    int32_t a = 0;
    if (!ListId(e, where, list.size(), a)) return false;
    where += fmt::format("[id={}]", a);
    auto& achievement = list[static_cast<size_t>(a - 1)];
    achievement.id = a;
    int32_t v = 0;
    bool flag = false;
    if (!Int(e, where, C::currentLevel, v)) return false;
    achievement.SetCurrentAchievementLevel(v);
    if (!Int(e, where, C::currentCount, v)) return false;
    achievement.SetCurrentCount(v);
    if (!Bool(e, where, C::FullyUpgraded, flag)) return false;
    achievement.SetFullyUpgraded(flag);
    if (!Bool(e, where, C::gotReward, flag)) return false;
    achievement.SetGotReward(flag);
    if (!Bool(e, where, C::isSingleUpgrade, flag)) return false;
    achievement.SetIsSingleUpgrade(flag);
    return true;
  }

  Data& data_;
  std::string_view file_;
  std::string error_;
};

}  // namespace

// ---- the file format ----

std::string WriteSaveText(const Data& data) {
  xml::Document doc;
  Element root = doc.CreateRoot("root");

  Element version = Append(root, C::Version);
  AppendValue(version, C::xmlConfigVersion, save::FormatFloat(data._Version.configVersion));
  AppendValue(version, C::rewardGiven, save::FormatBool(data._Version.rewardGiven));

  const auto& s = data._MyUserStats;
  Element stats = Append(root, C::UserStatsRoot);
  AppendValue(stats, C::LastEnergyTimeSaved, save::FormatDateTime(s.lastEnergyTimeSaved));
  AppendValue(stats, C::LastCupCakeTimeSaved, save::FormatDateTime(s.lastCupCakeTimeSaved));
  AppendValue(stats, C::IsCupCakeTimerOn, save::FormatBool(s.isCupCakeTimerOn));
  AppendValue(stats, C::Energy, save::FormatInt(s.energy));
  AppendValue(stats, C::Gems, save::FormatInt(s.gems));
  AppendValue(stats, C::_Add30SecondsBoostCount, save::FormatInt(s._add30SecondsBoostCount));
  AppendValue(stats, C::_Add3CustomersBoostCount, save::FormatInt(s._add3CustomersBoostCount));
  AppendValue(stats, C::DazzlerBoostCount, save::FormatInt(s._dazzlerBoostCount));
  Element cupcakes = Append(stats, C::CupCakeBoostCount);
  cupcakes.SetAttribute(C::value, save::FormatInt(s._cupCakeBoostCount));
  cupcakes.SetAttribute(C::currentLevel, save::FormatInt(s._cupCakeBoostCurrentLevel));
  AppendValue(stats, C::BurnProoferBoostCount, save::FormatInt(s._burnProoferBoostCount));
  AppendValue(stats, C::PrizeDoublerBoostCount, save::FormatInt(s._priceDoublerBoostCount));
  AppendValue(stats, C::InstaCookBoostCount, save::FormatInt(s._instaCookBoostCount));
  AppendValue(stats, C::WaiterBoostCount, save::FormatInt(s._waiterBoostCount));
  AppendValue(stats, C::EasyComboBoostCount, save::FormatInt(s._easyComboBoostCount));
  AppendValue(stats, C::SecondChanceBoostCount, save::FormatInt(s._secondChanceBoostCount));

  Element world = Append(root, C::WorldRoot);
  Element countries = Append(world, C::CountriesRoot);
  for (size_t ci = 0; ci < data._Worlds._Countries.size(); ++ci) {
    const auto& country = data._Worlds._Countries[ci];
    Element c = Append(countries, C::Country);
    c.SetAttribute(C::id, Id(ci));
    c.SetAttribute(C::name, country.name);
    c.SetAttribute(C::currentLevel, save::FormatInt(country.currentLevelNo));
    c.SetAttribute(C::coins, save::FormatInt(country.coins));
    c.SetAttribute(C::commentcardCount, save::FormatInt(country.commentCardCount));

    Element stores = Append(c, C::StoresRoot);
    for (size_t si = 0; si < country._Stores.size(); ++si) {
      const auto& store = country._Stores[si];
      Element st = Append(stores, C::Store);
      st.SetAttribute(C::id, Id(si));
      st.SetAttribute(C::name, store.name);
      for (size_t ii = 0; ii < store._StoreItem.size(); ++ii) {
        const auto& item = store._StoreItem[ii];
        Element it = Append(st, C::StoreItem);
        it.SetAttribute(C::id, Id(ii));
        it.SetAttribute(C::name, item.name);
        it.SetAttribute(C::locked, save::FormatBool(item.locked));
        it.SetAttribute(C::currentLevel, save::FormatInt(item.currentUpgradeLevel));
      }
    }
    Element stars = Append(c, C::StarsRoot);
    for (size_t ti = 0; ti < country._Stars.size(); ++ti) {
      Element st = Append(stars, C::Star);
      st.SetAttribute(C::id, Id(ti));
      st.SetAttribute(C::name, country._Stars[ti].name);
      st.SetAttribute(C::currentLevel, save::FormatInt(country._Stars[ti].currentStarLevel));
    }
    Element levels = Append(c, C::LevelsRoot);
    for (size_t li = 0; li < country._Levels.size(); ++li) {
      const auto& level = country._Levels[li];
      Element l = Append(levels, C::Level);
      l.SetAttribute(C::id, Id(li));
      l.SetAttribute(C::currentLevel, save::FormatInt(level.currentTierLevel));
      l.SetAttribute(C::gotCommentCard, save::FormatBool(level.gotCommentCard));
      l.SetAttribute(C::isExtraShift, save::FormatBool(level.isExtraShift));
    }
  }

  Element achievements = Append(world, C::AchievementsRoot);
  for (size_t ai = 0; ai < data._Achievement.size(); ++ai) {
    const auto& a = data._Achievement[ai];
    Element e = Append(achievements, C::Achievement);
    e.SetAttribute(C::id, Id(ai));
    e.SetAttribute(C::name, a.tagline);
    e.SetAttribute(C::currentLevel, save::FormatInt(a.currentAchievementLevel));
    e.SetAttribute(C::currentCount, save::FormatInt(a.currentCount));
    e.SetAttribute(C::FullyUpgraded, save::FormatBool(a.fullyUpgraded));
    e.SetAttribute(C::gotReward, save::FormatBool(a.gotReward));
    e.SetAttribute(C::isSingleUpgrade, save::FormatBool(a.isSingleUpgrade));
  }
  return doc.ToString();
}

SaveReadResult ReadSaveText(Data& data, std::string_view text, std::string_view fileName) {
  SaveReadResult result;
  xml::Document doc;
  if (xml::ParseResult parsed = doc.Parse(text); !parsed) {
    result.error = fmt::format("Save file {} is not well-formed XML: {} at byte {}", fileName,
                               parsed.message, parsed.offset);
    return result;
  }
  // The walk sets values through the properties; none of them may reach a file.
  ScopedCurrentStore noWrites(nullptr);
  SaveWalker walker(data, fileName);
  result.ok = walker.Walk(doc.Root(), result.saveFileVersion);
  result.error = walker.error();
  return result;
}

// ---- SaveStore ----

struct SaveStore::Pending {
  std::optional<xml::Document> doc;  // set once a write-through changed the file in memory
  std::string text;                  // else the whole text, from a full save (when `full`)
  bool full = false;
  bool dirty = false;
};

SaveStore::SaveStore() = default;
SaveStore::SaveStore(Data shipped) : _Data(std::move(shipped)) {}

SaveStore::~SaveStore() {
  // A batch still open (its owner outlives the store) loses nothing: what it gathered is
  // written now.
  if (batchDepth_ > 0) {
    batchDepth_ = 1;
    EndBatch();
  }
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

SaveStore* SaveStore::Current() {
  return CurrentSlot();
}

void SaveStore::SetCurrent(SaveStore* store) {
  CurrentSlot() = store;
}

SaveStore::Batch::Batch(SaveStore* store) : store_(store) {
  if (!store_) return;
  alive_ = store_->alive_;
  store_->BeginBatch();
}

SaveStore::Batch::~Batch() {
  if (store_ && !alive_.expired()) store_->EndBatch();
}

void SaveStore::BeginBatch() {
  if (batchDepth_++ == 0) pending_ = std::make_unique<Pending>();
}

void SaveStore::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::unique_ptr<Pending> pending = std::move(pending_);
  if (!pending || !pending->dirty || inLoading) return;
  if (pending->doc) {
    if (!pending->doc->Root().FirstChild()) return;
    WriteFile(WritePath(), pending->doc->ToString(), "the changes");
  } else if (pending->full) {
    WriteFile(WritePath(), pending->text, "the save file");
  }
}

std::string SaveStore::PathForDocumentsFile(std::string_view filename) {
  return MyUtils::pathForDocumentsFile(filename);
}

std::string SaveStore::WritePath() const {
  return PathForDocumentsFile(saveFileName);
}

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
    std::error_code ec;  // the name goes; a link there is removed, never followed
    std::filesystem::remove(path + std::string(kFirstRunSuffix), ec);
  }

  inLoading = true;
  ReadSaveFile(path);
}

void SaveStore::ReadSaveFile(const std::string& path) {
  const std::optional<std::string> text = files::ReadAll(path);
  if (!text) {
    loadFailed_ = true;
    loadError_ = fmt::format("Save file {} cannot be read", path);
    log::Error("{}; progress will not be saved during this run", loadError_);
    return;
  }
  SaveReadResult r = ReadSaveText(_Data, *text, path);
  saveFileVersion = r.saveFileVersion;
  if (!r.ok) {
    loadFailed_ = true;  // inLoading stays true: the damaged file is never overwritten
    loadError_ = r.error;
    KeepDamagedCopy(path, *text);
    log::Error("{}; loading stopped and progress will not be saved during this run{}", r.error,
               damagedCopy_.empty() ? "" : "; a copy of the file is at " + damagedCopy_);
    return;
  }
  inLoading = false;
}

void SaveStore::KeepDamagedCopy(const std::string& path, const std::string& text) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const std::string prefix =
      std::filesystem::path(path).filename().string() + std::string(kDamagedCopySuffix);
  // The same damaged file found again at the next start keeps the copy it already has.
  for (const std::string& name : files::NamesStartingWith(folder, prefix)) {
    const std::string existing = files::Join(folder, name);
    if (files::ReadAll(existing) == text) {
      damagedCopy_ = existing;
      return;
    }
  }
  const auto t = DateTimeFromMillis(NowMillis());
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
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(copy, ec)); ++n)
    copy = fmt::format("{}-{}", base, n);
  std::string error;
  if (files::WriteAllAtomic(copy, text, &error)) {
    damagedCopy_ = copy;
  } else {
    log::Error("Cannot keep a copy of the damaged save file {}: {}", path, error);
  }
}

bool SaveStore::WriteFile(const std::string& path, const std::string& text, std::string_view what) {
  std::string error;
  if (files::WriteAllAtomic(path, text, &error)) return true;
  log::Error("Cannot write {} to {}: {}; the previous file is kept", what, path, error);
  return false;
}

void SaveStore::Save() {
  if (inLoading) return;
  if (batchDepth_ > 0) {
    pending_->doc.reset();
    pending_->text = WriteSaveText(_Data);
    pending_->full = true;
    pending_->dirty = true;
    return;
  }
  // The root always has its three children, so the file is always written.
  WriteFile(WritePath(), WriteSaveText(_Data), "the save file");
}

void SaveStore::LoadDataFirstTime() {
  log::Info("First Time");
  Data& d = _Data;
  d._Version.SetConfigVersion(1);
  d._Version.SetRewardGiven(false);

  auto& s = d._MyUserStats;
  const DateTime now = DateTimeFromMillis(NowMillis());
  s.SetLastEnergyTimeSaved(now);
  s.SetLastCupCakeTimeSaved(now);
  s.SetIsCupCakeTimerOn(false);
  s.SetEnergy(5);
  s.SetGems(10);
  s.SetAdd30SecondsBoostCount(3);
  s.SetAdd3CustomersBoostCount(3);
  s.SetCupCakeBoostCount(3);
  s.SetCupCakeBoostCurrentLevel(0);
  s.SetDazzlerBoostCount(3);
  s.SetPriceDoublerBoostCount(3);
  s.SetInstaCookBoostCount(3);
  s.SetBurnProoferBoostCount(3);
  s.SetWaiterBoostCount(3);
  s.SetEasyComboBoostCount(3);
  s.SetSecondChanceBoostCount(3);

  for (auto& country : d._Worlds._Countries) {
    country.SetCoins(50);
    country.SetCurrentLevelNo(1);
    country.SetCommentCardCount(0);
  }
  for (auto& country : d._Worlds._Countries) {
    for (size_t si = 0; si < country._Stores.size(); ++si) {
      auto& store = country._Stores[si];
      store.id = static_cast<int32_t>(si + 1);
      for (size_t ii = 0; ii < store._StoreItem.size(); ++ii) {
        auto& item = store._StoreItem[ii];
        item.id = static_cast<int32_t>(ii + 1);
        item.locked = true;
        item.SetCurrentUpgradeLevel(0);
        item.currentQuantityValue = 0;
        item.currentCoinValue = 0;
        item.currentTimerValue = 0;
      }
    }
    for (size_t ti = 0; ti < country._Stars.size(); ++ti) {
      country._Stars[ti].id = static_cast<int32_t>(ti + 1);
      country._Stars[ti].currentStarLevel = 0;
    }
    for (size_t li = 0; li < country._Levels.size(); ++li) {
      auto& level = country._Levels[li];
      level.id = static_cast<int32_t>(li + 1);
      level.SetCurrentTierLevel(0);
      level.SetGotCommentCard(false);
      level.SetIsExtraShift(false);
    }
  }
  for (size_t ai = 0; ai < d._Achievement.size(); ++ai) {
    auto& a = d._Achievement[ai];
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
  ScopedCurrentStore current(this);
  legacy::LoadOldData(_Data);
}

// ---- write-through ----

void SaveStore::SaveAttributeValue(std::string_view parentNodeTag, std::string_view nodeTag,
                                   std::string_view attributeName,
                                   std::string_view attributeValue) {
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
  const Target beta{betaTag, true, betaId};
  WriteThrough(parentNodeTag, Target{nodeTag, true, id}, &beta, attributeName, attributeValue);
}

void SaveStore::WriteThrough(std::string_view parentNodeTag, const Target& node, const Target* beta,
                             std::string_view attributeName, std::string_view attributeValue) {
  if (inLoading) return;

  const std::string path = WritePath();
  const std::string what = fmt::format("\"{}\" of {}", attributeName, node.tag);
  // Outside a batch the file is read, changed and written back at once; inside one the batch's
  // own copy is changed and written when the batch ends.
  xml::Document own;
  xml::Document* doc = &own;
  if (batchDepth_ > 0 && pending_->doc) {
    doc = &*pending_->doc;
  } else {
    std::optional<std::string> text;
    if (batchDepth_ > 0 && pending_->full)
      text = pending_->text;
    else
      text = files::ReadAll(path);
    if (!text) {
      log::Error("Cannot save {}: {} cannot be read", what, path);
      return;
    }
    if (xml::ParseResult parsed = own.Parse(*text); !parsed) {
      log::Error("Cannot save {}: {} is not well-formed XML ({} at byte {})", what, path,
                 parsed.message, parsed.offset);
      return;
    }
    if (batchDepth_ > 0) {
      pending_->doc = std::move(own);
      doc = &*pending_->doc;
    }
  }
  Element parent = doc->FindFirst(parentNodeTag);
  if (!parent) {
    log::Error("Cannot save {}: {} has no \"{}\" element", what, path, parentNodeTag);
    return;
  }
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
    if (!target) {
      log::Error("Cannot save {}: {} has no \"{}\" with id {} in \"{}\"", what, path, node.tag,
                 node.id, parentNodeTag);
      return;
    }
    target = find(target, *beta);
  }
  if (target) {
    target.SetAttribute(attributeName, attributeValue);
  } else {
    const Target& missing = beta ? *beta : node;
    log::Debug("Saving {}: {} has no such \"{}\"{}; the file is written back unchanged", what, path,
               missing.tag, missing.byId ? fmt::format(" with id {}", missing.id) : "");
  }
  if (batchDepth_ > 0) {
    pending_->dirty = true;
    return;
  }
  if (doc->Root().FirstChild()) WriteFile(path, doc->ToString(), what);
}

}  // namespace ks
