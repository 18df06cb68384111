#include <QMessageBox>
#include <QtTest>
#include <xcb/xcb.h>

#include "OnlineHelpers.h"
#include "UnitSettings.h"

using namespace online;

class TestCloseRequest : public QObject {
  Q_OBJECT

  // What a window manager sends when the close box of Window is clicked.
  static void SendCloseBox(QWidget* Window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const auto atom = [c](const char* Name) {
      xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(Name), Name), nullptr);
      const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
      free(r);
      return a;
    };
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(Window->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
  }

 public:
  // Run by hand without any display, the window system could not even start:
  // the offscreen platform lets the run end with its skip instead.
  static void initMain() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
  }

 private slots:
  // Only a window system sends the close request: without one nothing here
  // runs, and the run says so rather than passing.
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X server (ctest runs it on a virtual one)");
  }

  // The server goes away in a game and its box is open: the close box of the
  // main window still ends the program, and no box follows.
  void closeBoxEndsTheProgramWhileABoxIsOpen() {
    TServerProcess server;
    QVERIFY(server.Port > 0);
    QVERIFY(AddAccounts(server));
    TWindowFixture f;
    StartOn(f, server);
    const bool colors[4] = {true, true, false, false};
    const int32_t id = StartedGame(QStringLiteral("Close"), colors);
    QVERIFY(id > 0);
    f.WriteIni("[Server]\nUrl=" + server.Url().toUtf8() + "\n[Quorvalint]\nGameId=" + QByteArray::number(id) + "\n");
    FormQuorvalint->Game->GameId = id;
    FormSettings->SetSound(false);
    Login(QString::fromLatin1(Accounts[0].Email), Password);
    QCOMPARE(FormQuorvalint->Game->Status, cnWhite);
    QTRY_VERIFY(!FormTooltip->isVisible());

    SetMessageAnswerer({});
    server.Stop();
    int boxes = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || box->property("seen").toBool()) return;
      box->setProperty("seen", true);
      if (++boxes == 1) QTimer::singleShot(300, [] { SendCloseBox(FormQuorvalint); });
    });
    watch.start(20);
    QTimer::singleShot(0, [] { FormQuorvalint->RefreshTick(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failsafe.start(10000);
    const int result = QApplication::exec();
    failsafe.stop();
    if (QWidget* box = QApplication::activeModalWidget()) box->hide();
    QCOMPARE(result, 0);
    QCOMPARE(boxes, 1);
    QVERIFY(!FormQuorvalint->isVisible());
    f.Answer(TMsgResult::Ok);
  }
};

QTEST_MAIN(TestCloseRequest)
#include "TestCloseRequest.moc"
