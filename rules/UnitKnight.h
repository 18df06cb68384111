#pragma once

#include "UnitMove.h"

// Targets: 24 jumps, stepping over the middle planes; a Vexar standing where
// a jump lands before it is lengthened is taken there.
class TKnight final : public TMove {
 public:
  using TMove::TMove;
  const TMoveCoord& GetMoves() override;
  bool Reaches(const TCoord& Target) override;

 private:
  bool CheckVexar(int32_t L, int32_t C, int32_t R) const;
  // Where the jump (level, column and row step) lands when it is lengthened.
  TCoord Lengthened(const int32_t* Jump) const;
};
