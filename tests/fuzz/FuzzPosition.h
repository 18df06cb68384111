// What the program does with a position that arrives from outside: the rules
// run on whatever codes, states and records it holds.
#pragma once

#include "UnitGame.h"
#include "UnitPlay.h"

namespace fuzz {

// The freeze flags, the evaluation of every colour, the selection and the
// after-move rules of a few pieces, and one move made and judged.
inline void RunRules(TGame& g) {
  g.ComputeFreeze();
  g.EvaluatePlayers();
  TFigCoord moves;
  int selected = 0;
  for (int l = 0; l < 9 && selected < 6; ++l)
    for (int c = 0; c < 9 && selected < 6; ++c)
      for (int r = 0; r < 9 && selected < 6; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (p == pcEmpty) continue;
        ++selected;
        g.ClearMarks();
        g.Fig = TFigure{p, l, c, r};
        g.ActiveColor = p >= 0 && p <= 27 ? p / 7 + 2 : g.Status;
        g.GetPieceMoves(g.Fig, moves);
        g.FilterLegalMoves(moves, true);
        g.AddCastlingMoves(l, c, r);
        if (moves.Empty()) continue;
        const TCoord t = moves[0];
        g.UpdateEnPassant(t.Row, true);
        g.CheckPromotion(t.Level, t.Col, t.Row);
        g.UpdateCastlingRights();
        g.UpdateEnPassant(t.Row, false);
      }
  // One move of the colour to move, as the players make them: the first
  // piece with a legal target moves to the first of them.
  g.ClearMarks();
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (p < 0 || p > 27 || p / 7 + cnWhite != g.Status) continue;
        g.ActiveColor = g.Status;
        if (Play::SelectPiece(g, l, c, r) != Play::TSelection::Selected) continue;
        for (int L = 0; L < 9; ++L)
          for (int C = 0; C < 9; ++C)
            for (int R = 0; R < 9; ++R)
              if (g.GetMark(L, C, R) == cmTarget) {
                Play::MakeMove(g, L, C, R, pkQueen);
                Play::AfterMove(g, true);
                for (int k = 0; k < 9; ++k) g.EncodeLevel(k);
                return;
              }
      }
  for (int l = 0; l < 9; ++l) g.EncodeLevel(l);
}

}  // namespace fuzz
