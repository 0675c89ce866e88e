// What the start-up check of the content costs: every table, scene and template of the shipped
// content, against reading the presentation tables alone (which every start does anyway).
#include <benchmark/benchmark.h>

#include "data/game_data_asset.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/presentation_content.h"

namespace {

void BM_PresentationTables(benchmark::State& state) {
  const std::string dir = ks::ContentFolder();
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(ks::PresentationContent::Load(dir, error));
  }
}
BENCHMARK(BM_PresentationTables)->Name("Content/PresentationTables")->Unit(benchmark::kMillisecond);

void BM_CheckContent(benchmark::State& state) {
  const std::string dir = ks::ContentFolder();
  std::string error;
  for (auto _ : state)
    if (!ks::CheckContent(dir, error)) state.SkipWithError(error.c_str());
  state.SetLabel("vs Content/PresentationTables");
}
BENCHMARK(BM_CheckContent)->Name("Content/CheckAll")->Unit(benchmark::kMillisecond);

}  // namespace
