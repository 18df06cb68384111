/*
 * Qt Test cases that drive move input on the game window through clicks and check the board, the
 * marks, the move text, the hint line and whose turn it is. Before each test slot, init starts a
 * silent window fixture, empties the game and sets two kings; after it, cleanup deletes the
 * fixture again. Each slot then places its own pieces with SetPiece and uses Click or Move on
 * (level, column, row). The promotion tests register a handler with WhenTransformOpens before the
 * move, because the dialog opens during that move and is answered there.
 */
#include <QtTest>

#include "PlayHelpers.h"
#include "UnitSettings.h"
#include "WindowFixture.h"

using namespace play;

class TestMoveInput : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;
  // Points at the window's game. cleanup deletes only F, so this pointer is just overwritten by
  // the next init.
  TGame* G = nullptr;

  // White king and black king far apart, so that every position is legal.
  void Kings() {
    // The castling test clicks this king at column 5, row 8 and expects it to move from there.
    G->SetPiece(0, 5, 8, kcWhite);
    G->SetPiece(0, 5, 0, kcBlack);
  }
  // MoveText is a std::string; it is converted so it can be compared with QStringLiteral values.
  QString Text() const { return QString::fromStdString(G->MoveText); }

 private slots:
  // Runs before every test slot and every data row, so no test sees the pieces or marks of
  // another.
  void init() {
    F = StartSilent();
    G = FormQuorvalint->Game;
    EmptyGame(G);
    Kings();
  }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  // The move text maps column 3 to "d" and row 3 to "6". A white pawn (code 6) targets row 2, so
  // white pawns move towards row 0.
  void selectionMarksTargetsAndStartsTheText() {
    G->SetPiece(0, 3, 3, 6);
    Click(0, 3, 3);
    QVERIFY(FormQuorvalint->PieceSelected);
    QCOMPARE(G->GetMark(0, 3, 3), cmSelected);
    QCOMPARE(G->GetMark(0, 3, 2), cmTarget);
    QCOMPARE(Text(), QStringLiteral("Pw I:d6"));
    QCOMPARE(G->LastMover, cnWhite);
    // The hint line names the piece and the theme's text for it.
    QVERIFY(FormQuorvalint->ui->LabelHint->text().startsWith(QStringLiteral("Pw - ")));

    // A click on an empty unmarked cell drops the selection, the text stays.
    Click(0, 7, 7);
    QVERIFY(!FormQuorvalint->PieceSelected);
    QCOMPARE(G->GetMark(0, 3, 2), cmNone);
    QCOMPARE(Text(), QStringLiteral("Pw I:d6"));

    // The label is cleared first; otherwise the text left from the earlier selection would hide
    // whether a new hint was written.
    FormSettings->SetHint(false);
    FormQuorvalint->ui->LabelHint->clear();
    Click(0, 3, 3);
    QVERIFY(FormQuorvalint->PieceSelected);
    QVERIFY(FormQuorvalint->ui->LabelHint->text().isEmpty());
  }

  // The black pawn (code 13) beside the start cell must still be there after the plain step.
  void pawnMovesAndCaptures() {
    // The plain step from row 3 removes nothing beside it.
    G->SetPiece(0, 3, 3, 6);
    G->SetPiece(0, 2, 3, 13);
    Move(0, 3, 3, 0, 3, 2);
    QCOMPARE(Text(), QStringLiteral("Pw I:d6 - I:d7"));
    QCOMPARE(G->GetPiece(0, 3, 2), 6);
    QCOMPARE(G->GetPiece(0, 3, 3), pcEmpty);
    QCOMPARE(G->GetPiece(0, 2, 3), 13);
    // A finished white move passes the turn to black and drops the selection.
    QCOMPARE(G->Status, cnBlack);
    QVERIFY(!FormQuorvalint->PieceSelected);
    // After the move the hint line shows the target cell.
    QVERIFY(FormQuorvalint->ui->LabelHint->text().startsWith(QStringLiteral("I:d7 - ")));

    // A diagonal capture from row 3 takes the target only.
    EmptyGame(G);
    // EmptyGame is followed by Kings, as in init.
    Kings();
    G->SetPiece(0, 3, 3, 6);
    G->SetPiece(0, 2, 2, 12);
    G->SetPiece(0, 2, 3, 13);
    Move(0, 3, 3, 0, 2, 2);
    // A capture puts "x" in front of the text, and only the target cell is emptied.
    QCOMPARE(Text(), QStringLiteral("x Pw I:d6 - I:c7"));
    QCOMPARE(G->GetPiece(0, 2, 2), 6);
    QCOMPARE(G->GetPiece(0, 2, 3), 13);
  }

  // Black pawn on level II steps from row 1 to row 3; the white pawn beside it then captures onto
  // row 2 and removes the pawn it passed.
  void enPassantAfterADoubleStep() {
    G->Status = cnBlack;
    G->SetPiece(1, 3, 1, 13);
    G->SetPiece(1, 2, 3, 6);
    Move(1, 3, 1, 1, 3, 3);
    QCOMPARE(Text(), QStringLiteral("Pb II:d8 - II:d6"));
    // Pawn[ciBlack] holds the column of the pawn that just made the double step, 3 here. After the
    // capture it is -1.
    QCOMPARE(G->Pawn[ciBlack], 3);
    QCOMPARE(G->Status, cnWhite);

    Click(1, 2, 3);
    QCOMPARE(G->GetMark(1, 3, 2), cmTarget);
    Click(1, 3, 2);
    QCOMPARE(Text(), QStringLiteral("x Pw II:c6 - II:d7"));
    QCOMPARE(G->GetPiece(1, 3, 2), 6);
    QCOMPARE(G->GetPiece(1, 3, 3), pcEmpty);
    QCOMPARE(G->GetPiece(1, 2, 3), pcEmpty);
    QCOMPARE(G->Pawn[ciBlack], -1);
  }

  // A knight (code 5) captures code 7. The target cell and the start cell both end empty, and
  // neither colour's VexarMovesLeft changes from 7.
  void knightOntoAVexarLosesBoth() {
    G->SetPiece(0, 2, 6, 5);
    G->SetPiece(0, 4, 5, 7);
    Click(0, 2, 6);
    QCOMPARE(G->GetMark(0, 4, 5), cmTarget);
    Click(0, 4, 5);
    QCOMPARE(Text(), QStringLiteral("x Nw I:c3 - I:e4"));
    QCOMPARE(G->GetPiece(0, 4, 5), pcEmpty);
    QCOMPARE(G->GetPiece(0, 2, 6), pcEmpty);
    for (int c = 0; c < 2; ++c) QCOMPARE(G->VexarMovesLeft[c], 7);
  }

  // A white Vexar (code 0) stands on level III and another on level VII. With one move left for
  // white, the move uses it up, while black's count stays at 7.
  void vexarCounterRunsOut() {
    G->SetPiece(2, 4, 6, 0);
    G->SetPiece(6, 4, 2, 0);
    G->VexarMovesLeft[ciWhite] = 1;
    Click(2, 4, 6);
    QVERIFY(FormQuorvalint->PieceSelected);
    QCOMPARE(G->GetMark(2, 4, 5), cmTarget);
    Click(2, 4, 5);
    QCOMPARE(G->VexarMovesLeft[ciWhite], 0);
    QCOMPARE(G->VexarMovesLeft[ciBlack], 7);
    QCOMPARE(G->GetPiece(2, 4, 5), 0);

    // With none left, a click on either white Vexar does nothing at all.
    G->Status = cnWhite;
    // The turn is set back to white above, and this marker text shows that the refused clicks
    // leave the hint line as it was.
    FormQuorvalint->ui->LabelHint->setText(QStringLiteral("as before"));
    const std::string text = G->MoveText;
    // Both white Vexars are clicked: the one that just moved and the one that did not.
    for (const auto& [l, c, r] : {std::tuple{2, 4, 5}, std::tuple{6, 4, 2}}) {
      Click(l, c, r);
      QVERIFY(!FormQuorvalint->PieceSelected);
      QCOMPARE(G->GetMark(l, c, r), cmNone);
    }
    QCOMPARE(G->MoveText, text);
    QCOMPARE(FormQuorvalint->ui->LabelHint->text(), QStringLiteral("as before"));
  }

  // The king is moved by clicking its own rook. Example "i side": the king goes from column 5 to 7
  // and the rook from 8 to 6, and the text names the rook's cell i1.
  void castling_data() {
    QTest::addColumn<int>("rookCol");
    QTest::addColumn<int>("kingCol");
    QTest::addColumn<int>("newRookCol");
    QTest::addColumn<QString>("text");
    QTest::newRow("i side") << 8 << 7 << 6 << QStringLiteral("0-0 Kw I:f1 - I:i1");
    QTest::newRow("a side") << 0 << 2 << 3 << QStringLiteral("0-0-0 Kw I:f1 - I:a1");
  }
  void castling() {
    QFETCH(int, rookCol);
    QFETCH(int, kingCol);
    QFETCH(int, newRookCol);
    QFETCH(QString, text);
    // Castling rights are set here, and rooks (code 3) are placed on both corners of row 8.
    G->State[ciWhite] = psBothCastlings;
    G->SetPiece(0, 0, 8, 3);
    G->SetPiece(0, 8, 8, 3);
    Click(0, 5, 8);
    QCOMPARE(G->GetMark(0, 0, 8), cmTarget);
    QCOMPARE(G->GetMark(0, 8, 8), cmTarget);
    Click(0, rookCol, 8);
    QCOMPARE(Text(), text);
    QCOMPARE(G->GetPiece(0, kingCol, 8), kcWhite);
    QCOMPARE(G->GetPiece(0, newRookCol, 8), 3);
    QCOMPARE(G->GetPiece(0, rookCol, 8), pcEmpty);
    QCOMPARE(G->GetPiece(0, 5, 8), pcEmpty);
    QCOMPARE(G->State[ciWhite], psNoCastling);
  }

  // In a server game where this player is black, the white pawn may be selected and its targets
  // marked, but the move is refused and the turn stays with white.
  void foreignColourInServerPlayCannotMove() {
    EmptyGame(G, gmServer);
    Kings();
    G->MyColor = cnBlack;
    G->SetPiece(0, 3, 3, 6);
    Move(0, 3, 3, 0, 3, 2);
    QCOMPARE(G->GetPiece(0, 3, 3), 6);
    QCOMPARE(G->GetPiece(0, 3, 2), pcEmpty);
    QVERIFY(FormQuorvalint->PieceSelected);
    QCOMPARE(G->GetMark(0, 3, 3), cmSelected);
    QCOMPARE(G->GetMark(0, 3, 2), cmTarget);
    QCOMPARE(G->Status, cnWhite);
  }

  // Every way of closing the dialog promotes; the queen is preselected.
  void promotionDialogCloses_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Enter") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
    QTest::newRow("OK button") << 3;
  }
  // A white pawn crosses from level VIII to IX and captures code 11. With the queen preselected,
  // each of the four ways ends with Qw (code 2) and no message.
  void promotionDialogCloses() {
    QFETCH(int, way);
    G->SetPiece(7, 2, 6, 6);
    G->SetPiece(8, 3, 5, 11);
    WhenTransformOpens([way](TFormTransform* d) {
      QCOMPARE(d->ui->ListViewTransform->count(), 5);
      QCOMPARE(d->ui->ListViewTransform->item(0)->text(), QStringLiteral("Queen"));
      if (way == 0) PressOnFocus(d, Qt::Key_Return);
      if (way == 1) PressOnFocus(d, Qt::Key_Escape);
      if (way == 2) d->close();
      if (way == 3) QTest::mouseClick(d->ui->BitBtnOk, Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    Move(7, 2, 6, 8, 3, 5);
    QCOMPARE(Text(), QStringLiteral("x Pw VIII:c3 - IX:d4 Qw"));
    QCOMPARE(G->GetPiece(8, 3, 5), 2);
    QCOMPARE(G->Status, cnBlack);
    QVERIFY(F->Messages.isEmpty());
  }

  void promotionToPawnAndWithoutSelection() {
    // Black promotes on level IX; picking the pawn keeps it and names it.
    G->Status = cnBlack;
    G->SetPiece(7, 6, 2, 13);
    WhenTransformOpens([this](TFormTransform* d) {
      QListWidget* list = d->ui->ListViewTransform;
      QCOMPARE(list->item(4)->text(), QStringLiteral("Pawn"));
      // Nothing picked: refused with a warning, the dialog stays.
      list->clearSelection();
      PressOnFocus(d, Qt::Key_Return);
      QVERIFY(d->isVisible());
      QCOMPARE(F->Messages.size(), 1);
      QCOMPARE(F->Messages[0].Text, QStringLiteral("Please select a piece."));
      QCOMPARE(F->Messages[0].Icon, TMsgIcon::Warning);
      // Clicking the last item sets Chosen to 13, the black pawn's own code, so the promotion
      // keeps the pawn.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualItemRect(list->item(4)).center());
      QCOMPARE(d->Chosen, 13);
      QTest::mouseClick(d->ui->BitBtnOk, Qt::LeftButton);
      QVERIFY(!d->isVisible());
    });
    Move(7, 6, 2, 8, 6, 2);
    QCOMPARE(Text(), QStringLiteral("Pb VIII:g7 - IX:g7 Pb"));
    QCOMPARE(G->GetPiece(8, 6, 2), 13);
  }

  // Unlike the knight test, capturing code 7 here leaves the promoted knight (code 5) on the
  // target cell.
  void pawnCapturingAVexarOnAPromotionCell() {
    G->SetPiece(7, 3, 6, 6);
    G->SetPiece(8, 4, 5, 7);
    WhenTransformOpens([](TFormTransform* d) {
      QListWidget* list = d->ui->ListViewTransform;
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualItemRect(list->item(3)).center());
      PressOnFocus(d, Qt::Key_Return);
    });
    Click(7, 3, 6);
    QCOMPARE(G->GetMark(8, 4, 5), cmTarget);
    Click(8, 4, 5);
    QCOMPARE(Text(), QStringLiteral("x Pw VIII:d3 - IX:e4 Nw"));
    QCOMPARE(G->GetPiece(8, 4, 5), 5);
    QCOMPARE(G->GetPiece(7, 3, 6), pcEmpty);
  }

  // Brown's list holds codes 23 to 27. Picking item 1 and then pressing Escape still promotes,
  // giving the rook, code 24.
  void brownPromotionListsItsOwnPieces() {
    G->Status = cnBrown;
    G->State[ciBrown] = psNoCastling;
    G->SetPiece(8, 5, 8, kcBrown);
    G->SetPiece(1, 1, 6, 27);
    WhenTransformOpens([](TFormTransform* d) {
      QListWidget* list = d->ui->ListViewTransform;
      const char* names[5] = {"Queen", "Rook", "Bishop", "Knight", "Pawn"};
      for (int i = 0; i < 5; ++i) {
        QCOMPARE(list->item(i)->text(), QString::fromLatin1(names[i]));
        QCOMPARE(list->item(i)->data(Qt::UserRole).toInt(), 23 + i);
      }
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualItemRect(list->item(1)).center());
      PressOnFocus(d, Qt::Key_Escape);
    });
    // Brown's pawns run towards level I.
    Move(1, 1, 6, 0, 1, 6);
    QCOMPARE(Text(), QStringLiteral("Pr II:b3 - I:b3 Rr"));
    QCOMPARE(G->GetPiece(0, 1, 6), 24);
  }
};

QTEST_MAIN(TestMoveInput)
#include "TestMoveInput.moc"
