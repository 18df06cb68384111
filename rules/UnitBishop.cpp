/*
 * Fills Moves with the diagonal moves from the piece's cell.
 */
#include "UnitBishop.h"

const TMoveCoord& TBishop::GetMoves() {
  AddDiagonalMoves(Level, Col, Row);
  return Moves;
}
