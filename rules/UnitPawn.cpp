#include "UnitPawn.h"

namespace {
struct TPawnRules {
  int32_t RowDir, LevelDir;
  int32_t HomeLevels[2];
  int32_t HomeRows[2];
  int32_t DoubleStepRow, PassantRow, PassantTargetRow;
  int Facing;  // the colour index whose en-passant record this pawn reads
  int32_t FirstLevel;  // the level on which a record carries the extra 9
};
// By colour index: white, black, yellow, brown.
constexpr TPawnRules Rules[4] = {
    {-1, 1, {0, 1}, {7, 8}, 7, 3, 2, ciBlack, 0},
    {1, 1, {0, 1}, {0, 1}, 1, 5, 6, ciWhite, 0},
    {-1, -1, {8, 7}, {7, 8}, 7, 3, 2, ciBrown, 7},
    {1, -1, {8, 7}, {0, 1}, 1, 5, 6, ciYellow, 7},
};
}  // namespace

void TPawn::AddStep(int32_t L, int32_t C, int32_t R) {
  if (Game.GetPiece(L, C, R) == pcEmpty) AddMove(L, C, R);
  if (L != 4 && R != 4) return;
  // Tried whether or not the middle-plane cell was empty: a Vexar there does
  // not stop the step.
  int32_t l = L, r = R;
  if (L != Level)
    l += Level < L ? 1 : -1;
  else
    r += Row < R ? 1 : -1;
  if (Game.GetPiece(l, C, r) == pcEmpty) AddMove(l, C, r);
}

void TPawn::AddCapture(int32_t L, int32_t C, int32_t R) {
  const TPieceCode t = Game.GetPiece(L, C, R);
  if (t != pcEmpty && !TGame::IsOfColor(Code / 7 + 2, t)) AddMove(L, C, R);
}

void TPawn::AddEnPassant() {
  const TPieceCode own = Game.GetPiece(Level, Col, Row);
  if (own != 6 && own != 13 && own != 20 && own != 27) return;
  const TPawnRules& p = Rules[own / 7];
  const int32_t record = Game.Pawn[p.Facing];
  if (record == -1) return;
  // A record made on the other home level of the pair names no column here.
  // A record from a reply may be any 32-bit value: reckoned without sign.
  const uint32_t column = static_cast<uint32_t>(record) - (Level == p.FirstLevel ? 9u : 0u);
  if (column > 8) return;
  const int32_t col = static_cast<int32_t>(column);
  // The middle column does not separate neighbours.
  const bool neighbour = col == Col - 1 || col == Col + 1 || (Col == 3 && col == 5) || (Col == 5 && col == 3);
  if (neighbour) AddMove(Level, col, p.PassantTargetRow);
}

const TMoveCoord& TPawn::GetMoves() {
  const TPawnRules& p = Rules[Code / 7];
  const int32_t dr = p.RowDir, dl = p.LevelDir;
  const bool onHomeLevel = Level == p.HomeLevels[0] || Level == p.HomeLevels[1];

  // Along the rows: double step, step, captures (lengthened over the middle
  // row, and over the middle column only together with it).
  if (onHomeLevel && Row == p.DoubleStepRow && Game.GetPiece(Level, Col, Row + dr) == pcEmpty)
    AddStep(Level, Col, Row + 2 * dr);
  if (InSpace(Row + dr)) AddStep(Level, Col, Row + dr);
  for (int32_t s = -1; s <= 1; s += 2) {
    if (!InSpace(Col + s) || !InSpace(Row + dr)) continue;
    AddCapture(Level, Col + s, Row + dr);
    if (Row + dr == 4) {
      AddCapture(Level, Col + s, Row + 2 * dr);
      if (Col + s == 4) AddCapture(Level, Col + 2 * s, Row + 2 * dr);
    }
  }

  // Through the levels: step, and captures lengthened only where level V and
  // the middle row are crossed together.
  if (InSpace(Level + dl)) AddStep(Level + dl, Col, Row);
  for (int32_t s = -1; s <= 1; s += 2) {
    if (!InSpace(Col + s) || !InSpace(Row + dr) || !InSpace(Level + dl)) continue;
    AddCapture(Level + dl, Col + s, Row + dr);
    if (Level + dl == 4 && Row + dr == 4) {
      AddCapture(Level + 2 * dl, Col + s, Row + 2 * dr);
      if (Col + s == 4) AddCapture(Level + 2 * dl, Col + 2 * s, Row + 2 * dr);
    }
  }

  if ((Level <= 1 || Level >= 7) && Row == p.PassantRow) AddEnPassant();

  // Double step through the levels: from the first home level on any row,
  // from the second only on a home row.
  const int32_t first = p.HomeLevels[0], second = p.HomeLevels[1];
  const bool onHomeRow = Row == p.HomeRows[0] || Row == p.HomeRows[1];
  if (Level == first && Game.GetPiece(first + dl, Col, Row) == pcEmpty)
    AddStep(first + 2 * dl, Col, Row);
  else if (Level == second && onHomeRow && Game.GetPiece(second + dl, Col, Row) == pcEmpty)
    AddStep(second + 2 * dl, Col, Row);
  return Moves;
}
