#include <gtest/gtest.h>

#include <string>

#include "UnitGame.h"
#include "UnitPosition.h"

namespace {

// A running game at the start position, and a record of another game that
// differs from it in every field and on every level.
struct PositionRecord : ::testing::Test {
  TGame Game;
  TPositionRecord Other;

  void SetUp() override {
    Game.Status = cnWhite;
    Game.SetupStartPosition();
    TGame other;
    other.Status = cnYellow;
    for (int c = 0; c < 4; ++c) {
      other.State[c] = c == ciBlack ? psResigned : psNoCastling;
      other.VexarMovesLeft[c] = 3 + c;
      other.Pawn[c] = 10 + c;
    }
    other.Draw = 5;
    for (int l = 0; l < 9; ++l) other.SetPiece(l, 4, 4, pkQueen);
    Other = PositionOf(other);
  }
};

}  // namespace

// Only the last level is bad: a write before the check would already have
// changed the fields and the eight levels before it.
TEST_F(PositionRecord, LevelThatDoesNotDecodeChangesNothing) {
  const TPositionRecord before = PositionOf(Game);
  Other.Level[8] = "1|x9|";
  try {
    ApplyPosition(Game, Other);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("x9"), std::string::npos) << e.what();
  }
  EXPECT_EQ(PositionOf(Game), before);
}

// A level left out keeps the board's level, and a short text only its cells;
// a bad text on a level left out is never read.
TEST_F(PositionRecord, LevelsNotPresentStayAsTheyWere) {
  const TPositionRecord before = PositionOf(Game);
  Other.HasLevel[0] = false;
  Other.Level[0] = "x|";
  Other.Level[1] = "4|";
  ApplyPosition(Game, Other);

  TPositionRecord expected = Other;
  expected.HasLevel[0] = true;
  expected.Level[0] = before.Level[0];
  expected.Level[1] = "4|" + before.Level[1].substr(before.Level[1].find('|') + 1);
  EXPECT_EQ(PositionOf(Game), expected);
}
