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

TCoord TKnight::Lengthened(const int32_t* Jump) const {
  // A step of two is lengthened also when it crosses a middle plane, except
  // the column or row step that goes with a level step of one.
  const bool crossing = std::abs(Jump[0]) != 1;
  auto lengthen = [crossing](int32_t x, int32_t d) {
    return std::abs(d) == 2 && crossing ? CrossingOrLanding(x, d) : Landing(x, d);
  };
  return TCoord{lengthen(Level, Jump[0]), lengthen(Col, Jump[1]), lengthen(Row, Jump[2])};
}

const TMoveCoord& TKnight::GetMoves() {
  for (const auto& j : Jumps) {
    const int32_t l = Level + j[0], c = Col + j[1], r = Row + j[2];
    if (!InSpace(l) || !InSpace(c) || !InSpace(r)) continue;
    if (CheckVexar(l, c, r)) {
      AddMove(l, c, r);
      continue;
    }
    const TCoord to = Lengthened(j);
    AddMove(to.Level, to.Col, to.Row);
  }
  return Moves;
}

bool TKnight::Reaches(const TCoord& Target) {
  for (const auto& j : Jumps) {
    const TCoord plain{Level + j[0], Col + j[1], Row + j[2]};
    if (!InSpace(plain.Level) || !InSpace(plain.Col) || !InSpace(plain.Row)) continue;
    const TCoord longer = Lengthened(j);
    if (!(plain == Target) && !(longer == Target)) continue;
    const TCoord to = CheckVexar(plain.Level, plain.Col, plain.Row) ? plain : longer;
    // Every jump that lands there offers the same cell to the same rules.
    if (to == Target) return MayEnter(Target.Level, Target.Col, Target.Row);
  }
  return false;
}
