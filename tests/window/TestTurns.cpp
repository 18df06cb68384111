/*
 * Qt tests that drive the main window's turn handling and check how moves, mate, stalemate,
 * resignation and draw offers either pass the turn or end the game. They also check which
 * positions get stored, what the status panel and hint label show, and when Repeat is enabled.
 * Each test starts with init: StartSilent builds the fixture, the game is emptied, the counting
 * server is reset and installed as ServerPlay, and questions are answered Yes. Tests mostly set
 * Status, State, Draw and options on the game directly, call the window's actions, and read the
 * results back from the game, StoredRows, LastStoredText and the hint label.
 */
#include <QtTest>

#include "PlayHelpers.h"
#include "UnitServerPlay.h"
#include "UnitSettings.h"
#include "WindowFixture.h"

using namespace play;

namespace {
// Counts SendMove calls and records the game's MoveText at each one, so a test can check what
// would go to the server; OpenGame does nothing.
struct TCountingServerPlay : TServerPlay {
  int Sent = 0;
  std::string LastText;
  void OpenGame(int32_t) override {}
  void SendMove() override {
    ++Sent;
    LastText = FormQuorvalint->Game->MoveText;
  }
};
}  // namespace

class TestTurns : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;
  // Cached from FormQuorvalint->Game in init, so it is valid only between init and cleanup.
  TGame* G = nullptr;
  TCountingServerPlay Server;

  // Lone kings in the middle of their levels: each colour has moves.
  void Kings(std::initializer_list<int> Colors) {
    // A colour index picks its level here, so only indices 0 to 3 are valid.
    const int levels[4] = {0, 2, 6, 8};
    // The piece code is c * 7 + 1; for example, colour 1 gets code 8 on level 2 at (2, 2).
    for (int c : Colors) G->SetPiece(levels[c], 2, 2, c * 7 + 1);
  }
  QString Hint() const { return FormQuorvalint->ui->LabelHint->text(); }

 private slots:
  void init() {
    F = StartSilent();
    G = FormQuorvalint->Game;
    EmptyGame(G);
    // Server outlives each test, so Sent and LastText are reset here before ServerPlay points at
    // it again.
    Server = {};
    ServerPlay = &Server;
    // Resign and draw ask for confirmation, and Yes lets them go through unless a test answers
    // differently.
    F->Answer(TMsgResult::Yes);
  }
  void cleanup() {
    // ServerPlay is a global, and clearing it leaves no pointer to this object's server once the
    // fixture is gone.
    ServerPlay = nullptr;
    delete F;
    F = nullptr;
  }

  // Four colours: white mates black, the game goes on with yellow.
  void mateWithThreeLeftPassesTheTurn() {
    G->Status = cnWhite;
    for (int c = 0; c < 4; ++c) G->State[c] = psBothCastlings;
    G->SetupStartPosition();
    // Sixteen moves plus the mating move should add 17 rows, as checked below.
    const int rowsBefore = StoredRows();
    // White's line of the mate; yellow and brown step pawns on level VIII.
    const int line[][6] = {
        {1, 3, 8, 2, 3, 8}, {0, 7, 0, 0, 6, 2}, {7, 0, 7, 7, 0, 6}, {7, 0, 1, 7, 0, 2},
        {2, 3, 8, 2, 3, 7}, {1, 5, 0, 2, 5, 0}, {7, 1, 7, 7, 1, 6}, {7, 1, 1, 7, 1, 2},
        {0, 3, 8, 3, 3, 8}, {2, 5, 0, 2, 5, 1}, {7, 2, 7, 7, 2, 6}, {7, 2, 1, 7, 2, 2},
        {3, 3, 8, 3, 5, 8}, {0, 0, 1, 0, 0, 2}, {7, 3, 7, 7, 3, 6}, {7, 3, 1, 7, 3, 2},
    };
    for (const auto& m : line) {
      const int mover = G->Status;
      Move(m[0], m[1], m[2], m[3], m[4], m[5]);
      // Every move must hand the turn on; on failure the move text is printed.
      QVERIFY2(G->Status != mover, qPrintable(QString::fromStdString(G->MoveText)));
    }
    // Four rounds of four colours bring the turn back to white.
    QCOMPARE(G->Status, cnWhite);
    // The mating move; black is then skipped, so the turn goes to yellow and MyColor follows it in
    // local play.
    Move(3, 5, 8, 3, 5, 0);
    QCOMPARE(G->State[ciBlack], psMated);
    QCOMPARE(G->Status, cnYellow);
    QCOMPARE(G->MyColor, cnYellow);
    QCOMPARE(FormQuorvalint->Players[ciBlack]->BadgeText(), QStringLiteral("Mate"));
    QCOMPARE(StoredRows(), rowsBefore + 17);
    // The last row stored carries the mating move's own text.
    QCOMPARE(LastStoredText(), QStringLiteral("Qw IV:f1 - IV:f9"));
  }

  void stalematedColourKeepsItsTurnUntilItResigns() {
    for (int c = 0; c < 4; ++c) G->State[c] = psNoCastling;
    G->State[ciBrown] = psStalemated;
    Kings({ciWhite, ciBlack, ciYellow});
    G->Status = cnYellow;
    // Brown is stalemated, yet the turn still reaches it from yellow.
    FormQuorvalint->AfterMove(false, true);
    QCOMPARE(G->Status, cnBrown);

    // A draw offer does not pass the turn; resigning does.
    FormQuorvalint->ActionDrawExecute();
    QCOMPARE(G->Status, cnBrown);
    // The offer only changes Draw; Status stays with brown.
    QCOMPARE(G->Draw, 0x10);
    const int rows = StoredRows();
    FormQuorvalint->ActionResignExecute();
    QCOMPARE(G->State[ciBrown], psResigned);
    QCOMPARE(G->Status, cnWhite);
    // Resigning stores exactly one row, whose text is the literal "RESING".
    QCOMPARE(StoredRows(), rows + 1);
    QCOMPARE(LastStoredText(), QStringLiteral("RESING"));
  }

  void drawByStalemateWithTwoLeft() {
    G->State[ciYellow] = psStalemated;
    Kings({ciWhite, ciBlack});
    const int rows = StoredRows();
    // With only white and black in play, both get the draw state while yellow keeps its stalemate.
    FormQuorvalint->AfterMove(false, false);
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(G->State[ciWhite], psDraw);
    QCOMPARE(G->State[ciBlack], psDraw);
    QCOMPARE(G->State[ciYellow], psStalemated);
    QCOMPARE(Hint(), QStringLiteral("Game finish"));
    // The finished position is stored even without Send.
    QCOMPARE(StoredRows(), rows + 1);
  }

  void drawByAgreementEndsAtTheLastOffer() {
    for (int c = 0; c < 3; ++c) G->State[c] = psNoCastling;
    G->State[ciBrown] = psMated;
    Kings({ciWhite, ciBlack, ciYellow});
    // Two offers are already recorded when yellow, the last colour still in play without an offer,
    // offers as well.
    G->Draw = 0x80 | 0x40;
    G->Status = cnYellow;
    G->MoveText = "Pb II:a8 - II:a7";  // the last move's, stored with its position
    const int rows = StoredRows();
    FormQuorvalint->ActionDrawExecute();
    QCOMPARE(G->Status, gsOver);
    // The final position is stored once, under the offer's own text.
    QCOMPARE(StoredRows(), rows + 1);
    // The stored text is "Draw", not the MoveText set above.
    QCOMPARE(LastStoredText(), QStringLiteral("Draw"));
    for (int c = 0; c < 3; ++c) QCOMPARE(G->State[c], psDraw);
    QCOMPARE(G->State[ciBrown], psMated);
    QCOMPARE(FormQuorvalint->Players[ciYellow]->BadgeText(), QStringLiteral("Draw"));

    // Nobody left in play: a draw in which no colour gets the draw state.
    EmptyGame(G);
    // Odd indices resigned and even ones mated, so no colour is left to receive psDraw.
    for (int c = 0; c < 4; ++c) G->State[c] = c % 2 ? psResigned : psMated;
    FormQuorvalint->AfterMove(false, false);
    QCOMPARE(G->Status, gsOver);
    for (int c = 0; c < 4; ++c) QCOMPARE(G->State[c], c % 2 ? psResigned : psMated);
  }

  void lastColourInPlayWins() {
    G->State[ciYellow] = psResigned;
    G->State[ciBrown] = psMated;
    G->State[ciBlack] = psStalemated;
    G->State[ciWhite] = psNoCastling;
    Kings({ciWhite});
    // White is the only colour still in play, so it wins and the others keep their states.
    FormQuorvalint->AfterMove(false, true);
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(G->State[ciWhite], psWinner);
    QCOMPARE(G->State[ciBlack], psStalemated);
  }

  void lightAgainstDarkWinnersWithPartner() {
    G->OptCooperative = true;
    G->State[ciWhite] = psNoCastling;
    G->State[ciBlack] = psMated;
    G->State[ciYellow] = psMated;
    G->State[ciBrown] = psNoCastling;
    Kings({ciWhite, ciBrown});
    G->Status = cnBrown;
    // Brown's resignation with black mated ends the cooperative game, and yellow wins alongside
    // white even though it was mated.
    FormQuorvalint->ActionResignExecute();
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(G->State[ciWhite], psWinner);
    QCOMPARE(G->State[ciYellow], psWinner);
    QCOMPARE(G->State[ciBlack], psMated);
    QCOMPARE(G->State[ciBrown], psResigned);
  }

  void optionsText_data() {
    QTest::addColumn<bool>("vex");
    QTest::addColumn<bool>("fre");
    QTest::addColumn<bool>("coop");
    QTest::addColumn<QString>("text");
    // With no option set, the panel shows only the prefix.
    QTest::newRow("none") << false << false << false << QStringLiteral("Parameter: ");
    QTest::newRow("vex fre") << true << true << false << QStringLiteral("Parameter: Vex, Fre");
    QTest::newRow("lvsd") << false << false << true << QStringLiteral("Parameter: LvsD");
    QTest::newRow("fre lvsd") << false << true << true << QStringLiteral("Parameter: Fre, LvsD");
  }
  void optionsText() {
    QFETCH(bool, vex);
    QFETCH(bool, fre);
    QFETCH(bool, coop);
    QFETCH(QString, text);
    G->OptShowVexarMoves = vex;
    G->OptFreeze = fre;
    G->OptCooperative = coop;
    // Set beforehand so the test can show that SetGameInfo empties the hint.
    FormQuorvalint->ui->LabelHint->setText(QStringLiteral("old"));
    FormQuorvalint->SetGameInfo(QStringLiteral("T"), QStringLiteral("Ann"), QStringLiteral("ru"), {}, {}, {}, {},
                                {}, {});
    // Panel 0 carries the title and panel 1 the comma-separated options.
    QCOMPARE(FormQuorvalint->StatusPanel(0), QStringLiteral("Tiile: T"));
    QCOMPARE(FormQuorvalint->StatusPanel(1), text);
    QVERIFY(Hint().isEmpty());
    QCOMPARE(FormQuorvalint->Players[ciWhite]->Title, QStringLiteral("Ann"));
    QCOMPARE(FormQuorvalint->Players[ciWhite]->GetCountry(), QStringLiteral("ru"));
  }

  // Resign and Draw refuse without a running game and, in server play, at
  // another colour's turn; No changes nothing.
  void resignAndDrawByMode_data() {
    // Each row must refuse both actions with the same information box.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notice");
    QTest::newRow("local, no game") << int(gmLocal) << int(gsNoGame) << QStringLiteral("Create a new game.");
    QTest::newRow("local, over") << int(gmLocal) << int(gsOver) << QStringLiteral("Create a new game.");
    QTest::newRow("server, no game") << int(gmServer) << int(gsNoGame)
                                     << QStringLiteral("Create a new game or join to any created.");
    QTest::newRow("server, not my turn") << int(gmServer) << int(cnBlack) << QStringLiteral("Wait your move.");
  }
  void resignAndDrawByMode() {
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QString, notice);
    G->Mode = mode;
    G->Status = status;
    G->MyColor = cnWhite;
    const int rows = StoredRows();
    FormQuorvalint->ActionResignExecute();
    FormQuorvalint->ActionDrawExecute();
    // One box per action, and nothing is stored, sent or changed.
    QCOMPARE(F->Messages.size(), 2);
    for (const TMsgRequest& m : F->Messages) {
      QCOMPARE(m.Text, notice);
      QCOMPARE(m.Caption, QStringLiteral("Attention!"));
      QCOMPARE(m.Icon, TMsgIcon::Information);
    }
    QCOMPARE(G->Status, status);
    QCOMPARE(G->State[ciBlack], psNoCastling);
    QCOMPARE(G->Draw, 0);
    QCOMPARE(StoredRows(), rows);
    QCOMPARE(Server.Sent, 0);
  }

  void resignAndDrawInServerPlay() {
    EmptyGame(G, gmServer);
    Kings({ciWhite, ciBlack, ciYellow});
    G->State[ciYellow] = psNoCastling;
    G->MyColor = cnWhite;
    const int rows = StoredRows();
    // Answering No leaves everything as it was.
    F->Answer(TMsgResult::No);
    FormQuorvalint->ActionResignExecute();
    FormQuorvalint->ActionDrawExecute();
    QCOMPARE(G->State[ciWhite], psNoCastling);
    QCOMPARE(G->Draw, 0);
    // The draw offer is neither sent nor passes the turn.
    F->Answer(TMsgResult::Yes);
    FormQuorvalint->ActionDrawExecute();
    // In server play a draw offer is neither sent nor passes the turn.
    QCOMPARE(G->Draw, 0x80);
    QCOMPARE(Server.Sent, 0);
    QCOMPARE(G->Status, cnWhite);
    // The resignation is sent; the turn passes on.
    FormQuorvalint->ActionResignExecute();
    QCOMPARE(Server.Sent, 1);
    // Resigning is sent with the text "RESING", passes the turn to black and leaves MyColor with
    // white.
    QCOMPARE(Server.LastText, std::string("RESING"));
    QCOMPARE(G->State[ciWhite], psResigned);
    QCOMPARE(G->LastMover, cnWhite);
    QCOMPARE(G->Status, cnBlack);
    QCOMPARE(G->MyColor, cnWhite);
    // In this mode neither action stores a row.
    QCOMPARE(StoredRows(), rows);
  }

  void repeatEnabling_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("myColor");
    QTest::addColumn<bool>("enabled");
    // In these rows Repeat is enabled only for a finished game, and in server play only when
    // MyColor is white.
    QTest::newRow("local over") << int(gmLocal) << int(gsOver) << int(cnBlack) << true;
    QTest::newRow("local running") << int(gmLocal) << int(cnWhite) << int(cnWhite) << false;
    QTest::newRow("server over, white") << int(gmServer) << int(gsOver) << int(cnWhite) << true;
    QTest::newRow("server over, black") << int(gmServer) << int(gsOver) << int(cnBlack) << false;
    QTest::newRow("server running, white") << int(gmServer) << int(cnBlack) << int(cnWhite) << false;
  }
  void repeatEnabling() {
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(int, myColor);
    QFETCH(bool, enabled);
    G->Mode = mode;
    G->Status = status;
    G->MyColor = myColor;
    FormQuorvalint->UpdateStatus();
    QCOMPARE(FormQuorvalint->ui->ActionRepeat->isEnabled(), enabled);
  }

  void hintAtNoGame() {
    G->Mode = gmLocal;
    G->Status = gsNoGame;
    FormQuorvalint->UpdateStatus();
    // In local mode without a game, the hint shows the same text as the server notice.
    QCOMPARE(Hint(), QStringLiteral("Create a new game or join to any created."));
  }

  // A local game clicked through the boards from the start position to mate.
  void scriptedLocalGameToMate() {
    G->State[ciWhite] = G->State[ciBlack] = psBothCastlings;
    G->SetupStartPosition();
    DataModuleDM->ClearMoves();
    // The start position is stored first, as the opening row.
    G->MoveText = cap_start;
    DataModuleDM->SaveLocalMove();
    const int line[][6] = {
        {1, 3, 8, 2, 3, 8}, {0, 7, 0, 0, 6, 2}, {2, 3, 8, 2, 3, 7}, {1, 5, 0, 2, 5, 0}, {0, 3, 8, 3, 3, 8},
        {2, 5, 0, 2, 5, 1}, {3, 3, 8, 3, 5, 8}, {0, 0, 1, 0, 0, 2}, {3, 5, 8, 3, 5, 0},
    };
    // White's quickest line to mating black, with black's replies.
    for (const auto& m : line) Move(m[0], m[1], m[2], m[3], m[4], m[5]);
    QCOMPARE(G->State[ciBlack], psMated);
    QCOMPARE(G->State[ciWhite], psWinner);
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(Hint(), QStringLiteral("Game finish"));
    QCOMPARE(FormQuorvalint->Players[ciWhite]->BadgeText(), QStringLiteral("Win"));
    // Ten rows: the start position plus nine moves.
    QCOMPARE(StoredRows(), 10);
    QCOMPARE(LastStoredText(), QStringLiteral("Qw IV:f1 - IV:f9"));
    QVERIFY(FormQuorvalint->ui->ActionRepeat->isEnabled());
    // A finished game takes no clicks.
    Click(0, 5, 8);
    // Clicking after the finish selects nothing.
    QVERIFY(!FormQuorvalint->PieceSelected);

    // A stored position shown again is not stored a second time.
    QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
    // The highest id is the row of the finished position.
    q.exec(QStringLiteral("select max(_id) from moves"));
    q.next();
    const int last = q.value(0).toInt();
    // Loading a position that is already stored adds no row.
    DataModuleDM->LoadLocalGame(last);
    QCOMPARE(G->Status, gsOver);
    QCOMPARE(StoredRows(), 10);

    // Stepping back and repeating the game: play goes on, the finish line
    // goes with the finished position.
    DataModuleDM->LoadLocalGame(last - 1);
    QCOMPARE(G->Status, cnWhite);
    QVERIFY2(Hint().isEmpty(), qPrintable(Hint()));
    DataModuleDM->LoadLocalGame(last);
    QCOMPARE(Hint(), QStringLiteral("Game finish"));
    // Repeat resumes play from the finished game and clears the hint.
    FormQuorvalint->ui->ActionRepeat->trigger();
    QCOMPARE(G->Status, cnWhite);
    QVERIFY2(Hint().isEmpty(), qPrintable(Hint()));
  }
};

QTEST_MAIN(TestTurns)
#include "TestTurns.moc"
