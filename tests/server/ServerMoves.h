// A player's program in a server game, for the tests: the polled position
// loaded as the poll leaves it, so that the next action is made on it through
// the same move operations as the board's, and sent as request 34.
#pragma once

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
