#pragma once

#include "UnitMove.h"

// Targets: every empty cell of the three middle planes, at any distance.
class TVexar final : public TMove {
 public:
  using TMove::TMove;
  const TMoveCoord& GetMoves() override;
};
