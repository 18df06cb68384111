// What the program does with a position that arrives from outside: the rules
// run on whatever codes, states and records it holds.
#pragma once

#include "UnitGame.h"

namespace fuzz {

// The freeze flags, the evaluation of every colour, and the selection and the
// after-move rules of a few pieces, as the move input would run them.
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
  for (int l = 0; l < 9; ++l) g.EncodeLevel(l);
}

}  // namespace fuzz
