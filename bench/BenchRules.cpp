#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Midgame.h"
#include "UnitGame.h"
#include "UnitPlay.h"

namespace {

// Every pawn of every colour promoted to a queen: 25 queens a colour, with
// king, rooks, bishops, knights and the four Vexar pieces, 144 pieces, the
// most queens play can bring. The evaluation is slowest when a colour in check
// finds its answer only with its last piece in scan order: so every king
// stands in a corner of level IX, checked by a knight of the next colour that
// the knight's own queens cover from every line, and all other pieces stand
// on lower levels, the Vexar pieces on the open level V. Each colour then
// tries every piece, 25 queens and four Vexar pieces included, and each of
// their targets against every opposing piece, the checking knight last.
void SetupPromoted(TGame& g) {
  g.ClearPieces();
  g.ClearMarks();
  g.Status = cnWhite;  // in check, with moves to select
  for (int& s : g.State) s = psNoCastling;
  for (int& p : g.Pawn) p = -1;
  for (int& v : g.VexarMovesLeft) v = 5;
  static constexpr int Corners[4][2] = {{0, 8}, {8, 8}, {0, 0}, {8, 0}};  // column, row by colour
  int queens[4] = {25, 25, 25, 25};
  int knights[4] = {2, 2, 2, 2};
  for (int ci = 0; ci < 4; ++ci) {
    const int cc = Corners[ci][0], rr = Corners[ci][1];
    const int sc = cc == 8 ? -1 : 1, sr = rr == 8 ? -1 : 1;
    const int kc = cc + 2 * sc, kr = rr + sr;
    const int enemy = (ci + 1) % 4;
    g.SetPiece(8, cc, rr, ci * 7 + pkKing);
    g.SetPiece(8, kc, kr, enemy * 7 + pkKnight);
    --knights[enemy];
    const int shields[8][3] = {{8, kc + sc, kr},      {8, kc, kr + sr},      {8, kc, kr - sr},
                               {8, kc + sc, kr + sr}, {8, kc + sc, kr - sr}, {7, kc + sc, kr + sr},
                               {7, kc + sc, kr - sr}, {7, kc, kr}};
    for (const auto& c : shields) g.SetPiece(c[0], c[1], c[2], enemy * 7 + pkQueen);
    queens[enemy] -= 8;
    for (int k = 0; k < 4; ++k) g.SetPiece(4, 2 * k, 2 * ci, ci * 7 + pkVexar);
  }
  // The rest spread from a fixed seed over the free cells of levels II to
  // VIII off the middle planes, away from the four corners.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 729; };
  auto drop = [&](TPieceCode code) {
    for (;;) {
      const int i = static_cast<int>(next());
      const int l = 1 + i % 7, c = i / 9 % 9, r = i / 81 % 9;
      const bool corner = l >= 6 && (c <= 3 || c >= 5) && (r <= 3 || r >= 5);
      if (c == 4 || r == 4 || l == 4 || corner || g.GetPiece(l, c, r) != pcEmpty) continue;
      g.SetPiece(l, c, r, code);
      return;
    }
  };
  for (int ci = 0; ci < 4; ++ci) {
    for (int q = 0; q < queens[ci]; ++q) drop(ci * 7 + pkQueen);
    for (int k : {pkRook, pkRook, pkBishop, pkBishop}) drop(ci * 7 + k);
    for (int k = 0; k < knights[ci]; ++k) drop(ci * 7 + pkKnight);
  }
  g.ComputeFreeze();
}

struct TSaved {
  TCell Board[9][9][9];
  TPlayerState State[4];
};

// Every selectable piece of the colour to move, in scan order.
std::vector<TFigure> PiecesToMove(const TGame& g) {
  std::vector<TFigure> pieces;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (TGame::IsOfColor(g.Status, g.GetPiece(l, c, r))) pieces.push_back(TFigure{g.GetPiece(l, c, r), l, c, r});
  return pieces;
}

// A click on a piece: its targets, the legality filter with marking and the
// castling marks. Answers the number of legal targets marked.
int Select(TGame& g, const TFigure& f) {
  TFigCoord moves;
  g.ClearMarks();
  g.Fig = f;
  g.ActiveColor = f.Code / 7 + 2;
  g.GetPieceMoves(g.Fig, moves);
  g.FilterLegalMoves(moves, true);
  g.AddCastlingMoves(f.Level, f.Col, f.Row);
  int marked = 0;
  for (const TCoord& t : moves) marked += g.GetMark(t.Level, t.Col, t.Row) == cmTarget;
  return marked;
}

void Evaluate(benchmark::State& state, void (*setup)(TGame&)) {
  TGame g;
  setup(g);
  // A pass may remove a mated colour: every pass starts from the same board.
  TSaved saved;
  std::memcpy(saved.Board, g.Board, sizeof g.Board);
  std::memcpy(saved.State, g.State, sizeof g.State);
  for (auto _ : state) {
    std::memcpy(g.Board, saved.Board, sizeof g.Board);
    std::memcpy(g.State, saved.State, sizeof g.State);
    g.EvaluatePlayers();
    g.ComputeFreeze();
    benchmark::DoNotOptimize(g.State);
  }
}

// Selecting every piece of the colour to move, one after the other; the
// counter is the rate of legal targets found.
void SelectEveryPiece(benchmark::State& state, void (*setup)(TGame&)) {
  TGame g;
  setup(g);
  const std::vector<TFigure> pieces = PiecesToMove(g);
  int64_t targets = 0;
  for (auto _ : state)
    for (const TFigure& f : pieces) targets += Select(g, f);
  state.counters["pieces"] = static_cast<double>(pieces.size());
  state.counters["legal_targets_per_s"] = benchmark::Counter(static_cast<double>(targets), benchmark::Counter::kIsRate);
}

// One Vexar piece selected; registered once for every Vexar piece of the
// middle game, whatever its colour.
void SelectVexar(benchmark::State& state, TFigure f) {
  TGame g;
  SetupMidgame(g);
  int marked = 0;
  for (auto _ : state) marked = Select(g, f);
  state.counters["legal_targets"] = marked;
}

const bool VexarsRegistered = [] {
  TGame g;
  SetupMidgame(g);
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (!TGame::IsVexar(p)) continue;
        const std::string name = "SelectVexar/Midgame/" + std::string(PieceCodes[p]) + "@" + Play::CellText(l, c, r);
        benchmark::RegisterBenchmark(name.c_str(), SelectVexar, TFigure{p, l, c, r})->Unit(benchmark::kMicrosecond);
      }
  return true;
}();

}  // namespace

BENCHMARK_CAPTURE(Evaluate, StartPosition, SetupStart)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Evaluate, Midgame, SetupMidgame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SelectEveryPiece, StartPosition, SetupStart)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SelectEveryPiece, Midgame, SetupMidgame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Evaluate, PromotedQueens, SetupPromoted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SelectEveryPiece, PromotedQueens, SetupPromoted)->Unit(benchmark::kMillisecond);
