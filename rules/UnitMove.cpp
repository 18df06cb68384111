#include "UnitMove.h"

void TMove::AddMove(int32_t L, int32_t C, int32_t R) {
  const TPieceCode t = Game.GetPiece(L, C, R);
  // Only a Vexar stops on an empty middle-plane cell; others enter one only to
  // take a Vexar.
  if ((L == 4 || C == 4 || R == 4) && !TGame::IsVexar(Code) && !TGame::IsVexar(t)) return;
  // The flags are judged against the piece being moved or tried, not this one.
  if (!Game.OptFreeze)
    for (int ci = 0; ci < 4; ++ci)
      if (Game.IsFrozenBy(ci, L, C, R) && !TGame::IsOfColor(ci + 2, Game.Fig.Code)) return;
  if (t != pcEmpty) {
    if (TGame::IsOfColor(Code / 7 + 2, t)) return;
    if (!IsNotAlly(OwnKing(), t)) return;
  }
  Moves.Add(L, C, R);
}

bool TMove::IsNotAlly(int32_t KingCode, TPieceCode Target) const {
  if (!Game.OptCooperative) return true;
  const int32_t partner = PartnerKing(KingCode);
  return !(Target >= partner - 1 && Target <= partner + 5);
}

void TMove::AddLineMoves(int32_t L, int32_t C, int32_t R) {
  // Column up, column down, row up, row down, level up, level down.
  static constexpr int32_t Rays[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  for (const auto& d : Rays) {
    int32_t l = L + d[0], c = C + d[1], r = R + d[2];
    while (InSpace(l) && InSpace(c) && InSpace(r)) {
      const bool occupied = Game.GetPiece(l, c, r) != pcEmpty;
      AddMove(l, c, r);
      if (occupied) break;
      l += d[0];
      c += d[1];
      r += d[2];
    }
  }
}

void TMove::AddDiagonalMoves(int32_t L, int32_t C, int32_t R) {
  static constexpr int32_t Dirs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& d : Dirs) {
    // The ray on the level, the rising and the falling space diagonal advance
    // together, each ending at its own first occupied cell.
    bool open[3] = {true, true, true};
    for (int32_t k = 1;; ++k) {
      const int32_t c = C + k * d[0], r = R + k * d[1];
      if (!InSpace(c) || !InSpace(r)) break;
      const int32_t levels[3] = {L, L + k, L - k};
      for (int i = 0; i < 3; ++i) {
        if (!open[i] || !InSpace(levels[i])) continue;
        const bool occupied = Game.GetPiece(levels[i], c, r) != pcEmpty;
        AddMove(levels[i], c, r);
        if (occupied) open[i] = false;
      }
    }
  }
}
