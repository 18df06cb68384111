#include "UnitPosition.h"

#include <memory>

#include "UnitGame.h"

TPositionRecord PositionOf(const TGame& G) {
  TPositionRecord p;
  p.Status = G.Status;
  for (int c = ciWhite; c <= ciBrown; ++c) {
    p.State[c] = G.State[c];
    p.VexarMovesLeft[c] = G.VexarMovesLeft[c];
    p.Pawn[c] = G.Pawn[c];
  }
  p.Draw = G.Draw;
  for (int l = 0; l < 9; ++l) p.Level[l] = G.EncodeLevel(l);
  return p;
}

void CheckLevels(const TPositionRecord& P) {
  auto scratch = std::make_unique<TGame>();
  for (int l = 0; l < 9; ++l)
    if (P.HasLevel[l]) scratch->DecodeLevel(l, P.Level[l]);
}

void ApplyPosition(TGame& G, const TPositionRecord& P) {
  CheckLevels(P);
  G.Status = P.Status;
  for (int c = ciWhite; c <= ciBrown; ++c) {
    G.State[c] = P.State[c];
    G.VexarMovesLeft[c] = P.VexarMovesLeft[c];
    G.Pawn[c] = P.Pawn[c];
  }
  G.Draw = P.Draw;
  for (int l = 0; l < 9; ++l)
    if (P.HasLevel[l]) G.DecodeLevel(l, P.Level[l]);
}
