#pragma once

#include "UnitMove.h"

// Targets: the 3x3x3 block around the king, every step across a middle plane
// made one longer. Castling is added by the game object.
class TKing final : public TMove {
 public:
  using TMove::TMove;
  const TMoveCoord& GetMoves() override;

 private:
  // The eight neighbours of the king's column and row on level l.
  void AddRing(int32_t l);
  // The king's own append: no middle-plane or freeze rule, never a Vexar, and
  // in "Light against Dark" the partner's king may be taken.
  void AddKingMove(int32_t L, int32_t C, int32_t R);
};
