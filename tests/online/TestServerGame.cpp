#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include "OnlineHelpers.h"
#include "ServerMoves.h"
#include "PlayHelpers.h"
#include "UnitPlayer.h"
#include "UnitSettings.h"

using namespace online;

class TestServerGame : public QObject {
  Q_OBJECT

  TServerProcess* Server = nullptr;
  TWindowFixture* F = nullptr;
  TGame* G = nullptr;
  Ui::TFormQuorvalint* U = nullptr;

  // The program of Ann, remembering the game, logged in: the login opens it.
  void StartAsAnn(int32_t GameId) {
    F = new TWindowFixture;
    StartOn(*F, *Server, "[Quorvalint]\nGameId=" + QByteArray::number(GameId) + "\n");
    G = FormQuorvalint->Game;
    U = FormQuorvalint->ui.get();
    FormSettings->SetSound(false);
    Login(QString::fromLatin1(Accounts[0].Email), Password);
  }

  // A started game made before the program starts, through a program of its own.
  int32_t GameMadeBefore(const QString& Title, const bool Colors[4], int32_t Params = 0xC0) {
    TWindowFixture maker;
    StartOn(maker, *Server);
    return StartedGame(Title, Colors, Params);
  }

  // Ann plays white against Bob in a game made before her program starts:
  // her login opens it. The game's id.
  int32_t AnnInAPair(const QString& Title) {
    const bool colors[4] = {true, true, false, false};
    const int32_t id = GameMadeBefore(Title, colors);
    StartAsAnn(id);
    return id;
  }

  // The nine levels on the boards, as the server stores them.
  QStringList Levels() const {
    QStringList levels;
    for (int l = 0; l < 9; ++l) levels << QString::fromStdString(G->EncodeLevel(l));
    return levels;
  }

  // Clicks a piece of the colour to move and then its first marked target.
  void ClickFirstMove(TPieceCode Piece) {
    for (int l = 0; l < 9; ++l)
      for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
          if (G->GetCell(l, c, r).Piece != Piece) continue;
          play::Click(l, c, r);
          for (int tl = 0; tl < 9; ++tl)
            for (int tr = 0; tr < 9; ++tr)
              for (int tc = 0; tc < 9; ++tc)
                if (G->GetCell(tl, tc, tr).Mark == cmTarget) return play::Click(tl, tc, tr);
          play::Click(l, c, r);  // no target: drop the selection
        }
    QFAIL("no piece with a move");
  }

  // Ann in an open game, then the server turns into one that takes the
  // connection and never answers.
  bool AnnPlaysOn(QTcpServer& Silent) {
    const int32_t id = AnnInAPair(QStringLiteral("Silent"));
    if (G->GameId != id || !Silent.listen(QHostAddress::LocalHost)) return false;
    F->WriteIni("[Server]\nUrl=http://127.0.0.1:" + QByteArray::number(Silent.serverPort()) + "/actionV.php\n");
    DataModuleDM->LoadServerConfig();
    return true;
  }

  int MarkedCells(TCellMark Mark) const {
    int n = 0;
    for (int l = 0; l < 9; ++l)
      for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) n += G->GetCell(l, c, r).Mark == Mark;
    return n;
  }

  // Another account's move sent as that account.
  bool SendAs(int Account, const QString& Fragment) {
    bool sent = false;
    AsPlayer(Account, [&] { sent = Request(Fragment); });
    return sent;
  }

  // The server's view of a game as another seated account polls it, so
  // that the poll itself does not mark this program's account online.
  TServerPosition SeenBy(int Account, int32_t GameId) {
    TServerPosition p;
    AsPlayer(Account, [&] { p = ServerPosition(GameId); });
    return p;
  }

  // Black's move as Bob's program would send it: a black pawn one row on.
  QString BlackPawnMove(int32_t& Level, int32_t& Col, int32_t& Row) {
    // Bob's program holds the same position; the move is made there.
    TGame bob;
    Play::CopyGame(*G, bob);
    bob.MyColor = cnBlack;
    const TPieceCode blackPawn = ciBlack * 7 + pkPawn;
    Level = -1;
    for (int l = 0; l < 9 && Level < 0; ++l)
      for (int c = 0; c < 9 && Level < 0; ++c)
        if (bob.GetCell(l, c, 1).Piece == blackPawn && Play::PlayMove(bob, {l, c, 1}, {l, c, 2})) {
          Level = l;
          Col = c;
          Row = 2;
        }
    return BuildSendMove(bob);
  }

  // The page shows no server game: no title, names, options, pieces, marks
  // or freeze dots, and nothing to resign, offer or save.
  void VerifyNoGameShown() {
    QCOMPARE(G->GameId, 0);
    QCOMPARE(G->Status, gsNoGame);
    QCOMPARE(FormQuorvalint->StatusPanel(0), QStringLiteral("Tiile: "));
    QCOMPARE(FormQuorvalint->StatusPanel(1), QStringLiteral("Parameter: "));
    QCOMPARE(U->LabelHint->text(), QStringLiteral("Create a new game or join to any created."));
    for (int c = ciWhite; c <= ciBrown; ++c) {
      QVERIFY(FormQuorvalint->Players[c]->Title.isEmpty());
      QCOMPARE(FormQuorvalint->Players[c]->GetCountry(), QString());
    }
    for (int l = 0; l < 9; ++l)
      for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
          const TCell cell = G->GetCell(l, c, r);
          QCOMPARE(cell.Piece, pcEmpty);
          QCOMPARE(cell.Mark, cmNone);
          for (int k = ciWhite; k <= ciBrown; ++k) QVERIFY(!G->IsFrozenBy(k, l, c, r));
        }
    const qsizetype before = F->Messages.size();
    const int rows = play::StoredRows();
    for (QAction* a : {U->ActionResign, U->ActionDraw, U->ActionSave}) a->trigger();
    QCOMPARE(F->Messages.size(), before + 3);
    for (qsizetype i = before; i < F->Messages.size(); ++i)
      QCOMPARE(F->Messages[i].Text, QStringLiteral("Create a new game or join to any created."));
    QCOMPARE(play::StoredRows(), rows);
    F->Messages.resize(before);
  }

 private slots:
  void initTestCase() {
    Server = new TServerProcess;
    QVERIFY(Server->Port > 0);
    QVERIFY(AddAccounts(*Server));
  }
  void cleanupTestCase() { delete Server; }
  void cleanup() {
    delete F;
    F = nullptr;
    SetMessageAnswerer({});
    // A test that stopped the server leaves it running for the next.
    if (!Server->Running()) Server->Restart();
  }

  void moveSentByClicksAndOpponentMoveArrivesByPoll() {
    const bool colors[4] = {true, true, false, false};
    const int32_t id = GameMadeBefore(QStringLiteral("Duel"), colors, 0xE0);
    QVERIFY(id > 0);
    StartAsAnn(id);
    QVERIFY(F->Messages.isEmpty());

    // The login opened the remembered game.
    QCOMPARE(G->GameId, id);
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(G->MyColor, cnWhite);
    QCOMPARE(G->State[ciYellow], psAbsent);
    QVERIFY(G->OptShowVexarMoves && G->OptFreeze && G->OptCooperative);
    QCOMPARE(G->VexarMovesPerPlayer, 7);
    QCOMPARE(G->FirstMove, cnWhite);
    QCOMPARE(FormQuorvalint->StatusPanel(0), QStringLiteral("Tiile: Duel"));
    QCOMPARE(FormQuorvalint->Players[ciBlack]->Title, QStringLiteral("Bob"));
    QCOMPARE(FormQuorvalint->Players[ciBlack]->GetCountry(), QStringLiteral("DEU"));
    QCOMPARE(FormQuorvalint->Players[ciWhite]->Online, 1);
    QVERIFY(!FormGames->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!FormQuorvalint->Busy);

    // White's move by clicks goes to the server with black to move.
    ClickFirstMove(ciWhite * 7 + pkPawn);
    QCOMPARE(G->Status, cnBlack);
    QVERIFY(F->Messages.isEmpty());
    QVERIFY(!FormQuorvalint->Busy);
    TServerPosition server = ServerPosition(id);
    QCOMPARE(server.Status, cnBlack);
    for (int l = 0; l < 9; ++l) QCOMPARE(server.Level[l], G->EncodeLevel(l));

    // The poll that follows finds the same status: only the online flags.
    FormQuorvalint->Players[ciWhite]->SetOnline(0);
    const std::string level0 = G->EncodeLevel(0);
    FormQuorvalint->RefreshTick();
    QCOMPARE(G->Status, cnBlack);
    QCOMPARE(G->EncodeLevel(0), level0);
    QCOMPARE(FormQuorvalint->Players[ciWhite]->Online, 1);

    // Bob moves on his computer; Ann's next poll brings the position in.
    int32_t l = 0, c = 0, r = 0;
    const QString bobMove = BlackPawnMove(l, c, r);
    QCOMPARE(G->GetCell(l, c, 2).Piece, pcEmpty);
    QVERIFY(SendAs(1, bobMove));
    FormQuorvalint->Players[ciBlack]->SetOnline(0);
    FormQuorvalint->RefreshTick();
    QVERIFY(F->Messages.isEmpty());
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(G->GetCell(l, c, 2).Piece, ciBlack * 7 + pkPawn);
    QCOMPARE(G->GetCell(l, c, 1).Piece, pcEmpty);
    QCOMPARE(FormQuorvalint->Players[ciBlack]->Online, 1);
    QVERIFY(!FormQuorvalint->Busy);

    // Equal status: a board that differs from the server's stays as it is.
    G->SetPiece(4, 4, 4, ciWhite * 7 + pkVexar);
    FormQuorvalint->Players[ciWhite]->SetOnline(0);
    FormQuorvalint->RefreshTick();
    QCOMPARE(G->GetCell(4, 4, 4).Piece, ciWhite * 7 + pkVexar);
    QCOMPARE(FormQuorvalint->Players[ciWhite]->Online, 1);

    // Outside server play, without a game, and for a finished game: no poll.
    UseServer(*F, DeadUrl());
    const TGameStatus status = G->Status;
    for (TGameStatus s : {gsNoGame, gsOver}) {
      G->Status = s;
      FormQuorvalint->RefreshTick();
    }
    G->Status = status;
    G->GameId = 0;
    FormQuorvalint->RefreshTick();
    G->GameId = id;
    G->Mode = gmLocal;
    FormQuorvalint->RefreshTick();
    G->Mode = gmServer;
    QVERIFY(F->Messages.isEmpty());
    UseServer(*F, Server->Url());
  }

  void failedSendAsksAndYesSendsAgainWhileThePollWaits() {
    const bool colors[4] = {true, false, false, true};
    const int32_t id = GameMadeBefore(QStringLiteral("Retry"), colors);
    StartAsAnn(id);
    QCOMPARE(G->Status, cnWhite);

    // No after a failed send: the move stays local until the next poll finds
    // the server's status different and takes it back.
    UseServer(*F, DeadUrl());
    QVector<TMsgRequest> seen;
    SetMessageAnswerer([&](const TMsgRequest& Box) {
      seen.append(Box);
      return Box.Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::No;
    });
    const QStringList levels = Levels();
    ClickFirstMove(ciWhite * 7 + pkPawn);
    // The transport's own two messages, then the question.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].Caption, QStringLiteral("Error!"));
    QCOMPARE(seen[2].Text, QStringLiteral("Error saving move! Trying again?"));
    QCOMPARE(seen[2].Caption, QStringLiteral("Attention!"));
    QCOMPARE(seen[2].Icon, TMsgIcon::Question);
    QVERIFY(!FormQuorvalint->Busy);
    QCOMPARE(G->Status, cnBrown);
    UseServer(*F, Server->Url());
    FormQuorvalint->RefreshTick();
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(Levels(), levels);

    // Yes sends the same position again; a tick inside the question does
    // nothing, or the dead server would have complained once more.
    UseServer(*F, DeadUrl());
    seen.clear();
    int questions = 0;
    bool busyInside = false;
    SetMessageAnswerer([&](const TMsgRequest& Box) {
      seen.append(Box);
      if (Box.Buttons == TMsgButtons::Ok) return TMsgResult::Ok;
      ++questions;
      const qsizetype before = seen.size();
      FormQuorvalint->RefreshTick();
      busyInside = FormQuorvalint->Busy && seen.size() == before;
      UseServer(*F, Server->Url());
      return TMsgResult::Yes;
    });
    ClickFirstMove(ciWhite * 7 + pkPawn);
    QCOMPARE(questions, 1);
    QVERIFY(busyInside);
    QCOMPARE(seen.size(), 3);
    QVERIFY(!FormQuorvalint->Busy);
    const TServerPosition server = ServerPosition(id);
    QCOMPARE(server.Status, cnBrown);
    for (int l = 0; l < 9; ++l) QCOMPARE(server.Level[l], G->EncodeLevel(l));
  }

  void levelThatDoesNotDecodeIsReportedOnceAndThePollGoesOn() {
    const int32_t id = AnnInAPair(QStringLiteral("Broken"));
    QCOMPARE(G->Status, cnWhite);

    // The server's own file gets black to move, an emptied level I and a
    // broken level V: the levels before V must not be applied either.
    const QStringList levels = Levels();
    TGame empty;
    empty.ClearPieces();
    const auto setLevels = [&](const QString& Level1, const QString& Level5) {
      return Server->OnFile(QStringLiteral("update games set status = 3, level_1 = ?, level_5 = ? where id = ?"),
                          {Level1, Level5, id});
    };
    QVERIFY(setLevels(QString::fromStdString(empty.EncodeLevel(0)), QStringLiteral("-1|x|")));
    FormQuorvalint->RefreshTick();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Caption, QStringLiteral("Error!"));
    QVERIFY(!FormQuorvalint->Busy);
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(Levels(), levels);
    FormQuorvalint->RefreshTick();
    QCOMPARE(F->Messages.size(), 1);

    // Once the server's position reads again, the poll applies it.
    QVERIFY(setLevels(levels[0], levels[4]));
    FormQuorvalint->RefreshTick();
    QCOMPARE(G->Status, cnBlack);
    QCOMPARE(F->Messages.size(), 1);
  }

  // The server answers that it has no such game: said once, no more polls,
  // and nothing of it stays on the page.
  void gameGoneFromTheServerIsToldOnceAndNoLongerPolled() {
    const int32_t id = AnnInAPair(QStringLiteral("Gone"));
    QCOMPARE(G->Status, cnWhite);
    QVERIFY(Server->OnFile(QStringLiteral("delete from games where id = ?"), {id}));
    FormQuorvalint->RefreshTick();
    FormQuorvalint->RefreshTick();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("This game is no longer on the server."));
    VerifyNoGameShown();
    QVERIFY(!FormQuorvalint->Busy);
  }

  // The open game is the account's that opened it: another account's login
  // at the same program starts without it, quietly.
  void loginAsAnotherAccountStartsWithoutTheGame() {
    const int32_t id = AnnInAPair(QStringLiteral("Ghost"));
    QCOMPARE(G->GameId, id);
    QVERIFY(G->OptFreeze);
    U->ActionLogin->trigger();
    Login(QString::fromLatin1(Accounts[2].Email), Password);
    QCOMPARE(G->Mode, gmServer);
    QVERIFY(F->Messages.isEmpty());
    VerifyNoGameShown();
    FormQuorvalint->RefreshTick();
    QVERIFY(F->Messages.isEmpty());

    // Remembered in the settings with Ann's address, the game does not open
    // at Bob's login either, although he plays in it.
    delete F;
    F = new TWindowFixture;
    StartOn(*F, *Server, "[Quorvalint]\nEmail=ann@example.org\nGameId=" + QByteArray::number(id) + "\n");
    G = FormQuorvalint->Game;
    U = FormQuorvalint->ui.get();
    Login(QString::fromLatin1(Accounts[1].Email), Password);
    QCOMPARE(G->Mode, gmServer);
    QVERIFY(F->Messages.isEmpty());
    VerifyNoGameShown();
  }

  // The server goes away in the middle of a game: the first failed poll
  // says so once, the next ones are quiet until a poll gets through again.
  void serverGoneMidGameIsReportedOnceUntilAPollGetsThrough() {
    const int32_t id = AnnInAPair(QStringLiteral("Away"));
    QCOMPARE(G->Status, cnWhite);
    Server->Stop();
    for (int i = 0; i < 3; ++i) FormQuorvalint->RefreshTick();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Caption, QStringLiteral("Error!"));
    QVERIFY(!FormQuorvalint->Busy);
    QCOMPARE(G->GameId, id);

    Server->Restart();
    QVERIFY(Server->Port > 0);
    UseServer(*F, Server->Url());
    FormQuorvalint->RefreshTick();
    QCOMPARE(F->Messages.size(), 1);
    Server->Stop();
    FormQuorvalint->RefreshTick();
    FormQuorvalint->RefreshTick();
    QCOMPARE(F->Messages.size(), 2);
  }

  // Real boxes: Enter on the retry question of a failed send answers No, so
  // that a user who presses Enter through the boxes is never held in them;
  // each box stands over the program although no window of it was active.
  void enterOnTheRetryQuestionEndsTheSendAndBoxesStandOverTheProgram() {
    AnnInAPair(QStringLiteral("Enter"));
    UseServer(*F, DeadUrl());
    SetMessageAnswerer({});
    QApplication::setActiveWindow(nullptr);
    int questions = 0, boxes = 0, parented = 0;
    QTimer press;
    connect(&press, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      ++boxes;
      parented += box->parentWidget() == FormQuorvalint;
      if (box->text().contains(QStringLiteral("Trying again")) && ++questions > 3) {
        box->button(QMessageBox::No)->click();  // the test must not be held either
        return;
      }
      QTest::keyClick(box, Qt::Key_Return);
    });
    press.start(20);
    ClickFirstMove(ciWhite * 7 + pkPawn);
    press.stop();
    QCOMPARE(questions, 1);
    QCOMPARE(boxes, 3);
    QCOMPARE(parented, boxes);
    QVERIFY(!FormQuorvalint->Busy);
    UseServer(*F, Server->Url());
  }

  // A server that takes the connection and never answers: the close still
  // ends the program at once, without a box.
  void closingInServerPlayDoesNotWaitForAServerThatNeverAnswers() {
    QTcpServer silent;
    QVERIFY(AnnPlaysOn(silent));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(FormQuorvalint->close());
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(F->Messages.isEmpty());
  }

  // The polling thread's poll waits on a server that takes the connection
  // and never answers: the window goes on serving its events meanwhile, and
  // its close ends the event loop at once, without a box.
  void pollWaitingOnASilentServerHoldsNeitherTheWindowNorItsClose() {
    QTcpServer silent;
    QVERIFY(AnnPlaysOn(silent));

    QElapsedTimer clock;
    clock.start();
    FormQuorvalint->RefreshThread->SetInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 3000);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QTcpSocket* poll = silent.nextPendingConnection();
    bool fired = false;
    QTimer::singleShot(20, FormQuorvalint, [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);
    QCOMPARE(poll->state(), QAbstractSocket::ConnectedState);

    QTimer::singleShot(0, FormQuorvalint, [] { FormQuorvalint->close(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failsafe.start(20000);
    clock.restart();
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!FormQuorvalint->RefreshThread);
    QVERIFY(F->Messages.isEmpty());
  }

  // The close comes from inside the box of a failed poll of the polling
  // thread: the thread, which waits for that box, ends once it returns.
  void closeFromTheBoxOfAThreadPollEndsThePolling() {
    AnnInAPair(QStringLiteral("Gone"));
    UseServer(*F, DeadUrl());
    int boxes = 0;
    SetMessageAnswerer([&](const TMsgRequest&) {
      if (++boxes == 1) FormQuorvalint->close();
      return TMsgResult::Ok;
    });
    FormQuorvalint->RefreshThread->SetInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(boxes > 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(FormQuorvalint->RefreshThread->isFinished(), 2000);
    QVERIFY(!FormQuorvalint->isVisible());
    QCOMPARE(boxes, 1);
  }

  void openWithoutSuchGameKeepsTheGamesWindowOpen() {
    StartAsAnn(0);
    QCOMPARE(G->Status, gsNoGame);
    FormGames->show();
    G->SetPiece(2, 2, 2, 3);
    FormGames->OpenGame(999999);
    QVERIFY(FormGames->isVisible());
    QCOMPARE(G->GameId, 0);
    QCOMPARE(G->GetPiece(2, 2, 2), 3);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(F->Messages.isEmpty());
    FormGames->close();
  }

  void saveCopiesTheServerGameIntoTheLocalDatabase() {
    const bool colors[4] = {true, true, true, true};
    const int32_t id = GameMadeBefore(QStringLiteral("Four"), colors, 0x40);
    StartAsAnn(id);
    QCOMPARE(G->Status, cnWhite);
    QVERIFY(U->ActionSave->isVisible() && U->ActionSave->isEnabled());

    // While a poll or a send holds the flag the copy is left undone.
    const int before = play::StoredRows();
    FormQuorvalint->Busy = true;
    U->ActionSave->trigger();
    FormQuorvalint->Busy = false;
    QCOMPARE(play::StoredRows(), before);
    QVERIFY(F->Messages.isEmpty());
    // So it is from the box of a failed poll.
    UseServer(*F, DeadUrl());
    SetMessageAnswerer([this](const TMsgRequest& Box) {
      F->Messages.append(Box);
      U->ActionSave->trigger();
      return TMsgResult::Ok;
    });
    FormQuorvalint->RefreshTick();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(play::StoredRows(), before);
    F->Answer(TMsgResult::Ok);
    UseServer(*F, Server->Url());
    F->Messages.clear();

    U->ActionSave->trigger();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("The game was successfully saved locally."));
    QVERIFY(!FormQuorvalint->Busy);
    QCOMPARE(play::StoredRows(), 1);
    QCOMPARE(play::LastStoredText(), QStringLiteral("SERVER"));
    QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
    QVERIFY(q.exec(QStringLiteral("select title, white, brown, freeze, move, first from games where _id = 1")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Four"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("FRA"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("ESP"));
    QCOMPARE(q.value(3).toInt(), 1);
    QCOMPARE(q.value(4).toInt(), 7);
    QCOMPARE(q.value(5).toInt(), cnWhite);

    // A finished game cannot be copied.
    F->Messages.clear();
    G->Status = gsOver;
    U->ActionSave->trigger();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("Create a new game or join to any created."));
    QCOMPARE(play::StoredRows(), 1);
  }

  // The game is copied while the opponent is to move, as the login that
  // opens it from the server finds it.
  void saveCopiesTheGameWhileTheOpponentIsToMove() {
    AnnInAPair(QStringLiteral("Waiting"));
    ClickFirstMove(ciWhite * 7 + pkPawn);
    U->ActionLogin->trigger();
    Login(QString::fromLatin1(Accounts[0].Email), Password);
    QCOMPARE(G->MyColor, cnWhite);
    QCOMPARE(G->Status, cnBlack);
    const QStringList levels = Levels();
    U->ActionSave->trigger();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("The game was successfully saved locally."));
    QCOMPARE(play::StoredRows(), 1);
    QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
    QVERIFY(q.exec(QStringLiteral("select status, level_1 from moves")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), cnBlack);
    QCOMPARE(q.value(1).toString(), levels[0]);
  }

  // A game that ended at another computer: the next poll shows the end here.
  void pollShowsTheEndOfTheGame_data() {
    QTest::addColumn<int>("white");
    QTest::addColumn<int>("black");
    QTest::addColumn<QString>("whiteBadge");
    QTest::addColumn<QString>("blackBadge");
    QTest::newRow("mate") << int(psWinner) << int(psMated) << "Win" << "Mate";
    QTest::newRow("resignation") << int(psWinner) << int(psResigned) << "Win" << "Resign";
    QTest::newRow("draw") << int(psDraw) << int(psDraw) << "Draw" << "Draw";
  }
  void pollShowsTheEndOfTheGame() {
    QFETCH(int, white);
    QFETCH(int, black);
    QFETCH(QString, whiteBadge);
    QFETCH(QString, blackBadge);
    const int32_t id = AnnInAPair(QStringLiteral("Ended"));
    QCOMPARE(G->Status, cnWhite);
    QVERIFY(Server->OnFile(QStringLiteral("update games set status = ?, state_white = ?, state_black = ? where id = ?"),
                           {int(gsOver), white, black, id}));
    FormQuorvalint->RefreshTick();
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(G->State[ciWhite], white);
    QCOMPARE(G->State[ciBlack], black);
    QCOMPARE(FormQuorvalint->Players[ciWhite]->BadgeText(), whiteBadge);
    QCOMPARE(FormQuorvalint->Players[ciBlack]->BadgeText(), blackBadge);
    QCOMPARE(U->LabelHint->text(), QStringLiteral("Game finish"));
    QVERIFY(F->Messages.isEmpty());
  }

  // Bob's move comes in through the polling thread itself.
  void pollingThreadBringsInTheOtherPlayersMove() {
    AnnInAPair(QStringLiteral("Thread"));
    ClickFirstMove(ciWhite * 7 + pkPawn);
    QCOMPARE(G->Status, cnBlack);
    int32_t l = 0, c = 0, r = 0;
    QVERIFY(SendAs(1, BlackPawnMove(l, c, r)));
    FormQuorvalint->RefreshThread->SetInterval(100);
    QTRY_COMPARE_WITH_TIMEOUT(G->Status, cnWhite, 5000);
    QCOMPARE(G->GetCell(l, c, 2).Piece, ciBlack * 7 + pkPawn);
    QVERIFY(F->Messages.isEmpty());
  }

  // A poll made before the player's own move and answered after it holds the
  // old position: it is dropped, or the move would seem undone until the
  // next poll.
  void replyOlderThanTheOwnMoveIsDropped() {
    AnnInAPair(QStringLiteral("Late"));
    QCOMPARE(G->Status, cnWhite);
    TPoll late;
    QVERIFY(FormQuorvalint->StartTick(late));
    late.Accepted = TDataModuleDM::PostExchange(late.Post, late.Reply, late.Failure);
    QVERIFY(late.Accepted);
    ClickFirstMove(ciWhite * 7 + pkPawn);
    QCOMPARE(G->Status, cnBlack);
    const QStringList levels = Levels();
    FormQuorvalint->FinishTick(late);
    QCOMPARE(G->Status, cnBlack);
    QCOMPARE(Levels(), levels);
    QVERIFY(F->Messages.isEmpty());
  }

  // A poll that brings a new position drops the selection and its marks, so
  // that a click on a former target moves nothing; one that brings nothing
  // new leaves the selection for the move.
  void pollArrivingWhileAPieceIsSelected() {
    const int32_t id = AnnInAPair(QStringLiteral("Selected"));
    ClickFirstMove(ciWhite * 7 + pkPawn);
    QCOMPARE(G->Status, cnBlack);

    // Ann picks a pawn while black is to move; Bob's move comes in.
    int32_t l = 0, c = 0, r = 0;
    const QString bobMove = BlackPawnMove(l, c, r);
    const TPieceCode whitePawn = ciWhite * 7 + pkPawn;
    TCoord from{-1, -1, -1}, target{-1, -1, -1};
    for (int pl = 0; pl < 9 && from.Level < 0; ++pl)
      for (int pc = 0; pc < 9 && from.Level < 0; ++pc)
        if (G->GetCell(pl, pc, 7).Piece == whitePawn && G->GetCell(pl, pc, 6).Piece == pcEmpty) {
          from = TCoord{pl, pc, 7};
          target = TCoord{pl, pc, 6};
        }
    QVERIFY(from.Level >= 0);
    play::Click(from.Level, from.Col, from.Row);
    QVERIFY(FormQuorvalint->PieceSelected);
    QCOMPARE(G->GetCell(target.Level, target.Col, target.Row).Mark, cmTarget);
    QVERIFY(SendAs(1, bobMove));
    FormQuorvalint->RefreshTick();
    QCOMPARE(G->Status, cnWhite);
    QVERIFY(!FormQuorvalint->PieceSelected);
    QCOMPARE(MarkedCells(cmTarget) + MarkedCells(cmSelected), 0);
    play::Click(target.Level, target.Col, target.Row);
    QCOMPARE(G->GetCell(target.Level, target.Col, target.Row).Piece, pcEmpty);
    QCOMPARE(G->Status, cnWhite);

    // Ann's own turn: the poll finds the same colour to move and the
    // selection stays for the move.
    play::Click(from.Level, from.Col, from.Row);
    QVERIFY(FormQuorvalint->PieceSelected);
    FormQuorvalint->RefreshTick();
    QVERIFY(FormQuorvalint->PieceSelected);
    play::Click(target.Level, target.Col, target.Row);
    QCOMPARE(G->GetCell(target.Level, target.Col, target.Row).Piece, whitePawn);
    QCOMPARE(G->Status, cnBlack);
    QCOMPARE(ServerPosition(id).Status, cnBlack);
    QVERIFY(F->Messages.isEmpty());
  }

  // Leaving server play by F8 and closing the program log out: the other
  // players see this account go offline.
  void logoutOnF8AndOnCloseIsSeenAtTheServer() {
    const int32_t id = AnnInAPair(QStringLiteral("Leave"));
    QCOMPARE(SeenBy(1, id).Online[ciWhite], 1);
    FormQuorvalint->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FormQuorvalint));
    QTest::keyClick(FormQuorvalint, Qt::Key_F8);
    QCOMPARE(G->Mode, gmNone);
    QCOMPARE(SeenBy(1, id).Online[ciWhite], 0);
    Login(QString::fromLatin1(Accounts[0].Email), Password);
    QCOMPARE(G->Mode, gmServer);
    QCOMPARE(SeenBy(1, id).Online[ciWhite], 1);
    QVERIFY(FormQuorvalint->close());
    QCOMPARE(SeenBy(1, id).Online[ciWhite], 0);
    QVERIFY(F->Messages.isEmpty());
  }

  // Draw offers between two programs, played here one after the other on
  // the same game: the offer travels with the next move, the other player's
  // program shows it, and the offer that completes the draw ends the game
  // on the server, so that it is drawn for both.
  void drawOffersEndTheGameDrawnForBoth() {
    const int32_t id = AnnInAPair(QStringLiteral("Peace"));
    F->Answer(TMsgResult::Yes);
    U->ActionDraw->trigger();
    QCOMPARE(G->Draw, 0x80);
    QCOMPARE(G->Status, cnWhite);
    QCOMPARE(ServerPosition(id).Draw, 0);  // an offer alone is not sent
    ClickFirstMove(ciWhite * 7 + pkPawn);
    TServerPosition server = ServerPosition(id);
    QCOMPARE(server.Draw, 0x80);
    QCOMPARE(server.Status, cnBlack);

    // Bob at his program: the offer shows on white's panel; he agrees.
    U->ActionLogin->trigger();
    Login(QString::fromLatin1(Accounts[1].Email), Password);
    QCOMPARE(G->GameId, 0);
    FormGames->OpenGame(id);
    QCOMPARE(G->MyColor, cnBlack);
    QCOMPARE(G->Draw, 0x80);
    QVERIFY(FormQuorvalint->Players[ciWhite]->BadgeText().contains(QStringLiteral("Draw?")));
    U->ActionDraw->trigger();
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(G->State[ciWhite], psDraw);
    QCOMPARE(G->State[ciBlack], psDraw);
    server = ServerPosition(id);
    QCOMPARE(server.Status, gsOver);
    QCOMPARE(server.State[ciWhite], psDraw);
    QCOMPARE(server.State[ciBlack], psDraw);

    // Ann's program finds the game drawn.
    U->ActionLogin->trigger();
    Login(QString::fromLatin1(Accounts[0].Email), Password);
    FormGames->OpenGame(id);
    QCOMPARE(G->MyColor, cnWhite);
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(G->State[ciWhite], psDraw);
    QCOMPARE(G->State[ciBlack], psDraw);
    QCOMPARE(U->LabelHint->text(), QStringLiteral("Game finish"));
    for (const TMsgRequest& box : F->Messages) QCOMPARE(box.Buttons, TMsgButtons::YesNo);
  }

  // A copy that fails half way leaves the local game as it was and says
  // only what failed: a header that cannot be written, a row that cannot.
  void saveIsAllOrNothing_data() {
    QTest::addColumn<QString>("breaking");
    QTest::newRow("header") << QStringLiteral(
        "create trigger t before update on games begin select raise(abort, 'header refused'); end");
    QTest::newRow("position") << QStringLiteral(
        "create trigger t before insert on moves begin select raise(abort, 'row refused'); end");
  }
  void saveIsAllOrNothing() {
    QFETCH(QString, breaking);
    AnnInAPair(QStringLiteral("Copy"));
    const auto local = [](const QString& Sql) {
      QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
      const bool done = q.exec(Sql) && (!q.isSelect() || q.next());
      const QString value = q.isSelect() && done ? q.value(0).toString() : QString();
      q.finish();
      DataModuleDM->CommitRetaining();
      return done ? value : QStringLiteral("failed: ") + Sql;
    };
    const QString title = local(QStringLiteral("select title from games where _id = 1"));
    const QString rows = local(QStringLiteral("select group_concat(_id || moves) from moves"));
    QVERIFY(local(breaking).isEmpty());
    U->ActionSave->trigger();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Caption, QStringLiteral("Error!"));
    QVERIFY(F->Messages[0].Text.contains(QStringLiteral("refused")));
    QVERIFY(!FormQuorvalint->Busy);
    QCOMPARE(local(QStringLiteral("select title from games where _id = 1")), title);
    QCOMPARE(local(QStringLiteral("select group_concat(_id || moves) from moves")), rows);
  }
};

QTEST_MAIN(TestServerGame)
#include "TestServerGame.moc"
