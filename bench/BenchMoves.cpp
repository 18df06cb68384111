#include <benchmark/benchmark.h>

#include <vector>

#include "UnitBishop.h"
#include "UnitGame.h"
#include "UnitKing.h"
#include "UnitKnight.h"
#include "UnitPawn.h"
#include "UnitQueen.h"
#include "UnitRook.h"
#include "UnitVexar.h"

namespace {

// One piece of the kind alone on the board, on a cell away from the edges
// (a Vexar on the middle column, where it may go anywhere).
template <class TPiece>
void BM_TargetsEmptyBoard(benchmark::State& state, TFigure fig) {
  TGame g;
  g.SetPiece(fig.Level, fig.Col, fig.Row, fig.Code);
  g.Fig = fig;
  for (auto _ : state) {
    TPiece piece(g, fig);
    benchmark::DoNotOptimize(piece.GetMoves().Count());
  }
}

// Every piece of the kind in the start position with four colours.
template <class TPiece>
void BM_TargetsStartPosition(benchmark::State& state, TPieceKind kind) {
  TGame g;
  g.Status = 2;
  g.SetupStartPosition();
  std::vector<TFigure> figs;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (p >= 0 && p % 7 == kind) figs.push_back(TFigure{p, l, c, r});
      }
  for (auto _ : state)
    for (const TFigure& f : figs) {
      g.Fig = f;
      TPiece piece(g, f);
      benchmark::DoNotOptimize(piece.GetMoves().Count());
    }
  state.counters["pieces"] = static_cast<double>(figs.size());
}

// Registered by hand: the macros do not take a template with arguments.
const bool Registered = [] {
  benchmark::RegisterBenchmark("BM_TargetsEmptyBoard/Vexar", BM_TargetsEmptyBoard<TVexar>, TFigure{0, 2, 4, 6});
  benchmark::RegisterBenchmark("BM_TargetsEmptyBoard/King", BM_TargetsEmptyBoard<TKing>, TFigure{1, 3, 3, 3});
  benchmark::RegisterBenchmark("BM_TargetsEmptyBoard/Queen", BM_TargetsEmptyBoard<TQueen>, TFigure{2, 3, 3, 3});
  benchmark::RegisterBenchmark("BM_TargetsEmptyBoard/Rook", BM_TargetsEmptyBoard<TRook>, TFigure{3, 3, 3, 3});
  benchmark::RegisterBenchmark("BM_TargetsEmptyBoard/Bishop", BM_TargetsEmptyBoard<TBishop>, TFigure{4, 3, 3, 3});
  benchmark::RegisterBenchmark("BM_TargetsEmptyBoard/Knight", BM_TargetsEmptyBoard<TKnight>, TFigure{5, 3, 3, 3});
  benchmark::RegisterBenchmark("BM_TargetsEmptyBoard/Pawn", BM_TargetsEmptyBoard<TPawn>, TFigure{6, 0, 3, 7});
  benchmark::RegisterBenchmark("BM_TargetsStartPosition/Vexar", BM_TargetsStartPosition<TVexar>, pkVexar);
  benchmark::RegisterBenchmark("BM_TargetsStartPosition/King", BM_TargetsStartPosition<TKing>, pkKing);
  benchmark::RegisterBenchmark("BM_TargetsStartPosition/Queen", BM_TargetsStartPosition<TQueen>, pkQueen);
  benchmark::RegisterBenchmark("BM_TargetsStartPosition/Rook", BM_TargetsStartPosition<TRook>, pkRook);
  benchmark::RegisterBenchmark("BM_TargetsStartPosition/Bishop", BM_TargetsStartPosition<TBishop>, pkBishop);
  benchmark::RegisterBenchmark("BM_TargetsStartPosition/Knight", BM_TargetsStartPosition<TKnight>, pkKnight);
  benchmark::RegisterBenchmark("BM_TargetsStartPosition/Pawn", BM_TargetsStartPosition<TPawn>, pkPawn);
  return true;
}();

}  // namespace
