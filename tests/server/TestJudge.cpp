// The judge of a sent position on its own: what one action of the colour to
// move gives is taken with the text it writes, and every forgery is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "ForgedSends.h"
#include "UnitGame.h"
#include "UnitJudge.h"
#include "UnitPlay.h"

namespace {

// The stored position, judged as the mover's program shows it.
std::unique_ptr<TGame> Mover(const TGame& Stored) {
  auto g = std::make_unique<TGame>();
  Play::CopyGame(Stored, *g);
  Play::AfterMove(*g, false);
  return g;
}

TJudgement Judge(const TGame& Stored, const TGame& Sent) { return JudgeSend(0, PositionOf(Stored), PositionOf(Sent)); }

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
// colour to move gives is refused, and the honest action of a set-up is taken.
TEST(Judge, RefusesForgedSends) {
  std::vector<TForgery> cases = ForgeriesAtTheStart(ciWhite);
  for (TForgery& f : ForgeriesOnSetUps()) cases.push_back(std::move(f));
  for (const TForgery& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto stored = c.SetUp ? Sparse(c.SetUp) : StartPosition();
    const auto sent = Mover(*stored);
    c.Forge(*sent);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Judge(*stored, *sent).Action, TAction::None);
    if (!c.Honest) continue;
    const auto honest = Mover(*stored);
    c.Honest(*honest);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Judge(*stored, *honest).Action, TAction::Move) << honest->MoveText;
  }
}

// Moves after which the evaluation takes pieces off the board: the cell the
// mover's king stepped to ends empty when the mover itself is mated, and a
// king taken from a partner shows the partner's win, not its mate.
TEST(Judge, TakesMovesAfterWhichPiecesAreTakenOff) {
  struct Piece {
    TCoord at;
    TPieceCode code;
  };
  struct Case {
    const char* name;
    TGameParams params;
    std::vector<Piece> pieces;
    TPlayerState states[4];
    TColorNumber mover;
    TCoord from, to;
    int takenOff;        // the colour whose pieces the evaluation takes off
    TPlayerState shown;  // and the state the sent position shows for it
    const char* text;
  } cases[] = {
      {"the mover mated by its own king step",
       0,
       {{{0, 5, 6}, kcBrown}, {{0, 3, 5}, kcYellow + 2}, {{2, 1, 6}, kcBlack}, {{4, 5, 5}, kcYellow - 1},
        {{8, 3, 5}, kcYellow}},
       {psAbsent, psLeftCastlingOnly, psBothCastlings, psBothCastlings},
       cnBrown,
       {0, 5, 6},  // I:f3
       {0, 5, 5},  // I:f4
       ciBrown,
       psMated,
       "Kr I:f3 - I:f4"},
      {"a partner's king taken",
       gpCooperative,
       {{{3, 2, 0}, kcWhite}, {{5, 2, 0}, kcYellow}, {{7, 3, 2}, kcWhite + 1}, {{8, 4, 2}, kcYellow - 1}},
       {psLeftCastlingOnly, psAbsent, psRightCastlingOnly, psAbsent},
       cnWhite,
       {3, 2, 0},  // IV:c9
       {5, 2, 0},  // VI:c9
       ciYellow,
       psWinner,
       "x Kw IV:c9 - VI:c9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stored = StartPosition();
    stored->OptCooperative = (c.params & gpCooperative) != 0;
    stored->ClearPieces();
    for (const Piece& p : c.pieces) stored->SetPiece(p.at.Level, p.at.Col, p.at.Row, p.code);
    std::copy(std::begin(c.states), std::end(c.states), std::begin(stored->State));
    stored->Status = c.mover;
    stored->ComputeFreeze();

    const auto sent = Mover(*stored);
    ASSERT_TRUE(Play::PlayMove(*sent, c.from, c.to));
    ASSERT_EQ(sent->GetPiece(c.to.Level, c.to.Col, c.to.Row) == pcEmpty, c.takenOff == c.mover - cnWhite);
    ASSERT_EQ(sent->State[c.takenOff], c.shown);
    for (const Piece& p : c.pieces) {
      if (p.code / 7 == c.takenOff) {
        ASSERT_NE(sent->GetPiece(p.at.Level, p.at.Col, p.at.Row), p.code);
      }
    }

    const TJudgement j = JudgeSend(c.params, PositionOf(*stored), PositionOf(*sent));
    EXPECT_EQ(j.Action, TAction::Move);
    EXPECT_EQ(j.MoveText, c.text);
  }
}
