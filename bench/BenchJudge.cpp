#include <benchmark/benchmark.h>

#include "Midgame.h"
#include "UnitJudge.h"
#include "UnitPlay.h"

namespace {

// The server's judging of one send at the middle game: white's first move
// in board order, or its resignation.
void JudgeMidgameSend(benchmark::State& state, bool Resign) {
  TGame g;
  SetupMidgame(g);
  Play::AfterMove(g, false);
  const TPositionRecord stored = PositionOf(g);
  bool made = false;
  if (Resign) {
    Play::Resign(g);
    Play::AfterMove(g, true);
    made = true;
  }
  for (int l = 0; l < 9 && !made; ++l)
    for (int c = 0; c < 9 && !made; ++c)
      for (int r = 0; r < 9 && !made; ++r)
        for (int tl = 0; tl < 9 && !made && TGame::IsOfColor(cnWhite, g.GetPiece(l, c, r)); ++tl)
          for (int tc = 0; tc < 9 && !made; ++tc)
            for (int tr = 0; tr < 9 && !made; ++tr) made = Play::PlayMove(g, {l, c, r}, {tl, tc, tr});
  const TPositionRecord sent = PositionOf(g);
  const TAction expected = Resign ? TAction::Resignation : TAction::Move;
  if (!made || JudgeSend(0, stored, sent).Action != expected) {
    state.SkipWithError("the send is not taken");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(JudgeSend(0, stored, sent));
}

// A forged send at the middle game that shows white mated with all its pieces
// taken off: every white piece is then a candidate, the judge's most costly
// refusal.
void JudgeMoverShownMated(benchmark::State& state) {
  TGame g;
  SetupMidgame(g);
  Play::AfterMove(g, false);
  const TPositionRecord stored = PositionOf(g);
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (TGame::IsOfColor(cnWhite, g.GetPiece(l, c, r))) g.SetPiece(l, c, r, pcEmpty);
  g.State[ciWhite] = psMated;
  g.Status = cnBlack;
  const TPositionRecord sent = PositionOf(g);
  if (JudgeSend(0, stored, sent).Action != TAction::None) {
    state.SkipWithError("the forgery is taken");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(JudgeSend(0, stored, sent));
}

}  // namespace

BENCHMARK_CAPTURE(JudgeMidgameSend, Move, false)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK_CAPTURE(JudgeMidgameSend, Resignation, true)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(JudgeMoverShownMated)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly();
