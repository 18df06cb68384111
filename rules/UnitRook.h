/*
 * Declares the rook piece: line targets and reach tested by sliding.
 */
#pragma once

#include "UnitMove.h"

// Targets: the lines.
class TRook final : public TMove {
 public:
  using TMove::TMove;
  const TMoveCoord& GetMoves() override;
  bool Reaches(const TCoord& Target) override { return SlideReaches(Target); }
};
