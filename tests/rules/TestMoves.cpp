/*
 * Checks the move targets generated for each kind of piece on a 9x9x9 board, mostly as tables of
 * cases. Each MoveCase names a piece, the pieces around it, the expected target set and optional
 * game settings. RunCases turns every case into a fresh TGame, applies the settings, sets g.Fig
 * and compares Targets with the expected set. Union, Without, Along and Block build expected sets
 * from lines and blocks of cells, so an entry states its shape instead of listing dozens of cells.
 * The remaining tests set up a game by hand where they need a loop over colours or more than one
 * check.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "MoveTestUtil.h"

using namespace movetest;

namespace {

// Settings a case may change; each setter returns *this, so calls chain, as in
// Options().Frozen(...).Frozen(...).
struct Options {
  bool optFreeze = false;
  bool cooperative = false;
  // Copied one to one into g.Pawn by RunCases, so every case sets all four colours' records, -1
  // unless Record was called.
  int pawn[4] = {-1, -1, -1, -1};
  std::vector<std::pair<int, Cell>> frozen;  // colour index, cell
  int figCode = -2;                          // the game's Fig; -2: the piece asked

  Options& AllowFrozen() { optFreeze = true; return *this; }
  Options& Cooperative() { cooperative = true; return *this; }
  Options& Frozen(int colorIndex, Cell cell) { frozen.push_back({colorIndex, cell}); return *this; }
  Options& Record(int colorIndex, int value) { pawn[colorIndex] = value; return *this; }
  Options& Fig(int code) { figCode = code; return *this; }
};

// A table row; piece is TFigure in the order code, level, column, row, while each entry of others
// lists level, column, row, code.
struct MoveCase {
  const char* name;
  TFigure piece;
  std::vector<Placed> others;
  Cells expected;
  Options opt = {};
};

// Cells that appear in more than one part end up once, since insert into the set ignores a cell
// already present.
Cells Union(std::initializer_list<Cells> parts) {
  Cells all;
  for (const Cells& p : parts) all.insert(p.begin(), p.end());
  return all;
}

// Takes the set by value, so shared constants such as kKnight222 stay untouched; dropping a cell
// that is not there changes nothing.
Cells Without(Cells cells, std::initializer_list<Cell> drop) {
  for (const Cell& c : drop) cells.erase(c);
  return cells;
}

// The cells (f(k)) for the given k.
template <class F>
Cells Along(const std::vector<int>& ks, F f) {
  Cells s;
  for (int k : ks) s.insert(f(k));
  return s;
}

// Every cell whose coordinates are taken from the three lists, but one.
Cells Block(std::vector<int> levels, std::vector<int> cols, std::vector<int> rows, Cell own) {
  // For example, {2,3,5} on all three axes gives 27 cells, and dropping the piece's own cell
  // {3,3,3} leaves 26.
  Cells s;
  for (int l : levels)
    for (int c : cols)
      for (int r : rows) s.insert({l, c, r});
  // The piece's own cell is never a target; if it is not in the product, the erase does nothing.
  s.erase(own);
  return s;
}

void RunCases(const std::vector<MoveCase>& cases) {
  for (const MoveCase& mc : cases) {
    // A fresh game per case, so pieces, flags and frozen cells from one row cannot leak into the
    // next.
    TGame g;
    g.SetPiece(mc.piece.Level, mc.piece.Col, mc.piece.Row, mc.piece.Code);
    Place(g, mc.others);
    g.OptFreeze = mc.opt.optFreeze;
    g.OptCooperative = mc.opt.cooperative;
    for (int i = 0; i < 4; ++i) g.Pawn[i] = mc.opt.pawn[i];
    // Each pair gives the freezing colour and a cell, unpacked into the three coordinates
    // SetFrozenBy takes.
    for (const auto& [ci, cell] : mc.opt.frozen)
      g.SetFrozenBy(ci, std::get<0>(cell), std::get<1>(cell), std::get<2>(cell), true);
    g.Fig = mc.piece;
    // With the default -2, g.Fig stays the tested piece; any other code puts a TFigure at {8,8,8}
    // into g.Fig, while Targets still receives mc.piece.
    if (mc.opt.figCode != -2) g.Fig = TFigure{mc.opt.figCode, 8, 8, 8};
    const Cells got = Targets(g, mc.piece);
    // The message carries the case name and both sets, so a failing row in a table can be found at
    // once.
    EXPECT_EQ(got, mc.expected) << mc.name << "\n got:      " << Show(got) << "\n expected: " << Show(mc.expected);
  }
}

const std::vector<int> kAll = AllBut({});

// The three lines through the corner {0,0,0}, one along each coordinate; rook and queen corner
// cases both use it.
const Cells kRookCorner = Union({Along(AllBut({0}), [](int k) { return Cell{0, k, 0}; }),
                                 Along(AllBut({0}), [](int k) { return Cell{0, 0, k}; }),
                                 Along(AllBut({0}), [](int k) { return Cell{k, 0, 0}; })});

// Jumps that would land on index 4 come out one further: column 2 plus 2 appears as column 5 in
// {2,5,1}, and level 2 plus 2 appears as level 5.
const Cells kKnight222 = {{2, 0, 1}, {2, 1, 0}, {2, 3, 0}, {2, 5, 1}, {2, 5, 3}, {2, 3, 5}, {2, 1, 5}, {2, 0, 3},
                          {3, 0, 2}, {3, 5, 2}, {3, 2, 0}, {3, 2, 5}, {5, 1, 2}, {5, 3, 2}, {5, 2, 1}, {5, 2, 3},
                          {1, 0, 2}, {1, 5, 2}, {1, 2, 5}, {1, 2, 0}, {0, 3, 2}, {0, 1, 2}, {0, 2, 1}, {0, 2, 3}};

// From {2,6,3} a jump is also lengthened when it crosses index 4: row 3 plus 2 passes row 4 and
// lands on 6 in {2,5,6}, and column 6 minus 2 lands on 4 and appears as 3.
const Cells kKnight263 = {{2, 3, 2}, {2, 5, 1}, {2, 7, 1}, {2, 8, 2}, {2, 8, 5}, {2, 7, 6}, {2, 5, 6}, {2, 3, 5},
                          {3, 3, 3}, {3, 8, 3}, {3, 6, 1}, {3, 6, 5}, {5, 5, 3}, {5, 7, 3}, {5, 6, 2}, {5, 6, 5},
                          {1, 3, 3}, {1, 8, 3}, {1, 6, 5}, {1, 6, 1}, {0, 7, 3}, {0, 5, 3}, {0, 6, 2}, {0, 6, 5}};

}  // namespace

TEST(Moves, SlidingPieces) {
  // Targets of a rook on {3,0,0}: its two lines on level 3 and the levels below it; the cases add
  // or withhold level 4 by what stands there.
  const Cells rook300 = Union({Along(AllBut({0}), [](int k) { return Cell{3, k, 0}; }),
                               Along(AllBut({0}), [](int k) { return Cell{3, 0, k}; }),
                               {{2, 0, 0}, {1, 0, 0}, {0, 0, 0}}});
  const Cells rook202 = Union({Along(AllBut({0}), [](int k) { return Cell{2, k, 2}; }),
                               Along(AllBut({2}), [](int k) { return Cell{2, 0, k}; }),
                               Along(AllBut({2}), [](int k) { return Cell{k, 0, 2}; })});
  const Cells bishopRising = Along(AllBut({0}), [](int k) { return Cell{k, k, k}; });
  // In the Fig(9) row the expected set swaps the dropped frozen cell: {2,1,2}, frozen by black, is
  // back and {2,0,3}, frozen by white, goes, though the same rook is passed to Targets.
  RunCases({
      {"rook in the corner skips the middle cells", {3, 0, 0, 0}, {}, kRookCorner},
      {"queen in the corner: lines, level diagonal, rising diagonal",
       {2, 0, 0, 0},
       {},
       Union({kRookCorner, Along(AllBut({0}), [](int k) { return Cell{0, k, k}; }), bishopRising})},
      {"enemy Vexar on level V is taken and ends the ray", {3, 3, 0, 0}, {{4, 0, 0, 7}},
       Union({rook300, {{4, 0, 0}}})},
      {"own Vexar on level V ends the ray untaken", {3, 3, 0, 0}, {{4, 0, 0, 0}}, rook300},
      {"the first occupied cell ends a ray",
       {3, 0, 0, 0},
       {{0, 2, 0, 13}, {0, 3, 0, 13}, {0, 0, 2, 6}},
       Union({{{0, 1, 0}, {0, 2, 0}, {0, 0, 1}}, Along(AllBut({0}), [](int k) { return Cell{k, 0, 0}; })})},
      {"a cell frozen by another colour is skipped, the ray goes on",
       {3, 2, 0, 2},
       {},
       Without(rook202, {{2, 1, 2}}),
       Options().Frozen(ciBlack, {2, 1, 2}).Frozen(ciWhite, {2, 0, 3})},
      {"freezing allowed", {3, 2, 0, 2}, {}, rook202, Options().AllowFrozen().Frozen(ciBlack, {2, 1, 2})},
      {"the flags are judged by the colour of Fig, not of the piece",
       {3, 2, 0, 2},
       {},
       Without(rook202, {{2, 0, 3}}),
       Options().Frozen(ciBlack, {2, 1, 2}).Frozen(ciWhite, {2, 0, 3}).Fig(9)},
      {"Light against Dark: the partner's piece is no target and ends the ray",
       {4, 0, 0, 0},
       {{0, 2, 2, 20}},
       Union({{{0, 1, 1}}, bishopRising}),
       Options().Cooperative()},
      {"without the option the yellow piece is a target", {4, 0, 0, 0}, {{0, 2, 2, 20}},
       Union({{{0, 1, 1}, {0, 2, 2}}, bishopRising})},
  });
}

TEST(Moves, VexarReachesEveryEmptyMiddleCell) {
  Cells middle;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (l == 4 || c == 4 || r == 4) middle.insert({l, c, r});
  // Cells with at least one coordinate equal to 4: 9^3 - 8^3 = 729 - 512 = 217.
  ASSERT_EQ(middle.size(), 217u);
  // Removing the Vexar's own cell {1,4,6} leaves the 216 cells expected on an empty board.
  const Cells others = Without(middle, {{1, 4, 6}});
  RunCases({
      {"empty board: 216 cells", {0, 1, 4, 6}, {}, others},
      {"occupied middle cells, an enemy Vexar too, are never targets",
       {0, 1, 4, 6},
       {{4, 4, 4, 7}, {7, 2, 4, 13}, {0, 0, 0, 10}},
       Without(others, {{4, 4, 4}, {7, 2, 4}})},
  });
  // The list holds each cell once.
  TGame g;
  // Targets returns a set, which would hide a repeated cell; the raw count from GetMoves shows it.
  g.SetPiece(1, 4, 6, 0);
  EXPECT_EQ(TVexar(g, TFigure{0, 1, 4, 6}).GetMoves().Count(), 216);
}

TEST(Moves, King) {
  RunCases({
      {"empty board: the 3x3x3 block with the middle planes stepped over", {1, 3, 3, 3}, {},
       Block({2, 3, 5}, {2, 3, 5}, {2, 3, 5}, {3, 3, 3})},
      {"white king on its start cell",
       {1, 0, 5, 8},
       {},
       {{0, 5, 7}, {0, 3, 7}, {0, 6, 7}, {0, 3, 8}, {0, 6, 8}, {1, 5, 8}, {1, 5, 7}, {1, 3, 7}, {1, 6, 7}, {1, 3, 8},
        {1, 6, 8}}},
      {"never takes a Vexar, takes an enemy king, not its own pieces",
       {1, 2, 2, 2},
       {{2, 3, 2, 7}, {2, 2, 3, 8}, {1, 1, 1, 6}, {3, 3, 3, 0}},
       Without(Block({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {2, 2, 2}), {{2, 3, 2}, {1, 1, 1}, {3, 3, 3}})},
      {"steps onto a cell frozen by another colour", {1, 2, 2, 2}, {}, Block({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {2, 2, 2}),
       Options().Frozen(ciBlack, {2, 1, 1})},
      {"Light against Dark: the partner's king is a target, its queen not",
       {1, 2, 2, 2},
       {{2, 3, 3, 15}, {2, 1, 1, 16}},
       Without(Block({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {2, 2, 2}), {{2, 1, 1}}),
       Options().Cooperative()},
      {"without the option both are targets", {1, 2, 2, 2}, {{2, 3, 3, 15}, {2, 1, 1, 16}},
       Block({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {2, 2, 2})},
  });
}

// Every colour's king near the top and bottom of the cube and beside level
// V: the levels it reaches, and whose piece above it blocks the step up.
TEST(Moves, KingOnEveryLevelEdgeOfEachColour) {
  // For example, level 3 reaches {2,3,5}: level 4 is stepped over, and levels 0 and 8 reach only
  // two levels because nothing lies beyond them.
  const struct {
    int level;
    std::vector<int> reached;
  } rows[] = {{0, {0, 1}}, {1, {0, 1, 2}}, {3, {2, 3, 5}}, {5, {3, 5, 6}}, {7, {6, 7, 8}}, {8, {7, 8}}};
  // The loop runs over king codes 1, 8, 15 and 22, each traced by its PieceCodes text.
  for (const int king : {1, 8, 15, 22}) {
    SCOPED_TRACE(PieceCodes[king]);
    for (const auto& row : rows) {
      TGame g;
      const TFigure piece{king, row.level, 2, 2};
      g.SetPiece(piece.Level, 2, 2, king);
      g.Fig = piece;
      const Cells got = Targets(g, piece);
      EXPECT_EQ(got, Block(row.reached, {1, 2, 3}, {1, 2, 3}, {row.level, 2, 2}))
          << "level index " << row.level << ", got " << Show(got);
    }
    // From level VIII: its own queen straight above stays, another colour's
    // queen beside it on level IX is taken.
    TGame g;
    const TFigure piece{king, 7, 2, 2};
    g.SetPiece(7, 2, 2, king);
    g.SetPiece(8, 2, 2, king + 1);
    // (king+7)%28+1 gives the queen code of the next king in the loop's order, wrapping at the
    // end: king 1 gives 9, king 22 gives 29%28+1 = 2.
    g.SetPiece(8, 3, 3, (king + 7) % 28 + 1);
    g.Fig = piece;
    EXPECT_EQ(Targets(g, piece), Without(Block({6, 7, 8}, {1, 2, 3}, {1, 2, 3}, {7, 2, 2}), {{8, 2, 2}}));
  }
}

TEST(Moves, QueenRefusesTheFrozenCellTheKingTakes) {
  TGame g;
  g.SetPiece(2, 2, 2, 2);
  g.SetFrozenByBlack(2, 1, 1, true);
  g.Fig = TFigure{2, 2, 2, 2};
  // Freezing bars the queen from {2,1,1}, but the ray runs on, so {2,0,0} beyond it is still
  // reached.
  EXPECT_FALSE(Targets(g, g.Fig).count({2, 1, 1}));
  EXPECT_TRUE(Targets(g, g.Fig).count({2, 0, 0}));
}

TEST(Moves, Knight) {
  RunCases({
      {"all 24 jumps", {5, 2, 2, 2}, {}, kKnight222},
      {"an enemy Vexar where a jump lands is taken there", {5, 2, 2, 2}, {{2, 4, 1, 21}},
       Union({Without(kKnight222, {{2, 5, 1}}), {{2, 4, 1}}})},
      {"the own Vexar there ends the jump", {5, 2, 2, 2}, {{2, 4, 1, 0}}, Without(kKnight222, {{2, 5, 1}})},
      {"Light against Dark: the partner's Vexar too", {5, 2, 2, 2}, {{2, 4, 1, 14}}, Without(kKnight222, {{2, 5, 1}}),
       Options().Cooperative()},
      {"lengthened on landing and crossing", {5, 2, 6, 3}, {}, kKnight263},
      {"a Vexar on the unlengthened cell", {5, 2, 6, 3}, {{2, 4, 2, 7}},
       Union({Without(kKnight263, {{2, 3, 2}}), {{2, 4, 2}}})},
      {"corner: jumps 5, 6, 10, 12, 14, 16", {5, 0, 0, 0}, {},
       {{0, 2, 1}, {0, 1, 2}, {1, 2, 0}, {1, 0, 2}, {2, 1, 0}, {2, 0, 1}}},
  });
}

TEST(Moves, Pawn) {
  // The white pawn on {0,2,7} moves toward lower rows and higher levels: {0,2,6} and {0,2,5} on
  // its level, {1,2,7} and {2,2,7} upward.
  RunCases({
      {"I:c2 on an empty board", {6, 0, 2, 7}, {}, {{0, 2, 5}, {0, 2, 6}, {1, 2, 7}, {2, 2, 7}}},
      {"blocked straight ahead", {6, 0, 2, 7}, {{0, 2, 6, 13}}, {{1, 2, 7}, {2, 2, 7}}},
      {"over the middle row", {6, 0, 5, 5}, {}, {{0, 5, 3}, {1, 5, 5}, {2, 5, 5}}},
      {"a Vexar on the middle row does not stop the step", {6, 0, 5, 5}, {{0, 5, 4, 7}},
       {{0, 5, 3}, {1, 5, 5}, {2, 5, 5}}},
      {"a piece beyond the middle row does", {6, 0, 5, 5}, {{0, 5, 3, 5}}, {{1, 5, 5}, {2, 5, 5}}},
      {"IV:d4: both steps jump a middle plane", {6, 3, 3, 5}, {}, {{3, 3, 3}, {5, 3, 5}}},
      {"captures on the level: only Vexar pieces on the middle planes",
       {6, 0, 5, 5},
       {{0, 4, 4, 7}, {0, 4, 3, 8}, {0, 3, 3, 12}, {0, 6, 4, 13}, {0, 6, 3, 10}},
       {{0, 4, 4}, {0, 3, 3}, {0, 6, 3}, {0, 5, 3}, {1, 5, 5}, {2, 5, 5}}},
      {"captures with the level step, lengthened over level V and the middle row",
       {6, 3, 3, 5},
       {{5, 2, 3, 13}, {5, 5, 3, 13}, {4, 2, 4, 7}, {5, 4, 3, 12}},
       {{3, 3, 3}, {5, 3, 5}, {4, 2, 4}, {5, 2, 3}, {5, 5, 3}}},
      {"crossing level V alone does not lengthen a capture", {6, 3, 2, 3}, {{4, 1, 2, 7}, {5, 1, 2, 13}},
       {{3, 2, 2}, {5, 2, 3}, {4, 1, 2}}},
      {"en passant, record made on level I", {6, 0, 3, 3}, {}, {{0, 3, 2}, {1, 3, 3}, {2, 3, 3}, {0, 2, 2}},
       Options().Record(ciBlack, 11)},
      {"en passant over the middle column", {6, 0, 5, 3}, {}, {{0, 5, 2}, {1, 5, 3}, {2, 5, 3}, {0, 3, 2}},
       Options().Record(ciBlack, 12)},
      {"a record of the other home level names no column", {6, 1, 8, 3}, {}, {{1, 8, 2}, {2, 8, 3}},
       Options().Record(ciBlack, 9)},
      {"a white pawn on level VIII reads black's record as it is", {6, 7, 3, 3}, {},
       {{7, 3, 2}, {8, 3, 3}, {7, 2, 2}}, Options().Record(ciBlack, 2)},
      {"black takes white's pawn en passant", {13, 0, 3, 5}, {}, {{0, 3, 6}, {1, 3, 5}, {2, 3, 5}, {0, 2, 6}},
       Options().Record(ciWhite, 11)},
      {"brown takes yellow's pawn en passant", {27, 8, 3, 5}, {}, {{8, 3, 6}, {7, 3, 5}, {6, 3, 5}, {8, 2, 6}},
       Options().Record(ciYellow, 2)},
      {"brown on level VIII reads yellow's record made there", {27, 7, 3, 5}, {}, {{7, 3, 6}, {6, 3, 5}, {7, 2, 6}},
       Options().Record(ciYellow, 11)},
      {"a record near the lowest integer names no column", {6, 0, 3, 3}, {}, {{0, 3, 2}, {1, 3, 3}, {2, 3, 3}},
       Options().Record(ciBlack, INT32_MIN + 2)},
      {"nor one near the highest", {6, 1, 3, 3}, {}, {{1, 3, 2}, {2, 3, 3}}, Options().Record(ciBlack, INT32_MAX)},
      {"yellow's double steps from level IX", {20, 8, 2, 7}, {}, {{8, 2, 5}, {8, 2, 6}, {7, 2, 7}, {6, 2, 7}}},
      {"from level VIII the level double step needs a home row", {20, 7, 2, 7}, {},
       {{7, 2, 5}, {7, 2, 6}, {6, 2, 7}, {5, 2, 7}}},
      {"off its home rows only single level steps", {20, 7, 2, 5}, {}, {{7, 2, 3}, {6, 2, 5}}},
  });
}

TEST(Moves, OneLevelJumpIsNotLengthenedOnCrossing) {
  TGame g;
  g.SetPiece(2, 5, 3, 5);
  const Cells got = Targets(g, TFigure{5, 2, 5, 3});
  // Column 5 minus 2 crosses column 4 and stays 3 with a one-level step, unlike the same-level
  // jumps in kKnight263, which move one cell further.
  EXPECT_TRUE(got.count({1, 3, 3}));
  EXPECT_FALSE(got.count({1, 2, 3}));
}
