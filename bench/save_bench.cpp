// Save file costs. Needs: ks_data, ks_platform, benchmark::benchmark (libbenchmark-dev).
//
//   WriteThrough/Gems/<fs>  one persisting setter on a save of realistic size (the first-run
//                           file): change one attribute, write the file atomically
//   BareAtomicWrite/<fs>    the same bytes written atomically (temporary file, flush, rename)
//   FirstRun                a whole first start: shipped data, defaults, import, one write
//
// <fs> is "tmpfs" (/dev/shm: fast storage, where the flush costs nothing and the game's own work
// shows) and "disk" (the build folder, with a real flush). Each write-through names the bare
// write on the same storage as its baseline, so the report gives the ratio of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/game_data_asset.h"
#include "data/save_store.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder (the save lands in its root) with in-memory preferences.
class Folder {
 public:
  explicit Folder(const std::string& base = fs::temp_directory_path().string())
      : prefs_(ks::Prefs::InMemory()) {
    static int counter = 0;
    path_ = (fs::path(base) / ("kitchen-shift-bench-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter++)))
                .string();
    fs::remove_all(path_);
    fs::create_directories(path_);
    ks::files::SetCurrentDataFolders(ks::files::ResolveDataFolders(path_));
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  ks::Prefs::ScopedCurrent prefs_;
};

const ks::Data& Shipped() {
  static const ks::Data data = [] {
    ks::Data d;
    std::string error;
    if (!ks::LoadGameDataAsset(ks::files::Join(ks::ContentFolder(), ks::kGameDataAssetPath), d,
                               &error))
      std::fprintf(stderr, "%s\n", error.c_str());
    return d;
  }();
  return data;
}

// Where each kind of storage is tried.
std::string Base(int64_t storage) {
  return storage == 0 ? std::string("/dev/shm") : std::string(KS_BENCH_DISK_DIR);
}

void BM_WriteThroughGems(benchmark::State& state) {
  Folder folder(Base(state.range(0)));
  ks::SaveStore store(Shipped());
  ks::SaveStore::SetCurrent(&store);
  store.Load();
  state.counters["file_bytes"] =
      static_cast<double>(ks::files::ReadAll(store.WritePath()).value_or("").size());
  state.SetLabel(state.range(0) == 0 ? "vs Save/BareAtomicWrite/tmpfs"
                                     : "vs Save/BareAtomicWrite/disk");
  ks::log::SetLevel(ks::log::Level::Warn);
  int32_t gems = 0;
  for (auto _ : state)
    store.data.myUserStats.SetGems(++gems);
  ks::SaveStore::SetCurrent(nullptr);
}
BENCHMARK(BM_WriteThroughGems)
    ->Name("Save/WriteThrough/Gems/tmpfs")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteThroughGems)
    ->Name("Save/WriteThrough/Gems/disk")
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_BareAtomicWrite(benchmark::State& state) {
  Folder folder(Base(state.range(0)));
  ks::SaveStore store(Shipped());
  ks::SaveStore::SetCurrent(&store);
  store.Load();
  ks::SaveStore::SetCurrent(nullptr);
  const std::string bytes = ks::files::ReadAll(store.WritePath()).value_or("");
  const std::string path = folder.path() + "/Bare.dat";
  for (auto _ : state)
    benchmark::DoNotOptimize(ks::files::WriteAllAtomic(path, bytes));
}
BENCHMARK(BM_BareAtomicWrite)
    ->Name("Save/BareAtomicWrite/tmpfs")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareAtomicWrite)
    ->Name("Save/BareAtomicWrite/disk")
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_FirstRun(benchmark::State& state) {
  Folder folder;
  const std::string save = folder.path() + "/GameData.dat";
  ks::log::SetLevel(ks::log::Level::Warn);  // the first run's diagnostic lines
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(save);
    auto store = std::make_unique<ks::SaveStore>(Shipped());
    state.ResumeTiming();
    store->Load();
    benchmark::DoNotOptimize(store->firstRun);
  }
}
BENCHMARK(BM_FirstRun)->Name("Save/FirstRun")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
