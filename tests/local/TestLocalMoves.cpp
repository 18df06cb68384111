/*
 * Drives the local move list against the stored move rows of a local game, answering the FormLast
 * question with whichever button a test picks. Each test starts a silent program, logs in locally
 * and makes a new game that has one START row. StoreRow then adds rows that differ only by a pawn
 * on I:a, so the board shows which row is selected. WithMoves sets the test body to run once
 * FormLocal shows, opens the list and then requires it to be closed. AnswerLast sets one reply for
 * the next FormLast and counts in LastShown how often that question appeared.
 */
#include <QtTest>

#include "LocalHelpers.h"
#include "PlayHelpers.h"
#include "UnitLast.h"
#include "UnitLocal.h"
#include "UnitLists.h"
#include "UnitLocalForms.h"
#include "UnitNew.h"
#include "UnitSettings.h"
#include "WindowFixture.h"
#include "ui_UnitLast.h"
#include "ui_UnitLocal.h"
#include "ui_UnitNew.h"

using namespace local;

class TestLocalMoves : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;
  // The main window's game; its board and Status are what the move list changes as rows are shown.
  TGame* G = nullptr;
  // How many times FormLast asked during the current test; raised by AnswerLast's handler and
  // reset in init.
  int LastShown = 0;

  // A new local game with the dialog's proposals: one stored row, "START".
  void NewGame() {
    // The OK click is set up before the action that shows FormNew, so the dialog is accepted with
    // its own proposals and the new game holds exactly one stored row.
    WhenShown(FormNew, [] { QTest::mouseClick(FormNew->ui->BitBtnOk, Qt::LeftButton); });
    FormQuorvalint->ActionNewExecute();
    QCOMPARE(play::StoredRows(), 1);
  }
  // A stored row whose position differs from the one before by a white pawn
  // on I:a<Rank>.
  void StoreRow(const char* Text, int Rank) {
    // Rank maps to board row 9 - Rank: rank 4 lands on row 5 and rank 3 on row 6, the cells the
    // tests read back with GetPiece.
    G->SetPiece(0, 0, 9 - Rank, 6);
    G->MoveText = Text;
    DataModuleDM->SaveLocalMove();
  }
  // Answers the question of FormLast with the button given.
  void AnswerLast(QPushButton* Ui::TFormLast::*Button) {
    WhenShown(FormLast, [this, Button] {
      ++LastShown;
      // Button is a pointer to a member of the generated form, so this one helper clicks Cancel,
      // Last or Delete as the caller chooses.
      QTest::mouseClick((*FormLast->ui).*Button, Qt::LeftButton);
    });
  }
  QStringList Column(int Index) {
    // Collects one column's text over all rows: column 0 holds the running number and column 1 the
    // move text.
    QStringList texts;
    for (int r = 0; r < FormLocal->ui->ListViewLocal->rowCount(); ++r)
      texts << FormLocal->ui->ListViewLocal->item(r, Index)->text();
    return texts;
  }
  // Opens the move list; Work runs inside it and must leave it closed.
  void WithMoves(std::function<void()> Work) {
    WhenShown(FormLocal, Work);
    FormQuorvalint->ActionMovesExecute();
    // ActionMovesExecute returns only after the list is gone, so a Work that leaves it open fails
    // here.
    QVERIFY(!FormLocal->isVisible());
  }

 private slots:
  void init() {
    // Each test gets a new silent program, a local login and a new game, so the stored rows start
    // at one.
    F = play::StartSilent();
    G = FormQuorvalint->Game;
    LastShown = 0;
    play::LoginLocal();
    NewGame();
  }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  // With only the START row, the list opens on it and cannot step either way, and Escape closes it
  // without FormLast asking.
  void oneRowClosesAtOnceWithPriorAndNextDisabled() {
    WithMoves([this] {
      QCOMPARE(FormLocal->ui->ListViewLocal->rowCount(), 1);
      QCOMPARE(FormLocal->SelectedRow(), 0);
      QVERIFY(!FormLocal->ui->ActionPrior->isEnabled() && !FormLocal->ui->ActionNext->isEnabled());
      QTest::keyClick(FormLocal->ui->ListViewLocal, Qt::Key_Escape);
    });
    QCOMPARE(LastShown, 0);
  }

  // Rows START, A, B: the list opens on the last row, and stepping back shows each row's position.
  // Leaving while an earlier row is shown asks FormLast every time, whether through close() or
  // Escape.
  void stepsAndTheQuestionOnLeavingAnEarlierRow() {
    StoreRow("A", 4);
    StoreRow("B", 3);
    WithMoves([this] {
      Ui::TFormLocal* u = FormLocal->ui.get();
      QCOMPARE(Column(1), (QStringList{"START", "A", "B"}));
      QCOMPARE(FormLocal->SelectedRow(), 2);
      QVERIFY(u->ActionPrior->isEnabled() && !u->ActionNext->isEnabled());
      u->ActionPrior->trigger();
      QCOMPARE(FormLocal->SelectedRow(), 1);
      QVERIFY(u->ActionPrior->isEnabled() && u->ActionNext->isEnabled());
      QCOMPARE(G->GetPiece(0, 0, 5), 6);
      QCOMPARE(G->GetPiece(0, 0, 6), pcEmpty);
      // F4 steps back like Prior, from row A to START, where A's pawn is gone too.
      QTest::keyClick(u->ListViewLocal, Qt::Key_F4);
      QCOMPARE(FormLocal->SelectedRow(), 0);
      QVERIFY(!u->ActionPrior->isEnabled() && u->ActionNext->isEnabled());
      QCOMPARE(G->GetPiece(0, 0, 5), pcEmpty);
      // A click on the empty part of the list keeps the shown row.
      QTest::mouseClick(u->ListViewLocal->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 250));
      QCOMPARE(FormLocal->SelectedRow(), 0);
      // CurrentMoveId matches the id kept as UserRole data in the first column of the shown row.
      QCOMPARE(FormLocal->CurrentMoveId, u->ListViewLocal->item(0, 0)->data(Qt::UserRole).toInt());

      // Cancel keeps the window and the row; closing asks again.
      AnswerLast(&Ui::TFormLast::ButtonCancel);
      FormLocal->close();
      QCOMPARE(LastShown, 1);
      QVERIFY(FormLocal->isVisible());
      QCOMPARE(FormLocal->SelectedRow(), 0);
      AnswerLast(&Ui::TFormLast::ButtonCancel);
      QTest::keyClick(u->ListViewLocal, Qt::Key_Escape);
      QCOMPARE(LastShown, 2);
      QVERIFY(FormLocal->isVisible());

      // Next up to the last row, which closes without asking.
      FormLocal->activateWindow();
      // After the two question boxes, the list must be the active window again before it steps on.
      QVERIFY(QTest::qWaitForWindowActive(FormLocal));
      u->ActionNext->trigger();
      u->ActionNext->trigger();
      QCOMPARE(FormLocal->SelectedRow(), 2);
      QVERIFY(u->ActionPrior->isEnabled() && !u->ActionNext->isEnabled());
      // On the last row closing asks nothing, so LastShown stays at 2 and all three rows remain.
      u->ActionClose->trigger();
    });
    QCOMPARE(LastShown, 2);
    QCOMPARE(play::StoredRows(), 3);
  }

  void goToTheLastMoveShowsTheLatestPosition() {
    StoreRow("A", 4);
    StoreRow("B", 3);
    WithMoves([this] {
      // Selecting the START row shows its position, so B's pawn on row 6 is not there.
      SelectReportRow(FormLocal->ui->ListViewLocal, 0);
      QCOMPARE(G->GetPiece(0, 0, 6), pcEmpty);
      AnswerLast(&Ui::TFormLast::ButtonLast);
      FormLocal->close();
    });
    QCOMPARE(LastShown, 1);
    // Answering Last brings back the latest stored position, with both pawns on rows 5 and 6.
    QCOMPARE(G->GetPiece(0, 0, 5), 6);
    QCOMPARE(G->GetPiece(0, 0, 6), 6);
    QCOMPARE(play::StoredRows(), 3);
  }

  void deletingSubsequentMovesContinuesFromTheShownRow() {
    play::Move(0, 3, 7, 0, 3, 6);  // Pw I:d2 - I:d3
    play::Move(1, 3, 0, 2, 3, 0);  // Pb II:d9 - III:d9
    QCOMPARE(play::StoredRows(), 3);
    WithMoves([this] {
      // One step back shows the row after white's move, so black is to move.
      FormLocal->ui->ActionPrior->trigger();
      QCOMPARE(G->Status, cnBlack);
      // Delete drops the rows after the shown one and play goes on from it: two rows are left,
      // black is to move, and the black pawn is back on its start cell.
      AnswerLast(&Ui::TFormLast::ButtonDelete);
      FormLocal->close();
    });
    QCOMPARE(play::StoredRows(), 2);
    QCOMPARE(G->Status, cnBlack);
    QCOMPARE(G->GetPiece(1, 3, 0), 13);
    WithMoves([this] {
      QCOMPARE(FormLocal->ui->ListViewLocal->rowCount(), 2);
      // The list now opens on its last row, index 1, so closing it asks nothing and LastShown
      // stays at 1.
      QCOMPARE(FormLocal->SelectedRow(), 1);
      FormLocal->close();
    });
    QCOMPARE(LastShown, 1);
    // The next move is stored after the shown position.
    play::Move(1, 3, 0, 2, 3, 0);
    QCOMPARE(play::StoredRows(), 3);
    QCOMPARE(play::LastStoredText(), QStringLiteral("Pb II:d9 - III:d9"));
  }

  void runningNumbersStayDenseAfterGaps() {
    StoreRow("A", 4);
    StoreRow("B", 3);
    // Count returns the query's single value, here the row id of A.
    const int idA = Count(QStringLiteral("select _id from moves where moves = 'A'"));
    // Deleting after A removes B, so C is stored with id idA + 2, leaving a gap at idA + 1; the
    // running numbers still read 1, 2, 3.
    DataModuleDM->DeleteMovesAfter(idA);
    StoreRow("C", 3);
    WithMoves([this, idA] {
      QCOMPARE(Column(0), (QStringList{"1", "2", "3"}));
      QCOMPARE(Column(1), (QStringList{"START", "A", "C"}));
      QCOMPARE(FormLocal->ui->ListViewLocal->item(2, 0)->data(Qt::UserRole).toInt(), idA + 2);
      FormLocal->close();
    });
  }

  void emptyTableShowsAnEmptyListAndClosesAtOnce() {
    // With the table cleared the list has no rows, a trigger of Prior must leave the game status
    // as it was, and no box or question may appear.
    DataModuleDM->ClearMoves();
    const int status = G->Status;
    WithMoves([this] {
      QCOMPARE(FormLocal->ui->ListViewLocal->rowCount(), 0);
      QVERIFY(!FormLocal->ui->ActionPrior->isEnabled() && !FormLocal->ui->ActionNext->isEnabled());
      FormLocal->ui->ActionPrior->trigger();
      FormLocal->close();
    });
    QCOMPARE(LastShown, 0);
    QCOMPARE(G->Status, status);
    QVERIFY(F->Messages.isEmpty());
  }
};

QTEST_MAIN(TestLocalMoves)
#include "TestLocalMoves.moc"
