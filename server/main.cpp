// quorvalint-server: the game server, and its administration commands.
//
//   quorvalint-server --port 8080 --data DIR [--listen 127.0.0.1]
//   quorvalint-server --data DIR admin add-account EMAIL PASSWORD LOGIN COUNTRY
//   quorvalint-server --data DIR admin block EMAIL
//   quorvalint-server --data DIR admin message EMAIL TITLE TEXT
//
// The cipher material, the captcha token and the other shared settings come
// from the section [Server] of DIR/quorvalint-server.ini when it exists, else
// from the defaults that the program shares.
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTimer>
#include <cstdio>

#include "UnitGameServer.h"
#include "UnitServerConfig.h"
#include "UnitServerStore.h"

namespace {

int Fail(const QString& Text) {
  std::fprintf(stderr, "quorvalint-server: %s\n", qUtf8Printable(Text));
  return 1;
}

int RunAdmin(TServerStore& Store, const QStringList& Args) {
  const QString command = Args.value(0);
  QString error;
  if (command == QLatin1String("add-account") && Args.size() == 5) {
    qint64 id = 0;
    if (!Store.AddAccount(Args[1], Args[2].toUtf8(), Args[3], Args[4], id, error)) return Fail(error);
    std::printf("account %lld added\n", static_cast<long long>(id));
    return 0;
  }
  if (command == QLatin1String("block") && Args.size() == 2) {
    if (!Store.BlockAccount(Args[1], error)) return Fail(error);
    std::printf("account blocked\n");
    return 0;
  }
  if (command == QLatin1String("message") && Args.size() == 4) {
    if (!Store.PostMessage(Args[1], Args[2], Args[3], error)) return Fail(error);
    std::printf("message posted\n");
    return 0;
  }
  return Fail(QStringLiteral(
      "admin commands: add-account EMAIL PASSWORD LOGIN COUNTRY | block EMAIL | message EMAIL TITLE TEXT"));
}

}  // namespace

int main(int argc, char* argv[]) {
  // Captchas are drawn without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quorvalint-server"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Quorvalint game server"));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                      QStringLiteral("port"), QStringLiteral("8080"));
  const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data folder."), QStringLiteral("dir"));
  const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption hookOption(QStringLiteral("test-captcha-files"),
                                      QStringLiteral("Write each captcha's text into the data folder (tests only)."));
  parser.addOptions({portOption, dataOption, listenOption, hookOption});
  parser.addPositionalArgument(QStringLiteral("admin"), QStringLiteral("Run an administration command."));
  parser.process(app);

  if (!parser.isSet(dataOption)) return Fail(QStringLiteral("--data DIR is required"));
  const QString dataFolder = QDir(parser.value(dataOption)).absolutePath();
  TServerStore store;
  QString error;
  if (!store.Open(dataFolder, error)) return Fail(error);

  const QStringList args = parser.positionalArguments();
  if (!args.isEmpty()) {
    if (args[0] != QLatin1String("admin")) return Fail(QStringLiteral("unknown command %1").arg(args[0]));
    const int rc = RunAdmin(store, args.mid(1));
    store.Close();
    return rc;
  }

  bool ok = false;
  const int port = parser.value(portOption).toInt(&ok);
  const QHostAddress address(parser.value(listenOption));
  if (!ok || port < 0 || port > 65535) return Fail(QStringLiteral("bad port"));
  if (address.isNull()) return Fail(QStringLiteral("bad listen address"));

  const TServerConfig config = ReadServerConfig(QDir(dataFolder).filePath(QStringLiteral("quorvalint-server.ini")));
  TGameServer game(store, config, dataFolder, parser.isSet(hookOption));

  QHttpServer http;
  http.route(QStringLiteral("/actionV.php"), QHttpServerRequest::Method::Post,
             [&game](const QHttpServerRequest& request) {
               return QHttpServerResponse(QByteArrayLiteral("application/json"), game.Handle(request.body()));
             });
  const int bound = http.listen(address, static_cast<quint16>(port));
  if (bound == 0) return Fail(QStringLiteral("cannot listen on %1:%2").arg(address.toString()).arg(port));
  std::printf("listening on %s:%d\n", qPrintable(address.toString()), bound);
  std::fflush(stdout);

  QTimer prune;
  QObject::connect(&prune, &QTimer::timeout, [&game] { game.Prune(); });
  prune.start(60000);
  const int rc = app.exec();
  store.Close();
  return rc;
}
