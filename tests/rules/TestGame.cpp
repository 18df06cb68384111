/*
 * Checks the plain data of TGame: the name and square tables, the colour and Vexar predicates over
 * the whole int range, a new and a cleared game, the GetPiece overlay used while testing moves,
 * board bounds, FindPiece, the start position for each set of present colours, and the text form
 * of one level. The level text is 81 items each ending in '|', in the order row 0 columns a to i,
 * then row 1, and so on, so item index = row * 9 + column.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "UnitGame.h"

namespace {

std::string CellName(int level, int col, int row) {
  // Rows print as 9 - row: (0,4,8) gives I:e1, (8,8,0) gives IX:i9.
  return std::string(LevelNames[level]) + ":" + ColumnLetters[col] + std::to_string(9 - row);
}

// Counts through GetPiece, so it sees the test overlay when one is on.
int CountPieces(const TGame& g, int colorNumber) {
  int n = 0;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) n += TGame::IsOfColor(colorNumber, g.GetPiece(l, c, r));
  return n;
}

}  // namespace

TEST(Tables, PieceCodesAndCellNames) {
  // PieceCodes is indexed by code: blocks of seven per colour, kind 0 a Vexar, kind 1 a king.
  EXPECT_STREQ(PieceCodes[0], "Vw");
  EXPECT_STREQ(PieceCodes[7], "Vb");
  EXPECT_STREQ(PieceCodes[14], "Vy");
  EXPECT_STREQ(PieceCodes[21], "Vr");
  EXPECT_STREQ(PieceCodes[22], "Kr");
  EXPECT_EQ(CellName(0, 4, 8), "I:e1");
  EXPECT_EQ(CellName(8, 8, 0), "IX:i9");
}

TEST(Tables, DarkSquares) {
  int dark = 0;
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) {
      dark += DarkSquares[c][r];
      EXPECT_EQ(DarkSquares[c][r], DarkSquares[r][c]) << c << "," << r;
    }
  // 81 cells less the 17 on column e and row 5 leave 64, half of them dark.
  EXPECT_EQ(dark, 32);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(DarkSquares[4][i]);  // column e
    EXPECT_FALSE(DarkSquares[i][4]);  // row 5
  }
  // [col][row]; row 8 is shown as 1.
  EXPECT_TRUE(DarkSquares[0][8]);   // a1
  EXPECT_TRUE(DarkSquares[1][7]);   // b2
  EXPECT_TRUE(DarkSquares[0][6]);   // a3
  EXPECT_FALSE(DarkSquares[1][8]);  // b1
  EXPECT_FALSE(DarkSquares[8][8]);  // i1
}

TEST(Predicates, ColoursAndVexar) {
  struct Case {
    int code;
    bool vexar, white, black, yellow, brown;
  } cases[] = {
      {-1, false, false, false, false, false}, {0, true, true, false, false, false},
      {6, false, true, false, false, false},   {7, true, false, true, false, false},
      {13, false, false, true, false, false},  {14, true, false, false, true, false},
      {21, true, false, false, false, true},   {27, false, false, false, false, true},
      {28, false, false, false, false, false}, {-8, false, false, false, false, false},
      {INT32_MIN, false, false, false, false, false}, {INT32_MIN + 7, false, false, false, false, false},
      {INT32_MAX, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TGame::IsVexar(c.code), c.vexar) << c.code;
    EXPECT_EQ(TGame::IsWhite(c.code), c.white) << c.code;
    EXPECT_EQ(TGame::IsBlack(c.code), c.black) << c.code;
    EXPECT_EQ(TGame::IsYellow(c.code), c.yellow) << c.code;
    EXPECT_EQ(TGame::IsBrown(c.code), c.brown) << c.code;
    // IsOfColor takes colour numbers 2 to 5; 1, 6 and the int extremes never match.
    EXPECT_EQ(TGame::IsOfColor(2, c.code), c.white) << c.code;
    EXPECT_EQ(TGame::IsOfColor(5, c.code), c.brown) << c.code;
    // Codes outside 0..27, multiples of 7 such as -7 shifts and INT32_MIN + 7 included, are
    // neither Vexar nor of any colour.
    EXPECT_FALSE(TGame::IsOfColor(1, c.code));
    EXPECT_FALSE(TGame::IsOfColor(6, c.code));
    EXPECT_FALSE(TGame::IsOfColor(INT32_MIN, c.code));
    EXPECT_FALSE(TGame::IsOfColor(INT32_MAX, c.code));
  }
}

TEST(GameObject, NewObject) {
  TGame g;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TCell cell = g.GetCell(l, c, r);
        EXPECT_EQ(cell.Piece, -1);
        EXPECT_EQ(cell.Mark, 0);
        for (int f = 0; f < 4; ++f) EXPECT_EQ(cell.Frozen[f], 0);
      }
  // A new object has Pawn records at 0, while a cleared game has -1.
  EXPECT_EQ(g.Mode, 0);
  EXPECT_EQ(g.Status, 1);
  EXPECT_EQ(g.MyColor, 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.State[i], 2);
    EXPECT_EQ(g.Pawn[i], 0);
  }
  // Two calls give the same game object.
  EXPECT_EQ(TGame::GetGame(), TGame::GetGame());
}

// A cleared game keeps nothing of the game before it, and keeps what belongs
// to the session: mode, account, game id and options.
TEST(GameObject, ClearGame) {
  TGame g;
  g.Mode = gmServer;
  g.Email = "ann@example.org";
  g.GameId = 7;
  g.OptShowVexarMoves = g.OptFreeze = g.OptCooperative = true;
  g.VexarMovesPerPlayer = 3;
  g.Status = 2;
  // With Status set to 2 the setup places the pieces, so the clear has a full board to undo.
  g.SetupStartPosition();
  g.SetMark(2, 3, 3, cmTarget);
  g.SetFrozenBy(ciBlack, 0, 0, 0, true);
  g.Status = gsOver;
  for (int i = 0; i < 4; ++i) {
    g.State[i] = psAbsent;
    g.VexarMovesLeft[i] = 2;
    g.Pawn[i] = 4;
    g.Check[i] = true;
  }
  // One colour's draw bit set, to see Draw return to 0.
  g.Draw = DrawBits[ciBlack];
  g.ClearGame();
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TCell cell = g.GetCell(l, c, r);
        ASSERT_EQ(cell.Piece, pcEmpty) << CellName(l, c, r);
        ASSERT_EQ(cell.Mark, cmNone) << CellName(l, c, r);
        for (int f = 0; f < 4; ++f) ASSERT_EQ(cell.Frozen[f], 0) << CellName(l, c, r);
      }
  EXPECT_EQ(g.Status, gsNoGame);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.State[i], psBothCastlings);
    EXPECT_EQ(g.VexarMovesLeft[i], 0);
    EXPECT_EQ(g.Pawn[i], -1);
    EXPECT_FALSE(g.Check[i]);
  }
  // Session fields below are kept while everything per game above is reset.
  EXPECT_EQ(g.Draw, 0);
  EXPECT_EQ(g.Mode, gmServer);
  EXPECT_EQ(g.Email, "ann@example.org");
  EXPECT_EQ(g.GameId, 7);
  EXPECT_TRUE(g.OptShowVexarMoves && g.OptFreeze && g.OptCooperative);
  EXPECT_EQ(g.VexarMovesPerPlayer, 3);
}

TEST(GameObject, OverlayOrder) {
  TGame g;
  g.SetPiece(2, 3, 3, 2);   // white queen, the piece under test
  g.SetPiece(2, 5, 5, 10);  // black rook on the target
  // Fig names the queen's source cell, which the overlay shows empty.
  g.Fig = TFigure{2, 2, 3, 3};
  g.Testing = true;
  g.TestTarget = TCoord{2, 5, 5};
  // While Testing, GetPiece shows the source empty and Fig.Code on TestTarget; GetCell still reads
  // the stored board.
  EXPECT_EQ(g.GetPiece(2, 3, 3), -1);
  EXPECT_EQ(g.GetPiece(2, 5, 5), 2);
  EXPECT_EQ(g.GetCell(2, 3, 3).Piece, 2);
  EXPECT_EQ(g.GetCell(2, 5, 5).Piece, 10);
  // The source comes first when target and source are the same cell.
  g.TestTarget = TCoord{2, 3, 3};
  EXPECT_EQ(g.GetPiece(2, 3, 3), -1);
  g.Testing = false;
  EXPECT_EQ(g.GetPiece(2, 3, 3), 2);
}

TEST(GameObject, OutsideTheBoard) {
  TGame g;
  g.SetupStartPosition();
  // Out-of-range coordinates read as -1 and writing to them must not fail.
  for (int bad : {-1, 9, 100, -100}) {
    EXPECT_EQ(g.GetPiece(bad, 0, 0), -1);
    EXPECT_EQ(g.GetPiece(0, bad, 0), -1);
    EXPECT_EQ(g.GetPiece(0, 0, bad), -1);
    g.SetPiece(bad, 0, 0, 5);
    g.SetMark(0, bad, 0, 2);
    g.SetFrozenByWhite(0, 0, bad, true);
    EXPECT_EQ(g.GetCell(0, bad, 0).Piece, -1);
    EXPECT_FALSE(g.IsFrozenByWhite(0, 0, bad));
  }
}

TEST(GameObject, FindPiece) {
  TGame g;
  TCoord c{7, 7, 7};
  g.FindPiece(3, c);
  // With no such piece the coordinate is left as it was.
  EXPECT_EQ(c, (TCoord{7, 7, 7}));
  g.SetPiece(5, 1, 2, 3);
  g.SetPiece(1, 8, 8, 3);
  g.FindPiece(3, c);
  // Of the two copies, the one on level 1 is reported, not the one on level 5.
  EXPECT_EQ(c, (TCoord{1, 8, 8}));
  // Through the overlay a moving king is found on the target.
  g.SetPiece(0, 5, 8, 1);
  g.Fig = TFigure{1, 0, 5, 8};
  g.Testing = true;
  g.TestTarget = TCoord{1, 5, 8};
  g.FindPiece(1, c);
  EXPECT_EQ(c, (TCoord{1, 5, 8}));
}

TEST(StartPosition, NoGameLeavesTheBoardEmpty) {
  TGame g;
  g.SetupStartPosition();
  // With the new object's Status the setup places nothing.
  for (int color = 2; color <= 5; ++color) EXPECT_EQ(CountPieces(g, color), 0);
}

TEST(StartPosition, PiecesPerColourSet) {
  struct Case {
    int states[4];
    int counts[4];
  } cases[] = {
      {{2, 2, 2, 2}, {36, 36, 36, 36}},
      {{2, 2, 1, 2}, {36, 36, 0, 36}},
      {{2, 1, 1, 1}, {36, 0, 0, 0}},
      {{1, 3, 5, 2}, {0, 36, 36, 36}},
  };
  for (const Case& c : cases) {
    TGame g;
    g.Status = 2;
    for (int i = 0; i < 4; ++i) g.State[i] = c.states[i];
    g.SetupStartPosition();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CountPieces(g, i + 2), c.counts[i]) << "colour " << i;
    if (c.states[2] == 1) {  // only brown's pieces on levels VIII and IX
      for (int l = 7; l < 9; ++l)
        for (int col = 0; col < 9; ++col)
          for (int r = 0; r < 9; ++r) {
            const int p = g.GetPiece(l, col, r);
            EXPECT_TRUE(p == -1 || TGame::IsBrown(p));
          }
    }
    // No cell is frozen in the start position.
    for (int l = 0; l < 9; ++l)
      for (int col = 0; col < 9; ++col)
        for (int r = 0; r < 9; ++r)
          for (int f = 0; f < 4; ++f) EXPECT_FALSE(g.IsFrozenBy(f, l, col, r));
  }
}

TEST(StartPosition, KindsAndPlaces) {
  TGame g;
  g.Status = 2;
  g.SetupStartPosition();
  EXPECT_EQ(g.GetPiece(0, 5, 8), 1);    // white king on I:f1
  EXPECT_EQ(g.GetPiece(0, 4, 8), 0);    // a Vexar beside it
  EXPECT_EQ(g.GetPiece(0, 3, 0), 9);    // black queen on I:d9
  EXPECT_EQ(g.GetPiece(8, 5, 8), 15);   // yellow king on IX:f1
  EXPECT_EQ(g.GetPiece(8, 0, 0), 24);   // brown rook on IX:a9
  EXPECT_EQ(g.GetPiece(7, 4, 1), 21);   // brown Vexar on VIII:e8
  EXPECT_EQ(g.GetPiece(1, 2, 7), 6);    // white pawn on II:c2
  int kinds[28] = {};
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (int p = g.GetPiece(l, c, r); p >= 0) ++kinds[p];
  for (int ci = 0; ci < 4; ++ci) {
    const int b = ci * 7;
    EXPECT_EQ(kinds[b + pkVexar], 4);
    EXPECT_EQ(kinds[b + pkKing], 1);
    EXPECT_EQ(kinds[b + pkQueen], 1);
    EXPECT_EQ(kinds[b + pkRook], 2);
    EXPECT_EQ(kinds[b + pkBishop], 2);
    EXPECT_EQ(kinds[b + pkKnight], 2);
    EXPECT_EQ(kinds[b + pkPawn], 24);
  }
}

TEST(LevelString, StartOfLevelOne) {
  TGame g;
  g.Status = 2;
  g.SetupStartPosition();
  std::string expected = "10|12|11|9|7|8|11|12|10|13|13|13|13|7|13|13|13|13|";
  for (int i = 0; i < 45; ++i) expected += "-1|";
  // Rows 7 and 8: white pawns with a Vexar at column e, then the back row with king on f1 and
  // Vexar on e1.
  expected += "6|6|6|6|0|6|6|6|6|3|5|4|2|0|1|4|5|3|";
  EXPECT_EQ(g.EncodeLevel(0), expected);
  std::string empty;
  for (int i = 0; i < 81; ++i) empty += "-1|";
  EXPECT_EQ(g.EncodeLevel(4), empty);
  // 81 items of three characters each give 243.
  EXPECT_EQ(empty.size(), 243u);
}

TEST(LevelString, RoundTripOfEveryLevel) {
  TGame a;
  a.Status = 2;
  a.SetupStartPosition();
  // Codes on other kinds' cells and a yellow Vexar on the middle level also survive the round
  // trip.
  a.SetPiece(3, 2, 6, 27);
  a.SetPiece(4, 4, 4, 14);
  TGame b;
  for (int l = 0; l < 9; ++l) b.DecodeLevel(l, a.EncodeLevel(l));
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) EXPECT_EQ(b.GetPiece(l, c, r), a.GetPiece(l, c, r));
}

TEST(LevelString, PartialAndOddTexts) {
  struct Case {
    const char* text;
    int first, second;  // row 0, columns a and b after decoding
  } cases[] = {
      {" 5| 6|", 5, 6},
      {"5|6", 5, 6},
      {"5||6|", 5, 6},  // empty items are dropped
      {"", 3, 3},       // nothing changes
      {"+5|-1|", 5, -1},
  };
  for (const Case& c : cases) {
    TGame g;
    // Every cell starts at 3, so cells the text does not reach show 3 afterwards.
    for (int col = 0; col < 9; ++col)
      for (int r = 0; r < 9; ++r) g.SetPiece(2, col, r, 3);
    g.DecodeLevel(2, c.text);
    // Decoding fills from item 0; leading spaces and a leading plus are accepted, the last
    // separator is optional and empty items are skipped.
    EXPECT_EQ(g.GetPiece(2, 0, 0), c.first) << c.text;
    EXPECT_EQ(g.GetPiece(2, 1, 0), c.second) << c.text;
    EXPECT_EQ(g.GetPiece(2, 2, 0), 3) << c.text;
    EXPECT_EQ(g.GetPiece(2, 8, 8), 3) << c.text;
  }
}

TEST(LevelString, BadItemNamesItAndStopsThere) {
  TGame g;
  try {
    g.DecodeLevel(1, "4|5|x7|8|");
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("x7"), std::string::npos);
  }
  // Items before the bad one are stored; the bad one and those after are not written.
  EXPECT_EQ(g.GetPiece(1, 0, 0), 4);
  EXPECT_EQ(g.GetPiece(1, 1, 0), 5);
  EXPECT_EQ(g.GetPiece(1, 2, 0), -1);
  EXPECT_EQ(g.GetPiece(1, 3, 0), -1);
  // An item beyond the int32 range is rejected, as is a trailing space.
  EXPECT_THROW(g.DecodeLevel(1, "99999999999|"), EConvertError);
  EXPECT_THROW(g.DecodeLevel(1, "5 |"), EConvertError);
  // One sign only, and digits after it.
  for (const char* text : {"+-5|", "-+5|", "+|", "-|", "++5|", "--5|"})
    EXPECT_THROW(g.DecodeLevel(1, text), EConvertError) << text;
  // The full int32 range, both ends included, is accepted.
  g.DecodeLevel(1, "-2147483648|+2147483647|");
  EXPECT_EQ(g.GetPiece(1, 0, 0), INT32_MIN);
  EXPECT_EQ(g.GetPiece(1, 1, 0), INT32_MAX);
}

TEST(LevelString, MoreThanEightyOneItemsStayInTheLevel) {
  TGame g;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "2|";
  g.DecodeLevel(3, text);
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) {
      // Items past the 81st are ignored and the neighbouring levels stay empty.
      EXPECT_EQ(g.GetPiece(3, c, r), 2);
      EXPECT_EQ(g.GetPiece(4, c, r), -1);
      EXPECT_EQ(g.GetPiece(2, c, r), -1);
    }
}
