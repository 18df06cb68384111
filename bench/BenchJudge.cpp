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

// A forged send at the middle game that shows the mover mated with all its
// pieces taken off: every piece of the mover is then a candidate, with every
// target on an empty cell, the judge's most costly refusal. The colours are
// judged in turn, so brown, the last, costs the most.
void JudgeMoverShownMated(benchmark::State& state, TColorNumber Mover) {
  TGame g;
  SetupMidgame(g);
  g.Status = Mover;
  Play::AfterMove(g, false);
  const TPositionRecord stored = PositionOf(g);
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (TGame::IsOfColor(Mover, g.GetPiece(l, c, r))) g.SetPiece(l, c, r, pcEmpty);
  g.State[Mover - cnWhite] = psMated;
  g.Status = Mover == cnBrown ? cnWhite : Mover + 1;
  const TPositionRecord sent = PositionOf(g);
  if (g.Status == stored.Status || JudgeSend(0, stored, sent).Action != TAction::None) {
    state.SkipWithError("the forgery is taken");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(JudgeSend(0, stored, sent));
}

}  // namespace

BENCHMARK_CAPTURE(JudgeMidgameSend, Move, false)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK_CAPTURE(JudgeMidgameSend, Resignation, true)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK_CAPTURE(JudgeMoverShownMated, White, cnWhite)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK_CAPTURE(JudgeMoverShownMated, Brown, cnBrown)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
