// Clicks on the boards as a player makes them, and reads of the stored
// positions, for the tests that play.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "UnitBoard.h"
#include "UnitPlayer.h"
#include "UnitGame.h"
#include "UnitQuorvalint.h"
#include "UnitSettings.h"
#include "UnitTransform.h"
#include "ui_UnitQuorvalint.h"
#include "ui_UnitTransform.h"
#include "WindowFixture.h"

namespace play {

// The program started for play, its sound off so that moves make no noise.
inline TWindowFixture* StartSilent() {
  auto* f = new TWindowFixture;
  f->Start();
  FormSettings->SetSound(false);
  return f;
}

// Chooses local play on the login page and logs in: the game page opens.
inline void LoginLocal() {
  Ui::TFormQuorvalint* u = FormQuorvalint->ui.get();
  QTest::mouseClick(u->RadioButtonLocal, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
  QVERIFY(u->RadioButtonLocal->isChecked());
  QTest::mouseClick(u->BitBtnOk, Qt::LeftButton);
  QCOMPARE(FormQuorvalint->Game->Mode, gmLocal);
  QCOMPARE(u->NotebookQuorvalint->currentWidget(), u->PageQuorvalint);
}

inline void Click(int Level, int Col, int Row) {
  QTest::mouseClick(FormQuorvalint->Boards[Level], Qt::LeftButton, Qt::NoModifier,
                    QPoint(Col * 30 + 15, Row * 30 + 15));
}

// Select the piece, then click the target.
inline void Move(int FromLevel, int FromCol, int FromRow, int ToLevel, int ToCol, int ToRow) {
  Click(FromLevel, FromCol, FromRow);
  Click(ToLevel, ToCol, ToRow);
}

// An empty board with white and black in play and white to move.
inline void EmptyGame(TGame* G, TGameMode Mode = gmLocal) {
  G->Mode = Mode;
  G->ClearPieces();
  G->ClearMarks();
  G->ClearFreeze();
  G->Status = cnWhite;
  G->MyColor = cnWhite;
  for (int c = 0; c < 4; ++c) {
    G->State[c] = c < 2 ? psNoCastling : psAbsent;
    G->VexarMovesLeft[c] = 7;
    G->Pawn[c] = -1;
    G->Check[c] = false;
  }
  G->Draw = 0;
  G->OptCooperative = false;
  FormQuorvalint->PieceSelected = false;
}

// Answers the promotion dialog once it is open: Work runs inside its loop.
inline void WhenTransformOpens(std::function<void(TFormTransform*)> Work) {
  QTimer::singleShot(0, [Work] {
    QTRY_VERIFY_WITH_TIMEOUT(FormTransform->isVisible(), 2000);
    Work(FormTransform);
    if (FormTransform->isVisible()) FormTransform->close();
  });
}

inline void PressOnFocus(TFormTransform* Dialog, Qt::Key Key) {
  QWidget* target = Dialog->focusWidget() ? Dialog->focusWidget() : Dialog;
  QTest::keyClick(target, Key);
}

inline int StoredRows() {
  QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
  q.exec(QStringLiteral("select count(*) from moves"));
  return q.next() ? q.value(0).toInt() : -1;
}

inline QString LastStoredText() {
  QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
  q.exec(QStringLiteral("select moves from moves order by _id desc limit 1"));
  return q.next() ? q.value(0).toString() : QString();
}

}  // namespace play
