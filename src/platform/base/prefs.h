#pragma once
// The engine's stored preferences: a small key-value store of 32-bit integers, floats and texts.
// Each key holds one value of one kind. Every change is written at once to "prefs.json" in the
// persistent data folder (atomically, so a crash never leaves half a file); an in-memory store
// serves tests.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace ks {

class Prefs {
 public:
  static constexpr std::string_view kFileName = "prefs.json";
  static constexpr std::string_view kBadSuffix = ".bad";

  /// Loads folder/prefs.json (a missing file is an empty store). A corrupt file is reported in
  /// the log, moved aside to prefs.json.bad, and the store starts empty. Never fails.
  static std::unique_ptr<Prefs> Open(const std::string& folder);
  /// A store that lives only in memory.
  static std::unique_ptr<Prefs> InMemory();

  /// The store used by the game. Until SetCurrent is called this is an in-memory store, so
  /// nothing touches the disk by accident.
  static Prefs& Current();
  /// Installs `prefs` as the current store and returns the previous one (null: back to a fresh
  /// in-memory store).
  static std::unique_ptr<Prefs> SetCurrent(std::unique_ptr<Prefs> prefs);

  /// Installs a store for the lifetime of this object and restores the previous one after.
  class ScopedCurrent {
   public:
    explicit ScopedCurrent(std::unique_ptr<Prefs> prefs);
    ~ScopedCurrent();
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;
    Prefs& operator*() const { return Prefs::Current(); }
    Prefs* operator->() const { return &Prefs::Current(); }

   private:
    std::unique_ptr<Prefs> previous_;
  };

  /// Setters return false when the change could not be written to disk (it is kept in memory
  /// and the failure is logged). SetFloat refuses values that are not finite.
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  /// Getters return `defaultValue` when the key is missing or holds another kind of value.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  /// A number that changes with every change of any store and differs between stores: a reader
  /// that keeps what it read may keep it while the current store's stamp stays the same.
  uint64_t Stamp() const { return stamp_; }

  /// The backing file, or empty for an in-memory store.
  const std::string& FilePath() const { return path_; }
  size_t Size() const { return values_.size(); }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  explicit Prefs(std::string path) : path_(std::move(path)), stamp_(NextStamp()) {}
  static uint64_t NextStamp();
  void Load();
  bool Set(std::string_view key, Value value);
  bool Persist() const;

  std::string path_;
  uint64_t stamp_ = 0;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace ks
