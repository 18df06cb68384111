// The base of the piece classes: one piece on its cell and the cells it can
// reach before any test of check. A piece object lives for one query, sits on
// the stack of the piece factory and reads pieces only through
// TGame::GetPiece, so the overlay of a legality test applies to it.
#pragma once

#include "UnitGame.h"

class TMove {
 public:
  // Takes the piece and its cell; Moves starts empty.
  TMove(TGame& Game, const TFigure& Fig) : Code(Fig.Code), Level(Fig.Level), Col(Fig.Col), Row(Fig.Row), Game(Game) {}
  virtual ~TMove() = default;
  TMove(const TMove&) = delete;
  TMove& operator=(const TMove&) = delete;

  // Appends the piece's targets, reckoned from its own cell, to Moves and
  // returns Moves. Called once per object.
  virtual const TMoveCoord& GetMoves() = 0;

  // Whether the cell is among the targets that GetMoves would list; called
  // instead of GetMoves, once per object. This lists them all; the sliding
  // pieces and the knight look only where the cell can be reached from.
  virtual bool Reaches(const TCoord& Target);
  // False when the piece Code on (L, C, R) can never list Target, whatever
  // stands between: a cheap test before Reaches. Vexar pieces and codes
  // outside 0..27 always may.
  static bool MayReach(TPieceCode Code, int32_t L, int32_t C, int32_t R, const TCoord& Target);

  TPieceCode Code;
  int32_t Level;
  int32_t Col;
  int32_t Row;
  TMoveCoord Moves;

 protected:
  // Offers one cell: appended unless the middle planes, a freeze flag or the
  // piece standing there forbid it.
  void AddMove(int32_t L, int32_t C, int32_t R) {
    if (MayEnter(L, C, R)) Moves.Add(L, C, R);
  }
  // The rules of AddMove without the append.
  bool MayEnter(int32_t L, int32_t C, int32_t R) const;
  // Reaches for a queen, rook or bishop: only the one ray that leads to the
  // cell is walked.
  bool SlideReaches(const TCoord& Target) const;
  // The six rays along columns, rows and levels.
  void AddLineMoves(int32_t L, int32_t C, int32_t R);
  // The four diagonal directions, each on the level and through the levels.
  void AddDiagonalMoves(int32_t L, int32_t C, int32_t R);
  // False when, in "Light against Dark", Target belongs to the partner of the
  // colour whose king is KingCode.
  bool IsNotAlly(int32_t KingCode, TPieceCode Target) const;

  // The king code of the piece's own colour.
  int32_t OwnKing() const { return Code / 7 * 7 + 1; }
  // The partner colour's king code: white with yellow, black with brown.
  static int32_t PartnerKing(int32_t KingCode) { return (KingCode + 14) % 28; }

  // A step of d from x that would end on a middle plane ends one further.
  static int32_t Landing(int32_t x, int32_t d) {
    const int32_t y = x + d;
    return y == 4 ? y + Sign(d) : y;
  }
  // The same for a step of two that also passes over a middle plane.
  static int32_t CrossingOrLanding(int32_t x, int32_t d) {
    const int32_t y = x + d;
    return (x + Sign(d) == 4 || y == 4) ? y + Sign(d) : y;
  }
  static int32_t Sign(int32_t d) { return (d > 0) - (d < 0); }
  static bool InSpace(int32_t v) { return static_cast<uint32_t>(v) <= 8; }

  TGame& Game;
};
