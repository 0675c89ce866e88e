// Log file costs. Needs: ks_platform, benchmark::benchmark (libbenchmark-dev).
//
//   Log/File/WrittenEachLine       one information line through the game's file sink (the
//                                  rotating sink, flushed after every line), so a run that is
//                                  killed keeps every line
//   Log/File/BufferedFlushOnWarn   the same line through a buffered file stream that is flushed
//                                  only at warning level (a killed run loses what is buffered)
//
// The first names the second as its baseline, so the bench program prints the ratio of the two:
// the price of keeping a killed run's last lines.
#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/log.h"

namespace {

namespace fs = std::filesystem;

// The game's line pattern (log.cpp).
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

// A log file in a fresh folder, removed afterwards.
class LogFolder {
 public:
  LogFolder() {
    static int counter = 0;
    folder_ = fs::temp_directory_path() / ("kitchen-shift-log-bench-" + std::to_string(::getpid()) +
                                           "-" + std::to_string(counter++));
    fs::create_directories(folder_);
  }
  ~LogFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string File() const { return (folder_ / "kitchen-shift.log").string(); }

 private:
  fs::path folder_;
};

// A line of the size the game writes during a shift.
void LogLines(benchmark::State& state, spdlog::logger& logger) {
  int i = 0;
  for (auto _ : state)
    logger.info("earned {}---- target {}", ++i, 100);
  logger.flush();
  state.SetItemsProcessed(state.iterations());
}

void BM_WrittenEachLine(benchmark::State& state) {
  LogFolder folder;
  auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(folder.File(),
                                                                     ks::log::kFileSizeCap, 1);
  sink->set_pattern(kPattern);
  spdlog::logger logger("bench", sink);
  logger.flush_on(spdlog::level::trace);
  state.SetLabel("vs Log/File/BufferedFlushOnWarn");
  LogLines(state, logger);
}
BENCHMARK(BM_WrittenEachLine)->Name("Log/File/WrittenEachLine")->Unit(benchmark::kNanosecond);

void BM_BufferedFlushOnWarn(benchmark::State& state) {
  LogFolder folder;
  auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(folder.File(), false);
  sink->set_pattern(kPattern);
  spdlog::logger logger("bench", sink);
  logger.flush_on(spdlog::level::warn);
  LogLines(state, logger);
}
BENCHMARK(BM_BufferedFlushOnWarn)
    ->Name("Log/File/BufferedFlushOnWarn")
    ->Unit(benchmark::kNanosecond);

}  // namespace
