// The legality test, the evaluation and the castling marks as literal full
// scans: every cell visited in order and every opposing piece's targets
// generated for every candidate. Kept beside the rules' own, faster versions,
// which must leave exactly what these leave.
#pragma once

#include "UnitGame.h"

namespace reference {

bool FilterLegalMoves(TGame& g, const TFigCoord& Moves, bool Mark);
void EvaluatePlayers(TGame& g);
void AddCastlingMoves(TGame& g, int32_t Level, int32_t Col, int32_t Row);

}  // namespace reference
