// A player's program in a server game, for the tests: the polled position
// loaded as the poll leaves it, so that the next action is made on it through
// the same move operations as the board's, and sent as request 34.
#pragma once

#include <memory>
#include <vector>

#include "UnitGame.h"
#include "UnitPlay.h"
#include "UnitPosition.h"
#include "UnitRequests.h"

inline void LoadPolled(TGame& G, int32_t GameId, const TServerPosition& P, int32_t Param, TColorNumber FirstMove) {
  G.Mode = gmServer;
  G.GameId = GameId;
  G.FirstMove = FirstMove;
  G.OptShowVexarMoves = (Param & gpShowVexarMoves) != 0;
  G.OptFreeze = (Param & gpFreeze) != 0;
  G.OptCooperative = (Param & gpCooperative) != 0;
  ApplyPosition(G, P);
  Play::AfterMove(G, false);
}

// The resignation of the colour to move, judged and with the turn passed.
inline void ResignAndPass(TGame& G) {
  Play::Resign(G);
  Play::AfterMove(G, true);
}

// The cells marked as targets when the player to move selects the piece on
// From, in board order, as the board offers them; none when the piece cannot
// be selected. G itself is left as it was.
inline std::vector<TCoord> TargetsOf(const TGame& G, TCoord From) {
  std::vector<TCoord> targets;
  auto t = std::make_unique<TGame>();
  Play::CopyGame(G, *t);
  t->ActiveColor = G.Status;
  t->ClearMarks();
  if (Play::SelectPiece(*t, From.Level, From.Col, From.Row) != Play::TSelection::Selected) return targets;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (t->GetMark(l, c, r) == cmTarget) targets.push_back({l, c, r});
  return targets;
}
