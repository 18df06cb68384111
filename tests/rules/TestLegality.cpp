/*
 * Tests move generation and the rules that filter and judge it: the factory that gives each piece
 * code its class, the legality filter, the evaluation of players, castling marks and rights,
 * en-passant records and the promotion call. RecordingUi keeps what the game reports through its
 * interface. Select does what the move input does, clearing marks, setting Fig and ActiveColor,
 * generating and filtering with marking, and reads back the cmTarget cells. Most evaluation tests
 * set yellow and brown absent so only white and black are judged.
 */
#include <gtest/gtest.h>

#include <string>

#include "MoveTestUtil.h"

using namespace movetest;

namespace {

// Keeps every error text and every transform cell in call order.
class RecordingUi : public TGameUi {
 public:
  std::vector<std::string> Errors;
  std::vector<Cell> Transforms;
  void ShowPieceCodeError(const char* text) override { Errors.push_back(text); }
  void ExecuteTransform(uint8_t Level, uint8_t Col, uint8_t Row) override { Transforms.push_back({Level, Col, Row}); }
};

// Reads cmTarget by default; other marks such as cmSelected can be read too.
Cells Marked(const TGame& g, TCellMark mark = cmTarget) {
  Cells s;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (g.GetMark(l, c, r) == mark) s.insert({l, c, r});
  return s;
}

// Selects a piece as the move input does and returns its marked targets.
Cells Select(TGame& g, const TFigure& f) {
  g.ClearMarks();
  g.Fig = f;
  // Colour number from code: code 3 gives 3 / 7 + 2 = 2, white.
  g.ActiveColor = f.Code / 7 + 2;
  TFigCoord moves;
  g.GetPieceMoves(g.Fig, moves);
  g.FilterLegalMoves(moves, true);
  return Marked(g);
}

// A white king in the corner of level I whose every neighbour four black
// rooks cover, while nothing reaches the king itself.
const std::vector<Placed> kBoxedWhiteKing = {{0, 0, 0, 1}, {5, 1, 1, 10}, {5, 1, 0, 10}, {5, 0, 1, 10}, {1, 8, 0, 10}};
// A black king far away, so black has a king and is not out for lack of one.
const Placed kBlackKingAway = {8, 8, 8, 8};

}  // namespace

TEST(Factory, BadCodeIsReportedAndYieldsNothing) {
  TGame g;
  RecordingUi ui;
  g.Ui = &ui;
  // All three codes lie outside 0..27; the list starts non-empty to show it is emptied.
  for (int code : {-1, 28, 1000}) {
    TFigCoord moves;
    moves.Add(1, 1, 1);
    g.GetPieceMoves(TFigure{code, 2, 2, 2}, moves);
    EXPECT_TRUE(moves.Empty()) << code;
  }
  // One report per bad code.
  ASSERT_EQ(ui.Errors.size(), 3u);
  EXPECT_EQ(ui.Errors[0], "The plotting of the piece's moves is wrong.");
  // Without an interface nothing is shown and nothing breaks.
  g.Ui = nullptr;
  TFigCoord moves;
  g.GetPieceMoves(TFigure{-1, 0, 0, 0}, moves);
  EXPECT_TRUE(moves.Empty());
}

TEST(Factory, EveryCodeGetsItsKind) {
  TGame g;
  for (int code = 0; code < 28; ++code) {
    // Vexar codes, multiples of 7, go on level 4, a middle plane; the other kinds on level 2.
    const TFigure f{code, code % 7 == 0 ? 4 : 2, 2, 3};
    // Only the one piece on the board for each code.
    g.ClearPieces();
    g.SetPiece(f.Level, f.Col, f.Row, f.Code);
    g.Fig = f;
    TFigCoord moves;
    g.GetPieceMoves(f, moves);
    EXPECT_EQ(ToSet(moves), Targets(g, f)) << code;
  }
}

TEST(Legality, PinnedRookKeepsToItsLine) {
  TGame g;
  // White king, white rook and black rook share column 1 of level 2, so the rook is pinned;
  // black's king stands away.
  Place(g, {{2, 1, 1, 1}, {2, 1, 3, 3}, {2, 1, 6, 10}, {8, 8, 8, 8}});
  // An unrelated mark that Select must clear.
  g.SetMark(7, 7, 7, cmSelected);
  // Only the pin line is left: rows 2, 5 and 6, with the capture; row 4, a middle-plane cell, is
  // not among them.
  EXPECT_EQ(Select(g, TFigure{3, 2, 1, 3}), (Cells{{2, 1, 2}, {2, 1, 5}, {2, 1, 6}}));
  // The filter leaves the overlay off and the board as it was.
  EXPECT_FALSE(g.Testing);
  EXPECT_EQ(g.GetPiece(2, 1, 3), 3);
  EXPECT_EQ(g.GetPiece(2, 1, 6), 10);
}

TEST(Legality, KingAvoidsAttackedCells) {
  // A black bishop checks the king along a space diagonal; a black rook holds
  // row 9 of level III.
  TGame g;
  // The bishop is one step off on all three axes, a space diagonal; the rook holds row 0 of level
  // 2.
  Place(g, {{2, 1, 1, 1}, {3, 2, 2, 11}, {2, 6, 0, 10}, {8, 8, 8, 8}});
  Cells marked = Select(g, TFigure{1, 2, 1, 1});
  EXPECT_TRUE(marked.count({3, 2, 2}));   // takes the unprotected checker
  EXPECT_FALSE(marked.count({1, 0, 0}));  // stays on the checking diagonal
  EXPECT_FALSE(marked.count({2, 1, 0}));  // the rook's row
  EXPECT_FALSE(marked.count({2, 0, 0}));
  EXPECT_TRUE(marked.count({2, 1, 2}));
  // Protected by a second rook, the checker may not be taken.
  g.SetPiece(3, 2, 7, 10);
  marked = Select(g, TFigure{1, 2, 1, 1});
  EXPECT_FALSE(marked.count({3, 2, 2}));
  EXPECT_TRUE(marked.count({2, 1, 2}));
}

TEST(Legality, WithoutMarkOnlyAnswers) {
  TGame g;
  Place(g, {{2, 1, 1, 1}, {2, 1, 3, 3}, {2, 1, 6, 10}});
  // With Mark false, existing marks of both kinds stay as they were.
  g.SetMark(2, 3, 3, cmTarget);
  g.SetMark(2, 1, 3, cmSelected);
  g.Fig = TFigure{3, 2, 1, 3};
  g.ActiveColor = cnWhite;
  TFigCoord moves;
  g.GetPieceMoves(g.Fig, moves);
  EXPECT_TRUE(g.FilterLegalMoves(moves, false));
  EXPECT_EQ(Marked(g), (Cells{{2, 3, 3}}));
  EXPECT_EQ(Marked(g, cmSelected), (Cells{{2, 1, 3}}));
  // A list without a legal target answers False.
  TFigCoord offLine;
  // A cell off the pin line, so the list has no legal target and even Mark true adds nothing.
  offLine.Add(2, 3, 3);
  EXPECT_FALSE(g.FilterLegalMoves(offLine, true));
  EXPECT_EQ(Marked(g), (Cells{{2, 3, 3}}));
}

TEST(Evaluation, CheckWithAMoveKeepsTheState) {
  TGame g;
  // The black rook shares the king's column on level 2 and gives check; the king can step off it.
  Place(g, {{2, 1, 2, 1}, {2, 1, 7, 10}, {6, 6, 6, 8}});
  g.State[ciWhite] = psLeftCastlingOnly;
  g.State[ciYellow] = g.State[ciBrown] = psAbsent;
  g.EvaluatePlayers();
  EXPECT_TRUE(g.Check[ciWhite]);
  EXPECT_EQ(g.State[ciWhite], psLeftCastlingOnly);
  EXPECT_FALSE(g.Check[ciBlack]);
  // ActiveColor is left at the last colour judged, black, since yellow and brown are absent.
  EXPECT_EQ(g.ActiveColor, cnBlack);
  // The black rook on level 2 comes before the black king on level 6 in scan order.
  EXPECT_EQ(g.Fig, (TFigure{10, 2, 1, 7}));  // black's first piece had a move
}

TEST(Evaluation, FrozenKingInCheckIsMated) {
  // ciWhite is the king's own flag, ciBlack an opponent's.
  for (int flag : {ciWhite, ciBlack}) {
    TGame g;
    // The white pawn gives white a move, so the mate can only come from the freeze.
    Place(g, {{2, 1, 2, 1}, {2, 5, 5, 6}, {2, 1, 7, 10}, {6, 6, 6, 8}});
    g.State[ciYellow] = g.State[ciBrown] = psAbsent;
    g.OptFreeze = true;
    g.SetFrozenBy(flag, 2, 1, 2, true);
    g.EvaluatePlayers();
    EXPECT_TRUE(g.Check[ciWhite]);
    if (flag == ciBlack) {
      EXPECT_EQ(g.State[ciWhite], psMated);
      EXPECT_EQ(CountColor(g, cnWhite), 0);
    } else {  // its own colour's flag does not count
      EXPECT_EQ(g.State[ciWhite], psBothCastlings);
      // King and pawn stay.
      EXPECT_EQ(CountColor(g, cnWhite), 2);
    }
  }
}

TEST(Evaluation, StalemateEmptiesTheColourBeforeTheNextIsJudged) {
  // White: the boxed king and a pawn that cannot move, which also screens
  // black's king from a yellow rook.
  TGame g;
  Place(g, kBoxedWhiteKing);
  // The white pawn on (6,6,6) stands between yellow's rook on (6,0,6) and black's king on (6,8,6);
  // the two black pawns keep it from moving.
  Place(g, {{6, 6, 6, 6}, {6, 6, 5, 13}, {7, 6, 6, 13}, {6, 8, 6, 8}, {6, 0, 6, 17}, {8, 0, 0, 15}});
  g.State[ciBrown] = psAbsent;
  g.EvaluatePlayers();
  EXPECT_EQ(g.State[ciWhite], psStalemated);
  EXPECT_FALSE(g.Check[ciWhite]);
  EXPECT_EQ(CountColor(g, cnWhite), 0);
  EXPECT_TRUE(g.Check[ciBlack]);  // the yellow rook now sees the king
  EXPECT_EQ(g.State[ciBlack], psBothCastlings);
  EXPECT_EQ(g.State[ciYellow], psBothCastlings);
  // Yellow's rook is its first piece in scan order with a legal move.
  EXPECT_EQ(g.ActiveColor, cnYellow);
  EXPECT_EQ(g.Fig, (TFigure{17, 6, 0, 6}));
}

TEST(Evaluation, MatedColourLosesItsPieces) {
  TGame g;
  Place(g, kBoxedWhiteKing);
  Place(g, {kBlackKingAway, {0, 3, 2, 4}, {3, 0, 0, 10}});  // a white bishop, and a rook giving check up the levels
  g.State[ciYellow] = g.State[ciBrown] = psAbsent;
  g.EvaluatePlayers();
  EXPECT_EQ(g.State[ciWhite], psMated);
  EXPECT_FALSE(g.Check[ciWhite]);
  EXPECT_EQ(CountColor(g, cnWhite), 0);
}

// With no Vexar moves left, the white Vexar still gives white a move, so the boxed king is not
// stalemated.
TEST(Evaluation, VexarMovesCountAtZeroCounter) {
  TGame g;
  Place(g, kBoxedWhiteKing);
  Place(g, {kBlackKingAway, {7, 4, 7, 0}});
  g.VexarMovesLeft[ciWhite] = 0;
  g.State[ciYellow] = g.State[ciBrown] = psAbsent;
  g.EvaluatePlayers();
  EXPECT_EQ(g.State[ciWhite], psBothCastlings);
  EXPECT_EQ(CountColor(g, cnWhite), 2);
  // Without the Vexar the same king is stalemated.
  g.SetPiece(7, 4, 7, pcEmpty);
  // Evaluated again on the same object after the Vexar is taken off.
  g.EvaluatePlayers();
  EXPECT_EQ(g.State[ciWhite], psStalemated);
}

TEST(Evaluation, ColoursOutOfPlayAreSkipped) {
  TGame g;
  Place(g, {{2, 2, 2, 1}, {6, 6, 6, 8}});
  // Mated, resigned and absent colours are skipped, so black's Check flag stays set.
  g.State[ciBlack] = psMated;
  g.Check[ciBlack] = true;
  g.State[ciYellow] = psResigned;
  g.State[ciBrown] = psAbsent;
  g.EvaluatePlayers();
  EXPECT_TRUE(g.Check[ciBlack]);
  EXPECT_EQ(g.State[ciBlack], psMated);
  EXPECT_EQ(g.State[ciYellow], psResigned);
  // Only white is judged, so ActiveColor stays white.
  EXPECT_EQ(g.ActiveColor, cnWhite);
}

TEST(Evaluation, ColourWhoseKingWasTakenIsOut) {
  TGame g;
  // White has a queen and a pawn but no king (code 1), so white is mated at once.
  Place(g, {{2, 2, 2, 2}, {2, 3, 3, 6}, {6, 6, 6, 8}});
  g.State[ciYellow] = g.State[ciBrown] = psAbsent;
  const TFigure before{13, 1, 1, 1};
  g.Fig = before;
  g.EvaluatePlayers();
  EXPECT_EQ(g.State[ciWhite], psMated);
  EXPECT_EQ(CountColor(g, cnWhite), 0);
  EXPECT_EQ(g.State[ciBlack], psBothCastlings);
}

TEST(Evaluation, PartnersAreExaminedInBothScans) {
  struct Case {
    const char* name;
    bool cooperative;
    std::vector<Placed> pieces;
    bool whiteInCheck;
    bool stepOntoQueensLine;  // white king to (2, 2, 3)
  } cases[] = {
      {"yellow queen, teams", true, {{2, 2, 6, 16}}, false, true},
      {"yellow queen, everyone for himself", false, {{2, 2, 6, 16}}, true, false},
      {"yellow king beside, teams: may take its partner's king", true, {{2, 3, 1, 15}}, true, true},
  };
  for (const Case& c : cases) {
    TGame g;
    Place(g, {{2, 2, 2, 1}, kBlackKingAway});
    Place(g, c.pieces);
    g.State[ciYellow] = g.State[ciBrown] = psAbsent;  // yellow's pieces act all the same
    g.OptCooperative = c.cooperative;
    g.EvaluatePlayers();
    // In teams the yellow queen on white's column gives no check; alone it does. The adjacent
    // yellow king checks in either case.
    EXPECT_EQ(g.Check[ciWhite], c.whiteInCheck) << c.name;
    // (2,2,3) lies on the queen's column next to the king.
    EXPECT_EQ(Select(g, TFigure{1, 2, 2, 2}).count({2, 2, 3}) == 1, c.stepOntoQueensLine) << c.name;
  }
}

TEST(Castling, StartPositionOffersNone) {
  TGame g;
  g.Status = cnWhite;
  g.SetupStartPosition();
  // Select first, then the marks are cleared so only castling marks are read.
  Select(g, TFigure{1, 0, 5, 8});
  g.ClearMarks();
  g.AddCastlingMoves(0, 5, 8);
  // In the start position the king's own pieces stand between it and both rooks.
  EXPECT_TRUE(Marked(g).empty());
}

TEST(Castling, MarksPerColour) {
  struct Home {
    int king, level, row;
  } homes[] = {{1, 0, 8}, {8, 0, 0}, {15, 8, 8}, {22, 8, 0}};
  for (const Home& h : homes) {
    const int rook = h.king + 2, ci = h.king / 7;
    auto run = [&](auto setup) {
      TGame g;
      // King on column f, own rooks on both corners of the back row.
      Place(g, {{h.level, 5, h.row, h.king}, {h.level, 0, h.row, rook}, {h.level, 8, h.row, rook}});
      setup(g);
      g.Fig = TFigure{h.king, h.level, 5, h.row};
      g.ActiveColor = ci + 2;
      g.AddCastlingMoves(h.level, 5, h.row);
      return Marked(g);
    };
    // Castling marks go on the rook's corner, not on the king's destination.
    const Cell left{h.level, 0, h.row}, right{h.level, 8, h.row};
    const std::string name = PieceCodes[h.king];
    EXPECT_EQ(run([](TGame&) {}), (Cells{left, right})) << name;
    EXPECT_EQ(run([&](TGame& g) { g.State[ci] = psRightCastlingOnly; }), (Cells{right})) << name;
    EXPECT_EQ(run([&](TGame& g) { g.State[ci] = psLeftCastlingOnly; }), (Cells{left})) << name;
    EXPECT_TRUE(run([&](TGame& g) { g.State[ci] = psNoCastling; }).empty()) << name;
    EXPECT_TRUE(run([&](TGame& g) { g.Check[ci] = true; }).empty()) << name;
    // Both g and h must be empty; the a-side needs b, c and d.
    EXPECT_EQ(run([&](TGame& g) { g.SetPiece(h.level, 6, h.row, h.king + 4); }), (Cells{left})) << name;
    EXPECT_EQ(run([&](TGame& g) { g.SetPiece(h.level, 7, h.row, h.king + 4); }), (Cells{left})) << name;
    EXPECT_EQ(run([&](TGame& g) { g.SetPiece(h.level, 1, h.row, h.king + 4); }), (Cells{right})) << name;
    // A rook taken on its corner takes that side away.
    EXPECT_EQ(run([&](TGame& g) { g.SetPiece(h.level, 0, h.row, (rook + 7) % 28); }), (Cells{right})) << name;
    // Off its home level the king never castles.
    TGame g;
    // 4 - (4 - level) / 4 gives level 3 for home level 0 and level 5 for home level 8, both off
    // the home level.
    g.SetPiece(4 - (4 - h.level) / 4, 5, h.row, h.king);
    g.AddCastlingMoves(4 - (4 - h.level) / 4, 5, h.row);
    EXPECT_TRUE(Marked(g).empty()) << name;
  }
}

TEST(Castling, AttackedPathForbidsThatSide) {
  auto run = [](std::vector<Placed> extra) {
    TGame g;
    // White king on I:f1, rooks on a1 and i1, black king away.
    Place(g, {{0, 5, 8, 1}, {0, 0, 8, 3}, {0, 8, 8, 3}, {8, 8, 8, 8}});
    Place(g, extra);
    g.Fig = TFigure{1, 0, 5, 8};
    g.ActiveColor = cnWhite;
    g.AddCastlingMoves(0, 5, 8);
    return Marked(g);
  };
  // A black rook on level 5 reaches c1 down through the empty levels, so the a-side goes; the
  // i-side stays.
  EXPECT_EQ(run({{5, 2, 8, 10}}), (Cells{{0, 8, 8}}));  // c1 reached through the levels
  // The same rook on column h reaches h1, so the i-side goes.
  EXPECT_EQ(run({{5, 7, 8, 10}}), (Cells{{0, 0, 8}}));  // h1
  // Only e1 reached: a white Vexar there is the rook's one target in the row.
  EXPECT_EQ(run({{0, 4, 8, 0}, {5, 4, 8, 10}}), (Cells{{0, 0, 8}, {0, 8, 8}}));
  // The partner's pieces count too.
  EXPECT_EQ(run({{5, 2, 8, 17}}), (Cells{{0, 8, 8}}));
}

TEST(Castling, RightsTransitions) {
  struct Case {
    const char* name;
    TPlayerState before;
    TFigure fig;
    TColorNumber status;
    int colorIndex;
    TPlayerState after;
  } cases[] = {
      {"a-rook leaves", 2, {3, 0, 0, 8}, 2, ciWhite, 3},
      {"then the i-rook", 3, {3, 0, 8, 8}, 2, ciWhite, 5},
      {"i-rook leaves", 2, {3, 0, 8, 8}, 2, ciWhite, 4},
      {"then the a-rook", 4, {3, 0, 0, 8}, 2, ciWhite, 5},
      {"king moves", 3, {1, 0, 5, 8}, 2, ciWhite, 5},
      {"rook from another column", 2, {3, 0, 2, 8}, 2, ciWhite, 2},
      {"rook from level II", 2, {3, 1, 0, 8}, 2, ciWhite, 2},
      {"rook from any row of level I", 2, {10, 0, 0, 5}, 3, ciBlack, 3},
      {"yellow rook leaves level IX", 2, {17, 8, 8, 8}, 4, ciYellow, 4},
      {"brown rook from level VIII", 2, {24, 7, 0, 0}, 5, ciBrown, 2},
      {"no castling stays so", 5, {3, 0, 0, 8}, 2, ciWhite, 5},
      {"pawn changes nothing", 2, {6, 0, 0, 7}, 2, ciWhite, 2},
  };
  for (const Case& c : cases) {
    TGame g;
    g.State[c.colorIndex] = c.before;
    g.Fig = c.fig;
    g.Status = c.status;
    // Reads Fig, the piece and its source cell, and Status, the colour that moved.
    g.UpdateCastlingRights();
    EXPECT_EQ(g.State[c.colorIndex], c.after) << c.name;
  }
}

TEST(EnPassant, RecordsOfDoubleSteps) {
  struct Case {
    const char* name;
    TFigure fig;
    int targetRow;
    int colorIndex;
    int record;
  } cases[] = {
      {"white from level I, column c", {6, 0, 2, 7}, 5, ciWhite, 11},
      {"white from level II", {6, 1, 2, 7}, 5, ciWhite, 2},
      {"white single step", {6, 0, 2, 7}, 6, ciWhite, -1},
      {"black from level I", {13, 0, 3, 1}, 3, ciBlack, 12},
      {"yellow from level VIII, column a", {20, 7, 0, 7}, 5, ciYellow, 9},
      {"yellow from level IX", {20, 8, 0, 7}, 5, ciYellow, 0},
      {"brown from level IX", {27, 8, 8, 1}, 3, ciBrown, 8},
      {"white from level III", {6, 2, 2, 7}, 5, ciWhite, -1},
  };
  for (const Case& c : cases) {
    TGame g;
    for (int& p : g.Pawn) p = -1;
    g.Fig = c.fig;
    g.ActiveColor = g.Status = c.fig.Code / 7 + 2;
    g.UpdateEnPassant(c.targetRow, true);
    EXPECT_EQ(g.Pawn[c.colorIndex], c.record) << c.name;
    // The mover's own record is the same whichever way the second argument goes.
    g.UpdateEnPassant(c.targetRow, false);
    EXPECT_EQ(g.Pawn[c.colorIndex], c.record) << c.name;
  }
}

TEST(EnPassant, ClearedByThePairedOpponentOnly) {
  // White and black are paired, as are yellow and brown.
  const int cleared[4] = {ciBlack, ciWhite, ciBrown, ciYellow};  // by the mover's index
  for (int mover = 0; mover < 4; ++mover) {
    TGame g;
    for (int& p : g.Pawn) p = 11;
    g.Fig = TFigure{mover * 7 + 2, 3, 3, 3};  // a queen: records nothing
    g.ActiveColor = g.Status = mover + 2;
    g.UpdateEnPassant(3, true);
    for (int ci = 0; ci < 4; ++ci) EXPECT_EQ(g.Pawn[ci], 11);
    g.UpdateEnPassant(3, false);
    // Only with false is the paired opponent's record cleared, to -1; all others stay at 11.
    for (int ci = 0; ci < 4; ++ci) EXPECT_EQ(g.Pawn[ci], ci == cleared[mover] ? -1 : 11) << mover << " " << ci;
  }
}

TEST(Promotion, CellsPerColour) {
  struct Case {
    TColorNumber status;
    Cell target;
    bool promoted;
  } cases[] = {
      {cnWhite, {0, 3, 0}, true},  {cnWhite, {1, 3, 0}, false}, {cnWhite, {8, 3, 5}, true},
      {cnWhite, {0, 3, 8}, false}, {cnBlack, {0, 3, 8}, true},  {cnBlack, {1, 3, 8}, false},
      {cnBlack, {8, 0, 0}, true},  {cnYellow, {8, 3, 0}, true}, {cnYellow, {7, 3, 0}, false},
      {cnYellow, {0, 6, 6}, true}, {cnBrown, {8, 3, 8}, true},  {cnBrown, {8, 3, 0}, false},
      {cnBrown, {0, 1, 1}, true},
  };
  for (const Case& c : cases) {
    TGame g;
    RecordingUi ui;
    g.Ui = &ui;
    g.Status = c.status;
    // A pawn of the moving colour: status 3 gives code 7 + pkPawn.
    g.Fig = TFigure{(c.status - 2) * 7 + pkPawn, 5, 5, 5};
    const auto [l, col, r] = c.target;
    g.CheckPromotion(l, col, r);
    EXPECT_EQ(ui.Transforms, c.promoted ? std::vector<Cell>{c.target} : std::vector<Cell>{})
        << c.status << " " << Show({c.target});
    // Other pieces are never promoted, and without an interface nothing opens.
    g.Fig.Code = (c.status - 2) * 7 + pkQueen;
    g.CheckPromotion(l, col, r);
    g.Fig.Code = (c.status - 2) * 7 + pkPawn;
    g.Ui = nullptr;
    g.CheckPromotion(l, col, r);
    // Neither the queen nor the call without an interface adds a transform.
    EXPECT_EQ(ui.Transforms.size(), c.promoted ? 1u : 0u);
  }
}
