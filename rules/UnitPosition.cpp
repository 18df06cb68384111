/*
 * Converts between the game object and the position record, routing every field but the levels
 * through one pairing template so that reading, comparing and writing name the same fields. The
 * levels go through the game's level encoder and decoder. Applying decodes the present levels on a
 * scratch game first, so a bad text throws before the real game changes.
 */
#include "UnitPosition.h"

#include <memory>

#include "UnitGame.h"

namespace {

// Calls Pair(record field, game field) for every field but the levels, so
// that reading, writing and comparing name the same fields.
template <typename Record, typename Game, typename F>
void PairFields(Record& P, Game& G, F Pair) {
  Pair(P.Status, G.Status);
  for (int c = ciWhite; c <= ciBrown; ++c) {
    Pair(P.State[c], G.State[c]);
    Pair(P.VexarMovesLeft[c], G.VexarMovesLeft[c]);
    Pair(P.Pawn[c], G.Pawn[c]);
  }
  Pair(P.Draw, G.Draw);
}

}  // namespace

TPositionRecord PositionOf(const TGame& G) {
  TPositionRecord p;
  PairFields(p, G, [](auto& To, const auto& From) { To = From; });
  for (int l = 0; l < 9; ++l) p.Level[l] = G.EncodeLevel(l);
  return p;
}

bool SameFields(const TGame& G, const TPositionRecord& P) {
  bool same = true;
  // Once a pair differs, the remaining pairs are not compared.
  PairFields(P, G, [&same](const auto& A, const auto& B) { same = same && A == B; });
  return same;
}

void CheckLevels(const TPositionRecord& P) {
  auto scratch = std::make_unique<TGame>();
  for (int l = 0; l < 9; ++l)
    if (P.HasLevel[l]) scratch->DecodeLevel(l, P.Level[l]);
}

void ApplyPosition(TGame& G, const TPositionRecord& P) {
  CheckLevels(P);
  PairFields(P, G, [](const auto& From, auto& To) { To = From; });
  for (int l = 0; l < 9; ++l)
    if (P.HasLevel[l]) G.DecodeLevel(l, P.Level[l]);
}
