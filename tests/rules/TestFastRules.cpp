// The rules' legality test, evaluation and castling marks against the literal
// full scans of ReferenceRules on seeded random positions: every result and
// everything the scans leave behind must be the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "RandomPositions.h"
#include "ReferenceRules.h"
#include "UnitPlay.h"

namespace {

class CountingUi : public TGameUi {
 public:
  int Errors = 0;
  void ShowPieceCodeError(const char*) override { ++Errors; }
  void ExecuteTransform(uint8_t, uint8_t, uint8_t) override {}
};

struct Outcomes {
  int checks = 0, mates = 0, stalemates = 0, reported = 0, frozenKings = 0, legalTargets = 0, castlings = 0;
};

// Everything the rules read or write, copied from one game object to another,
// the test overlay included.
void CopyGame(const TGame& from, TGame& to) {
  Play::CopyGame(from, to);
  to.Testing = from.Testing;
  to.TestTarget = from.TestTarget;
}

// The first difference between two game objects, or an empty text.
std::string Difference(const TGame& a, const TGame& b) {
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TCell &x = a.Board[l][c][r], &y = b.Board[l][c][r];
        const char* what = x.Piece != y.Piece ? "piece"
                           : x.Mark != y.Mark ? "mark"
                           : std::memcmp(x.Frozen, y.Frozen, 4) != 0 ? "freeze flags"
                                                                     : nullptr;
        if (what)
          return std::string(what) + " at " + std::to_string(l) + "," + std::to_string(c) + "," + std::to_string(r);
      }
  if (!(a.Fig == b.Fig)) return "Fig";
  if (a.ActiveColor != b.ActiveColor) return "ActiveColor";
  if (a.Testing != b.Testing) return "Testing";
  if (!(a.TestTarget == b.TestTarget)) return "TestTarget";
  for (int i = 0; i < 4; ++i) {
    if (a.State[i] != b.State[i]) return "State of colour " + std::to_string(i);
    if (a.Check[i] != b.Check[i]) return "Check of colour " + std::to_string(i);
  }
  return {};
}

// A random position: either pieces scattered over the cube or a start position
// with most pieces taken off and some moved; random options, en-passant
// records, states and check flags; now and then a code outside 0..27 or a
// freeze flag that no Vexar piece explains.
void RandomPosition(TGame& g, std::mt19937& rng) {
  using namespace randompos;
  auto pick = [&rng](int n) { return Pick(rng, n); };
  g.ClearMarks();
  g.OptFreeze = pick(4) == 0;
  g.OptCooperative = pick(3) == 0;
  for (int ci = 0; ci < 4; ++ci) {
    g.State[ci] = pick(6) == 0 ? 1 + pick(10) : psBothCastlings + pick(4);
    g.Check[ci] = pick(5) == 0;
    const int kind = pick(4);
    g.Pawn[ci] = kind == 0 ? -1 : kind == 1 ? pick(9) : kind == 2 ? 9 + pick(9) : (pick(2) ? INT32_MIN + pick(20) : pick(40) - 20);
    g.VexarMovesLeft[ci] = pick(3);
  }
  if (pick(2) == 0) {
    g.ClearPieces();
    for (int ci = 0; ci < 4; ++ci)
      if (pick(8) != 0) Put(g, rng, ci * 7 + pkKing);
    Scatter(g, rng, 2 + pick(30));
  } else {
    g.Status = cnWhite;
    const TPlayerState states[4] = {g.State[0], g.State[1], g.State[2], g.State[3]};
    for (TPlayerState& s : g.State) s = psBothCastlings;
    g.SetupStartPosition();
    for (int i = 0; i < 4; ++i) g.State[i] = states[i];
    ThinOut(g, rng, 5 + pick(40));
  }
  if (pick(20) == 0) {
    static constexpr TPieceCode bad[] = {28, -2, 100, INT32_MIN, INT32_MAX};
    const TCoord at = EmptyCell(g, rng, false);
    g.SetPiece(at.Level, at.Col, at.Row, bad[pick(5)]);
  }
  g.ComputeFreeze();
  for (int i = pick(3); i > 0; --i) {
    const TCoord at = EmptyCell(g, rng, false);
    g.SetFrozenBy(pick(4), at.Level, at.Col, at.Row, true);
  }
  g.Fig = TFigure{pick(28), pick(9), pick(9), pick(9)};  // whatever the last action left
  g.ActiveColor = cnWhite + pick(4);
}

// Selects a piece as the move input does, on both objects, and compares.
void CompareSelection(TGame& fast, TGame& ref, CountingUi& fastUi, CountingUi& refUi, const TFigure& f, bool mark,
                      TColorNumber active, Outcomes& seen, const std::string& where) {
  for (TGame* g : {&fast, &ref}) {
    g->ClearMarks();
    g->Fig = f;
    g->ActiveColor = active;
  }
  TFigCoord moves;
  fast.GetPieceMoves(fast.Fig, moves);
  const bool a = fast.FilterLegalMoves(moves, mark);
  const bool b = reference::FilterLegalMoves(ref, moves, mark);
  ASSERT_EQ(a, b) << where;
  ASSERT_EQ(fastUi.Errors, refUi.Errors) << where;
  ASSERT_EQ(Difference(fast, ref), "") << where;
  for (const TCoord& t : moves) seen.legalTargets += fast.GetMark(t.Level, t.Col, t.Row) == cmTarget;
  fast.AddCastlingMoves(f.Level, f.Col, f.Row);
  reference::AddCastlingMoves(ref, f.Level, f.Col, f.Row);
  ASSERT_EQ(fastUi.Errors, refUi.Errors) << where << " castling";
  ASSERT_EQ(Difference(fast, ref), "") << where << " castling";
  for (int c : {0, 8})
    for (int l : {0, 8})
      for (int r : {0, 8}) seen.castlings += f.Code % 7 == pkKing && fast.GetMark(l, c, r) == cmTarget;
}

}  // namespace

// Ten thousand positions in shards of a thousand, so that the test programs
// run side by side.
class FastRules : public testing::TestWithParam<int> {};

TEST_P(FastRules, SameAsTheFullScansOnRandomPositions) {
  std::mt19937 rng(20261212 + GetParam());
  Outcomes seen;
  TGame fast, ref;
  CountingUi fastUi, refUi;
  fast.Ui = &fastUi;
  ref.Ui = &refUi;
  for (int n = 0; n < 1000; ++n) {
    const std::string where = "position " + std::to_string(n);
    RandomPosition(fast, rng);
    CopyGame(fast, ref);
    const int reportedBefore = fastUi.Errors;

    // A few selections: pieces of every kind, with the colour of the piece or,
    // now and then, another active colour.
    std::vector<TFigure> pieces;
    for (int l = 0; l < 9; ++l)
      for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
          const TPieceCode p = fast.GetPiece(l, c, r);
          if (p >= 0 && p <= 27) pieces.push_back(TFigure{p, l, c, r});
        }
    for (int s = 0; s < 3 && !pieces.empty(); ++s) {
      const TFigure f = pieces[rng() % pieces.size()];
      const TColorNumber active = rng() % 8 == 0 ? cnWhite + static_cast<int>(rng() % 4) : f.Code / 7 + 2;
      CompareSelection(fast, ref, fastUi, refUi, f, rng() % 4 != 0, active, seen, where);
      if (HasFatalFailure()) return;
    }
    for (const TFigure& f : pieces)
      if (f.Code % 7 == pkKing) {
        CompareSelection(fast, ref, fastUi, refUi, f, true, f.Code / 7 + 2, seen, where + " king");
        if (HasFatalFailure()) return;
      }

    fast.ClearMarks();
    CopyGame(fast, ref);
    fast.EvaluatePlayers();
    reference::EvaluatePlayers(ref);
    ASSERT_EQ(fastUi.Errors, refUi.Errors) << where << " evaluation";
    ASSERT_EQ(Difference(fast, ref), "") << where << " evaluation";
    for (int ci = 0; ci < 4; ++ci) {
      seen.checks += fast.Check[ci];
      seen.mates += fast.State[ci] == psMated;
      seen.stalemates += fast.State[ci] == psStalemated;
    }
    seen.reported += fastUi.Errors > reportedBefore;
  }
  // The positions reach every outcome, or the comparison would prove little.
  EXPECT_GT(seen.checks, 300);
  EXPECT_GT(seen.mates, 50);
  EXPECT_GT(seen.stalemates, 10);
  EXPECT_GT(seen.reported, 10);
  EXPECT_GT(seen.castlings, 10);
  EXPECT_GT(seen.legalTargets, 10000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FastRules, testing::Range(0, 10));
