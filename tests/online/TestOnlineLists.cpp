/*
 * Checks the main window's online list windows (player information, messages, rating and the
 * server move list) against a running server process, along with the toolbar actions that open
 * them. initTestCase starts one server and adds accounts that all tests share. Each test builds a
 * fresh window fixture and logs in through StartAs, and cleanup deletes that fixture so the next
 * test starts clean. Ask talks to the server as another account by swapping the game object's
 * credentials for one exchange, so FinishedGame can play a whole game between two accounts with a
 * single client. Some tests fill lists directly through the windows' Fill methods to check
 * ordering and cell text without the server.
 */
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

#include "OnlineHelpers.h"
#include "UnitInfo.h"
#include "UnitLists.h"
#include "UnitMessage.h"
#include "UnitMoves.h"
#include "UnitRating.h"
#include "ui_UnitGames.h"
#include "ServerMoves.h"
#include "UnitRequests.h"

using namespace online;

class TestOnlineLists : public QObject {
  Q_OBJECT

  TServerProcess* Server = nullptr;
  // Fixture owned by the running test; StartAs creates it and cleanup deletes it. Its Messages
  // collect the message boxes the program would show.
  TWindowFixture* F = nullptr;
  // The main window's game object, read after StartOn. Tests change its mode, game id, e-mail and
  // player states directly.
  TGame* G = nullptr;
  Ui::TFormQuorvalint* U = nullptr;

  // The fixture must exist before StartOn, and G and U are read from the main window only after
  // it. The final mode check confirms that the login reached server play.
  void StartAs(const QString& Email, const QString& Password) {
    F = new TWindowFixture;
    StartOn(*F, *Server);
    G = FormQuorvalint->Game;
    U = FormQuorvalint->ui.get();
    Login(Email, Password);
    QCOMPARE(G->Mode, gmServer);
  }

  // One request as another player; the game object's credentials return.
  TReply Ask(const char* Email, const QString& Fragment) {
    // The credentials are saved before they are overwritten, so the logged-in account is back in
    // place once the exchange returns. All accounts asked for here use the codeword "secret".
    const std::string email = G->Email, codeword = G->Codeword;
    G->Email = Email;
    G->Codeword = "secret";
    TReply reply;
    const bool accepted = DataModuleDM->ServerExchange(Fragment, reply);
    G->Email = email;
    G->Codeword = codeword;
    // A refused exchange yields a default TReply, so callers never see a partly filled reply.
    return accepted ? reply : TReply();
  }
  // The colour to move's move from one cell to another on its own program,
  // or its resignation without cells.
  void Send(const char* Email, int32_t GameId, TCoord From = {-1, -1, -1}, TCoord To = {-1, -1, -1}) {
    // The game is loaded as the server reports it. The first polled entry is used, and value(0)
    // gives a default entry when the poll returns nothing. A negative From.Level, the default,
    // selects resignation instead of a move.
    TGame g;
    LoadPolled(g, GameId, ReadPollGame(Ask(Email, BuildPollGame(GameId))).value(0), 0, cnWhite);
    if (From.Level < 0)
      ResignAndPass(g);
    else
      QVERIFY(Play::PlayMove(g, From, To));
    // The reply is ignored; the test that calls this reads the outcome through the windows.
    Ask(Email, BuildSendMove(g));
  }
  // Bob (white) and Cid (black) play a turn and a half, then Cid resigns.
  int32_t FinishedGame() {
    // White creates and joins, black joins, and three moves follow. Cid then resigns on his own
    // turn. The result is one win for Bob and one loss for Cid, with two rows of moves, which is
    // what finishedGameInRatingInfoAndMoves expects.
    const int32_t id =
        ReadCreateGame(Ask("bob@example.org", BuildCreateGame("Duel", true, true, false, false, 0, 7, cnWhite)));
    Ask("bob@example.org", BuildJoinGame(id, cnWhite));
    Ask("cid@example.org", BuildJoinGame(id, cnBlack));
    Send("bob@example.org", id, {0, 0, 7}, {0, 0, 6});  // Pw I:a2 - I:a3
    Send("cid@example.org", id, {0, 0, 1}, {0, 0, 2});  // Pb I:a8 - I:a7
    Send("bob@example.org", id, {0, 1, 7}, {0, 1, 6});  // Pw I:b2 - I:b3
    Send("cid@example.org", id);
    return id;
  }

  // Every row must hold an item in the given column, because item(r, Col) is dereferenced without
  // a check.
  static QStringList Column(QTableWidget* List, int Col) {
    QStringList texts;
    for (int r = 0; r < List->rowCount(); ++r) texts << List->item(r, Col)->text();
    return texts;
  }
  // Returns -1 for no selection and for any selection other than one single-row range, so "nothing
  // selected" and "more than one row" read the same.
  static int SelectedRow(QTableWidget* List) {
    const QList<QTableWidgetSelectionRange> ranges = List->selectedRanges();
    return ranges.size() == 1 && ranges[0].rowCount() == 1 ? ranges[0].topRow() : -1;
  }
  // Even rows are white and odd rows are cream: row 0 must be Qt::white and row 1 must be (255,
  // 251, 240).
  static void CheckRowColours(QTableWidget* List) {
    for (int r = 0; r < List->rowCount(); ++r)
      for (int c = 0; c < List->columnCount(); ++c)
        QCOMPARE(List->item(r, c)->background().color(), r % 2 ? QColor(255, 251, 240) : QColor(Qt::white));
  }

 private slots:
  // A positive port shows that the server process started. Eve and Cid have countries here, and
  // those feed the flags checked later.
  void initTestCase() {
    Server = new TServerProcess;
    QVERIFY(Server->Port > 0);
    for (const TAccount& a : {Accounts[0], Accounts[1], TAccount{"eve@example.org", "Eve", "ITA"},
                              TAccount{"cid@example.org", "Cid", "ESP"}})
      QVERIFY(AddAccount(*Server, a));
  }
  void cleanupTestCase() { delete Server; }
  // F is reset to null so that a test which fails before StartAs leaves nothing to delete twice.
  void cleanup() {
    delete F;
    F = nullptr;
  }

  void toolBarCommandsOpenTheirWindowsInServerPlay() {
    StartAs(QStringLiteral("bob@example.org"), QStringLiteral("secret"));
    for (QAction* a : {U->ActionInfo, U->ActionRating, U->ActionMessage, U->ActionMoves})
      QVERIFY(a->isVisible() && a->isEnabled());
    bool opened = false;
    // Each WhenShown triggers an action and sets the flag only if the window actually appears.
    WhenShown(FormRating, [] { FormQuorvalint->ui->ActionRating->trigger(); }, [&] { opened = true; });
    QVERIFY(opened);
    opened = false;
    WhenShown(FormInfo, [] { FormQuorvalint->ui->ActionInfo->trigger(); }, [&] { opened = true; });
    QVERIFY(opened);
    opened = false;
    WhenShown(FormMessage, [] { FormQuorvalint->ui->ActionMessage->trigger(); }, [&] { opened = true; });
    QVERIFY(opened);
    // Help runs the main window's help command and shows only with it.
    int helped = 0;
    // The counter hears the main window's help action, so each form's help action must fire it for
    // the total to reach three. Hiding the main action must also hide each form's action.
    connect(U->ActionHelp, &QAction::triggered, FormRating, [&] { ++helped; });
    for (QAction* help : {FormRating->ActionHelp, FormMessage->ActionHelp, FormMoves->ActionHelp}) {
      QVERIFY(help->isVisible());
      QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
      help->trigger();
      U->ActionHelp->setVisible(false);
      QVERIFY(!help->isVisible());
      U->ActionHelp->setVisible(true);
    }
    QCOMPARE(helped, 3);
    F->Messages.clear();  // no help file stands beside the test program
    // Moves without an open server game does nothing.
    G->GameId = 0;
    // The zero-delay timer closes the moves window if it did open, so a wrong result cannot leave
    // the test blocked on a modal window.
    opened = false;
    QTimer::singleShot(0, FormMoves, [&] {
      opened = FormMoves->isVisible();
      if (opened) FormMoves->reject();
    });
    U->ActionMoves->trigger();
    QVERIFY(!opened);
    QVERIFY(F->Messages.isEmpty());
  }

  void playerInformation() {
    StartAs(QStringLiteral("eve@example.org"), QStringLiteral("secret"));
    WhenShown(FormInfo, [] { FormQuorvalint->ActionInfoExecute(); }, [] {
      QCOMPARE(FormInfo->EditLogin->text(), QStringLiteral("Eve"));
      QCOMPARE(FormInfo->EditEmail->text(), QStringLiteral("eve@example.org"));
      QVERIFY(!FormInfo->EditRegistered->text().isEmpty());
      QVERIFY(!FormInfo->ImageFlag->pixmap().isNull());
      QCOMPARE(FormInfo->EditWin->text(), QStringLiteral("0"));
      QCOMPARE(FormInfo->EditDraw->text(), QStringLiteral("0"));
      QCOMPARE(FormInfo->EditLoss->text(), QStringLiteral("0"));
      QVERIFY(!FormInfo->EditLogin->isEnabled());
      QTest::keyClick(FormInfo, Qt::Key_Escape);
      QVERIFY(!FormInfo->isVisible());
    });
    // No busy cursor may remain after the window closes.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    const QString registered = FormInfo->EditRegistered->text();

    QVERIFY(!registered.isEmpty());

    // Refused: nothing of the earlier opening stays beside the game object's
    // e-mail, which may be another account's by now.
    QCOMPARE(Server->Admin({"block", "eve@example.org"}), 0);
    G->Email = "other@example.org";
    WhenShown(FormInfo, [] { FormQuorvalint->ActionInfoExecute(); }, [] {});
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(FormInfo->EditEmail->text(), QStringLiteral("other@example.org"));
    for (const QLineEdit* edit :
         {FormInfo->EditLogin, FormInfo->EditRegistered, FormInfo->EditWin, FormInfo->EditDraw, FormInfo->EditLoss})
      QVERIFY2(edit->text().isEmpty(), qPrintable(edit->text()));
    QVERIFY(FormInfo->ImageFlag->pixmap().isNull());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void messagesNewestFirstAndOneFetchPerSelection() {
    // Three messages are created for ann through the server's admin command before the login, so
    // they exist when the window first loads.
    for (int i = 1; i <= 3; ++i)
      QCOMPARE(Server->Admin({"message", "ann@example.org", QStringLiteral("Title %1").arg(i),
                              QStringLiteral("Text %1\nline two").arg(i)}),
               0);
    StartAs(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    F->Messages.clear();
    int fetched = 0;
    // The counter counts only non-empty texts, so clearing the memo between loads is not counted
    // as a fetch.
    connect(FormMessage->MemoContent, &QPlainTextEdit::textChanged, FormMessage, [&] {
      if (!FormMessage->MemoContent->toPlainText().isEmpty()) ++fetched;
    });
    WhenShown(FormMessage, [] { FormQuorvalint->ActionMessageExecute(); }, [&] {
      QTableWidget* list = FormMessage->ListViewMessage;
      QCOMPARE(Column(list, 1), (QStringList{"Title 3", "Title 2", "Title 1"}));
      // Opening selects the newest row and fetches its text once, so fetched is 1 before any
      // click.
      QCOMPARE(SelectedRow(list), 0);
      QCOMPARE(FormMessage->MemoContent->toPlainText(), QStringLiteral("Text 3\nline two"));
      QCOMPARE(fetched, 1);
      CheckRowColours(list);
      // Another row: its text, fetched once.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        list->visualRect(list->model()->index(2, 1)).center());
      QCOMPARE(SelectedRow(list), 2);
      QCOMPARE(FormMessage->MemoContent->toPlainText(), QStringLiteral("Text 1\nline two"));
      QCOMPARE(fetched, 2);
      // Header clicks sort nothing.
      QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
      QCOMPARE(Column(list, 1), (QStringList{"Title 3", "Title 2", "Title 1"}));
      // F8 loads again and selects the newest.
      FormMessage->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(FormMessage));
      QTest::keyClick(list, Qt::Key_F8);
      QCOMPARE(SelectedRow(list), 0);
      QCOMPARE(FormMessage->MemoContent->toPlainText(), QStringLiteral("Text 3\nline two"));
      QCOMPARE(fetched, 3);
      QTest::keyClick(list, Qt::Key_Escape);
      QVERIFY(!FormMessage->isVisible());
    });
    QVERIFY(F->Messages.isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void noMessagesLeaveTheWindowEmpty() {
    StartAs(QStringLiteral("bob@example.org"), QStringLiteral("secret"));
    WhenShown(FormMessage, [] { FormQuorvalint->ActionMessageExecute(); }, [] {
      QCOMPARE(FormMessage->ListViewMessage->rowCount(), 0);
      QCOMPARE(SelectedRow(FormMessage->ListViewMessage), -1);
      QVERIFY(FormMessage->MemoContent->toPlainText().isEmpty());
    });
    QVERIFY(F->Messages.isEmpty());
  }

  void messageDatesDayFirstNewestFirst() {
    StartAs(QStringLiteral("bob@example.org"), QStringLiteral("secret"));
    // Dates are read day first: "03.02.2021" (3 February) comes before "01.02.2021", which comes
    // before "15.01.2021" and then "31.12.2020". The unreadable "someday" sorts last.
    FormMessage->FillMessages({{"01.02.2021", "a", 1},
                               {"someday", "x", 4},
                               {"15.01.2021", "b", 2},
                               {"03.02.2021", "c", 3},
                               {"31.12.2020", "d", 5}});
    QCOMPARE(Column(FormMessage->ListViewMessage, 0),
             (QStringList{"03.02.2021", "01.02.2021", "15.01.2021", "31.12.2020", "someday"}));
    CheckRowColours(FormMessage->ListViewMessage);
  }

  void ratingOrderRanksAndFlags() {
    StartAs(QStringLiteral("bob@example.org"), QStringLiteral("secret"));
    struct TCase {
      QList<TRatingRecord> Records;  // win, draw, games, country, login
      QStringList Order;
    };
    // In the first case p500 leads with 5 wins. p329 and p305 tie on 3 wins, and p329's 2 draws
    // put it above p305. In the second case wins and draws tie at 2 and 1, and p211, with 4 games,
    // ranks above p214, with 7.
    const TCase cases[] = {
        {{{3, 0, 8, "FRA", "p305"}, {3, 2, 14, "QQQ", "p329"}, {5, 0, 5, "DEU", "p500"}}, {"p500", "p329", "p305"}},
        {{{2, 1, 7, "FRA", "p214"}, {2, 1, 4, "DEU", "p211"}}, {"p211", "p214"}},
    };
    QTableWidget* list = FormRating->ListViewRating;
    for (const TCase& c : cases) {
      FormRating->FillRating(c.Records);
      QCOMPARE(Column(list, 0), c.Order);
      QStringList ranks;
      for (int i = 1; i <= c.Order.size(); ++i) ranks << QString::number(i);
      QCOMPARE(Column(list, 1), ranks);
      QCOMPARE(SelectedRow(list), 0);
      CheckRowColours(list);
      // Each row shows the flag of its own record.
      for (int r = 0; r < list->rowCount(); ++r) {
        // RowImage maps a sorted row back to the index of its record, which is the index of its
        // flag in ImageListFlag.
        const int k = FormRating->RowImage(r);
        QCOMPARE(c.Records[k].Login, list->item(r, 0)->text());
        const QImage flag = FormRating->ImageListFlag[k].toImage();
        QCOMPARE(flag.size(), QSize(21, 16));
        // A flag counts as blank when every pixel has alpha 0. Only the record with the unknown
        // country "QQQ" may have a blank flag.
        bool blank = true;
        for (int y = 0; y < flag.height(); ++y)
          for (int x = 0; x < flag.width(); ++x) blank = blank && qAlpha(flag.pixel(x, y)) == 0;
        QCOMPARE(blank, c.Records[k].Country == QLatin1String("QQQ"));
      }
    }
    // Losses are computed from the games: 10 games, 3 won, 2 drawn.
    FormRating->FillRating({{3, 2, 10, "FRA", "x"}, {3, 2, 10, "FRA", "y"}});
    // Column 2 shows wins, column 3 draws and column 4 losses; losses are 10 − 3 − 2 = 5.
    QCOMPARE(Column(list, 2), (QStringList{"3", "3"}));
    QCOMPARE(Column(list, 3), (QStringList{"2", "2"}));
    QCOMPARE(Column(list, 4), (QStringList{"5", "5"}));
    // Equal counts take two different ranks.
    QCOMPARE(Column(list, 1), (QStringList{"1", "2"}));
    // The comparison reports the two records as equal, yet the rank column still numbers them 1
    // and 2.
    QCOMPARE(FormRating->ListViewRatingCompare(0, 1), 0);
    // An empty record list leaves no rows and therefore no selection.
    FormRating->FillRating({});
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(SelectedRow(list), -1);
  }

  void finishedGameInRatingInfoAndMoves() {
    StartAs(QStringLiteral("cid@example.org"), QStringLiteral("secret"));
    const int32_t id = FinishedGame();
    QVERIFY(id > 0);
    QVERIFY(F->Messages.isEmpty());

    WhenShown(FormRating, [] { FormQuorvalint->ActionRatingExecute(); }, [] {
      QTableWidget* list = FormRating->ListViewRating;
      // Bob, with the win, ranks first and Cid, with the loss, second. Bob's row carries a flag
      // icon from his account's country.
      QCOMPARE(Column(list, 0), (QStringList{"Bob", "Cid"}));
      QCOMPARE(Column(list, 1), (QStringList{"1", "2"}));
      QCOMPARE(Column(list, 2), (QStringList{"1", "0"}));
      QCOMPARE(Column(list, 4), (QStringList{"0", "1"}));
      QCOMPARE(SelectedRow(list), 0);
      QVERIFY(!list->item(0, 0)->icon().isNull());
    });
    WhenShown(FormInfo, [] { FormQuorvalint->ActionInfoExecute(); }, [] {
      QCOMPARE(FormInfo->EditLogin->text(), QStringLiteral("Cid"));
      QCOMPARE(FormInfo->EditWin->text(), QStringLiteral("0"));
      QCOMPARE(FormInfo->EditDraw->text(), QStringLiteral("0"));
      QCOMPARE(FormInfo->EditLoss->text(), QStringLiteral("1"));
    });

    // The move list shows black's state now where its text is empty.
    G->GameId = id;
    G->State[0] = psWinner;
    G->State[1] = psResigned;
    G->State[2] = G->State[3] = psAbsent;
    WhenShown(FormMoves, [] { FormQuorvalint->ActionMovesExecute(); }, [] {
      QTableWidget* list = FormMoves->ListViewMoves;
      // There are two rows of moves. Black's empty second-row cell shows "RESING", the absent
      // third colour shows "-", and the last row is selected.
      QCOMPARE(Column(list, 0), (QStringList{"1", "2"}));
      QCOMPARE(Column(list, 1), (QStringList{"Pw I:a2 - I:a3", "Pw I:b2 - I:b3"}));
      QCOMPARE(Column(list, 2), (QStringList{"Pb I:a8 - I:a7", "RESING"}));
      QCOMPARE(Column(list, 3), (QStringList{"-", "-"}));
      QCOMPARE(SelectedRow(list), 1);
    });
    QVERIFY(F->Messages.isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void serverMoveList() {
    StartAs(QStringLiteral("bob@example.org"), QStringLiteral("secret"));
    G->State[0] = psAbsent;
    G->State[1] = psMated;
    G->State[2] = psStalemated;
    G->State[3] = psResigned;
    // The move numbers are given out of order and as text.
    FormMoves->FillMoves({{"2", {"", "II:b7-II:b6", "", ""}},
                          {"10", {"", "", "III:c2-III:c3", ""}},
                          {"1", {"", "", "", "IX:e2-IX:e4"}}});
    QTableWidget* list = FormMoves->ListViewMoves;
    // Rows sort by move number as numbers, so "10" follows "2". The last row, "10", is selected.
    QCOMPARE(Column(list, 0), (QStringList{"1", "2", "10"}));
    QCOMPARE(SelectedRow(list), 2);
    // White is absent, so "-" fills its whole column. For the other colours an empty cell shows
    // the state text ("MATE", "STALE", "RESING") and a non-empty cell keeps its move.
    QCOMPARE(Column(list, 1), (QStringList{"-", "-", "-"}));
    QCOMPARE(Column(list, 2), (QStringList{"MATE", "II:b7-II:b6", "MATE"}));
    QCOMPARE(Column(list, 3), (QStringList{"STALE", "STALE", "III:c2-III:c3"}));
    QCOMPARE(Column(list, 4), (QStringList{"IX:e2-IX:e4", "RESING", "RESING"}));
    // The fourth colour is called as every other window calls it.
    QCOMPARE(list->horizontalHeaderItem(4)->text(), FormGames->ui->ListViewGames->headerItem()->text(7));
    QCOMPARE(list->horizontalHeaderItem(4)->text(), QStringLiteral("Red"));
    // States in play, drawn or winning show an empty cell.
    for (TPlayerState s : {psBothCastlings, psRightCastlingOnly, psLeftCastlingOnly, psNoCastling, psDraw, psWinner})
      QCOMPARE(TFormMoves::CellText(s, QString()), QString());
    QCOMPARE(TFormMoves::CellText(psMated, QStringLiteral("I:a1-I:a2")), QStringLiteral("I:a1-I:a2"));

    // A game without moves on the server: an empty list, nothing selected.
    G->GameId = 987654;
    bool opened = false;
    WhenShown(FormMoves, [] { FormQuorvalint->ActionMovesExecute(); }, [&] {
      opened = true;
      QCOMPARE(list->rowCount(), 0);
      QCOMPARE(SelectedRow(list), -1);
      QTest::keyClick(list, Qt::Key_Escape);
      QVERIFY(!FormMoves->isVisible());
    });
    QVERIFY(opened);
    QVERIFY(F->Messages.isEmpty());
  }
};

QTEST_MAIN(TestOnlineLists)
#include "TestOnlineLists.moc"
