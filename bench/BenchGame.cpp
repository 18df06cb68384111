#include <benchmark/benchmark.h>

#include <string>

#include "UnitGame.h"

static void BM_SetupStartPositionAndFreeze(benchmark::State& state) {
  TGame g;
  g.Status = 2;
  for (auto _ : state) {
    g.SetupStartPosition();
    g.ComputeFreeze();
    benchmark::DoNotOptimize(g.Board);
  }
}
BENCHMARK(BM_SetupStartPositionAndFreeze);

static void BM_EncodeDecodeAllLevels(benchmark::State& state) {
  TGame g;
  g.Status = 2;
  g.SetupStartPosition();
  std::string levels[9];
  for (auto _ : state) {
    for (int l = 0; l < 9; ++l) levels[l] = g.EncodeLevel(l);
    for (int l = 0; l < 9; ++l) g.DecodeLevel(l, levels[l]);
    benchmark::DoNotOptimize(g.Board);
  }
}
BENCHMARK(BM_EncodeDecodeAllLevels);
