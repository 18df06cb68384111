/*
 * Qt Test suite that drives local play through the main window: the login page, the tool bar, the
 * new-game dialog, moves made by clicks, the rows stored in SQLite, Repeat and the demonstration.
 * init starts a fresh fixture for every slot, turns sound off and sets the demonstration pause to
 * zero, so a demonstration runs to its end inside the click that starts it. Modal dialogs are
 * answered from single-shot timers queued before the call that opens them, because that call
 * blocks in the dialog's own event loop. Stored state is read back with direct SQL queries on the
 * data module's connection.
 */
#include <QtTest>

#include "PlayHelpers.h"
#include "UnitLimits.h"
#include "UnitNew.h"
#include "UnitSettings.h"
#include "WindowFixture.h"
#include "ui_UnitNew.h"

using namespace play;

namespace {

// Holds one row of the moves table, with arrays indexed by colour: white, black, yellow, brown.
// Draw starts at -1, so an empty result differs from a stored draw value of 0.
struct TStoredRow {
  int Status = 0;
  int State[4] = {};
  int Vexar[4] = {};
  int Pawn[4] = {};
  int Draw = -1;
  QString Text;
};

TStoredRow FirstStoredRow() {
  QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
  // Takes the row with the lowest _id, which is the START row the tests expect after a new game or
  // a restart.
  q.exec(QStringLiteral("select * from moves order by _id limit 1"));
  TStoredRow r;
  // With no row the defaults come back, and comparisons against them fail instead of crashing.
  if (!q.next()) return r;
  // This order must match the colour index used for State, Vexar and Pawn, so that for example
  // state_yellow lands in State[2].
  const char* names[4] = {"white", "black", "yellow", "brown"};
  r.Status = q.value(QStringLiteral("status")).toInt();
  for (int c = 0; c < 4; ++c) {
    r.State[c] = q.value(QStringLiteral("state_%1").arg(QLatin1String(names[c]))).toInt();
    r.Vexar[c] = q.value(QStringLiteral("vexar_%1").arg(QLatin1String(names[c]))).toInt();
    r.Pawn[c] = q.value(QStringLiteral("pawn_%1").arg(QLatin1String(names[c]))).toInt();
  }
  r.Draw = q.value(QStringLiteral("draw")).toInt();
  r.Text = q.value(QStringLiteral("moves")).toString();
  return r;
}

QVariant HeaderValue(const char* Column) {
  QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
  // The column name is pasted into the SQL, so only fixed literals are passed. An invalid QVariant
  // comes back when game 1 has no row.
  q.exec(QStringLiteral("select %1 from games where _id = 1").arg(QLatin1String(Column)));
  return q.next() ? q.value(0) : QVariant();
}

// Runs the new-game dialog: Work sets it up, then OK is clicked.
void WithNewDialog(std::function<void(TFormNew*)> Work) {
  // The timer fires once ActionNewExecute has entered the dialog's loop. It waits up to 2 s for
  // the dialog, runs Work, and clicks OK only if OK is enabled. If the dialog is still open
  // afterwards, reject closes it, so the blocking call below always returns.
  QTimer::singleShot(0, [Work] {
    QTRY_VERIFY_WITH_TIMEOUT(FormNew->isVisible(), 2000);
    Work(FormNew);
    if (FormNew->isVisible() && FormNew->ui->BitBtnOk->isEnabled()) QTest::mouseClick(FormNew->ui->BitBtnOk, Qt::LeftButton);
    if (FormNew->isVisible()) FormNew->reject();
  });
  // Blocks until the dialog closes, so the game state is final when WithNewDialog returns.
  FormQuorvalint->ActionNewExecute();
}

void SetBox(QAbstractButton* Box, bool Checked) {
  // Clicks only when the state differs, so calling it twice does no harm. A real click at the
  // indicator, rather than setChecked, runs the same handlers as a user.
  if (Box->isChecked() != Checked) QTest::mouseClick(Box, Qt::LeftButton, Qt::NoModifier, QPoint(5, Box->height() / 2));
}

}  // namespace

class TestLocalPlay : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;
  TGame* G = nullptr;
  Ui::TFormQuorvalint* U = nullptr;

  // The visible tool-bar commands, left to right, "|" for a separator.
  QStringList ToolBar() {
    QStringList items;
    // Hidden actions are skipped. The games button is a widget on the bar, so its text comes from
    // its own default action rather than from the action that holds it.
    for (QAction* a : U->ToolBarQuorvalint->actions()) {
      if (!a->isVisible()) continue;
      if (a->isSeparator())
        items << QStringLiteral("|");
      else if (QWidget* w = U->ToolBarQuorvalint->widgetForAction(a); w == FormQuorvalint->ToolButtonGames)
        items << FormQuorvalint->ToolButtonGames->defaultAction()->text();
      else
        items << a->text();
    }
    return items;
  }

 private slots:
  void init() {
    F = new TWindowFixture;
    F->Start();
    G = FormQuorvalint->Game;
    U = FormQuorvalint->ui.get();
    FormSettings->SetSound(false);
    // Zero pause lets a demonstration finish synchronously. The slots that test interrupting a
    // demonstration raise this value again.
    DataModuleDM->DemoPauseMs = 0;
  }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  void okButtonRules() {
    // Server login is the default. It needs a non-blank e-mail address and a password before OK is
    // enabled.
    QVERIFY(U->RadioButtonServer->isChecked());
    U->EditEmail->clear();
    U->EditPassword->clear();
    QVERIFY(!U->BitBtnOk->isEnabled());
    // Blanks typed into the e-mail edit are dropped, the password keeps them.
    U->EditEmail->setFocus();
    QTest::keyClicks(U->EditEmail, QStringLiteral(" a b@c "));
    QCOMPARE(U->EditEmail->text(), QStringLiteral("ab@c"));
    QVERIFY(!U->BitBtnOk->isEnabled());
    QTest::keyClicks(U->EditPassword, QStringLiteral(" p "));
    QCOMPARE(U->EditPassword->text(), QStringLiteral(" p "));
    QVERIFY(U->BitBtnOk->isEnabled());
    // An e-mail address of blanks only does not count.
    U->EditEmail->setText(QStringLiteral("  \t"));
    QVERIFY(!U->BitBtnOk->isEnabled());
    // Local play needs neither.
    QTest::mouseClick(U->RadioButtonLocal, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    QVERIFY(U->BitBtnOk->isEnabled());
    QVERIFY(!U->EditEmail->isEnabled() && !U->EditPassword->isEnabled() && !U->CheckBoxShow->isEnabled());
    QTest::mouseClick(U->RadioButtonServer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    // After the switch back to server mode the e-mail edit still holds no usable address, so OK
    // stays off.
    QVERIFY(U->EditEmail->isEnabled() && !U->BitBtnOk->isEnabled());
    // The show-password switch.
    QCOMPARE(U->EditPassword->echoMode(), QLineEdit::Password);
    U->CheckBoxShow->setChecked(true);
    QCOMPARE(U->EditPassword->echoMode(), QLineEdit::Normal);
    U->CheckBoxShow->setChecked(false);
    QCOMPARE(U->EditPassword->echoMode(), QLineEdit::Password);
    // Links whose windows the program does not have are hidden.
    QVERIFY(U->LabelDemo->isVisible() && U->LabelRegistry->isVisible() && U->LabelHelp->isVisible());
  }

  void toolBarAndEnablingByMode() {
    QCOMPARE(ToolBar(), (QStringList{"Exit", "Login", "|", "Settings", "Themes", "|", "Info", "Rating", "Messages", "|",
                                     "Resign", "Draw", "Save", "Repeat", "Moves", "|", "New", "|", "Tooltip", "About",
                                     "Help"}));
    // Resign and Draw stay off until a game page is open.
    QVERIFY(!U->ActionResign->isEnabled() && !U->ActionDraw->isEnabled());
    LoginLocal();
    QVERIFY(U->ActionResign->isEnabled() && U->ActionDraw->isEnabled());
    // Games, Save and Info stay disabled in local play.
    QVERIFY(!U->ActionGames->isEnabled() && !U->ActionSave->isEnabled() && !U->ActionInfo->isEnabled());
    QCOMPARE(FormQuorvalint->StatusPanel(3), QStringLiteral("Login: It's My play!"));
    QCOMPARE(FormQuorvalint->StatusPanel(4), QStringLiteral("Mode: Local"));
    QCOMPARE(FormQuorvalint->StatusPanel(2), QStringLiteral("Theme: Geometry of the cube"));
    for (TPlayer* p : FormQuorvalint->Players) QCOMPARE(p->Online, 1);
    FormQuorvalint->activateWindow();
    // The key click reaches the window's shortcuts only when the window is active. F8 then leaves
    // to the login page and resets the mode to gmNone.
    QVERIFY(QTest::qWaitForWindowActive(FormQuorvalint));
    QTest::keyClick(FormQuorvalint, Qt::Key_F8);
    QCOMPARE(G->Mode, gmNone);
    QCOMPARE(U->NotebookQuorvalint->currentWidget(), U->PageLogin);
    QVERIFY(!U->ActionResign->isEnabled() && !U->ActionDraw->isEnabled());
    QVERIFY(F->Messages.isEmpty());
  }

  void enterOnTheLoginPageLogsIn() {
    QTest::mouseClick(U->RadioButtonLocal, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    // Return on the radio button logs in just as OK does.
    QTest::keyClick(U->RadioButtonLocal, Qt::Key_Return);
    QCOMPARE(G->Mode, gmLocal);
    QCOMPARE(U->NotebookQuorvalint->currentWidget(), U->PageQuorvalint);
  }

  void themeWithoutRowShowsAnEmptyName() {
    // No theme row has this id, so the panel shows the label with an empty name.
    FormQuorvalint->ThemeId = 999;
    FormQuorvalint->ShowTheme();
    QCOMPARE(FormQuorvalint->StatusPanel(2), QStringLiteral("Theme: "));
  }

  void newGameDialogRules() {
    LoginLocal();
    WithNewDialog([this](TFormNew* d) {
      Ui::TFormNew* n = d->ui.get();
      QVERIFY(n->EditTitle->text().startsWith(QStringLiteral("Game-")));
      QVERIFY(n->CheckBoxVexar->isChecked() && !n->CheckBoxVexar->isEnabled());
      QVERIFY(n->CheckBoxFreeze->isChecked() && !n->CheckBoxFreeze->isEnabled());
      QVERIFY(n->BitBtnOk->isEnabled());
      n->EditTitle->setText(QStringLiteral("   "));
      QVERIFY(!n->BitBtnOk->isEnabled());
      n->EditTitle->setText(QStringLiteral("  Duel  "));
      QVERIFY(n->BitBtnOk->isEnabled());
      // Unchecking black while black moves first: white is offered instead.
      n->RadioButtonBlack->setChecked(true);
      SetBox(n->CheckBoxBlack, false);
      QVERIFY(!n->RadioButtonBlack->isChecked() && !n->RadioButtonBlack->isEnabled());
      QVERIFY(n->RadioButtonWhite->isChecked());
      QVERIFY(!n->BitBtnOk->isEnabled());  // one colour only
      // Light against Dark checks and locks all four boxes.
      SetBox(n->CheckBoxCooperative, true);
      for (QAbstractButton* b : {n->CheckBoxWhite, n->CheckBoxBlack, n->CheckBoxYellow, n->CheckBoxBrown})
        QVERIFY(b->isChecked() && !b->isEnabled());
      for (QAbstractButton* r : {n->RadioButtonWhite, n->RadioButtonBlack, n->RadioButtonYellow, n->RadioButtonBrown})
        QVERIFY(r->isEnabled());
      QVERIFY(n->BitBtnOk->isEnabled());
      SetBox(n->CheckBoxCooperative, false);
      for (QAbstractButton* b : {n->CheckBoxWhite, n->CheckBoxBlack, n->CheckBoxYellow, n->CheckBoxBrown})
        QVERIFY(!b->isChecked() && b->isEnabled());
      for (QAbstractButton* r : {n->RadioButtonWhite, n->RadioButtonBlack, n->RadioButtonYellow, n->RadioButtonBrown})
        QVERIFY(!r->isChecked() && !r->isEnabled());
      QVERIFY(!n->BitBtnOk->isEnabled());
      // A local title is held to the length the status bar is made for.
      SetBox(n->CheckBoxWhite, true);
      SetBox(n->CheckBoxBlack, true);
      n->EditTitle->setText(QString(limits::MaxTitleLength + 1, u'T'));
      QTest::mouseClick(n->BitBtnOk, Qt::LeftButton);
      QVERIFY(d->isVisible());
      QCOMPARE(F->Messages.size(), 1);
      QVERIFY2(F->Messages[0].Text.startsWith(QStringLiteral("Title:")), qPrintable(F->Messages[0].Text));
      // Esc leaves without a game.
      QTest::keyClick(d, Qt::Key_Escape);
      QVERIFY(!d->isVisible());
    });
    // Esc leaves without a game: there is no status and nothing is stored.
    QCOMPARE(G->Status, gsNoGame);
    QCOMPARE(StoredRows(), 0);
  }

  // players is given in white, black, yellow, brown order. first is the colour to move. moves is
  // the Vexar move count, where combo index 0 means 5, so 9 selects index 4.
  void newLocalGames_data() {
    QTest::addColumn<QList<bool>>("players");
    QTest::addColumn<bool>("coop");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("moves");
    QTest::newRow("two") << QList<bool>{true, true, false, false} << false << int(cnBlack) << 5;
    QTest::newRow("three") << QList<bool>{true, false, true, true} << false << int(cnYellow) << 9;
    QTest::newRow("four") << QList<bool>{true, true, true, true} << false << int(cnBrown) << 7;
    QTest::newRow("light against dark") << QList<bool>{true, true, true, true} << true << int(cnWhite) << 8;
  }
  void newLocalGames() {
    QFETCH(QList<bool>, players);
    QFETCH(bool, coop);
    QFETCH(int, first);
    QFETCH(int, moves);
    LoginLocal();
    // Flags of an earlier position do not outlive the new game.
    G->SetFrozenByBlack(3, 3, 3, true);
    WithNewDialog([&](TFormNew* d) {
      Ui::TFormNew* n = d->ui.get();
      n->EditTitle->setText(QStringLiteral("  Cube  "));
      SetBox(n->CheckBoxCooperative, coop);
      if (!coop) {
        QAbstractButton* boxes[4] = {n->CheckBoxWhite, n->CheckBoxBlack, n->CheckBoxYellow, n->CheckBoxBrown};
        for (int c = 0; c < 4; ++c) SetBox(boxes[c], players[c]);
      }
      QAbstractButton* radios[4] = {n->RadioButtonWhite, n->RadioButtonBlack, n->RadioButtonYellow,
                                    n->RadioButtonBrown};
      // Indexing by first - cnWhite relies on the colour codes running consecutively from cnWhite
      // in this order.
      QTest::mouseClick(radios[first - cnWhite], Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
      n->ComboBoxMoves->setCurrentIndex(moves - 5);
    });
    QCOMPARE(G->Status, first);
    QCOMPARE(G->OptCooperative, coop);
    QVERIFY(G->OptFreeze && G->OptShowVexarMoves);
    QCOMPARE(FormQuorvalint->StatusPanel(0), QStringLiteral("Tiile: Cube"));
    QCOMPARE(FormQuorvalint->StatusPanel(1),
             coop ? QStringLiteral("Parameter: Vex, Fre, LvsD") : QStringLiteral("Parameter: Vex, Fre"));
    // A new game stores exactly one row, the START position.
    QCOMPARE(StoredRows(), 1);
    const TStoredRow row = FirstStoredRow();
    QCOMPARE(row.Status, first);
    for (int c = 0; c < 4; ++c) {
      QCOMPARE(row.State[c], players[c] ? int(psBothCastlings) : int(psAbsent));
      QCOMPARE(row.Vexar[c], moves);
      QCOMPARE(row.Pawn[c], -1);
      // Absent colours have no pieces.
      QCOMPARE(G->GetPiece(c < 2 ? 0 : 8, 5, c % 2 ? 0 : 8), players[c] ? c * 7 + 1 : pcEmpty);
      QVERIFY(!FormQuorvalint->Players[c]->GetCountry().isEmpty());
    }
    QCOMPARE(row.Draw, 0);
    QCOMPARE(row.Text, QStringLiteral("START"));
    // The title is stored trimmed: "  Cube  " becomes "Cube".
    QCOMPARE(HeaderValue("title").toString(), QStringLiteral("Cube"));
    QCOMPARE(HeaderValue("first").toInt(), first);
    QCOMPARE(HeaderValue("move").toInt(), moves);
    QVERIFY(!G->IsFrozenByBlack(3, 3, 3));
  }

  void loginContinuesTheStoredGameAndRestartsAFinishedOne() {
    LoginLocal();
    WithNewDialog([](TFormNew* d) {
      QTest::mouseClick(d->ui->RadioButtonBlack, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    });
    QCOMPARE(G->Status, cnBlack);
    // The move goes from (1, 3, 0) to (2, 3, 0). Turn passes to white and a second row is stored.
    Move(1, 3, 0, 2, 3, 0);  // Pb II:d9 - III:d9
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(StoredRows(), 2);

    // Away and back: the last stored position with white to move.
    FormQuorvalint->ActionLoginExecute();
    LoginLocal();
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(G->GetPiece(2, 3, 0), 13);
    QCOMPARE(G->GetPiece(1, 3, 0), pcEmpty);
    QCOMPARE(FormQuorvalint->StatusPanel(0).startsWith(QStringLiteral("Tiile: Game-")), true);
    QCOMPARE(StoredRows(), 2);

    // White resigns: the game is over; the next login starts it again.
    SetMessageAnswerer([](const TMsgRequest&) { return TMsgResult::Yes; });
    FormQuorvalint->ActionResignExecute();
    QCOMPARE(G->Status, gsOver);
    // The resignation adds a third row.
    QCOMPARE(StoredRows(), 3);
    FormQuorvalint->ActionLoginExecute();
    LoginLocal();
    // Because the stored game was over, this login restarts it: one START row, white to move, and
    // piece 13 back on its starting cell.
    QCOMPARE(StoredRows(), 1);
    QCOMPARE(FirstStoredRow().Text, QStringLiteral("START"));
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(G->State[ciWhite], psBothCastlings);
    QCOMPARE(G->State[ciBlack], psBothCastlings);
    QCOMPARE(G->GetPiece(1, 3, 0), 13);
  }

  void repeatKeepsAbsentColoursOutAndWhiteFirst() {
    LoginLocal();
    WithNewDialog([](TFormNew* d) {
      Ui::TFormNew* n = d->ui.get();
      SetBox(n->CheckBoxWhite, false);
      SetBox(n->CheckBoxBrown, true);
      QTest::mouseClick(n->RadioButtonBrown, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
      // Combo index 1 means 6 Vexar moves, which is the value every colour must have after Repeat.
      n->ComboBoxMoves->setCurrentIndex(1);
    });
    QCOMPARE(G->Status, cnBrown);
    QCOMPARE(G->State[ciWhite], psAbsent);
    Move(8, 2, 1, 8, 2, 2);  // Pr IX:c8 - IX:c7
    // The Vexar count and the draw flags are altered, and the game is set over, so Repeat must
    // visibly reset them. UpdateStatus is called to enable Repeat.
    G->VexarMovesLeft[ciBlack] = 2;
    G->Draw = 0x40;
    G->Status = gsOver;
    FormQuorvalint->UpdateStatus();
    QVERIFY(U->ActionRepeat->isEnabled());
    U->ActionRepeat->trigger();
    QCOMPARE(G->Status, cnWhite);
    const int expected[4] = {psBothCastlings, psBothCastlings, psAbsent, psBothCastlings};
    for (int c = 0; c < 4; ++c) {
      QCOMPARE(G->State[c], expected[c]);
      QCOMPARE(G->VexarMovesLeft[c], 6);
      QCOMPARE(G->Pawn[c], -1);
    }
    QCOMPARE(G->Draw, 0);
    // The moved piece is back on (8, 2, 1), and the table is reduced to a single START row.
    QCOMPARE(G->GetPiece(8, 2, 1), 27);
    QCOMPARE(G->GetPiece(0, 5, 8), kcWhite);
    QCOMPARE(StoredRows(), 1);
    QCOMPARE(FirstStoredRow().Text, QStringLiteral("START"));
    // Repeat is disabled again once the restarted game is running.
    QVERIFY(!U->ActionRepeat->isEnabled());
  }

  void newAndRepeatOutsideLocalPlayDoNothing() {
    G->Mode = gmServer;
    FormQuorvalint->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FormQuorvalint));
    // Insert is the New shortcut. It must not open the dialog in server mode, and ActionNewExecute
    // must not open it with no mode either.
    QTest::keyClick(FormQuorvalint, Qt::Key_Insert);
    QVERIFY(!FormNew->isVisible());
    G->Mode = gmNone;
    FormQuorvalint->ActionNewExecute();
    QVERIFY(!FormNew->isVisible());
    // The same key in local play opens the dialog.
    G->Mode = gmLocal;
    bool opened = false;
    // Checks visibility while the dialog's loop runs, then rejects the dialog so that keyClick
    // returns.
    QTimer::singleShot(0, [&opened] {
      opened = FormNew->isVisible();
      FormNew->reject();
    });
    QTest::keyClick(FormQuorvalint, Qt::Key_Insert);
    QVERIFY(opened);
  }

  void demonstrationStoresNothingAndEndsOnTheLoginPage() {
    LoginLocal();
    WithNewDialog([](TFormNew*) {});
    Move(0, 3, 7, 0, 3, 6);
    // The row count and last text are taken before the demonstration, to show that it stores
    // nothing.
    const int rows = StoredRows();
    const QString last = LastStoredText();
    FormQuorvalint->ActionLoginExecute();
    // With a zero pause the whole demonstration runs inside this click.
    QTest::mouseClick(U->LabelDemo, Qt::LeftButton);
    QCOMPARE(G->Mode, gmNone);
    QCOMPARE(U->NotebookQuorvalint->currentWidget(), U->PageLogin);
    QVERIFY(U->LabelHint->text().isEmpty());
    QCOMPARE(FormQuorvalint->StatusPanel(4), QStringLiteral("Mode: Demo"));
    QCOMPARE(FormQuorvalint->StatusPanel(0), QStringLiteral("Tiile: -"));
    QCOMPARE(FormQuorvalint->StatusPanel(1), QStringLiteral("Parameter: Vex, Fre"));
    QVERIFY(FormQuorvalint->StatusPanel(2).isEmpty());
    QCOMPARE(G->Status, gsOver);  // the demonstration ends in mate
    QCOMPARE(StoredRows(), rows);
    QCOMPARE(LastStoredText(), last);
    for (TPlayer* p : FormQuorvalint->Players) QVERIFY(!p->GetCountry().isEmpty());
    QVERIFY(F->Messages.isEmpty());

    // A login afterwards finds the local game as it was.
    LoginLocal();
    QCOMPARE(FormQuorvalint->StatusPanel(4), QStringLiteral("Mode: Local"));
    QCOMPARE(G->GetPiece(0, 3, 6), 6);
  }

  // At its own pace the demonstration runs for more than a minute; Esc ends
  // it at once on the login page, long before its final mate.
  void escapeEndsTheDemonstrationAtOnce() {
    DataModuleDM->DemoPauseMs = 500;
    const int clicks = FormQuorvalint->CellClickCount;
    // Fires during the demonstration's pauses: the click must not reach a board, and Esc ends the
    // demonstration.
    QTimer::singleShot(700, FormQuorvalint, [] {
      // Input other than Esc does not reach the boards meanwhile.
      Click(0, 4, 7);
      QTest::keyClick(FormQuorvalint, Qt::Key_Escape);
    });
    // Blocks until the demonstration ends. A status other than gsOver shows it stopped before the
    // mate.
    QTest::mouseClick(U->LabelDemo, Qt::LeftButton);
    QVERIFY(G->Status != gsOver);
    QCOMPARE(FormQuorvalint->CellClickCount, clicks);
    QCOMPARE(U->NotebookQuorvalint->currentWidget(), U->PageLogin);
    QVERIFY(U->LabelHint->text().isEmpty());
    QVERIFY(F->Messages.isEmpty());
  }

  // The close box during the demonstration ends the program's event loop
  // at once.
  void closingDuringTheDemonstrationEndsTheProgram() {
    DataModuleDM->DemoPauseMs = 500;
    // The demonstration is started from inside exec, so that closing the window can end that loop.
    QTimer::singleShot(0, FormQuorvalint, [this] { QTest::mouseClick(U->LabelDemo, Qt::LeftButton); });
    QTimer::singleShot(700, FormQuorvalint, [] { FormQuorvalint->close(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // Exits with code 1 after 30 s, so a hung loop fails the test instead of blocking it.
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failsafe.start(30000);
    QCOMPARE(QApplication::exec(), 0);
    // A still-active failsafe shows that the window's close, not the timeout, ended the loop.
    QVERIFY(failsafe.isActive());
    QVERIFY(!FormQuorvalint->isVisible());
    QVERIFY(G->Status != gsOver);
  }
};

// Builds the application object and runs every private slot, with init and cleanup around each
// one.
QTEST_MAIN(TestLocalPlay)
#include "TestLocalPlay.moc"
