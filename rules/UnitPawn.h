#pragma once

#include "UnitMove.h"

// Targets: steps, double steps and diagonal captures along the rows of the
// level and through the levels, the middle planes stepped over, and the
// capture en passant along the rows.
class TPawn final : public TMove {
 public:
  using TMove::TMove;
  const TMoveCoord& GetMoves() override;

 private:
  // A move without capture; over a middle plane the step goes one further.
  void AddStep(int32_t L, int32_t C, int32_t R);
  // A capture: offered only when a piece of another colour stands there.
  void AddCapture(int32_t L, int32_t C, int32_t R);
  void AddEnPassant();
};
