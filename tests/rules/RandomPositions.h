// Seeded random positions for the tests that hold the rules against another
// account of them: pieces scattered over the cube, or a start position
// thinned out.
#pragma once

#include <cstdint>
#include <random>

#include "UnitGame.h"

namespace randompos {

inline int Pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }

// Middle-plane cells are where Vexar pieces stand.
inline bool OnMiddlePlane(int l, int c, int r) { return l == 4 || c == 4 || r == 4; }

// An empty cell on the middle planes or off them.
inline TCoord EmptyCell(const TGame& g, std::mt19937& rng, bool middle) {
  for (;;) {
    const int l = Pick(rng, 9), c = Pick(rng, 9), r = Pick(rng, 9);
    if (OnMiddlePlane(l, c, r) == middle && g.GetPiece(l, c, r) == pcEmpty) return TCoord{l, c, r};
  }
}

// The piece on an empty cell where its kind may stand.
inline void Put(TGame& g, std::mt19937& rng, TPieceCode code) {
  const TCoord at = EmptyCell(g, rng, TGame::IsVexar(code));
  g.SetPiece(at.Level, at.Col, at.Row, code);
}

// Count pieces of the colours in Colors (a bit per colour index), queens
// more often, as after promotions; kings too unless a game needs one each.
inline void Scatter(TGame& g, std::mt19937& rng, int count, unsigned Colors = 0xF, bool Kings = true) {
  for (int i = 0; i < count; ++i) {
    int ci = Pick(rng, 4);
    while (!(Colors >> ci & 1)) ci = Pick(rng, 4);
    int kind = Pick(rng, 10);
    while (!Kings && kind == pkKing) kind = Pick(rng, 10);
    Put(g, rng, ci * 7 + (kind >= 7 ? pkQueen : kind));
  }
}

// Takes off all but keep percent of the pieces other than kings; a third of
// those taken off come back elsewhere.
inline void ThinOut(TGame& g, std::mt19937& rng, int keep) {
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = g.GetPiece(l, c, r);
        if (p == pcEmpty || p % 7 == pkKing || Pick(rng, 100) < keep) continue;
        g.SetPiece(l, c, r, pcEmpty);
        if (Pick(rng, 3) == 0) Put(g, rng, p);
      }
}

}  // namespace randompos
