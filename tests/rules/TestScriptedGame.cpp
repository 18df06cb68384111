#include <gtest/gtest.h>

#include <cstdint>

#include "MoveTestUtil.h"
#include "UnitPlay.h"

using namespace movetest;

namespace {

// Select and move as a player does, through the same operations as the board.
void Move(TGame& g, Cell from, Cell to) {
  const auto [fl, fc, fr] = from;
  const auto [tl, tc, tr] = to;
  ASSERT_TRUE(Play::PlayMove(g, TCoord{fl, fc, fr}, TCoord{tl, tc, tr})) << Show({from}) << " -> " << Show({to});
}

}  // namespace

// White against black from the start position: black opens the line of the
// levels above its king and lets its king's knight wander off, and the white
// queen comes down that line for a mate that nothing can block.
TEST(ScriptedGame, WhiteMatesBlack) {
  TGame g;
  g.State[ciYellow] = g.State[ciBrown] = psAbsent;
  g.Status = cnWhite;
  g.SetupStartPosition();
  for (int& p : g.Pawn) p = -1;
  for (int& v : g.VexarMovesLeft) v = 5;

  const std::vector<std::pair<Cell, Cell>> moves = {
      {{1, 3, 8}, {2, 3, 8}},  // Pw II:d1 - III:d1
      {{0, 7, 0}, {0, 6, 2}},  // Nb I:h9 - I:g7
      {{2, 3, 8}, {2, 3, 7}},  // Pw III:d1 - III:d2
      {{1, 5, 0}, {2, 5, 0}},  // Pb II:f9 - III:f9
      {{0, 3, 8}, {3, 3, 8}},  // Qw I:d1 - IV:d1
      {{2, 5, 0}, {2, 5, 1}},  // Pb III:f9 - III:f8
      {{3, 3, 8}, {3, 5, 8}},  // Qw IV:d1 - IV:f1
      {{0, 0, 1}, {0, 0, 2}},  // Pb I:a8 - I:a7
  };
  for (const auto& [from, to] : moves) {
    Move(g, from, to);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(g.Check[ciWhite] || g.Check[ciBlack]) << Show({to});
  }
  EXPECT_EQ(g.Status, cnWhite);
  EXPECT_EQ(CountColor(g, cnBlack), 36);

  Move(g, {3, 5, 8}, {3, 5, 0});  // Qw IV:f1 - IV:f9 mate
  EXPECT_EQ(g.State[ciBlack], psMated);
  EXPECT_EQ(CountColor(g, cnBlack), 0);
  EXPECT_EQ(g.State[ciWhite], psWinner);
  EXPECT_EQ(g.MoveText, "Qw IV:f1 - IV:f9");
  EXPECT_EQ(CountColor(g, cnWhite), 36);
  EXPECT_EQ(g.Status, gsOver);
}

// The Vexar moves left come from stored positions and replies as they are: a
// counter counts down by one a move, and one at the lowest integer stays there.
TEST(ScriptedGame, VexarMoveCounter) {
  for (const auto& [before, after] : {std::pair{3, 2}, std::pair{-1, -2}, std::pair{INT32_MIN, INT32_MIN}}) {
    TGame g;
    g.State[ciYellow] = g.State[ciBrown] = psAbsent;
    g.Status = cnWhite;
    for (int& p : g.Pawn) p = -1;
    Place(g, {{0, 4, 0, 0}, {0, 8, 8, kcWhite}, {8, 8, 0, kcBlack}});
    g.VexarMovesLeft[ciWhite] = before;
    Move(g, {0, 4, 0}, {4, 0, 0});
    EXPECT_EQ(g.VexarMovesLeft[ciWhite], after) << before;
  }
}
