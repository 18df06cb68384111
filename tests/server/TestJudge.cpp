// The judge of a sent position on its own: what one action of the colour to
// move gives is taken with the text it writes, and every forgery is refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UnitGame.h"
#include "UnitJudge.h"
#include "UnitPlay.h"

namespace {

// White to move; the colours of Absent stay out.
std::unique_ptr<TGame> StartPosition(int Absent = -1) {
  auto g = std::make_unique<TGame>();
  g->Status = cnWhite;
  for (int c = 0; c < 4; ++c) {
    g->State[c] = c == Absent ? psAbsent : psBothCastlings;
    g->VexarMovesLeft[c] = 5;
    g->Pawn[c] = -1;
  }
  g->SetupStartPosition();
  return g;
}

// White and black kings at home and what Extra adds; white to move.
std::unique_ptr<TGame> Sparse(const std::function<void(TGame&)>& Extra) {
  auto g = StartPosition();
  g->State[ciYellow] = g->State[ciBrown] = psAbsent;
  g->ClearPieces();
  g->SetPiece(0, 5, 8, kcWhite);
  g->SetPiece(0, 5, 0, kcBlack);
  Extra(*g);
  g->ComputeFreeze();
  return g;
}

// The stored position, judged as the mover's program shows it.
std::unique_ptr<TGame> Mover(const TGame& Stored) {
  auto g = std::make_unique<TGame>();
  Play::CopyGame(Stored, *g);
  Play::AfterMove(*g, false);
  return g;
}

// The first cell marked as a target of the piece on From, in board order.
TCoord FirstTarget(const TGame& G, const TCoord& From) {
  TGame t;
  Play::CopyGame(G, t);
  t.ActiveColor = t.Status;
  t.ClearMarks();
  Play::SelectPiece(t, From.Level, From.Col, From.Row);
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (t.GetMark(l, c, r) == cmTarget) return TCoord{l, c, r};
  return TCoord{-1, -1, -1};
}

TJudgement Judge(const TGame& Stored, const TGame& Sent) { return JudgeSend(0, PositionOf(Stored), PositionOf(Sent)); }

const TCoord KingHome{0, 5, 8}, RookCorner{0, 8, 8};

void Castling(TGame& g) {
  g.SetPiece(0, 8, 8, kcWhite + 2);
  g.SetPiece(0, 0, 8, kcWhite + 2);
}
void BlackDoubleStepBeside(TGame& g) {
  g.SetPiece(1, 3, 3, pcWhitePawn);
  g.SetPiece(1, 2, 3, pcBlackPawn);
}
void PawnBeforePromotion(TGame& g) { g.SetPiece(0, 2, 1, pcWhitePawn); }
void WhiteVexar(TGame& g) { g.SetPiece(2, 4, 2, 0); }

}  // namespace

// Every kind of action, made through the move operations, is taken with the
// text the move writes.
TEST(Judge, TakesWhatOneActionGives) {
  struct Case {
    const char* name;
    std::function<void(TGame&)> setup;
    std::function<void(TGame&)> act;  // on the mover's program
    TAction action;
    const char* text;
  } cases[] = {
      {"pawn step", nullptr, [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6})); },
       TAction::Move, "Pw I:d2 - I:d3"},
      {"castling", Castling, [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, KingHome, RookCorner)); }, TAction::Move,
       "0-0 Kw I:f1 - I:i1"},
      {"en passant", [](TGame& g) { BlackDoubleStepBeside(g), g.Pawn[ciBlack] = 2; },
       [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {1, 3, 3}, {1, 2, 2})); }, TAction::Move, "x Pw II:d6 - II:c7"},
      {"promotion to a knight", PawnBeforePromotion,
       [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {0, 2, 1}, {0, 2, 0}, pkKnight)); }, TAction::Move,
       "Pw I:c8 - I:c9 Nw"},
      {"promotion to a pawn", PawnBeforePromotion,
       [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {0, 2, 1}, {0, 2, 0}, pkPawn)); }, TAction::Move,
       "Pw I:c8 - I:c9 Pw"},
      {"Vexar with a move left", [](TGame& g) { WhiteVexar(g), g.VexarMovesLeft[ciWhite] = 1; },
       [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {2, 4, 2}, FirstTarget(g, {2, 4, 2}))); }, TAction::Move,
       "Vw III:e7 - I:a5"},
      {"resignation", nullptr, [](TGame& g) { Play::Resign(g), Play::AfterMove(g, true); }, TAction::Resignation,
       "RESING"},
      {"draw offer with a move",  nullptr,
       [](TGame& g) {
         Play::OfferDraw(g);
         Play::AfterMove(g, false);
         ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
       },
       TAction::Move, "Pw I:d2 - I:d3"},
      {"draw offer that completes the draw", [](TGame& g) { g.Draw = DrawBits[ciBlack] | DrawBits[ciYellow] | DrawBits[ciBrown]; },
       [](TGame& g) { Play::OfferDraw(g), Play::AfterMove(g, false); }, TAction::DrawAgreed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stored = c.setup ? Sparse(c.setup) : StartPosition();
    const auto sent = Mover(*stored);
    c.act(*sent);
    if (HasFatalFailure()) return;
    const TJudgement j = Judge(*stored, *sent);
    EXPECT_EQ(j.Action, c.action);
    EXPECT_EQ(j.MoveText, c.text);
  }
}

// Each forgery on a position of its own: what no single action of the
// colour to move gives is refused.
TEST(Judge, RefusesForgedSends) {
  struct Case {
    const char* name;
    std::function<void(TGame&)> setup;      // null: the start position of four
    std::function<void(TGame&)> forge;      // on the mover's program
  } cases[] = {
      {"black's pieces removed, white the winner", nullptr,
       [](TGame& g) {
         for (int l = 0; l < 9; ++l)
           for (int c = 0; c < 9; ++c)
             for (int r = 0; r < 9; ++r)
               if (TGame::IsOfColor(cnBlack, g.GetPiece(l, c, r))) g.SetPiece(l, c, r, pcEmpty);
         g.State[ciBlack] = psMated;
         g.State[ciWhite] = psWinner;
         g.Status = gsOver;
       }},
      {"a pawn five rows on", nullptr,
       [](TGame& g) {
         g.SetPiece(0, 3, 7, pcEmpty);
         g.SetPiece(0, 3, 2, pcWhitePawn);
         g.Status = cnBlack;
       }},
      {"two pieces moved", nullptr,
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
         g.Status = cnWhite;
         ASSERT_TRUE(Play::PlayMove(g, {0, 2, 7}, {0, 2, 6}));
       }},
      {"the mover keeps the turn", nullptr,
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
         g.Status = cnWhite;
       }},
      {"another colour marked resigned", nullptr,
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
         g.State[ciYellow] = psResigned;
       }},
      {"the turn to an absent colour", [](TGame& g) { g.SetPiece(0, 3, 7, pcWhitePawn); },
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
         g.Status = cnBrown;
       }},
      {"a Vexar moved with its counter at 0", [](TGame& g) { WhiteVexar(g), g.VexarMovesLeft[ciWhite] = 0; },
       [](TGame& g) {
         g.VexarMovesLeft[ciWhite] = 1;
         ASSERT_TRUE(Play::PlayMove(g, {2, 4, 2}, FirstTarget(g, {2, 4, 2})));
         g.VexarMovesLeft[ciWhite] = 0;
       }},
      {"a promotion to a king", PawnBeforePromotion,
       [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {0, 2, 1}, {0, 2, 0}, pkKing)); }},
      {"a promotion to a black queen", PawnBeforePromotion,
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 2, 1}, {0, 2, 0}, pkQueen));
         g.SetPiece(0, 2, 0, kcBlack + 1);
       }},
      {"castling through an attacked cell", [](TGame& g) { Castling(g), g.SetPiece(3, 6, 8, kcBlack + 2); },
       [](TGame& g) {
         g.SetPiece(3, 6, 8, pcEmpty);
         ASSERT_TRUE(Play::PlayMove(g, KingHome, RookCorner));
         g.SetPiece(3, 6, 8, kcBlack + 2);
       }},
      {"en passant without a record", BlackDoubleStepBeside,
       [](TGame& g) {
         g.Pawn[ciBlack] = 2;
         ASSERT_TRUE(Play::PlayMove(g, {1, 3, 3}, {1, 2, 2}));
       }},
      {"a draw bit set for black", nullptr,
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
         g.Draw |= DrawBits[ciBlack];
       }},
      {"a knight moved off a cell frozen by black",
       [](TGame& g) {
         g.SetPiece(2, 4, 3, 7);  // the black Vexar freezes the line of columns through it
         g.SetPiece(2, 1, 3, kcWhite + 4);
       },
       [](TGame& g) {
         ASSERT_TRUE(g.IsFrozenByBlack(2, 1, 3));
         g.ClearFreeze();
         ASSERT_TRUE(Play::PlayMove(g, {2, 1, 3}, FirstTarget(g, {2, 1, 3})));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stored = c.setup ? Sparse(c.setup) : StartPosition();
    const auto sent = Mover(*stored);
    c.forge(*sent);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Judge(*stored, *sent).Action, TAction::None);
  }
}
