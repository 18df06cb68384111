/*
 * Runs the main window against a real game server process and drives login, logout, new game and
 * repeat through the window's own actions. initTestCase starts the server once and adds the first
 * account; the server and everything added to it live through all the tests, so state such as an
 * unread message carries into the next test. Each test builds its own window fixture through
 * Start, which hands it to StartOn with optional settings text and caches the game and ui
 * pointers. cleanup deletes the fixture, so a test that deletes it earlier must build a new one
 * before it returns. Messages shown to the player collect in F->Messages, which the tests count to
 * prove a step was silent or reported once.
 */
#include <QtTest>

#include "OnlineHelpers.h"
#include "PlayHelpers.h"
#include "ServerMoves.h"
#include "UnitLimits.h"
#include "UnitNew.h"
#include "UnitRequests.h"
#include "UnitSettings.h"
#include "ui_UnitNew.h"

using namespace online;
using namespace play;

class TestServerLogin : public QObject {
  Q_OBJECT

  TServerProcess* Server = nullptr;
  TWindowFixture* F = nullptr;
  TGame* G = nullptr;
  Ui::TFormQuorvalint* U = nullptr;

  // Ini, when given, is the settings text the window starts with, as the remembered-game test uses
  // to set GameId.
  void Start(const QByteArray& Ini = {}) {
    F = new TWindowFixture;
    StartOn(*F, *Server, Ini);
    G = FormQuorvalint->Game;
    U = FormQuorvalint->ui.get();
  }

 private slots:
  void initTestCase() {
    Server = new TServerProcess;
    QVERIFY(Server->Port > 0);
    QVERIFY(AddAccount(*Server, Accounts[0]));
  }
  void cleanupTestCase() { delete Server; }
  void cleanup() {
    delete F;
    F = nullptr;
  }

  void goodPasswordOpensTheEmptyGamePage() {
    Start();
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    QVERIFY(F->Messages.isEmpty());
    QCOMPARE(G->Mode, gmServer);
    QVERIFY(G->PlayerId > 0);
    QCOMPARE(U->NotebookQuorvalint->currentWidget(), U->PageQuorvalint);
    QCOMPARE(FormQuorvalint->StatusPanel(3), QStringLiteral("Login: Ann"));
    QCOMPARE(FormQuorvalint->StatusPanel(4), QStringLiteral("Mode: Server"));
    QCOMPARE(G->Status, gsNoGame);
    QCOMPARE(U->LabelHint->text(), QStringLiteral("Create a new game or join to any created."));
    // With no game the board stays empty: the sampled square holds no piece.
    QCOMPARE(G->GetPiece(0, 5, 8), pcEmpty);
    // Server commands are enabled; New and Repeat wait for a local game.
    QVERIFY(U->ActionResign->isEnabled() && U->ActionDraw->isEnabled());
    QVERIFY(U->ActionSave->isVisible() && U->ActionSave->isEnabled());
    QCOMPARE(FormQuorvalint->ToolButtonGames->defaultAction(), U->ActionGames);
    // Resign with no game open gives the player the hint text as a message.
    FormQuorvalint->ActionResignExecute();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("Create a new game or join to any created."));

    // Back to the login page: the logout is accepted silently, and the
    // password is ready to be typed over.
    FormQuorvalint->activateWindow();
    // Focus checks need an active window, so the window is activated and waited for first.
    QVERIFY(QTest::qWaitForWindowActive(FormQuorvalint));
    // The login action in server mode logs out: the mode falls back to gmNone with no new message,
    // and the old password is selected so typing replaces it.
    FormQuorvalint->ActionLoginExecute();
    QCOMPARE(G->Mode, gmNone);
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(QApplication::focusWidget(), U->EditPassword);
    QCOMPARE(U->EditPassword->selectedText(), QStringLiteral("secret"));
  }

  // "Save password" keeps the password at the login that proved it; with no
  // keyring the player is told once and the switch goes off.
  void loginKeepsThePasswordOrSaysItCannot() {
    Start();
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    // The fixture's in-memory keyring holds what the login stored, keyed by the email.
    QCOMPARE(F->Keyring.Items.value("ann@example.org"), QStringLiteral("secret"));
    QVERIFY(F->Messages.isEmpty());
    // The second half needs a fresh fixture; Start below replaces F, and cleanup deletes that one.
    delete F;

    Start();
    // With no keyring the save switch is still on until a login tries to store the password.
    F->Keyring.Missing = true;
    QVERIFY(FormSettings->GetSavePassword());
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    QCOMPARE(G->Mode, gmServer);
    QCOMPARE(F->Messages.size(), 1);
    QVERIFY(F->Messages[0].Text.contains("keyring"));
    QVERIFY(!FormSettings->GetSavePassword());
    // A second login in the same run gives no further message, as the switch is now off.
    FormQuorvalint->ActionLoginExecute();
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    QCOMPARE(G->Mode, gmServer);
    QCOMPARE(F->Messages.size(), 1);
  }

  void rememberedGameThatIsGoneShowsTheEmptyBoard() {
    // GameId 17 names a game the server does not have; after login the window shows no game.
    Start("[Quorvalint]\nGameId=17\n");
    QCOMPARE(G->GameId, 17);
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    QCOMPARE(G->Mode, gmServer);
    QCOMPARE(G->Status, gsNoGame);
  }

  // A refused login keeps the account saved so far, in the settings file
  // and the keyring alike: a typo loses no saved password.
  void badPasswordStaysOnTheLoginPageAndKeepsTheSavedAccount() {
    // Built by hand instead of through Start, so the keyring holds a password before the window
    // reads it.
    F = new TWindowFixture;
    F->Keyring.Items.insert(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    StartOn(*F, *Server, "[Quorvalint]\nEmail=ann@example.org\n");
    G = FormQuorvalint->Game;
    U = FormQuorvalint->ui.get();
    QCOMPARE(U->EditPassword->text(), QStringLiteral("secret"));
    // A piece placed before the refused login must be gone after it, so the refusal clears the
    // board.
    G->SetPiece(0, 0, 0, 3);
    Login(QStringLiteral("ann@example.org"), QStringLiteral("wrong"));
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("Account not found. Check your email and/or password."));
    QCOMPARE(G->Mode, gmNone);
    QCOMPARE(U->NotebookQuorvalint->currentWidget(), U->PageLogin);
    QCOMPARE(G->GetPiece(0, 0, 0), pcEmpty);
    // No override cursor is left behind after the refused request.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // A second refusal with another email: the game keeps the account saved before, while the
    // field shows what was typed.
    Login(QStringLiteral("zed@example.org"), QStringLiteral("typo"));
    QCOMPARE(F->Messages.size(), 2);
    QCOMPARE(G->Email, std::string("ann@example.org"));
    QCOMPARE(G->Codeword, std::string("secret"));
    QCOMPARE(U->EditEmail->text(), QStringLiteral("zed@example.org"));
    // Stop closes the window, which writes the settings file and the keyring, so both are read
    // only after it.
    F->Stop();
    QVERIFY(F->ReadIni().contains("Email=ann@example.org"));
    QCOMPARE(F->Keyring.Items.value(QStringLiteral("ann@example.org")), QStringLiteral("secret"));
    QVERIFY(!F->Keyring.Items.contains(QStringLiteral("zed@example.org")));
  }

  void newMessagesNotice() {
    // Admin must return 0; the message stays unread on the server for the login below to find.
    QCOMPARE(Server->Admin({"message", "ann@example.org", "Hello", "Welcome to the cube"}), 0);
    Start();
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    QCOMPARE(G->Mode, gmServer);
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("Pleace view new messages. (Server->Messages)"));
    QCOMPARE(F->Messages[0].Caption, QStringLiteral("Attention!"));
    QCOMPARE(F->Messages[0].Icon, TMsgIcon::Information);
  }

  void newGameOnTheServerLeavesTheBoardAlone() {
    Start();
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    F->Messages.clear();
    // Execute runs a modal loop, so the dialog is driven from a zero timer that fires inside that
    // loop.
    QTimer::singleShot(0, [] {
      Ui::TFormNew* n = FormNew->ui.get();
      QVERIFY(n->CheckBoxVexar->isEnabled());
      n->EditTitle->setText(QStringLiteral("Server cube"));
      QTest::mouseClick(n->BitBtnOk, Qt::LeftButton);
      QVERIFY(!FormNew->isVisible());
    });
    // Creating a game on the server leaves the window in no-game status and shows nothing.
    QCOMPARE(FormNew->Execute(QString()), int(QDialog::Accepted));
    QCOMPARE(G->Status, gsNoGame);
    QVERIFY(F->Messages.isEmpty());
  }

  // A title longer than the server takes is named before the request leaves;
  // the dialog stays open with what was typed.
  void overlongTitleIsNamedBeforeSending() {
    Start();
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    F->Messages.clear();
    // One character over the limit is enough to be refused.
    const QString title(limits::MaxTitleLength + 1, 'T');
    // The lambda captures title by reference; it runs inside Execute, while title is still alive.
    QTimer::singleShot(0, [&] {
      Ui::TFormNew* n = FormNew->ui.get();
      n->EditTitle->setText(title);
      QTest::mouseClick(n->BitBtnOk, Qt::LeftButton);
      QVERIFY(FormNew->isVisible());
      QCOMPARE(n->EditTitle->text(), title);
      // Rejecting ends the modal loop, so Execute returns Rejected.
      FormNew->reject();
    });
    QCOMPARE(FormNew->Execute(QString()), int(QDialog::Rejected));
    QCOMPARE(F->Messages.size(), 1);
    QVERIFY2(F->Messages[0].Text.startsWith("Title:"), qPrintable(F->Messages[0].Text));
  }

  void repeatAsksTheServer() {
    Start();
    Login(QStringLiteral("ann@example.org"), QStringLiteral("secret"));
    F->Messages.clear();  // the unread message of the test before
    // Only a finished game can be repeated: Ann, playing white, resigns.
    QVERIFY(AddAccount(*Server, Accounts[1]));
    const bool colors[4] = {true, true, false, false};
    const int32_t id = StartedGame(QStringLiteral("Again"), colors);
    TGame ann;
    // The game is loaded into a separate TGame as another client would see it, resigned there, and
    // the move is sent with Request, bypassing the window.
    LoadPolled(ann, id, ServerPosition(id), 0xC0, cnWhite);
    ResignAndPass(ann);
    QVERIFY(Request(BuildSendMove(ann)));
    // A piece set before the repeat shows that RepeatGame leaves the board as it is.
    G->SetPiece(3, 3, 3, 2);
    G->GameId = id;
    FormQuorvalint->RepeatGame();
    QCOMPARE(U->LabelHint->text(), QStringLiteral("Replay created, open your playlist."));
    QCOMPARE(G->GetPiece(3, 3, 3), 2);
    QVERIFY(F->Messages.isEmpty());

    // A game the server refuses to repeat: its message, the hint unchanged.
    U->LabelHint->setText(QStringLiteral("before"));
    // An id no created game has, so the server refuses it.
    G->GameId = 999999;
    FormQuorvalint->RepeatGame();
    QCOMPARE(F->Messages.size(), 1);
    QCOMPARE(F->Messages[0].Text, QStringLiteral("Request execution error."));
    QCOMPARE(U->LabelHint->text(), QStringLiteral("before"));
  }
};

QTEST_MAIN(TestServerLogin)
#include "TestServerLogin.moc"
