/*
 * Qt Test suite for the main window's boards: how a mouse release at a pixel becomes a cell click,
 * when a click is ignored, and what each board paints. Cells are 30 pixels square, nine to a side,
 * so a cell's centre lies at col * 30 + 15, row * 30 + 15. Each slot starts a fresh window fixture
 * in init and deletes it in cleanup, so game state set by one slot never reaches the next. The
 * click tests call MouseUp directly and read CellClickCount and LastCellClick, and the drawing
 * tests grab a board as an image and compare single pixels.
 */
#include <QtTest>

#include "UnitBoard.h"
#include "UnitColors.h"
#include "UnitGame.h"
#include "UnitSettings.h"
#include "WindowFixture.h"

namespace {
// Turns an entry of ColorTones into a QColor, so that it can be compared with pixels read from a
// grabbed board.
QColor Tone(int ColorIndex) { return ColorFromValue(ColorTones[ColorIndex]); }
}  // namespace

class TestBoard : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;
  // Points at the game of the current fixture and is set again in init, because each fixture has
  // its own game.
  TGame* G = nullptr;

  TBoard* Board(int Level) { return FormQuorvalint->Boards[Level]; }
  // Renders the board widget into an image without showing it on screen, so that its pixels can be
  // read.
  QImage Grab(int Level) { return Board(Level)->grab().toImage(); }
  QColor Pixel(const QImage& Image, int X, int Y) { return Image.pixelColor(X, Y); }

 private slots:
  // A running status with white to move is needed, since clicks are dropped under gsNoGame and
  // gsOver. The counter is reset so that each slot counts only its own clicks.
  void init() {
    F = new TWindowFixture;
    F->Start();
    G = FormQuorvalint->Game;
    G->Status = cnWhite;
    for (int c = 0; c < 4; ++c) G->State[c] = psBothCastlings;
    FormQuorvalint->CellClickCount = 0;
  }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  // The expected cells follow integer division of the pixel by 30. For example, 29 gives 0, 30
  // gives 1, 269 gives 8 and 270 gives 9, which is off the board. In C++, -10 / 30 truncates to 0,
  // which is why -10 still lands in column 0, while -30 / 30 is -1 and gives no click.
  void releasePointToCell_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("col");  // -1: no click
    QTest::addColumn<int>("row");
    QTest::newRow("29,29") << 29 << 29 << 0 << 0;
    QTest::newRow("30,0") << 30 << 0 << 1 << 0;
    QTest::newRow("269,269") << 269 << 269 << 8 << 8;
    QTest::newRow("270") << 270 << 5 << -1 << -1;
    QTest::newRow("-10 counts as column 0") << -10 << 5 << 0 << 0;
    QTest::newRow("-30") << -30 << 5 << -1 << -1;
    QTest::newRow("below") << 5 << 300 << -1 << -1;
  }
  void releasePointToCell() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, col);
    QFETCH(int, row);
    // All rows are checked on board 3, so the expected coordinate always carries level 3.
    Board(3)->MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
    if (col < 0) {
      QCOMPARE(FormQuorvalint->CellClickCount, 0);
    } else {
      QCOMPARE(FormQuorvalint->CellClickCount, 1);
      QCOMPARE(FormQuorvalint->LastCellClick, (TCoord{3, col, row}));
    }
  }

  void noClickWithoutARunningGame() {
    // A target mark on cell (2, 2), whose centre is 75,75, would make this click count in a
    // running game, so only the status can be what blocks it.
    G->SetMark(0, 2, 2, cmTarget);
    for (int status : {gsNoGame, gsOver}) {
      G->Status = status;
      Board(0)->MouseUp(Qt::LeftButton, Qt::NoModifier, 75, 75);
    }
    QCOMPARE(FormQuorvalint->CellClickCount, 0);
  }

  void rightButtonActsLikeLeft() {
    // A real release event goes through the widget's event handling. The point 45,75 gives column
    // 45/30 = 1 and row 75/30 = 2.
    QTest::mouseRelease(Board(2), Qt::RightButton, Qt::NoModifier, QPoint(45, 75));
    QCOMPARE(FormQuorvalint->CellClickCount, 1);
    QCOMPARE(FormQuorvalint->LastCellClick, (TCoord{2, 1, 2}));
  }

  void frozenCells() {
    // A black piece on a cell frozen by white: ignored, the selection stays.
    G->SetPiece(2, 1, 1, 8 + 2);
    G->SetFrozenByWhite(2, 1, 1, true);
    // The selection elsewhere and the yellow active colour are set as witnesses: after the ignored
    // click they must be unchanged.
    G->SetMark(2, 6, 6, cmSelected);
    FormQuorvalint->PieceSelected = true;
    G->ActiveColor = cnYellow;
    // The point 45,45 is cell (1, 1), the frozen cell that holds the piece.
    Board(2)->MouseUp(Qt::LeftButton, Qt::NoModifier, 45, 45);
    QCOMPARE(FormQuorvalint->CellClickCount, 0);
    QVERIFY(FormQuorvalint->PieceSelected);
    QCOMPARE(G->ActiveColor, cnYellow);

    // An empty frozen cell: ignored; as a target it is clicked, the active
    // colour and the selection unchanged.
    G->SetFrozenByBrown(2, 3, 3, true);
    Board(2)->MouseUp(Qt::LeftButton, Qt::NoModifier, 105, 105);
    QCOMPARE(FormQuorvalint->CellClickCount, 0);
    // The same click on the frozen empty cell (3, 3) counts once a target mark lies there.
    G->SetMark(2, 3, 3, cmTarget);
    Board(2)->MouseUp(Qt::LeftButton, Qt::NoModifier, 105, 105);
    QCOMPARE(FormQuorvalint->CellClickCount, 1);
    QCOMPARE(G->ActiveColor, cnYellow);
    QVERIFY(FormQuorvalint->PieceSelected);
    QCOMPARE(G->GetMark(2, 6, 6), cmSelected);

    // A white piece on a cell frozen only by white makes white active.
    G->SetPiece(2, 0, 7, 6);
    G->SetFrozenByWhite(2, 0, 7, true);
    // The point 10,220 gives column 0 and row 220/30 = 7. The count reaches 2 because the earlier
    // target click is still counted.
    Board(2)->MouseUp(Qt::LeftButton, Qt::NoModifier, 10, 220);
    QCOMPARE(FormQuorvalint->CellClickCount, 2);
    QCOMPARE(G->ActiveColor, cnWhite);
    QCOMPARE(FormQuorvalint->LastCellClick, (TCoord{2, 0, 7}));
  }

  void plainClickDropsTheSelectionFirst() {
    G->SetMark(5, 6, 6, cmSelected);
    G->SetMark(5, 6, 5, cmTarget);
    FormQuorvalint->PieceSelected = true;
    // The point 15,15 is cell (0, 0), which is neither the selected cell nor the target. The test
    // expects the click to count and both marks and PieceSelected to be cleared.
    Board(5)->MouseUp(Qt::LeftButton, Qt::NoModifier, 15, 15);
    QCOMPARE(FormQuorvalint->CellClickCount, 1);
    QVERIFY(!FormQuorvalint->PieceSelected);
    QCOMPARE(G->GetMark(5, 6, 6), cmNone);
    QCOMPARE(G->GetMark(5, 6, 5), cmNone);
  }

  void cellColours() {
    // Coordinate marks are switched off so that the corner cells show only their cell colour.
    FormSettings->SetMark(false);
    const QColor background = ColorFromValue(FormSettings->GetBackgroundColor());
    const QColor cross = ColorFromValue(LevelColors[4]);
    for (int level : {0, 1, 5, 8}) {
      const QImage img = Grab(level);
      const QColor dark = ColorFromValue(LevelColors[level]);
      int darkCount = 0;
      for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
          const QColor got = Pixel(img, col * 30 + 15, row * 30 + 15);
          // Row 4 and column 4 form the cross, drawn in level V's colour. Every other cell is dark
          // or background, as DarkSquares decides.
          const QColor want = (col == 4 || row == 4) ? cross : DarkSquares[col][row] ? dark : background;
          QCOMPARE(got, want);
          darkCount += got == dark;
        }
      // Of the 81 cells, 17 lie on the cross. The 64 left are half dark, which gives 32.
      QCOMPARE(darkCount, 32);
      // Pixel 0 and pixel 269 are the first and last pixels of the 270-pixel board, where the
      // black frame lies. The line y = 30 falls between rows 0 and 1.
      QCOMPARE(Pixel(img, 0, 0), QColor(Qt::black));  // the frame
      QCOMPARE(Pixel(img, 269, 100), QColor(Qt::black));
      QCOMPARE(Pixel(img, 100, 30), QColor(0x80, 0x80, 0x80));  // a grid line
    }
    // Level V: no dark cells, all light grey.
    const QImage five = Grab(4);
    // Index 4 is level V. Its own colour is the cross colour, so all 81 cells must show it.
    for (int col = 0; col < 9; ++col)
      for (int row = 0; row < 9; ++row) QCOMPARE(Pixel(five, col * 30 + 15, row * 30 + 15), cross);
  }

  void marksTakeTheActiveColour() {
    FormSettings->SetMark(false);
    G->SetMark(0, 2, 2, cmTarget);
    G->SetMark(0, 6, 6, cmSelected);
    const struct {
      int active;
      int tone;
    } cases[] = {{cnWhite, ciWhite}, {cnBlack, ciBlack}, {cnYellow, ciYellow}, {cnBrown, ciBrown}};
    for (const auto& c : cases) {
      G->ActiveColor = c.active;
      const QImage img = Grab(0);
      QCOMPARE(Pixel(img, 75, 75), Tone(c.tone));
      QCOMPARE(Pixel(img, 195, 195), Tone(c.tone));
      // The ring: inside the edge at the left end of the ellipse, on the
      // cell's middle row.
      QCOMPARE(Pixel(img, 64, 75), ColorFromValue(FormSettings->GetAllowedColor()));
      // The ring colour does not follow the active colour: the allowed colour rings the target and
      // the select colour rings the selected cell.
      QCOMPARE(Pixel(img, 184, 195), ColorFromValue(FormSettings->GetSelectColor()));
    }
  }

  void freezeDotsInTheirCorners() {
    FormSettings->SetMark(false);
    // Cell c7 of level VI, frozen by white and brown; d7 by black and yellow.
    G->SetFrozenByWhite(5, 2, 2, true);
    G->SetFrozenByBrown(5, 2, 2, true);
    G->SetFrozenByBlack(5, 3, 2, true);
    G->SetFrozenByYellow(5, 3, 2, true);
    // These are the pixel bounds of column 2, row 2. The dots are probed 4 pixels inside the left
    // or top edge and 6 pixels inside the right or bottom edge.
    const int x1 = 60, y1 = 60, x2 = 90, y2 = 90;
    QImage img = Grab(5);
    QCOMPARE(Pixel(img, x1 + 4, y2 - 6), Tone(ciWhite));   // bottom left
    QCOMPARE(Pixel(img, x2 - 6, y1 + 4), Tone(ciBrown));   // top right
    const QColor c7 = DarkSquares[2][2] ? ColorFromValue(LevelColors[5]) : ColorFromValue(FormSettings->GetBackgroundColor());
    // Black froze only d7, so the top-left corner of c7 must keep the plain cell colour.
    QCOMPARE(Pixel(img, x1 + 4, y1 + 4), c7);  // no black dot on c7
    QCOMPARE(Pixel(img, x1 + 30 + 4, y1 + 4), Tone(ciBlack));      // top left of d7
    QCOMPARE(Pixel(img, x2 + 30 - 6, y2 - 6), Tone(ciYellow));     // bottom right of d7

    // "Show freeze cell" off: dots only where a piece stands.
    FormSettings->SetFreeze(false);
    G->SetPiece(5, 3, 2, 14);  // a yellow Vexar, its corners free
    img = Grab(5);
    // With no piece on c7, its white dot is gone. d7 keeps its black dot because the piece now
    // stands there.
    QCOMPARE(Pixel(img, x1 + 4, y2 - 6), c7);
    QCOMPARE(Pixel(img, x1 + 30 + 4, y1 + 4), Tone(ciBlack));
  }

  void coordinatesFollowTheShowMarkSwitch() {
    // Level III has a light background at a9 (column 0, row 0).
    const QRect number(2, 2, 10, 14), letter(242, 250, 26, 18), name(242, 1, 26, 14);
    FormSettings->SetMark(false);
    const QImage off = Grab(2);
    FormSettings->SetMark(true);
    const QImage on = Grab(2);
    const QColor background = ColorFromValue(FormSettings->GetBackgroundColor());
    for (const QRect& r : {number, letter, name}) {
      QVERIFY(on.copy(r) != off.copy(r));
      // Without the marks the corners hold cell colours only.
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y) {
          const QColor c = off.pixelColor(x, y);
          // With marks off, each pixel in these rectangles must be the background or level III's
          // dark colour.
          QVERIFY(c == background || c == ColorFromValue(LevelColors[2]));
        }
    }
  }

  void piecePicturesAreDrawnAndDistinct() {
    const TImageList& list = FormQuorvalint->ImageListFigure;
    // There are 28 piece codes. code / 7 picks the colour tone, so codes 0 to 6 share the first
    // tone, 7 to 13 the second, and so on.
    for (int code = 0; code < 28; ++code) {
      const QImage pic = list.Picture(code).toImage();
      QCOMPARE(pic.size(), QSize(30, 30));
      // The piece shows its colour's tone.
      bool tone = false;
      for (int x = 0; x < 30 && !tone; ++x)
        for (int y = 0; y < 30 && !tone; ++y) tone = pic.pixelColor(x, y) == Tone(code / 7);
      QVERIFY2(tone, PieceCodes[code]);
      // Each picture is compared with every earlier one, so no two codes may share an image.
      for (int other = 0; other < code; ++other) QVERIFY(list.Picture(other).toImage() != pic);
    }
    // Codes just outside 0 to 27 must give null pictures rather than a wrapped or clamped one.
    QVERIFY(list.Picture(-1).isNull() && list.Picture(28).isNull());
  }
};

// Builds the application object and runs every private slot, with init and cleanup around each.
// The moc include is needed because Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestBoard)
#include "TestBoard.moc"
