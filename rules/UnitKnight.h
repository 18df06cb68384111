#pragma once

#include "UnitMove.h"

// Targets: 24 jumps, stepping over the middle planes; a Vexar standing where
// a jump lands before it is lengthened is taken there.
class TKnight final : public TMove {
 public:
  using TMove::TMove;
  const TMoveCoord& GetMoves() override;

 private:
  bool CheckVexar(int32_t L, int32_t C, int32_t R) const;
};
