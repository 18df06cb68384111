#include <gtest/gtest.h>

#include "MoveTestUtil.h"

using namespace movetest;

namespace {

// Drives the rules the way the move input and the turn passing do.
class TScriptedGame {
 public:
  explicit TScriptedGame(TGame& g) : G(g) {}

  // Selection: the piece's legal targets are marked (castling included).
  bool Select(int l, int c, int r) {
    G.ClearMarks();
    const TPieceCode p = G.GetPiece(l, c, r);
    G.Fig = TFigure{p, l, c, r};
    G.ActiveColor = p / 7 + 2;
    TFigCoord moves;
    G.GetPieceMoves(G.Fig, moves);
    const bool any = G.FilterLegalMoves(moves, true);
    if (any) G.SetMark(l, c, r, cmSelected);
    G.AddCastlingMoves(l, c, r);
    return any;
  }

  // A plain move or capture of the selected piece onto a marked cell, then
  // the evaluation and the turn passing.
  void Move(int l, int c, int r) {
    G.UpdateEnPassant(r, true);
    const TPieceCode captured = G.GetPiece(l, c, r);
    // A piece landing on a Vexar is taken off with it.
    G.SetPiece(l, c, r, TGame::IsVexar(captured) ? pcEmpty : G.Fig.Code);
    if (TGame::IsVexar(G.Fig.Code)) --G.VexarMovesLeft[G.Fig.Code / 7];
    G.SetPiece(G.Fig.Level, G.Fig.Col, G.Fig.Row, pcEmpty);
    G.CheckPromotion(l, c, r);
    G.UpdateCastlingRights();
    G.UpdateEnPassant(r, false);
    G.EvaluatePlayers();
    PassTurn();
  }

  // Select and move, checking that the move is offered and the mover's turn.
  void Play(Cell from, Cell to) {
    const auto [fl, fc, fr] = from;
    const auto [tl, tc, tr] = to;
    ASSERT_TRUE(Select(fl, fc, fr)) << Show({from});
    ASSERT_EQ(G.ActiveColor, G.Status) << Show({from});
    ASSERT_EQ(G.GetMark(tl, tc, tr), cmTarget) << Show({from}) << " -> " << Show({to});
    Move(tl, tc, tr);
  }

 private:
  void PassTurn() {
    G.ClearMarks();
    G.ComputeFreeze();
    int inPlay = 0;
    for (TPlayerState s : G.State) inPlay += s >= psBothCastlings && s <= psNoCastling;
    if (inPlay <= 1) {
      G.Status = gsOver;
      return;
    }
    for (int k = 1; k <= 3; ++k) {
      const TColorNumber next = (G.Status - 2 + k) % 4 + 2;
      if (G.State[next - 2] >= psBothCastlings && G.State[next - 2] <= psStalemated) {
        G.Status = next;
        return;
      }
    }
    G.Status = gsOver;
  }

  TGame& G;
};

}  // namespace

// White against black from the start position: black opens the line of the
// levels above its king and lets its king's knight wander off, and the white
// queen comes down that line for a mate that nothing can block.
TEST(ScriptedGame, WhiteMatesBlack) {
  TGame g;
  g.State[ciYellow] = g.State[ciBrown] = psAbsent;
  g.Status = cnWhite;
  g.SetupStartPosition();
  for (int& p : g.Pawn) p = -1;
  for (int& v : g.VexarMovesLeft) v = 5;
  TScriptedGame game(g);

  const std::vector<std::pair<Cell, Cell>> moves = {
      {{1, 3, 8}, {2, 3, 8}},  // Pw II:d1 - III:d1
      {{0, 7, 0}, {0, 6, 2}},  // Nb I:h9 - I:g7
      {{2, 3, 8}, {2, 3, 7}},  // Pw III:d1 - III:d2
      {{1, 5, 0}, {2, 5, 0}},  // Pb II:f9 - III:f9
      {{0, 3, 8}, {3, 3, 8}},  // Qw I:d1 - IV:d1
      {{2, 5, 0}, {2, 5, 1}},  // Pb III:f9 - III:f8
      {{3, 3, 8}, {3, 5, 8}},  // Qw IV:d1 - IV:f1
      {{0, 0, 1}, {0, 0, 2}},  // Pb I:a8 - I:a7
  };
  for (const auto& [from, to] : moves) {
    game.Play(from, to);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(g.Check[ciWhite] || g.Check[ciBlack]) << Show({to});
  }
  EXPECT_EQ(g.Status, cnWhite);
  EXPECT_EQ(CountColor(g, cnBlack), 36);

  game.Play({3, 5, 8}, {3, 5, 0});  // Qw IV:f1 - IV:f9 mate
  EXPECT_EQ(g.State[ciBlack], psMated);
  EXPECT_EQ(CountColor(g, cnBlack), 0);
  EXPECT_EQ(g.State[ciWhite], psBothCastlings);
  EXPECT_EQ(CountColor(g, cnWhite), 36);
  EXPECT_EQ(g.Status, gsOver);
}
