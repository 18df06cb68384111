#include "UnitVexar.h"

const TMoveCoord& TVexar::GetMoves() {
  auto offer = [this](int32_t l, int32_t c, int32_t r) {
    if (Game.GetPiece(l, c, r) == pcEmpty) AddMove(l, c, r);
  };
  for (int32_t l = 0; l < 9; ++l) {
    if (l == 4) continue;
    for (int32_t k = 0; k < 9; ++k) offer(l, k, 4);  // the middle row
    for (int32_t k = 0; k < 9; ++k)
      if (k != 4) offer(l, 4, k);  // the middle column; its centre was offered with the row
  }
  for (int32_t c = 0; c < 9; ++c)
    for (int32_t r = 0; r < 9; ++r) offer(4, c, r);
  return Moves;
}
