/*
 * Gives the queen's targets: diagonal slides, then line slides.
 */
#include "UnitQueen.h"

const TMoveCoord& TQueen::GetMoves() {
  AddDiagonalMoves(Level, Col, Row);
  AddLineMoves(Level, Col, Row);
  return Moves;
}
