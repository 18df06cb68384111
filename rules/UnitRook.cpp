/*
 * Gives the rook's targets: the line slides from its cell.
 */
#include "UnitRook.h"

const TMoveCoord& TRook::GetMoves() {
  AddLineMoves(Level, Col, Row);
  return Moves;
}
