#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "UnitGame.h"

namespace {

// A crowded middle game: 120 seeded random legal moves from the start, all
// four colours in play, 134 pieces spread over the nine levels, yellow in
// check. Level I first.
constexpr const char* MidgameLevels[9] = {
    "10|-1|11|-1|-1|8|11|12|10|13|13|-1|13|-1|13|-1|-1|13|-1|-1|-1|-1|-1|-1|13|-1|-1|-1|-1|13|-1|-1|-1|-1|13|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|6|-1|-1|-1|-1|-1|-1|-1|6|-1|-1|-1|-1|6|6|-1|-1|4|-1|6|6|3|5|4|2|-1|1|-1|-1|3|",
    "13|-1|-1|13|-1|-1|13|13|-1|13|-1|-1|13|-1|13|13|-1|13|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|13|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|6|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|6|-1|-1|6|-1|-1|-1|-1|6|-1|0|-1|-1|6|6|6|6|6|6|-1|6|-1|6|-1|",
    "-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|13|-1|-1|-1|-1|-1|-1|23|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|7|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|6|-1|-1|-1|6|-1|-1|-1|-1|-1|-1|-1|-1|-1|20|-1|-1|-1|-1|6|-1|-1|",
    "-1|-1|13|-1|-1|13|-1|-1|-1|-1|13|13|-1|-1|-1|-1|-1|13|-1|12|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|7|0|-1|-1|-1|6|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|6|",
    "-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|0|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|21|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|14|-1|-1|-1|-1|-1|-1|-1|0|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|",
    "-1|27|-1|-1|-1|-1|-1|27|-1|-1|27|27|27|-1|27|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|16|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|20|-1|6|-1|20|-1|-1|-1|-1|-1|-1|-1|-1|-1|20|-1|20|",
    "-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|20|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|19|-1|-1|-1|-1|-1|-1|-1|-1|-1|20|-1|-1|-1|-1|-1|-1|",
    "9|-1|27|-1|21|27|-1|-1|27|27|-1|-1|27|-1|-1|27|27|27|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|27|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|7|-1|-1|20|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|20|15|-1|-1|-1|-1|20|-1|-1|-1|20|-1|18|20|20|20|20|-1|-1|20|-1|20|-1|-1|-1|",
    "24|-1|25|-1|-1|22|25|26|24|-1|27|-1|-1|21|27|27|-1|27|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|-1|27|-1|-1|-1|-1|27|-1|-1|-1|-1|-1|7|-1|-1|-1|-1|27|-1|-1|-1|-1|-1|-1|-1|-1|-1|26|20|-1|-1|-1|-1|20|-1|-1|-1|-1|20|14|-1|20|-1|-1|17|-1|-1|-1|-1|-1|-1|19|17|",
};

void SetupStart(TGame& g) {
  g.Status = cnWhite;
  g.SetupStartPosition();
  for (int& p : g.Pawn) p = -1;
  for (int& v : g.VexarMovesLeft) v = 5;
}

void SetupMidgame(TGame& g) {
  SetupStart(g);
  for (int l = 0; l < 9; ++l) g.DecodeLevel(l, MidgameLevels[l]);
  g.ComputeFreeze();
}

// The evaluation must leave the position as it is, or later iterations would
// measure another one.
bool EvaluationKeepsPosition(TGame& g) {
  const std::string before = g.EncodeLevel(0) + g.EncodeLevel(8);
  g.EvaluatePlayers();
  for (TPlayerState s : g.State)
    if (s < psBothCastlings || s > psNoCastling) return false;
  return before == g.EncodeLevel(0) + g.EncodeLevel(8);
}

void Evaluate(benchmark::State& state, void (*setup)(TGame&)) {
  TGame g;
  setup(g);
  if (!EvaluationKeepsPosition(g)) {
    state.SkipWithError("the position changes under evaluation");
    return;
  }
  for (auto _ : state) {
    g.EvaluatePlayers();
    g.ComputeFreeze();
    benchmark::DoNotOptimize(g.State);
  }
}

// What a click on every piece costs: its targets, the legality filter with
// marking, and the castling marks.
void SelectEveryPiece(benchmark::State& state, void (*setup)(TGame&)) {
  TGame g;
  setup(g);
  std::vector<TFigure> pieces;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (g.GetPiece(l, c, r) != pcEmpty) pieces.push_back(TFigure{g.GetPiece(l, c, r), l, c, r});
  TFigCoord moves;
  for (auto _ : state)
    for (const TFigure& f : pieces) {
      g.ClearMarks();
      g.Fig = f;
      g.ActiveColor = f.Code / 7 + 2;
      g.GetPieceMoves(g.Fig, moves);
      benchmark::DoNotOptimize(g.FilterLegalMoves(moves, true));
      g.AddCastlingMoves(f.Level, f.Col, f.Row);
    }
  state.counters["pieces"] = static_cast<double>(pieces.size());
}

}  // namespace

BENCHMARK_CAPTURE(Evaluate, StartPosition, SetupStart)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Evaluate, Midgame, SetupMidgame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SelectEveryPiece, StartPosition, SetupStart)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SelectEveryPiece, Midgame, SetupMidgame)->Unit(benchmark::kMicrosecond);
