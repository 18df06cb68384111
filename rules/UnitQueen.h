#pragma once

#include "UnitMove.h"

// Targets: the diagonals, then the lines.
class TQueen final : public TMove {
 public:
  using TMove::TMove;
  const TMoveCoord& GetMoves() override;
  bool Reaches(const TCoord& Target) override { return SlideReaches(Target); }
};
