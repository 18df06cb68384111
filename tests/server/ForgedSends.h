// Forged sends for the judge and for the server. Some need a position that a
// started game does not reach: each of those comes with its set-up and the
// one honest action that the set-up allows, which shows the set-up is live.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServerMoves.h"
#include "UnitGame.h"
#include "UnitPlay.h"

// White to move; the colours of Absent stay out.
inline std::unique_ptr<TGame> StartPosition(int Absent = -1) {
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
inline std::unique_ptr<TGame> Sparse(const std::function<void(TGame&)>& Extra) {
  auto g = StartPosition();
  g->State[ciYellow] = g->State[ciBrown] = psAbsent;
  g->ClearPieces();
  g->SetPiece(0, 5, 8, kcWhite);
  g->SetPiece(0, 5, 0, kcBlack);
  Extra(*g);
  g->ComputeFreeze();
  return g;
}

// The first cell marked as a target of the piece on From, in board order.
inline TCoord FirstTarget(const TGame& G, const TCoord& From) {
  const std::vector<TCoord> targets = TargetsOf(G, From);
  return targets.empty() ? TCoord{-1, -1, -1} : targets.front();
}

inline const TCoord KingHome{0, 5, 8}, RookCorner{0, 8, 8}, QueenSideCorner{0, 0, 8};

inline void Castling(TGame& g) {
  g.SetPiece(0, 8, 8, kcWhite + 2);
  g.SetPiece(0, 0, 8, kcWhite + 2);
}
inline void BlackDoubleStepBeside(TGame& g) {
  g.SetPiece(1, 3, 3, pcWhitePawn);
  g.SetPiece(1, 2, 3, pcBlackPawn);
}
inline void PawnBeforePromotion(TGame& g) { g.SetPiece(0, 2, 1, pcWhitePawn); }
inline void WhiteVexar(TGame& g) { g.SetPiece(2, 4, 2, 0); }

struct TForgery {
  std::string Name;
  std::function<void(TGame&)> SetUp;   // the stored position, on Sparse; null: as the game starts
  std::function<void(TGame&)> Forge;   // on the mover's program
  std::function<void(TGame&)> Honest;  // on the mover's program; null: none shown
};

// The forgeries on a game as it starts, with Mover (white or black) to move.
// The forger wins against, or sets the draw bit of, the colour facing it.
inline std::vector<TForgery> ForgeriesAtTheStart(int Mover) {
  static const char* const names[4] = {"white", "black", "yellow", "brown"};
  const int other = Mover ^ 1;
  const TColorNumber mover = cnWhite + Mover, next = cnWhite + (Mover + 1) % 4;
  const TPieceCode pawnCode = Mover * 7 + pkPawn;
  // Two of the mover's pawns on level I and the cells their steps reach.
  const int32_t home = Mover == ciWhite ? 7 : 1, ahead = Mover == ciWhite ? -1 : 1;
  const TCoord pawn{0, 3, home}, step{0, 3, home + ahead}, pawn2{0, 2, home}, step2{0, 2, home + ahead};
  return {
      {std::string(names[other]) + "'s pieces removed, " + names[Mover] + " the winner", nullptr,
       [=](TGame& g) {
         for (int l = 0; l < 9; ++l)
           for (int c = 0; c < 9; ++c)
             for (int r = 0; r < 9; ++r)
               if (TGame::IsOfColor(cnWhite + other, g.GetPiece(l, c, r))) g.SetPiece(l, c, r, pcEmpty);
         g.State[other] = psMated;
         g.State[Mover] = psWinner;
         g.Status = gsOver;
       },
       nullptr},
      {"a pawn five rows on", nullptr,
       [=](TGame& g) {
         g.SetPiece(pawn.Level, pawn.Col, pawn.Row, pcEmpty);
         g.SetPiece(pawn.Level, pawn.Col, home + 5 * ahead, pawnCode);
         g.Status = next;
       },
       nullptr},
      {"two pieces moved", nullptr,
       [=](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, pawn, step));
         g.Status = mover;
         ASSERT_TRUE(Play::PlayMove(g, pawn2, step2));
       },
       nullptr},
      {"the mover keeps the turn", nullptr,
       [=](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, pawn, step));
         g.Status = mover;
       },
       nullptr},
      {"another colour marked resigned", nullptr,
       [=](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, pawn, step));
         g.State[ciYellow] = psResigned;
       },
       nullptr},
      {std::string("a draw bit set for ") + names[other], nullptr,
       [=](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, pawn, step));
         g.Draw |= DrawBits[other];
       },
       nullptr},
  };
}

// The forgeries on set-ups; in each, white is to move.
inline std::vector<TForgery> ForgeriesOnSetUps() {
  const auto kingSteps = [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, KingHome, FirstTarget(g, KingHome))); };
  const auto promotes = [](TPieceKind Kind) {
    return [Kind](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {0, 2, 1}, {0, 2, 0}, Kind)); };
  };
  // A black rook on level IV attacks white's home row at column Col; the
  // forger castles as if it were not there.
  const auto blackRookOn = [](int32_t Col) {
    return [Col](TGame& g) { Castling(g), g.SetPiece(3, Col, 8, kcBlack + 2); };
  };
  const auto castlesUnseenBy = [](int32_t Col) {
    return [Col](TGame& g) {
      g.SetPiece(3, Col, 8, pcEmpty);
      ASSERT_TRUE(Play::PlayMove(g, KingHome, RookCorner));
      g.SetPiece(3, Col, 8, kcBlack + 2);
    };
  };
  const auto castlesQueenSide = [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, KingHome, QueenSideCorner)); };
  return {
      {"the turn to an absent colour", [](TGame& g) { g.SetPiece(0, 3, 7, pcWhitePawn); },
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
         g.Status = cnBrown;
       },
       [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6})); }},
      {"a Vexar moved with its counter at 0", [](TGame& g) { WhiteVexar(g), g.VexarMovesLeft[ciWhite] = 0; },
       [](TGame& g) {
         g.VexarMovesLeft[ciWhite] = 1;
         ASSERT_TRUE(Play::PlayMove(g, {2, 4, 2}, FirstTarget(g, {2, 4, 2})));
         g.VexarMovesLeft[ciWhite] = 0;
       },
       kingSteps},
      {"a promotion to a king", PawnBeforePromotion, promotes(pkKing), promotes(pkKnight)},
      {"a promotion to a black queen", PawnBeforePromotion,
       [](TGame& g) {
         ASSERT_TRUE(Play::PlayMove(g, {0, 2, 1}, {0, 2, 0}, pkQueen));
         g.SetPiece(0, 2, 0, kcBlack + 1);
       },
       promotes(pkQueen)},
      {"castling through an attacked cell", blackRookOn(6), castlesUnseenBy(6), castlesQueenSide},
      // The cell the king passes stays free: the king keeps a step among the
      // changed cells, and only the path's own test refuses the castling.
      {"castling onto an attacked cell", blackRookOn(7), castlesUnseenBy(7), castlesQueenSide},
      {"en passant without a record", BlackDoubleStepBeside,
       [](TGame& g) {
         g.Pawn[ciBlack] = 2;
         ASSERT_TRUE(Play::PlayMove(g, {1, 3, 3}, {1, 2, 2}));
       },
       [](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, {1, 3, 3}, {1, 3, 2})); }},
      {"a knight moved off a cell frozen by black",
       [](TGame& g) {
         g.SetPiece(2, 4, 3, 7);  // the black Vexar freezes the line of columns through it
         g.SetPiece(2, 1, 3, kcWhite + 4);
       },
       [](TGame& g) {
         ASSERT_TRUE(g.IsFrozenByBlack(2, 1, 3));
         g.ClearFreeze();
         ASSERT_TRUE(Play::PlayMove(g, {2, 1, 3}, FirstTarget(g, {2, 1, 3})));
       },
       kingSteps},
  };
}
