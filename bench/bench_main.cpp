// Runs every benchmark, then prints each figure against its baseline from the same run.
//
// A benchmark names its baseline with its label: state.SetLabel("vs Engine/EmptyFrame").
// After the usual table, one line per such benchmark gives both times and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      std::string name = r.benchmark_name();
      times_[name] = r.GetAdjustedRealTime();
      unit_[name] = benchmark::GetTimeUnitString(r.time_unit);
      const std::string prefix = "vs ";
      if (r.report_label.rfind(prefix, 0) == 0) pairs_.push_back({name, r.report_label.substr(3)});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (pairs_.empty()) return;
    std::printf("\nRatios against baselines measured in this run:\n");
    for (auto& [name, base] : pairs_) {
      auto a = times_.find(name);
      // A baseline with arguments is named by its name without them.
      auto b = times_.find(base);
      if (b == times_.end())
        for (auto it = times_.begin(); it != times_.end(); ++it)
          if (it->first.rfind(base + "/", 0) == 0) {
            b = it;
            break;
          }
      if (a == times_.end() || b == times_.end() || b->second <= 0) {
        std::printf("  %-44s (baseline %s not run)\n", name.c_str(), base.c_str());
        continue;
      }
      std::printf("  %-44s %12.1f %s vs %-28s %12.1f %s  ratio %8.2f\n", name.c_str(), a->second,
                  unit_[name].c_str(), base.c_str(), b->second, unit_[base].c_str(),
                  a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, std::string> unit_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
