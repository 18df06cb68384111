/*
 * Re-implements the legality test, the player evaluation and the castling marks by brute force
 * over all 729 cells, so that TGame's own versions can be compared with them. OpposingTargetWhere
 * underlies all three: it generates the targets of every non-Vexar piece not of ActiveColor and
 * stops at the first target that Hit accepts. FilterLegalMoves switches on the game's Testing
 * overlay for each candidate, so these scans see the position after the move. EvaluatePlayers sets
 * ActiveColor, Check and Fig as it goes and leaves them changed, and the comparison requires the
 * same leftovers.
 */
#include "ReferenceRules.h"

namespace reference {
namespace {

// Every piece that is not of ActiveColor, Vexar pieces aside, in scan order:
// whether one of its targets satisfies Hit.
template <typename Pred>
bool OpposingTargetWhere(TGame& g, Pred Hit) {
  TFigCoord targets;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (p == pcEmpty || TGame::IsVexar(p) || TGame::IsOfColor(g.ActiveColor, p)) continue;
        g.GetPieceMoves(TFigure{p, l, c, r}, targets);
        for (const TCoord& t : targets)
          if (Hit(t)) return true;
      }
  return false;
}

// Only the four king codes 1, 8, 15 and 22 give a colour index (code / 7, so 0 to 3); every other
// code gives -1.
int KingIndex(int32_t KingCode) {
  return (KingCode == 1 || KingCode == 8 || KingCode == 15 || KingCode == 22) ? KingCode / 7 : -1;
}

// Only the flags of the other three colours count; a flag of the king's own colour on its cell
// does not freeze it.
bool IsKingFrozen(const TGame& g, int32_t KingCode, const TCoord& KingCell) {
  const int ci = KingIndex(KingCode);
  if (ci < 0) return false;
  for (int other = 0; other < 4; ++other)
    if (other != ci && g.IsFrozenBy(other, KingCell.Level, KingCell.Col, KingCell.Row)) return true;
  return false;
}

TPlayerState EvaluatePlayer(TGame& g, TPlayerState PlayerState, int32_t KingCode) {
  const int ci = KingCode / 7;
  // Colour numbers run two above colour indices: index 0 is colour 2.
  const TColorNumber color = ci + 2;
  TCoord k{-1, -1, -1};
  g.FindPiece(KingCode, k);
  // FindPiece leaves k at -1 when the king is gone, so that colour loses its pieces and is mated
  // without a scan.
  if (k.Level < 0) {
    g.RemovePlayerPieces(KingCode);
    return psMated;
  }
  bool inCheck = false;
  bool noMove = true;
  TFigCoord targets;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (p == pcEmpty) continue;
        if (!TGame::IsVexar(p) && !TGame::IsOfColor(color, p)) {
          g.GetPieceMoves(TFigure{p, l, c, r}, targets);
          if (targets.Contains(k)) inCheck = true;
        }
        // The search for a legal move stops once one piece has one, but the check scan still runs
        // to the last cell; Fig is left on the last piece tried.
        if (noMove && TGame::IsOfColor(color, p)) {
          g.Fig = TFigure{p, l, c, r};
          g.GetPieceMoves(g.Fig, targets);
          if (FilterLegalMoves(g, targets, false)) noMove = false;
        }
      }
  // In check with a move and a free king the state is kept and Check stays set; a frozen king
  // keeps Check but is mated; without a move Check stays false.
  if (inCheck) {
    if (!noMove) {
      g.Check[ci] = true;
      if (!IsKingFrozen(g, KingCode, k)) return PlayerState;
    }
    g.RemovePlayerPieces(KingCode);
    return psMated;
  }
  if (noMove) {
    g.RemovePlayerPieces(KingCode);
    return psStalemated;
  }
  return PlayerState;
}

// Left side: rook on column 0, columns 1 to 3 must be unreached (d = t.Col - 0). Right side: rook
// on column 8, d = 8 - t.Col in 1..2, so columns 7 and 6.
void CheckCastlingPath(TGame& g, int32_t Level, int32_t RookCol, int32_t Row, bool Left) {
  const bool reached = OpposingTargetWhere(g, [&](const TCoord& t) {
    if (t.Level != Level || t.Row != Row) return false;
    const int32_t d = Left ? t.Col - RookCol : RookCol - t.Col;
    return d >= 1 && d <= (Left ? 3 : 2);
  });
  if (!reached) g.SetMark(Level, RookCol, Row, cmTarget);
}

}  // namespace

bool FilterLegalMoves(TGame& g, const TFigCoord& Moves, bool Mark) {
  const int32_t king = TGame::KingOf(g.ActiveColor);
  bool result = false;
  for (const TCoord& t : Moves) {
    g.Testing = true;
    g.TestTarget = t;
    // If the king is not found, k stays at t, so the candidate is judged by whether t itself is
    // reached.
    TCoord k = t;
    g.FindPiece(king, k);
    const bool legal = !OpposingTargetWhere(g, [&](const TCoord& c) { return c == k; });
    // The overlay is switched off for every candidate, so marking and the caller both see the real
    // board.
    g.Testing = false;
    if (legal) {
      if (Mark) g.SetMark(t.Level, t.Col, t.Row, cmTarget);
      result = true;
    }
  }
  return result;
}

void EvaluatePlayers(TGame& g) {
  for (int ci = 0; ci < 4; ++ci) {
    // States outside this range (mated, resigned, absent and so on) are skipped with their Check
    // flag untouched.
    if (g.State[ci] < psBothCastlings || g.State[ci] > psNoCastling) continue;
    g.ActiveColor = ci + 2;
    g.Check[ci] = false;
    // King code is ci * 7 + 1, e.g. black, index 1, gives 8. Colours are judged in index order and
    // pieces are removed at once, so a later colour sees the earlier removals.
    g.State[ci] = EvaluatePlayer(g, g.State[ci], ci * 7 + 1);
  }
}

void AddCastlingMoves(TGame& g, int32_t Level, int32_t Col, int32_t Row) {
  // Per colour index: white level 0 row 8, black level 0 row 0, yellow level 8 row 8, brown level
  // 8 row 0.
  static constexpr int32_t HomeLevel[4] = {0, 0, 8, 8};
  static constexpr int32_t BackRow[4] = {8, 0, 8, 0};
  const int ci = KingIndex(g.GetPiece(Level, Col, Row));
  if (ci < 0 || Level != HomeLevel[ci] || g.State[ci] == psNoCastling || g.Check[ci]) return;
  const int32_t row = BackRow[ci];
  const TPieceCode rook = ci * 7 + pkRook;
  auto empty = [&](int32_t c) { return g.GetPiece(Level, c, row) == pcEmpty; };
  if (g.State[ci] != psRightCastlingOnly && g.GetPiece(Level, 0, row) == rook && empty(1) && empty(2) && empty(3))
    CheckCastlingPath(g, Level, 0, row, true);
  if (g.State[ci] != psLeftCastlingOnly && g.GetPiece(Level, 8, row) == rook && empty(6) && empty(7))
    CheckCastlingPath(g, Level, 8, row, false);
}

}  // namespace reference
