// Small helpers shared by the rules tests: cells as sets, boards from lists.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "UnitBishop.h"
#include "UnitGame.h"
#include "UnitKing.h"
#include "UnitKnight.h"
#include "UnitPawn.h"
#include "UnitQueen.h"
#include "UnitRook.h"
#include "UnitVexar.h"

namespace movetest {

using Cell = std::tuple<int, int, int>;  // level, column, row
using Cells = std::set<Cell>;

struct Placed {
  int level, col, row, code;
};

inline Cells ToSet(const TCoordList& list) {
  Cells s;
  for (const TCoord& c : list) s.insert({c.Level, c.Col, c.Row});
  return s;
}

// The raw targets of one piece, straight from its class.
inline Cells Targets(TGame& g, const TFigure& f) {
  switch (f.Code % 7) {
    case pkVexar: return ToSet(TVexar(g, f).GetMoves());
    case pkKing: return ToSet(TKing(g, f).GetMoves());
    case pkQueen: return ToSet(TQueen(g, f).GetMoves());
    case pkRook: return ToSet(TRook(g, f).GetMoves());
    case pkBishop: return ToSet(TBishop(g, f).GetMoves());
    case pkKnight: return ToSet(TKnight(g, f).GetMoves());
    default: return ToSet(TPawn(g, f).GetMoves());
  }
}

inline void Place(TGame& g, const std::vector<Placed>& pieces) {
  for (const Placed& p : pieces) g.SetPiece(p.level, p.col, p.row, p.code);
}

// Every value 0..8 but the middle one and those listed.
inline std::vector<int> AllBut(std::initializer_list<int> skip) {
  std::vector<int> v;
  for (int k = 0; k < 9; ++k)
    if (k != 4 && std::find(skip.begin(), skip.end(), k) == skip.end()) v.push_back(k);
  return v;
}

inline int CountColor(const TGame& g, TColorNumber color) {
  int n = 0;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) n += TGame::IsOfColor(color, g.GetPiece(l, c, r));
  return n;
}

inline std::string Show(const Cells& cells) {
  std::string s;
  for (const auto& [l, c, r] : cells) s += "(" + std::to_string(l) + "," + std::to_string(c) + "," + std::to_string(r) + ")";
  return s;
}

}  // namespace movetest
