/*
 * Checks the player panels of the main window by setting fields of the shared game directly and
 * reading back either a panel's members or the colour of single pixels in a grab of the panel.
 * Each test gets a fresh window fixture from init, which also puts the game into local mode with
 * white to move, every colour in state psBothCastlings and five Vexar moves left. cleanup deletes
 * the fixture, so no panel or game pointer survives a test. Pixel checks rely on grab() repainting
 * the panel, and painting is also what copies values such as VexarMovesLeft and Title into the
 * panel.
 */
#include <QtTest>

#include "UnitColors.h"
#include "UnitGame.h"
#include "UnitPlayer.h"
#include "WindowFixture.h"

class TestPlayer : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;
  TGame* G = nullptr;

  // Looks the panel up through the global main window, so it is valid only between init and
  // cleanup.
  TPlayer* Panel(int ColorIndex) { return FormQuorvalint->Players[ColorIndex]; }
  // Renders the panel offscreen and reads one pixel; the grab repaints from the current game
  // state, so a change to G shows in the next call without any update call.
  static QColor At(TPlayer* P, int X, int Y) { return P->grab().toImage().pixelColor(X, Y); }

 private slots:
  void init() {
    F = new TWindowFixture;
    F->Start();
    G = FormQuorvalint->Game;
    G->Mode = gmLocal;
    G->Status = cnWhite;
    for (int c = 0; c < 4; ++c) {
      G->State[c] = psBothCastlings;
      G->VexarMovesLeft[c] = 5;
    }
  }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  // Rows give the game status, yellow's state, whether yellow's draw bit is set, whether yellow is
  // in check, and the badge expected. In the rows with status 6, named as over, the end-of-game
  // text takes the place of the draw offer and check, as the last row shows: both bits are set yet
  // the badge is only Loss.
  void badgeTexts_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("drawBit");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("badge");
    QTest::newRow("in play") << 3 << 2 << false << false << "";
    QTest::newRow("mated") << 3 << 7 << false << false << "Mate";
    QTest::newRow("stalemated") << 3 << 6 << false << false << "Pate";
    QTest::newRow("resigned") << 3 << 9 << false << false << "Resign";
    QTest::newRow("draw offered") << 3 << 2 << true << false << "Draw?";
    QTest::newRow("check") << 3 << 5 << false << true << "Shah!";
    QTest::newRow("both") << 3 << 4 << true << true << "Draw? - Shah!";
    QTest::newRow("over, in play") << 6 << 3 << false << false << "Loss";
    QTest::newRow("over, draw") << 6 << 8 << false << false << "Draw";
    QTest::newRow("over, winner") << 6 << 10 << false << false << "Win";
    QTest::newRow("over, mated keeps Mate") << 6 << 7 << false << false << "Mate";
    QTest::newRow("over, absent") << 6 << 1 << false << false << "";
    QTest::newRow("over, offer forgotten") << 6 << 2 << true << true << "Loss";
  }
  void badgeTexts() {
    QFETCH(int, status);
    QFETCH(int, state);
    QFETCH(bool, drawBit);
    QFETCH(bool, check);
    QFETCH(QString, badge);
    G->Status = status;
    G->State[ciYellow] = state;
    // Draw holds a bit per colour; assigning yellow's bit alone clears any other colour's offer.
    G->Draw = drawBit ? DrawBits[ciYellow] : 0;
    G->Check[ciYellow] = check;
    QCOMPARE(Panel(ciYellow)->BadgeText(), badge);
    // The orange state badge is painted exactly when there is a text.
    QCOMPARE(At(Panel(ciYellow), 107, 33) == QColor(255, 128, 0), !badge.isEmpty());
  }

  // Of the values 1, 0, 2 and -1 passed here, only 1 shows as online; 0, 2 and -1 all give the
  // light red offline dot.
  void badgesReadBack() {
    FormQuorvalint->SetPlayersOnline(1, 0, 2, -1);
    const QColor blue(0, 0, 255), maroon(128, 0, 0), green(0, 255, 0), lightRed(255, 128, 128);
    // White is to move: the turn badge on its panel only.
    QCOMPARE(At(Panel(ciWhite), 270 - 53, 53), maroon);
    // The turn badge is sampled 53 pixels in from the right edge of the 270 wide panel.
    for (int c : {ciBlack, ciYellow, ciBrown}) QVERIFY(At(Panel(c), 270 - 53, 53) != maroon);
    // Online only for 1.
    QCOMPARE(At(Panel(ciWhite), 62, 53), green);
    for (int c : {ciBlack, ciYellow, ciBrown}) QCOMPARE(At(Panel(c), 62, 53), lightRed);
    // The counter for every colour in play, none for a mated one.
    QCOMPARE(At(Panel(ciBlack), 62, 33), blue);
    G->State[ciBlack] = psMated;
    QVERIFY(At(Panel(ciBlack), 62, 33) != blue);
    // A mated colour's panel counter drops to -1, read after the grab above painted it.
    QCOMPARE(Panel(ciBlack)->VexarMovesLeft, -1);
    G->VexarMovesLeft[ciWhite] = 0;
    // The grab is made only for its side effect: painting copies the game's counter into the
    // panel.
    At(Panel(ciWhite), 0, 0);
    QCOMPARE(Panel(ciWhite)->VexarMovesLeft, 0);
    // Game over: no turn badge anywhere.
    G->Status = gsOver;
    for (int c = 0; c < 4; ++c) QVERIFY(At(Panel(c), 270 - 53, 53) != maroon);
  }

  // With no game the panel paints only its frame and gradient, even with every colour marked
  // online. The gradient starts white at row 1 below the black frame pixel, so row y holds 255 - 3
  // * (y - 1): 99 at row 53 and 159 at row 33.
  void noGameShowsGradientAndFrameOnly() {
    G->Status = gsNoGame;
    FormQuorvalint->SetPlayersOnline(1, 1, 1, 1);
    const QImage img = Panel(ciBlack)->grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(img.pixelColor(1, 1), QColor(255, 255, 255));  // the top band is white
    // Black's gradient: every channel drops by 3 per row.
    QCOMPARE(img.pixelColor(62, 53), QColor(255 - 3 * 52, 255 - 3 * 52, 255 - 3 * 52));
    QCOMPARE(img.pixelColor(62, 33), QColor(255 - 3 * 32, 255 - 3 * 32, 255 - 3 * 32));
  }

  void absentColourShowsNothingAndNoTooltip() {
    // The second argument of SetInfo becomes the tooltip while the colour is in play.
    Panel(ciBrown)->SetInfo("dan", "FR");
    QCOMPARE(Panel(ciBrown)->toolTip(), QStringLiteral("FR"));
    // Once the colour is absent, painting draws no offline dot and the tooltip goes empty, though
    // SetInfo was not called again.
    G->State[ciBrown] = psAbsent;
    const QImage img = Panel(ciBrown)->grab().toImage();
    QVERIFY(img.pixelColor(62, 53) != QColor(255, 128, 128));
    QVERIFY(Panel(ciBrown)->toolTip().isEmpty());
  }

  // Outside server mode the title is the fixed colour name and the name given to SetInfo is
  // ignored; in server mode that name is the title. Title is read after a grab, as painting sets
  // it.
  void titlesOutsideServerPlay() {
    const char* titles[4] = {"White player", "Black player", "Yellow player", "Red player"};
    for (int c = 0; c < 4; ++c) {
      Panel(c)->SetInfo("someone", "");
      Panel(c)->grab();
      QCOMPARE(Panel(c)->Title, QString::fromLatin1(titles[c]));
    }
    G->Mode = gmServer;
    Panel(ciWhite)->SetInfo("ann", "");
    Panel(ciWhite)->grab();
    QCOMPARE(Panel(ciWhite)->Title, QStringLiteral("ann"));
  }
};

QTEST_MAIN(TestPlayer)
#include "TestPlayer.moc"
