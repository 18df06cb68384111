/*
 * Lists the king's targets: the ring on its own level, then the cell straight up or down and that
 * level's ring, with steps onto plane 4 carried one further; AddKingMove filters each cell.
 */
#include "UnitKing.h"

const TMoveCoord& TKing::GetMoves() {
  AddRing(Level);
  if (Level < 8) {
    // From level 3 the step up lands on level 5.
    const int32_t up = Landing(Level, 1);
    AddKingMove(up, Col, Row);
    AddRing(up);
  }
  if (Level > 0) {
    const int32_t down = Landing(Level, -1);
    AddKingMove(down, Col, Row);
    AddRing(down);
  }
  return Moves;
}

void TKing::AddRing(int32_t l) {
  static constexpr int32_t Steps[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, 1}, {1, 1}};
  for (const auto& s : Steps)
    if (InSpace(Col + s[0]) && InSpace(Row + s[1])) AddKingMove(l, Landing(Col, s[0]), Landing(Row, s[1]));
}

void TKing::AddKingMove(int32_t L, int32_t C, int32_t R) {
  const TPieceCode t = Game.GetPiece(L, C, R);
  if (t != pcEmpty) {
    const int32_t own = OwnKing();
    // Refuses own pieces other than the king; the own Vexar is refused below.
    if (t >= own + 1 && t <= own + 5) return;
    if (Game.OptCooperative) {
      const int32_t partner = PartnerKing(own);
      if (t >= partner + 1 && t <= partner + 5) return;
    }
    if (TGame::IsVexar(t)) return;
  }
  Moves.Add(L, C, R);
}
