#include "UnitMove.h"

#include <algorithm>
#include <cstdlib>

bool TMove::MayEnter(int32_t L, int32_t C, int32_t R) const {
  const TPieceCode t = Game.GetPiece(L, C, R);
  // Only a Vexar stops on an empty middle-plane cell; others enter one only to
  // take a Vexar.
  if ((L == 4 || C == 4 || R == 4) && !TGame::IsVexar(Code) && !TGame::IsVexar(t)) return false;
  // The flags are judged against the piece being moved or tried, not this one.
  if (!Game.OptFreeze)
    for (int ci = 0; ci < 4; ++ci)
      if (Game.IsFrozenBy(ci, L, C, R) && !TGame::IsOfColor(ci + 2, Game.Fig.Code)) return false;
  if (t != pcEmpty) {
    if (TGame::IsOfColor(Code / 7 + 2, t)) return false;
    if (!IsNotAlly(OwnKing(), t)) return false;
  }
  return true;
}

namespace {
// The sliding directions that lead from a cell to another: a line moves along
// one axis, a diagonal along column and row alike and along the level by as
// much or not at all.
bool OnLine(int32_t dl, int32_t dc, int32_t dr) { return (dl != 0) + (dc != 0) + (dr != 0) == 1; }
bool OnDiagonal(int32_t dl, int32_t dc, int32_t dr) {
  return dc != 0 && std::abs(dc) == std::abs(dr) && (dl == 0 || std::abs(dl) == std::abs(dc));
}
}  // namespace

bool TMove::MayReach(TPieceCode Code, int32_t L, int32_t C, int32_t R, const TCoord& Target) {
  if (static_cast<uint32_t>(Code) > 27) return true;
  if (!TGame::OnBoard(Target.Level, Target.Col, Target.Row)) return false;
  const int32_t dl = Target.Level - L, dc = Target.Col - C, dr = Target.Row - R;
  const int32_t far = std::max({std::abs(dl), std::abs(dc), std::abs(dr)});
  switch (Code % 7) {
    case pkQueen: return OnLine(dl, dc, dr) || OnDiagonal(dl, dc, dr);
    case pkRook: return OnLine(dl, dc, dr);
    case pkBishop: return OnDiagonal(dl, dc, dr);
    // A step of one lengthened over a middle plane covers two cells, a step of
    // two three; a pawn's steps and captures reach two cells at most.
    case pkKing: return far != 0 && far <= 2;
    case pkKnight: return far != 0 && far <= 3;
    // A pawn never moves back along the rows or the levels of its colour:
    // white and yellow go to row 0, black and brown to row 8; white and black
    // up the levels, yellow and brown down.
    case pkPawn: {
      const int ci = Code / 7;
      const int32_t rowDir = ci == ciWhite || ci == ciYellow ? -1 : 1;
      const int32_t levelDir = ci <= ciBlack ? 1 : -1;
      return far != 0 && far <= 2 && dr * rowDir >= 0 && dl * levelDir >= 0;
    }
    default: return true;
  }
}

bool TMove::Reaches(const TCoord& Target) {
  return TGame::OnBoard(Target.Level, Target.Col, Target.Row) && GetMoves().Contains(Target);
}

bool TMove::SlideReaches(const TCoord& Target) const {
  if (!MayReach(Code, Level, Col, Row, Target)) return false;
  // The ray ends at its first occupied cell; empty cells that AddMove refuses
  // (middle planes, frozen cells) do not end it.
  const int32_t dl = Target.Level - Level, dc = Target.Col - Col, dr = Target.Row - Row;
  const int32_t far = std::max({std::abs(dl), std::abs(dc), std::abs(dr)});
  const int32_t sl = Sign(dl), sc = Sign(dc), sr = Sign(dr);
  for (int32_t k = 1; k < far; ++k)
    if (Game.GetPiece(Level + k * sl, Col + k * sc, Row + k * sr) != pcEmpty) return false;
  return MayEnter(Target.Level, Target.Col, Target.Row);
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
