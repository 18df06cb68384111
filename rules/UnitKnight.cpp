#include "UnitKnight.h"

#include <cstdlib>

namespace {
// Level, column and row step of each jump, in the order they are tried.
constexpr int32_t Jumps[24][3] = {
    {0, -2, -1}, {0, -1, -2}, {0, 1, -2},  {0, 2, -1},  {0, 2, 1},   {0, 1, 2},  {0, -1, 2}, {0, -2, 1},
    {1, -2, 0},  {1, 2, 0},   {1, 0, -2},  {1, 0, 2},   {2, -1, 0},  {2, 1, 0},  {2, 0, -1}, {2, 0, 1},
    {-1, -2, 0}, {-1, 2, 0},  {-1, 0, 2},  {-1, 0, -2}, {-2, 1, 0},  {-2, -1, 0}, {-2, 0, -1}, {-2, 0, 1},
};
}  // namespace

bool TKnight::CheckVexar(int32_t L, int32_t C, int32_t R) const { return TGame::IsVexar(Game.GetPiece(L, C, R)); }

const TMoveCoord& TKnight::GetMoves() {
  for (const auto& j : Jumps) {
    const int32_t l = Level + j[0], c = Col + j[1], r = Row + j[2];
    if (!InSpace(l) || !InSpace(c) || !InSpace(r)) continue;
    if (CheckVexar(l, c, r)) {
      AddMove(l, c, r);
      continue;
    }
    // A step of two is lengthened also when it crosses a middle plane, except
    // the column or row step that goes with a level step of one.
    const bool crossing = std::abs(j[0]) != 1;
    auto lengthen = [crossing](int32_t x, int32_t d) {
      return std::abs(d) == 2 && crossing ? CrossingOrLanding(x, d) : Landing(x, d);
    };
    AddMove(lengthen(Level, j[0]), lengthen(Col, j[1]), lengthen(Row, j[2]));
  }
  return Moves;
}
