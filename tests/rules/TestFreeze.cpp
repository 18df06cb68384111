/*
 * Checks ComputeFreeze on small positions. Each table case places a few pieces, computes the
 * freeze and compares the cells flagged for one colour index with the expected set, while every
 * other colour must flag nothing. Two further tests cover two colours' flags on one cell with a
 * recomputation after a Vexar leaves, and ClearFreeze keeping middle-plane flags.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "UnitGame.h"

namespace {

using Cell = std::tuple<int, int, int>;
// One piece: cell as level, column, row, then its code; Vexar codes are 0, 7, 14 and 21.
struct Piece {
  int level, col, row, code;
};

// The cells that carry the flag of the given colour index.
std::set<Cell> FrozenBy(const TGame& g, int colorIndex) {
  std::set<Cell> cells;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (g.IsFrozenBy(colorIndex, l, c, r)) cells.insert({l, c, r});
  return cells;
}

// A set makes the expectation independent of the order the cells are written in.
std::set<Cell> Line(std::vector<Cell> cells) { return {cells.begin(), cells.end()}; }

// colorIndex is the flag index compared with expected, the full set of cells that flag must be on.
struct FreezeCase {
  const char* name;
  std::vector<Piece> pieces;
  bool cooperative;
  int colorIndex;
  std::set<Cell> expected;
};

}  // namespace

TEST(Freeze, Examples) {
  const FreezeCase cases[] = {
      {"Vexar on III:e7 freezes its row",
       {{2, 4, 2, 0}},
       false,
       ciWhite,
       Line({{2, 0, 2}, {2, 1, 2}, {2, 2, 2}, {2, 3, 2}, {2, 5, 2}, {2, 6, 2}, {2, 7, 2}, {2, 8, 2}})},
      {"own pieces stay free, enemy pieces freeze",
       {{2, 4, 2, 0}, {2, 1, 2, 6}, {2, 2, 2, 13}},
       false,
       ciWhite,
       Line({{2, 0, 2}, {2, 2, 2}, {2, 3, 2}, {2, 5, 2}, {2, 6, 2}, {2, 7, 2}, {2, 8, 2}})},
      {"Vexar on V:c9: the vertical outside the home blocks",
       {{4, 2, 0, 7}},
       false,
       ciBlack,
       Line({{2, 2, 0}, {3, 2, 0}, {5, 2, 0}, {6, 2, 0}})},
      {"Vexar on V:c7: the whole vertical",
       {{4, 2, 2, 14}},
       false,
       ciYellow,
       Line({{0, 2, 2}, {1, 2, 2}, {2, 2, 2}, {3, 2, 2}, {5, 2, 2}, {6, 2, 2}, {7, 2, 2}, {8, 2, 2}})},
      {"Vexar on two middle planes freezes nothing", {{0, 4, 4, 21}}, false, ciBrown, {}},
      {"Vexar on column e of row 5 freezes nothing", {{2, 4, 4, 0}}, false, ciWhite, {}},
      {"a Vexar of column a: its column within the level",
       {{3, 0, 4, 0}},
       false,
       ciWhite,
       Line({{3, 0, 0}, {3, 0, 1}, {3, 0, 2}, {3, 0, 3}, {3, 0, 5}, {3, 0, 6}, {3, 0, 7}, {3, 0, 8}})},
      {"home block of level I: nothing on rows 9, 8, 2, 1",
       {{0, 4, 1, 0}},
       false,
       ciWhite,
       {}},
      {"Light against Dark spares the partner",
       {{2, 4, 2, 0}, {2, 0, 2, 16}, {2, 1, 2, 8}, {2, 2, 2, 23}},
       true,
       ciWhite,
       Line({{2, 1, 2}, {2, 2, 2}, {2, 3, 2}, {2, 5, 2}, {2, 6, 2}, {2, 7, 2}, {2, 8, 2}})},
      {"without the option the partner's cell freezes too",
       {{2, 4, 2, 0}, {2, 0, 2, 16}},
       false,
       ciWhite,
       Line({{2, 0, 2}, {2, 1, 2}, {2, 2, 2}, {2, 3, 2}, {2, 5, 2}, {2, 6, 2}, {2, 7, 2}, {2, 8, 2}})},
  };
  for (const FreezeCase& c : cases) {
    // A fresh game per case, so no flag of an earlier case carries over.
    TGame g;
    g.OptCooperative = c.cooperative;
    for (const Piece& p : c.pieces) g.SetPiece(p.level, p.col, p.row, p.code);
    // Computed once all pieces stand, since own and enemy pieces on the line change the result.
    g.ComputeFreeze();
    EXPECT_EQ(FrozenBy(g, c.colorIndex), c.expected) << c.name;
    // Only the Vexar's own colour may flag cells; in the partner case the partner's pieces flag
    // nothing either.
    for (int other = 0; other < 4; ++other) {
      if (other == c.colorIndex) continue;
      EXPECT_TRUE(FrozenBy(g, other).empty()) << c.name;
    }
  }
}

TEST(Freeze, SeveralColoursOnOneCellAndRecompute) {
  TGame g;
  g.SetPiece(2, 4, 2, 0);   // white Vexar on III:e7: row 2 of level III
  g.SetPiece(4, 2, 2, 21);  // brown Vexar on V:c7: vertical through c7
  g.ComputeFreeze();
  // Cell (2,2,2) lies on white's row and on brown's vertical, so it carries both flags at once.
  EXPECT_TRUE(g.IsFrozenByWhite(2, 2, 2));
  EXPECT_TRUE(g.IsFrozenByBrown(2, 2, 2));
  EXPECT_FALSE(g.IsFrozenByBlack(2, 2, 2));
  // The Vexar goes away: the next computation leaves its line free.
  g.SetPiece(2, 4, 2, -1);
  // The recomputation drops white's whole line, so stale flags do not survive a ComputeFreeze.
  g.ComputeFreeze();
  EXPECT_TRUE(FrozenBy(g, ciWhite).empty());
  EXPECT_TRUE(g.IsFrozenByBrown(2, 2, 2));
}

TEST(Freeze, ClearFreezeLeavesMiddlePlanes) {
  TGame g;
  // Level 4 is a middle plane; level 3 is not.
  g.SetFrozenByBlack(4, 1, 1, true);
  g.SetFrozenByBlack(3, 1, 1, true);
  // The flag at level 4 survives, the one at level 3 goes.
  g.ClearFreeze();
  EXPECT_TRUE(g.IsFrozenByBlack(4, 1, 1));
  EXPECT_FALSE(g.IsFrozenByBlack(3, 1, 1));
}
